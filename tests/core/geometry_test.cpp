/*
 * Exercises the conversion of zones, given as fractions of a screen area, into whole-pixel window
 * rectangles, along with the rounding and rectangle helpers around it. The layout tests build a
 * layout as Json, take the percentage margins off the work area through workspace(), and compare
 * the rectangles from targets(), which also removes the gaps between zones. Layouts that leave a
 * window under 32 pixels and records of the wrong shape must end in different exceptions. The
 * tests share only constants and builders, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/common/errors.h"
#include "core/layout/geometry.h"

namespace tessiva {

namespace {

const char* const kTooSmall = "This layout leaves a window too small. Reduce margins/gaps or use fewer zones.";

// Going through to_json() makes the coordinates reals even when they are whole, unlike the integer
// literals in default_preset().
Json zone(double x, double y, double w, double h) { return Rect{x, y, w, h}.to_json(); }

// Margins are percentages of the work area's width or height, while the gap is in pixels before
// scaling. With a width of 1920, a left margin of 7 takes 134.4 pixels.
Json layout(Json zones, double left, double right, double top, double bottom, double gap,
            bool expand_outer = true, bool expand_inner = false) {
    return Json{{"zones", std::move(zones)},
                {"margins", {{"left", left}, {"right", right}, {"top", top}, {"bottom", bottom}}},
                {"gap", gap},
                {"expand_outer", expand_outer},
                {"expand_inner", expand_inner}};
}

Json no_margins(Json zones, double gap) { return layout(std::move(zones), 0, 0, 0, 0, gap); }

// The default preset as a freshly created document holds it: integers.
Json default_preset() {
    return Json::parse(R"({"name": "My workspace",
        "zones": [{"x": 0, "y": 0, "w": 0.5, "h": 0.5}, {"x": 0.5, "y": 0, "w": 0.5, "h": 0.5},
                  {"x": 0, "y": 0.5, "w": 0.5, "h": 0.5}, {"x": 0.5, "y": 0.5, "w": 0.5, "h": 0.5}],
        "margins": {"left": 7, "right": 7, "top": 6, "bottom": 10}, "gap": 10,
        "monitor": "", "protect": true, "together": false, "expand_outer": true, "expand_inner": false})");
}

const Rect kWork{0, 0, 1920, 1040};

TEST(RoundHalfEven, RoundsToNearestWithHalvesToEven) {
    struct Case {
        double in, out;
    };
    // Halves on both sides of an even number meet there: 1.5 and 2.5 give 2, -1.5 and -2.5 give
    // -2. For -0.5 a negative zero would pass too, since it compares equal to 0.
    const Case cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},      {12.5, 12},   {7.5, 8},     {-0.5, 0},
        {-1.5, -2}, {-2.5, -2}, {2.4999, 2},   {2.5001, 3},  {-2.5001, -3}, {3.0, 3},
        {0.49999999999999994, 0},  // adding 0.5 and flooring would give 1
        {4503599627370497.0, 4503599627370497.0},  // 2^52 + 1, already whole
        {1e300, 1e300},
    };
    for (const Case& c : cases) EXPECT_EQ(round_half_even(c.in), c.out) << "round(" << c.in << ")";
}

TEST(RoundHalfEven, PassesNonFiniteValuesThrough) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(round_half_even(inf), inf);
    EXPECT_EQ(round_half_even(-inf), -inf);
    // NaN is unequal to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(round_half_even(std::nan(""))));
}

TEST(Rect, RightAndBottomAreComputed) {
    const Rect r{10, 20, 30, 40};
    EXPECT_EQ(r.right(), 40);
    EXPECT_EQ(r.bottom(), 60);
}

TEST(Rect, RoundedRoundsEdgesNotSizes) {
    struct Case {
        Rect in, out;
    };
    // The size is the difference of the rounded edges, which keeps neighbours with a common edge
    // flush. In the first case the right edge 110.6 becomes 111, and 111 - 10 gives 101 although
    // 100.2 alone would round to 100.
    const Case cases[] = {
        {{10.4, 20.6, 100.2, 50.5}, {10, 21, 101, 50}},
        {{0.5, 0.5, 1, 1}, {0, 0, 2, 2}},
        {{3, -7, 120, 44}, {3, -7, 120, 44}},
        {{-10.5, -0.5, 3, 1}, {-10, 0, 2, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.in.rounded(), c.out);
}

TEST(Rect, ContainsWithHundredthTolerance) {
    const Rect outer{0, 0, 100, 50};
    struct Case {
        Rect inner;
        bool inside;
    };
    // A left edge at -0.01 passes, while an excess of 0.02 fails on each of the four sides. The
    // last case ends at 100.005 and 50.005, within the tolerance.
    const Case cases[] = {
        {{0, 0, 100, 50}, true},        {{10, 10, 20, 20}, true},
        {{-0.01, 0, 100.01, 50}, true}, {{-0.02, 0, 10, 10}, false},
        {{0, -0.02, 10, 10}, false},    {{0, 0, 100.02, 50}, false},
        {{0, 0, 100, 50.02}, false},    {{90, 40, 10.005, 10.005}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(outer.contains(c.inner), c.inside) << testing::PrintToString(c.inner);
}

// Each field follows a + (b - a) * t, also outside 0 to 1. At t = -1 the height is 50 - 100 = -50,
// so a caller that overshoots must expect empty or negative sizes.
TEST(Rect, InterpolateIsUnclamped) {
    const Rect a{0, 10, 100, 50}, b{10, 30, 200, 150};
    EXPECT_EQ(a.interpolate(b, 0), a);
    EXPECT_EQ(a.interpolate(b, 1), b);
    EXPECT_EQ(a.interpolate(b, 0.5), (Rect{5, 20, 150, 100}));
    EXPECT_EQ(a.interpolate(b, 2), (Rect{20, 50, 300, 250}));
    EXPECT_EQ(a.interpolate(b, -1), (Rect{-10, -10, 0, -50}));
}

TEST(Rect, EqualityIsNumericAndOrderingServesAsMapKey) {
    const Json integers = Json::parse(R"({"x": 1, "y": 2, "w": 3, "h": 4})");
    const Rect from_integers{integers["x"].get<double>(), integers["y"].get<double>(), integers["w"].get<double>(),
                             integers["h"].get<double>()};
    EXPECT_EQ(from_integers, (Rect{1.0, 2.0, 3.0, 4.0}));
    EXPECT_NE((Rect{1, 2, 3, 4}), (Rect{1, 2, 3, 5}));

    // The ordering has to agree with equality, or the map would hold the same rectangle twice
    // instead of overwriting 1 with 3.
    std::map<Rect, int> by_rect;
    by_rect[{0, 0, 10, 10}] = 1;
    by_rect[{0, 0, 10, 20}] = 2;
    by_rect[{0, 0, 10, 10.0}] = 3;  // same key as the first
    EXPECT_EQ(by_rect.size(), 2u);
    EXPECT_EQ(by_rect.at({0, 0, 10, 10}), 3);
    EXPECT_LT((Rect{0, 5, 0, 0}), (Rect{1, 0, 0, 0}));  // x decides first
}

TEST(Rect, ToJsonGivesKeysInFieldOrder) {
    const Json j = Rect{1.5, 2, 3, 4.25}.to_json();
    // The exact text depends on Json keeping keys in insertion order; sorted keys would put h
    // first. Whole values print as 2.0 because they are stored as reals.
    EXPECT_EQ(j.dump(), R"({"x":1.5,"y":2.0,"w":3.0,"h":4.25})");
}

TEST(Separated, UsesGapAndTolerance) {
    struct Case {
        Rect a, b;
        double gap;
        bool apart;
    };
    // Two rectangles are apart when the distance along at least one axis reaches the gap, less
    // 0.01. With a gap of 10, a left edge at 110 clears a right edge at 100, while 109 leaves only
    // 9.
    const Case cases[] = {
        {{0, 0, 100, 100}, {100, 0, 100, 100}, 0, true},    // shared edge
        {{0, 0, 100, 100}, {100, 0, 100, 100}, 1, false},
        {{100, 0, 100, 100}, {0, 0, 100, 100}, 0, true},    // either order
        {{0, 0, 100, 100}, {0, 100, 100, 100}, 0, true},    // stacked
        {{0, 100, 100, 100}, {0, 0, 100, 100}, 1, false},
        {{0, 0, 100, 100}, {99.99, 0, 100, 100}, 0, true},  // overlap within 0.01
        {{0, 0, 100, 100}, {99.98, 0, 100, 100}, 0, false},
        {{0, 0, 100, 100}, {110, 50, 10, 10}, 10, true},
        {{0, 0, 100, 100}, {109, 50, 10, 10}, 10, false},
        {{0, 0, 100, 100}, {50, 50, 10, 10}, 0, false},     // inside
    };
    for (const Case& c : cases) EXPECT_EQ(separated(c.a, c.b, c.gap), c.apart);
    EXPECT_TRUE(separated({0, 0, 1, 1}, {1, 0, 1, 1}));  // gap defaults to 0
}

// Converting to double hides key order and number type, so tests that care about those look at the
// Json itself.
std::vector<Rect> rects_of(const Json& zones) {
    std::vector<Rect> out;
    for (const Json& z : zones) out.push_back({z["x"], z["y"], z["w"], z["h"]});
    return out;
}

TEST(Grid, DefaultIsTwoByTwoRowByRow) {
    const std::vector<Rect> expected{{0, 0, 0.5, 0.5}, {0.5, 0, 0.5, 0.5}, {0, 0.5, 0.5, 0.5}, {0.5, 0.5, 0.5, 0.5}};
    EXPECT_EQ(rects_of(grid()), expected);
    // Stored as reals, as the settings file writes zone coordinates.
    EXPECT_TRUE(grid()[0]["x"].is_number_float());
    EXPECT_EQ(grid()[0].dump(), R"({"x":0.0,"y":0.0,"w":0.5,"h":0.5})");
}

TEST(Grid, OtherCountsUseRealDivision) {
    // Integer division would make these widths and left edges 0.
    const std::vector<Rect> three_by_one{{0, 0, 1.0 / 3, 1}, {1.0 / 3, 0, 1.0 / 3, 1}, {2.0 / 3, 0, 1.0 / 3, 1}};
    EXPECT_EQ(rects_of(grid(3, 1)), three_by_one);
    const std::vector<Rect> one_by_two{{0, 0, 1, 0.5}, {0, 0.5, 1, 0.5}};
    EXPECT_EQ(rects_of(grid(1, 2)), one_by_two);
    EXPECT_TRUE(grid(0, 3).empty());
}

TEST(Workspace, AppliesMarginsAndRoundsEdges) {
    // The left edge is 0.07 * 1920 = 134.4 and the right edge 1920 - 134.4 = 1785.6; rounded to
    // 134 and 1786 they give a width of 1652. Vertically 62.4 and 936 give 62 and 874.
    EXPECT_EQ(workspace(kWork, default_preset()), (Rect{134, 62, 1652, 874}));
    // Expanded drops the margins only when expand_outer is set.
    EXPECT_EQ(workspace(kWork, default_preset(), true), kWork);
    Json keep_margins = default_preset();
    keep_margins["expand_outer"] = false;
    EXPECT_EQ(workspace(kWork, keep_margins, true), (Rect{134, 62, 1652, 874}));
    // Off the origin, and on a display left of the primary.
    EXPECT_EQ(workspace({1920, 0, 1920, 1040}, default_preset()), (Rect{2054, 62, 1652, 874}));
    // The left edge -1785.6 rounds to -1786 and the right edge -134.4 to -134, so the width stays
    // 1652 at negative coordinates.
    EXPECT_EQ(workspace({-1920, 0, 1920, 1040}, default_preset()), (Rect{-1786, 62, 1652, 874}));
}

TEST(Workspace, ReadsIntegerAndRealNumbersAlike) {
    // The keys left out here, such as name and monitor, play no part in the result.
    const Json reals = layout(grid(), 7.0, 7.0, 6.0, 10.0, 10.0);
    EXPECT_EQ(workspace(kWork, reals), workspace(kWork, default_preset()));
    EXPECT_EQ(targets(kWork, reals), targets(kWork, default_preset()));
}

// One row of the table below. The scale multiplies the gap, which is then rounded half to even: 10
// at 1.25 is 12.5 and becomes 12, while 6 at 1.25 is 7.5 and becomes 8. Percentage margins do not
// change with it.
struct TargetsCase {
    std::string name;
    Rect work;
    Json layout;
    bool expanded;
    double scale;
    std::vector<Rect> expected;
};

// The test framework finds this through the argument's namespace and prints the name instead of
// the raw bytes of the record.
void PrintTo(const TargetsCase& c, std::ostream* os) { *os << c.name; }

class Targets : public testing::TestWithParam<TargetsCase> {};

TEST_P(Targets, GiveExpectedPixels) {
    const TargetsCase& c = GetParam();
    EXPECT_EQ(targets(c.work, c.layout, c.expanded, c.scale), c.expected);
}

Json with_flags(Json l, bool outer, bool inner) {
    l["expand_outer"] = outer;
    l["expand_inner"] = inner;
    return l;
}

const Rect k1000{0, 0, 1000, 500};

// Only edges inside the workspace give up part of the gap. An odd gap is split unevenly: 5 takes 3
// from the left zone's right edge and 2 from the right zone's left edge, so 960 gives 957 and 962.
// An edge within 1e-07 of the boundary counts as lying on it, so 5e-08 loses nothing and 2e-07
// loses 5 pixels.
INSTANTIATE_TEST_SUITE_P(
    Table, Targets,
    testing::Values(
        TargetsCase{"worked_example_scale_1", kWork, default_preset(), false, 1,
                    {{134, 62, 821, 432}, {965, 62, 821, 432}, {134, 504, 821, 432}, {965, 504, 821, 432}}},
        TargetsCase{"worked_example_scale_1_25", kWork, default_preset(), false, 1.25,
                    {{134, 62, 820, 431}, {966, 62, 820, 431}, {134, 505, 820, 431}, {966, 505, 820, 431}}},
        TargetsCase{"worked_example_scale_1_5_odd_gap", kWork, default_preset(), false, 1.5,
                    {{134, 62, 818, 429}, {967, 62, 819, 429}, {134, 506, 818, 430}, {967, 506, 819, 430}}},
        TargetsCase{"worked_example_on_second_display", {1920, 0, 1920, 1040}, default_preset(), false, 1,
                    {{2054, 62, 821, 432}, {2885, 62, 821, 432}, {2054, 504, 821, 432}, {2885, 504, 821, 432}}},
        TargetsCase{"three_equal_columns",
                    k1000,
                    no_margins(Json::array({zone(0, 0, 1.0 / 3, 1), zone(1.0 / 3, 0, 1.0 / 3, 1),
                                            zone(2.0 / 3, 0, 1.0 / 3, 1)}),
                               10),
                    false,
                    1,
                    {{0, 0, 328, 500}, {338, 0, 324, 500}, {672, 0, 328, 500}}},
        TargetsCase{"single_zone_is_the_workspace", kWork,
                    layout(Json::array({zone(0, 0, 1, 1)}), 7, 7, 6, 10, 40), false, 1.5, {{134, 62, 1652, 874}}},
        TargetsCase{"two_halves_odd_gap", kWork,
                    no_margins(Json::array({zone(0, 0, 0.5, 1), zone(0.5, 0, 0.5, 1)}), 5), false, 1,
                    {{0, 0, 957, 1040}, {962, 0, 958, 1040}}},
        TargetsCase{"coordinates_within_1e-07_of_the_boundary_touch_it", k1000,
                    no_margins(Json::array({zone(5e-08, 0, 0.5, 1), zone(0.5, 0, 0.49999995, 1)}), 10), false, 1,
                    {{0, 0, 495, 500}, {505, 0, 495, 500}}},
        TargetsCase{"coordinates_beyond_1e-07_of_the_boundary_are_inner", k1000,
                    no_margins(Json::array({zone(2e-07, 0, 0.4, 1), zone(0.5, 0, 0.4999998, 1)}), 10), false, 1,
                    {{5, 0, 390, 500}, {505, 0, 490, 500}}},
        TargetsCase{"zone_in_the_middle_loses_half_gaps_all_round", k1000,
                    no_margins(Json::array({zone(0.25, 0.25, 0.5, 0.5)}), 10), false, 1, {{255, 130, 490, 240}}},
        TargetsCase{"gap_6_at_1_25_rounds_to_8", k1000,
                    no_margins(Json::array({zone(0, 0, 0.5, 1), zone(0.5, 0, 0.5, 1)}), 6), false, 1.25,
                    {{0, 0, 496, 500}, {504, 0, 496, 500}}},
        TargetsCase{"gap_2_at_1_25_rounds_to_2", k1000,
                    no_margins(Json::array({zone(0, 0, 0.5, 1), zone(0.5, 0, 0.5, 1)}), 2), false, 1.25,
                    {{0, 0, 499, 500}, {501, 0, 499, 500}}},
        TargetsCase{"expanded_outer_drops_margins_keeps_gap", kWork, with_flags(default_preset(), true, false), true,
                    1, {{0, 0, 955, 515}, {965, 0, 955, 515}, {0, 525, 955, 515}, {965, 525, 955, 515}}},
        TargetsCase{"expanded_inner_drops_gap_keeps_margins", kWork, with_flags(default_preset(), false, true), true,
                    1, {{134, 62, 826, 437}, {960, 62, 826, 437}, {134, 499, 826, 437}, {960, 499, 826, 437}}},
        TargetsCase{"expanded_both_drops_all_spacing", kWork, with_flags(default_preset(), true, true), true, 1,
                    {{0, 0, 960, 520}, {960, 0, 960, 520}, {0, 520, 960, 520}, {960, 520, 960, 520}}},
        TargetsCase{"expanded_without_flags_changes_nothing", kWork, with_flags(default_preset(), false, false),
                    true, 1,
                    {{134, 62, 821, 432}, {965, 62, 821, 432}, {134, 504, 821, 432}, {965, 504, 821, 432}}},
        TargetsCase{"flags_without_expanded_change_nothing", kWork, with_flags(default_preset(), true, true), false,
                    1, {{134, 62, 821, 432}, {965, 62, 821, 432}, {134, 504, 821, 432}, {965, 504, 821, 432}}},
        TargetsCase{"exactly_32_pixels_is_allowed", {0, 0, 320, 100},
                    no_margins(Json::array({zone(0, 0, 0.9, 1), zone(0.9, 0, 0.1, 1)}), 0), false, 1,
                    {{0, 0, 288, 100}, {288, 0, 32, 100}}},
        TargetsCase{"empty_zone_list", kWork, no_margins(Json::array(), 10), false, 1, {}}),
    [](const testing::TestParamInfo<TargetsCase>& info) {
        // The framework accepts only letters, digits and underscores in these names, so the minus
        // sign of 1e-07 has to go. Names must still be unique afterwards.
        std::string n = info.param.name;
        for (char& ch : n) {
            if (ch == '-') ch = '_';
        }
        return n;
    });

// One target under 32 pixels in either direction rejects the layout, even when others fit. In the
// third case the margins leave 70 pixels, so each row gets 35 less half the gap, which is 30. In
// the last, inner columns of 192 pixels lose 200 and turn negative, and the same error must come
// out.
TEST(TargetsTooSmall, AnyNarrowOrLowTargetFailsTheWholeCall) {
    const struct {
        Rect work;
        Json layout;
    } cases[] = {
        // The first zone is large; the second is 25 pixels wide after its half gap.
        {{0, 0, 300, 500}, no_margins(Json::array({zone(0, 0, 0.9, 1), zone(0.9, 0, 0.1, 1)}), 10)},
        // 31 pixels high.
        {{0, 0, 1000, 31}, no_margins(Json::array({zone(0, 0, 1, 1)}), 0)},
        // Margins leave too little height for two rows.
        {{0, 0, 800, 100}, layout(grid(), 0, 0, 20, 10, 10)},
        // A large gap between many columns.
        {kWork, layout(grid(10, 1), 0, 0, 0, 0, 200)},
    };
    for (const auto& c : cases) {
        try {
            targets(c.work, c.layout, false, 1);
            ADD_FAILURE() << "no error for " << c.layout.dump();
        } catch (const ValidationError& e) {
            EXPECT_EQ(std::string(e.what()), kTooSmall);
        }
    }
}

TEST(TargetsBadRecords, ImpossibleKindsAreConversionErrors) {
    // Each copy breaks one thing. A record of the wrong shape must surface as ConversionError, not
    // as the ValidationError used for readable layouts that are too tight.
    Json missing_gap = default_preset();
    missing_gap.erase("gap");
    Json text_gap = default_preset();
    text_gap["gap"] = "ten";
    Json zone_without_x = default_preset();
    zone_without_x["zones"][1].erase("x");
    Json zones_not_list = default_preset();
    zones_not_list["zones"] = Json::object();
    Json margins_not_record = default_preset();
    margins_not_record["margins"] = 7;
    Json missing_margin = default_preset();
    missing_margin["margins"].erase("bottom");
    for (const Json& bad :
         {missing_gap, text_gap, zone_without_x, zones_not_list, margins_not_record, missing_margin, Json(3)}) {
        EXPECT_THROW(targets(kWork, bad), ConversionError) << bad.dump();
    }
}

}  // namespace
}  // namespace tessiva

namespace tessiva {
namespace {

TEST(Unstretched, AFixedSizeWindowIsCentredAndClampedToTheZonesTopLeft) {
    struct Case {
        Rect zone;
        double w, h;
        Rect expected;
    };
    // The left edge is the zone's plus half the spare width: 100 + (800 - 400) / 2 = 300. A width
    // of 1000 would start at 0, so it is held at 100 and runs past the right edge. In the last
    // case 201.5 and 202.5 both round to 202.
    const Case cases[] = {
        {{100, 50, 800, 600}, 400, 200, {300, 250, 400, 200}},    // centred both ways
        {{100, 50, 800, 600}, 1000, 200, {100, 250, 1000, 200}},  // wider: at the left edge
        {{100, 50, 800, 600}, 400, 900, {300, 50, 400, 900}},     // taller: at the top edge
        {{100, 50, 800, 600}, 800, 600, {100, 50, 800, 600}},     // exactly the zone
        {{0, 0, 801, 601}, 400, 200, {200, 200, 400, 200}},       // half pixels round to even
        {{0, 0, 803, 605}, 400, 200, {202, 202, 400, 200}},
    };
    for (const Case& c : cases) EXPECT_EQ(unstretched(c.zone, c.w, c.h), c.expected) << c.zone;
}

}  // namespace
}  // namespace tessiva
