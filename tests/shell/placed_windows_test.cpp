// Placing windows into zones, following moves, expanding, forgetting and restoring.
#include <gtest/gtest.h>

#include "shell/fake_services.h"
#include "shell/shell_test_access.h"

namespace tessiva::test {
namespace {

// Shown after the move was tried and the window did not end up at its target; a minimum size known
// to be too large gets its own notice before the move.
const char* const REFUSED =
    "This app would not accept the zone size. Try a larger zone; fixed-size or elevated windows may refuse control.";

TEST(DropWindow, LandsOnTheZoneTargetThroughTheInvisibleFrame) {
    Harness h;
    SimWindow w;
    w.visible = {300, 200, 640, 480};
    // The visible part is smaller than the window itself by these borders: 640 x 480 visible makes
    // 640 + 8 + 8 = 656 by 480 + 1 + 8 = 489 in all. A drop must allow for them, or the visible
    // part would fall short of the zone on each side.
    w.frame_left = 8, w.frame_right = 8, w.frame_bottom = 8, w.frame_top = 1;
    const WindowHandle hwnd = h.desktop.add(w);
    ASSERT_TRUE(h.shell->drop_window(hwnd, 1, primary_display(), h.preset()));

    const Rect target = h.zone(1);
    EXPECT_EQ(h.desktop.window(hwnd).visible, target);
    EXPECT_TRUE(h.shell->is_placed(hwnd));
    EXPECT_EQ(h.shell->managed().at(hwnd), target);
    const PlacementRecord& record = h.shell->placements().at(hwnd);
    EXPECT_EQ(record.zone, 1);
    EXPECT_EQ(record.layout, h.preset());
    EXPECT_EQ(record.monitor, primary_display());
    EXPECT_EQ(record.group, placement_group(h.preset(), primary_display()));
    EXPECT_FALSE(record.expanded);
    // The original holds the visible rectangle from before the drop, two false state flags and the
    // process id 100, which later tells whether the handle still belongs to the same program.
    EXPECT_EQ(h.shell->originals().at(hwnd), (SavedWindowState{{300, 200, 640, 480}, false, false, 100}));
    EXPECT_EQ(h.shell->owner_pids().at(hwnd), 100u);
    ASSERT_EQ(h.desktop.place_calls.size(), 1u);
    EXPECT_TRUE(h.desktop.place_calls[0].restore);
    EXPECT_GT(h.views.window_ui_updates, 0);
}

TEST(DropWindow, TheRecordKeepsItsOwnCopyOfThePreset) {
    Harness h;
    const WindowHandle hwnd = h.placed(0);
    // The preset in the settings changes to a gap of 40 after the drop, while the record must
    // still say 10, so editing a preset does not alter the record of a window already placed.
    edit_settings(*h.shell, [&](Json& d) { d["layouts"]["My workspace"]["gap"] = 40; });
    EXPECT_EQ(h.shell->placements().at(hwnd).layout.at("gap"), 10);
}

TEST(DropWindow, AMissingZoneTouchesNothing) {
    // The preset has zones 0 to 3, so 4 is the first index past the end, and -1 checks the lower
    // bound.
    for (int index : {4, 17, -1}) {
        Harness h;
        const WindowHandle hwnd = h.window();
        EXPECT_FALSE(h.shell->drop_window(hwnd, index, primary_display(), h.preset()));
        EXPECT_EQ(h.views.last_notice(), "That zone is no longer available.");
        EXPECT_TRUE(h.desktop.place_calls.empty());
        EXPECT_TRUE(h.desktop.show_calls.empty());
        EXPECT_FALSE(h.shell->is_placed(hwnd));
        EXPECT_TRUE(h.shell->originals().empty());
    }
}

TEST(DropWindow, AMinimumLargerThanTheZoneIsRefusedBeforeAnyMove) {
    Harness h;
    SimWindow w;
    // The window reports this minimum itself, and 1200 is wider than zone 0. Knowing that
    // beforehand saves a move that would have to be undone.
    w.min = {1200, 300};
    const WindowHandle hwnd = h.desktop.add(w);
    EXPECT_FALSE(h.shell->drop_window(hwnd, 0, primary_display(), h.preset()));
    EXPECT_EQ(h.views.last_notice(),
              "This app needs a larger window. Enlarge that zone or reduce its margins and gap.");
    EXPECT_TRUE(h.desktop.place_calls.empty());
}

TEST(DropWindow, ARefusingWindowIsPutBackInItsFormerState) {
    struct Case {
        bool maximized, minimized;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        Harness h;
        SimWindow w;
        w.visible = {300, 200, 1500, 900};
        // The window has a sizing frame but does not take a new size, so the refusal is found out
        // after the move was tried. That is why the former state has to be put back.
        w.fixed_size = true;
        const WindowHandle hwnd = h.desktop.add(w);
        if (c.maximized) h.desktop.maximize(hwnd);
        if (c.minimized) h.desktop.minimize(hwnd);
        const Rect before = h.desktop.window(hwnd).visible;

        EXPECT_FALSE(h.shell->drop_window(hwnd, 0, primary_display(), h.preset()));
        EXPECT_EQ(h.views.last_notice(), REFUSED);
        const SimWindow& now = h.desktop.window(hwnd);
        EXPECT_EQ(now.maximized, c.maximized);
        EXPECT_EQ(now.minimized, c.minimized);
        if (!c.maximized && !c.minimized) {
            EXPECT_EQ(now.visible, before);
        }
        // A minimised window is not moved to its off-screen icon rectangle on the way back.
        if (c.minimized) {
            EXPECT_EQ(h.desktop.places_of(hwnd), 1);
        }
        EXPECT_FALSE(h.shell->is_placed(hwnd));
        // No original remains either, so a later restore has nothing to do for this window.
        EXPECT_TRUE(h.shell->originals().empty());
    }
}

TEST(DropWindow, AnOperatingSystemRefusalIsShownAndNothingIsRecorded) {
    Harness h;
    SimWindow w;
    // Each attempt to place this window fails with a system error, whose own text is shown in
    // place of the general refusal.
    w.fail_place = true;
    const WindowHandle hwnd = h.desktop.add(w);
    EXPECT_FALSE(h.shell->drop_window(hwnd, 0, primary_display(), h.preset()));
    EXPECT_EQ(h.views.last_notice(), "[Error 5] Access is denied.");
    EXPECT_FALSE(h.shell->is_placed(hwnd));
    EXPECT_EQ(h.desktop.place_calls.size(), 2u);  // the move, then the attempt to put it back
}

TEST(DropWindow, AWindowThatIsNotRespondingIsLeftAloneAndNothingIsRecorded) {
    for (bool maximized : {false, true}) {
        Harness h;
        const WindowHandle hwnd = h.window();
        if (maximized) h.desktop.maximize(hwnd);
        // Cleared so that the check below counts what the drop does and not what maximising the
        // window may have logged.
        h.desktop.show_calls.clear();
        h.desktop.window(hwnd).hung = true;
        EXPECT_FALSE(h.shell->drop_window(hwnd, 0, primary_display(), h.preset()));
        EXPECT_EQ(h.views.last_notice(),
                  "That window is not responding, so it was left where it is. Try again once it responds.");
        EXPECT_TRUE(h.desktop.place_calls.empty());
        EXPECT_TRUE(h.desktop.show_calls.empty());
        EXPECT_FALSE(h.shell->is_placed(hwnd));
        EXPECT_TRUE(h.shell->originals().empty());
        EXPECT_TRUE(h.shell->minimums().empty());
        EXPECT_EQ(h.desktop.window(hwnd).maximized, maximized);

        h.desktop.window(hwnd).hung = false;  // it answers again: the next drop works
        EXPECT_TRUE(h.shell->drop_window(hwnd, 0, primary_display(), h.preset()));
    }
}

TEST(DropWindow, DoesNothingWhenManagementCannotAct) {
    // Four states in which a drop returns false without a notice, unlike the refusals above, which
    // tell the user why.
    enum Why { preview, paused, editor, ineligible };
    for (Why why : {preview, paused, editor, ineligible}) {
        Harness h(why != preview);
        const WindowHandle hwnd = h.window();
        if (why == paused) ShellTestAccess::paused(*h.shell) = true;
        if (why == editor) h.transient.editor = true;
        if (why == ineligible) h.desktop.window(hwnd).title = "";
        EXPECT_FALSE(h.shell->drop_window(hwnd, 0, primary_display(), h.preset())) << why;
        EXPECT_TRUE(h.desktop.place_calls.empty());
        EXPECT_TRUE(h.views.notices.empty());
    }
}

TEST(DropWindow, ADropAlwaysGivesNormalSpacingAndTheNextExpandNormalisesAll) {
    Harness h;
    const WindowHandle first = h.placed(0);
    h.shell->expand();
    ASSERT_TRUE(h.shell->expanded());
    const WindowHandle second = h.placed(1);
    EXPECT_EQ(h.desktop.window(second).visible, h.zone(1));
    EXPECT_FALSE(h.shell->placements().at(second).expanded);
    EXPECT_TRUE(h.shell->expanded());  // one record is still expanded

    // One of the two records is expanded, so expanded() is true and this call goes back to normal
    // spacing for both, rather than expanding the second window.
    h.shell->expand();
    EXPECT_FALSE(h.shell->expanded());
    EXPECT_EQ(h.desktop.window(first).visible, h.zone(0));
    EXPECT_EQ(h.desktop.window(second).visible, h.zone(1));
}

TEST(Moves, ReDroppingKeepsTheFirstOriginalAndRestoreReturnsThere) {
    Harness h;
    const WindowHandle hwnd = h.window({50, 60, 700, 500});
    // Dragged from A into zone 1.
    h.gestures.origin_for = hwnd;
    // The gesture side recorded where the window stood before the drag. Without it the original
    // would be the {400, 400} position the user had dragged it to by the time of the drop.
    h.gestures.origin = MoveOrigin{{50, 60, 700, 500}, false, false};
    h.shell->move_start(hwnd, false);
    h.desktop.user_set(hwnd, {400, 400, 700, 500});
    h.shell->move_end(hwnd, false);
    ASSERT_TRUE(h.shell->drop_window(hwnd, 0, primary_display(), h.preset()));
    EXPECT_EQ(h.shell->originals().at(hwnd).rect, (Rect{50, 60, 700, 500}));
    EXPECT_FALSE(h.shell->move_origins().count(hwnd));

    // Later dragged into zone 2.
    h.gestures.origin = MoveOrigin{h.zone(0), false, false};
    h.shell->move_start(hwnd, false);
    EXPECT_FALSE(h.shell->is_placed(hwnd));
    h.shell->move_end(hwnd, false);
    ASSERT_TRUE(h.shell->drop_window(hwnd, 1, primary_display(), h.preset()));
    EXPECT_EQ(h.shell->originals().at(hwnd).rect, (Rect{50, 60, 700, 500}));

    h.shell->restore();
    EXPECT_EQ(h.desktop.window(hwnd).visible, (Rect{50, 60, 700, 500}));
    EXPECT_EQ(h.views.last_notice(), "Original positions restored.");
}

TEST(Moves, AMoveWithoutADropUnplacesButStillRestores) {
    Harness h;
    const WindowHandle hwnd = h.window({50, 60, 700, 500});
    ASSERT_TRUE(h.shell->drop_window(hwnd, 0, primary_display(), h.preset()));
    h.shell->move_start(hwnd, false);
    h.desktop.user_set(hwnd, {900, 500, 700, 500});
    h.shell->move_end(hwnd, false);
    EXPECT_FALSE(h.shell->managed().contains(hwnd));
    EXPECT_FALSE(h.shell->placements().contains(hwnd));
    EXPECT_FALSE(h.shell->minimums().count(hwnd));
    // The owner's process id stays along with the original, although the managed rectangle, the
    // record and the minimum are dropped by the move.
    EXPECT_TRUE(h.shell->owner_pids().count(hwnd));
    ASSERT_TRUE(h.controller.was_released(hwnd, "<default>"));

    h.shell->restore();
    EXPECT_EQ(h.desktop.window(hwnd).visible, (Rect{50, 60, 700, 500}));
}

TEST(Moves, WithoutAGestureRecordTheOriginIsTheCurrentState) {
    Harness h;
    const WindowHandle hwnd = h.window({50, 60, 700, 500});
    h.shell->move_start(hwnd, false);
    EXPECT_EQ(h.shell->move_origins().at(hwnd), (SavedWindowState{{50, 60, 700, 500}, false, false, 100}));
}

TEST(Moves, MoveEndKeepsOnlyItsOwnOrigin) {
    Harness h;
    const WindowHandle a = h.window(), b = h.window();
    h.shell->move_start(a, false);
    h.shell->move_start(b, false);
    // Ending b's move clears a's origin as well, though a's own move never ended, so no origin is
    // left over from a move whose end was missed.
    h.shell->move_end(b, false);
    EXPECT_FALSE(h.shell->move_origins().count(a));
    EXPECT_TRUE(h.shell->move_origins().count(b));
    EXPECT_EQ(h.controller.manual_ended, std::vector<WindowHandle>{b});
}

TEST(Moves, AResizeKeepsTheWindowPlacedAndIsWatchedUnlessPaused) {
    Harness h;
    const WindowHandle hwnd = h.placed(0);
    // The second argument marks a resize. Unlike a move it leaves the window placed, and
    // dragging() names it until the end; while paused, dragging() stays empty.
    h.shell->move_start(hwnd, true);
    EXPECT_TRUE(h.shell->is_placed(hwnd));
    EXPECT_EQ(h.shell->dragging(), hwnd);
    h.shell->move_end(hwnd, true);
    EXPECT_FALSE(h.shell->dragging());

    ShellTestAccess::paused(*h.shell) = true;
    h.shell->move_start(hwnd, true);
    EXPECT_FALSE(h.shell->dragging());
}

TEST(Moves, AMaximisedWindowIsRestoredForTheDropAndMaximisedAgainByRestore) {
    Harness h;
    const WindowHandle hwnd = h.window({200, 150, 800, 600});
    h.desktop.maximize(hwnd);
    ASSERT_TRUE(h.shell->drop_window(hwnd, 2, primary_display(), h.preset()));
    EXPECT_FALSE(h.desktop.window(hwnd).maximized);
    EXPECT_EQ(h.desktop.window(hwnd).visible, h.zone(2));
    // The drop takes the window out of its maximised state, so the flag has to live in the
    // original for restore to maximise it again.
    EXPECT_TRUE(h.shell->originals().at(hwnd).maximized);

    h.shell->restore();
    EXPECT_TRUE(h.desktop.window(hwnd).maximized);
    EXPECT_EQ(h.views.last_notice(), "Original positions restored.");
}

TEST(Restore, AHandleReusedByAnotherProcessIsNotRestoredAndGetsAFreshOriginal) {
    Harness h;
    const WindowHandle hwnd = h.placed(0, 100);
    // The handle now belongs to process 200 instead of 100, so live() fails and the next drop
    // replaces the stored original with the new window's own rectangle and id.
    h.desktop.reuse(hwnd, 200, {10, 20, 500, 400});
    EXPECT_FALSE(h.shell->live(hwnd));
    ASSERT_TRUE(h.shell->drop_window(hwnd, 1, primary_display(), h.preset()));
    EXPECT_EQ(h.shell->originals().at(hwnd), (SavedWindowState{{10, 20, 500, 400}, false, false, 200}));

    Harness g;
    const WindowHandle other = g.placed(0, 100);
    g.desktop.reuse(other, 300, {10, 20, 500, 400});
    const auto calls = g.desktop.place_calls.size();
    g.shell->restore();
    // Restore drops the stale entry without a move and still reports success, as a window that is
    // gone does not count as a failure.
    EXPECT_EQ(g.desktop.place_calls.size(), calls);
    EXPECT_EQ(g.desktop.window(other).visible, (Rect{10, 20, 500, 400}));
    EXPECT_TRUE(g.shell->originals().empty());
    EXPECT_EQ(g.views.last_notice(), "Original positions restored.");
}

TEST(Restore, KeepsTheEntriesThatFailedForAnotherTry) {
    Harness h;
    const WindowHandle good = h.placed(0), bad = h.placed(1);
    h.desktop.window(bad).fail_place = true;
    h.shell->restore();
    EXPECT_EQ(h.views.last_notice(), "Some windows could not be restored; you can try again.");
    // The failed window keeps its original for the next try, while the placement of both is given
    // up at once.
    EXPECT_EQ(h.shell->originals().keys(), std::vector<WindowHandle>{bad});
    EXPECT_TRUE(h.shell->managed().empty());
    EXPECT_TRUE(h.shell->placements().empty());
    EXPECT_FALSE(h.shell->expanded());
    EXPECT_EQ(h.controller.released_all,
              std::vector<std::string>{"Original positions restored. Reapply to keep this window again."});
    EXPECT_EQ(h.desktop.window(good).visible, (Rect{300, 200, 640, 480}));

    h.desktop.window(bad).fail_place = false;
    h.shell->restore();
    EXPECT_EQ(h.views.last_notice(), "Original positions restored.");
    EXPECT_TRUE(h.shell->originals().empty());
    // The harness set the second window 10 pixels to the right of the first, hence 310 here and
    // 300 above.
    EXPECT_EQ(h.desktop.window(bad).visible, (Rect{310, 200, 640, 480}));
}

TEST(Restore, AWindowThatStoppedRespondingStaysForAnotherTryAndIsNotReMaximised) {
    Harness h;
    SimWindow w;
    const WindowHandle hwnd = h.desktop.add(w);
    h.desktop.maximize(hwnd);
    ASSERT_TRUE(h.shell->drop_window(hwnd, 0, primary_display(), h.preset()));
    // The original is maximised, but a window that does not answer is neither moved nor maximised;
    // its entry stays.
    h.desktop.window(hwnd).hung = true;
    const Rect placed = h.desktop.window(hwnd).visible;
    h.shell->restore();
    EXPECT_EQ(h.views.last_notice(), "Some windows could not be restored; you can try again.");
    EXPECT_EQ(h.shell->originals().keys(), std::vector<WindowHandle>{hwnd});
    EXPECT_EQ(h.desktop.window(hwnd).visible, placed);
    EXPECT_FALSE(h.desktop.window(hwnd).maximized);
}

TEST(Expand, MovesEveryPlacedWindowAndTogglesBack) {
    Harness h;
    const WindowHandle a = h.placed(0), b = h.placed(3);
    h.shell->expand();
    EXPECT_TRUE(h.shell->expanded());
    EXPECT_EQ(h.desktop.window(a).visible, h.zone(0, true));
    EXPECT_EQ(h.desktop.window(b).visible, h.zone(3, true));
    EXPECT_EQ(h.shell->managed().at(b), h.zone(3, true));
    EXPECT_TRUE(h.shell->placements().at(a).expanded);
    // Without a difference between the two spacings, the checks above and below would pass even if
    // nothing moved.
    EXPECT_NE(h.zone(0, true), h.zone(0));

    h.shell->expand();
    EXPECT_FALSE(h.shell->expanded());
    EXPECT_EQ(h.desktop.window(a).visible, h.zone(0));
    EXPECT_FALSE(h.shell->placements().at(b).expanded);
}

TEST(Expand, IsAllOrNothing) {
    Harness h;
    const WindowHandle a = h.placed(0);
    h.desktop.maximize(a);  // its maximised state must come back too
    const WindowHandle b = h.placed(1);
    // Set after the placing, so b sits in its zone but refuses the larger one. Window a can take
    // the new spacing and has to be put back, rectangle and maximised state alike.
    h.desktop.window(b).fixed_size = true;
    h.shell->expand();
    EXPECT_EQ(h.views.last_notice(), "A window would not accept the spacing. Original spacing has been kept.");
    EXPECT_FALSE(h.shell->expanded());
    EXPECT_TRUE(h.desktop.window(a).maximized);
    EXPECT_EQ(h.desktop.window(b).visible, h.zone(1));
    EXPECT_EQ(h.shell->managed().at(a), h.zone(0));
    EXPECT_FALSE(h.shell->placements().at(a).expanded);
}

TEST(Expand, AWindowThatCannotFitStopsBeforeAnythingMoves) {
    Harness h;
    const WindowHandle a = h.placed(0);
    h.placed(1);
    // Raised after the placing: zone 0 took the window, but it no longer fits even when expanded.
    // The check comes before the first move, so the count of place calls stays the same.
    h.desktop.window(a).min = {1000, 100};
    const auto calls = h.desktop.place_calls.size();
    h.shell->expand();
    EXPECT_EQ(h.views.last_notice(), "A window cannot fit this spacing. Adjust its preset and place it again.");
    EXPECT_EQ(h.desktop.place_calls.size(), calls);
}

TEST(Expand, WithNothingToExpand) {
    Harness h;
    h.shell->expand();
    EXPECT_EQ(h.views.last_notice(), "Drop a window into a zone first.");

    const WindowHandle a = h.placed(0), b = h.placed(1);
    // Both records point at destroyed windows. Expanding first forgets those, in the order they
    // were placed, which leaves nothing to expand and gives the same notice as an empty shell.
    h.desktop.destroy(a);
    h.desktop.destroy(b);
    h.shell->expand();
    EXPECT_EQ(h.views.last_notice(), "Drop a window into a zone first.");
    EXPECT_TRUE(h.shell->placements().empty());
    EXPECT_TRUE(h.shell->originals().empty());
    EXPECT_EQ(h.controller.forgotten, (std::vector<WindowHandle>{a, b}));
}

TEST(Expand, RefusedInPreviewAndWhilePaused) {
    Harness preview(false);
    preview.shell->expand();
    EXPECT_EQ(preview.views.last_notice(), "Preview mode: window control is available on Windows.");
    Harness h;
    h.placed(0);
    ShellTestAccess::paused(*h.shell) = true;
    h.shell->expand();
    EXPECT_EQ(h.views.last_notice(), "Resume before expanding placed windows.");
    EXPECT_FALSE(h.shell->expanded());
}

TEST(Forget, AGoneWindowLosesItsOriginalAnExistingOneKeepsIt) {
    Harness h;
    const WindowHandle destroyed = h.placed(0), reused = h.placed(1), existing = h.placed(2);
    h.desktop.reuse(reused, 999, {0, 0, 300, 300});
    // The simulated window still exists; passing true is what declares it gone. For the reused
    // handle the process id 999 tells the same, and the third window still matches, so it is
    // released and keeps its original for restore.
    h.shell->forget_window(destroyed, true);
    h.shell->forget_window(reused);
    h.shell->forget_window(existing);
    EXPECT_FALSE(h.shell->originals().contains(destroyed));
    EXPECT_FALSE(h.shell->originals().contains(reused));
    EXPECT_TRUE(h.shell->originals().contains(existing));
    EXPECT_EQ(h.controller.forgotten, (std::vector<WindowHandle>{destroyed, reused}));
    EXPECT_TRUE(h.controller.was_released(existing, "Released while paused. Reapply to keep this window again."));
    EXPECT_TRUE(h.shell->managed().empty());
    EXPECT_TRUE(h.shell->owner_pids().empty());
}

TEST(Forget, ClosingAPlacedWindowRefreshesTheHomeViewsCount) {
    Harness h;
    const WindowHandle placed = h.placed(0);
    const WindowHandle never_placed = h.window();
    // Taken after both windows are made, since placing one updates the views too. Forgetting a
    // window that was not placed leaves the count alone, and closing the placed one adds exactly
    // one.
    int updates = h.views.window_ui_updates;
    h.shell->forget_window(never_placed, true);  // a tooltip closing: nothing to refresh
    EXPECT_EQ(h.views.window_ui_updates, updates);
    h.desktop.destroy(placed);
    h.shell->forget_window(placed, true);
    EXPECT_EQ(h.views.window_ui_updates, updates + 1);
    EXPECT_TRUE(h.shell->managed().empty());
}

TEST(Helpers, RectMatchesAllowsTwoPixelsPerField) {
    const Rect r{10, 20, 300, 200};
    // A difference of exactly 2 still matches, as 12 against 10; 12.5 is off by 2.5 and a height
    // of 197 by 3, so both fail.
    EXPECT_TRUE(rect_matches({12, 18, 302, 198}, r));
    EXPECT_FALSE(rect_matches({12.5, 20, 300, 200}, r));
    EXPECT_FALSE(rect_matches({10, 20, 300, 197}, r));
}

TEST(Helpers, PlacementGroupsAreEqualExactlyWhenTheRecordsAre) {
    Json layout = defaults()["layouts"]["My workspace"];
    const std::string base = placement_group(layout, primary_display());
    // rfind with position 0 tests for a prefix. The text is compact JSON with no blank after a
    // comma or colon.
    EXPECT_EQ(base.rfind("{\"layout\":{", 0), 0u);
    EXPECT_EQ(base.find(", "), std::string::npos);
    EXPECT_EQ(base.find(": "), std::string::npos);

    Json reals = layout;
    reals["gap"] = 10.0;  // the same value written as a real after a reload
    EXPECT_EQ(placement_group(reals, primary_display()), base);

    Json reordered = Json::object();
    std::vector<std::string> keys;
    for (const auto& [k, v] : layout.items()) keys.push_back(k);
    // Builds the same layout with its keys inserted in reverse order, as the group must depend on
    // the contents and not on the order of the keys.
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) reordered[*k] = layout[*k];
    EXPECT_EQ(placement_group(reordered, primary_display()), base);

