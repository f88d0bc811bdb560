/*
 * Holds a skeleton's bone table. Load reads each bone's id, bind matrix and parent index.
 * SetAnimation attaches a skin animation together with a looping owned controller. Update poses
 * the bones from that animation, at most once per timer frame, then rebuilds each bone's current
 * matrix and its inverse by chaining to the parent bone.
 */
#include "engine/graphics/AGSkin.h"

#include "engine/core/AGController.h"
#include "engine/core/AGLog.h"
#include "engine/core/AGMemBuffer.h"
#include "engine/core/PCTimerManager.h"
#include "engine/graphics/AGSkinAnimation.h"

using platform::gfx::Matrix;

AGSkin::AGSkin(const AGSkin& other) : AGResource(other), AGAnimated(other), m_bones(other.m_bones) {}

void AGSkin::Load(AGMemBuffer* buffer, u32, bool, bool) {
    m_bones.Release();
    if (!buffer)
        return;
    AGMemBuffer& b = *buffer;
    b.Skip(12);
    const u32 count = b.ReadU32();
    // The count is checked against kBoneRecordSize bytes per bone before the table is resized, so
    // a corrupt count allocates nothing.
    if (b.Failed() || !b.CheckCount(count, kBoneRecordSize) || !m_bones.Resize(count)) {
        m_bones.Release();
        AGReport("Skin 0x%08X: truncated or corrupt file, left without bones.", NameId());
        return;
    }
    u32 badParents = 0;
    for (u32 i = 0; i < count; ++i) {
        AGBone& bone = m_bones[i];
        bone.id = b.ReadU32();
        for (f32& v : bone.bind.m)
            v = b.ReadF32();
        bone.parent = b.ReadU16();
        // A parent index beyond the table becomes a root. With 4 bones, parent 7 is made kRoot and
        // counted toward one log line.
        if (bone.parent != AGBone::kRoot && bone.parent >= count) {
            bone.parent = AGBone::kRoot;
            ++badParents;
        }
    }
    if (badParents)
        AGReport("Skin 0x%08X: %u bones name a parent beyond the table; made roots.", NameId(), badParents);
}

void AGSkin::SetAnimation(AGSkinAnimation* animation) {
    m_animation = animation;
    // A null animation only clears the pointer; the controller is left as it is.
    if (!animation)
        return;
    EnsureController();
    // The owned controller is fitted to the animation's frame count, frame rate and speed.
    AGBindAnimation(*m_owned, animation->m_frameCount, animation->m_frameRate, animation->m_speed);
    m_owned->SetMode(AGController::kLoop);
    SetController(m_owned);
}

void AGSkin::Update() {
    // With a timer, a second call in the same frame returns early. Without one, every call
    // recomputes.
    if (const PCTimerManager* timer = PCTimerManager::Get()) {
        if (m_updated && m_lastFrame == timer->GetFrameNumber())
            return;
        m_lastFrame = timer->GetFrameNumber();
    }
    m_updated = true;
    if (m_animation && m_current) {
        StepController();
        // Apply overwrites only the bones that the animation names; other bones keep their last
        // pose.
        AGSkinAnimation::Apply(*m_current, *m_animation, m_bones.Data(), m_bones.Count());
    }
    for (AGBone& bone : m_bones) {
        const AGQuat& q = bone.rotation;
        Matrix current = platform::gfx::MatrixRotationQuaternion({q.x, q.y, q.z, q.w});
        // The translation goes into elements 12 to 14, the last row of the matrix.
        current.m[12] = bone.position.x;
        current.m[13] = bone.position.y;
        current.m[14] = bone.position.z;
        // The parent's current matrix is read as it stands right now. A parent stored before its
        // child is already updated in this pass, while one stored after still holds the previous
        // pass's matrix.
        if (bone.parent != AGBone::kRoot)
            current = platform::gfx::MatrixMultiply(current, m_bones[bone.parent].current);
        bone.current = current;
        // A matrix that cannot be inverted gets the identity as its inverse.
        if (!platform::gfx::MatrixInverse(current, bone.inverse))
            bone.inverse = platform::gfx::MatrixIdentity();
    }
}

// Returns the first bone with the id, or null when none has it.
const AGBone* AGSkin::FindBone(u32 id) const {
    for (const AGBone& bone : m_bones)
        if (bone.id == id)
            return &bone;
    return nullptr;
}
