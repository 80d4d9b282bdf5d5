// The editor's working state: hit testing, dragging with and without
// alignment, keyboard nudges, splitting, removing, typed values and the
// checks that Save applies.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/common/errors.h"
#include "core/editor/editor_model.h"

namespace tessiva {
namespace {

// Each test builds an EditorModel from a JSON layout and a display record, drives it with pointer,
// key or typed input, then reads back zones, selection, guides, revision or history. Zones are
// fractions of the workspace, while the pointer works in pixels. The default display is 1920 x
// 1080 with 40 pixels taken off its height, so a test turns pixels into fractions by dividing by
// 1920 across and 1040 down. A pointer gesture runs press, motion, release, and the model holds
// the drag in between. Whatever changes the zones also feeds the undo history, which the later
// tests walk back and forth.
DisplayRecord display(double scale = 1, Rect screen = {0, 0, 1920, 1080}) {
    DisplayRecord d;
    d.id = "\\\\.\\DISPLAY1";
    d.screen = screen;
    d.work = {screen.x, screen.y, screen.w, screen.h - 40};
    d.primary = true;
    d.scale = scale;
    return d;
}

// Zero margins make the workspace equal the work area, so a zone edge at 0.3 lies at pixel 0.3 *
// 1920 = 576 with no offset to add. The gap is given in pixels at 100 % scale.
Json layout_of(const Json& zones, double gap = 0) {
    return Json{{"zones", zones},
                {"margins", Json{{"left", 0}, {"right", 0}, {"top", 0}, {"bottom", 0}}},
                {"gap", gap}};
}

Json zone(double x, double y, double w, double h) { return Json{{"x", x}, {"y", y}, {"w", w}, {"h", h}}; }

// Leaves the band from pixel 576 to 1152 to no zone, so either zone can grow or move towards the
// other without an overlap.
Json two_apart() { return Json::array({zone(0, 0, 0.3, 1), zone(0.6, 0, 0.4, 1)}); }

// Returns an empty string when the action throws nothing, so a refusal that fails to come shows up
// as a mismatch with the expected sentence. An exception of another type passes through and fails
// the test.
std::string message_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const ValidationError& e) {
        return e.what();
    }
    return "";
}

TEST(EditorModel, HandleToleranceFollowsTheDisplayScale) {
    struct Case {
        double scale;
        int tolerance;
    };
    // The tolerance is 9 pixels times the scale, rounded to a whole pixel: 1.5 gives 13.5 and so
    // 14, 0.75 gives 6.75 and so 7. Cutting off the fraction would fail both.
    for (const Case& c : {Case{1.5, 14}, Case{1, 9}, Case{0.75, 7}, Case{2, 18}}) {
        EditorModel model("P", layout_of(two_apart()), display(c.scale));
        EXPECT_EQ(model.hit_tolerance(), c.tolerance) << "scale " << c.scale;
    }
}

TEST(EditorModel, OpensOnTheFirstZoneWithTheWorkspaceAndMinimum) {
    EditorModel model("Work", layout_of(two_apart(), 10), display(1.5));
    EXPECT_EQ(model.selected(), 0u);
    EXPECT_EQ(model.area(), (Rect{0, 0, 1920, 1040}));
    // The gap of 10 grows with the scale to 15 pixels, while the 32 stays as it is. The sum is
    // divided by the workspace size in pixels, so the minimum is a fraction like the zones
    // themselves.
    EXPECT_DOUBLE_EQ(model.minimum().width, (32 + 15) / 1920.0);
    EXPECT_DOUBLE_EQ(model.minimum().height, (32 + 15) / 1040.0);
    EXPECT_EQ(model.values(), (std::array<std::string, 4>{"0.000", "0.000", "30.000", "100.000"}));
}