    Json other = layout;
    other["together"] = true;
    EXPECT_NE(placement_group(other, primary_display()), base);
    DisplayRecord scaled = primary_display();
    scaled.scale = 1.25;
    EXPECT_NE(placement_group(layout, scaled), base);
}

}  // namespace
}  // namespace tessiva::test

namespace tessiva::test {
namespace {

// A window without a sizing frame (a game, a fixed dialog-like window)
// keeps its size: centred in its zone, and expanded or kept in the same way.
TEST(DropWindow, AWindowThatCannotBeResizedIsMovedNotStretched) {
    Harness h;
    SimWindow w;
    w.visible = {300, 200, 300, 200};
    // Unlike fixed_size above, where the window refuses during the move, a missing sizing frame is
    // known beforehand, so the drop keeps 300 x 200 and succeeds.
    w.no_sizing_frame = true;
    const WindowHandle hwnd = h.desktop.add(w);
    ASSERT_TRUE(h.shell->drop_window(hwnd, 1, primary_display(), h.preset()));
    const Rect zone = h.zone(1);
    const Rect expected = unstretched(zone, 300, 200);
    EXPECT_EQ(h.desktop.window(hwnd).visible, expected);
    EXPECT_EQ(expected.w, 300);
    // The centres may differ by half a pixel, which rounding to whole pixels can cause.
    EXPECT_NEAR(expected.x + expected.w / 2, zone.x + zone.w / 2, 0.5);
    EXPECT_EQ(h.shell->managed().at(hwnd), expected);
    // The record keeps the size, so that each change of spacing can centre the window anew at 300
    // x 200.
    EXPECT_EQ(h.shell->placements().at(hwnd).fixed_size, std::make_optional(std::make_pair(300.0, 200.0)));
    // Expanded, it is centred in the larger zone and keeps its size still.
    h.shell->expand();
    EXPECT_EQ(h.desktop.window(hwnd).visible.w, 300);
    EXPECT_EQ(h.desktop.window(hwnd).visible.h, 200);
    h.shell->expand();
    EXPECT_EQ(h.desktop.window(hwnd).visible, expected);
}

TEST(DropWindow, AFixedWindowLargerThanItsZoneStandsAtTheZonesTopLeft) {
    Harness h;
    SimWindow w;
    // At 1400 the window is wider than zone 2. Centring would put its left edge (1400 - zone
    // width) / 2 outside the zone, so it starts at the zone's left edge instead.
    w.visible = {0, 0, 1400, 300};
    w.no_sizing_frame = true;
    const WindowHandle hwnd = h.desktop.add(w);
    ASSERT_TRUE(h.shell->drop_window(hwnd, 2, primary_display(), h.preset()));
    const Rect zone = h.zone(2);
    EXPECT_EQ(h.desktop.window(hwnd).visible.x, zone.x);
    EXPECT_EQ(h.desktop.window(hwnd).visible.w, 1400);
}

}  // namespace
}  // namespace tessiva::test
