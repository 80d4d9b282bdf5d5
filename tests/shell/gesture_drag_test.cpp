// The gesture driver's drags: classification, the overlay during a drag, the
// pending drop and its deadline, cancellation and the order of the shell's
// callbacks.
#include <gtest/gtest.h>

#include "shell/gesture_fixture.h"

namespace tessiva::test {
namespace {

using Log = std::vector<std::string>;

// Feeds the gesture driver queued mouse, key and move records together with a live keyboard,
// button and pointer, and lets time pass with run(). The driver's calls into the shell are logged
// as text in rig.log, so comparing the log checks what was called and in which order. Letting go
// over a zone with the activation key held creates a pending drop, carried out once the window's
// own move has ended or a deadline has passed. Tables of cases build a new GestureRig per case,
// because tracking state and log last as long as the rig.
struct DragTest : ::testing::Test {
    GestureRig rig;
    WindowHandle w = 0;
    DesktopPoint title_bar{500, 210};
    void SetUp() override {
        rig.start();
        w = rig.window();  // the first pump comes 8 ms after construction
    }
    DesktopPoint zone_centre(int index) { return GestureRig::centre(rig.zones().at(index)); }
    // Shift held, title bar grabbed, dragged over zone `index` and let go there.
    ReleaseRecord shift_drag_to(int index) {
        rig.shift(true);
        rig.grab(w, title_bar, {160});
        rig.run(32);  // at most one idle pump away
        rig.drag_to(w, zone_centre(index));
        rig.run(8);
        ReleaseRecord up = rig.let_go(zone_centre(index));
        // The release is handled here but no move end is queued, so the drop stays pending;
        // callers go on with finish() or let the deadline pass.
        rig.run(8);
        return up;
    }
};

// The window has not finished its own move at the release, so just the start is logged by then.
// Later the end is announced before the drop.
TEST_F(DragTest, ShiftDragReleasedOverZoneDropsAfterTheMoveEnds) {
    shift_drag_to(1);
    EXPECT_EQ(rig.log, (Log{"start move"}));
    ASSERT_TRUE(rig.driver->pending_drop());
    EXPECT_EQ(rig.driver->pending_drop()->index, 1);
    EXPECT_FALSE(rig.driver->overlay().visible());
    rig.finish(w);
    rig.run(8);
    EXPECT_EQ(rig.log, (Log{"start move", "end move", "drop 1 on \\\\.\\DISPLAY1"}));
    EXPECT_FALSE(rig.driver->state().tracking());
    EXPECT_EQ(rig.dropped_layouts.at(0), rig.config()["layouts"]["My workspace"]);
}

// The deadline falls between 112 and 128 ms after the release: nothing has happened at the first,
// and both the end and the drop at the second.
TEST_F(DragTest, WithoutTheMoveEndTheDropHappensAfterTheDeadline) {
    shift_drag_to(2);
    rig.run(104);  // 112 ms after the release
    EXPECT_EQ(rig.log, (Log{"start move"}));
    rig.run(16);
    EXPECT_EQ(rig.log, (Log{"start move", "end move", "drop 2 on \\\\.\\DISPLAY1"}));
    rig.finish(w);  // arrives late: nothing more happens
    rig.run(16);
    EXPECT_EQ(rig.log.size(), 3u);
}

TEST_F(DragTest, OverlayFollowsThePointerWhileShiftIsHeld) {
    rig.shift(true);
    rig.grab(w, zone_centre(0), {160});
    rig.run(8);
    SurfaceLog& hover = rig.surfaces.hover();
    EXPECT_TRUE(rig.driver->overlay().visible());
    EXPECT_EQ(std::tie(hover.x, hover.y), std::make_tuple(134, 62));
    rig.drag_to(w, zone_centre(3));
    rig.run(8);
    EXPECT_EQ(std::tie(hover.x, hover.y), std::make_tuple(965, 504));
    EXPECT_EQ(rig.surfaces.base().opacity, 255);
    // x = 960 lies 5 pixels short of zone 3's left edge at 965, so no zone is hovered: the base
    // surface stays and the hover surface goes.
    rig.drag_to(w, {960, 480});  // the gap between the zones
    rig.run(8);
    EXPECT_TRUE(rig.surfaces.base().visible);
    EXPECT_FALSE(hover.visible);
}

// What counts is the key at the release, not at the grab, so letting go of Shift first hides the
// overlay and leaves no drop.
TEST_F(DragTest, ShiftReleasedBeforeTheButtonIsAnOrdinaryMove) {
    rig.shift(true);
    rig.grab(w, title_bar, {160});
    rig.run(8);
    rig.drag_to(w, zone_centre(1));
    rig.run(8);
    rig.shift(false);
    rig.run(8);
    EXPECT_FALSE(rig.driver->overlay().visible());
    rig.let_go(zone_centre(1));
    rig.finish(w);
    rig.run(8);
    EXPECT_EQ(rig.log, (Log{"start move", "end move"}));
}

TEST_F(DragTest, ReleaseOutsideEveryZoneDropsNothing) {
    const std::vector<Rect> zones = rig.zones();
    struct Case {
        const char* where;
        DesktopPoint point;
    };
    // Zones exclude their right and bottom edges: a point at exactly right() or bottom() is
    // outside, as is the midpoint of the gap.
    const Case cases[] = {
        {"gap", {(zones[0].right() + zones[1].x) / 2, zones[0].y + 50}},
        {"right edge of a zone", {zones[0].right(), zones[0].y + 50}},
        {"bottom edge of a zone", {zones[0].x + 50, zones[0].bottom()}},
        {"margin", {3, 500}},
        {"task bar", {500, 1060}},
        {"off every display", {-50, 500}},
    };
    for (const Case& c : cases) {
        GestureRig r;
        r.start();
        WindowHandle hwnd = r.window();
        r.shift(true);
        r.grab(hwnd, title_bar, {160});
        r.run(8);
        r.drag_to(hwnd, c.point);
        r.run(8);
        r.let_go(c.point);
        r.finish(hwnd);
        r.run(8);
        EXPECT_EQ(r.log, (Log{"start move", "end move"})) << c.where;
    }
}

TEST_F(DragTest, ShiftPressedAfterTheGrabShowsZonesAtTheNextFrame) {
    rig.grab(w, title_bar);
    rig.run(8);
    EXPECT_FALSE(rig.driver->overlay().visible());
    rig.input.keys_down.insert(VK_SHIFT_KEY);  // seen by the live keyboard only
    rig.run(8);
    EXPECT_TRUE(rig.driver->overlay().visible());
}

// Cancelling removes the drop, not the announcement: the shell still gets its end, so a start is
// not left open.
TEST_F(DragTest, EscapeCancelsTheDragAndItsDrop) {
    rig.shift(true);
    rig.grab(w, title_bar, {160});
    rig.run(8);
    rig.drag_to(w, zone_centre(1));
    rig.run(8);
    rig.key(VK_ESCAPE_KEY, true);
    rig.run(8);
    EXPECT_FALSE(rig.driver->overlay().visible());
    EXPECT_TRUE(rig.driver->state().cancelled);
    rig.let_go(zone_centre(1));
    rig.finish(w);
    rig.run(8);
    EXPECT_EQ(rig.log, (Log{"start move", "end move"}));
}

// Escape and the move end arrive in the same pump. The drop has to be discarded before the end is
// handled, or it would be carried out then.
TEST_F(DragTest, EscapeAfterTheReleaseDiscardsThePendingDrop) {
    shift_drag_to(1);
    ASSERT_TRUE(rig.driver->pending_drop());
    rig.key(VK_ESCAPE_KEY, true);
    rig.finish(w);
    rig.run(8);
    EXPECT_EQ(rig.log, (Log{"start move", "end move"}));
}

// Escape loses its cancelling role when it is the activation key: pressing it shows the zones, and
// the release over zone 3 drops as usual.
TEST_F(DragTest, EscapeAsAnActivationKeyMustBeHeldAndDoesNotCancel) {
    edit_settings(rig, [&](Json& d) { d["activation"] = Json::array({VK_ESCAPE_KEY}); });
    rig.driver->configure();
    rig.grab(w, title_bar);
    rig.run(8);
    EXPECT_FALSE(rig.driver->overlay().visible());
    rig.key(VK_ESCAPE_KEY, true);
    rig.run(8);
    EXPECT_FALSE(rig.driver->state().cancelled);
    EXPECT_TRUE(rig.driver->overlay().visible());
    rig.drag_to(w, zone_centre(3));
    rig.let_go(zone_centre(3));
    rig.finish(w);
    rig.run(8);
    EXPECT_EQ(rig.log, (Log{"start move", "end move", "drop 3 on \\\\.\\DISPLAY1"}));
}

TEST_F(DragTest, TwoKeyActivationNeedsBoth) {
    edit_settings(rig, [&](Json& d) { d["activation"] = Json::array({VK_SHIFT_KEY, VK_CONTROL_KEY}); });
    rig.driver->configure();
    rig.shift(true);
    rig.grab(w, title_bar, {160});
    rig.run(8);
    EXPECT_FALSE(rig.driver->overlay().visible());
    rig.input.keys_down.insert(VK_CONTROL_KEY);
    rig.run(8);
    EXPECT_TRUE(rig.driver->overlay().visible());
}

TEST_F(DragTest, HitTestAnswerClassifiesTheGesture) {
    struct Case {
        int hit;
        const char* announced;
    };
    // 2 is the one answer here that means a move; 4 and 10 to 17 mean a resize. Shift is held in
    // each case, yet a resize gets no overlay, and the end is announced with the same kind as the
    // start.
    const Case cases[] = {{2, "start move"},    {4, "start resize"},  {10, "start resize"}, {11, "start resize"},
                          {12, "start resize"}, {13, "start resize"}, {14, "start resize"}, {15, "start resize"},
                          {16, "start resize"}, {17, "start resize"}};
    for (const Case& c : cases) {
        GestureRig r;
        r.start();
        r.hits.answer = c.hit;
        WindowHandle hwnd = r.window();
        r.shift(true);
        r.grab(hwnd, {500, 205}, {160});
        r.run(8);
        EXPECT_EQ(r.log, (Log{c.announced})) << c.hit;
        EXPECT_EQ(r.driver->overlay().visible(), c.hit == 2) << c.hit;
        r.let_go({500, 205});
        r.finish(hwnd);
        r.run(8);
        EXPECT_EQ(r.log.at(1), c.hit == 2 ? "end move" : "end resize") << c.hit;
    }
}

// A maximised window is taken as a move at once: no hit test is made, and the origin available at
// the start says that it was maximised.
TEST_F(DragTest, MaximisedWindowIsAMoveWithoutAHitTest) {
    rig.desktop.maximize(w);
    rig.grab(w, {500, 10});
    rig.run(8);
    EXPECT_TRUE(rig.hits.calls.empty());
    EXPECT_EQ(rig.log, (Log{"start move"}));
    ASSERT_TRUE(rig.origin_at_start);
    EXPECT_TRUE(rig.origin_at_start->maximized);
}

TEST_F(DragTest, ClientAreaAnswerFallsBackToTheInsetRule) {
    struct Case {
        unsigned dpi;
        double inset;
        const char* expected;  // "" = undecided
    };
    // A grab must lie deeper than the edge tolerance to count as a move. At 96 dpi that is 12, so
    // 12 stays undecided and 13 is a move; at 144 dpi it is 18, so 19 is needed; at 72 dpi the
    // floor of 12 applies.
    const Case cases[] = {{96, 40, "start move"}, {96, 5, ""},  {96, 12, ""}, {96, 13, "start move"},
                          {144, 15, ""},          {144, 18, ""}, {144, 19, "start move"}, {72, 12, ""}};
    for (const Case& c : cases) {
        GestureRig r;
        r.start();
        r.hits.answer = 1;  // HTCLIENT: a custom-drawn title bar
        r.desktop.dpi = c.dpi;
        WindowHandle hwnd = r.window();
        const Rect outer = r.outer(hwnd);
        r.grab(hwnd, {outer.x + 300, outer.y + c.inset});
        r.run(8);
        EXPECT_EQ(r.log, c.expected[0] ? Log{c.expected} : Log{}) << c.dpi << " dpi, inset " << c.inset;
    }
}

TEST_F(DragTest, UndecidedGestureIsSettledByTheWindowsSize) {
    struct Case {
        double dw, dh, dx;
        const char* expected;
    };
    // Growing by 3 or shrinking by 2 is a resize, while 1 pixel each way is tolerated and reads as
    // a move, like a shift of 25 with the size kept.
    const Case cases[] = {{3, 0, 0, "start resize"}, {0, -2, 0, "start resize"}, {1, 1, 0, "start move"},
                          {0, 0, 25, "start move"}};
    for (const Case& c : cases) {
        GestureRig r;
        r.start();
        r.hits.answer = 0;  // no answer in time
        WindowHandle hwnd = r.window();
        const Rect outer = r.outer(hwnd);
        r.grab(hwnd, {outer.x + 300, outer.y + 5});
        r.run(16);
        EXPECT_TRUE(r.log.empty());
        Rect v = r.desktop.rect(hwnd, true);
        r.desktop.user_set(hwnd, {v.x + c.dx, v.y, v.w + c.dw, v.h + c.dh});
        r.run(8);
        EXPECT_EQ(r.log, (Log{c.expected})) << c.dw << "," << c.dh << "," << c.dx;
        r.run(40);
        EXPECT_EQ(r.log.size(), 1u);  // announced once
    }
}

TEST_F(DragTest, HitTestPointFollowsTheEdgeThatMoved) {
    // The window grew by 50 pixels to the right before the loop started.
    const Rect before = rig.outer(w);
    PressRecord press = rig.press(w, {before.right() - 3, before.bottom() - 4});
    Rect v = rig.desktop.rect(w, true);
    // The right edge moves by 10 + 50 = 60 and the bottom by 20 + 60 = 80. The press was near
    // those edges, so the point asked about moves by (60, 80) and keeps its distances of 3 and 4.
    rig.desktop.user_set(w, {v.x + 10, v.y + 20, v.w + 50, v.h + 60});
    const Rect now = rig.outer(w);
    rig.input.button_down = true;
    rig.queue(press);
    rig.queue(MoveStartRecord{w, press, true, {}, rig.ticks()});
    rig.run(8);
    ASSERT_EQ(rig.hits.calls.size(), 1u);
    EXPECT_EQ(rig.hits.calls[0].x, now.right() - 3);
    EXPECT_EQ(rig.hits.calls[0].y, now.bottom() - 4);

    PressRecord inside = rig.press(w, {now.x + 100, now.y + 5});
    // This press is measured from the left and top edges instead. The window moves by (20, 20)
    // while shrinking back, and the point moves by the same; the lost width and height play no
    // part.
    rig.desktop.user_set(w, {v.x + 30, v.y + 40, v.w, v.h});
    const Rect moved = rig.outer(w);
    rig.queue(inside);
    rig.queue(MoveStartRecord{w, inside, true, {}, rig.ticks() + 1});
    rig.run(8);
    ASSERT_EQ(rig.hits.calls.size(), 2u);
    EXPECT_EQ(rig.hits.calls[1].x, moved.x + 100);
    EXPECT_EQ(rig.hits.calls[1].y, moved.y + 5);
}

// An eighth of the dpi, but at least 12: 120 gives 15 and 144 gives 18, while 72 would give 9 and
// is raised to 12. A dpi of 0 also gives 12.
TEST(EdgeTolerance, GrowsWithDpiButNotBelowTwelve) {
    for (auto [dpi, t] : {std::pair{0u, 12}, {72u, 12}, {96u, 12}, {120u, 15}, {144u, 18}, {192u, 24}})
        EXPECT_EQ(edge_tolerance(dpi), t) << dpi;
}

TEST_F(DragTest, PressOnAnotherWindowOrKeyboardMoveStaysUndecided) {
    WindowHandle other = rig.window({900, 600, 300, 200});
    PressRecord elsewhere = rig.press(other, {1000, 610});
    rig.queue(MoveStartRecord{w, elsewhere, true, {}, rig.ticks()});
    rig.run(8);
    EXPECT_TRUE(rig.hits.calls.empty());
    EXPECT_TRUE(rig.log.empty());
    ASSERT_TRUE(rig.origin_at_start == std::nullopt);
    EXPECT_EQ(rig.driver->move_origin(w)->rect, rig.outer(w));  // the outer rectangle stands in
}

// Without a press there is no grabbed point to classify. The move is followed silently until the
// rectangle changes, and the zones stay hidden even with Shift held.
TEST_F(DragTest, KeyboardMoveIsTrackedWithoutOverlayAndAnnouncedWhenTheWindowMoves) {
    rig.shift(true);
    rig.queue(MoveStartRecord{w, std::nullopt, false, {160}, rig.ticks()});
    rig.run(16);
    EXPECT_TRUE(rig.driver->state().tracking());
    EXPECT_FALSE(rig.driver->overlay().visible());
    EXPECT_TRUE(rig.log.empty());
    rig.drag_to(w, {rig.input.pointer.x + 40, rig.input.pointer.y});
    rig.run(8);
    EXPECT_EQ(rig.log, (Log{"start move"}));
    EXPECT_FALSE(rig.driver->overlay().visible());
    rig.finish(w);
    rig.run(8);
    EXPECT_EQ(rig.log, (Log{"start move", "end move"}));
}

TEST_F(DragTest, StaleEventsOfAnEarlierDragAreIgnored) {
    // Used below as the stamp of late records. Tick stamps are what tells an old drag's records
    // from those of the drag in progress.
    const std::uint32_t first_start = rig.ticks();
    rig.grab(w, title_bar);
    rig.run(8);
    rig.let_go(title_bar);
    rig.finish(w);
    rig.run(8);
    ASSERT_EQ(rig.log, (Log{"start move", "end move"}));
    rig.shift(true);
    rig.grab(w, title_bar, {160});
    rig.run(32);
    rig.queue(MoveEndRecord{w, std::nullopt, first_start});        // a delayed end of the first drag
    rig.queue(MoveStartRecord{w, std::nullopt, false, {}, first_start});  // and a late duplicate start
    rig.run(8);
    EXPECT_TRUE(rig.driver->state().tracking());
    EXPECT_TRUE(rig.driver->overlay().visible());
    EXPECT_EQ(rig.log.size(), 3u);
    // A release stamped before this drag's start is an earlier action's.
    rig.queue(ReleaseRecord{zone_centre(0), {160}, first_start});
    rig.run(8);
    EXPECT_FALSE(rig.driver->state().release_point);
}

TEST_F(DragTest, MoveEndCarriesTheReleaseWhenNoneWasSeen) {
    rig.shift(true);
    rig.grab(w, title_bar, {160});
    rig.run(8);
    rig.drag_to(w, zone_centre(2));
    rig.run(8);
    rig.input.button_down = false;
    rig.finish(w, ReleaseRecord{zone_centre(2), {160}, rig.ticks()});
    rig.run(8);
    EXPECT_EQ(rig.log, (Log{"start move", "end move", "drop 2 on \\\\.\\DISPLAY1"}));
}

// The new press does not wait for the deadline: the released drag is closed with its drop first,
// and then the press is recorded as the button being down.
TEST_F(DragTest, NewPressEndsAReleasedDragNormallyFirst) {
    shift_drag_to(1);
    rig.queue(rig.press(w, {50, 50}));
    rig.run(8);
    EXPECT_EQ(rig.log, (Log{"start move", "end move", "drop 1 on \\\\.\\DISPLAY1"}));
    EXPECT_TRUE(rig.driver->state().primary_down);
}

// The first drag is over zone 1 with Shift held but was not released, so the new start ends it
// without a drop.
TEST_F(DragTest, NewStartWhileTrackingCancelsTheOldGesture) {
    WindowHandle other = rig.window({900, 600, 300, 200});
    rig.shift(true);
    rig.grab(w, title_bar, {160});
    rig.run(8);
    rig.drag_to(w, zone_centre(1));
    rig.run(8);
    rig.grab(other, {1000, 605}, {160});
    rig.run(8);
    EXPECT_EQ(rig.log, (Log{"start move", "end move", "start move"}));
    EXPECT_EQ(rig.driver->state().hwnd, other);
}

TEST_F(DragTest, IneligibleWindowIsNotTracked) {
    rig.desktop.window(w).eligible = false;
    rig.shift(true);
    rig.grab(w, title_bar, {160});
    rig.run(8);
    EXPECT_FALSE(rig.driver->state().tracking());
    EXPECT_TRUE(rig.log.empty());
}

// The release has been handled, so a drop is pending when the window goes. Whether that is learned
// from a record or from the desktop, the drop is discarded and the end is still announced.
TEST_F(DragTest, WindowClosingDuringTheDragCancelsIt) {
    for (bool gone_record : {false, true}) {
        GestureRig r;
        r.start();
        WindowHandle hwnd = r.window();
        r.shift(true);
        r.grab(hwnd, title_bar, {160});
        r.run(8);
        r.drag_to(hwnd, zone_centre(1));
        r.let_go(zone_centre(1));
        r.run(8);
        if (gone_record)
            r.queue(WindowGone{hwnd});
        else
            r.desktop.destroy(hwnd);
        r.run(8);
        EXPECT_EQ(r.log, (Log{"start move", "end move"})) << gone_record;
        EXPECT_FALSE(r.driver->state().tracking());
    }
}

// The grace runs from the pump that first sees the button up: 48 ms later the drag is still
// tracked, 56 ms later it is given up. No drop follows, even with the pointer over a zone.
TEST_F(DragTest, LostReleaseCancelsAfterTheGrace) {
    rig.shift(true);
    rig.grab(w, title_bar, {160});
    rig.run(8);
    rig.drag_to(w, zone_centre(1));
    rig.input.button_down = false;  // the release record never comes
    rig.run(8);                     // first seen up
    rig.run(48);
    EXPECT_TRUE(rig.driver->state().tracking());
    rig.run(8);
    EXPECT_FALSE(rig.driver->state().tracking());
    EXPECT_EQ(rig.log, (Log{"start move", "end move"}));
}

// Each stretch lasts 32 ms after the button is first seen up. If the first had not been forgotten,
// 80 ms would have passed by the end, well over the grace.
TEST_F(DragTest, ButtonSeenDownAgainRestartsTheGrace) {
    rig.grab(w, title_bar);
    rig.run(8);
    rig.input.button_down = false;
    rig.run(40);
    rig.input.button_down = true;
    rig.run(8);
    rig.input.button_down = false;
    rig.run(40);
    EXPECT_TRUE(rig.driver->state().tracking());
}

// The origin is the visible rectangle from before the press and does not follow the window while
// it is dragged. Another handle has no origin.
TEST_F(DragTest, MoveOriginIsTheWindowBeforeTheDrag) {
    const Rect before = rig.desktop.rect(w, true);
    rig.grab(w, title_bar);
    rig.run(8);
    ASSERT_TRUE(rig.origin_at_start);
    EXPECT_EQ(rig.origin_at_start->rect, before);
    EXPECT_FALSE(rig.origin_at_start->maximized);
    EXPECT_FALSE(rig.driver->move_origin(w + 1));
    rig.drag_to(w, zone_centre(1));
    rig.run(8);
    EXPECT_EQ(rig.driver->move_origin(w)->rect, before);
}

// The gap is edited between the release and the move end. The drop carries the preset as copied at
// the release, so the edit does not shift the zone the user aimed at.
TEST_F(DragTest, DropUsesThePresetAsItWasAtTheRelease) {
    shift_drag_to(1);
    const Json at_release = rig.config()["layouts"]["My workspace"];
    edit_settings(rig, [&](Json& d) { d["layouts"]["My workspace"]["gap"] = 40; });
    rig.finish(w);
    rig.run(8);
    ASSERT_EQ(rig.dropped_layouts.size(), 1u);
    EXPECT_EQ(rig.dropped_layouts[0], at_release);
}

TEST_F(DragTest, OverlayGoesToTheDisplayUnderThePointer) {
    GestureRig r({primary_display(), second_display()});
    r.start();
    WindowHandle hwnd = r.window();
    r.shift(true);
    r.grab(hwnd, title_bar, {160});
    r.run(8);
    EXPECT_EQ(r.surfaces.base().width, 1920);
    const Rect target = r.zones(second_display()).at(3);
    r.drag_to(hwnd, GestureRig::centre(target));
    r.run(8);
    SurfaceLog& base = r.surfaces.base();
    // The base surface covers the second display, which begins where the 1920-pixel primary ends;
    // the hover surface uses the zone's x cut to a whole number.
    EXPECT_EQ(std::tie(base.x, base.width, base.height), std::make_tuple(1920, 2560, 1440));
    EXPECT_EQ(r.surfaces.hover().x, static_cast<int>(target.x));
    r.let_go(GestureRig::centre(target));
    r.finish(hwnd);
    r.run(8);
    EXPECT_EQ(r.log, (Log{"start move", "end move", "drop 3 on \\\\.\\DISPLAY2"}));
}

TEST_F(DragTest, TooSmallPresetIsReportedOnceAndCancelsEveryDrag) {
    const std::string text = "This layout leaves a window too small. Reduce margins/gaps or use fewer zones.";
    // The first zone is a hundredth of the width, about 19 pixels on a 1920-pixel display, which
    // is too small for a window.
    edit_settings(rig, [&](Json& d) { d["layouts"]["My workspace"] = layout_with(Json::array({zone(0, 0, 0.01, 1), zone(0.5, 0, 0.5, 1)})); });
    rig.driver->configure();
    for (int drag = 0; drag < 2; ++drag) {
        rig.shift(true);
        rig.grab(w, title_bar, {160});
        rig.run(32);
        EXPECT_FALSE(rig.driver->state().tracking()) << drag;
        EXPECT_FALSE(rig.driver->overlay().visible()) << drag;
        rig.let_go(title_bar);
        rig.finish(w);
        rig.run(8);
    }
    EXPECT_EQ(rig.log, (Log{"start move", "end move", "start move", "end move"}));
    EXPECT_EQ(rig.errors, (std::vector<std::string>{text}));
}

TEST_F(DragTest, ErrorWhileHandlingARecordRecoversAndGoesOn) {
    WindowHandle broken = rig.window({900, 600, 300, 200});
    rig.desktop.window(broken).fail_rect = true;
    rig.shift(true);
    rig.grab(w, title_bar, {160});
    // Stamped one tick later than the drag queued above, so it counts as a newer start and not as
    // a duplicate.
    rig.queue(MoveStartRecord{broken, std::nullopt, false, {}, rig.ticks() + 1});
    // Shows that the failure costs one record: the choice behind it in the queue is still handled
    // in the same pump.
    rig.queue(PresetChoice{0});
    rig.run(8);
    // The first drag was ended to make room for the broken one, whose rectangle failed.
    EXPECT_EQ(rig.log, (Log{"start move", "end move", "preset 0"}));
    EXPECT_EQ(rig.errors, (std::vector<std::string>{"[Error 5] Access is denied."}));
    EXPECT_FALSE(rig.driver->state().tracking());
}

// Repeated errors are told by their text: the drop error comes twice and the hook error twice, and
// each is reported once. A failing drop does not stop the next drag.
TEST_F(DragTest, ErrorsFromTheShellAreReportedOnce) {
    rig.drop_throws = "That window cannot be placed.";
    for (int i = 0; i < 2; ++i) {
        rig.log.clear();
        shift_drag_to(0);
        rig.finish(w);
        rig.run(8);
        EXPECT_EQ(rig.log.back(), "drop 0 on \\\\.\\DISPLAY1");
    }
    rig.queue(InputError{"The hook failed."});
    rig.queue(InputError{"The hook failed."});
    rig.run(32);
    EXPECT_EQ(rig.errors, (std::vector<std::string>{"That window cannot be placed.", "The hook failed."}));
}

TEST_F(DragTest, ErrorRaisedByTheNoticeItselfIsIgnored) {
    // The old driver goes first, so that start() builds one with the callback that throws.
    rig.driver.reset();
    rig.callbacks.on_error = [](const std::string&) { throw std::runtime_error("no notice label"); };
    rig.start();
    rig.queue(InputError{"The hook failed."});
    rig.run(8);
    // The throw must not leave the driver stuck: a drag begun afterwards is tracked as usual.
    rig.grab(w, title_bar);
    rig.run(32);
    EXPECT_TRUE(rig.driver->state().tracking());
}

}  // namespace
}  // namespace tessiva::test
