/*
 * Checks how the controller steps its time through a frame range. Make sets a range, then a play
 * mode, then resets, and the tests compare the time in milliseconds and GetOutput, the current
 * frame. At the default 30 frames a second a frame lasts about 33.33 ms, so GetOutput is time
 * times 0.03. Loop modes wrap into the range. One-way modes stop, or turn at the end. Ping-pong
 * turns at each end. UpdateBy advances by a given step, and Update by the timer instance's frame
 * time.
 */
#include "engine/core/AGController.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/PCTimerManager.h"

namespace {

// Reset comes last, so the time starts at the start of the range just set, or at its end in the
// reverse modes, as the tests below expect.
AGController Make(u32 mode, f32 startFrame, f32 endFrame) {
    AGController c;
    c.SetRange(startFrame, endFrame);
    c.SetMode(mode);
    c.Reset();
    return c;
}

}  // namespace

TEST(AGController, LoopsWrapIntoTheirRange) {
    AGController c = Make(AGController::kLoop, 0.0f, 30.0f);
    // At about 33.333 ms a frame, frame 30 falls at about 1000 ms.
    EXPECT_FLOAT_EQ(c.GetEndTime(), 30.0f * 33.333332f);
    c.UpdateBy(1010.0f);
    // 1010 ms from time 0 passes the 1000 ms end once and wraps to about 10 ms.
    EXPECT_NEAR(c.GetTime(), 1010.0f - c.GetEndTime(), 1e-3);
    c.UpdateBy(5000.0f);  // several spans in one step
    EXPECT_LT(c.GetTime(), c.GetEndTime());

    AGController reverse = Make(AGController::kLoopReverse, 10.0f, 20.0f);
    const f32 start = reverse.GetStartTime(), end = reverse.GetEndTime();
    reverse.SetTime(500.0f);
    reverse.Reset();
    EXPECT_FLOAT_EQ(reverse.GetTime(), end);  // reverse modes reset to the end
    EXPECT_FLOAT_EQ(reverse.GetOutput(), 20.0f);
    // Frames 10-20 span about 333.33 ms. Stepping back that span plus 50 ms from 666.67 goes below
    // the start, and one wrap puts the time 50 ms short of the end.
    reverse.UpdateBy(end - start + 50.0f);
    EXPECT_NEAR(reverse.GetTime(), end - 50.0f, 1e-3);
    reverse.UpdateBy(100000.0f);
    EXPECT_TRUE(reverse.GetTime() >= start && reverse.GetTime() < end) << reverse.GetTime();

    // An empty or inverted loop holds still instead of hanging.
    for (u32 mode : {u32(AGController::kLoop), u32(AGController::kLoopReverse)}) {
        // An end equal to the start gives a zero span, and an end before it a negative one.
        for (f32 endFrame : {5.0f, 4.0f}) {
            AGController held = Make(mode, 5.0f, endFrame);
            const f32 before = held.GetTime();
            held.UpdateBy(33.0f);
            EXPECT_FLOAT_EQ(held.GetTime(), before) << mode << " " << endFrame;
        }
    }
}