TEST(EditorModel, PressOutsideEveryZoneChangesNothing) {
    EditorModel model("P", layout_of(two_apart()), display());
    // Selecting the second zone first lets the test notice a missed press that resets the
    // selection to 0.
    model.next_zone(1);
    const auto zones = model.zones();
    EXPECT_FALSE(model.press(860, 500));  // the empty band between the zones
    EXPECT_EQ(model.selected(), 1u);
    EXPECT_FALSE(model.drag());
    // Without a drag in progress a motion is refused, so pointer moves after a missed press cannot
    // shift a zone.
    EXPECT_FALSE(model.motion(900, 500, false));
    EXPECT_EQ(model.zones(), zones);
}

TEST(EditorModel, OverlappingZonesAreHitSelectedFirstThenFromTheHighestIndex) {
    // Spans 0-1152, 384-1536 and 768-1920 pixels.
    Json zones = Json::array({zone(0, 0, 0.6, 1), zone(0.2, 0, 0.6, 1), zone(0.4, 0, 0.6, 1)});
    // Pixel 960 lies in all three zones, 1300 in the second and third, and 300 in the first alone.
    EditorModel model("P", layout_of(zones), display());
    EXPECT_EQ(model.hit_at(960, 500).index, 0u);   // the selected zone wins
    EXPECT_EQ(model.hit_at(1300, 500).index, 2u);  // then the highest index
    EXPECT_EQ(model.hit_at(300, 500).index, 0u);
    EXPECT_EQ(model.hit_at(300, 500).handle, "move");
    // With the second zone selected, 1300 now goes to it instead of the third. It ends at 1536, so
    // 1700 still falls to the third.
    model.next_zone(1);
    EXPECT_EQ(model.hit_at(1300, 500).index, 1u);
    EXPECT_EQ(model.hit_at(1700, 500).index, 2u);
    // 10 pixels past the last right edge at 1920, one more than the tolerance of 9 at this scale,
    // so the index is empty.
    EXPECT_FALSE(model.hit_at(1930, 500).index);
}

TEST(EditorModel, TabOrderWrapsBothWays) {
    Json zones = Json::array({zone(0, 0, 0.25, 1), zone(0.25, 0, 0.25, 1), zone(0.5, 0, 0.5, 1)});
    EditorModel model("P", layout_of(zones), display());
    const int steps[] = {1, 1, 1, -1, -1, -1, -1};
    // Three steps forward go 1, 2 and round to 0. Four steps back start by wrapping from 0 to 2,
    // where plain unsigned subtraction would run out of range.
    const std::size_t expected[] = {1, 2, 0, 2, 1, 0, 2};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        model.next_zone(steps[i]);
        EXPECT_EQ(model.selected(), expected[i]) << "step " << i;
    }
}

TEST(EditorModel, DraggingTheRightEdgeNearANeighbourSnapsWithAGuide) {
    EditorModel model("P", layout_of(two_apart()), display());
    // Zone 1's right edge is at x 576; zone 2 starts at 1152.
    ASSERT_TRUE(model.press(576, 500));
    EXPECT_EQ(model.drag()->handle, "e");
    EXPECT_TRUE(model.motion(576 + 570, 500, false));  // 6 px short of the neighbour
    // The pointer alone would put the edge at 1146 / 1920, about 0.597. Snapping takes it to the
    // neighbour's edge at 0.6 exactly.
    EXPECT_DOUBLE_EQ(model.zones()[0].right(), 0.6);
    ASSERT_TRUE(model.guides().vertical);
    EXPECT_DOUBLE_EQ(*model.guides().vertical, 0.6);
    // The east handle moves just a vertical edge, so there is no horizontal line to show.
    EXPECT_FALSE(model.guides().horizontal);
    EXPECT_TRUE(model.release());
    EXPECT_FALSE(model.drag());
}

