// The input thread's wake-up: a record runs a pump step at once instead of
// waiting for the timed pump, which stays as the bound for the time-outs;
// a pump timer that Windows refuses is reported once; and idle steps that
// ride on the shell's tick.
#include <gtest/gtest.h>

#include "shell/gesture_fixture.h"

namespace tessiva::test {
namespace {

using Log = std::vector<std::string>;

struct WakeTest : ::testing::Test {
    GestureRig rig;
    WindowHandle w = 0;
    void SetUp() override {
        rig.wake_on_queue = true;
        rig.start();
        rig.run(8);
        w = rig.window();
    }
};

TEST_F(WakeTest, ARecordIsHandledAndShownWithoutTheClockMoving) {
    ASSERT_TRUE(rig.input.wake);
    const double before = rig.now();
    const int drains = rig.input.drains;
    rig.shift(true);
    rig.grab(w, {500, 210}, {160});
    EXPECT_EQ(rig.now(), before);
    EXPECT_EQ(rig.input.drains - drains, 3);  // one step per record
    EXPECT_EQ(rig.log, (Log{"start move"}));
    EXPECT_TRUE(rig.driver->overlay().visible());
    EXPECT_TRUE(rig.surfaces.base().visible);
}

TEST_F(WakeTest, TheTimedPumpStaysForTheTimeOuts) {
    rig.shift(true);
    const DesktopPoint over_zone = GestureRig::centre(rig.zones().at(1));
    rig.grab(w, over_zone, {160});
    rig.let_go(over_zone);
    EXPECT_EQ(rig.time.pending(), 1u);  // the step a wake-up ran scheduled the next one
    EXPECT_EQ(rig.log, (Log{"start move"}));
    rig.run(DesktopGestures::DROP_WAIT * 1000 + DesktopGestures::FAST_PUMP_MS);
    EXPECT_EQ(rig.log, (Log{"start move", "end move", "drop 1 on \\\\.\\DISPLAY1"}));
    EXPECT_EQ(rig.time.pending(), 1u);
}

TEST_F(WakeTest, AWakeUpDuringAStepDoesNotRunAnother) {
    int nested = 0;
    auto start = rig.callbacks.on_move_start;
    rig.driver->close();
    rig.callbacks.on_move_start = [&](WindowHandle hwnd, bool resizing) {
        const int drains = rig.input.drains;
        rig.input.wake();  // as a modal loop inside the shell would deliver it
        nested += rig.input.drains - drains;
        start(hwnd, resizing);
    };
    rig.start();
    rig.grab(w, {500, 210});
    EXPECT_EQ(rig.log, (Log{"start move"}));
    EXPECT_EQ(nested, 0);
}

TEST_F(WakeTest, NothingRunsAfterClose) {
    rig.driver->close();
    const int drains = rig.input.drains;
    rig.input.wake();
    rig.shift(true);
    EXPECT_EQ(rig.input.drains, drains);
}

TEST(GesturePumpTimer, ARefusedTimerIsReportedOnceAndWakeUpsKeepGoing) {
    GestureRig rig;
    rig.wake_on_queue = true;
    rig.time.fail_schedule = true;
    rig.start();  // does not throw: the first pump cannot be scheduled
    EXPECT_EQ(rig.errors, (std::vector<std::string>{"[Error 1400] Invalid window handle."}));
    WindowHandle w = rig.window();
    rig.shift(true);
    rig.grab(w, {500, 210}, {160});
    EXPECT_EQ(rig.log, (Log{"start move"}));
    EXPECT_TRUE(rig.driver->overlay().visible());
    rig.let_go({-50, 500});  // off every display: no drop
    EXPECT_EQ(rig.errors.size(), 1u);  // every step failed to schedule, one notice

    rig.time.fail_schedule = false;
    rig.shift(false);  // the next wake-up schedules again
    EXPECT_EQ(rig.time.pending(), 1u);
    rig.run(DesktopGestures::DROP_WAIT * 1000 + DesktopGestures::FAST_PUMP_MS);
    EXPECT_EQ(rig.log, (Log{"start move", "end move"}));
}

TEST(GesturePumpTimer, WithoutAWakeWindowTheTimedPumpStillRuns) {
    GestureRig rig;
    rig.input.fail_wake = true;
    rig.start();
    EXPECT_EQ(rig.errors, (std::vector<std::string>{"[Error 1400] Invalid window handle."}));
    WindowHandle w = rig.window();
    rig.grab(w, {500, 210});
    rig.run(8);
    EXPECT_EQ(rig.log, (Log{"start move"}));
}

// The shell's 30 ms tick, `count` times.
void ticks(GestureRig& rig, int count) {
    for (int i = 0; i < count; ++i) {
        rig.run(30);
        rig.driver->tick();
    }
}

TEST(GestureIdleOnTick, IdleStepsRunOnTheTickAndDragsStillPumpOnTheirOwn) {
    GestureRig rig;
    rig.wake_on_queue = true;
    rig.idle_on_tick = true;
    rig.start();
    rig.run(8);  // the first step is timed and readies the base image
    SurfaceLog& base = rig.surfaces.base();
    EXPECT_EQ(base.images, 1);
    EXPECT_EQ(rig.time.pending(), 0u);
    const int drains = rig.input.drains;
    rig.run(320);
    EXPECT_EQ(rig.input.drains, drains);  // no timer of its own while idle

    edit_settings(rig, [&](Json& d) { d["overlay"]["shade_opacity"] = 60; });
    rig.driver->configure();
    ticks(rig, 1);
    EXPECT_EQ(rig.input.drains, drains + 1);
    EXPECT_EQ(base.images, 2);  // the change is readied at the next tick

    WindowHandle w = rig.window();
    rig.shift(true);
    const DesktopPoint over_zone = GestureRig::centre(rig.zones().at(1));
    rig.grab(w, over_zone, {160});
    EXPECT_EQ(rig.log, (Log{"start move"}));
    EXPECT_EQ(rig.time.pending(), 1u);  // under way: the 8 ms pump
    const int during = rig.input.drains;
    rig.driver->tick();
    EXPECT_EQ(rig.input.drains, during);  // the tick leaves a scheduled step alone
    rig.let_go(over_zone);
    rig.run(DesktopGestures::DROP_WAIT * 1000 + DesktopGestures::FAST_PUMP_MS);
    EXPECT_EQ(rig.log, (Log{"start move", "end move", "drop 1 on \\\\.\\DISPLAY1"}));
    rig.run(DesktopGestures::PREVIEW_LENGTH * 1000 + 100);
    EXPECT_EQ(rig.time.pending(), 0u);  // idle again: back on the tick
}

TEST(GestureIdleOnTick, TheBaseImageIsReleasedOnTicksAfterItsKeepTime) {
    GestureRig rig;
    rig.wake_on_queue = true;
    rig.idle_on_tick = true;
    rig.start();
    rig.run(8);
    ASSERT_TRUE(rig.driver->overlay().holds_base_image());
    ticks(rig, static_cast<int>(DesktopGestures::BASE_IMAGE_KEEP_SECONDS * 1000 / 30) - 10);
    EXPECT_TRUE(rig.driver->overlay().holds_base_image());
    ticks(rig, 20);
    EXPECT_FALSE(rig.driver->overlay().holds_base_image());
}

TEST(GestureIdleOnTick, WithoutWakeUpsTheIdlePumpKeepsItsTimer) {
    GestureRig rig;
    rig.input.fail_wake = true;
    rig.idle_on_tick = true;
    rig.start();
    rig.run(8);
    EXPECT_EQ(rig.time.pending(), 1u);
    const int drains = rig.input.drains;
    rig.run(2 * DesktopGestures::IDLE_PUMP_MS);
    EXPECT_EQ(rig.input.drains, drains + 2);
    rig.driver->tick();
    EXPECT_EQ(rig.input.drains, drains + 2);  // the timer's, not the tick's
}

}  // namespace
}  // namespace tessiva::test
