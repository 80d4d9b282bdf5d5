// The tick's duties, the display re-check, saving and shut-down.
#include <gtest/gtest.h>

#include <thread>

#include "shell/fake_services.h"
#include "shell/shell_test_access.h"

namespace tessiva::test {
namespace {

// The pause action is a toggle, so two in one queue pause and resume again. The expand that
// follows therefore meets an active shell and complains about missing windows, not about the
// pause; a different order would give other notices.
TEST(Tick, DrainsActionsInOrder) {
    Harness h;
    h.shell->queue.push("pause");
    h.shell->queue.push("pause");
    h.shell->queue.push("expand");
    h.shell->tick();
    EXPECT_EQ(h.views.notices, (std::vector<std::string>{"Management paused.", "Management resumed.",
                                                         "Drop a window into a zone first."}));
    EXPECT_TRUE(h.shell->queue.empty());
}

TEST(Tick, AQueuedQuitStopsTheTick) {
    Harness h;
    h.shell->start();
    h.time.advance(30);
    ASSERT_EQ(h.time.pending(), 1u);  // the next tick
    h.shell->queue.push("quit");
    // The count is taken before the quitting tick, so a scan made by that tick or a later one
    // would raise it.
    const int scans = static_cast<int>(h.controller.scans.size());
    h.time.advance(30);
    EXPECT_FALSE(h.shell->running());
    EXPECT_EQ(h.time.pending(), 0u);
    EXPECT_EQ(static_cast<int>(h.controller.scans.size()), scans);  // no duties after quit
    h.time.advance(300);
    // Calls tick directly as well, because an empty timer list alone does not show that a stopped
    // shell ignores a tick.
    h.shell->tick();
    EXPECT_EQ(static_cast<int>(h.controller.scans.size()), scans);
}

TEST(Tick, TheInstanceChannelQuitsOrShows) {
    Harness h;
    FakeInstance instance;
    h.shell->services.instance = &instance;
    // The signal is polled by the tick: activate brings the withdrawn main window back, and quit
    // goes through the full shut-down, which ends the view's loop once.
    instance.next = InstanceSignal::activate;
    h.views.main_state = "withdrawn";
    h.shell->tick();
    EXPECT_EQ(h.views.main_state, "shown");
    instance.next = InstanceSignal::quit;
    h.shell->tick();
    EXPECT_FALSE(h.shell->running());
    EXPECT_EQ(h.views.loop_ended, 1);
}

TEST(Tick, TheSameErrorEveryTickIsShownOnce) {
    Harness h;
    // With the highlight on, the tick reads the foreground window's rectangle. That read fails in
    // this test, which gives an error that repeats in each tick.
    edit_settings(*h.shell, [&](Json& d) { d["highlight"]["enabled"] = true; });
    const WindowHandle fg = h.window();
    h.desktop.foreground = fg;
    h.desktop.window(fg).fail_rect = true;
    for (int i = 0; i < 5; ++i) h.shell->tick();
    EXPECT_EQ(h.views.notices, std::vector<std::string>{"[Error 5] Access is denied."});
    EXPECT_TRUE(h.shell->running());

}

TEST(Tick, AnErrorDoesNotStopTheTick) {
    Harness h;
    edit_settings(*h.shell, [&](Json& d) { d["highlight"]["enabled"] = true; });
    const WindowHandle fg = h.window();
    h.desktop.foreground = fg;
    h.desktop.window(fg).fail_rect = true;
    h.shell->start();
    // Ticks are 30 ms apart, so 300 ms hold ten of them. One pending timer at the end means the
    // failing tick still scheduled its successor.
    h.time.advance(300);
    EXPECT_EQ(h.views.notices.size(), 1u);
    EXPECT_EQ(h.time.pending(), 1u);
    EXPECT_EQ(h.events.drains, 10);  // every tick of the 300 ms ran
}

TEST(Tick, EveryTickGivesTheGestureDriverItsIdleStep) {
    Harness h;
    h.shell->start();
    h.time.advance(300);
    EXPECT_EQ(h.gestures.ticks, 10);
    h.shell->queue.push("quit");
    // The queue is drained before the duties, so the tick that finds the quit adds no idle step
    // and the count stays at ten.
    h.time.advance(300);
    EXPECT_EQ(h.gestures.ticks, 10);  // the quitting tick stops before the duties
}

TEST(Tick, ADestroyedPlacedWindowIsForgottenWithinOneTick) {
    Harness h;
    const WindowHandle hwnd = h.placed(0);
    // The destroy event is second in the batch, so the tick has to work through the events before
    // it and not stop at the first.
    h.events.next.events = {{32770, hwnd}, {EVENT_OBJECT_DESTROY_ID, hwnd}};
    h.shell->tick();
    EXPECT_FALSE(h.shell->is_placed(hwnd));
    EXPECT_FALSE(h.shell->originals().contains(hwnd));
    EXPECT_EQ(h.controller.forgotten, std::vector<WindowHandle>{hwnd});
}

TEST(Tick, ShortcutsRunButAreDroppedWhileEditing) {
    Harness h;
    // Shortcut 3 pauses and shortcut 1 expands. They run in the order received, which is why the
    // expand is refused with the paused notice.
    h.events.next.shortcuts = {3, 1};
    h.shell->tick();
    EXPECT_EQ(h.views.notices, (std::vector<std::string>{"Management paused.", "Resume before expanding placed windows."}));

    h.views.notices.clear();
    h.transient.key_capture = true;
    h.events.next.shortcuts = {3};
    h.shell->tick();
    h.transient.key_capture = false;
    // The second tick runs with the capture over. Still no notice means the shortcut was discarded
    // during the capture, not kept for later; the shell also stays paused from the first half.
    h.shell->tick();
    EXPECT_TRUE(h.views.notices.empty());
    EXPECT_TRUE(h.shell->paused());
}

TEST(Tick, ProtectsTheResizeAndScansOnlyWhileActive) {
    Harness h;
    edit_settings(*h.shell, [&](Json& d) { d["layouts"]["My workspace"]["together"] = true; });
    const WindowHandle left = h.placed(0), right = h.placed(1);
    h.shell->move_start(left, true);
    Rect wide = h.zone(0);
    wide.w += 40;
    h.desktop.user_set(left, wide);
    // Sets the flag directly instead of using the pause action, so none of that action's other
    // effects can influence the resize under way.
    ShellTestAccess::paused(*h.shell) = true;
    h.shell->tick();
    EXPECT_EQ(h.desktop.window(right).visible, h.zone(1));
    EXPECT_FALSE(h.highlight.shown);
    ShellTestAccess::paused(*h.shell) = false;
    h.shell->tick();
    // The same pulled edge is handled once the shell is active again: the left window grew by 40,
    // so its neighbour starts 40 further right.
    EXPECT_EQ(h.desktop.window(right).visible.x, h.zone(1).x + 40);
    EXPECT_EQ(h.controller.scans.size(), 2u);
    EXPECT_EQ(h.controller.scans.back(), (std::pair<bool, bool>{false, false}));
}

TEST(Tick, PreviewModeTouchesNoDesktop) {
    Harness h(false);
    h.shell->start();
    // Five seconds cover many ticks and more than one display check interval, so both kinds of
    // periodic work had their chance to run.
    h.time.advance(5000);
    EXPECT_TRUE(h.views.notices.empty());
    EXPECT_TRUE(h.controller.scans.empty());
    EXPECT_TRUE(h.shell->running());
}

// The parameter says whether an editor is open when the displays change; that adds a sentence to
// the notice and requires the editor to be closed.
struct DisplayChange : ::testing::TestWithParam<bool> {};

TEST_P(DisplayChange, PausesForgetsPlacedWindowsAndTellsTheUser) {
    const bool editing = GetParam();
    Harness h;
    const WindowHandle hwnd = h.placed(0);
    h.shell->expand();
    h.shell->move_start(hwnd, true);
    if (editing) h.transient.editor = true;
    h.shell->start();
    // Exactly 2000 ms is not yet more than two seconds, and the list is still unchanged here. The
    // display added next is found by a check within the following second.
    h.time.advance(2000);
    EXPECT_FALSE(h.shell->paused());
    h.desktop.displays.push_back(second_display());
    h.time.advance(1000);  // the check runs once more than 2 s have passed

    EXPECT_TRUE(h.shell->paused());
    EXPECT_TRUE(h.shell->managed().empty());
    EXPECT_TRUE(h.shell->placements().empty());
    EXPECT_FALSE(h.shell->expanded());
    EXPECT_FALSE(h.shell->dragging());
    // The placement is forgotten but the original rectangle and the owner are kept, because the
    // restore at the end of this test depends on them.
    EXPECT_TRUE(h.shell->originals().contains(hwnd));
    EXPECT_TRUE(h.shell->owner_pids().count(hwnd));
    EXPECT_EQ(h.shell->displays.size(), 2u);
    EXPECT_FALSE(h.transient.editor);
    EXPECT_EQ(h.views.presented.back(), ShownWindow::main);
    EXPECT_GT(h.views.renders, 0);
    EXPECT_EQ(h.controller.released_all.back(), "Displays changed. Review the layout, then Reapply.");
    EXPECT_EQ(h.views.last_notice(), editing ? "Displays changed. Open editing was cancelled. Review the display and preset, then resume."
                                             : "Displays changed. Review the display and preset, then resume.");
    EXPECT_TRUE(h.gestures.suspended_calls.back());

    // Resuming does not pull anything back; the original can still be restored.
    h.shell->restore();
    EXPECT_EQ(h.desktop.window(hwnd).visible, (Rect{300, 200, 640, 480}));
}

INSTANTIATE_TEST_SUITE_P(EditingOrNot, DisplayChange, ::testing::Bool());

TEST(Tick, AnUnchangedOrEmptyDisplayListChangesNothing) {
    Harness h;
    const WindowHandle hwnd = h.placed(0);
    h.shell->start();
    h.time.advance(2500);
    // An empty list is treated as no answer and not as a change, otherwise a moment without
    // displays would drop the placed windows.
    h.desktop.displays.clear();
    h.time.advance(2500);
    EXPECT_FALSE(h.shell->paused());
    EXPECT_TRUE(h.shell->is_placed(hwnd));
    DisplayRecord scaled = primary_display();
    // Only the scale differs, and that alone counts as a changed display. After 1000 ms the next
    // check is not yet due; after 2500 ms in total one must have run, since that is longer than
    // the 2 s between checks.
    scaled.scale = 1.25;
    h.desktop.displays = {scaled};
    h.time.advance(1000);
    EXPECT_FALSE(h.shell->paused()) << "checked at most every 2 s";
    h.time.advance(1500);
    EXPECT_TRUE(h.shell->paused());
}

TEST(Save, ABurstOfSaveLaterWritesOnce350MsAfterTheLast) {
    Harness h;
    for (int i = 0; i < 5; ++i) {
        h.shell->settings().save_later();
        h.time.advance(100);
    }
    EXPECT_EQ(h.store.writes, 0);
    // Each call restarts the delay. The last one came at 400 ms and the loop ends at 500 ms, so
    // the write is due at 750 ms: 249 ms more is one short and the next millisecond triggers it.
    h.time.advance(249);
    EXPECT_EQ(h.store.writes, 0);
    h.time.advance(1);
    EXPECT_EQ(h.store.writes, 1);
    h.time.advance(2000);
    EXPECT_EQ(h.store.writes, 1);
}

TEST(Save, SaveCancelsThePendingOne) {
    Harness h;
    h.shell->settings().save_later();
    h.shell->settings().save();
    EXPECT_EQ(h.store.writes, 1);
    // Runs well past the delay, so a timer left over from save_later would show up as a second
    // write.
    h.time.advance(1000);
    EXPECT_EQ(h.store.writes, 1);
    EXPECT_FALSE(h.shell->save_pending());
}

TEST(Quit, WritesAPendingSaveAndShutsTheServicesDown) {
    Harness h;
    h.transient.editor = true;
    edit_settings(*h.shell, [&](Json& d) { d["theme"] = "changed"; });
    // The save is still waiting for its delay when the quit arrives, so shut-down itself has to
    // write it or the change would be lost.
    h.shell->settings().save_later();
    h.shell->queue.push("quit");
    h.shell->tick();
    EXPECT_EQ(h.store.writes, 1);
    EXPECT_EQ(h.store.written["theme"], "changed");
    EXPECT_FALSE(h.shell->running());
    EXPECT_EQ(h.gestures.closed, 1);
    EXPECT_EQ(h.events.closed, 1);
    EXPECT_EQ(h.highlight.closed, 1);
    EXPECT_EQ(h.tray.stopped, 1);
    EXPECT_FALSE(h.transient.editor);
    EXPECT_EQ(h.views.loop_ended, 1);
    h.time.advance(1000);
    EXPECT_EQ(h.store.writes, 1);
    h.shell->quit();  // final: nothing happens twice
    EXPECT_EQ(h.gestures.closed, 1);
}

TEST(Quit, AFailedSaveIsShownAndShutDownContinues) {
    Harness h;
    // The failed write is reported through the error view, and the steps after it still run, so a
    // full disk cannot keep the program open.
    h.store.fail = true;
    h.shell->settings().save_later();
    h.shell->quit();
    EXPECT_EQ(h.views.errors, std::vector<std::string>{"Preferences could not be saved. Your previous settings remain on "
                                                       "disk.\n\n[Error 112] There is not enough space on the disk."});
    EXPECT_FALSE(h.shell->running());
    EXPECT_EQ(h.views.loop_ended, 1);
}

TEST(Quit, APendingSaveCanBeWrittenAheadWithoutQuitting) {
    Harness h;
    edit_settings(*h.shell, [&](Json& d) { d["theme"] = "changed"; });
    h.shell->settings().save_later();
    h.shell->write_pending_save();  // the session is about to end
    EXPECT_EQ(h.store.writes, 1);
    EXPECT_EQ(h.store.written["theme"], "changed");
    EXPECT_FALSE(h.shell->save_pending());
    EXPECT_TRUE(h.shell->running());
    // Nothing is pending after the first write, so both this call and the quit must leave the
    // count at one.
    h.shell->write_pending_save();
    h.shell->quit();
    EXPECT_EQ(h.store.writes, 1);  // nothing left to write
}

TEST(Quit, AChangeThatArrivesWhileTheWindowsCloseIsWrittenAtOnce) {
    Harness h;
    h.shell->quit();
    edit_settings(*h.shell, [&](Json& d) { d["snap_tolerance"] = 15; });
    // After the quit there may be no loop left to run a delayed save, so save_later writes
    // immediately and leaves nothing pending.
    h.shell->settings().save_later();
    EXPECT_EQ(h.store.writes, 1);
    EXPECT_EQ(h.store.written["snap_tolerance"], 15);
    EXPECT_FALSE(h.shell->save_pending());
}

TEST(Quit, WithoutAPendingSaveNothingIsWritten) {
    Harness h;
    h.shell->quit();
    EXPECT_EQ(h.store.writes, 0);
}

TEST(ActionQueueTest, OneProducerOneConsumerKeepOrder) {
    ActionQueue queue;
    // A long run of numbered actions makes a lost, repeated or swapped item show as a mismatch
    // with the expected number.
    constexpr int count = 20000;
    std::thread producer([&] {
        for (int i = 0; i < count; ++i) queue.push(std::to_string(i));
    });
    int expected = 0;
    // The consumer polls: pop returns an empty optional when nothing is ready, and the loop tries
    // again until the full count has arrived.
    while (expected < count) {
        if (auto next = queue.pop()) {
            ASSERT_EQ(*next, std::to_string(expected++));
        }
    }
    producer.join();
    EXPECT_FALSE(queue.pop());
}

}  // namespace
}  // namespace tessiva::test
