/*
 * Checks skin animations loaded from authored bytes: the frame count that a file's tracks allow,
 * the refusal of cut or oversized files, and how Apply and Blend pose an array of bones at a
 * controller's time. Each test builds its bytes with the authoring helpers and loads them into an
 * AGSkinAnimation before it checks counts or posed bones.
 */
#include "engine/graphics/AGSkinAnimation.h"

#include "engine/core/AGController.h"
#include "engine/graphics/AGBone.h"
#include "tests/support/GraphicsTestBytes.h"

namespace {

// Sets the controller's time to the frame times its frame duration, so that tests can name frames
// instead of raw times.
AGController At(f32 frame) {
    AGController controller;
    controller.SetTime(frame * controller.GetFrameDuration());
    return controller;
}

}  // namespace

TEST(AGSkinAnimation, FrameCountClampsToTheShortestNonEmptyTrack) {
    AGSkinAnimation anim;
    const Track rotation = Track::Quat().Key(0, {0, 0, 0, 1}).Key(60, {0, 0, 0, 1});
    // The file holds 100 frames and the rotation track ends at 60. A position track ending at 80
    // leaves 60, and one ending at 50 gives 50, the lowest last key among the tracks that have
    // keys.
    for (auto [positionEnd, expected] : {std::pair<u16, f32>{80, 60}, {50, 50}}) {
        LoadBytes(anim,
                  authoring::SkinAnimationBytes(100, 24,
                                                {{0, Track::Vec3().Key(0, {}).Key(positionEnd, {}), Track::Quat()},
                                                 {3, Track::Vec3(), rotation},
                                                 {1, Track::Vec3(), Track::Quat()}}));
        ASSERT_EQ(anim.BoneCount(), 3u);
        EXPECT_EQ((std::vector<f32>{anim.m_frameCount, anim.m_frameRate, f32(anim.m_boneIndices[1])}),
                  (std::vector<f32>{expected, 24, 3}));
    }
}

TEST(AGSkinAnimation, CutOrOversizedFilesLeaveItEmpty) {
    const std::string full = authoring::SkinAnimationBytes(
        10, 30, {{0, Track::Vec3().Key(0, {1, 2, 3}), Track::Quat().Key(0, {0, 0, 0, 1})}});
    ExpectEveryCutEmpty<AGSkinAnimation>(full, [](const AGSkinAnimation& a) {
        return a.BoneCount() + a.m_positions.Count() + a.m_rotations.Count() == 0;
    });
    std::string huge = full;
    // The four bytes at offset 20 are overwritten with a large value, and the load must then leave
    // no bones.
    huge.replace(20, 4, "\xFF\xFF\xFF\x7F");
    EXPECT_EQ(Loaded<AGSkinAnimation>(huge).BoneCount(), 0u);
    // The smallest bones there are, each with two empty tracks, are no oversized count.
    EXPECT_EQ(
        Loaded<AGSkinAnimation>(authoring::SkinAnimationBytes(
                                    10, 30, {{0, Track::Vec3(), Track::Quat()}, {1, Track::Vec3(), Track::Quat()}}))
            .BoneCount(),
        2u);
}

TEST(AGSkinAnimation, ApplyAndBlendPoseBonesAndSkipIndicesBeyondTheSkin) {
    Loaded<AGSkinAnimation> anim(authoring::SkinAnimationBytes(
        10, 30,
        {{1, Track::Vec3().Key(0, {0, 0, 0}).Key(10, {10, 20, 30}), Track::Quat().Key(0, {0, 0, 0, 1})},
         {2, Track::Vec3().Key(0, {9, 9, 9}), Track::Quat()},
         {0, Track::Vec3(), Track::Quat().Key(0, {0, 1, 0, 0})}}));
    AGBone bones[8];  // the skin has the first two
    bones[0].position = {5, 6, 7};
    // At frame 5, bone 1's position lies halfway between its keys, at (5, 10, 15). Bone 0 keeps
    // its set position and takes its rotation key. The entry for bone 2 is ignored, since only two
    // bones are passed.
    AGSkinAnimation::Apply(At(5.0f), anim, bones, 2);
    // Bone 2 is beyond the skin; bone 0 has no position keys: its position is left alone.
    EXPECT_EQ((std::vector<f32>{bones[2].position.x, bones[1].position.x, bones[1].position.z, bones[1].rotation.w,
                                bones[0].position.y, bones[0].rotation.y}),
              (std::vector<f32>{0, 5, 15, 1, 6, 1}));

    // Blending a quarter of the way toward frame 10 (10, 20, 30).
    AGSkinAnimation::Blend(At(10.0f), anim, bones, 2, 0.25f);
    // Starting from bone 1's pose (5, 10, 15), a weight of 0.25 toward (10, 20, 30) moves each
    // axis a quarter of the gap: 5 + 1.25, 10 + 2.5, 15 + 3.75.
    EXPECT_EQ((std::vector<f32>{bones[1].position.x, bones[1].position.y, bones[1].position.z, bones[0].position.y}),
              (std::vector<f32>{6.25f, 12.5f, 18.75f, 6}));
}