TEST(EditorModel, AltOrAZeroToleranceNeverSnaps) {
    for (bool alt : {true, false}) {
        // In the alt round no tolerance is passed, so the held key alone has to prevent the snap.
        // In the other round the key is up and the tolerance of 0 has to do it.
        EditorModel model("P", layout_of(two_apart()), display(), alt ? std::optional<double>() : 0.0);
        ASSERT_TRUE(model.press(576, 500));
        model.motion(576 + 570, 500, alt);
        // The same motion that snaps in the test above must leave the edge where the pointer took
        // it, at pixel 1146.
        EXPECT_DOUBLE_EQ(model.zones()[0].right(), (576 + 570) / 1920.0) << (alt ? "alt" : "tolerance 0");
        EXPECT_FALSE(model.guides().vertical);
        EXPECT_FALSE(model.guides().horizontal);
    }
}

TEST(EditorModel, DraggingTheTopEdgeNeverSnapsTheRightEdge) {
    // Zone 1's right edge lies 3 px from zone 2's left edge.
    Json zones = Json::array({zone(0, 0.2, 0.5 - 3 / 1920.0, 0.6), zone(0.5, 0, 0.5, 1)});
    EditorModel model("P", layout_of(zones), display());
    // The press lands on the zone's top edge at pixel 208, far from its corners at x 0 and 957, so
    // it takes the north handle and not a corner.
    ASSERT_TRUE(model.press(400, 0.2 * 1040));
    EXPECT_EQ(model.drag()->handle, "n");
    model.motion(400, 0.2 * 1040 - 100, false);
    // The right edge stands 3 pixels from a line it could snap to, well within reach. It must stay
    // because this handle does not move it; otherwise a height change would alter the width too.
    EXPECT_DOUBLE_EQ(model.zones()[0].right(), 0.5 - 3 / 1920.0);
    EXPECT_FALSE(model.guides().vertical);
}

TEST(EditorModel, ArrowsMoveOnePixelAndShiftArrowsResizeWithinTheLimits) {
    EditorModel model("P", layout_of(Json::array({zone(0.5, 0.25, 0.5, 0.5)})), display());
    model.keyboard(ArrowKey::left, false);
    // One pixel is a different fraction on each axis: 1/1920 across and 1/1040 down.
    EXPECT_DOUBLE_EQ(model.zones()[0].x, 0.5 - 1 / 1920.0);
    model.keyboard(ArrowKey::down, false);
    EXPECT_DOUBLE_EQ(model.zones()[0].y, 0.25 + 1 / 1040.0);
    model.keyboard(ArrowKey::right, false);
    model.keyboard(ArrowKey::right, false);  // against the right edge
    // The first press to the right undid the earlier step left and brought the edge back to 1.0.
    // The second had no room and was stopped there.
    const Rect touching = model.zones()[0];
    EXPECT_DOUBLE_EQ(touching.right(), 1.0);
    // Growing is held to the workspace as moving is: the right edge already stands at 1.0, so the
    // width stays.
    model.keyboard(ArrowKey::right, true);
    EXPECT_EQ(model.zones()[0], touching);
    model.keyboard(ArrowKey::down, true);
    EXPECT_DOUBLE_EQ(model.zones()[0].h, 0.5 + 1 / 1040.0);

    // Shrink to the minimum width, then one more Shift+Left changes nothing.
    for (int i = 0; i < 2000; ++i) model.keyboard(ArrowKey::left, true);
    // With no gap the minimum is 32 pixels. Shrinking from 960 takes 928 presses, so the 2000 run
    // far past the limit.
    const Rect smallest = model.zones()[0];
    EXPECT_NEAR(smallest.w, model.minimum().width, 1e-12);
    const std::size_t revision = model.revision();
    model.keyboard(ArrowKey::left, true);
    EXPECT_EQ(model.zones()[0], smallest);
    // A key press that changes no zone must leave the revision alone too.
    EXPECT_EQ(model.revision(), revision);
}

