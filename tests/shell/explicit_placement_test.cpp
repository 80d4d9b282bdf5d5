// Placing a window once, remembering its program and reapplying a rule.
#include <gtest/gtest.h>

#include "shell/controller_fixture.h"

namespace tessiva::test {
namespace {

const char* const WINDOW_GONE = "That window is no longer available. Refresh the list.";
const char* const NO_IDENTITY = "Windows did not provide this program\u2019s identity. You can still place it once.";
const char* const ENABLE_FIRST = "Enable this rule before reapplying it.";
const char* const NO_WINDOW_OPEN = "This program has no ordinary window open. The rule applies when it opens.";

// A desktop with one window of program 200 that existed at start-up.
struct Scene : ControllerHarness {
    explicit Scene(std::optional<Json> zones = std::nullopt) : ControllerHarness(std::move(zones)) {
        // The window has to exist before baseline() runs so that it counts as already present. A
        // window opened later, such as the fresh one in the two-column test, is treated as new and
        // gets its rule without a reapply.
        window = open({2100, 100, 400, 300}, 200);
        controller->baseline();
    }
    WindowHandle window;
};

TEST(Assign, PlacingOnceSavesNothing) {
    Scene h;
    EXPECT_TRUE(h.controller->assign(h.window, 2));
    EXPECT_TRUE(h.in_zone(h.window, 2));
    // Zone arguments count from zero while status texts count from one, so index 2 is reported as
    // zone 3.
    EXPECT_EQ(h.status(h.window), "Opened in zone 3.");
    EXPECT_TRUE(h.rules().empty());
    EXPECT_EQ(h.store.writes, 0);
    EXPECT_FALSE(h.controller->manual.contains(h.window));
}

TEST(Assign, PlacingOnceLetsGoOfAKeptWindow) {
    Scene h;
    h.add_rule(rule(200, 0.25, 0.25, true));
    // Adding the rule does not by itself hold a window that was open at start-up; the reapply
    // creates the hold that assign() must then end.
    h.controller->reapply(program_of(200));
    ASSERT_EQ(h.keep(h.window), "kept");
    EXPECT_TRUE(h.controller->assign(h.window, 3));
    EXPECT_EQ(h.keep(h.window), "released");
    EXPECT_EQ(h.status(h.window), "Opened in zone 4.");
    // The rule still targets the top left zone, index 0. Two seconds of ticks would let a leftover
    // hold pull the window back there, so finding it in index 3 afterwards shows that the hold has
    // ended.
    h.run_ticks(2.0);
    EXPECT_TRUE(h.in_zone(h.window, 3));
}

TEST(Assign, AWindowThatIsGoneIsReported) {
    Scene h;
    h.desktop.destroy(h.window);
    // The last two arguments ask to remember the program and to keep the window. Even with both
    // set, a vanished window must not leave a rule behind.
    EXPECT_FALSE(h.controller->assign(h.window, 0, true, true));
    EXPECT_EQ(h.views.last_notice(), WINDOW_GONE);
    EXPECT_TRUE(h.rules().empty());
}

TEST(Assign, AWindowThatRefusesTheZoneReportsIt) {
    Scene h;
    // The minimum size is larger than the zone, so the simulated window cannot take the zone's
    // bounds and the placement fails.
    h.desktop.window(h.window).min = {1500, 900};
    EXPECT_FALSE(h.controller->assign(h.window, 0));
    EXPECT_EQ(h.status(h.window), "This window refused placement. Try a larger zone or place it manually.");
}

// List order is priority order, so the new rule has to go behind the one for program 300, which
// must come through unchanged.
TEST(Remember, ANewProgramIsAppendedWithTheLowestPriority) {
    Scene h;
    h.add_rule(rule(300, 0.25, 0.25, false));
    EXPECT_TRUE(h.controller->assign(h.window, 3, true));
    ASSERT_EQ(h.rules().size(), 2u);
    EXPECT_EQ(h.rules()[0], rule(300, 0.25, 0.25, false));
    const Json& added = h.rules()[1];
    EXPECT_EQ(added.at("program"), program_of(200));
    EXPECT_EQ(added.at("name"), "prog");
    // A rule stores the zone's centre as fractions of the area, not its index. Index 3 is the
    // lower right cell of the two by two grid, with its centre at 0.75 across and 0.75 down.
    EXPECT_EQ(added.at("target"), Json::array({0.75, 0.75}));
    EXPECT_EQ(added.at("enabled"), true);
    EXPECT_EQ(added.at("keep"), false);
    EXPECT_EQ(h.store.writes, 1);
    EXPECT_EQ(h.store.written.at("program_rules"), h.rules());
    EXPECT_TRUE(h.in_zone(h.window, 3));
    EXPECT_EQ(h.keep(h.window), "<none>");
}

TEST(Remember, AnExistingRuleEvenDisabledIsUpdatedInPlace) {
    // Both starting states must give the same result, because remembering a program also enables
    // its rule again.
    for (bool enabled : {true, false}) {
        Scene h;
        h.add_rule(rule(300, 0.25, 0.25, false));
        Json own = rule(200, 0.25, 0.25, false, enabled);
        own["program"] = "C:/Programs/P200.EXE";  // another spelling of the same key
        h.add_rule(own);
        // With a neighbour on each side, the test can tell an update in place from a removal
        // followed by an append, which would move the rule from position 1 to position 2.
        h.add_rule(rule(301, 0.25, 0.25, false));
        EXPECT_TRUE(h.controller->assign(h.window, 1, true, true));
        ASSERT_EQ(h.rules().size(), 3u);
        const Json& updated = h.rules()[1];
        // The stored spelling survives the update; only the matching ignores the differences in
        // case and slashes.
        EXPECT_EQ(updated.at("program"), "C:/Programs/P200.EXE");
        EXPECT_EQ(updated.at("target"), Json::array({0.75, 0.25}));
        EXPECT_EQ(updated.at("enabled"), true);
        EXPECT_EQ(updated.at("keep"), true);
        EXPECT_EQ(h.rules()[2].at("program"), program_of(301));
        EXPECT_EQ(h.keep(h.window), "kept");
        EXPECT_TRUE(h.in_zone(h.window, 1));
    }
}

TEST(Remember, KeepTakesTheZoneTheAllocationGives) {
    struct Case {
        Json zones;
        // Also the result expected from assign(), which reports failure when the window ends up
        // waiting.
        bool held;
        int zone;  // where the window ends up when held
    };
    // Program 300 comes first in the list and holds index 0. In the two by two grid the newcomer
    // asks for index 0 and is given index 1, shown as zone 2. In the single-zone grid nothing is
    // left, so it waits.
    for (const Case& c : {Case{grid(2, 2), true, 1}, Case{grid(1, 1), false, -1}}) {
        Scene h(c.zones);
        h.add_rule(rule(300, 0.25, 0.25, true));
        const WindowHandle higher = h.open({2100, 100, 400, 300}, 300);
        h.controller->reapply(program_of(300));
        ASSERT_TRUE(h.in_zone(higher, 0));
        EXPECT_EQ(h.controller->assign(h.window, 0, true, true), c.held);
        if (c.held) {
            EXPECT_TRUE(h.in_zone(h.window, c.zone));
            EXPECT_EQ(h.status(h.window), "Keeping in zone 2.");
        } else {
            EXPECT_EQ(h.keep(h.window), "waiting");
            EXPECT_EQ(h.status(h.window), "No sticky slot available at this priority; free to move.");
        }
        // The newcomer must never displace the holder with the higher priority, whichever way its
        // own request ended.
        EXPECT_TRUE(h.in_zone(higher, 0));
    }
}

TEST(Remember, WithoutAProgramIdentityNothingIsSavedButPlacingOnceWorks) {
    Scene h;
    h.desktop.anonymous.insert(200);
    const Rect before = h.where(h.window);
    // Asking to remember fails as a whole: no rule, no write and no movement. The plain placement
    // below then succeeds on the same window.
    EXPECT_FALSE(h.controller->assign(h.window, 1, true, true));
    EXPECT_EQ(h.views.last_notice(), NO_IDENTITY);
    EXPECT_TRUE(h.rules().empty());
    EXPECT_EQ(h.store.writes, 0);
    EXPECT_EQ(h.where(h.window), before);
    EXPECT_TRUE(h.controller->assign(h.window, 1));
    EXPECT_TRUE(h.in_zone(h.window, 1));
}

TEST(Remember, AFailedSaveKeepsTheRuleAndStillPlacesTheWindow) {
    Scene h;
    h.store.fail = true;
    EXPECT_TRUE(h.controller->assign(h.window, 0, true));
    ASSERT_EQ(h.rules().size(), 1u);
    EXPECT_EQ(h.rules()[0].at("program"), program_of(200));
    EXPECT_TRUE(h.shell->settings().problem());
    h.store.fail = false;
    // The failed save is retried by a timer. The fake clock also runs timers due exactly at the
    // end of the advance, so moving on by the first retry delay is enough.
    h.time.advance(SettingsStore::FIRST_RETRY_MS);
    EXPECT_EQ(h.store.written.at("program_rules"), h.rules());
}

TEST(Remember, ARuleMadeOnTwoColumnsFindsTheTopRightZoneOfAGrid) {
    Scene h(grid(2, 1));
    h.add_preset("Grid", grid(2, 2));
    ASSERT_TRUE(h.controller->assign(h.window, 1, true));
    // The right column spans the full height, so its centre is 0.75 across and 0.5 down. In the
    // two by two grid that point is 0.25 away from the centres of both right-hand zones, index 1
    // and index 3, and the upper one must win.
    EXPECT_EQ(h.rules()[0].at("target"), Json::array({0.75, 0.5}));
    ASSERT_TRUE(h.shell->select_preset(1));
    const WindowHandle fresh = h.open({2100, 500, 400, 300}, 200);
    h.run_ticks(1.0);
    EXPECT_TRUE(h.in_zone(fresh, 1));
    EXPECT_EQ(h.status(fresh), "Opened in zone 2.");
}

TEST(Reapply, ADisabledRuleIsNotReapplied) {
    Scene h;
    h.add_rule(rule(200, 0.25, 0.25, true));
    h.controller->reapply(program_of(200));
    // A finished move by the user turns the hold into "released", a state that disabling the rule
    // then has to clear.
    h.shell->move_start(h.window, false);
    h.shell->move_end(h.window, false);
    ASSERT_EQ(h.keep(h.window), "released");
    h.edit_rules([&](Json& r) { r[0]["enabled"] = false; });
    h.controller->rules_changed();  // as the view does
    const std::string status = h.status(h.window);
    const std::size_t places = h.desktop.place_calls.size();
    // The window is moved out of its zone so that an unwanted reapply would show in its position
    // as well as in the count of place calls.
    h.desktop.user_set(h.window, {900, 500, 400, 300});
    h.controller->reapply(program_of(200));
    EXPECT_EQ(h.views.last_notice(), ENABLE_FIRST);
    EXPECT_EQ(h.keep(h.window), "<none>");
    EXPECT_EQ(h.status(h.window), status);
    EXPECT_EQ(h.desktop.place_calls.size(), places);
    EXPECT_EQ(h.where(h.window), (Rect{900, 500, 400, 300}));
}

TEST(Reapply, AProgramWithoutAnOpenWindowIsReported) {
    Scene h;
    h.add_rule(rule(400, 0.25, 0.25, true));
    h.controller->reapply(program_of(400));
    EXPECT_EQ(h.views.last_notice(), NO_WINDOW_OPEN);
    // A reapply that finds no window must not leave a hold entry waiting for one.
    EXPECT_TRUE(h.controller->sticky.empty());
}

TEST(Reapply, AnOpeningRulePlacesTheWindowsAndEndsTheirKeep) {
    Scene h;
    h.add_rule(rule(200, 0.25, 0.25, true));
    const WindowHandle second = h.open({2100, 500, 400, 300}, 200);
    h.controller->reapply(program_of(200));
    ASSERT_EQ(h.keep(second), "kept");
    h.edit_rules([&](Json& r) { r[0]["keep"] = false; });
    h.edit_rules([&](Json& r) { r[0]["target"] = Json::array({0.75, 0.75}); });
    // Quotes, backslashes and a trailing space are accepted here, so the argument is normalised
    // before it is matched with the rule.
    h.controller->reapply("\"C:\\Programs\\P200.exe\" ");
    for (WindowHandle w : {h.window, second}) {
        EXPECT_EQ(h.keep(w), "<none>");
        // Both windows share index 3: a rule without keep does not give each window a zone of its
        // own, as holding does.
        EXPECT_TRUE(h.in_zone(w, 3));
        EXPECT_EQ(h.status(w), "Opened in zone 4.");
    }
}

TEST(Reapply, HoldsABlockedWindowAgainWithAFreshHistory) {
    Scene h;
    h.add_rule(rule(200, 0.25, 0.25, true));
    h.controller->reapply(program_of(200));
    // This reference serves only to set up the blocked state. After the reapply the entry is
    // looked up again, so the test does not depend on the old entry surviving.
    KeepState& state = h.controller->sticky.at(h.window);
    state.status = KeepStatus::blocked;
    state.attempts = {1, 2, 3};
    h.desktop.user_set(h.window, {900, 500, 400, 300});
    // Three obstacles are now in place: the blocked status with its attempts, a position outside
    // the zone and the manual mark. One explicit reapply must clear them all.
    h.controller->manual.insert(h.window);
    h.controller->reapply(program_of(200));
    EXPECT_EQ(h.keep(h.window), "kept");
    EXPECT_TRUE(h.controller->sticky.at(h.window).attempts.empty());
    EXPECT_TRUE(h.in_zone(h.window, 0));
    EXPECT_FALSE(h.controller->manual.contains(h.window));
}

}  // namespace
}  // namespace tessiva::test
