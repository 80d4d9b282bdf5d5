// Drags that Windows does not report as a move/size loop: the press on a
// window followed, while the button is held, by a change of that window's
// rectangle starts the gesture; the release ends it. Tables of input-record
// sequences, as the input thread queues them.
#include <gtest/gtest.h>

#include <functional>

#include "shell/gesture_fixture.h"

namespace tessiva::test {
namespace {

using Log = std::vector<std::string>;

// Feeds press, key and release records to a gesture driver on a simulated desktop and clock, then
// compares the logged callbacks, the overlay and the tracking state with what the sequence should
// give. hold() queues a press without a move/size event, drag_to() changes window and pointer
// together, let_go() queues the release, and run() advances time so that the pump sees it. Order
// matters: a press is normally given 32 ms, the idle pump's interval, before the window moves, and
// 8 ms steps after that. The last test connects the driver to the shell's own callbacks instead of
// the log.
struct ByPress {
    GestureRig rig;
    WindowHandle w = 0;
    DesktopPoint title_bar{500, 210};
    Rect before;

    ByPress() {
        rig.start();
        rig.run(8);  // past the first pump
        w = rig.window();
        before = rig.desktop.rect(w, true);
    }
    // A press with no move/size event after it.
    void hold(WindowHandle hwnd, DesktopPoint point) {
        // The record is built before anything moves, so it carries the rectangles the window had
        // at the press. A later difference from them is what starts the gesture.
        PressRecord p = rig.press(hwnd, point);
        rig.input.pointer = point;
        rig.input.button_down = true;
        rig.queue(p);
    }
    DesktopPoint zone_centre(int index) { return GestureRig::centre(rig.zones().at(index)); }
    void shift_drag_over(int index) {
        rig.shift(true);
        hold(w, title_bar);
        // The idle pump runs every 32 ms, so this wait lets the driver take the press before the
        // window changes. From then on it pumps every 8 ms.
        rig.run(32);
        rig.drag_to(w, zone_centre(index));
        rig.run(8);
    }
};

struct Sequence {
    const char* name;
    std::function<void(ByPress&)> steps;
    Log log;
    // The runner tests just whether this is set; the zone number itself is checked through the
    // text in log.
    std::optional<int> dropped_into;  // the zone the window ends in, if any
};

TEST(GestureByPress, RecordSequences) {
    const Sequence cases[] = {
        {"press, window moves, release over zone 2 with Shift",
         [](ByPress& t) {
             // Zone indices count from 0, so index 1 is the second zone and is logged as drop 1.
             t.shift_drag_over(1);
             EXPECT_TRUE(t.rig.driver->overlay().visible());
             t.rig.let_go(t.zone_centre(1));
             t.rig.run(8);
             EXPECT_EQ(t.rig.log, (Log{"start move"}));  // the drop waits for the move loop to finish
             // DROP_WAIT is in seconds; the extra 8 ms allows one more pump. No move-end record
             // comes in this sequence, so the deadline is what lets the drop through.
             t.rig.run(DesktopGestures::DROP_WAIT * 1000 + 8);
         },
         {"start move", "end move", "drop 1 on \\\\.\\DISPLAY1"},
         1},
        {"press, window moves, release without Shift",
         [](ByPress& t) {
             t.hold(t.w, t.title_bar);
             t.rig.run(32);
             t.rig.drag_to(t.w, {900, 600});
             t.rig.run(8);
             EXPECT_FALSE(t.rig.driver->overlay().visible());
             t.rig.let_go({900, 600});
             // 200 ms outlasts the drop wait, so a drop kept by mistake would show up in the log.
             t.rig.run(200);
         },
         {"start move", "end move"},
         std::nullopt},
        {"press with no change of the window",
         [](ByPress& t) {
             // With Shift down a started move would show the overlay, so its absence proves that a
             // moving pointer is not enough.
             t.rig.shift(true);
             t.hold(t.w, t.title_bar);
             t.rig.run(32);
             t.rig.input.pointer = t.zone_centre(1);  // the pointer moves, the window does not
             t.rig.run(40);
             EXPECT_FALSE(t.rig.driver->overlay().visible());
             t.rig.let_go(t.zone_centre(1));
             t.rig.run(200);
             // The release must also clear the remembered press, or a later change of the window
             // could be taken for a drag.
             EXPECT_FALSE(t.rig.driver->held_press());
         },
         {},
         std::nullopt},
        {"late move-size start for the gesture already begun",
         [](ByPress& t) {
             // Taken before any time runs, so it is the tick at which shift_drag_over() queues its
             // press.
             const std::uint32_t pressed_at = t.rig.ticks();
             t.shift_drag_over(1);
             PressRecord p = t.rig.press(t.w, t.title_bar);
             // rig.press() describes the window after it has moved, so the time is set back to the
             // first press. The record then belongs to the gesture already under way and must not
             // announce a second start.
             p.time = pressed_at;
             t.rig.queue(MoveStartRecord{t.w, p, true, {160}, t.rig.ticks()});
             t.rig.run(8);
             EXPECT_TRUE(t.rig.driver->overlay().visible());
             const ReleaseRecord up = t.rig.let_go(t.zone_centre(1));
             // The move end is sent along with its release, so the drop follows within the next 8
             // ms instead of waiting for the deadline.
             t.rig.finish(t.w, up);
             t.rig.run(8);
         },
         {"start move", "end move", "drop 1 on \\\\.\\DISPLAY1"},
         1},
        {"two presses in a row, only the second window moves",
         [](ByPress& t) {
             WindowHandle other = t.rig.window({1000, 500, 400, 300});
             t.hold(other, {1100, 510});
             t.rig.run(32);
             t.rig.let_go({1100, 510});
             t.rig.run(32);
             t.hold(t.w, t.title_bar);
             t.rig.run(32);
             t.rig.drag_to(t.w, {700, 400});
             t.rig.run(8);
             EXPECT_EQ(t.rig.driver->state().hwnd, t.w);
             t.rig.let_go({700, 400});
             t.rig.run(200);
         },
         {"start move", "end move"},
         std::nullopt},
        {"two presses without a release between, the first window moves late",
         [](ByPress& t) {
             WindowHandle other = t.rig.window({1000, 500, 400, 300});
             t.hold(other, {1100, 510});
             t.rig.run(32);
             t.hold(t.w, t.title_bar);  // the first release was lost
             t.rig.run(32);
             // Window and pointer both shift by 50, 50, exactly as in a real drag. The second
             // press has replaced the first, though, so this window is no longer watched.
             t.rig.desktop.user_set(other, {1050, 550, 400, 300});
             t.rig.input.pointer = {1150, 560};
             t.rig.run(32);
             EXPECT_FALSE(t.rig.driver->state().tracking());
         },
         {},
         std::nullopt},
        {"release lost during the drag",
         [](ByPress& t) {
             t.shift_drag_over(1);
             t.rig.input.button_down = false;  // no release record ever comes
             // 80 ms is longer than the grace given to a button that is seen up without a release
             // record. The drag then ends without a drop, although Shift is held over a zone.
             t.rig.run(80);
             EXPECT_FALSE(t.rig.driver->state().tracking());
         },
         {"start move", "end move"},
         std::nullopt},
        {"release lost before the window moved",
         [](ByPress& t) {
             t.hold(t.w, t.title_bar);
             t.rig.run(32);
             t.rig.input.button_down = false;
             t.rig.run(80);
             EXPECT_FALSE(t.rig.driver->held_press());
             // drag_to() takes the pointer along, so a resting pointer cannot be what prevents a
             // start here: the press was forgotten when the button was seen up.
             t.rig.drag_to(t.w, {900, 600});  // moved later, by the program itself
             t.rig.run(32);
         },
         {},
         std::nullopt},
        {"press, move and release between two pumps",
         [](ByPress& t) {
             t.rig.shift(true);
             t.hold(t.w, t.title_bar);
             t.rig.drag_to(t.w, t.zone_centre(2));
             // Press, changed window and release all meet the same pump. The change has to be
             // noticed before the release clears the press, or a quick drag would be lost.
             t.rig.let_go(t.zone_centre(2));
             t.rig.run(32);
             t.rig.run(200);
         },
         {"start move", "end move", "drop 2 on \\\\.\\DISPLAY1"},
         2},
        {"the program moves its own window under a pointer that stays",
         [](ByPress& t) {
             t.hold(t.w, t.title_bar);
             t.rig.run(32);
             t.rig.desktop.user_set(t.w, {t.before.x + 40, t.before.y, t.before.w, t.before.h});
             t.rig.run(32);
             t.rig.let_go(t.title_bar);
             t.rig.run(200);
             // The pointer is checked before the window is asked, so a move the user did not make
             // costs no hit test.
             EXPECT_TRUE(t.rig.hits.calls.empty());
         },
         {},
         std::nullopt},
        {"the window changes but the pointer stayed (a double-click that maximises)",
         [](ByPress& t) {
             t.hold(t.w, t.title_bar);
             t.rig.run(32);
             // Maximising changes the rectangle as a drag would; the pointer that stayed is what
             // tells the two apart.
             t.rig.desktop.maximize(t.w);
             t.rig.run(32);
             t.rig.let_go(t.title_bar);
             t.rig.run(200);
         },
         {},
         std::nullopt},
    };
    for (const Sequence& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, so no held key, press or pending drop carries over.
        ByPress t;
        c.steps(t);
        EXPECT_EQ(t.rig.log, c.log);
        EXPECT_FALSE(t.rig.driver->state().tracking());
        if (c.dropped_into) {
            ASSERT_EQ(t.rig.dropped_layouts.size(), 1u);
        } else {
            EXPECT_TRUE(t.rig.dropped_layouts.empty());
        }
    }
}

// Only a press that the window itself calls its title bar or a sizing border
// starts a gesture; the answer decides move or resize.
TEST(GestureByPress, HitTestDecidesWhetherAndWhat) {
    // hit is the Windows hit-test code the window answers; hit_tests is how often it is asked over
    // the frames below.
    struct Case {
        int hit;
        Log announced;
        std::size_t hit_tests;
    };
    // Codes 10 to 17 are the borders and corners in Windows' numbering. A refusal such as 1 is
    // final after one call, while 0 leads to three calls in all.
    const Case cases[] = {{2, {"start move"}, 1},   {4, {"start resize"}, 1},  {10, {"start resize"}, 1},
                          {13, {"start resize"}, 1}, {17, {"start resize"}, 1}, {1, {}, 1},  // HTCLIENT
                          {8, {}, 1},                 // HTMINBUTTON
                          {20, {}, 1},                // HTCLOSE
                          {0, {}, 3}};                // no answer in time: asked again, a few times
    for (const Case& c : cases) {
        ByPress t;
        t.rig.hits.answer = c.hit;
        t.hold(t.w, t.title_bar);
        t.rig.run(32);
        Rect v = t.rig.desktop.rect(t.w, true);
        // The width grows by 30 for every code, yet 2 still gives "start move": the answer
        // decides, not the kind of change.
        t.rig.desktop.user_set(t.w, {v.x, v.y, v.w + 30, v.h});
        t.rig.input.pointer = {t.title_bar.x + 30, t.title_bar.y};
        // Six pumps are more than the three calls expected for 0, so the count also shows that the
        // asking stops.
        for (int frame = 0; frame < 6; ++frame) t.rig.run(8);
        EXPECT_EQ(t.rig.log, c.announced) << c.hit;
        EXPECT_EQ(t.rig.hits.calls.size(), c.hit_tests) << c.hit;
    }
}

TEST(GestureByPress, AWindowThatAnswersLateStillStartsTheDrag) {
    ByPress t;
    t.rig.hits.answer = 0;
    t.rig.shift(true);
    t.hold(t.w, t.title_bar);
    t.rig.run(32);
    t.rig.drag_to(t.w, t.zone_centre(1));
    t.rig.run(8);
    EXPECT_TRUE(t.rig.log.empty());
    // Changed before the tries run out, so the next pump asks again and gets an answer it can use.
    t.rig.hits.answer = HIT_CAPTION;
    t.rig.run(8);
    EXPECT_EQ(t.rig.log, (Log{"start move"}));
    EXPECT_TRUE(t.rig.driver->overlay().visible());
    ASSERT_TRUE(t.rig.origin_at_start);
    // The origin comes from the press. The window had already moved when the late answer started
    // the gesture, so its current rectangle would be wrong.
    EXPECT_EQ(t.rig.origin_at_start->rect, t.before);
}

TEST(GestureByPress, OriginIsTheWindowBeforeThePressAndAnnouncedOnce) {
    ByPress t;
    t.hold(t.w, t.title_bar);
    t.rig.run(32);
    // A shift of 20, 20 takes the grabbed spot from 500, 210 to 520, 230, the point asked about
    // below. The second move comes after the answer and must cause no further hit test.
    t.rig.drag_to(t.w, {520, 230});
    t.rig.run(8);
    t.rig.drag_to(t.w, {620, 330});
    t.rig.run(8);
    ASSERT_TRUE(t.rig.origin_at_start);
    EXPECT_EQ(t.rig.origin_at_start->rect, t.before);
    EXPECT_EQ(t.rig.log, (Log{"start move"}));
    ASSERT_EQ(t.rig.hits.calls.size(), 1u);
    // The grabbed spot followed to where the window was when it first moved.
    EXPECT_EQ(t.rig.hits.calls[0].x, 520);
    EXPECT_EQ(t.rig.hits.calls[0].y, 230);
    EXPECT_TRUE(t.rig.driver->state().by_press);
}

TEST(GestureByPress, ResizeByABorderShowsNoZonesAndEndsAsAResize) {
    ByPress t;
    t.rig.hits.answer = 11;  // HTRIGHT
    t.rig.shift(true);
    const Rect outer = t.rig.outer(t.w);
    // The spot lies 2 pixels inside the right edge. When the width grows by 60 and the left edge
    // stays, the hit point has to move by 60 too, or it would no longer lie on the border.
    const DesktopPoint edge{outer.right() - 2, outer.y + 200};
    t.hold(t.w, edge);
    t.rig.run(32);
    t.rig.desktop.user_set(t.w, {t.before.x, t.before.y, t.before.w + 60, t.before.h});
    t.rig.input.pointer = {edge.x + 60, edge.y};
    t.rig.run(8);
    EXPECT_FALSE(t.rig.driver->overlay().visible());
    ASSERT_EQ(t.rig.hits.calls.size(), 1u);
    EXPECT_EQ(t.rig.hits.calls[0].x, static_cast<int>(edge.x + 60));  // anchored to the right edge
    t.rig.let_go({edge.x + 60, edge.y});
    t.rig.run(200);
    EXPECT_EQ(t.rig.log, (Log{"start resize", "end resize"}));
}

TEST(GestureByPress, EscapeCancelsTheDropLikeOnTheEventPath) {
    ByPress t;
    t.shift_drag_over(1);
    // Escape takes away the drop but not the end callback, so the shell still gets a matching pair
    // of start and end.
    t.rig.key(VK_ESCAPE_KEY, true);
    t.rig.run(8);
    EXPECT_FALSE(t.rig.driver->overlay().visible());
    t.rig.let_go(t.zone_centre(1));
    t.rig.run(200);
    EXPECT_EQ(t.rig.log, (Log{"start move", "end move"}));
}

TEST(GestureByPress, NothingStartsOnAnIneligibleWindowOrWhileSuspended) {
    {
        ByPress t;
        // Press and drag are otherwise complete, so eligibility alone decides this block.
        t.rig.desktop.window(t.w).eligible = false;
        t.hold(t.w, t.title_bar);
        t.rig.run(32);
        t.rig.drag_to(t.w, {700, 400});
        t.rig.run(32);
        EXPECT_TRUE(t.rig.log.empty());
        EXPECT_FALSE(t.rig.driver->state().tracking());
    }
    {
        ByPress t;
        t.rig.driver->set_suspended(true);
        t.hold(t.w, t.title_bar);
        t.rig.run(32);
        t.rig.drag_to(t.w, {700, 400});
        t.rig.run(32);
        EXPECT_TRUE(t.rig.log.empty());
        // While suspended the driver does not even remember the press, so there is nothing a
        // changed rectangle could be compared with.
        EXPECT_FALSE(t.rig.driver->held_press());
    }
}

// While no button is held the pump keeps its idle pace and reads no window.
TEST(GestureByPress, NoExtraWorkWithoutAHeldButton) {
    ByPress t;
    // Counted from here because building ByPress reads a rectangle itself.
    const int reads = t.rig.desktop.rect_reads;
    const int drains = t.rig.input.drains;
    t.rig.run(320);
    EXPECT_EQ(t.rig.input.drains - drains, 10);  // every 32 ms
    EXPECT_EQ(t.rig.desktop.rect_reads, reads);
    t.hold(t.w, t.title_bar);
    t.rig.run(32);  // picked up by the idle pump, then every 8 ms while held
    const int held = t.rig.input.drains;
    t.rig.run(80);
    EXPECT_EQ(t.rig.input.drains - held, 10);
    t.rig.let_go(t.title_bar);
    // Time for the held pace to take the release and fall back to the idle one; 320 ms at 32 ms
    // then gives the 10 drains below.
    t.rig.run(16);
    const int released = t.rig.input.drains;
    t.rig.run(320);
    EXPECT_EQ(t.rig.input.drains - released, 10);
}

// The shell hears of the manual move, so the window is no longer placed.
TEST(GestureByPress, ManualMoveReleasesTheWindowInTheShell) {
    // The harness supplies desktop, clock and timers, so shell and driver see the same window and
    // the same time. The rig lends its hit test, surfaces and input.
    Harness h;
    GestureRig rig;
    rig.callbacks = shell_gesture_callbacks(*h.shell);
    GesturePorts ports;
    ports.desktop = &h.desktop;
    ports.clock = &h.time;
    ports.timers = &h.time;
    ports.hit_test = &rig.hits;
    ports.surfaces = rig.surfaces.factory();
    // The lambda holds rig by reference, so rig must outlive the driver. It is declared earlier
    // and therefore destroyed later.
    ports.input = [&rig](const InputConfig&) -> std::unique_ptr<GestureInputPort> {
        return std::make_unique<FakeInput>(rig.input);
    };
    DesktopGestures driver(std::move(ports), rig.callbacks);
    h.shell->services.gestures = &driver;
    WindowHandle w = h.placed(0);
    ASSERT_TRUE(h.shell->placements().contains(w));
    const Rect placed = h.desktop.rect(w, true);
    const auto ticks = [&] { return static_cast<std::uint32_t>(h.time.now_ms); };
    auto queue = [&](InputValue v) { rig.input.queue.push_back({std::move(v), h.time.now()}); };

    const DesktopPoint grab{placed.x + 100, placed.y + 10};
    rig.input.button_down = true;
    rig.input.pointer = grab;
    // Both rectangles are read before user_set() below, because they are what the moved window is
    // compared with.
    queue(PressRecord{grab, w, h.desktop.rect(w, false), placed, false, false, ticks()});
    h.time.advance(32);
    h.desktop.user_set(w, {placed.x + 200, placed.y + 100, placed.w, placed.h});
    rig.input.pointer = {grab.x + 200, grab.y + 100};
    h.time.advance(8);
    // The placement is given up as soon as the drag starts, with the button still down.
    EXPECT_FALSE(h.shell->placements().contains(w));
    ASSERT_EQ(h.controller.released.size(), 1u);
    EXPECT_EQ(h.controller.released[0].first, w);
    rig.input.button_down = false;
    queue(ReleaseRecord{rig.input.pointer, {}, ticks()});
    // Long enough for the drop wait to pass, after which the end of the manual move is reported
    // once.
    h.time.advance(200);
    EXPECT_EQ(h.controller.manual_ended, std::vector<WindowHandle>{w});
    EXPECT_FALSE(h.shell->placements().contains(w));
    driver.close();
}

}  // namespace
}  // namespace tessiva::test