TEST(EditorModel, AddSplitsAlongTheLongerSideOnScreenAndSelectsTheNewHalf) {
    struct Case {
        Json zone;
        Rect kept;
        Rect added;
    };
    // About 0.923, which makes the first case 960 x 960 pixels. This tie is split side by side.
    // The whole workspace has equal fractions but is 1920 x 1040 pixels, so comparing fractions
    // instead of pixels would treat it as a tie as well.
    const double square_h = 0.5 * 1920 / 1040;  // as many pixels high as wide
    const Case cases[] = {
        {zone(0, 0, 0.5, square_h), {0, 0, 0.25, square_h}, {0.25, 0, 0.25, square_h}},
        {zone(0, 0, 0.2, 1), {0, 0, 0.2, 0.5}, {0, 0.5, 0.2, 0.5}},
        {zone(0, 0, 1, 1), {0, 0, 0.5, 1}, {0.5, 0, 0.5, 1}},
    };
    for (const Case& c : cases) {
        EditorModel model("P", layout_of(Json::array({c.zone})), display());
        model.add();
        ASSERT_EQ(model.zones().size(), 2u);
        // The old zone keeps its index and its left or upper half; the new half gets the next
        // index and the selection.
        EXPECT_EQ(model.zones()[0], c.kept);
        EXPECT_EQ(model.zones()[1], c.added);
        EXPECT_EQ(model.selected(), 1u);
    }
}

TEST(EditorModel, RemoveKeepsOneZoneAndSelectsTheNewLast) {
    EditorModel single("P", layout_of(Json::array({zone(0, 0, 1, 1)})), display());
    // The last zone cannot be removed, so the selection has a zone to point at.
    EXPECT_FALSE(single.remove());
    EXPECT_EQ(single.zones().size(), 1u);

    EditorModel model("P", layout_of(Json::array({zone(0, 0, 0.25, 1), zone(0.25, 0, 0.25, 1),
                                                  zone(0.5, 0, 0.5, 1)})),
                      display());
    // Going back from index 0 wraps to 2. Removing that zone leaves the selection past the end, so
    // it must drop to 1.
    model.next_zone(-1);  // the last zone
    EXPECT_TRUE(model.remove());
    EXPECT_EQ(model.zones().size(), 2u);
    EXPECT_EQ(model.selected(), 1u);
    model.next_zone(-1);
    EXPECT_TRUE(model.remove());  // removing zone 1 keeps the index
    EXPECT_EQ(model.selected(), 0u);
    // The former second zone has moved down to index 0, and the unchanged selection now means that
    // one.
    EXPECT_EQ(model.zones()[0], (Rect{0.25, 0, 0.25, 1}));
}

TEST(EditorModel, GridReplacesTheZonesAndSelectsTheFirst) {
    EditorModel model("P", layout_of(two_apart()), display());
    model.next_zone(1);
    // The arguments are columns, then rows: two columns and one row give two halves of full
    // height.
    model.preset(2, 1);
    EXPECT_EQ(model.zones(), (std::vector<Rect>{{0, 0, 0.5, 1}, {0.5, 0, 0.5, 1}}));
    EXPECT_EQ(model.selected(), 0u);
    model.preset(2, 2);
    EXPECT_EQ(model.zones().size(), 4u);
    EXPECT_EQ(model.zones()[3], (Rect{0.5, 0.5, 0.5, 0.5}));
}

