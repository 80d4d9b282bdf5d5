// The remembered-programs list: Up and Down, removal, headings and the
// preferred destination.
#include <gtest/gtest.h>

#include "core/common/errors.h"
#include "core/layout/geometry.h"
#include "shell/placement/rule_list.h"

namespace tessiva {
namespace {

// Builds a complete rule in which only the name and target vary. The target is plain Json, so
// tests can also pass one that is not a point.
Json rule(const std::string& name, Json target) {
    return Json{{"program", "c:\\" + name + ".exe"}, {"name", name}, {"target", std::move(target)},
                {"keep", false}, {"enabled", true}};
}

// Reduces a list to its names in order, which is enough to see a move or a removal.
std::vector<std::string> names(const Json& rules) {
    std::vector<std::string> out;
    for (const Json& r : rules) out.push_back(r["name"].get<std::string>());
    return out;
}

TEST(RuleMoves, UpMissingOnTheFirstDownOnTheLast) {
    struct Case {
        std::size_t index, count;
        RuleMoves moves;
    };
    // The flags are up, then down. A rule on its own gets neither, since it is both first and
    // last.
    const Case cases[] = {{0, 1, {false, false}}, {0, 3, {false, true}}, {1, 3, {true, true}}, {2, 3, {true, false}}};
    for (const Case& c : cases) EXPECT_EQ(rule_moves(c.index, c.count), c.moves) << c.index << " of " << c.count;
}

TEST(MoveRule, SwapsWithTheNeighbourAndDoesNothingAtTheEnds) {
    Json rules = Json::array({rule("a", {0.25, 0.5}), rule("b", {0.75, 0.5}), rule("c", {0.5, 0.5})});
    EXPECT_TRUE(move_rule(rules, 2, -1));
    EXPECT_EQ(names(rules), (std::vector<std::string>{"a", "c", "b"}));
    // Works on the result of the previous move: a, c, b becomes c, a, b.
    EXPECT_TRUE(move_rule(rules, 0, +1));
    EXPECT_EQ(names(rules), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_FALSE(move_rule(rules, 0, -1));
    EXPECT_FALSE(move_rule(rules, 2, +1));
    // An index beyond the list is refused like a move off either end, and the order stays as it
    // was.
    EXPECT_FALSE(move_rule(rules, 5, -1));
    EXPECT_EQ(names(rules), (std::vector<std::string>{"c", "a", "b"}));
}

TEST(RemoveRule, TakesOneRuleOut) {
    Json rules = Json::array({rule("a", {0.25, 0.5}), rule("b", {0.75, 0.5})});
    EXPECT_TRUE(remove_rule(rules, 0));
    EXPECT_EQ(names(rules), (std::vector<std::string>{"b"}));
    // One rule is left after the first removal, so index 1 is now past the end.
    EXPECT_FALSE(remove_rule(rules, 1));
    EXPECT_TRUE(remove_rule(rules, 0));
    EXPECT_TRUE(rules.empty());
}

TEST(RuleHeading, NumberFullStopAndName) {
    EXPECT_EQ(rule_heading(0, rule("notepad.exe", {0.5, 0.5})), "1. notepad.exe");
    // Headings count from one, so index 11 shows 12. A rule without a name keeps the number, full
    // stop and space.
    EXPECT_EQ(rule_heading(11, Json::object()), "12. ");
}

TEST(RuleDestination, TheZoneThePointDesignates) {
    const Json columns = grid(2, 1);
    const Json quadrants = grid(2, 2);
    // The second zone ends at 0.95 both ways, so the point (0.98, 0.99) is in neither. The centres
    // are (0.2, 0.2) and (0.75, 0.75), and the second is nearer.
    const Json corners = Json::array({Rect{0, 0, 0.4, 0.4}.to_json(), Rect{0.55, 0.55, 0.4, 0.4}.to_json()});
    struct Case {
        const char* what;
        // A reference, yet the temporary empty array in the "no zones" case stays valid: brace
        // initialisation extends its life to that of cases.
        const Json& zones;
        Json target;
        std::string shown;
    };
    const Case cases[] = {
        {"inside the right column", columns, Json::array({0.75, 0.5}), "Zone 2"},
        // On the shared edge of two right-hand zones the smaller top wins.
        {"two columns' point on a 2 x 2 grid", quadrants, Json::array({0.75, 0.5}), "Zone 2"},
        {"a point in no zone: the nearest centre", corners, Json::array({0.98, 0.99}), "Zone 2"},
        {"no zones", Json::array(), Json::array({0.5, 0.5}), ""},
        {"no readable target", columns, Json("left"), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(rule_destination(c.zones, rule("x", c.target)), c.shown) << c.what;
    // A missing target must give the same empty text as an unreadable one.
    Json without = rule("x", {0.5, 0.5});
    without.erase("target");
    EXPECT_EQ(rule_destination(columns, without), "");
}

TEST(ZoneChoices, NameEveryZoneAndReadBackTheNumberAtTheEnd) {
    EXPECT_EQ(zone_choices(3), (std::vector<std::string>{"Zone 1", "Zone 2", "Zone 3"}));
    EXPECT_TRUE(zone_choices(0).empty());
    EXPECT_EQ(zone_of_choice("Zone 1"), 0u);
    EXPECT_EQ(zone_of_choice("Zone 12"), 11u);
    // A label without a number and the number 0 both give no zone; 0 must not wrap round to a huge
    // unsigned index.
    EXPECT_EQ(zone_of_choice("Zone"), std::nullopt);
    EXPECT_EQ(zone_of_choice("Zone 0"), std::nullopt);
    EXPECT_EQ(zone_of_choice(""), std::nullopt);
}

TEST(ZoneCentreTarget, TheCentreInNormalisedSpace) {
    EXPECT_EQ(zone_centre_target(grid(2, 1), 1), Json::array({0.75, 0.5}));
    // Zones run row by row, so index 2 is the lower left quarter, with its centre at (0.25, 0.75).
    EXPECT_EQ(zone_centre_target(grid(2, 2), 2), Json::array({0.25, 0.75}));
    // Two zones have indexes 0 and 1, so 2 is refused instead of giving a made-up point.
    EXPECT_THROW(zone_centre_target(grid(2, 1), 2), ValidationError);
}

}  // namespace
}  // namespace tessiva
