// Scanning, discovery, the settle delay and automatic placement of new windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "shell/controller_fixture.h"
#include "shell/shell_test_access.h"

namespace tessiva::test {
namespace {

// The controller's status texts are compared as whole strings, so a reworded sentence in the
// controller has to be changed here as well.
const char* const COULD_NOT_PLACE = "This window could not be placed. Other windows remain available.";
const char* const REFUSED = "This window refused placement. Try a larger zone or place it manually.";
const char* const NOT_READY = "This window was not ready to be placed in time, so it stays where it opened.";

// Four ways a window can exist at start-up without being an ordinary visible one, or while being
// one. The baseline has to remember the untitled, minimised and hidden windows too; otherwise each
// would look newly opened once it gets its title or is shown.
TEST(ControllerBaseline, WindowsThatExistAtStartUpAreNeverPlaced) {
    ControllerHarness h;
    const WindowHandle plain = h.open({50, 50, 500, 400});
    SimWindow untitled;
    untitled.title = "";  // not ordinary yet, gets a title later
    const WindowHandle later_titled = h.open_window(untitled);
    const WindowHandle minimized = h.open({900, 100, 500, 400});
    h.desktop.minimize(minimized);
    SimWindow hidden;
    hidden.eligible = false;  // hidden at start-up
    const WindowHandle shown_later = h.open_window(hidden);
    // Must follow the opening of all four windows: what exists at this call counts as known, and
    // what appears later counts as new.
    h.controller->baseline();

    h.run_ticks(1.0);
    h.desktop.window(later_titled).title = "Now titled";
    h.desktop.show_window(minimized, ShowCommand::restore);
    h.desktop.window(shown_later).eligible = true;
    // Moving a known window must not make it count as new either.
    h.desktop.user_set(plain, {60, 60, 500, 400});
    h.run_ticks(3.0);

    EXPECT_TRUE(h.desktop.place_calls.empty());
    EXPECT_TRUE(h.controller->pending.empty());
    // By now the hidden window has become eligible and the untitled one has its title, so all four
    // are in the last snapshot list and still none was queued or placed.
    EXPECT_EQ(h.controller->snapshots.size(), 4u);
    for (WindowHandle hwnd : {plain, later_titled, minimized, shown_later}) EXPECT_EQ(h.status(hwnd), "<none>");
}

// With no explicit baseline, the first scan has to act as one. The two later scans leave enough
// time for discovery and placement, so an existing window wrongly taken for new would show up in
// place_calls.
TEST(ControllerBaseline, AScanBeforeTheBaselineTakesIt) {
    ControllerHarness h;
    const WindowHandle existing = h.open();
    h.controller->scan();
    EXPECT_TRUE(h.controller->baselined);
    EXPECT_TRUE(h.controller->pending.empty());
    h.scan_after();
    h.scan_after();
    EXPECT_TRUE(h.desktop.place_calls.empty());
    // The seen map stores the owning process id per handle; 100 is the default pid of open().
    EXPECT_EQ(h.controller->seen.at(existing), 100u);
}

// The count of snapshots shows whether a scan really looked. After the baseline, 0.2 s is too soon
// and 0.4 s is enough; a forced scan looks regardless, and an unforced one 0.1 s after it returns
// without a look.
TEST(ControllerScan, UnforcedScansAreRateLimited) {
    ControllerHarness h;
    h.controller->baseline();
    const int after_baseline = h.desktop.snapshot_calls;
    h.scan_after(0.2);
    EXPECT_EQ(h.desktop.snapshot_calls, after_baseline);
    h.scan_after(0.2);  // 0.4 s after the baseline
    EXPECT_EQ(h.desktop.snapshot_calls, after_baseline + 1);
    h.controller->scan(true);
    EXPECT_EQ(h.desktop.snapshot_calls, after_baseline + 2);
    h.scan_after(0.1);
    EXPECT_EQ(h.desktop.snapshot_calls, after_baseline + 2);
}

TEST(ControllerScan, ForcedScansAskForEveryFactNowAndTheTicksMayKeepThem) {
    ControllerHarness h;
    h.controller->baseline();
    h.scan_after(0.4);
    h.controller->scan(true);        // the Windows & rules view, an explicit placement
    h.controller->scan(true, true);  // management resumes
    h.scan_after(0.4);
    using enum WindowFacts;
    // In order: the baseline, the first unforced scan, the two forced scans and the last unforced
    // one. The fake desktop records the argument on entry, so a scan stopped by the rate limit
    // would leave no entry; both unforced scans therefore wait 0.4 s.
    EXPECT_EQ(h.desktop.facts_asked,
              (std::vector<WindowFacts>{may_be_kept, may_be_kept, read_now, read_now, may_be_kept}));
}

TEST(ControllerScan, ANewWindowIsPlacedByTheNextScanAfterItsDiscovery) {
    ControllerHarness h;
    h.controller->baseline();
    // Starts the tick and lets it pass the baseline, so the window opens somewhere between two
    // scans, as it would on a real desktop. The 0.03 s steps below are one tick each, which lets
    // the loops stop right at the tick that changed something.
    h.run_ticks(0.5);
    const WindowHandle hwnd = h.open();
    // Discovered by the next scan of the tick, placed by the one after it.
    while (!h.controller->pending.contains(hwnd)) h.run_ticks(0.03);
    // The pending map holds the time of discovery, from which both the settle delay and the limit
    // for giving up are measured.
    const double discovered = h.controller->pending.at(hwnd);
    // Remembered so that the next loop ends at the very first scan after discovery; the window
    // must be placed by that one, not by a later one.
    const double scanned = h.controller->last_scan;
    while (h.controller->last_scan == scanned) h.run_ticks(0.03);
    EXPECT_GE(h.now() - discovered, PlacementController::settle_delay);
    // The upper bound is one 30 ms tick plus 1 ms of slack for rounding: the scan after discovery
    // has to come as soon as the window has settled, not a full scan interval later.
    EXPECT_LT(h.now() - discovered, PlacementController::settle_delay + 0.031);
    EXPECT_TRUE(h.in_zone(hwnd, 0));
    EXPECT_EQ(h.status(hwnd), "Opened in zone 1.");
    EXPECT_TRUE(h.shell->is_placed(hwnd));
    EXPECT_FALSE(h.controller->pending.contains(hwnd));
    // No further scan ran after the placement, so the controller must itself have written the new
    // rectangle into its snapshot. Later choices in the same scan depend on that to see the zone
    // as taken.
    EXPECT_EQ(h.controller->snapshots.front().rect, h.zone(0));  // the record follows the move
}

TEST(ControllerScan, AnEarlierForcedScanDoesNotPlaceTheWindow) {
    ControllerHarness h;
    h.controller->baseline();
    const WindowHandle hwnd = h.open();
    h.scan_after();  // discovers
    // Counted from discovery: the forced scan comes at 0.2 s and leaves the window pending. The
    // unforced scan at 0.4 s is skipped because the forced one restarted the rate limit, and the
    // one at 0.6 s, which is 0.4 s after the forced scan, places it.
    h.advance(0.2);
    h.controller->scan(true);
    EXPECT_TRUE(h.desktop.place_calls.empty());
    EXPECT_TRUE(h.controller->pending.contains(hwnd));
    h.scan_after(0.2);  // too soon after the forced scan
    EXPECT_TRUE(h.desktop.place_calls.empty());
    h.scan_after(0.2);
    EXPECT_TRUE(h.in_zone(hwnd, 0));
}

TEST(ControllerScan, AWindowThatClosesBeforeSettlingLeavesNoState) {
    ControllerHarness h;
    h.controller->baseline();
    h.run_ticks(0.4);
    const WindowHandle hwnd = h.open();
    while (!h.controller->pending.contains(hwnd)) h.run_ticks(0.03);
    // Destroyed on the desktop without telling the shell through forget_window, so the scans alone
    // have to notice that the window is gone and drop its pending, seen and status entries.
    h.desktop.destroy(hwnd);
    h.run_ticks(2.0);
    EXPECT_TRUE(h.desktop.place_calls.empty());
    EXPECT_FALSE(h.controller->pending.contains(hwnd));
    EXPECT_FALSE(h.controller->seen.contains(hwnd));
    EXPECT_FALSE(h.controller->status.count(hwnd));
}

TEST(ControllerScan, AWindowMinimisedBeforeSettlingIsPlacedWhenRestored) {
    ControllerHarness h;
    h.controller->baseline();
    const WindowHandle hwnd = h.open();
    h.scan_after();
    // Minimised after discovery, so the window is already queued. Two scans have to pass over it
    // without placing it and without dropping the pending entry, or the restore below would leave
    // it unplaced.
    h.desktop.minimize(hwnd);
    h.scan_after();
    h.scan_after();
    EXPECT_TRUE(h.desktop.place_calls.empty());
    EXPECT_TRUE(h.controller->pending.contains(hwnd));
    h.desktop.show_window(hwnd, ShowCommand::restore);
    h.scan_after();
    EXPECT_TRUE(h.in_zone(hwnd, 0));
}

TEST(ControllerScan, AWindowTheUserTakesHoldOfBeforeSettlingIsNotPlaced) {
    ControllerHarness h;
    h.controller->baseline();
    const WindowHandle hwnd = h.open();
    h.scan_after();
    // Unlike an interruption by minimising, a hold by the user settles the matter: even after
    // move_end, two more scans must leave the window exactly where the user put it.
    h.shell->move_start(hwnd, false);
    h.scan_after();
    EXPECT_TRUE(h.controller->manual.contains(hwnd));
    h.desktop.user_set(hwnd, {700, 300, 640, 480});
    h.shell->move_end(hwnd, false);
    h.scan_after();
    h.scan_after();
    EXPECT_TRUE(h.desktop.place_calls.empty());
    EXPECT_EQ(h.where(hwnd), (Rect{700, 300, 640, 480}));
}

TEST(ControllerScan, AWindowReleasedBeforeItsDiscoveryNeverCountsAsNew) {
    ControllerHarness h;
    h.controller->baseline();
    const WindowHandle hwnd = h.open();
    // No scan has listed the handle yet, so there is no pending entry to cancel. The hold has to
    // leave some trace that outlasts the release, or the next scan would discover the window and
    // queue it.
    h.shell->move_start(hwnd, false);  // between two scans
    h.shell->move_end(hwnd, false);
    h.scan_after();
    h.scan_after();
    EXPECT_TRUE(h.controller->pending.empty());
    EXPECT_TRUE(h.desktop.place_calls.empty());
}

TEST(ControllerScan, TwoWindowsOpeningTogetherTakeTwoEmptyZonesInListOrder) {
    ControllerHarness h(grid(2, 1));
    h.controller->baseline();
    // Opened off the preset's display, so neither covers a zone before it is placed.
    const WindowHandle first = h.open({2100, 300, 640, 480}, 200);
    const WindowHandle second = h.open({2120, 320, 640, 480}, 201);
    // One scan discovers both windows and the next places both. The second window must therefore
    // see zone 0 as taken by the first, although the window list was read before either had moved.
    h.scan_after();
    h.scan_after();
    EXPECT_TRUE(h.in_zone(first, 0));
    EXPECT_TRUE(h.in_zone(second, 1));
    EXPECT_EQ(h.status(first), "Opened in zone 1.");
    EXPECT_EQ(h.status(second), "Opened in zone 2.");
}

// A program restoring its session opens many windows at once and answers no
// message until it is done; some of its windows get their title, or are
// shown again, only later.
TEST(ControllerBurst, EveryWindowOfABurstIsPlacedOnceItCanBe) {
    // Sixteen windows held back for three different reasons, and released one group after another:
    // twelve of a busy program, three without a title and one minimised. Each group has to be
    // placed after its own obstacle ends, within the time limit and without waiting for the
    // others.
    ControllerHarness h;
    h.controller->baseline();
    h.run_ticks(0.5);
    std::vector<WindowHandle> busy, untitled;
    for (int i = 0; i < 12; ++i) {
        SimWindow w;
        w.pid = 200;
        w.visible = {2100.0 + 10 * i, 100, 400, 300};
        w.hung = true;  // still opening the others
        busy.push_back(h.open_window(w));
    }
    for (int i = 0; i < 3; ++i) {
        SimWindow w;
        w.pid = 201;
        w.visible = {2100.0 + 10 * i, 500, 400, 300};
        w.title = "";
        untitled.push_back(h.open_window(w));
    }
    const WindowHandle minimised = h.open({2100, 700, 400, 300}, 202);
    while (!h.controller->pending.contains(minimised)) h.run_ticks(0.03);
    // Minimised only once it is pending, so this covers a window already queued, while the
    // untitled ones are not ordinary windows yet.
    h.desktop.minimize(minimised);
    const double opened = h.now();
    h.run_ticks(1.5);
    // For the first 1.5 s every one of the sixteen windows has an obstacle, so any placement at
    // all would be premature.
    EXPECT_TRUE(h.desktop.place_calls.empty());
    for (WindowHandle hwnd : busy) h.desktop.window(hwnd).hung = false;  // done opening
    h.run_ticks(0.5);
    for (WindowHandle hwnd : untitled) h.desktop.window(hwnd).title = "Now titled";
    h.run_ticks(1.0);
    h.desktop.show_window(minimised, ShowCommand::restore);
    h.run_ticks(1.5);

    std::vector<WindowHandle> all = busy;
    all.insert(all.end(), untitled.begin(), untitled.end());
    all.push_back(minimised);
    for (WindowHandle hwnd : all) {
        const std::string text = h.status(hwnd);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It is an ASSERT because the number parsed next exists only if the prefix matched.
        ASSERT_EQ(text.rfind("Opened in zone ", 0), 0u) << text;
        // The prefix has 15 characters, so substr(15) of "Opened in zone 3." is "3."; stoi stops
        // at the full stop and returns 3, and subtracting 1 gives zone index 2. Sixteen windows
        // share four zones, so the test checks that status and position agree instead of expecting
        // a fixed zone.
        EXPECT_TRUE(h.in_zone(hwnd, std::stoi(text.substr(15)) - 1)) << text;
    }
    EXPECT_TRUE(h.controller->pending.empty());
    EXPECT_GE(*std::min_element(h.desktop.place_times.begin(), h.desktop.place_times.end()), opened + 1.5);
    // While the program was busy it was asked once per scan, not once per window.
    std::map<double, int> asked;
    // Questions of one scan carry the same fake-clock reading, so the exact time works as a key
    // that groups them by scan. The pid filter keeps the other programs' windows out of the count.
    for (const auto& [hwnd, when] : h.desktop.hung_questions)
        if (when < opened + 1.5 && h.desktop.window(hwnd).pid == 200) ++asked[when];
    // Without a minimum number of scans the loop below could pass on an empty map. With a look
    // about every 0.4 s, 1.5 s holds at least three.
    EXPECT_GE(asked.size(), 3u);
    for (const auto& [when, questions] : asked) EXPECT_EQ(questions, 1) << when;
}

TEST(ControllerBurst, AWindowNotPlaceableInTimeIsGivenUp) {
    struct Case {
        const char* name;
        std::function<void(ControllerHarness&, WindowHandle, bool)> hold;  // true: hold it back; false: let go
        const char* status;  // once given up
    };
    const std::vector<Case> cases = {
        {"its program does not answer",
         [](ControllerHarness& h, WindowHandle w, bool on) { h.desktop.window(w).hung = on; }, NOT_READY},
        {"minimised before it settled",
         [](ControllerHarness& h, WindowHandle w, bool on) {
             h.desktop.show_window(w, on ? ShowCommand::minimize : ShowCommand::restore);
         },
         NOT_READY},
        {"hidden before it settled",
         [](ControllerHarness& h, WindowHandle w, bool on) { h.desktop.window(w).eligible = !on; }, NOT_READY},
        {"held by the user", [](ControllerHarness& h, WindowHandle w,
                                bool on) { on ? void(h.controller->manual.insert(w)) : h.controller->end_manual(w); },
         "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerHarness h;
        h.controller->baseline();
        const WindowHandle hwnd = h.open();
        h.scan_after();
        // The limit runs from the discovery, not from the moment the window is held back, so the
        // loop below measures its time from here.
        const double discovered = h.controller->pending.at(hwnd);
        c.hold(h, hwnd, true);
        // Looked at again by every scan until the limit.
        while (h.now() + 0.4 - discovered < PlacementController::ready_limit) {
            // The loop condition looks one step ahead: it scans only if the time after another 0.4
            // s is still under ready_limit. The window must therefore still be pending after each
            // of these scans, and the scan after the loop is the first to reach the limit.
            h.scan_after(0.4);
            ASSERT_TRUE(h.controller->pending.contains(hwnd)) << h.now() - discovered;
        }
        // While the window can still be placed it shows no status; the sentence about not being
        // ready appears only when the controller gives up.
        EXPECT_EQ(h.status(hwnd), "<none>");
        h.scan_after(0.4);
        EXPECT_FALSE(h.controller->pending.contains(hwnd));
        // A window held by the user is given up without a sentence, unlike the other three cases.
        EXPECT_EQ(h.status(hwnd), c.status);
        // Removing the obstacle after the limit must not bring the window back into the queue: two
        // further scans place nothing and leave the status as it was.
        c.hold(h, hwnd, false);
        h.scan_after();
        h.scan_after();
        EXPECT_TRUE(h.desktop.place_calls.empty());
        EXPECT_EQ(h.status(hwnd), c.status);
    }
}

TEST(ControllerScan, AnExistingWindowCoversItsZone) {
    ControllerHarness h(grid(2, 1));
    const WindowHandle old = h.open({0, 0, 960, 1040});  // covers zone 0
    h.controller->baseline();
    // Opens on top of zone 0, which the old window fills exactly (960 x 1040 is half of the work
    // area). The old window was never placed by the controller but still counts as occupying its
    // zone, so the first empty one is index 1.
    const WindowHandle fresh = h.open({100, 100, 400, 300}, 200);
    h.scan_after();
    h.scan_after();
    EXPECT_TRUE(h.in_zone(fresh, 1));
    EXPECT_EQ(h.where(old), (Rect{0, 0, 960, 1040}));
}

TEST(ControllerScan, AReusedHandleCountsAsANewWindowAndLosesTheOldOwnersState) {
    ControllerHarness h;
    const WindowHandle hwnd = h.open();
    h.controller->baseline();
    // A marker planted by hand, to show that state stored under the handle is wiped when the owner
    // changes.
    h.controller->status[hwnd] = "left by the first owner";
    // The same handle now belongs to pid 300 instead of 100. The baseline's protection holds for
    // the pair of handle and pid, so the next scan treats the window as new and the one after it
    // places it.
    h.desktop.reuse(hwnd, 300, {400, 300, 500, 400});
    h.scan_after();
    EXPECT_EQ(h.controller->seen.at(hwnd), 300u);
    EXPECT_EQ(h.status(hwnd), "<none>");
    h.scan_after();
    EXPECT_TRUE(h.in_zone(hwnd, 0));
    EXPECT_EQ(h.status(hwnd), "Opened in zone 1.");
}

TEST(ControllerScan, OnlyKnownWindowsTheWindowListNoLongerEnumeratesAreAskedForTheirOwner) {
    ControllerHarness h;
    const WindowHandle listed = h.open({50, 50, 500, 400});
    SimWindow hidden;
    hidden.eligible = false;
    const WindowHandle unlisted = h.open_window(hidden);
    const WindowHandle closing = h.open_window(hidden);
    const WindowHandle passed_on = h.open_window(hidden);
    h.controller->baseline();
    // Forgets the questions asked during the baseline, so the counts below belong to one look
    // each.
    h.desktop.owner_questions.clear();
    // Reading the list may itself ask for a window's owner. This direct call measures how often,
    // so that the scan can be held to the same number for a listed window, meaning it adds no
    // question of its own.
    h.desktop.window_snapshots(std::nullopt, h.shell->displays, WindowFacts::may_be_kept);
    const int by_the_list = h.desktop.owner_questions[listed];
    h.desktop.owner_questions.clear();
    h.scan_after();
    // The list itself knew every owner, hidden windows' too.
    EXPECT_EQ(h.desktop.owner_questions[listed], by_the_list);
    EXPECT_EQ(h.desktop.owner_questions[unlisted], 0);
    EXPECT_TRUE(h.controller->seen.contains(unlisted));

    h.desktop.destroy(closing);
    // Only the owner changes here; the window is hidden again right after, so it stays out of the
    // eligible windows like before. The controller has to notice the new pid from the list and
    // drop the old entry.
    h.desktop.reuse(passed_on, 300, {400, 300, 500, 400});
    h.desktop.window(passed_on).eligible = false;
    h.desktop.owner_questions.clear();
    h.scan_after();
    EXPECT_EQ(h.desktop.owner_questions[closing], 1);  // no longer listed: asked
    EXPECT_FALSE(h.controller->seen.contains(closing));
    EXPECT_FALSE(h.controller->seen.contains(passed_on));  // listed under its new owner
    EXPECT_TRUE(h.controller->seen.contains(unlisted));
    EXPECT_TRUE(h.controller->seen.contains(listed));
}

TEST(ControllerScan, AWindowThatRefusesItsZoneIsNotRetried) {
    ControllerHarness h;
    h.controller->baseline();
    SimWindow w;
    w.visible = {100, 100, 1500, 900};
    // The window keeps its 1500 x 900 size, while a zone of the default 2 x 2 grid is 960 x 520,
    // so the placement cannot match its target.
    w.fixed_size = true;
    const WindowHandle hwnd = h.open_window(w);
    h.scan_after();
    h.scan_after();
    EXPECT_EQ(h.status(hwnd), REFUSED);
    EXPECT_EQ(h.views.last_notice(),
              "This app would not accept the zone size. Try a larger zone; fixed-size or elevated windows may refuse control.");
    EXPECT_EQ(h.where(hwnd), (Rect{100, 100, 1500, 900}));  // put back by drop_window
    // Taken after the refusal, so it includes the attempt and any move that put the window back.
    // Three seconds of ticks must add nothing to it.
    const std::size_t attempts = h.desktop.place_calls.size();
    h.run_ticks(3.0);
    EXPECT_EQ(h.desktop.place_calls.size(), attempts);
}

TEST(ControllerScan, AWindowThatFailsWithAnOsErrorGetsTheRefusalStatus) {
    ControllerHarness h;
    h.controller->baseline();
    SimWindow w;
    // Here the desktop call itself fails instead of the window keeping its size. The notice
    // carries the system's own error text, while the window's status is the same sentence as for a
    // refused size.
    w.fail_place = true;
    const WindowHandle hwnd = h.open_window(w);
    h.scan_after();
    h.scan_after();
    EXPECT_EQ(h.status(hwnd), REFUSED);
    EXPECT_EQ(h.views.last_notice(), "[Error 5] Access is denied.");
}

TEST(ControllerScan, ClosedOrReassignedBetweenSnapshotAndPlacementIsSkippedSilently) {
    for (bool reassigned : {false, true}) {
        ControllerHarness h;
        h.controller->baseline();
        const WindowHandle hwnd = h.open();
        // Fills the snapshots right after the window opened; it has not settled yet, so this scan
        // discovers it but does not place it.
        h.controller->scan(true);
        // A copy, so it keeps describing the window under its first owner after the desktop has
        // changed. Calling _place with it reproduces the gap between reading the list and acting
        // on it.
        WindowSnapshot window = h.controller->snapshots.at(0);
        if (reassigned)
            h.desktop.reuse(hwnd, 999, {0, 0, 300, 300});
        else
            h.desktop.destroy(hwnd);
        // In the reassigned case the handle is still a live window, but its pid is 999 and the
        // snapshot says 100. Placing by handle alone would move another program's window.
        EXPECT_FALSE(h.controller->_place(window, 0));
        EXPECT_EQ(h.status(hwnd), "<none>");
        EXPECT_TRUE(h.desktop.place_calls.empty());
    }
}

TEST(ControllerScan, AutomaticPlacementOffLeavesWindowsWithoutARuleAlone) {
    ControllerHarness h;
    edit_settings(*h.shell, [&](Json& d) { d["placement"]["enabled"] = false; });
    // The target is a point in fractions of the work area. In the 2 x 2 grid (0.75, 0.75) falls in
    // the right column and bottom row, index 3, which the status shows counted from one as zone 4.
    // An opening rule applies even with automatic placement off.
    h.add_rule(rule(201, 0.75, 0.75, false));
    h.controller->baseline();
    const WindowHandle plain = h.open({100, 100, 400, 300}, 200);
    const WindowHandle ruled = h.open({100, 100, 400, 300}, 201);
    h.scan_after();
    h.scan_after();
    EXPECT_EQ(h.where(plain), (Rect{100, 100, 400, 300}));
    EXPECT_EQ(h.status(plain), "<none>");
    EXPECT_TRUE(h.in_zone(ruled, 3));
    EXPECT_EQ(h.status(ruled), "Opened in zone 4.");
}

TEST(ControllerScan, AnOpeningRuleSendsTheWindowToItsZoneEvenWhenOccupied) {
    ControllerHarness h;
    const WindowHandle old = h.open({960, 0, 960, 520});  // over zone 1
    // The point (0.75, 0.25) lies in index 1, the zone the old window fills. Automatic placement
    // would have looked for an empty zone; a rule takes precedence over that and leaves the old
    // window where it is.
    h.add_rule(rule(200, 0.75, 0.25, false));
    h.controller->baseline();
    const WindowHandle hwnd = h.open({100, 100, 400, 300}, 200);
    h.scan_after();
    h.scan_after();
    EXPECT_TRUE(h.in_zone(hwnd, 1));
    EXPECT_EQ(h.where(old), (Rect{960, 0, 960, 520}));
}

TEST(ControllerScan, AProgramWithoutIdentityIsPlacedAutomaticallyOnly) {
    ControllerHarness h;
    h.desktop.anonymous.insert(200);
    // Rules cannot name it: even a rule with an empty program does not apply.
    h.add_rule(Json{{"program", ""}, {"target", Json::array({0.75, 0.75})}, {"keep", true}});
    h.controller->baseline();
    const WindowHandle hwnd = h.open({100, 100, 400, 300}, 200);
    h.scan_after();
    h.scan_after();
    // The rule asked for index 3 with keep set. Landing in zone 0 with no Keep state shows that
    // neither half of it was applied.
    EXPECT_TRUE(h.in_zone(hwnd, 0));
    EXPECT_EQ(h.keep(hwnd), "<none>");
}

TEST(ControllerScan, TheOverflowZoneTakesWindowsOnceEveryZoneIsFull) {
    ControllerHarness h(grid(2, 1));
    // In the 2 x 1 grid x = 0.8 is in the right half, so the overflow target names index 1. The
    // zone differs from the first one on purpose: landing in index 0 would not show that the
    // setting was used.
    edit_settings(*h.shell, [&](Json& d) { d["placement"]["overflow_target"] = Json::array({0.8, 0.5}); });
    h.open({0, 0, 1920, 1040});  // covers both zones
    h.controller->baseline();
    const WindowHandle hwnd = h.open({100, 100, 400, 300}, 200);
    h.scan_after();
    h.scan_after();
    EXPECT_TRUE(h.in_zone(hwnd, 1));
}

// Settings that cannot be used for one window become that window's status;
// the scan goes on with the next window.
TEST(ControllerScan, UnusableSettingsBecomeTheWindowsStatus) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const char* const OPENED = "Opened in zone 1.";
    struct Case {
        const char* name;
        std::function<void(Json&)> spoil;  // applied to the settings document
        const char* ruled_status;          // the window of the program with a rule
        const char* other_status;          // a window of another program, in the same scan
    };
    // The expected pairs show how far a bad setting reaches. A bad target harms only the program
    // it belongs to, and a bad overflow target only the window without a rule. A rule list that is
    // a record, or has a number among its rules, fails both windows, even though the valid rule
    // stands first. A rule whose program is a number is passed over.
    const std::vector<Case> cases = {
        {"rule target is text", [](Json& c) { c["program_rules"][0]["target"] = "left"; }, COULD_NOT_PLACE, OPENED},
        {"rule target has one number", [](Json& c) { c["program_rules"][0]["target"] = Json::array({0.5}); },
         COULD_NOT_PLACE, OPENED},
        {"rule target is not finite", [&](Json& c) { c["program_rules"][0]["target"] = Json::array({nan, 0.5}); },
         COULD_NOT_PLACE, OPENED},
        {"rules are a record", [](Json& c) { c["program_rules"] = Json{{"a", 1}}; }, COULD_NOT_PLACE, COULD_NOT_PLACE},
        {"a rule is a number", [](Json& c) { c["program_rules"].push_back(7); }, COULD_NOT_PLACE, COULD_NOT_PLACE},
        {"a rule's program is a number", [](Json& c) { c["program_rules"].push_back(Json{{"program", 5}}); },
         "Opened in zone 2.", OPENED},
        {"overflow target is a record", [](Json& c) { c["placement"]["overflow_target"] = Json::object(); },
         "Opened in zone 2.", COULD_NOT_PLACE},
        {"placement is a list", [](Json& c) { c["placement"] = Json::array(); }, COULD_NOT_PLACE, COULD_NOT_PLACE},
        {"zones too small for the display",
         [](Json& c) {
             c["layouts"]["My workspace"]["zones"] = Json::array({Json{{"x", 0}, {"y", 0}, {"w", 0.01}, {"h", 0.5}}});
         },
         COULD_NOT_PLACE, COULD_NOT_PLACE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerHarness h;
        h.add_rule(rule(200, 0.75, 0.25, false));
        // Has to come after add_rule, because several cases overwrite fields of the first rule.
        edit_settings(*h.shell, c.spoil);
        h.controller->baseline();
        // The program without a rule comes first in the list; both open off the display.
        const WindowHandle other = h.open({2100, 100, 400, 300}, 300);
        const WindowHandle ruled = h.open({2100, 100, 400, 300}, 200);
        h.scan_after();
        // The first scan only discovers; this is the one that reads the settings to place the
        // windows. The window without a rule is handled first, so when it fails the ruled one must
        // still get its turn.
        EXPECT_NO_THROW(h.scan_after());
        EXPECT_EQ(h.status(ruled), c.ruled_status);
        EXPECT_EQ(h.status(other), c.other_status);
        EXPECT_TRUE(h.controller->pending.empty());  // failed windows are not retried
        // A failed window leaves the queue, so one more scan must not send any placement.
        const std::size_t places = h.desktop.place_calls.size();
        h.scan_after();
        EXPECT_EQ(h.desktop.place_calls.size(), places);
    }
}

// With Keep windows held, unusable rules end each scan at reconciliation or
// correction; the tick shows the sentence once and keeps running.
TEST(ControllerScan, UnusableRulesWhileWindowsAreHeldReachTheTickOnce) {
    ControllerHarness h;
    h.add_rule(rule(200, 0.25, 0.25, true));
    h.controller->baseline();
    const WindowHandle hwnd = h.open({2100, 100, 400, 300}, 200);
    h.run_ticks(1.0);
    ASSERT_EQ(h.keep(hwnd), "kept");
    edit_settings(*h.shell, [&](Json& d) { d["program_rules"] = Json{{"not", "a list"}}; });
    // Moved without move_start, so it is not a release by the user. With usable rules the
    // controller would pull the window back to its zone.
    h.desktop.user_set(hwnd, {900, 500, 400, 300});
    const WindowHandle fresh = h.open({2100, 100, 400, 300}, 300);
    EXPECT_NO_THROW(h.run_ticks(3.0));
    // Three seconds hold several scans that all run into the same unusable rules, yet the sentence
    // must be shown a single time.
    EXPECT_EQ(std::count(h.views.notices.begin(), h.views.notices.end(), "Program rules must be a priority list."), 1);
    EXPECT_EQ(h.status(fresh), COULD_NOT_PLACE);
    // While the rules are unusable the moved window is left alone, but its hold is not given up
    // for good: the correction follows below when the rules can be read again.
    EXPECT_EQ(h.where(hwnd), (Rect{900, 500, 400, 300}));
    edit_settings(*h.shell, [&](Json& d) { d["program_rules"] = Json::array({rule(200, 0.25, 0.25, true)}); });
    h.run_ticks(1.0);
    EXPECT_TRUE(h.in_zone(hwnd, 0));  // held again once the rules are usable
}

// Two steps that put the shell into a state where management is suspended and out of it again.
// Cases that leave out moved_reason get the default sentence.
struct SuspensionCase {
    const char* name;
    std::function<void(ControllerHarness&)> enter, leave;
    // Resuming from a pause lets go of moved placed windows before the scan does.
    const char* moved_reason = "Released while management was suspended.";
};

std::vector<SuspensionCase> suspensions() {
    // pause() is a toggle, so the first case enters and leaves with the same call. The others
    // change a flag first and then call the shell, which has to read the flag anew to notice the
    // change.
    return {
        {"paused", [](ControllerHarness& h) { h.shell->pause(); }, [](ControllerHarness& h) { h.shell->pause(); },
         "Released while paused. Reapply to keep this window again."},
        {"editor open",
         [](ControllerHarness& h) {
             h.transient.editor = true;
             h.shell->suspend_gestures();
         },
         [](ControllerHarness& h) {
             h.transient.editor = false;
             h.shell->editor_closed();
         }},
        {"editor about to open",
         [](ControllerHarness& h) {
             ShellTestAccess::editor_pending(*h.shell) = true;
             h.shell->suspend_gestures();
         },
         [](ControllerHarness& h) {
             ShellTestAccess::editor_pending(*h.shell) = false;
             h.shell->suspend_gestures();
         }},
        {"key-capture dialog open",
         [](ControllerHarness& h) {
             h.transient.key_capture = true;
             h.shell->suspend_gestures();
         },
         [](ControllerHarness& h) {
             h.transient.key_capture = false;
             h.shell->suspend_gestures();
         }},
    };
}

TEST(ControllerSuspension, WindowsOpenedMeanwhileAreNeverPlaced) {
    for (const SuspensionCase& c : suspensions()) {
        SCOPED_TRACE(c.name);
        ControllerHarness h;
        h.controller->baseline();
        const WindowHandle before = h.open({100, 100, 400, 300}, 200);  // pending when suspension starts
        h.run_ticks(0.4);
        // Makes sure the window is queued but not yet placed when suspension begins; otherwise the
        // test would not cover cancelling a pending placement.
        ASSERT_TRUE(h.controller->pending.contains(before));
        c.enter(h);
        const WindowHandle during = h.open({100, 100, 400, 300}, 201);
        h.run_ticks(1.0);
        c.leave(h);
        h.run_ticks(2.0);
        EXPECT_TRUE(h.desktop.place_calls.empty());
        EXPECT_TRUE(h.controller->pending.empty());
        // A window opened during suspension must be recorded as known. Otherwise the first scan
        // after resuming would discover it as new and place it.
        EXPECT_TRUE(h.controller->seen.contains(during));
    }
}

TEST(ControllerSuspension, AKeptWindowMovedMeanwhileIsReleasedAndStays) {
    for (const SuspensionCase& c : suspensions()) {
        SCOPED_TRACE(c.name);
        ControllerHarness h;
        h.add_rule(rule(200, 0.25, 0.25, true));
        h.controller->baseline();
        const WindowHandle moved = h.open({100, 100, 400, 300}, 200);
        // Same program, same rule and same zone as the moved window. It stays put during the
        // suspension and must still be kept afterwards, which shows that resuming releases windows
        // one by one according to their position.
        const WindowHandle still = h.open({100, 100, 400, 300}, 200);
        h.run_ticks(1.0);
        ASSERT_EQ(h.keep(moved), "kept");
        ASSERT_EQ(h.keep(still), "kept");
        c.enter(h);
        h.desktop.user_set(moved, {1000, 500, 600, 400});
        h.run_ticks(1.0);
        EXPECT_EQ(h.where(moved), (Rect{1000, 500, 600, 400}));  // not pulled back
        c.leave(h);
        // Three seconds leave room for several scans after resuming, any of which would pull the
        // moved window back if it were still held.
        h.run_ticks(3.0);
        EXPECT_EQ(h.keep(moved), "released");
        EXPECT_EQ(h.status(moved), c.moved_reason);
        EXPECT_EQ(h.where(moved), (Rect{1000, 500, 600, 400}));
        EXPECT_EQ(h.keep(still), "kept") << h.status(still);
        EXPECT_TRUE(h.in_zone(still, 0));
    }
}

TEST(ControllerForget, DropsEverythingAndFreesTheZoneForTheNextProgram) {
    ControllerHarness h(grid(1, 1));
    // Rules are a priority list: the first one wins the single zone, so its window is kept and the
    // second program's window is told that no slot is free.
    h.add_rule(rule(200, 0.5, 0.5, true));
    h.add_rule(rule(201, 0.5, 0.5, true));
    h.controller->baseline();
    const WindowHandle high = h.open({100, 100, 400, 300}, 200);
    const WindowHandle low = h.open({100, 100, 400, 300}, 201);
    h.scan_after();
    h.scan_after();
    ASSERT_EQ(h.keep(high), "kept");
    ASSERT_EQ(h.status(low), "No sticky slot available at this priority; free to move.");
    // Planted by hand so that forget has an entry to remove in manual as well as in the other
    // per-window records.
    h.controller->manual.insert(high);
    h.desktop.destroy(high);
    h.controller->forget(high);
    EXPECT_FALSE(h.controller->seen.contains(high));
    EXPECT_FALSE(h.controller->status.count(high));
    EXPECT_FALSE(h.controller->manual.contains(high));
    EXPECT_EQ(h.keep(high), "<none>");
    // The freed zone is not handed on inside forget itself. It raises this flag, and the next scan
    // then gives the zone to the waiting window of lower priority.
    EXPECT_TRUE(h.controller->needs_reconcile);
    h.scan_after();
    EXPECT_EQ(h.keep(low), "kept");
    EXPECT_TRUE(h.in_zone(low, 0));
}

TEST(ControllerForget, TheShellForgetsAWindowOnItsDestroyEvent) {
    ControllerHarness h;
    h.controller->baseline();
    const WindowHandle hwnd = h.open();
    h.scan_after();
    h.scan_after();
    ASSERT_EQ(h.status(hwnd), "Opened in zone 1.");
    h.desktop.destroy(hwnd);
    // The second argument marks the window as destroyed, so its status and seen entries go at
    // once, with no scan in between. Called without it, as in the release cases below,
    // forget_window leaves the window known and its Keep state released with a reason.
    h.shell->forget_window(hwnd, true);
    EXPECT_EQ(h.status(hwnd), "<none>");
    EXPECT_FALSE(h.controller->seen.contains(hwnd));
}

// Every caller's reason, as the released Keep window then shows it.
TEST(ControllerRelease, EveryCallerLeavesItsReason) {
    struct Case {
        const char* reason;
        std::function<void(ControllerHarness&, WindowHandle)> act;
    };
    const std::vector<Case> cases = {
        {"Released by you \u2014 Reapply to keep it in its zone again.",
         [](ControllerHarness& h, WindowHandle w) { h.shell->move_start(w, false); }},
        {"Released by you \u2014 Reapply to keep it in its zone again.",
         [](ControllerHarness& h, WindowHandle w) {
             h.shell->move_start(w, true);
             h.shell->move_end(w, true);
         }},
        {"Released while paused. Reapply to keep this window again.",
         [](ControllerHarness& h, WindowHandle w) { h.shell->forget_window(w); }},
        {"Original positions restored. Reapply to keep this window again.",
         [](ControllerHarness& h, WindowHandle) { h.shell->restore(); }},
        {"Displays changed. Review the layout, then Reapply.",
         [](ControllerHarness& h, WindowHandle) {
             // The changed display list is not announced to the shell; the running tick has to
             // find it, which is why time passes before the release is checked.
             h.desktop.displays = {primary_display(), second_display()};
             h.run_ticks(2.5);
         }},
        {"Released by shared resizing. Reapply to keep this window again.",
         [](ControllerHarness& h, WindowHandle w) {
             // Calls the controller directly with the sentence instead of going through a real
             // shared resize, so this case covers what release does with a reason, not who gives
             // it.
             h.controller->release(w, "Released by shared resizing. Reapply to keep this window again.");
             h.controller->end_manual(w);
         }},
        {"Resize protection released for this window. Place it again to retry.",
         [](ControllerHarness& h, WindowHandle w) {
             h.controller->release(w, "Resize protection released for this window. Place it again to retry.");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        ControllerHarness h;
        h.add_rule(rule(200, 0.25, 0.25, true));
        h.controller->baseline();
        const WindowHandle kept = h.open({100, 100, 400, 300}, 200);
        const WindowHandle plain = h.open({100, 100, 400, 300}, 300);
        h.run_ticks(1.0);
        ASSERT_EQ(h.keep(kept), "kept");
        // The kept window fills zone 0, so the plain one went to the next empty zone. Its status
        // must survive the other window's release, including the cases that act on the whole
        // shell.
        ASSERT_EQ(h.status(plain), "Opened in zone 2.");
        c.act(h, kept);
        EXPECT_EQ(h.keep(kept), "released");
        EXPECT_EQ(h.status(kept), c.reason);
        EXPECT_EQ(h.status(plain), "Opened in zone 2.");  // no Keep state: status kept
        // Restoring the original positions moves the window, so the position after the act is
        // noted for the failure message.
        const Rect left_at = h.where(kept);
        // A released window has to stay where it is put next; three seconds of ticks would be
        // enough to pull back one that is still held.
        h.desktop.user_set(kept, {1200, 600, 500, 300});
        h.run_ticks(3.0);
        EXPECT_EQ(h.where(kept), (Rect{1200, 600, 500, 300})) << "was " << left_at;
    }
}

TEST(ControllerRelease, ManualOnlyHoldsBackUntilEndManual) {
    ControllerHarness h;
    h.controller->baseline();
    const WindowHandle hwnd = h.open();
    h.scan_after();
    // Set directly instead of through move_start, which would also end the window's claim to
    // automatic placement. The flag on its own just delays it: the entry stays pending, and after
    // end_manual the next scan places the window.
    h.controller->manual.insert(hwnd);  // the user is moving it by hand
    h.scan_after();
    EXPECT_TRUE(h.controller->pending.contains(hwnd));
    h.controller->end_manual(hwnd);
    h.scan_after();
    EXPECT_TRUE(h.in_zone(hwnd, 0));
}

TEST(ControllerRelease, ReleasingAnUnknownHandleOfAGoneWindowLeavesNothingBehind) {
    ControllerHarness h;
    h.controller->baseline();
    // No window with this handle was ever opened. The seen map must not gain an entry even for a
    // moment, while manual is checked after a scan, which has the chance to clear out handles of
    // windows that are gone.
    h.controller->release(0xdead0, std::nullopt);
    EXPECT_FALSE(h.controller->seen.contains(0xdead0));
    h.scan_after();
    EXPECT_FALSE(h.controller->manual.contains(0xdead0));
}


// A new window busy when its placement is sent: the status says it waits,
// then what became of the move once the window has answered.
TEST(ControllerScan, ABusyNewWindowIsToldAsWaitingThenAsPlacedOrRefused) {
    for (const bool lands : {true, false}) {
        SCOPED_TRACE(lands ? "takes the move" : "keeps its size");
        ControllerHarness h;
        h.controller->baseline();
        h.run_ticks(0.5);
        SimWindow w;
        w.visible = {300, 200, 640, 480};
        // The window does not act on a placement until wake is called, so the move is sent but its
        // outcome stays open. With fixed_size it then answers by keeping its size.
        w.stalls = true;
        w.fixed_size = !lands;
        const WindowHandle hwnd = h.open_window(w);
        h.run_ticks(1.0);
        // The shell holds the drop as pending until the window answers. Meanwhile the status must
        // claim neither success nor refusal.
        ASSERT_TRUE(h.shell->drop_pending(hwnd));
        EXPECT_EQ(h.status(hwnd), "This window is not responding; it is placed once it answers.");
        h.desktop.wake(hwnd);
        h.run_ticks(1.0);
        EXPECT_FALSE(h.shell->drop_pending(hwnd));
        EXPECT_EQ(h.shell->is_placed(hwnd), lands);
        EXPECT_EQ(h.status(hwnd), lands ? "Opened in zone 1." : REFUSED);
        // Both outcomes must clear the controller's own record of the placement under way, not
        // just the shell's pending drop.
        EXPECT_FALSE(h.controller->placing.contains(hwnd));
    }
}

}  // namespace
}  // namespace tessiva::test