TEST(AGController, OneWayAndPingPongModesFollowTheirSteps) {
    // Frames 10-20 at 30 frames per second: times 333.33 to 666.67 ms.
    struct Step {
        f32 dt, time;
        u32 mode;
        f32 direction;
    };  // time < 0: the start time; > 1e6: the end time
    // Step::time markers for the start and end times, which are resolved at each step below.
    constexpr f32 kStart = -1.0f, kEnd = 2e6f;
    struct Case {
        u32 mode;
        f32 speed;
        std::vector<Step> steps;
    };
    // Once at speed 1 goes 333.33 + 300 = 633.33, then passes 666.67 and stops clamped at the end.
    // Reverse at speed 2 moves 200 ms a step: 466.67, then past the start it stops there.
    // Then-reverse clamps to the end and becomes plain reverse. Ping-pong clamps to each end
    // rather than reflecting the overshoot and turns its direction. A zero step while it sits at
    // the start turns it again each time.
    const Case cases[] = {{AGController::kOnce,
                           1.0f,
                           {{300.0f, 633.33333f, AGController::kOnce, 1},
                            {100.0f, kEnd, AGController::kStopped, 1},
                            {100.0f, kEnd, AGController::kStopped, 1}}},
                          {AGController::kOnceReverse,
                           2.0f,
                           {{0.0f, kEnd, AGController::kOnceReverse, 1},
                            {100.0f, 466.66666f, AGController::kOnceReverse, 1},
                            {100.0f, kStart, AGController::kStopped, 1}}},
                          {AGController::kOnceThenReverse,
                           1.0f,
                           {{0.0f, kStart, AGController::kOnceThenReverse, 1},
                            {400.0f, kEnd, AGController::kOnceReverse, 1},
                            {100.0f, 566.66666f, AGController::kOnceReverse, 1}}},
                          {AGController::kPingPong,
                           1.0f,
                           {{100.0f, 433.33333f, AGController::kPingPong, 1},
                            {300.0f, kEnd, AGController::kPingPong, -1},
                            {100.0f, 566.66666f, AGController::kPingPong, -1},
                            {300.0f, kStart, AGController::kPingPong, 1},
                            {0.0f, kStart, AGController::kPingPong, -1},
                            {0.0f, kStart, AGController::kPingPong, 1}}},
                          {AGController::kStop, 1.0f, {{100.0f, kStart, AGController::kStopped, 1}}}};
    for (const Case& c : cases) {
        AGController ctl = Make(c.mode, 10.0f, 20.0f);
        ctl.SetSpeed(c.speed);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " step " << i);
            ctl.UpdateBy(step.dt);
            const f32 time = step.time == kStart ? ctl.GetStartTime()
                             : step.time == kEnd ? ctl.GetEndTime()
                                                 : step.time;
            EXPECT_NEAR(ctl.GetTime(), time, 1e-3);
            EXPECT_EQ(std::pair(ctl.GetMode(), ctl.GetDirection()), std::pair(step.mode, step.direction));
            // A once ctl that ran out shows its end frame itself.
            EXPECT_NEAR(ctl.GetOutput(), time * 0.03f, 1e-4);
        }
    }
}

TEST(AGController, FrameRatesRetimeOnlyTheFramesThatAreSet) {
    AGController c = Make(AGController::kLoop, 2.0f, 10.0f);
    // 0 and -5 leave the rate at 50, so frames last 20 ms and frames 2 and 10 fall at 40 and 200
    // ms.
    for (f32 rate : {50.0f, 0.0f, -5.0f})
        c.SetFrameRate(rate);
    EXPECT_EQ((std::vector<f32>{c.GetFrameRate(), c.GetFrameDuration(), c.GetStartTime(), c.GetEndTime()}),
              (std::vector<f32>{50.0f, 20.0f, 40.0f, 200.0f}));
    c.SetTime(100.0f);
    // 100 ms at 20 ms a frame is frame 5.
    EXPECT_FLOAT_EQ(c.GetOutput(), 5.0f);
    c.Rewind();
    PCTimerManager timer;  // not started: no frame has passed yet, so the frame update keeps it
    PCTimerManager::SetInstance(&timer);
    c.Update();
    PCTimerManager::SetInstance(nullptr);
    EXPECT_EQ(std::make_pair(c.GetTime(), c.GetOutput()), std::make_pair(40.0f, 2.0f));

    // 20 ms frames: times are exact, and a once controller stops only past its end.
    AGController once = Make(AGController::kOnce, 0.0f, 10.0f);
    once.SetFrameRate(50.0f);
    once.UpdateBy(100.0f);
    once.UpdateBy(100.0f);
    EXPECT_EQ(once.GetTime(), 200.0f);
    EXPECT_EQ(once.GetMode(), u32(AGController::kOnce)) << "landing on the end keeps it running";
    // One millisecond past the 200 ms end stops it, and the output is clamped to the last frame,
    // 10.
    once.UpdateBy(1.0f);
    EXPECT_EQ(std::make_pair(once.GetMode(), once.GetOutput()), std::pair(u32(AGController::kStopped), 10.0f));
}
