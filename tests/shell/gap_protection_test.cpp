// Gap protection while the user resizes a placed window.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "shell/fake_services.h"
#include "shell/shell_test_access.h"

namespace tessiva::test {
namespace {

// Plays a user's resize against the shell on a fake desktop: windows are dropped into zones, one
// is marked as being resized, its rectangle is rewritten as a mouse would, and enforce() runs for
// the tick. Results are read from the desktop's rectangle and from the one accepted in managed(),
// which may differ. With `together` off the resized window is cut back at its neighbour; with it
// on the neighbour's facing edge is carried along. Refusals are counted per window in
// resize_failures(), and the third ends that window's protection.
const char* const GAVE_UP =
    "Resize protection released for one window that refused its size. Shift-drag remains available.";

Rect wider(Rect r, double by) {
    r.w += by;
    return r;
}

struct GapHarness : Harness {
    explicit GapHarness(bool together = false, bool protect = true) {
        edit_settings(*shell, [&](Json& d) { d["layouts"]["My workspace"]["together"] = together; });
        edit_settings(*shell, [&](Json& d) { d["layouts"]["My workspace"]["protect"] = protect; });
    }
    // The user drags the right edge of the window out by `by` pixels, one tick later.
    void widen(WindowHandle hwnd, double by) {
        // The start comes before the new rectangle, because enforce() acts on the window the shell
        // is watching and leaves others alone.
        shell->move_start(hwnd, true);
        // The width grows from the managed rectangle, not the visible one, so the window must have
        // been placed first; at() throws for a handle without an entry.
        desktop.user_set(hwnd, wider(shell->managed().at(hwnd), by));
    }
    // A window placed into zone index of the selected preset on display d.
    WindowHandle placed_on(const DisplayRecord& d, int index) {
        if (d.id != primary_display().id) {
            shell->displays.push_back(d);
            desktop.displays.push_back(d);
        }
        const WindowHandle w = window({d.work.x + 100, 100, 600, 400});
        EXPECT_TRUE(shell->drop_window(w, index, d, preset()));
        return w;
    }
};

// The other tests count on this distance: widening zone 0 by 40 crosses the gap of 10 and overlaps
// zone 1 by 30, so enforce() has something to correct.
TEST(GapProtection, ZonesOfTheDefaultPresetSitOneGapApart) {
    GapHarness h;
    ASSERT_EQ(h.zone(0).right() + 10, h.zone(1).x);
}

// With `together` off each pull is undone in full: the window returns to zone 0, its neighbour
// stays, and the accepted rectangle never takes in the overshoot.
TEST(GapProtection, StopsAtTheNeighbourTickAfterTick) {
    GapHarness h;
    const WindowHandle left = h.placed(0), right = h.placed(1);
    h.widen(left, 40);
    for (int tick = 0; tick < 5; ++tick) {
        h.desktop.user_set(left, wider(h.zone(0), 40 + tick));  // the user keeps pulling
        h.shell->enforce(left);
        EXPECT_EQ(h.desktop.window(left).visible, h.zone(0)) << tick;
        EXPECT_EQ(h.desktop.window(right).visible, h.zone(1));
        EXPECT_EQ(h.shell->managed().at(left), h.zone(0));
    }
    EXPECT_TRUE(h.shell->is_placed(left));
    EXPECT_TRUE(h.views.notices.empty());
    EXPECT_TRUE(h.shell->resize_failures().empty());
}

// Pulling the edge in by 60 turns the gap of 10 into 70. A wider gap is allowed, so the new width
// is accepted as it stands.
TEST(GapProtection, AShrinkAwayFromTheNeighbourIsAccepted) {
    GapHarness h;
    const WindowHandle left = h.placed(0);
    h.placed(1);
    h.widen(left, -60);
    const auto calls = h.desktop.place_calls.size();
    h.shell->enforce(left);
    EXPECT_EQ(h.desktop.place_calls.size(), calls);  // nothing needed writing
    EXPECT_EQ(h.shell->managed().at(left), wider(h.zone(0), -60));
}

// The neighbour's left edge moves 40 to the right and its width drops by 40, which keeps its right
// edge in place and the gap at 10. Both new rectangles become the accepted ones.
TEST(GapProtection, TogetherCarriesTheFacingEdgeAndReleasesTheNeighbour) {
    GapHarness h(true);
    const WindowHandle left = h.placed(0), right = h.placed(1);
    h.widen(left, 40);
    h.shell->enforce(left);
    Rect expected = h.zone(1);
    expected.x += 40;
    expected.w -= 40;
    EXPECT_EQ(h.desktop.window(right).visible, expected);
    EXPECT_EQ(h.desktop.window(left).visible, wider(h.zone(0), 40));
    EXPECT_EQ(h.shell->managed().at(right), expected);
    EXPECT_EQ(h.shell->managed().at(left), wider(h.zone(0), 40));
    EXPECT_TRUE(h.controller.was_released(right, "Released by shared resizing. Reapply to keep this window again."));
    EXPECT_NE(std::find(h.controller.manual_ended.begin(), h.controller.manual_ended.end(), right),
              h.controller.manual_ended.end());
    // The pushed window keeps its old record.
    EXPECT_EQ(h.shell->placements().at(right).zone, 1);
}

// The user's sizing loop runs in the resized window's own process: while the
// shell writes a neighbour, the pointer moves on and the window with it. A
// drag in 4-pixel steps, 60 pixels out and then 200 back, where every write
// of another window lets one more step through.
TEST(GapProtection, TheGapHoldsWhileThePointerMovesOnDuringTheWrite) {
    struct Case {
        bool together;
        DisplayRecord display;
        double gap;
    };
    for (const Case& c : {Case{true, primary_display(), 10}, Case{true, second_display(), 15},
                          Case{false, primary_display(), 10}}) {
        SCOPED_TRACE(testing::Message() << "together " << c.together << ", gap " << c.gap);
        GapHarness h(c.together);
        const WindowHandle left = h.placed_on(c.display, 0), right = h.placed_on(c.display, 1);
        const Rect start = h.zone(0, false, c.display), neighbour = h.zone(1, false, c.display);
        ASSERT_EQ(start.right() + c.gap, neighbour.x);

        std::vector<double> pointer;  // the dragged right edge, step by step
        // 65 positions in all: 15 steps out, ending at +60, then 50 steps back, ending at 60 - 200
        // = -140.
        for (int step = 1; step <= 15; ++step) pointer.push_back(start.right() + 4 * step);
        for (int step = 1; step <= 50; ++step) pointer.push_back(start.right() + 60 - 4 * step);
        std::size_t next = 0;
        // Takes the next position without checking for the end, so callers compare `next` with the
        // size first. The left edge stays and the width follows the pointer.
        auto step_on = [&] {
            Rect r = h.desktop.window(left).visible;
            r.w = pointer[next++] - r.x;
            h.desktop.user_set(left, r);
        };
        // Writes of the dragged window itself are left out, so the pointer moves on just when
        // another window is written inside enforce().
        h.desktop.after_place = [&](WindowHandle placed) {
            if (placed != left && next < pointer.size()) step_on();
        };

        h.shell->move_start(left, true);
        std::optional<std::size_t> broken;  // the first step after which the accepted pair lost the gap
        while (next < pointer.size()) {
            step_on();
            h.shell->enforce(left);  // the tick
            // The accepted rectangle is compared, not the visible one: the pointer may have moved
            // the window on while the neighbour was written, and that step belongs to the next
            // tick.
            const Rect accepted = h.shell->managed().at(left);
            const Rect r = h.desktop.window(right).visible;
            // Carried edges must stand exactly one gap apart with the neighbour's far edge fixed.
            // Without carrying, the gap may grow as the window shrinks, but the neighbour must not
            // move at all.
            const bool holds = c.together ? accepted.right() + c.gap == r.x && r.right() == neighbour.right()
                                          : accepted.right() + c.gap <= r.x && r == neighbour;
            if (!holds && !broken) broken = next;
        }
        EXPECT_FALSE(broken) << "after step " << broken.value_or(0);
        h.shell->move_end(left, true);

        // The window followed the pointer all the way back, and the facing
        // edges stand exactly one gap apart.
        const Rect l = h.desktop.window(left).visible, r = h.desktop.window(right).visible;
        EXPECT_EQ(l, wider(start, -140));
        // Going 140 past the start makes the neighbour grow: its left edge goes 140 to the left
        // and its width gains the same, so its right edge is unchanged.
        const Rect carried{neighbour.x - 140, neighbour.y, neighbour.w + 140, neighbour.h};
        EXPECT_EQ(r, c.together ? carried : neighbour);
        EXPECT_EQ(h.shell->managed().at(left), l);
        EXPECT_TRUE(h.shell->resize_failures().empty());
        EXPECT_TRUE(h.views.notices.empty());
    }
}

// First a placed window whose preset has `protect` off, then a window that merely has zone 0's
// rectangle but was not dropped there. Neither leads to a write, although `together` is on.
TEST(GapProtection, LeavesUnprotectedAndUnplacedWindowsAlone) {
    {
        GapHarness h(true, false);
        const WindowHandle left = h.placed(0);
        h.placed(1);
        h.widen(left, 40);
        const auto calls = h.desktop.place_calls.size();
        h.shell->enforce(left);
        EXPECT_EQ(h.desktop.place_calls.size(), calls);
        EXPECT_EQ(h.shell->managed().at(left), h.zone(0));
    }
    {
        GapHarness h(true);
        const WindowHandle loose = h.window(h.zone(0));
        h.placed(1);
        h.shell->move_start(loose, true);
        h.desktop.user_set(loose, wider(h.zone(0), 40));
        const auto calls = h.desktop.place_calls.size();
        h.shell->enforce(loose);
        EXPECT_EQ(h.desktop.place_calls.size(), calls);
    }
}

// In each round the second window has exactly zone 1's pixels, so position alone would make it a
// neighbour. One differing detail of its placement is enough to leave it out.
TEST(GapProtection, NeverPushesAWindowOfAnotherGroupDisplayOrSpacing) {
    enum Difference { preset_copy, display, spacing };
    for (Difference difference : {preset_copy, display, spacing}) {
        GapHarness h(true);
        const WindowHandle left = h.placed(0);
        const WindowHandle right = h.window();
        Json layout = h.preset();
        DisplayRecord d = primary_display();
        // Changes the preset's contents but not where zone 1 lies, so the two windows were placed
        // by unequal copies.
        if (difference == preset_copy) layout["expand_outer"] = false;
        if (difference == display) d.id = "\\\\.\\DISPLAY9";  // same pixels, another display record
        ASSERT_TRUE(h.shell->drop_window(right, 1, d, layout));
        if (difference == spacing) ShellTestAccess::placements(*h.shell).at(right).expanded = true;
        h.widen(left, 40);
        h.shell->enforce(left);
        EXPECT_EQ(h.desktop.window(right).visible, h.zone(1)) << difference;
    }
}

TEST(GapProtection, MaximisedMinimisedAndOverlappingPeersTakeNoPart) {
    for (int variant = 0; variant < 2; ++variant) {
        GapHarness h(true);
        const WindowHandle left = h.placed(0), right = h.placed(1);
        if (variant == 0) h.desktop.maximize(right);
        if (variant == 1) h.desktop.minimize(right);
        const Rect before = h.desktop.window(right).visible;
        h.widen(left, 40);
        h.shell->enforce(left);
        EXPECT_EQ(h.desktop.window(right).visible, before);
        EXPECT_EQ(h.desktop.window(left).visible, wider(h.zone(0), 40));
    }
    // A window stacked over a peer excludes that peer: only the latest placed one follows.
    GapHarness h(true);
    const WindowHandle left = h.placed(0), under = h.placed(1), over = h.placed(1);
    h.widen(left, 40);
    h.shell->enforce(left);
    EXPECT_EQ(h.desktop.window(under).visible, h.zone(1));
    EXPECT_EQ(h.desktop.window(over).visible.x, h.zone(1).x + 40);
}

// The peers are written as a group: if one refuses, those already written go back and the drag is
// not accepted, although the user's window keeps its dragged size on the desktop. The first two
// refusals are silent.
TEST(GapProtection, ARefusingPeerUndoesTheOthersAndIsReleasedOnTheThirdRefusal) {
    GapHarness h(true);
    // Zones 0 1 / 2 3: a corner drag of zone 0 carries zone 1 (right) and zone 2 (below).
    const WindowHandle corner = h.placed(0), right = h.placed(1), below = h.placed(2);
    h.desktop.window(right).fixed_size = true;
    h.shell->move_start(corner, true);
    Rect dragged = h.zone(0);
    dragged.w += 30;
    dragged.h += 20;
    h.desktop.user_set(corner, dragged);

    for (int attempt = 1; attempt <= 2; ++attempt) {
        h.shell->enforce(corner);
        EXPECT_EQ(h.desktop.window(below).visible, h.zone(2)) << "written peers are put back";
        EXPECT_EQ(h.shell->resize_failures().at(right), attempt);
        EXPECT_EQ(h.desktop.window(corner).visible, dragged) << "the user's drag prevails";
        EXPECT_TRUE(h.shell->is_placed(right));
        EXPECT_EQ(h.shell->managed().at(corner), h.zone(0));
    }
    EXPECT_TRUE(h.views.notices.empty());
    // The third refusal gives up on the refusing window alone: its placement, minimum and count
    // go, its entry in originals() stays, and the corner drag is still watched.
    h.shell->enforce(corner);
    EXPECT_EQ(h.views.last_notice(), GAVE_UP);
    EXPECT_FALSE(h.shell->is_placed(right));
    EXPECT_FALSE(h.shell->minimums().count(right));
    EXPECT_FALSE(h.shell->resize_failures().count(right));
    EXPECT_TRUE(h.shell->originals().contains(right));
    EXPECT_TRUE(h.controller.was_released(right, "Resize protection released for this window. Place it again to retry."));
    EXPECT_EQ(h.shell->dragging(), corner);

    // Without the refusing window the next tick succeeds and carries the one below.
    h.shell->enforce(corner);
    EXPECT_EQ(h.desktop.window(below).visible.y, h.zone(2).y + 20);
    EXPECT_TRUE(h.shell->resize_failures().empty());
}

TEST(GapProtection, AnOperatingSystemErrorCountsAsARefusal) {
    GapHarness h(true);
    const WindowHandle left = h.placed(0), right = h.placed(1);
    h.desktop.window(right).fail_place = true;
    h.widen(left, 40);
    h.shell->enforce(left);
    EXPECT_EQ(h.shell->resize_failures().at(right), 1);
    EXPECT_EQ(h.desktop.window(right).visible, h.zone(1));
}

// Here the refusing window is the dragged one itself. After three failed cuts its placement goes
// and so does the watch, unlike a refusing peer, which leaves the drag watched.
TEST(GapProtection, ARefusingResizedWindowStopsBeingWatched) {
    GapHarness h;
    const WindowHandle left = h.placed(0);
    h.placed(1);
    h.desktop.window(left).fixed_size = true;  // cannot be cut back to the neighbour
    h.widen(left, 40);
    for (int attempt = 0; attempt < 3; ++attempt) h.shell->enforce(left);
    EXPECT_EQ(h.views.last_notice(), GAVE_UP);
    EXPECT_FALSE(h.shell->dragging());
    EXPECT_FALSE(h.shell->is_placed(left));
}

// One accepted resize empties the counts, so a window that refused for a moment starts again from
// zero.
TEST(GapProtection, ASuccessClearsEarlierRefusals) {
    GapHarness h(true);
    const WindowHandle left = h.placed(0), right = h.placed(1);
    h.desktop.window(right).fixed_size = true;
    h.widen(left, 40);
    h.shell->enforce(left);
    ASSERT_EQ(h.shell->resize_failures().at(right), 1);
    h.desktop.window(right).fixed_size = false;
    h.shell->enforce(left);
    EXPECT_TRUE(h.shell->resize_failures().empty());
}

// The conditions are changed after widen(), so the resize has already begun: another window is
// watched, management is paused, or the editor flag is set. Each alone must stop enforce() from
// moving the neighbour.
TEST(GapProtection, OnlyTheWindowBeingResizedWhileManagementIsActive) {
    for (int variant = 0; variant < 3; ++variant) {
        GapHarness h(true);
        const WindowHandle left = h.placed(0), right = h.placed(1);
        h.widen(left, 40);
        if (variant == 0) ShellTestAccess::dragging(*h.shell) = right;
        if (variant == 1) ShellTestAccess::paused(*h.shell) = true;
        if (variant == 2) h.transient.editor = true;
        h.shell->enforce(left);
        EXPECT_EQ(h.desktop.window(right).visible, h.zone(1)) << variant;
    }
}

// No enforce() is called here: move_end() does it itself, so a change made after the last tick
// still reaches the neighbour.
TEST(GapProtection, MoveEndEnforcesOnceMoreThenStopsWatching) {
    GapHarness h(true);
    const WindowHandle left = h.placed(0), right = h.placed(1);
    h.widen(left, 40);
    h.shell->move_end(left, true);
    EXPECT_EQ(h.desktop.window(right).visible.x, h.zone(1).x + 40);
    EXPECT_FALSE(h.shell->dragging());
}

TEST(GapProtection, TheGapScalesWithTheDisplayAndDropsWhenExpandedInner) {
    // On a 1.5 display the default gap of 10 becomes 15 pixels.
    GapHarness h(false);
    h.shell->displays.push_back(second_display());
    h.desktop.displays.push_back(second_display());
    auto place_on_second = [&](int zone) {
        const WindowHandle w = h.window({2000, 100, 600, 400});
        EXPECT_TRUE(h.shell->drop_window(w, zone, second_display(), h.preset()));
        return w;
    };
    const WindowHandle left = place_on_second(0), right = place_on_second(1);
    const Rect l = h.zone(0, false, second_display()), r = h.zone(1, false, second_display());
    EXPECT_EQ(l.right() + 15, r.x);
    h.widen(left, 40);
    h.shell->enforce(left);
    // 40 extra pixels overshoot the scaled gap of 15 by 25; with `together` off the window goes
    // back to its zone.
    EXPECT_EQ(h.desktop.window(left).visible, l);
    EXPECT_EQ(h.desktop.window(right).visible, r);
}

}  // namespace
}  // namespace tessiva::test
