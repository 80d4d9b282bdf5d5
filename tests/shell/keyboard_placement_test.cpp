// The keyboard placement shortcuts, from the tick's drained identifier to the
// drop of the foreground window.
#include <gtest/gtest.h>

#include "shell/fake_services.h"
#include "shell/shell_test_access.h"

namespace tessiva::test {
namespace {

// Each test builds a fresh Harness of fake services, adds simulated windows, and sends one
// shortcut identifier through a real shell tick. Results are read from two sides: the fake desktop
// shows where a window ended up, and the shell's placements and originals show what was recorded.
// A placement made by key is expected to leave the same records as a drop, so later drags, restore
// and further steps can build on it. Where nothing may move, the tests check the notice and that
// no place call was sent.
const char* const TOO_SMALL = "This app needs a larger window. Enlarge that zone or reduce its margins and gap.";
const char* const NO_WINDOW = "Activate a window first, then press the shortcut again.";

// The tick runs one drained shortcut with hwnd in the foreground.
void press(Harness& h, WindowHandle hwnd, int shortcut) {
    // The foreground is set before the tick because the shortcut carries no window of its own; the
    // tick takes whichever window is in front at that moment.
    h.desktop.foreground = hwnd;
    h.events.next.shortcuts = {shortcut};
    h.shell->tick();
}

// Zone numbers on the keys start at 1 while zone indexes start at 0, so zone_key(1) is the first
// identifier and its window lands in h.zone(0).
int zone_key(int number) { return ACTION_SHORTCUT_FIRST_ZONE + number - 1; }

TEST(KeyboardPlacement, ZoneNumberDropsTheForegroundWindowIntoThatZone) {
    for (int number = 1; number <= 4; ++number) {
        Harness h;
        // A bystander that is not in the foreground; it must stay unplaced.
        const WindowHandle other = h.window({50, 50, 300, 200});
        const WindowHandle hwnd = h.window();
        press(h, hwnd, zone_key(number));
        EXPECT_EQ(h.desktop.window(hwnd).visible, h.zone(number - 1)) << number;
        ASSERT_TRUE(h.shell->is_placed(hwnd)) << number;
        EXPECT_EQ(h.shell->placements().at(hwnd).zone, number - 1);
        // The bounds from before the move are what restore() goes back to, so they must be saved
        // even though no drag supplied them.
        EXPECT_EQ(h.shell->originals().at(hwnd).rect, (Rect{300, 200, 640, 480}));
        EXPECT_FALSE(h.shell->is_placed(other));
        // Like a drag: a Keep rule lets go, and the controller's manual mark ends.
        EXPECT_TRUE(h.controller.was_released(hwnd, "<default>"));
        EXPECT_EQ(h.controller.manual_ended, std::vector<WindowHandle>{hwnd});
    }
}

TEST(KeyboardPlacement, GapProtectionAndRestoreTreatAKeyboardMoveAsADrop) {
    Harness h;
    const WindowHandle left = h.window({100, 100, 500, 400});
    const WindowHandle right = h.window({700, 100, 500, 400});
    press(h, left, zone_key(1));
    press(h, right, zone_key(2));
    ASSERT_TRUE(h.shell->is_placed(left) && h.shell->is_placed(right));
    // Widening the left one into the right one stops a gap away from it.
    h.shell->move_start(left, true);
    // 200 pixels more width pushes the left window's right edge over zone 1, which is occupied, so
    // the end of the resize has to trim it.
    Rect wide = h.zone(0);
    wide.w += 200;
    h.desktop.user_set(left, wide);
    h.shell->move_end(left, true);
    // The gap is 10 pixels: the right edge ends 10 short of zone 1, and the neighbour does not
    // give way.
    EXPECT_EQ(h.desktop.window(left).visible.right() + 10, h.zone(1).x);
    EXPECT_EQ(h.desktop.window(right).visible, h.zone(1));
    // Both windows go back to the bounds they had before their first shortcut, not to the zones or
    // to the widened size.
    h.shell->restore();
    EXPECT_EQ(h.desktop.window(left).visible, (Rect{100, 100, 500, 400}));
    EXPECT_EQ(h.desktop.window(right).visible, (Rect{700, 100, 500, 400}));
}

TEST(KeyboardPlacement, NextAndPreviousStepInReadingOrderAndWrap) {
    // The 2 x 2 grid reads 0 1 / 2 3.
    struct Case {
        int from;
        int shortcut;
        int expected;
    };
    // From 1, next crosses to the second row at 2, and from 3 it wraps to 0. Previous mirrors
    // this: 2 goes back up to 1, and 0 wraps to 3.
    const Case cases[] = {
        {0, ACTION_SHORTCUT_NEXT_ZONE, 1},     {1, ACTION_SHORTCUT_NEXT_ZONE, 2},
        {3, ACTION_SHORTCUT_NEXT_ZONE, 0},     {0, ACTION_SHORTCUT_PREVIOUS_ZONE, 3},
        {2, ACTION_SHORTCUT_PREVIOUS_ZONE, 1}, {1, ACTION_SHORTCUT_PREVIOUS_ZONE, 0},
    };
    for (const Case& c : cases) {
        Harness h;
        const WindowHandle hwnd = h.placed(c.from);
        press(h, hwnd, c.shortcut);
        EXPECT_EQ(h.desktop.window(hwnd).visible, h.zone(c.expected)) << c.from << " by " << c.shortcut;
        EXPECT_EQ(h.shell->placements().at(hwnd).zone, c.expected);
    }
}

TEST(KeyboardPlacement, AnUnplacedWindowGoesToTheZoneNearestItsCentre) {
    // Both directions must give the same zone, because a window that is in no zone has nothing to
    // step from: the first press only brings it into the nearest one.
    for (int shortcut : {ACTION_SHORTCUT_NEXT_ZONE, ACTION_SHORTCUT_PREVIOUS_ZONE}) {
        Harness h;
        // Centre (1500, 800): the lower right zone.
        const WindowHandle hwnd = h.window({1300, 650, 400, 300});
        press(h, hwnd, shortcut);
        EXPECT_EQ(h.desktop.window(hwnd).visible, h.zone(3)) << shortcut;
    }
    // A window that fills a zone without having been placed steps from that zone.
    Harness h;
    // Here the bounds match zone 1 exactly, so next gives zone 2 rather than dropping the window
    // into zone 1 again.
    const WindowHandle hwnd = h.window(h.zone(1));
    press(h, hwnd, ACTION_SHORTCUT_NEXT_ZONE);
    EXPECT_EQ(h.desktop.window(hwnd).visible, h.zone(2));
}

TEST(KeyboardPlacement, AFixedSizeWindowStepsFromItsRecordedZoneAndKeepsItsSize) {
    Harness h;
    SimWindow w;
    w.visible = {100, 100, 300, 200};
    w.no_sizing_frame = true;
    const WindowHandle hwnd = h.desktop.add(w);
    press(h, hwnd, zone_key(1));
    // The window is positioned within the zone at its own 300 by 200 instead of being stretched to
    // fill it.
    EXPECT_EQ(h.desktop.window(hwnd).visible, unstretched(h.zone(0), 300, 200));
    // Its bounds fill no zone, yet the next zone follows the one it is in.
    press(h, hwnd, ACTION_SHORTCUT_NEXT_ZONE);
    EXPECT_EQ(h.desktop.window(hwnd).visible, unstretched(h.zone(1), 300, 200));
    EXPECT_EQ(h.shell->placements().at(hwnd).zone, 1);
}

TEST(KeyboardPlacement, TheWindowsOwnDisplayGivesTheTargets) {
    Harness h(true, {primary_display(), second_display()});
    // With x at 2200 the window lies on the second display, so key 2 must mean zone 1 of that
    // display although the primary has a zone 1 too.
    const WindowHandle hwnd = h.window({2200, 300, 800, 600});
    press(h, hwnd, zone_key(2));
    EXPECT_EQ(h.desktop.window(hwnd).visible, h.zone(1, false, second_display()));
    EXPECT_EQ(h.shell->placements().at(hwnd).monitor, second_display());
    // Placed on the second display, next steps there, not by the primary's zones.
    press(h, hwnd, ACTION_SHORTCUT_NEXT_ZONE);
    EXPECT_EQ(h.desktop.window(hwnd).visible, h.zone(2, false, second_display()));
}

TEST(KeyboardPlacement, ARefusedMoveIsToldLikeARefusedDropAndLeavesTheWindow) {
    Harness h;
    SimWindow w;
    w.visible = {300, 200, 1200, 500};
    // A minimum width of 1200 cannot fit one column of the two-column grid, while the minimum
    // height of 300 is no obstacle.
    w.min = {1200, 300};
    const WindowHandle hwnd = h.desktop.add(w);
    // The second press finds the window still unplaced, so next also picks a nearest zone and must
    // be refused in the same way.
    for (int shortcut : {zone_key(1), ACTION_SHORTCUT_NEXT_ZONE}) {
        press(h, hwnd, shortcut);
        EXPECT_EQ(h.views.last_notice(), TOO_SMALL);
        // The refusal comes before any move is sent, so there is nothing to undo.
        EXPECT_TRUE(h.desktop.place_calls.empty());
        EXPECT_EQ(h.desktop.window(hwnd).visible, (Rect{300, 200, 1200, 500}));
        EXPECT_FALSE(h.shell->is_placed(hwnd));
    }
}

TEST(KeyboardPlacement, NothingMovesWithoutAWindowAZoneOrWhilePaused) {
    struct Case {
        const char* name;
        bool eligible;
        bool foreground;
        bool paused;
        int shortcut;
        const char* told;
    };
    const Case cases[] = {
        {"no foreground window", true, false, false, ACTION_SHORTCUT_NEXT_ZONE, NO_WINDOW},
        {"an ineligible window", false, true, false, zone_key(1), NO_WINDOW},
        {"a zone the preset lacks", true, true, false, zone_key(7), "The selected preset has no zone 7."},
        {"paused", true, true, true, ACTION_SHORTCUT_PREVIOUS_ZONE, "Resume before placing windows from the keyboard."},
    };
    for (const Case& c : cases) {
        Harness h;
        SimWindow w;
        w.eligible = c.eligible;
        const WindowHandle hwnd = h.desktop.add(w);
        // The flag is set directly, so that the notice and the other effects of pause() stay out
        // of this test.
        ShellTestAccess::paused(*h.shell) = c.paused;
        // Handle 0 stands for no foreground window. An ineligible window gets the same notice,
        // since it cannot be placed either.
        press(h, c.foreground ? hwnd : 0, c.shortcut);
        EXPECT_EQ(h.views.last_notice(), c.told) << c.name;
        EXPECT_TRUE(h.desktop.place_calls.empty()) << c.name;
        EXPECT_FALSE(h.shell->is_placed(hwnd)) << c.name;
    }
}

TEST(KeyboardPlacement, DroppedWhileTheKeyCaptureDialogIsOpen) {
    Harness h;
    const WindowHandle hwnd = h.window();
    h.transient.key_capture = true;
    press(h, hwnd, zone_key(1));
    h.transient.key_capture = false;
    // A second tick after the dialog has closed shows that the shortcut was discarded and not held
    // back for later.
    h.shell->tick();
    EXPECT_TRUE(h.desktop.place_calls.empty());
    EXPECT_FALSE(h.shell->is_placed(hwnd));
}

}  // namespace
}  // namespace tessiva::test
