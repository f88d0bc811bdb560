/*
 * Drives one widget's position, rotation, scale and colour animation. SetAnimation takes the
 * resource from the PrscAnimation provider and binds the controller to its frame count and rate.
 * Play picks a mode and restarts it, and SampleTracks evaluates the four tracks at the
 * controller's current frame into the m_Anim* fields that drawing reads. m_Ready is true only once
 * the timing has been bound from a usable frame rate. ReleaseAnimation returns the resource, and
 * the destructor calls it.
 */
#include "gameservices/widget/PRSCAnimation.h"

#include <cmath>

#include "engine/core/AGLog.h"
#include "engine/core/AGResourceManager.h"
#include "engine/graphics/AGAnimated.h"
#include "engine/graphics/AGPrscAnimation.h"
#include "engine/graphics/AGResourceHolds.h"

namespace GameServices::Widget {

namespace {
// Play's index picks from this list: 0 stopped, 1 once, 2 loop, 3 once reversed, 4 loop reversed.
// An index of 5 or more is rejected.
constexpr u32 kPlayModes[] = {AGController::kStopped, AGController::kOnce, AGController::kLoop,
                              AGController::kOnceReverse, AGController::kLoopReverse};
}

PRSCAnimation::~PRSCAnimation() {
    ReleaseAnimation();
}

// Samples right after the restart so the animated fields hold the first frame at once, not the
// values from before the call.
void PRSCAnimation::Play(u32 modeIndex) {
    if (modeIndex >= sizeof(kPlayModes) / sizeof(kPlayModes[0])) {
        AGReport("Widget::Play: no play mode %u", modeIndex);
        return;
    }
    m_Control.SetMode(kPlayModes[modeIndex]);
    m_Control.Restart();
    SampleTracks();
}

void PRSCAnimation::SetAnimation(const TString<char>& file) {
    AGBaseProvider* provider = AGProviderOf(TypeKey::PrscAnimation);
    // Without a provider the current animation is also dropped, so a failed switch leaves the
    // widget with none.
    if (!provider) {
        ReleaseAnimation();
        AGReport("PRSCAnimation: no prscAnimation provider for %s", file.c_str());
        return;
    }
    // The new hold is taken before the old one goes, so the same file is not unloaded and
    // read again.
    AGPrscAnimation* animation = GetOrLoadResourceAs<AGPrscAnimation>(provider, Crc32Hash(file.c_str()));
    ReleaseAnimation();
    m_Animation = animation;
    ResetTiming();
}

void PRSCAnimation::ReleaseAnimation() {
    // Clearing m_Ready makes ApplyPrscAnimation skip the widget until a new animation is bound.
    if (!m_Animation)
        return;
    if (AGBaseProvider* provider = AGProviderOf(TypeKey::PrscAnimation))
        provider->Release(m_Animation);
    m_Animation = nullptr;
    m_Ready = false;
}

void PRSCAnimation::ResetTiming() {
    m_Ready = false;
    if (!m_Animation)
        return;
    m_Control.Restart();
    const f32 rate = m_Animation->m_frameRate;
    // Rejects zero, negative, NaN and infinite rates (NaN fails rate > 0), leaving m_Ready false
    // so the widget is never advanced.
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        AGReport("PRSCAnimation: frame rate %f, the timing stays unset", static_cast<double>(rate));
        return;
    }
    AGBindAnimation(m_Control, m_Animation->m_frameCount, rate, m_Animation->m_speed);
    m_Ready = true;
}

// Without an animation the rest values are written: no offset, scale 1, no rotation, and a colour
// whose top byte 255 gives an opacity factor of 255 × 0.003921569 ≈ 1 in ChainTransform.
void PRSCAnimation::SampleTracks() {
    AGVec2 position{0.0f, 0.0f};
    AGVec2 scale{1.0f, 1.0f};
    f32 rotation = 0.0f;
    AGColor color = 0xFFFFFFFFu;
    if (m_Animation) {
        const f32 frame = m_Control.GetOutput();
        m_Animation->m_position.Evaluate(frame, position);
        m_Animation->m_scale.Evaluate(frame, scale);
        m_Animation->m_rotation.Evaluate(frame, rotation);
        m_Animation->m_color.Evaluate(frame, color);
    }
    m_AnimX = position.x;
    // Only y is negated, so a track moving up by 10 moves the widget by -10 in its own y.
    m_AnimY = -position.y;
    m_AnimScaleX = scale.x;
    m_AnimScaleY = scale.y;
    m_AnimRotation = rotation;
    m_AnimColor = color;
}

}  // namespace GameServices::Widget
