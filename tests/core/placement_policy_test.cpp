/*
 * Checks how a window is given a zone, from reading loosely shaped JSON up to the final index. The
 * early tests cover the building blocks: _rect and _point for input, preferred_zone for a
 * remembered point, _union_area and coverage_fractions for how full a zone is. The later ones
 * cover the decisions: choose_automatic_zone ranks by coverage, _enabled_rules filters the rule
 * list, allocate_sticky hands zones to running programs, and choose_window_zone picks between
 * these routes. Many tests share one 2 x 2 grid in normalized and pixel form, where an index must
 * mean the same zone in both.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "core/common/errors.h"
#include "core/placement/placement_policy.h"

namespace tessiva {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Zone = std::optional<std::size_t>;
// Stands for "no zone" in expected results, and also for "no overflow index" and "no allocation
// given" in the case tables.
constexpr auto absent = std::nullopt;
constexpr double inf = std::numeric_limits<double>::infinity();
const double nan_value = std::numeric_limits<double>::quiet_NaN();

// The four zones of a 2 x 2 grid, row by row from the top.
Json grid_2x2() {
    // Index 0 is top left, 1 top right, 2 bottom left and 3 bottom right. Points such as (0.9,
    // 0.1) in the rules below therefore mean zone 1.
    return Json::parse(R"([{"x":0,"y":0,"w":0.5,"h":0.5},{"x":0.5,"y":0,"w":0.5,"h":0.5},
                           {"x":0,"y":0.5,"w":0.5,"h":0.5},{"x":0.5,"y":0.5,"w":0.5,"h":0.5}])");
}

// The same grid in pixels on a 1000 x 1000 workspace.
std::vector<Rect> pixels_2x2() { return {{0, 0, 500, 500}, {500, 0, 500, 500}, {0, 500, 500, 500}, {500, 500, 500, 500}}; }

// Builds a rule record whose target is a two-number list. With the defaults it is an enabled
// opening rule; keep = true turns it into one that can hold a zone while its program runs.
Json rule(const std::string& program, double x, double y, bool keep = false, bool enabled = true) {
    return Json{{"program", program}, {"name", "x"}, {"target", {x, y}}, {"keep", keep}, {"enabled", enabled}};
}

// Returns the message of the ValidationError that f throws, so one comparison checks both the type
// and the wording. Another exception type is not caught here and fails the test. If f returns
// normally, the marker text comes back, which matches none of the expected sentences.
template <class F>
std::string validation_sentence(F&& f) {
    try {
        f();
    } catch (const ValidationError& e) {
        return e.what();
    }
    return "<no ValidationError>";
}

// ---------------------------------------------------------------- shapes

TEST(PlacementPolicyShapes, AllThreeShapesGiveTheSameRect) {
    const Rect expected{1, 2, 3, 4};
    EXPECT_EQ(_rect(Rect{1, 2, 3, 4}), expected);
    EXPECT_EQ(_rect(Json::parse(R"({"x":1,"y":2,"w":3,"h":4})")), expected);
    // Members are found by name, so their order does not matter, 4.0 and 3 mix freely and unknown
    // members are ignored.
    EXPECT_EQ(_rect(Json::parse(R"({"h":4.0,"w":3,"y":2,"x":1,"extra":"ignored"})")), expected);
    EXPECT_EQ(_rect(Json::parse("[1, 2, 3, 4]")), expected);

    // The shape is decided per entry, not once for the whole list.
    const Json mixed = Json::parse(R"([[0,0,10,10], {"x":10,"y":0,"w":10,"h":10}])");
    EXPECT_THAT(ZoneList(mixed).rects(), ElementsAre(Rect{0, 0, 10, 10}, Rect{10, 0, 10, 10}));
}

TEST(PlacementPolicyShapes, UnusableShapesAndNonFiniteValuesAreRefused) {
    const std::string zone_sentence = "Window and zone coordinates must be finite.";
    // The bad value moves through x, y, width and height in turn, so a check that skips one field
    // is noticed.
    for (Rect bad : {Rect{nan_value, 0, 1, 1}, Rect{0, inf, 1, 1}, Rect{0, 0, -inf, 1}, Rect{0, 0, 1, nan_value}}) {
        EXPECT_EQ(validation_sentence([&] { _rect(bad); }), zone_sentence);
    }
    // In order: a missing member, text in place of a number, a list too short and one too long, a
    // boolean, and three values that are neither object nor list. They share the sentence used for
    // non-finite values, so JSON type errors must not escape as they are.
    for (const char* text : {R"({"x":0,"y":0,"w":1})", R"({"x":0,"y":0,"w":1,"h":"2"})", "[0,0,1]", "[0,0,1,1,1]",
                             "[0,0,1,true]", "\"0,0,1,1\"", "5", "null"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(validation_sentence([&] { _rect(Json::parse(text)); }), zone_sentence);
    }
    // JSON cannot spell infinity; a computed one in a record is refused too.
    Json record{{"x", 0}, {"y", 0}, {"w", inf}, {"h", 1}};
    EXPECT_EQ(validation_sentence([&] { _rect(record); }), zone_sentence);
    // A non-finite window rectangle fails the whole computation.
    std::vector<Rect> windows{{0, 0, 10, 10}, {nan_value, 0, 10, 10}};
    EXPECT_EQ(validation_sentence([&] { coverage_fractions(pixels_2x2(), windows); }), zone_sentence);
}

TEST(PlacementPolicyShapes, TargetPoints) {
    EXPECT_EQ(_point(Json::parse("[0.5, 1]")), (TargetPoint{0.5, 1}));
    const std::string point_sentence = "Remembered zone coordinates must be finite.";
    // Unlike a rectangle, a point has one stored shape, the two-number list; even an object with
    // numeric x and y is refused.
    for (const char* text : {"[0.5]", "[0.5, 0.5, 0.5]", "[\"0.5\", 0.5]", "{\"x\":0.5,\"y\":0.5}", "0.5", "null"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(validation_sentence([&] { _point(Json::parse(text)); }), point_sentence);
    }
    EXPECT_EQ(validation_sentence([&] { _point(Json{0.5, inf}); }), point_sentence);
    // A point that arrives as a TargetPoint has not been through the JSON reader, so
    // preferred_zone must check it too.
    EXPECT_EQ(validation_sentence([&] { preferred_zone(grid_2x2(), TargetPoint{nan_value, 0}); }), point_sentence);

    // A rule or placement settings without a point use (0.25, 0.25).
    EXPECT_EQ(_target_of(Json{{"program", "a"}}), default_target_point);
    // A null target counts as a missing one, not as a malformed point.
    EXPECT_EQ(_target_of(Json{{"target", nullptr}}), default_target_point);
    // The second argument names the member to read, so rules and placement settings share one
    // reader and one default.
    EXPECT_EQ(_target_of(Json{{"overflow_target", {0.9, 0.1}}}, "overflow_target"), (TargetPoint{0.9, 0.1}));
}

// ---------------------------------------------------------------- preferred_zone

struct PreferredCase {
    const char* name;
    TargetPoint point;
    // Absent means that no restriction is passed; a present but empty list allows nothing and must
    // give no zone. In the table, {} is the absent form.
    std::optional<std::vector<std::size_t>> allowed;
    Zone expected;
};

TEST(PreferredZone, RankingAndTieBreaks) {
    // Traced for (0.75, 0.5): zones 1 and 3 both contain the point, their centres (0.75, 0.25) and
    // (0.75, 0.75) are both 0.25 away, and top 0 beats top 0.5. An allowed list filters before the
    // ranking: for (0.1, 0.1) with {2, 3}, zone 2 wins as its centre is nearer, although the point
    // lies in zone 0.
    const std::vector<PreferredCase> cases = {
        {"corner shared by all four zones picks zone 0", {0.5, 0.5}, {}, 0},
        {"inside zone 3", {0.9, 0.9}, {}, 3},
        {"edge shared by zones 1 and 3, equal distance, smaller top", {0.75, 0.5}, {}, 1},
        {"edge shared by zones 0 and 1, equal distance, smaller left", {0.5, 0.25}, {}, 0},
        {"outside every zone: nearest centre", {1.4, 1.3}, {}, 3},
        {"outside every zone above: nearest centre", {0.8, -0.5}, {}, 1},
        {"allowed {2, 3} never gives 0 or 1", {0.1, 0.1}, std::vector<std::size_t>{2, 3}, 2},
        {"allowed {2, 3}, point in zone 1", {0.9, 0.1}, std::vector<std::size_t>{2, 3}, 3},
        {"out-of-range allowed indices are ignored", {0.9, 0.9}, std::vector<std::size_t>{1, 4, 99}, 1},
        {"only out-of-range allowed indices", {0.9, 0.9}, std::vector<std::size_t>{4, 99}, absent},
        {"empty allowed collection", {0.9, 0.9}, std::vector<std::size_t>{}, absent},
    };
    const Json zones = grid_2x2();
    for (const PreferredCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.allowed)
            EXPECT_EQ(preferred_zone(zones, c.point, std::span<const std::size_t>(*c.allowed)), c.expected);
        else
            EXPECT_EQ(preferred_zone(zones, c.point), c.expected);
    }
}

TEST(PreferredZone, ContainmentBeatsDistance) {
    // A wide zone holds the point near its right end; a small zone's centre is
    // nearer but does not contain it.
    const std::vector<Rect> zones{{0, 0, 0.8, 0.2}, {0.81, 0, 0.1, 0.2}};
    EXPECT_EQ(preferred_zone(zones, TargetPoint{0.79, 0.1}), 0u);
    // Just beyond the wide zone's edge the small zone is nearer and wins.
    EXPECT_EQ(preferred_zone(zones, TargetPoint{0.805, 0.1}), 1u);

    // On the edge two zones share, both contain the point and the nearer centre decides.
    const std::vector<Rect> unequal{{0, 0, 0.5, 1}, {0.5, 0, 0.5, 0.2}};
    EXPECT_EQ(preferred_zone(unequal, TargetPoint{0.5, 0.1}), 1u);
}

// In the first two layouts the expected winner is listed second, so falling back to the index too
// early would give 0. The coordinates are multiples of 1/8, which doubles hold exactly, so the
// distances of 0.25 are truly equal.
TEST(PreferredZone, TopThenLeftThenIndexBreakEqualDistances) {
    // Point equally far from both centres and outside both: top decides.
    const std::vector<Rect> vertical{{0, 0.5, 0.25, 0.25}, {0, 0, 0.25, 0.25}};
    EXPECT_EQ(preferred_zone(vertical, TargetPoint{0.125, 0.375}), 1u);
    // Same top: left decides.
    const std::vector<Rect> horizontal{{0.5, 0, 0.25, 0.25}, {0, 0, 0.25, 0.25}};
    EXPECT_EQ(preferred_zone(horizontal, TargetPoint{0.375, 0.125}), 1u);
    // Identical rectangles: the lower index.
    const std::vector<Rect> identical{{0, 0, 0.5, 0.5}, {0, 0, 0.5, 0.5}};
    EXPECT_EQ(preferred_zone(identical, TargetPoint{0.2, 0.2}), 0u);
}

TEST(PreferredZone, UnusableZonesAreNeverChosen) {
    // The first two zones start right at the point, but one has no width and the other a negative
    // height. The third is chosen although it is far away, because a zone needs both sizes
    // positive before containment or distance is looked at.
    const std::vector<Rect> zones{{0, 0, 0, 0.5}, {0, 0, 0.5, -0.1}, {0.6, 0.6, 0.2, 0.2}};
    EXPECT_EQ(preferred_zone(zones, TargetPoint{0.0, 0.0}), 2u);
    // Being named in the allowed list does not make a zone usable.
    EXPECT_EQ(preferred_zone(zones, TargetPoint{0.0, 0.0}, std::vector<std::size_t>{0, 1}), absent);
    EXPECT_EQ(preferred_zone(std::vector<Rect>{}, TargetPoint{0.5, 0.5}), absent);
    EXPECT_EQ(preferred_zone(Json::array(), TargetPoint{0.5, 0.5}), absent);
}

TEST(PreferredZone, AcceptsAStoredTargetPoint) {
    EXPECT_EQ(preferred_zone(grid_2x2(), Json{0.2, 0.8}), 2u);
    // Json::array spells out a one-element list, leaving no doubt about whether braces around a
    // single number mean a list or the number itself.
    EXPECT_EQ(validation_sentence([] { preferred_zone(grid_2x2(), Json::array({0.2})); }),
              "Remembered zone coordinates must be finite.");
}

// ---------------------------------------------------------------- union and coverage

TEST(UnionArea, CountsOverlapsOnce) {
    struct Case {
        const char* name;
        std::vector<Rect> rects;
        double area;
    };
    // Overlapping: 6000 + 6000 less the shared 20 x 100 gives 10000. Cross: 20 + 20 less the
    // shared 2 x 2 gives 36. Separate spans: 2 + 2 covered out of a height of 10, times a width of
    // 10, gives 40, so the gap between spans must not be filled. The degenerate rectangles guard
    // against negative sizes being subtracted from the total.
    const std::vector<Case> cases = {
        {"nothing", {}, 0},
        {"one", {{0, 0, 10, 5}}, 50},
        {"identical twice", {{0, 0, 10, 10}, {0, 0, 10, 10}}, 100},
        {"overlapping", {{0, 0, 60, 100}, {40, 0, 60, 100}}, 10000},
        {"touching spans merge", {{0, 0, 10, 5}, {0, 5, 10, 5}}, 100},
        {"separate spans in one slab", {{0, 0, 10, 2}, {0, 8, 10, 2}}, 40},
        {"contained", {{0, 0, 10, 10}, {2, 2, 3, 3}}, 100},
        {"cross", {{0, 4, 10, 2}, {4, 0, 2, 10}}, 36},
        {"degenerate ones add nothing", {{0, 0, 0, 10}, {0, 0, 10, 0}, {0, 0, 10, -5}, {0, 0, -3, 4}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(_union_area(c.rects), c.area);
    }
}

// Compares the result with a slow count of unit cells. Integer edges mean that a cell is either
// wholly inside a rectangle or wholly outside it, so the count is the exact area and plain
// equality is enough.
TEST(UnionArea, MatchesCellCountOnRandomIntegerRectangles) {
    // The fixed seed makes a failing round repeatable with the same standard library.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> pos(0, 30), size(0, 12), count(0, 25);
    for (int round = 0; round < 200; ++round) {
        std::vector<Rect> rects(count(random));
        for (Rect& r : rects) r = Rect{double(pos(random)), double(pos(random)), double(size(random)), double(size(random))};
        int cells = 0;
        // Positions reach 30 and sizes 12, so no rectangle extends past 42. Raising either range
        // means raising these bounds as well.
        for (int x = 0; x < 42; ++x) {
            for (int y = 0; y < 42; ++y) {
                for (const Rect& r : rects) {
                    // A rectangle with zero width or height holds no cell, as x >= r.x and x + 1
                    // <= r.x cannot both be true.
                    if (x >= r.x && x + 1 <= r.right() && y >= r.y && y + 1 <= r.bottom()) {
                        ++cells;
                        // Stopping at the first match counts a cell once, however many rectangles
                        // cover it.
                        break;
                    }
                }
            }
        }
        ASSERT_EQ(_union_area(rects), double(cells)) << "round " << round;
    }
}

TEST(CoverageFractions, ClipsToEachZoneAndCountsOverlapsOnce) {
    const std::vector<Rect> zone{{0, 0, 100, 100}};
    struct Case {
        const char* name;
        std::vector<Rect> windows;
        double fraction;
    };
    // Windows are clipped to the zone before they are measured. The one hanging over the edge
    // keeps 50 x 50 of 10000, which is 0.25. The overlapping halves would add up to 1.2 if summed,
    // but their union is exactly the zone.
    const std::vector<Case> cases = {
        {"no windows", {}, 0},
        {"two overlapping halves cover it all", {{0, 0, 60, 100}, {40, 0, 60, 100}}, 1.0},
        {"the same quarter twice", {{0, 0, 50, 50}, {0, 0, 50, 50}}, 0.25},
        {"minimised far off-screen", {{-32000, -32000, 160, 28}}, 0},
        {"touching the edge only", {{100, 0, 50, 100}, {0, -20, 100, 20}}, 0},
        {"hanging over the edge", {{50, 50, 500, 500}}, 0.25},
        {"larger than the zone", {{-10, -10, 500, 500}}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT(coverage_fractions(zone, c.windows), ElementsAre(::testing::DoubleEq(c.fraction)));
    }
}

TEST(CoverageFractions, OnePerZoneInOrderWithUnusableZonesAtZero) {
    // The window spans x from 50 to 150, half of zone 0 and half of zone 2. Zones 1 and 3 have no
    // usable area to divide by, so they report 0.0 and still keep their places; dropping them
    // would shift the later indices.
    const std::vector<Rect> zones{{0, 0, 100, 100}, {100, 0, 0, 100}, {100, 0, 100, 100}, {0, 100, 200, -5}};
    const std::vector<Rect> windows{{50, 0, 100, 100}};
    EXPECT_THAT(coverage_fractions(zones, windows), ElementsAre(0.5, 0.0, 0.5, 0.0));
    EXPECT_THAT(coverage_fractions(std::vector<Rect>{}, windows), IsEmpty());
    // Window rectangles may come as lists too.
    EXPECT_THAT(coverage_fractions(zones, Json::parse("[[0, 0, 25, 100]]")), ElementsAre(0.25, 0.0, 0.0, 0.0));
}

// ---------------------------------------------------------------- choose_automatic_zone

struct AutomaticCase {
    const char* name;
    std::vector<Rect> zones;
    std::vector<Rect> windows;
    // The index used when the zones on offer are full. It may be absent, out of range or unusable,
    // and then the top-left-most usable zone is taken.
    Zone overflow;
    // Zones to skip, unless that would leave no usable zone at all.
    std::vector<std::size_t> reserved;
    Zone expected;
};

TEST(ChooseAutomaticZone, Table) {
    const std::vector<Rect> grid = pixels_2x2();
    const Rect full0 = grid[0], full1 = grid[1], full2 = grid[2], full3 = grid[3];
    // The least covered zone wins, then the smaller top, left and index. In "least covered wins"
    // zone 1 is at 0.5 and zone 3 at 100 / 500 = 0.2, so 3 is chosen. In "nearly full" both zones
    // fall short by 1e-4 of 1e6, a fraction of 1e-10. The result 1 shows that they counted as full
    // and the overflow index was used; as merely equal zones, the upper one, 0, would have won.
    const std::vector<AutomaticCase> cases = {
        {"no zones", {}, {}, 0, {}, absent},
        {"no usable zone", {{0, 0, 0, 10}, {0, 0, 10, -1}}, {}, 0, {}, absent},
        {"all empty: top-left-most", grid, {}, 0, {}, 0},
        {"empty zone beats partly covered one", grid, {full0, {500, 0, 250, 500}, full2}, 0, {}, 3},
        {"least covered wins", grid, {full0, {500, 0, 250, 500}, full2, {500, 500, 100, 500}}, 0, {}, 3},
        {"both empty, smaller top wins over list order", {{0, 500, 500, 500}, {500, 0, 500, 500}}, {}, 0, {}, 1},
        {"both empty, equal top, smaller left wins", {{500, 0, 500, 500}, {0, 0, 500, 500}}, {}, 0, {}, 1},
        {"identical empty zones: lower index", {{0, 0, 500, 500}, {0, 0, 500, 500}}, {}, 0, {}, 0},
        {"reserved zones are skipped", grid, {}, 0, {0, 1}, 2},
        {"the only unreserved zone, though partly covered", grid, {{500, 500, 250, 500}}, 0, {0, 1, 2}, 3},
        {"every zone reserved: chosen as if none were", grid, {full0}, 0, {0, 1, 2, 3}, 1},
        {"all full: overflow index", grid, {full0, full1, full2, full3}, 2, {}, 2},
        {"all available full: overflow inside a reserved zone", grid, {full1, full2, full3}, 0, {0}, 0},
        {"all full, no overflow index: top-left-most", grid, {full0, full1, full2, full3}, absent, {}, 0},
        {"all full, overflow out of range: top-left-most", grid, {full0, full1, full2, full3}, 9, {}, 0},
        {"all full, overflow names an unusable zone",
         {{0, 0, 0, 0}, {0, 500, 500, 500}, {500, 0, 500, 500}},
         {{0, 0, 1000, 1000}},
         0,
         {},
         2},
        {"unusable zones are never chosen", {{0, 0, 0, 500}, {0, 0, 500, 500}}, {}, 0, {}, 1},
        {"nearly full counts as full", {{0, 0, 1e6, 1}, {0, 1, 1e6, 1}}, {{0, 0, 1e6 - 1e-4, 2}}, 1, {}, 1},
    };
    for (const AutomaticCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(choose_automatic_zone(c.zones, c.windows, c.overflow, c.reserved), c.expected);
    }
}

TEST(ChooseAutomaticZone, FractionsWithinEpsilonCountAsEqual) {
    // Zone 1 lies above zone 0, so it wins whenever the two count as equally covered.
    const std::vector<Rect> zones{{0, 1000, 1000, 1000}, {0, 0, 1000, 1000}};
    // Zone 0 stays exactly half covered while zone 1 gets a little more. The zones are 1000 high,
    // so an extra height of 1000 times f raises the fraction by f. The two calls place the
    // tolerance between 5e-10 and 2e-9.
    auto choose = [&](double zone1_extra_height) {
        std::vector<Rect> windows{{0, 1000, 1000, 500}, {0, 0, 1000, 500 + zone1_extra_height}};
        return choose_automatic_zone(zones, windows);
    };
    // 0.5 against 0.5 + 5e-10: both least covered, the top one wins.
    EXPECT_EQ(choose(1000 * 5e-10), 1u);
    // 0.5 against 0.5 + 2e-9: zone 0 is less covered.
    EXPECT_EQ(choose(1000 * 2e-9), 0u);
}

TEST(ChooseAutomaticZone, DefaultsAreOverflowZeroAndNothingReserved) {
    const std::vector<Rect> grid = pixels_2x2();
    EXPECT_EQ(choose_automatic_zone(grid, std::vector<Rect>{{0, 0, 1000, 1000}}), 0u);
    // Zones 1, 2 and 3 are empty here, and 1 wins because its top is 0 while the others start at
    // 500.
    EXPECT_EQ(choose_automatic_zone(grid, std::vector<Rect>{{0, 0, 500, 500}}), 1u);
}

// ---------------------------------------------------------------- rule filter

TEST(EnabledRules, FirstEnabledRulePerKeyInOrder) {
    // Keys ignore letter case and the direction of slashes, so the first three entries name one
    // program. The enabled check has to come before the duplicate check, or the disabled entry
    // would claim the key and hide the second one. Entries without a usable program are passed
    // over without an error.
    const Json rules = Json::array({
        rule("C:/Apps/A.exe", 0.1, 0.1, false, false),  // disabled: does not hide the next
        rule("c:\\apps\\a.exe", 0.2, 0.2),
        rule("C:\\APPS\\A.EXE", 0.3, 0.3),              // same key again: skipped
        rule("   ", 0.4, 0.4),                           // empty key
        Json{{"target", {0.5, 0.5}}},                    // no program
        Json{{"program", 42}},                           // not text
        rule("C:\\Apps\\B.exe", 0.6, 0.6),
        Json{{"program", "C:\\Apps\\C.exe"}},            // enabled missing: true
    });
    const std::vector<EnabledRule> out = _enabled_rules(rules);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].key, "c:\\apps\\a.exe");
    // The result points into the list it was given instead of copying the rule, so that list must
    // outlive the result.
    EXPECT_EQ(out[0].rule, &rules[1]);
    EXPECT_EQ(out[1].key, "c:\\apps\\b.exe");
    EXPECT_EQ(out[1].rule, &rules[6]);
    EXPECT_EQ(out[2].key, "c:\\apps\\c.exe");
}

TEST(EnabledRules, UnreadableRuleListsAreValidationErrors) {
    // A null list means that there are no rules. A value that is not a list, or an entry that is
    // not an object, is an error, unlike an object that merely lacks a program.
    EXPECT_THAT(_enabled_rules(Json()), IsEmpty());
    EXPECT_EQ(validation_sentence([] { _enabled_rules(Json{{"program", "a.exe"}}); }),
              "Program rules must be a priority list.");
    EXPECT_EQ(validation_sentence([] { _enabled_rules(Json::array({"a.exe"})); }), "Invalid program rule.");
}

// ---------------------------------------------------------------- allocate_sticky

TEST(AllocateSticky, HigherPriorityTakesItsZoneAndTheRestFollowByDistance) {
    const std::vector<Rect> two_zones{{0, 0, 0.5, 1}, {0.5, 0, 0.5, 1}};
    // The rules are served in list order. The second point, (0.8, 0.5), lies in zone 1, which is
    // already held, so zone 0 is the nearest one left. The third rule's own zone 0 is then gone
    // and it gets no entry at all.
    const Json rules = Json::array({
        rule("C:\\first.exe", 0.9, 0.5, true),   // zone 1
        rule("C:\\second.exe", 0.8, 0.5, true),  // wants zone 1 too, takes zone 0
        rule("C:\\third.exe", 0.1, 0.5, true),   // no zone left
    });
    // The order here is the reverse of the rules and must not affect priority. Quotes, slashes and
    // case differ too, so running programs need the same key normalization as rules.
    const std::vector<std::string> running{"c:/THIRD.exe", "\"C:\\second.exe\"", "C:\\first.exe"};
    EXPECT_THAT(allocate_sticky(two_zones, rules, running),
                ElementsAre(StickyEntry{"c:\\first.exe", 1}, StickyEntry{"c:\\second.exe", 0}));
}

TEST(AllocateSticky, OnlyRunningEnabledKeepRulesConsumeZones) {
    const Json zones = grid_2x2();
    // The first three rules aim at zone 0 as well; if one of them consumed it, keep.exe would land
    // elsewhere. The last rule has no target, so its point is the centre of zone 0. Zones 1 and 2
    // are then both 0.5 away, and zone 1 wins by its smaller top.
    const Json rules = Json::array({
        rule("C:\\absent.exe", 0.1, 0.1, true),          // not running
        rule("C:\\disabled.exe", 0.1, 0.1, true, false), // disabled
        rule("C:\\opening.exe", 0.1, 0.1, false),        // opening rule
        rule("C:\\keep.exe", 0.1, 0.1, true),            // gets zone 0
        Json{{"program", "C:\\default.exe"}, {"keep", true}},  // (0.25, 0.25): zone 0 taken, nearest free
    });
    const std::vector<std::string> running{"C:\\disabled.exe", "C:\\opening.exe", "C:\\keep.exe", "C:\\default.exe"};
    EXPECT_THAT(allocate_sticky(zones, rules, running),
                ElementsAre(StickyEntry{"c:\\keep.exe", 0}, StickyEntry{"c:\\default.exe", 1}));
}

TEST(AllocateSticky, NothingToHold) {
    const Json rules = Json::array({rule("C:\\keep.exe", 0.1, 0.1, true)});
    const std::vector<std::string> running{"C:\\keep.exe"};
    // The calls cover no zones, no usable zone, no rules and nothing running. Each gives an empty
    // allocation, not an error.
    EXPECT_THAT(allocate_sticky(Json::array(), rules, running), IsEmpty());
    EXPECT_THAT(allocate_sticky(std::vector<Rect>{{0, 0, 0, 1}}, rules, running), IsEmpty());
    EXPECT_THAT(allocate_sticky(grid_2x2(), Json::array(), running), IsEmpty());
    EXPECT_THAT(allocate_sticky(grid_2x2(), rules, std::vector<std::string>{}), IsEmpty());
}

TEST(AllocateSticky, AnUnusableZoneIsNeverHeld) {
    // The first program's point lies in an unusable zone; it takes the nearest usable one.
    const std::vector<Rect> zones{{0, 0, 0.5, 0}, {0.5, 0, 0.5, 1}};
    const Json rules = Json::array({rule("C:\\a.exe", 0.2, 0.0, true), Json("not even a rule")});
    const std::vector<std::string> running{"C:\\a.exe"};
    // The filter reads the whole list, so the malformed entry is still reported.
    EXPECT_EQ(validation_sentence([&] { allocate_sticky(zones, rules, running); }), "Invalid program rule.");
    const Json good = Json::array({rule("C:\\a.exe", 0.2, 0.0, true), rule("C:\\b.exe", 0.2, 0.0, true)});
    const std::vector<std::string> both{"C:\\a.exe", "C:\\b.exe"};
    // b.exe is running and has a valid rule, but the one usable zone is taken, so it is left out
    // instead of being given the flat zone.
    EXPECT_THAT(allocate_sticky(zones, good, both), ElementsAre(StickyEntry{"c:\\a.exe", 1}));
}

TEST(StickyZone, LooksUpByKey) {
    const StickyAllocation allocation{{"c:\\a.exe", 2}, {"c:\\b.exe", 0}};
    EXPECT_EQ(sticky_zone(allocation, "c:\\b.exe"), 0u);
    // A program that is not listed gives no zone, which choose_window_zone must keep apart from
    // having no allocation at all.
    EXPECT_EQ(sticky_zone(allocation, "c:\\c.exe"), absent);
}

// ---------------------------------------------------------------- choose_window_zone

struct WindowCase {
    const char* name;
    std::string program;
    Json rules;
    std::vector<Rect> windows;
    Json placement;
    // Absent means that no allocation was passed, so a keep rule uses its own target point.
    // Present but empty means that the allocation gave the program nothing, and the window is not
    // placed.
    std::optional<StickyAllocation> sticky;
    // Indices to skip in automatic placement, on top of the zones held in the allocation.
    std::vector<std::size_t> reserved;
    Zone expected;
};

TEST(ChooseWindowZone, Table) {
    const Rect full0{0, 0, 500, 500}, full1{500, 0, 500, 500}, full2{0, 500, 500, 500}, full3{500, 500, 500, 500};
    const Json keep_rules = Json::array({rule("C:\\keep.exe", 0.9, 0.9, true)});
    const Json opening_rules = Json::array({rule("C:\\open.exe", 0.9, 0.1)});
    // The overflow target lies in zone 3, so its use can be told apart from the default point,
    // which lies in zone 0.
    const Json enabled = Json{{"enabled", true}, {"overflow_target", {0.9, 0.9}}};
    const Json disabled = Json{{"enabled", false}, {"overflow_target", {0.9, 0.9}}};
    // A matching rule is looked at first and ignores both coverage and the enabled setting: the
    // opening rule gives zone 1 even when that zone is full or automatic placement is off. A keep
    // rule with an allocation takes the index found there or nothing, and does not move on to
    // automatic placement. The remaining windows go by coverage: with zone 0 held and zone 1
    // reserved, the first empty one is 2.
    const std::vector<WindowCase> cases = {
        {"no rule: first empty zone", "C:\\other.exe", keep_rules, {full0}, enabled, absent, {}, 1},
        {"empty program key: automatic", "  ", keep_rules, {full0, full1}, enabled, absent, {}, 2},
        {"keep rule with empty allocation: not placed", "C:\\keep.exe", keep_rules, {}, enabled, StickyAllocation{},
         {}, absent},
        {"keep rule without allocation: its target point", "C:\\keep.exe", keep_rules, {full3}, enabled, absent, {}, 3},
        {"keep rule with allocation: its allocated zone", "c:/KEEP.exe", keep_rules, {}, enabled,
         StickyAllocation{{"c:\\keep.exe", 2}}, {}, 2},
        {"allocated index beyond the pixel zones: not placed", "C:\\keep.exe", keep_rules, {}, enabled,
         StickyAllocation{{"c:\\keep.exe", 7}}, {}, absent},
        {"keep program without a zone never falls through", "C:\\keep.exe", keep_rules, {}, enabled,
         StickyAllocation{{"c:\\someone.exe", 0}}, {}, absent},
        {"opening rule regardless of coverage", "C:\\open.exe", opening_rules, {full1}, enabled, absent, {}, 1},
        {"opening rule with automatic placement disabled", "C:\\open.exe", opening_rules, {}, disabled, absent, {}, 1},
        {"no rule and automatic placement disabled", "C:\\other.exe", opening_rules, {}, disabled, absent, {}, absent},
        {"disabled rule: automatic", "C:\\open.exe", Json::array({rule("C:\\open.exe", 0.9, 0.9, false, false)}),
         {full0}, enabled, absent, {}, 1},
        {"reserved indices and allocated zones are skipped", "C:\\other.exe", keep_rules, {}, enabled,
         StickyAllocation{{"c:\\keep.exe", 0}}, {1}, 2},
        {"all full: overflow target", "C:\\other.exe", keep_rules, {full0, full1, full2, full3}, enabled, absent, {}, 3},
        {"all available full: overflow inside a held zone", "C:\\other.exe", keep_rules, {full0, full1, full2}, enabled,
         StickyAllocation{{"c:\\keep.exe", 3}}, {}, 3},
        {"all full, overflow target missing: (0.25, 0.25)", "C:\\other.exe", keep_rules, {full0, full1, full2, full3},
         Json::object(), absent, {}, 0},
        {"placement settings missing: automatic placement on", "C:\\other.exe", keep_rules, {full0}, Json(), absent,
         {}, 1},
    };
    const Json zones = grid_2x2();
    const std::vector<Rect> pixels = pixels_2x2();
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A null pointer carries the "no allocation" case; an empty allocation must still be
        // passed as a real pointer.
        const StickyAllocation* sticky = c.sticky ? &*c.sticky : nullptr;
        EXPECT_EQ(choose_window_zone(c.program, zones, pixels, c.rules, c.windows, c.placement, sticky, c.reserved),
                  c.expected);
    }
}

TEST(ChooseWindowZone, NoUsableZoneGivesAbsent) {
    const Json enabled = Json{{"enabled", true}};
    const std::vector<Rect> none;
    EXPECT_EQ(choose_window_zone("C:\\a.exe", Json::array(), none, Json::array(), none, enabled), absent);
    // The zone is flat in both forms, so the two lists agree in length and the result is "no zone"
    // instead of a layout mismatch.
    const std::vector<Rect> flat{{0, 0, 100, 0}};
    EXPECT_EQ(choose_window_zone("C:\\a.exe", Json::parse("[[0, 0, 1, 0]]"), flat, Json::array(), none, enabled),
              absent);
}

TEST(ChooseWindowZone, FailuresAreValidationErrors) {
    const Json zones = grid_2x2();
    const std::vector<Rect> pixels = pixels_2x2();
    // One pixel zone is dropped so that the counts differ, 4 against 3. Indices are carried from
    // one list to the other, so unequal lists cannot be matched up.
    const std::vector<Rect> three(pixels.begin(), pixels.begin() + 3), none;
    const Json placement = Json{{"enabled", true}};
    EXPECT_EQ(validation_sentence([&] {
                  choose_window_zone("C:\\a.exe", zones, three, Json::array(), none, placement);
              }),
              "Normalized and pixel zones must describe the same layout.");
    EXPECT_EQ(validation_sentence([&] {
                  // The point is checked when the rule is used, as the rule filter itself looks at
                  // the program and the enabled flag.
                  choose_window_zone("C:\\a.exe", zones, pixels, Json::array({rule("C:\\a.exe", inf, 0)}), none,
                                     placement);
              }),
              "Remembered zone coordinates must be finite.");
    EXPECT_EQ(validation_sentence([&] {
                  choose_window_zone("C:\\a.exe", zones, pixels, Json::array(),
                                     std::vector<Rect>{{0, 0, nan_value, 1}}, placement);
              }),
              "Window and zone coordinates must be finite.");
    EXPECT_EQ(validation_sentence([&] {
                  choose_window_zone("C:\\a.exe", zones, pixels, Json::array({Json{{"program", "C:\\a.exe"},
                                                                                  {"target", "zone 2"}}}),
                                     none, placement);
              }),
              "Remembered zone coordinates must be finite.");
    EXPECT_EQ(validation_sentence([&] {
                  // A list is refused as placement settings, while null and an empty object are
                  // accepted in other tests and leave automatic placement on.
                  choose_window_zone("C:\\a.exe", zones, pixels, Json::array(), none, Json::array());
              }),
              "Invalid automatic placement settings.");
}

TEST(ChooseWindowZone, IdenticalRectanglesOfTwoWindowsBothCount) {
    // Two other windows with the same bounds fill zones 0 and 1 between them;
    // neither is dropped as if it were the window being placed.
    const std::vector<Rect> windows{{0, 0, 1000, 500}, {0, 0, 1000, 500}};
    // The windows cover the upper half, which leaves zones 2 and 3 empty with equal tops; zone 2
    // wins by its smaller left.
    EXPECT_EQ(choose_window_zone("C:\\a.exe", grid_2x2(), pixels_2x2(), Json::array(), windows, Json::object()), 2u);
}

}  // namespace
}  // namespace tessiva
