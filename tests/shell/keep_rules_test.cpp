// Keep rules: allocation by priority, reconciliation and bounded correction.
#include <gtest/gtest.h>

#include "shell/controller_fixture.h"
#include "shell/shell_test_access.h"

namespace tessiva::test {
namespace {

// The texts pair with the keep state the tests read beside them: NO_SLOT with waiting,
// ENFORCEMENT_OFF with no state at all, the four that begin "Keep stopped" with blocked, and
// RELEASED_BY_YOU with released. They are compared whole, so a change of wording in the controller
// has to be repeated here.
const char* const NO_SLOT = "No sticky slot available at this priority; free to move.";
const char* const ENFORCEMENT_OFF = "Remembered enforcement is off; this window stays where it is.";
const char* const OVERRIDING = "Keep stopped: this program keeps overriding its zone. Reapply to try again.";
const char* const REFUSED_SIZE = "Keep stopped: this window refused the size. Adjust its zone, then Reapply.";
const char* const MOVE_FAILED = "Keep stopped for this window. Reapply to try again.";
const char* const REFUSED_ZONE = "Keep stopped: window refused this zone. Adjust it, then Reapply.";
const char* const RELEASED_BY_YOU = "Released by you \u2014 Reapply to keep it in its zone again.";

// Differs from zone 0, so a window put here counts as drifted in the correction tests; finding it
// still here later shows that nothing moved it back.
const Rect ELSEWHERE{1000, 500, 600, 400};

// Opens windows after the baseline and lets the tick place them.
struct KeepScene : ControllerHarness {
    using ControllerHarness::ControllerHarness;
    WindowHandle opened(std::uint32_t pid, Rect at = {2100, 100, 400, 300}) { return open(at, pid); }
    // One second leaves time for the two scans a new window needs: the first sees it, a later one
    // places it.
    void settle() { run_ticks(1.0); }
};

// In the 2 x 2 grid, with gaps ignored, the zone centres lie at 0.25 and 0.75 on each axis. The
// second rule's point (0.3, 0.3) is nearest to zone 0, which the first rule already holds, so it
// must fall back to another zone. Status texts count zones from 1, in_zone from 0.
TEST(KeepAllocation, TheHigherProgramHoldsTheSharedZoneTheOtherTakesTheNearestFreeOne) {
    KeepScene h;
    h.add_rule(rule(200, 0.25, 0.25, true));
    h.add_rule(rule(201, 0.3, 0.3, true));
    h.controller->baseline();
    const WindowHandle high = h.opened(200);
    const WindowHandle low = h.opened(201);
    h.settle();
    EXPECT_TRUE(h.in_zone(high, 0));
    EXPECT_EQ(h.status(high), "Keeping in zone 1.");
    // Zones 1 and 2 are equally near (0.3, 0.3); the smaller top wins.
    EXPECT_TRUE(h.in_zone(low, 1));
    EXPECT_EQ(h.status(low), "Keeping in zone 2.");
}

TEST(KeepAllocation, WithoutAFreeZoneTheLowerProgramWaitsWhereItIs) {
    KeepScene h(grid(1, 1));
    h.add_rule(rule(200, 0.5, 0.5, true));
    h.add_rule(rule(201, 0.5, 0.5, true));
    h.controller->baseline();
    const WindowHandle high = h.opened(200);
    const WindowHandle low = h.opened(201, {50, 60, 400, 300});
    h.settle();
    EXPECT_TRUE(h.in_zone(high, 0));
    EXPECT_EQ(h.keep(low), "waiting");
    EXPECT_EQ(h.status(low), NO_SLOT);
    EXPECT_EQ(h.where(low), (Rect{50, 60, 400, 300}));
    // An unchanged rectangle alone could also mean moved and put back; the zero count shows that
    // the waiting window was never placed.
    EXPECT_EQ(h.desktop.places_of(low), 0);
}

TEST(KeepAllocation, MovingARuleReordersTheZones) {
    struct Case {
        Json zones;
        bool demoted_moves;  // else it starts waiting
    };
    // The 2 x 2 grid leaves the demoted program another zone to move to; the single zone leaves it
    // none.
    for (const Case& c : {Case{grid(2, 2), true}, Case{grid(1, 1), false}}) {
        KeepScene h(c.zones);
        h.add_rule(rule(200, 0.25, 0.25, true));
        h.add_rule(rule(201, 0.25, 0.25, true));
        h.controller->baseline();
        const WindowHandle first = h.opened(200);
        const WindowHandle second = h.opened(201);
        h.settle();
        ASSERT_TRUE(h.in_zone(first, 0));
        // The order of the rules array is the priority, so swapping two entries is all that a
        // reorder does.
        h.edit_rules([](Json& r) { std::swap(r[0], r[1]); });  // "Down" on the first rule
        // Reconciles within the call: no tick runs between here and the checks.
        h.controller->rules_changed();
        EXPECT_TRUE(h.in_zone(second, 0));
        EXPECT_EQ(h.status(second), "Keeping in zone 1.");
        if (c.demoted_moves) {
            EXPECT_TRUE(h.in_zone(first, 1));
            EXPECT_EQ(h.status(first), "Keeping in zone 2.");
        } else {
            EXPECT_EQ(h.keep(first), "waiting");
            EXPECT_EQ(h.status(first), NO_SLOT);
            // Both windows now overlap in zone 0. Losing a slot ends the keeping but does not move
            // the window.
            EXPECT_TRUE(h.in_zone(first, 0));  // left where it was
        }
    }
}

// Zones are allocated to programs, not to windows, so the second window finds zone 3 shared rather
// than taken, though three others are free.
TEST(KeepAllocation, AllWindowsOfAProgramShareItsZone) {
    KeepScene h;
    h.add_rule(rule(200, 0.75, 0.75, true));
    h.controller->baseline();
    const WindowHandle a = h.opened(200);
    const WindowHandle b = h.opened(200, {300, 300, 500, 500});
    h.settle();
    EXPECT_TRUE(h.in_zone(a, 3));
    EXPECT_TRUE(h.in_zone(b, 3));
    EXPECT_EQ(h.status(b), "Keeping in zone 4.");
}

TEST(KeepAllocation, AHiddenKeepWindowLendsItsZoneUntilItComesBack) {
    KeepScene h(grid(1, 1));
    h.add_rule(rule(200, 0.5, 0.5, true));
    h.add_rule(rule(201, 0.5, 0.5, true));
    h.controller->baseline();
    const WindowHandle high = h.opened(200);
    const WindowHandle low = h.opened(201);
    h.settle();
    ASSERT_EQ(h.status(low), NO_SLOT);
    // A minimized window stops claiming its zone, so the lower rule gets it at a following scan.
    // Restoring the window reverses this: priority counts again, and the lower program goes back
    // to waiting even though it was already kept there.
    h.desktop.minimize(high);
    h.run_ticks(0.5);
    EXPECT_EQ(h.keep(low), "kept");
    EXPECT_TRUE(h.in_zone(low, 0));
    h.desktop.show_window(high, ShowCommand::restore);
    h.run_ticks(0.5);
    EXPECT_EQ(h.keep(high), "kept");
    EXPECT_TRUE(h.in_zone(high, 0));
    EXPECT_EQ(h.keep(low), "waiting");
    EXPECT_EQ(h.status(low), NO_SLOT);
}

TEST(KeepAllocation, AWindowThatRefusesItsZoneIsBlockedAndFreesIt) {
    KeepScene h(grid(1, 1));
    h.add_rule(rule(200, 0.5, 0.5, true));
    h.add_rule(rule(201, 0.5, 0.5, true));
    h.controller->baseline();
    SimWindow stubborn;
    stubborn.pid = 200;
    // A minimum size that the only zone cannot meet, so the refusal is known before any move is
    // tried.
    stubborn.min = {2500, 1500};
    const WindowHandle high = h.open_window(stubborn);
    const WindowHandle low = h.opened(201);
    h.run_ticks(0.75);  // both placed in one scan: the high one fails, the low one waits
    EXPECT_EQ(h.keep(high), "blocked");
    EXPECT_EQ(h.status(high), REFUSED_ZONE);
    h.run_ticks(0.4);  // the next scan hands the zone on
    EXPECT_EQ(h.keep(low), "kept");
    EXPECT_TRUE(h.in_zone(low, 0));
    // Several more scans pass, to show that a blocked window neither claims the zone back nor is
    // tried again.
    h.run_ticks(3.0);
    EXPECT_EQ(h.keep(high), "blocked");
    EXPECT_EQ(h.desktop.places_of(high), 0);  // refused before any move, never retried
}

// A program that puts its window back after every correction.
TEST(KeepCorrection, AProgramThatAlwaysPushesBackIsBlockedAfterThreeCorrections) {
    KeepScene h;
    h.add_rule(rule(200, 0.25, 0.25, true));
    h.controller->baseline();
    const WindowHandle hwnd = h.opened(200);
    h.settle();
    ASSERT_EQ(h.keep(hwnd), "kept");
    const std::size_t placed = h.desktop.place_calls.size();
    // From here on the simulated window returns to ELSEWHERE after each placement, so every
    // correction is undone.
    h.desktop.stubborn[hwnd] = ELSEWHERE;

    while (h.keep(hwnd) == "kept" && h.now() < 200000) h.run_ticks(0.03);
    const double blocked_at = h.now();
    ASSERT_EQ(h.keep(hwnd), "blocked");
    ASSERT_EQ(h.desktop.place_calls.size(), placed + 3);
    const double first = h.desktop.place_times[placed];
    // The waits after each correction double: 0.35, 0.7 and 1.4 s. Counted from the first
    // correction, the second comes at 0.35, the third at 0.35 + 0.7 = 1.05, and the block at 1.05
    // + 1.4 = 2.45. The tolerances grow because each step can be late by about one 30 ms tick.
    EXPECT_NEAR(h.desktop.place_times[placed + 1] - first, 0.35, 0.04);
    EXPECT_NEAR(h.desktop.place_times[placed + 2] - first, 1.05, 0.08);
    EXPECT_NEAR(blocked_at - first, 2.45, 0.12);
    for (std::size_t i = placed; i < placed + 3; ++i) EXPECT_FALSE(h.desktop.place_calls[i].restore);
    EXPECT_EQ(h.status(hwnd), OVERRIDING);
    EXPECT_EQ(h.views.last_notice(), OVERRIDING);

    // Longer than the 8 s in which corrections are counted, so a block does not lapse when the old
    // attempts grow stale.
    h.run_ticks(10.0);
    EXPECT_EQ(h.desktop.place_calls.size(), placed + 3);
    EXPECT_EQ(h.where(hwnd), ELSEWHERE);
}

TEST(KeepCorrection, ExactScanTimesGiveTheDocumentedBackOff) {
    KeepScene h;
    h.add_rule(rule(200, 0.25, 0.25, true));
    h.controller->baseline();
    const WindowHandle hwnd = h.opened(200);
    // The first scan only notices the window; the second, 0.4 s later, places it. Scanning by hand
    // keeps the ticks from adding their own corrections to the exact times below.
    h.controller->scan(true);
    h.advance(0.4);
    h.controller->scan(true);
    ASSERT_EQ(h.keep(hwnd), "kept");
    // A reference, not a copy, so the checks below see what each later call to correct changes.
    const KeepState& state = h.controller->sticky.at(hwnd);
    EXPECT_NEAR(state.next - h.now(), 0.35, 1e-9);  // no correction right after placing

    // current: the scan's snapshot records, which correction updates.
    auto drift_and_correct = [&](double at) {
        h.desktop.user_set(hwnd, ELSEWHERE);
        // No scan runs between the steps, so the snapshot would still show the window in its zone
        // and correct would find no drift.
        h.controller->snapshots.at(0).rect = ELSEWHERE;
        std::unordered_map<WindowHandle, WindowSnapshot*> current{{hwnd, &h.controller->snapshots.at(0)}};
        // The time is passed in and the harness clock stands still, which is why the waits can be
        // checked to 1e-9.
        h.controller->correct(at, current);
    };
    const double t0 = state.next;
    drift_and_correct(t0);
    EXPECT_EQ(state.attempts.size(), 1u);
    EXPECT_NEAR(state.next - t0, 0.35, 1e-9);
    EXPECT_TRUE(h.in_zone(hwnd, 0));
    EXPECT_EQ(h.controller->snapshots.at(0).rect, h.zone(0));
    EXPECT_EQ(h.shell->managed().at(hwnd), h.zone(0));
    // Before t0 + 0.35 the drift is left alone and does not count as an attempt.
    drift_and_correct(t0 + 0.2);  // backing off
    EXPECT_EQ(state.attempts.size(), 1u);
    // Exactly the due time, which already counts as due.
    drift_and_correct(t0 + 0.35);
    EXPECT_NEAR(state.next - (t0 + 0.35), 0.7, 1e-9);
    drift_and_correct(t0 + 1.05);
    EXPECT_NEAR(state.next - (t0 + 1.05), 1.4, 1e-9);
    EXPECT_EQ(state.attempts.size(), 3u);
    // Three attempts lie within the last 8 s, so this drift blocks the window instead of starting
    // a fourth.
    drift_and_correct(t0 + 2.45);
    EXPECT_EQ(h.keep(hwnd), "blocked");
    // A blocked window gives up its zone, so the allocation has to run again for a lower program
    // to get it.
    EXPECT_TRUE(h.controller->needs_reconcile);
}

// Corrections fall at about 0, 3, 6 and 8.5 s. At 8.5 the one at 0 is over 8 s old and is dropped,
// so only two earlier ones count and the fourth is allowed, leaving three on record: 3, 6 and 8.5.
TEST(KeepCorrection, OldCorrectionsLeaveTheEightSecondWindow) {
    KeepScene h;
    h.add_rule(rule(200, 0.25, 0.25, true));
    h.controller->baseline();
    const WindowHandle hwnd = h.opened(200);
    h.settle();
    const std::size_t placed = h.desktop.place_calls.size();
    // Drifts 3 s apart: the fourth correction comes more than 8 s after the first.
    for (double wait : {3.0, 3.0, 2.5, 0.5}) {
        h.desktop.user_set(hwnd, ELSEWHERE);
        h.run_ticks(wait);
        ASSERT_EQ(h.keep(hwnd), "kept");
        EXPECT_TRUE(h.in_zone(hwnd, 0));
    }
    EXPECT_EQ(h.desktop.place_calls.size(), placed + 4);
    EXPECT_EQ(h.controller->sticky.at(hwnd).attempts.size(), 3u);
    // A fifth drift at once still has three corrections within 8 s.
    h.desktop.user_set(hwnd, ELSEWHERE);
    // The drift comes at about 9 s, and 2.5 s outlasts the longest back-off of 1.4 s, so the block
    // falls while the correction at 3 s still counts.
    h.run_ticks(2.5);
    EXPECT_EQ(h.keep(hwnd), "blocked");
}

// With 3 s between drifts, each one finds at most two earlier corrections within 8 s, those 3 and
// 6 s old, so the limit of three is not reached however long this goes on.
TEST(KeepCorrection, AProgramThatDriftsRarelyIsCorrectedIndefinitely) {
    KeepScene h;
    h.add_rule(rule(200, 0.25, 0.25, true));
    h.controller->baseline();
    const WindowHandle hwnd = h.opened(200);
    h.settle();
    const std::size_t placed = h.desktop.place_calls.size();
    for (int i = 0; i < 12; ++i) {
        h.desktop.user_set(hwnd, ELSEWHERE);
        h.run_ticks(3.0);
    }
    EXPECT_EQ(h.keep(hwnd), "kept");
    EXPECT_EQ(h.desktop.place_calls.size(), placed + 12);
    EXPECT_TRUE(h.in_zone(hwnd, 0));
}

TEST(KeepCorrection, AWindowThatTakesTheMoveButNotTheSizeIsBlockedAtOnce) {
    KeepScene h;
    h.add_rule(rule(200, 0.25, 0.25, true));
    h.controller->baseline();
    const WindowHandle hwnd = h.opened(200);
    h.settle();
    const std::size_t placed = h.desktop.place_calls.size();
    // The window now accepts a new position but keeps its size. Trying again could not help, so
    // one correction is enough to block it, without the back-off series.
    h.desktop.window(hwnd).fixed_size = true;
    h.desktop.user_set(hwnd, {700, 400, 300, 200});
    h.run_ticks(2.0);
    EXPECT_EQ(h.keep(hwnd), "blocked");
    EXPECT_EQ(h.status(hwnd), REFUSED_SIZE);
    EXPECT_EQ(h.views.last_notice(), REFUSED_SIZE);
    EXPECT_EQ(h.desktop.place_calls.size(), placed + 1);
}

TEST(KeepCorrection, AMoveThatFailsBlocksWithANotice) {
    KeepScene h;
    h.add_rule(rule(200, 0.25, 0.25, true));
    h.controller->baseline();
    const WindowHandle hwnd = h.opened(200);
    h.settle();
    h.desktop.window(hwnd).fail_place = true;
    h.desktop.user_set(hwnd, ELSEWHERE);
    h.run_ticks(2.0);
    EXPECT_EQ(h.keep(hwnd), "blocked");
    EXPECT_EQ(h.status(hwnd), MOVE_FAILED);
    EXPECT_EQ(h.views.last_notice(), MOVE_FAILED);
}

TEST(KeepCorrection, AWindowWithoutPlacementRecordIsReleased) {
    KeepScene h;
    h.add_rule(rule(200, 0.25, 0.25, true));
    h.controller->baseline();
    const WindowHandle hwnd = h.opened(200);
    h.settle();
    // Without these two records there is no rectangle to return the window to, so correction lets
    // go of it instead of guessing one from the rule.
    ShellTestAccess::placements(*h.shell).erase(hwnd);
    ShellTestAccess::managed(*h.shell).erase(hwnd);
    h.desktop.user_set(hwnd, ELSEWHERE);
    h.run_ticks(1.0);
    EXPECT_EQ(h.keep(hwnd), "released");
    EXPECT_EQ(h.status(hwnd), RELEASED_BY_YOU);
    EXPECT_EQ(h.where(hwnd), ELSEWHERE);
}

TEST(KeepCorrection, NothingIsCorrectedWhileAWindowIsBeingDraggedOrResized) {
    struct Case {
        const char* name;
        std::function<void(KeepScene&, WindowHandle)> hold, let_go;
    };
    const std::vector<Case> cases = {
        {"gap-protected resize", [](KeepScene& h, WindowHandle w) { ShellTestAccess::dragging(*h.shell) = w; },
         [](KeepScene& h, WindowHandle) { ShellTestAccess::dragging(*h.shell).reset(); }},
        {"drag gesture", [](KeepScene& h, WindowHandle w) { h.gesture_window = w; },
         [](KeepScene& h, WindowHandle) { h.gesture_window.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeepScene h;
        h.add_rule(rule(200, 0.25, 0.25, true));
        h.controller->baseline();
        const WindowHandle kept = h.opened(200);
        const WindowHandle other = h.opened(300);
        h.settle();
        h.desktop.user_set(kept, ELSEWHERE);
        // The window being held is not the kept one: a drag anywhere suspends correction for all
        // windows, and the drift is picked up once it ends.
        c.hold(h, other);
        h.run_ticks(1.5);
        EXPECT_EQ(h.where(kept), ELSEWHERE);
        c.let_go(h, other);
        h.run_ticks(0.5);
        EXPECT_TRUE(h.in_zone(kept, 0));
    }
}

TEST(KeepCorrection, AHeldWindowReturnsToWhereItWasPlacedNotToTheEditedPreset) {
    KeepScene h;
    h.add_rule(rule(200, 0.25, 0.25, true));
    h.controller->baseline();
    const WindowHandle hwnd = h.opened(200);
    h.settle();
    const Rect placed_at = h.zone(0);
    // Only the stored preset changes; neither a preset switch nor a rule change is announced, so
    // the kept window is not placed anew.
    edit_settings(*h.shell, [&](Json& d) { d["layouts"]["My workspace"]["gap"] = 60; });
    // If the edit left zone 0 unchanged, the final check could not tell the remembered rectangle
    // from the new one.
    ASSERT_NE(h.zone(0), placed_at);
    h.desktop.user_set(hwnd, ELSEWHERE);
    h.run_ticks(1.0);
    EXPECT_EQ(h.where(hwnd), placed_at);
}

TEST(KeepRelease, AKeptWindowTheUserDragsAwayStaysUntilReapplied) {
    KeepScene h;
    h.add_rule(rule(200, 0.25, 0.25, true));
    h.controller->baseline();
    const WindowHandle hwnd = h.opened(200);
    h.settle();
    // The move_start and move_end pair marks the move as the user's and releases the window. The
    // same user_set without it counts as drift and is corrected.
    h.shell->move_start(hwnd, false);
    h.desktop.user_set(hwnd, ELSEWHERE);
    h.shell->move_end(hwnd, false);
    h.run_ticks(3.0);
    EXPECT_EQ(h.keep(hwnd), "released");
    EXPECT_EQ(h.status(hwnd), RELEASED_BY_YOU);
    EXPECT_EQ(h.where(hwnd), ELSEWHERE);

    h.controller->reapply(program_of(200));
    EXPECT_EQ(h.keep(hwnd), "kept");
    EXPECT_TRUE(h.in_zone(hwnd, 0));
    EXPECT_EQ(h.status(hwnd), "Keeping in zone 1.");
    // Reapplying starts with a clean count, so earlier corrections do not bring the next block
    // closer.
    EXPECT_TRUE(h.controller->sticky.at(hwnd).attempts.empty());
}

TEST(KeepRules, SwitchingKeepOrTheRuleOffLetsEveryWindowGoWhereItIs) {
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
    };
    const std::vector<Case> cases = {
        {"Keep off", [](Json& rules) { rules[0]["keep"] = false; }},
        {"Enabled off", [](Json& rules) { rules[0]["enabled"] = false; }},
        {"rule removed", [](Json& rules) { rules.erase(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeepScene h;
        h.add_rule(rule(200, 0.25, 0.25, true));
        h.controller->baseline();
        const WindowHandle a = h.opened(200);
        const WindowHandle b = h.opened(200);
        h.settle();
        h.shell->move_start(b, false);  // a released state goes too
        h.shell->move_end(b, false);
        const std::size_t placed = h.desktop.place_calls.size();
        h.edit_rules(c.change);
        // The states are dropped within this call; the drift and ticks that follow show that
        // nothing puts the window back later.
        h.controller->rules_changed();
        for (WindowHandle w : {a, b}) {
            EXPECT_EQ(h.keep(w), "<none>");
            EXPECT_EQ(h.status(w), ENFORCEMENT_OFF);
        }
        h.desktop.user_set(a, ELSEWHERE);
        h.run_ticks(2.0);
        EXPECT_EQ(h.where(a), ELSEWHERE);
        EXPECT_EQ(h.desktop.place_calls.size(), placed);
    }
}

TEST(KeepRules, CorrectionDropsTheStateOfARuleSwitchedOffUnannounced) {
    KeepScene h;
    h.add_rule(rule(200, 0.25, 0.25, true));
    h.controller->baseline();
    const WindowHandle hwnd = h.opened(200);
    h.settle();
    // rules_changed is deliberately not called: correction has to look at the rule itself before
    // it moves anything.
    h.edit_rules([&](Json& r) { r[0]["keep"] = false; });
    h.desktop.user_set(hwnd, ELSEWHERE);
    h.controller->scan(true);  // the scan's correction sees it first
    EXPECT_EQ(h.keep(hwnd), "<none>");
    EXPECT_EQ(h.where(hwnd), ELSEWHERE);
}

TEST(KeepPresets, SwitchingPresetsReplacesKeptWindowsOnly) {
    KeepScene h;
    h.add_preset("Columns", grid(2, 1));
    h.add_rule(rule(200, 0.25, 0.25, true));
    h.add_rule(rule(201, 0.75, 0.75, true));
    h.add_rule(rule(202, 0.75, 0.25, true));
    h.controller->baseline();
    const WindowHandle kept = h.opened(200);
    const WindowHandle released = h.opened(201);
    const WindowHandle blocked = h.opened(202);
    h.settle();
    h.shell->move_start(released, false);
    h.shell->move_end(released, false);
    // Set directly, since only the state matters here, not how the window came to be blocked.
    h.controller->sticky.at(blocked).status = KeepStatus::blocked;
    const Rect released_at = h.where(released), blocked_at = h.where(blocked);

    ASSERT_TRUE(h.shell->select_preset(1));
    EXPECT_TRUE(h.in_zone(kept, 0));  // zone 0 of the two columns: same index, new place
    EXPECT_EQ(h.status(kept), "Keeping in zone 1.");
    // The placement record carries the layout it was made with, so it has to change along with the
    // preset.
    EXPECT_EQ(h.shell->placements().at(kept).layout.at("zones"), grid(2, 1));
    EXPECT_EQ(h.where(released), released_at);
    EXPECT_EQ(h.where(blocked), blocked_at);
}

TEST(KeepSuspension, ReconciliationWaitsWhileManagementIsPaused) {
    KeepScene h;
    h.add_rule(rule(200, 0.25, 0.25, true));
    h.controller->baseline();
    const WindowHandle hwnd = h.open({2100, 100, 400, 300}, 200);
    // A single scan makes the window known without placing it, so the pause comes before its first
    // placement.
    h.controller->scan(true);
    h.shell->pause();
    h.controller->reapply(program_of(200));
    EXPECT_EQ(h.keep(hwnd), "waiting");
    // No status text tells this wait, caused by the pause, from the wait for a free zone, which
    // shows NO_SLOT.
    EXPECT_EQ(h.status(hwnd), "<none>");
    EXPECT_TRUE(h.desktop.place_calls.empty());
    h.controller->rules_changed();
    EXPECT_EQ(h.keep(hwnd), "waiting");
    // pause is a toggle: this second call resumes management, and the next rules_changed does the
    // placing that was held back.
    h.shell->pause();
    h.controller->rules_changed();
    EXPECT_EQ(h.keep(hwnd), "kept");
    EXPECT_TRUE(h.in_zone(hwnd, 0));
}

}  // namespace
}  // namespace tessiva::test