TEST(EditorModel, TypedValuesAreCheckedBeforeTheyBecomeTheZone) {
    struct Case {
        std::array<std::string, 4> texts;
        std::string message;
    };
    // A field's own range is checked first, then the fit, the overlap and the size. The third case
    // reaches 60 + 50 = 110 % and also covers the second zone, yet the fit is what gets named. The
    // fifth passes its field's range, but 1 % of 1920 is 19.2 pixels, under the minimum of 32.
    const Case cases[] = {
        {{"0", "0", "150", "100"}, "Width % must be between 1 and 100."},
        {{"0", "-5", "50", "100"}, "Top % must be between 0 and 99."},
        {{"60", "0", "50", "100"}, "Zones must fit inside the workspace and have a positive size."},
        {{"50", "0", "30", "100"}, "Zones cannot overlap. Move or resize the selected zone."},
        {{"0", "0", "1", "100"}, "This layout leaves a window too small. Reduce margins/gaps or use fewer zones."},
        {{"zero", "0", "30", "100"}, "Left % must be a number, such as 25.5."},
        {{"0", "0", "", "100"}, "Width % must be a number, such as 25.5."},
    };
    for (const Case& c : cases) {
        EditorModel model("P", layout_of(Json::array({zone(0, 0, 0.5, 1), zone(0.5, 0, 0.5, 1)})), display());
        EXPECT_EQ(message_of([&] { model.set_values(c.texts); }), c.message) << c.texts[0] << " " << c.texts[2];
        // A refused value leaves the zone as it was, not half changed.
        EXPECT_EQ(model.zones()[0], (Rect{0, 0, 0.5, 1}));
    }
    EditorModel model("P", layout_of(Json::array({zone(0, 0, 0.5, 1), zone(0.5, 0, 0.5, 1)})), display());
    model.set_values({" 10 ", "+5", "25.5", "50"});
    EXPECT_EQ(model.zones()[0], (Rect{0.1, 0.05, 0.255, 0.5}));
    EXPECT_EQ(model.values(), (std::array<std::string, 4>{"10.000", "5.000", "25.500", "50.000"}));
    // Compared exactly: the layout must carry the typed 25.5 % as 0.255, not a value rebuilt from
    // rounded pixels.
    EXPECT_EQ(model.layout()["zones"][0]["w"].get<double>(), 0.255);
}

