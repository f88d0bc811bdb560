/*
 * Drives a time-based animation controller that holds a time in milliseconds and an output frame.
 * Frame ranges are turned into times using a frame duration of 1000 / rate milliseconds. Update
 * advances the controller by the timer's frame time, and UpdateBy picks a step by mode. Each step
 * moves the time, handles the end of the range as its mode requires, and then calls UpdateOutput.
 * Play-once modes switch to kStopped at the end, and kOnceThenReverse switches to kOnceReverse.
 */
#include "engine/core/AGController.h"

#include <cmath>

#include "engine/core/PCTimerManager.h"

void AGController::Reset() {
    // The reverse modes start from the end of the range, the others from its start.
    if (m_mode == kOnceReverse || m_mode == kLoopReverse) {
        m_time = m_endTime;
        m_output = m_endFrame;
    } else {
        m_time = m_startTime;
        m_output = m_startFrame;
    }
}

void AGController::Rewind() {
    m_time = m_startTime;
    m_output = m_startFrame;
}

void AGController::SetTime(f32 ms) {
    m_time = ms;
    // At 30 frames per second the frame duration is about 33.3 ms, so SetTime(100) gives an output
    // of about 3.
    m_output = ms / m_frameDuration;
}

void AGController::SetFrameRate(f32 rate) {
    // The negated test also refuses zero, negative and NaN rates, which would make the frame
    // duration meaningless.
    if (!(rate > 0.0f))
        return;
    m_frameRate = rate;
    // For example, 25 frames per second gives 40 ms per frame.
    m_frameDuration = 1000.0f / rate;
    // Only nonzero range ends are rescaled; a frame of 0 keeps whatever time it had.
    if (m_endFrame != 0.0f)
        m_endTime = m_endFrame * m_frameDuration;
    if (m_startFrame != 0.0f)
        m_startTime = m_startFrame * m_frameDuration;
}

void AGController::SetRange(f32 startFrame, f32 endFrame) {
    m_startFrame = startFrame;
    m_endFrame = endFrame;
    // Uses the current frame duration; a later SetFrameRate rescales both times.
    m_startTime = startFrame * m_frameDuration;
    m_endTime = endFrame * m_frameDuration;
}

void AGController::Update() {
    PCTimerManager* timer = PCTimerManager::Get();
    if (timer)
        UpdateBy(f32(timer->GetFrameMs()));
}

void AGController::UpdateOncePerFrame() {
    PCTimerManager* timer = PCTimerManager::Get();
    if (!timer)
        return;
    // Advances at most once per timer frame, so several callers in one frame do not multiply the
    // speed.
    if (m_stepped && m_steppedFrame == timer->GetFrameNumber())
        return;
    m_stepped = true;
    m_steppedFrame = timer->GetFrameNumber();
    Update();
}

void AGController::UpdateBy(f32 dt) {
    // A range of 0 to 0 counts as no range set, and the controller stays still.
    if (m_startFrame == 0.0f && m_endFrame == 0.0f)
        return;
    switch (m_mode) {
    case kStop:
        StepStop(dt);
        break;
    case kOnce:
        StepOnce(dt);
        break;
    case kLoop:
        StepLoop(dt);
        break;
    case kOnceReverse:
        StepOnceReverse(dt);
        break;
    case kLoopReverse:
        StepLoopReverse(dt);
        break;
    case kOnceThenReverse:
        StepOnceThenReverse(dt);
        break;
    case kPingPong:
        StepPingPong(dt);
        break;
    default:
        break;
    }
}

// kStop only changes the mode; time and output stay where they are.
void AGController::StepStop(f32) {
    m_mode = kStopped;
}

void AGController::StepOnce(f32 dt) {
    m_time += dt * m_speed;
    // An overshoot clamps to the end and sets the output to the end frame directly, without
    // calling UpdateOutput.
    if (m_time > m_endTime) {
        m_mode = kStopped;
        m_time = m_endTime;
        m_output = m_endFrame;
        return;
    }
    UpdateOutput();
}

// The loop modes wrap into [start, end) in one step. An empty or inverted range cannot be
// wrapped into, so such a controller stands still.
void AGController::StepLoop(f32 dt) {
    f32 span = m_endTime - m_startTime;
    if (!(span > 0.0f))
        return;
    m_time += dt * m_speed;
    // With start 0, end 1000 and time 950, a step of 120 reaches 1070 and wraps to 70. Larger
    // steps also wrap in one go.
    if (m_time >= m_endTime)
        m_time = m_startTime + std::fmod(m_time - m_startTime, span);
    UpdateOutput();
}

void AGController::StepOnceReverse(f32 dt) {
    m_time -= dt * m_speed;
    if (m_time < m_startTime) {
        m_mode = kStopped;
        m_time = m_startTime;
    }
    UpdateOutput();
}

void AGController::StepLoopReverse(f32 dt) {
    f32 span = m_endTime - m_startTime;
    if (!(span > 0.0f))
        return;
    m_time -= dt * m_speed;
    if (m_time < m_startTime) {
        // fmod keeps the sign of its first argument, so the result is negative and span is added
        // back. With start 0, end 1000 and time 30, a step of 100 gives -70, then 930.
        m_time = m_startTime + std::fmod(m_time - m_startTime, span);
        if (m_time < m_startTime)
            m_time += span;
    }
    UpdateOutput();
}

void AGController::StepOnceThenReverse(f32 dt) {
    m_time += dt * m_speed;
    if (m_time > m_endTime) {
        // The time clamps at the end, and the following updates run the range backwards.
        m_mode = kOnceReverse;
        m_time = m_endTime;
    }
    UpdateOutput();
}

void AGController::StepPingPong(f32 dt) {
    // m_direction flips the step's sign. Reaching the start exactly flips it, but reaching the end
    // exactly does not, because the tests are <= and >.
    m_time += dt * m_speed * m_direction;
    if (m_time > m_endTime) {
        m_time = m_endTime;
        m_direction = -m_direction;
    } else if (m_time <= m_startTime) {
        m_time = m_startTime;
        m_direction = -m_direction;
    }
    UpdateOutput();
}
