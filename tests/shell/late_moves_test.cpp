// Moves that a window takes after the program stopped waiting for it: the drop
// reports the window as not responding, a later tick judges where the window
// landed, and any newer decision about the window wins over that late result.
#include <gtest/gtest.h>

#include "shell/fake_services.h"

namespace tessiva::test {
namespace {

const char* const NOT_RESPONDING =
    "That window is not responding, so it was left where it is. Try again once it responds.";
const char* const REFUSED =
    "This app would not accept the zone size. Try a larger zone; fixed-size or elevated windows may refuse control.";

// A shell whose tick runs, with a window that stalls in every move.
struct StallHarness {
    StallHarness() { h.shell->start(); }
    WindowHandle stalling(Rect visible = {300, 200, 640, 480}) {
        SimWindow w;
        w.visible = visible;
        w.stalls = true;
        return h.desktop.add(w);
    }
    void ticks(int count = 1) { h.time.advance(count * Shell::TICK_MS); }
    bool drop(WindowHandle hwnd, int zone) { return h.shell->drop_window(hwnd, zone, primary_display(), h.preset()); }
    Harness h;
};

TEST(LateDrop, IsReportedAsNotRespondingAndRecordedOnceTheWindowHasLanded) {
    StallHarness s;
    Harness& h = s.h;
    const WindowHandle hwnd = s.stalling();
    // The drop follows a drag that began at A; another gesture ends while the window stalls.
    h.gestures.origin_for = hwnd;
    h.gestures.origin = MoveOrigin{{50, 60, 640, 480}, false, false};
    h.shell->move_start(hwnd, false);
    h.shell->move_end(hwnd, false);
    const Rect before = h.desktop.window(hwnd).visible;

    EXPECT_FALSE(s.drop(hwnd, 1));
    EXPECT_EQ(h.views.last_notice(), NOT_RESPONDING);
    EXPECT_EQ(h.desktop.places_of(hwnd), 1);  // the move was sent once and not undone
    h.shell->move_end(h.window(), false);

    s.ticks(10);  // still under way: nothing is judged, nothing more is sent
    EXPECT_FALSE(h.shell->is_placed(hwnd));
    EXPECT_TRUE(h.shell->originals().empty());
    EXPECT_EQ(h.desktop.places_of(hwnd), 1);
    EXPECT_EQ(h.desktop.window(hwnd).visible, before);

    h.desktop.wake(hwnd);
    EXPECT_EQ(h.desktop.window(hwnd).visible, h.zone(1));
    const std::size_t notices = h.views.notices.size();
    const int updates = h.views.window_ui_updates;
    s.ticks();
    ASSERT_TRUE(h.shell->is_placed(hwnd));
    const PlacementRecord& record = h.shell->placements().at(hwnd);
    EXPECT_EQ(record.zone, 1);
    EXPECT_EQ(record.layout, h.preset());
    EXPECT_EQ(record.monitor, primary_display());
    EXPECT_EQ(record.group, placement_group(h.preset(), primary_display()));
    EXPECT_FALSE(record.expanded);
    EXPECT_EQ(h.shell->managed().at(hwnd), h.zone(1));
    EXPECT_EQ(h.shell->originals().at(hwnd), (SavedWindowState{{50, 60, 640, 480}, false, false, 100}));
    EXPECT_EQ(h.shell->owner_pids().at(hwnd), 100u);
    EXPECT_EQ(h.shell->minimums().at(hwnd), (MinimumSize{32, 32}));
    EXPECT_FALSE(h.shell->move_origins().contains(hwnd));
    EXPECT_EQ(h.views.notices.size(), notices);
    EXPECT_GT(h.views.window_ui_updates, updates);
    EXPECT_EQ(h.desktop.places_of(hwnd), 1);
}

TEST(LateDrop, AWindowThatLandsBesideTheZoneIsPutBackAndMaximisedAgain) {
    StallHarness s;
    Harness& h = s.h;
    SimWindow w;
    w.visible = {300, 200, 1500, 900};
    w.fixed_size = true;  // keeps its size: the late move misses the zone
    const WindowHandle hwnd = h.desktop.add(w);
    h.desktop.maximize(hwnd);
    h.desktop.window(hwnd).stalls = true;
    const Rect maximized = h.desktop.window(hwnd).visible;

    EXPECT_FALSE(s.drop(hwnd, 0));
    EXPECT_EQ(h.views.last_notice(), NOT_RESPONDING);
    h.desktop.wake(hwnd);  // restored and moved, at its own size
    EXPECT_FALSE(h.desktop.window(hwnd).maximized);
    s.ticks();
    EXPECT_EQ(h.views.last_notice(), REFUSED);
    EXPECT_FALSE(h.shell->is_placed(hwnd));
    EXPECT_TRUE(h.shell->originals().empty());
    // The way back stalls too, and so does maximising it again: each follows
    // once the window has taken the step before.
    EXPECT_EQ(h.desktop.places_of(hwnd), 2);
    h.desktop.wake(hwnd);
    EXPECT_EQ(h.desktop.window(hwnd).visible, (Rect{maximized.x, maximized.y, 1500, 900}));  // at its own size
    s.ticks();
    h.desktop.wake(hwnd);
    EXPECT_TRUE(h.desktop.window(hwnd).maximized);
    s.ticks(10);
    EXPECT_EQ(h.desktop.places_of(hwnd), 2);
    EXPECT_FALSE(h.desktop.moving(hwnd));
}

TEST(LateDrop, ANewerDecisionAboutTheWindowWins) {
    enum Newer { dropped_again_meanwhile, dropped_again_before_the_tick, taken_hold_of, closed, handle_reused,
                 originals_restored, paused, editor_opened };
    const char* const names[] = {"dropped again meanwhile", "dropped again before the tick", "taken hold of",
                                 "closed", "handle reused", "originals restored", "paused", "editor opened"};
    for (Newer newer : {dropped_again_meanwhile, dropped_again_before_the_tick, taken_hold_of, closed, handle_reused,
                        originals_restored, paused, editor_opened}) {
        SCOPED_TRACE(names[newer]);
        StallHarness s;
        Harness& h = s.h;
        const WindowHandle hwnd = s.stalling();
        ASSERT_FALSE(s.drop(hwnd, 0));
        switch (newer) {
            case dropped_again_meanwhile:
                // Still busy with the first move: refused at once, nothing sent.
                EXPECT_FALSE(s.drop(hwnd, 2));
                EXPECT_EQ(h.views.last_notice(), NOT_RESPONDING);
                EXPECT_EQ(h.desktop.places_of(hwnd), 1);
                h.desktop.wake(hwnd);
                break;
            case dropped_again_before_the_tick:
                h.desktop.wake(hwnd);
                h.desktop.window(hwnd).stalls = false;
                EXPECT_TRUE(s.drop(hwnd, 2));
                break;
            case taken_hold_of:
                h.desktop.wake(hwnd);
                h.shell->move_start(hwnd, false);
                break;
            case closed:
                h.desktop.destroy(hwnd);
                h.events.next.events.push_back({EVENT_OBJECT_DESTROY_ID, hwnd});
                break;
            case handle_reused:
                h.desktop.wake(hwnd);
                h.desktop.reuse(hwnd, 200, h.zone(0));
                break;
            case originals_restored:
                h.shell->restore();
                h.desktop.wake(hwnd);
                break;
            case paused:
                h.shell->pause();
                s.ticks();
                h.desktop.wake(hwnd);
                h.shell->pause();  // resumed before the next tick
                break;
            case editor_opened:
                h.transient.editor = true;
                s.ticks();
                h.desktop.wake(hwnd);
                h.transient.editor = false;
                break;
        }
        const int places = h.desktop.places_of(hwnd);
        s.ticks(5);
        EXPECT_NE(h.views.last_notice(), REFUSED);
        EXPECT_EQ(h.desktop.places_of(hwnd), places);  // nothing put back
        if (newer == dropped_again_before_the_tick) {
            ASSERT_TRUE(h.shell->is_placed(hwnd));
            EXPECT_EQ(h.shell->placements().at(hwnd).zone, 2);
            EXPECT_EQ(h.shell->managed().at(hwnd), h.zone(2));
        } else {
            EXPECT_FALSE(h.shell->is_placed(hwnd));
        }
        if (newer == dropped_again_meanwhile) {
            EXPECT_EQ(h.desktop.window(hwnd).visible, h.zone(0));
        }
    }
}

TEST(LateDrop, AWindowThatStopsAnsweringWhenAskedForItsMinimumIsNotTouched) {
    StallHarness s;
    Harness& h = s.h;
    SimWindow w;
    w.stalls_in_minimum = true;
    const WindowHandle hwnd = h.desktop.add(w);
    const Rect before = h.desktop.window(hwnd).visible;
    EXPECT_FALSE(s.drop(hwnd, 0));
    EXPECT_EQ(h.views.last_notice(), NOT_RESPONDING);
    EXPECT_EQ(h.desktop.places_of(hwnd), 1);  // refused before anything was sent, and not put back
    EXPECT_TRUE(h.desktop.show_calls.empty());
    EXPECT_FALSE(h.desktop.moving(hwnd));
    EXPECT_EQ(h.desktop.window(hwnd).visible, before);
    EXPECT_FALSE(h.shell->is_placed(hwnd));
    EXPECT_TRUE(h.shell->originals().empty());

    h.desktop.window(hwnd).stalls_in_minimum = false;
    h.desktop.window(hwnd).hung = false;  // it answers again: the next drop works
    EXPECT_TRUE(s.drop(hwnd, 0));
}

TEST(LatePutBack, AnExpandUndoneWhileAWindowStallsPutsThatWindowBackOnceItHasMoved) {
    StallHarness s;
    Harness& h = s.h;
    const WindowHandle a = h.placed(0), b = h.placed(1);
    h.desktop.window(b).stalls = true;
    h.shell->expand();
    EXPECT_EQ(h.views.last_notice(), "[Error 1460] The window is not responding.");
    EXPECT_FALSE(h.shell->expanded());
    EXPECT_EQ(h.desktop.window(a).visible, h.zone(0));

    h.desktop.wake(b);  // it takes the expanded size it was asked for
    EXPECT_EQ(h.desktop.window(b).visible, h.zone(1, true));
    s.ticks();
    h.desktop.wake(b);  // and then the way back
    EXPECT_EQ(h.desktop.window(b).visible, h.zone(1));
    const int places = h.desktop.places_of(b);
    s.ticks(10);
    EXPECT_EQ(h.desktop.places_of(b), places);
    EXPECT_FALSE(h.desktop.moving(b));
    EXPECT_TRUE(h.shell->is_placed(b));
    EXPECT_EQ(h.shell->managed().at(b), h.zone(1));
    EXPECT_FALSE(h.shell->placements().at(b).expanded);
}

}  // namespace
}  // namespace tessiva::test
