#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "core/gestures/zone_span.h"
#include "core/layout/geometry.h"
#include "core/settings/layout_record.h"

namespace tessiva {
namespace {

// Three columns and two rows on 1920 x 1080 with a 10 px gap, row by row.
const std::vector<Rect> kGrid{{0, 0, 635, 535},   {645, 0, 630, 535},   {1285, 0, 635, 535},
                              {0, 545, 635, 535}, {645, 545, 630, 535}, {1285, 545, 635, 535}};
// A tall left zone, two stacked on the right and one laid across the middle.
const std::vector<Rect> kMixed{{0, 0, 960, 1080}, {970, 0, 950, 535}, {970, 545, 950, 535}, {480, 300, 960, 400}};

struct SelectionCase {
    const char* name;
    const std::vector<Rect>* zones;
    std::size_t anchor, hovered;
    std::vector<std::size_t> chosen;
};

class SpanSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(SpanSelectionTest, TakesEveryZoneInsideTheBoxOfBothEnds) {
    const SelectionCase& c = GetParam();
    EXPECT_EQ(span_selection(c.anchor, c.hovered, *c.zones), c.chosen) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpanSelectionTest,
    ::testing::Values(SelectionCase{"one zone", &kGrid, 4, 4, {4}},
                      SelectionCase{"two side by side", &kGrid, 0, 1, {0, 1}},
                      SelectionCase{"backwards gives the same zones", &kGrid, 1, 0, {0, 1}},
                      SelectionCase{"a whole row", &kGrid, 0, 2, {0, 1, 2}},
                      SelectionCase{"a column", &kGrid, 2, 5, {2, 5}},
                      SelectionCase{"a block of four", &kGrid, 0, 4, {0, 1, 3, 4}},
                      SelectionCase{"corner to corner takes all", &kGrid, 2, 3, {0, 1, 2, 3, 4, 5}},
                      SelectionCase{"an anchor that is gone", &kGrid, 9, 1, {1}},
                      SelectionCase{"both ends gone", &kGrid, 9, 7, {}},
                      SelectionCase{"a zone across the box is left out", &kMixed, 1, 2, {1, 2}},
                      SelectionCase{"the box of everything", &kMixed, 0, 1, {0, 1, 2, 3}},
                      SelectionCase{"a zone across the middle and one inside its box", &kMixed, 3, 1, {1, 3}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

struct BoundsCase {
    const char* name;
    std::vector<int> chosen;
    std::optional<Rect> bounds;
};

class SpanBoundsTest : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(SpanBoundsTest, CoversTheInnerGapsAndKeepsTheOuterEdges) {
    const BoundsCase& c = GetParam();
    EXPECT_EQ(span_bounds(kGrid, c.chosen), c.bounds) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, SpanBoundsTest,
                         ::testing::Values(BoundsCase{"one zone is its target", {4}, Rect{645, 545, 630, 535}},
                                           BoundsCase{"a pair", {0, 1}, Rect{0, 0, 1275, 535}},
                                           BoundsCase{"a column", {2, 5}, Rect{1285, 0, 635, 1080}},
                                           BoundsCase{"a block", {1, 2, 4, 5}, Rect{645, 0, 1275, 1080}},
                                           BoundsCase{"order does not count", {5, 1}, Rect{645, 0, 1275, 1080}},
                                           BoundsCase{"none", {}, std::nullopt},
                                           BoundsCase{"a zone that is gone", {0, 6}, std::nullopt},
                                           BoundsCase{"a negative index", {-1}, std::nullopt}));

// The targets of a real preset: spanning two columns gives one rectangle
// from the first one's left edge to the second one's right edge, so the
// margins and the half gaps at the outside stay and the gap between is covered.
TEST(SpanBounds, OfRealTargetsKeepsTheOuterGapAndCoversTheInnerOne) {
    Json layout = default_layout();
    set_layout_zones(layout, grid(3, 1));
    set_layout_gap(layout, 12);
    const std::vector<Rect> t = targets(Rect{0, 0, 1920, 1040}, layout);
    ASSERT_EQ(t.size(), 3u);
    ASSERT_LT(t[0].right(), t[1].x);  // there is a gap to cover
    const Rect expected{t[0].x, t[0].y, t[1].right() - t[0].x, t[0].h};
    EXPECT_EQ(span_bounds(t, {0, 1}), expected);
    EXPECT_EQ(t[1].right() + 12, t[2].x);  // the edge towards zone 3 keeps its gap
}

// Frames of one drag: (hovered zone, span key held) -> zones lit.
struct Frame {
    std::optional<std::size_t> hovered;
    bool held;
    std::vector<std::size_t> lit;
};

struct SpanCase {
    const char* name;
    std::vector<Frame> frames;
    std::optional<std::size_t> anchor_after;
};

class ZoneSpanTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(ZoneSpanTest, LightsFromWhereTheKeyWentDown) {
    const SpanCase& c = GetParam();
    ZoneSpan span;
    for (std::size_t i = 0; i < c.frames.size(); ++i)
        EXPECT_EQ(span.update(kGrid, c.frames[i].hovered, c.frames[i].held), c.frames[i].lit) << c.name << " frame " << i;
    EXPECT_EQ(span.anchor(), c.anchor_after) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZoneSpanTest,
    ::testing::Values(
        SpanCase{"without the key one zone", {{0, false, {0}}, {1, false, {1}}}, std::nullopt},
        SpanCase{"key down over zone 1 then over zone 2", {{0, true, {0}}, {1, true, {0, 1}}}, 0},
        SpanCase{"the anchor is where the key went down", {{1, false, {1}}, {1, true, {1}}, {3, true, {0, 1, 3, 4}}}, 1},
        SpanCase{"key up forgets the anchor", {{0, true, {0}}, {2, true, {0, 1, 2}}, {2, false, {2}}, {4, true, {4}}}, 4},
        SpanCase{"off the zones lights none and keeps the anchor", {{0, true, {0}}, {std::nullopt, true, {}}, {1, true, {0, 1}}}, 0},
        SpanCase{"held off the zones anchors at the first zone", {{std::nullopt, true, {}}, {5, true, {5}}, {3, true, {3, 4, 5}}}, 5}));

TEST(ZoneSpan, NewZonesForgetTheAnchorAndADropFollowsTheKeyAtTheRelease) {
    ZoneSpan span;
    span.update(kGrid, 0, true);
    EXPECT_EQ(span.drop(kGrid, 2, true), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(span.drop(kGrid, 2, false), (std::vector<std::size_t>{2}));  // released without the key
    EXPECT_EQ(span.drop(kGrid, std::nullopt, true), (std::vector<std::size_t>{}));
    // Another display or preset: zone 1 of those zones starts a span of its own.
    EXPECT_EQ(span.update(kMixed, 1, true), (std::vector<std::size_t>{1}));
    EXPECT_EQ(span.anchor(), std::optional<std::size_t>(1));
    EXPECT_EQ(span.drop(kGrid, 2, true), (std::vector<std::size_t>{2}));  // not the anchor's zones
}

}  // namespace
}  // namespace tessiva