TEST(EditorModel, EveryChangeOfTheZonesIsOneStepThatUndoAndRedoRestore) {
    using Action = std::function<void(EditorModel&)>;
    struct Case {
        const char* name;
        Action setup;   // not a step of its own
        Action change;  // one step
    };
    const Action nothing = [](EditorModel&) {};
    const Case cases[] = {
        {"a drag of many motions", nothing,
         [](EditorModel& m) {
             ASSERT_TRUE(m.press(300, 500));
             // Ten motions between one press and its release must count as one step. The alt flag
             // keeps snapping out of the result.
             for (int x = 310; x <= 400; x += 10) m.motion(x, 520, true);
             m.release();
         }},
        {"a resize by a handle", nothing,
         [](EditorModel& m) {
             ASSERT_TRUE(m.press(576, 500));
             m.motion(700, 500, true);
             m.motion(800, 500, true);
             m.release();
         }},
        {"an arrow key", [](EditorModel& m) { m.next_zone(1); },
         [](EditorModel& m) { m.keyboard(ArrowKey::left, false); }},
        {"a held arrow key", nothing,
         [](EditorModel& m) {
             m.keyboard(ArrowKey::right, true);
             // The third argument marks a repeat of a held key. The 30 repeats join the step of
             // the first press, so one undo takes back all 31 changes.
             for (int i = 0; i < 30; ++i) m.keyboard(ArrowKey::right, true, true);
         }},
        {"Add zone", nothing, [](EditorModel& m) { m.add(); }},
        {"Remove", [](EditorModel& m) { m.next_zone(1); }, [](EditorModel& m) { m.remove(); }},
        {"Four zones", nothing, [](EditorModel& m) { m.preset(2, 2); }},
        {"typed values", [](EditorModel& m) { m.next_zone(1); },
         [](EditorModel& m) { m.set_values({"50", "10", "40", "80"}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorModel model("P", layout_of(two_apart()), display());
        c.setup(model);
        EXPECT_FALSE(model.can_undo());
        const std::vector<Rect> before = model.zones();
        const std::size_t selected_before = model.selected();
        c.change(model);
        const std::vector<Rect> after = model.zones();
        const std::size_t selected_after = model.selected();
        const Json layout_after = model.layout();
        // Guards the case itself: a change that did nothing would make the checks below
        // meaningless.
        ASSERT_NE(after, before);
        EXPECT_TRUE(model.can_undo());
        EXPECT_FALSE(model.can_redo());
        model.next_zone(1);  // selecting is no step, and undo brings the changed zone back into view
        const std::size_t revision = model.revision();

        EXPECT_TRUE(model.undo());
        EXPECT_EQ(model.zones(), before);
        EXPECT_EQ(model.selected(), selected_before);
        EXPECT_EQ(model.layout()["zones"].size(), before.size());
        // Undo moves the revision forward, never back to its old number, so anyone comparing
        // revisions sees a change.
        EXPECT_GT(model.revision(), revision);
        // An empty history after one undo proves that the change was a single step.
        EXPECT_FALSE(model.can_undo());
        EXPECT_FALSE(model.undo());
        EXPECT_TRUE(model.can_redo());

        EXPECT_TRUE(model.redo());
        EXPECT_EQ(model.zones(), after);
        // Redo brings back the selection as the change left it. Remove, for example, goes from
        // index 1 to 0, so undo must give 1 and redo 0.
        EXPECT_EQ(model.selected(), selected_after);
        EXPECT_EQ(model.layout(), layout_after);
        EXPECT_FALSE(model.redo());
    }
}

TEST(EditorModel, SelectingAndRefusedValuesAreNoStepsAndUndoWaitsForTheDragToEnd) {
    EditorModel model("P", layout_of(two_apart()), display());
    model.next_zone(1);
    ASSERT_TRUE(model.press(300, 500));  // a click without a move
    model.release();
    EXPECT_THROW(model.set_values({"0", "0", "150", "100"}), ValidationError);
    EXPECT_FALSE(model.can_undo());

    model.next_zone(1);
    ASSERT_TRUE(model.press(300, 500));  // selects zone 1
    model.motion(340, 500, true);
    // Undo is refused while the drag runs, and the zone keeps its 40 pixels of movement. The step
    // can be undone after the release.
    EXPECT_FALSE(model.undo());  // mid-drag
    EXPECT_DOUBLE_EQ(model.zones()[0].x, 40 / 1920.0);
    model.release();
    model.next_zone(1);
    EXPECT_TRUE(model.undo());
    EXPECT_DOUBLE_EQ(model.zones()[0].x, 0);
    EXPECT_EQ(model.selected(), 0u);  // the zone the step changed
}

TEST(EditorModel, EachKeyPressIsAStepAndAHundredStepsUndoToTheStart) {
    EditorModel model("P", layout_of(two_apart()), display());
    const std::vector<Rect> start = model.zones();
    std::vector<std::vector<Rect>> seen{start};
    for (int i = 0; i < 100; ++i) {
        // Zone 1 moves and grows to the right, zone 2 to the left.
        if (i % 25 == 0) model.next_zone(1);
        // Resizing and moving take turns, and no press is marked as a repeat, so none may join the
        // one before. Zone 1's right edge advances 50 pixels in all, to 626, and zone 2 stays far
        // beyond it, so there is room for each press.
        model.keyboard(model.selected() == 0 ? ArrowKey::right : ArrowKey::left, i % 2 == 0);
        seen.push_back(model.zones());
        ASSERT_NE(seen.back(), seen[seen.size() - 2]) << "press " << i;
    }
    // Runs i from 99 down to 0. seen[i] holds the zones before press i, which is what undoing that
    // press must restore.
    for (int i = 100; i-- > 0;) {
        ASSERT_TRUE(model.undo()) << i;
        EXPECT_EQ(model.zones(), seen[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_EQ(model.zones(), start);
    EXPECT_FALSE(model.undo());
    for (int i = 1; i <= 100; ++i) ASSERT_TRUE(model.redo()) << i;
    EXPECT_EQ(model.zones(), seen.back());
}

TEST(EditorModel, InvalidZonesAreTheOverlappingOnesOrAllWhenATargetIsTooSmall) {
    EditorModel overlapping("P", layout_of(Json::array({zone(0, 0, 0.6, 1), zone(0.5, 0, 0.5, 1),
                                                         zone(0.2, 0, 0.1, 1)})),
                            display());
    // The first zone overlaps both others, which do not touch each other. Being part of one
    // overlapping pair is enough to be marked.
    EXPECT_EQ(overlapping.invalid(), (std::vector<bool>{true, true, true}));
    EditorModel clean("P", layout_of(two_apart()), display());
    EXPECT_EQ(clean.invalid(), (std::vector<bool>{false, false}));
    EXPECT_FALSE(clean.any_invalid());
    EXPECT_NE(clean.hint().find("Zone 1 \xC2\xB7 Drag inside or any edge."), std::string::npos);

    EditorModel tiny("P", layout_of(Json::array({zone(0, 0, 0.5, 1), zone(0.5, 0, 0.01, 1)})), display());
    EXPECT_FALSE(tiny.targets_valid());
    // The second zone is 19.2 pixels wide, below the minimum of 32, yet the first is marked as
    // well: one target that is too small makes the whole layout invalid.
    EXPECT_EQ(tiny.invalid(), (std::vector<bool>{true, true}));
    // Without valid targets the model falls back to the plain zone rectangles, so there is still
    // something to draw.
    EXPECT_EQ(tiny.display_rects()[1], tiny.zone_rect(1));
    EXPECT_EQ(tiny.hint(), "Zone 1 \xC2\xB7 Zones overlap or are too small. Adjust them before saving.");
    EXPECT_EQ(message_of([&] { tiny.validated(); }),
              "This layout leaves a window too small. Reduce margins/gaps or use fewer zones.");
    EXPECT_EQ(message_of([&] { overlapping.validated(); }), "Zones cannot overlap. Move or resize the selected zone.");
}

TEST(EditorModel, DisplayRectsAreTargetsRelativeToADisplayAtNegativeCoordinates) {
    DisplayRecord left = display(1, {-1920, -200, 1920, 1080});
    Json layout = layout_of(Json::array({zone(0, 0, 0.5, 1), zone(0.5, 0, 0.5, 1)}), 10);
    EditorModel model("P", layout, left);
    const auto& rects = model.display_rects();
    ASSERT_EQ(rects.size(), 2u);
    // The gap of 10 takes 5 pixels from each side of the shared edge at 960, giving 955 and 965.
    // The outer edges stay put, and the display's negative origin does not show in the result.
    EXPECT_EQ(rects[0], (Rect{0, 0, 955, 1040}));
    EXPECT_EQ(rects[1], (Rect{965, 0, 955, 1040}));
    EXPECT_EQ(model.zone_rect(1), (Rect{960, 0, 960, 1040}));
    EXPECT_EQ(model.hit_at(966, 500).index, 1u);
    // Pixel 966 is 1 pixel inside the second target, so it grabs that zone's left edge.
    EXPECT_EQ(model.hit_at(966, 500).handle, "w");
}

TEST(EditorModel, CursorsByHandle) {
    // Opposite edges share a double arrow, while each corner has its own cursor. The names come
    // from the X cursor font, and an empty handle falls back to the plain arrow.
    const std::pair<std::optional<std::string_view>, std::string_view> cases[] = {
        {"move", "fleur"},
        {"n", "sb_v_double_arrow"},
        {"s", "sb_v_double_arrow"},
        {"w", "sb_h_double_arrow"},
        {"e", "sb_h_double_arrow"},
        {"nw", "top_left_corner"},
        {"ne", "top_right_corner"},
        {"sw", "bottom_left_corner"},
        {"se", "bottom_right_corner"},
        {std::nullopt, "arrow"},
    };
    for (const auto& [handle, cursor] : cases) EXPECT_EQ(cursor_for(handle), cursor);
}

}  // namespace
}  // namespace tessiva
