// Pause and suspension, the editor hand-off, the highlight decision, hide and show.
#include <gtest/gtest.h>

#include "shell/fake_services.h"
#include "shell/shell_test_access.h"

namespace tessiva::test {
namespace {

// These tests drive the shell through its public operations and watch the fakes for the effects.
// Pausing, an open or starting editor and the key capture dialog each suspend management, which
// stops the gestures and hides the highlight; leaving suspension starts a forced scan. The editor
// opens from a timer, so those tests advance the fake clock by hand. The highlight tests either
// ask for the decision directly or let a tick make it. pause() is a toggle: the first call pauses
// and the second resumes.
TEST(Pause, PausingAndResumingWithoutTouchingKeepsEveryPlacedWindow) {
    Harness h;
    const WindowHandle a = h.placed(0), b = h.placed(1);
    h.shell->pause();
    EXPECT_TRUE(h.shell->paused());
    EXPECT_EQ(h.views.last_notice(), "Management paused.");
    h.shell->pause();
    EXPECT_FALSE(h.shell->paused());
    EXPECT_EQ(h.views.last_notice(), "Management resumed.");
    EXPECT_TRUE(h.shell->is_placed(a));
    EXPECT_TRUE(h.shell->is_placed(b));
    EXPECT_TRUE(h.controller.released.empty());
}

TEST(Pause, AWindowMovedOrClosedWhilePausedIsForgottenOnResume) {
    Harness h;
    // One window for each outcome: moved too far, moved within the tolerance, closed, and left
    // alone.
    const WindowHandle moved = h.placed(0), nudged = h.placed(1), closed = h.placed(2), still = h.placed(3);
    h.shell->move_start(still, true);
    h.shell->pause();
    // Pausing ends a drag in progress, so the move started above does not carry on into the
    // resumed state; the window itself stays placed.
    EXPECT_FALSE(h.shell->dragging());
    h.desktop.user_set(moved, {20, 20, 500, 400});
    Rect r = h.zone(1);
    r.x += 2;  // within the 2-pixel tolerance
    h.desktop.user_set(nudged, r);
    h.desktop.destroy(closed);
    h.shell->pause();
    EXPECT_FALSE(h.shell->is_placed(moved));
    // Only the placement is given up. The saved original stays, so the moved window can still be
    // restored.
    EXPECT_TRUE(h.shell->originals().contains(moved));
    EXPECT_TRUE(h.controller.was_released(moved, "Released while paused. Reapply to keep this window again."));
    EXPECT_TRUE(h.shell->is_placed(nudged));
    EXPECT_FALSE(h.shell->is_placed(closed));
    // For a closed window nothing is kept: its original goes as well and the controller is told to
    // forget the handle.
    EXPECT_FALSE(h.shell->originals().contains(closed));
    EXPECT_EQ(h.controller.forgotten, std::vector<WindowHandle>{closed});
    EXPECT_TRUE(h.shell->is_placed(still));
    EXPECT_EQ(h.desktop.window(moved).visible, (Rect{20, 20, 500, 400}));  // nothing is pulled back
}

TEST(Suspension, FollowsPauseEditorAndKeyCaptureAndRescansOnLeaving) {
    Harness h;
    h.shell->pause();
    EXPECT_TRUE(h.shell->management_suspended());
    EXPECT_EQ(h.gestures.suspended_calls.back(), true);
    // No scan may run on entering suspension; the one below belongs to the resume.
    EXPECT_TRUE(h.controller.scans.empty());
    h.shell->pause();
    EXPECT_FALSE(h.shell->management_suspended());
    EXPECT_EQ(h.gestures.suspended_calls.back(), false);
    EXPECT_EQ(h.controller.scans, (std::vector<std::pair<bool, bool>>{{true, true}}));

    // The dialog is a reason of its own: management is not paused here, and suspend_gestures()
    // works out the state again from the current conditions.
    h.transient.key_capture = true;
    h.shell->suspend_gestures();
    EXPECT_TRUE(h.shell->management_suspended());
    h.transient.key_capture = false;
    h.shell->suspend_gestures();
    h.shell->suspend_gestures();  // already active: no second forced scan
    // One scan came from the resume and one from closing the dialog. The repeated call finds no
    // change of state and adds none.
    EXPECT_EQ(h.controller.scans.size(), 2u);
}

TEST(Editor, HandOffAfter150Ms) {
    Harness h;
    // The main window is withdrawn at once, but the editor itself opens only when the timer fires.
    h.shell->edit();
    EXPECT_TRUE(h.shell->editor_pending());
    EXPECT_EQ(h.views.main_state, "withdrawn");
    EXPECT_TRUE(h.shell->management_suspended());
    h.shell->edit();  // a second edit while starting does nothing
    h.shell->show();  // activation is ignored while starting
    EXPECT_TRUE(h.views.presented.empty());
    // 149 ms is one short of the delay, so nothing may have opened yet; the next millisecond
    // completes the 150.
    h.time.advance(149);
    EXPECT_EQ(h.transient.opened, 0);
    h.time.advance(1);
    EXPECT_EQ(h.transient.opened, 1);
    EXPECT_FALSE(h.shell->editor_pending());
    EXPECT_FALSE(h.shell->editor_job());
    // The pending flag is gone by now, but the open editor takes over as the reason, so suspension
    // has no break in between.
    EXPECT_TRUE(h.shell->management_suspended());

    h.shell->show();
    EXPECT_EQ(h.views.presented.back(), ShownWindow::editor);
    // The editor must already count as closed when editor_closed() runs, otherwise it would still
    // be a reason to stay suspended.
    h.transient.editor = false;
    h.shell->editor_closed();
    EXPECT_FALSE(h.shell->management_suspended());
    EXPECT_EQ(h.gestures.configured, 1);
}

TEST(Editor, AFailedStartBringsTheMainWindowBack) {
    Harness h;
    h.transient.open_fails = true;
    h.shell->edit();
    h.time.advance(150);
    // The pending flag must be cleared on failure too; left set, it would keep management
    // suspended with no editor to close.
    EXPECT_FALSE(h.shell->editor_pending());
    EXPECT_EQ(h.views.main_state, "shown");
    EXPECT_FALSE(h.shell->management_suspended());
    EXPECT_EQ(h.views.errors, std::vector<std::string>{"The editor could not start."});
}

TEST(Editor, PreviewModeHasNoEditor) {
    // The false argument gives preview mode. The request is answered with a notice and no timer is
    // left behind.
    Harness h(false);
    h.shell->edit();
    EXPECT_EQ(h.views.last_notice(), "The desktop editor runs on Windows.");
    EXPECT_FALSE(h.shell->editor_pending());
    EXPECT_EQ(h.time.pending(), 0u);
}

TEST(Editor, CancellingTransientViewsStopsAPendingStartAndClosesDialogs) {
    Harness h;
    h.shell->edit();
    h.transient.key_capture = true;
    h.shell->cancel_transient_views();
    // Well past the 150 ms delay, so a start that was not cancelled would have opened the editor
    // by now.
    h.time.advance(500);
    EXPECT_EQ(h.transient.opened, 0);
    EXPECT_FALSE(h.shell->editor_pending());
    EXPECT_EQ(h.transient.key_capture_closes, 1);
    EXPECT_FALSE(h.shell->management_suspended());

    // Second half: the editor is already open rather than pending, so cancelling has to close it.
    h.transient.editor = true;
    h.shell->cancel_transient_views();
    EXPECT_EQ(h.transient.editor_closes, 1);
}

TEST(Visibility, ShowChoosesTheWindowAndHideDependsOnTheTray) {
    Harness h;
    // An open dialog takes precedence over the main window when the program is activated.
    h.transient.key_capture = true;
    h.shell->show();
    EXPECT_EQ(h.views.presented.back(), ShownWindow::key_capture);
    h.transient.key_capture = false;
    h.shell->show();
    EXPECT_EQ(h.views.presented.back(), ShownWindow::main);

    h.shell->hide();
    EXPECT_EQ(h.views.main_state, "withdrawn");
    // Without a tray icon a withdrawn window would leave the user no way back to it, so hide()
    // minimises instead.
    h.shell->services.tray = nullptr;
    h.shell->hide();
    EXPECT_EQ(h.views.main_state, "minimized");
}

TEST(Visibility, ATrayThatGaveUpCountsAsNoTray) {
    Harness h;
    h.tray.usable = false;  // no taskbar ever came
    h.shell->hide();
    EXPECT_EQ(h.views.main_state, "minimized");
    // hide() also drops the pointer to the unusable tray, so later calls take the path without a
    // tray.
    EXPECT_EQ(h.shell->services.tray, nullptr);
}

// The arrange step runs with the highlight enabled and the window in the foreground, and changes
// just what the case is about.
struct HighlightCase {
    const char* name;
    std::function<void(Harness&, WindowHandle)> arrange;
    bool shown;
};

TEST(Highlight, TheDecision) {
    // Covering the whole screen hides the highlight, even if the edges are off by a pixel or less,
    // as in the case starting at -1 and 0.5. Covering only the work area, 1040 high, does not.
    const std::vector<HighlightCase> cases = {
        {"ordinary", [](Harness&, WindowHandle) {}, true},
        {"disabled", [](Harness& h, WindowHandle) { edit_settings(*h.shell, [](Json& d) { d["highlight"]["enabled"] = false; }); }, false},
        {"ineligible", [](Harness& h, WindowHandle w) { h.desktop.window(w).eligible = false; }, false},
        {"no foreground", [](Harness& h, WindowHandle) { h.desktop.foreground = 0; }, false},
        {"minimised", [](Harness& h, WindowHandle w) { h.desktop.minimize(w); }, false},
        {"maximised", [](Harness& h, WindowHandle w) { h.desktop.maximize(w); }, false},
        {"full-screen", [](Harness& h, WindowHandle w) { h.desktop.user_set(w, {-1, 0.5, 1921, 1080}); }, false},
        {"full-screen on the second display",
         [](Harness& h, WindowHandle w) {
             // The window has to be compared with the second display's screen as well; measured
             // against the primary alone it would not look full-screen.
             h.shell->displays.push_back(second_display());
             h.desktop.user_set(w, second_display().screen);
         },
         false},
        {"covers the work area only", [](Harness& h, WindowHandle w) { h.desktop.user_set(w, {0, 0, 1920, 1040}); }, true},
        {"this program's own window", [](Harness& h, WindowHandle w) { h.desktop.window(w).pid = h.desktop.own_pid; },
         true},
    };
    for (const auto& c : cases) {
        Harness h;
        edit_settings(*h.shell, [&](Json& d) { d["highlight"]["enabled"] = true; });
        const WindowHandle fg = h.window();
        h.desktop.foreground = fg;
        // Starting from the opposite of the expected result makes a decision that does nothing
        // fail the case.
        h.highlight.shown = !c.shown;
        c.arrange(h, fg);
        h.shell->update_highlight();
        EXPECT_EQ(h.highlight.shown, c.shown) << c.name;
        if (c.shown) {
            EXPECT_EQ(h.highlight.last, h.desktop.window(fg).visible) << c.name;
        }
    }
}

TEST(Highlight, WhenOffTheForegroundWindowIsNotAskedFor) {
    Harness h;
    edit_settings(*h.shell, [&](Json& d) { d["highlight"]["enabled"] = false; });
    h.desktop.foreground = h.window();
    h.highlight.shown = true;
    // The counter is cleared after the setup, so it counts only what update_highlight() asks for.
    h.desktop.foreground_queries = 0;
    h.shell->update_highlight();
    EXPECT_FALSE(h.highlight.shown);
    EXPECT_EQ(h.desktop.foreground_queries, 0);
    edit_settings(*h.shell, [&](Json& d) { d["highlight"]["enabled"] = true; });
    h.shell->update_highlight();
    EXPECT_TRUE(h.highlight.shown);
    // Once enabled, a single update asks for the foreground exactly once.
    EXPECT_EQ(h.desktop.foreground_queries, 1);
}

TEST(Highlight, ScalesWithTheWindowsDpi) {
    // The scale is the DPI divided by 96: 144 / 96 = 1.5. A DPI of 0 gives no usable value and
    // falls back to 1.0 instead of a zero scale.
    for (auto [dpi, scale] : {std::pair{144u, 1.5}, std::pair{96u, 1.0}, std::pair{0u, 1.0}}) {
        Harness h;
        edit_settings(*h.shell, [&](Json& d) { d["highlight"]["enabled"] = true; });
        h.desktop.foreground = h.window();
        h.desktop.dpi = dpi;
        h.shell->update_highlight();
        EXPECT_DOUBLE_EQ(h.highlight.last_scale, scale) << dpi;
    }
}

TEST(Highlight, PauseAndEditHideItAtOnce) {
    for (const char* operation : {"pause", "edit"}) {
        Harness h;
        edit_settings(*h.shell, [&](Json& d) { d["highlight"]["enabled"] = true; });
        h.desktop.foreground = h.window();
        h.shell->update_highlight();
        // Without this the check below would also pass for a highlight that had never appeared.
        ASSERT_TRUE(h.highlight.shown);
        if (std::string(operation) == "pause")
            h.shell->pause();
        else
            h.shell->edit();
        // No tick runs in between: pause() and edit() must hide the highlight themselves.
        EXPECT_FALSE(h.highlight.shown) << operation;
    }
}

TEST(Highlight, HiddenWhileSuspended) {
    // Each entry switches one reason on and off by setting the state directly, so only the tick
    // can react to it.
    const std::pair<const char*, std::function<void(Harness&, bool)>> reasons[] = {
        {"paused", [](Harness& h, bool on) { ShellTestAccess::paused(*h.shell) = on; }},
        {"editor open", [](Harness& h, bool on) { h.transient.editor = on; }},
        {"editor starting", [](Harness& h, bool on) { ShellTestAccess::editor_pending(*h.shell) = on; }},
        {"key capture open", [](Harness& h, bool on) { h.transient.key_capture = on; }},
    };
    for (const auto& [name, set] : reasons) {
        Harness h;
        edit_settings(*h.shell, [&](Json& d) { d["highlight"]["enabled"] = true; });
        h.desktop.foreground = h.window();
        h.shell->tick();
        EXPECT_TRUE(h.highlight.shown) << name;
        set(h, true);
        h.shell->tick();
        EXPECT_FALSE(h.highlight.shown) << name;
        // Comparing the number of shows catches a tick that shows the highlight and hides it again
        // while suspended, which the final state would not reveal.
        const int shows = h.highlight.shows;
        h.shell->tick();
        EXPECT_EQ(h.highlight.shows, shows) << name;
        set(h, false);
        // With the reason gone, the next tick brings the highlight back without any other call.
        h.shell->tick();
        EXPECT_TRUE(h.highlight.shown) << name;
    }
}

}  // namespace
}  // namespace tessiva::test
