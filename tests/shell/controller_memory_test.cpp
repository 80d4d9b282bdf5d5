// A long-running tray program sees tens of thousands of windows come and go:
// what it keeps of a window must go with the window.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "shell/controller_fixture.h"

namespace tessiva::test {
namespace {

const char* const REFUSED = "This window refused placement. Try a larger zone or place it manually.";
const char* const NOT_READY = "This window was not ready to be placed in time, so it stays where it opened.";

constexpr std::uint32_t KEEP_PROGRAM = 300;
constexpr std::uint32_t BUSY_PROGRAM = 500;

// Every per-window map and list of the controller and the shell, by name.
std::map<std::string, std::size_t> kept(const ControllerHarness& h) {
    const PlacementController& c = *h.controller;
    const Shell& s = *h.shell;
    return {{"snapshots", c.snapshots.size()},     {"seen", c.seen.size()},
            {"pending", c.pending.size()},         {"sticky", c.sticky.size()},
            {"status", c.status.size()},           {"manual", c.manual.size()},
            {"placements", s.placements().size()}, {"managed", s.managed().size()},
            {"owner_pids", s.owner_pids().size()}, {"originals", s.originals().size()},
            {"minimums", s.minimums().size()},     {"move_origins", s.move_origins().size()},
            {"resize_failures", s.resize_failures().size()}};
}

// The kinds of windows a round opens, each leaving different traces: placed
// automatically, held by a Keep rule, refusing its zone, taken by the user
// before the controller saw it, of a program that never answers, minimised
// before it settled, and placed automatically then dropped by the user into
// another zone.
enum Kind { automatic, keep, refusing, taken_early, busy, minimised, redropped, kinds };

TEST(ControllerMemory, TenThousandWindowsThatCameAndWentLeaveNothingBehind) {
    ControllerHarness h;
    // Resizing carries the neighbours.
    edit_settings(*h.shell, [](Json& d) { d["layouts"]["My workspace"]["together"] = true; });
    h.add_rule(rule(KEEP_PROGRAM, 0.25, 0.75, true));  // zone 3
    // Before: a window placed by hand, one the user moved away again, a Keep
    // window, a hidden window and a window that was open at start-up.
    SimWindow hidden;
    hidden.eligible = false;
    h.open_window(hidden);
    h.open({2100, 100, 400, 300}, 150);
    h.controller->baseline();
    const WindowHandle moved_away = h.open({2100, 600, 400, 300}, 152);
    ASSERT_TRUE(h.shell->drop_window(moved_away, 1, primary_display(), h.shell->layout()));
    h.shell->move_start(moved_away, false);
    h.desktop.user_set(moved_away, {2200, 600, 400, 300});
    h.shell->move_end(moved_away, false);
    const WindowHandle by_hand = h.open({2100, 500, 400, 300}, 151);
    h.shell->move_start(by_hand, false);
    h.shell->move_end(by_hand, false);
    ASSERT_TRUE(h.shell->drop_window(by_hand, 3, primary_display(), h.shell->layout()));
    const WindowHandle held = h.open({2100, 700, 400, 300}, KEEP_PROGRAM);
    h.run_ticks(3.0);
    ASSERT_EQ(h.keep(held), "kept");
    const auto before = kept(h);

    constexpr int rounds = 200, per_round = 50;
    static_assert(rounds * per_round == 10000);
    std::map<std::string, int> statuses;  // what the windows showed before they closed
    std::map<Kind, int> opened_of;
    int resize_refusals = 0;
    for (int round = 0; round < rounds; ++round) {
        // Two windows side by side, the right one refusing the size gap
        // protection gives it while the user widens the left one.
        const WindowHandle left = h.open({2100, 100, 400, 300}, 400);
        const WindowHandle right = h.open({2150, 100, 400, 300}, 401);
        h.run_ticks(1.0);
        ASSERT_TRUE(h.in_zone(left, 0) && h.in_zone(right, 1)) << "round " << round;
        h.desktop.window(right).fail_place = true;
        h.shell->move_start(left, true);
        Rect wider = h.zone(0);
        wider.w += 40;
        h.desktop.user_set(left, wider);
        h.shell->move_end(left, true);  // one refusal: the count stays below the limit
        resize_refusals += h.shell->resize_failures().contains(right);

        std::vector<WindowHandle> opened{left, right};
        std::vector<WindowHandle> early, shrinking;
        for (int i = 2; i < per_round; ++i) {
            SimWindow w;
            w.visible = {2100.0 + i, 100.0 + i, 400, 300};
            w.pid = 200 + static_cast<std::uint32_t>(i % 7);
            switch (static_cast<Kind>(i % kinds)) {
                case keep: w.pid = KEEP_PROGRAM; break;
                case refusing:
                    w.visible = {2100, 100, 1500, 900};
                    w.fixed_size = true;
                    break;
                case busy:
                    w.pid = BUSY_PROGRAM;
                    w.hung = true;
                    break;
                default: break;
            }
            const WindowHandle hwnd = h.open_window(w);
            opened.push_back(hwnd);
            ++opened_of[static_cast<Kind>(i % kinds)];
            if (i % kinds == taken_early) early.push_back(hwnd);
            if (i % kinds == minimised) shrinking.push_back(hwnd);
        }
        for (WindowHandle hwnd : early) {  // taken by the user before the controller saw it
            h.shell->move_start(hwnd, false);
            h.shell->move_end(hwnd, false);
        }
        while (!h.controller->pending.contains(shrinking.front())) h.run_ticks(0.03);
        for (WindowHandle hwnd : shrinking) h.desktop.minimize(hwnd);  // before they settle
        h.run_ticks(2.0);
        for (int i = 2; i < per_round; ++i) {
            if (i % kinds != redropped) continue;
            const WindowHandle hwnd = opened[i];
            h.shell->move_start(hwnd, false);
            h.shell->move_end(hwnd, false);
            EXPECT_TRUE(h.shell->drop_window(hwnd, 2, primary_display(), h.shell->layout()));
        }
        h.run_ticks(4.0);
        for (WindowHandle hwnd : opened) {
            const std::string text = h.status(hwnd);
            ++statuses[text.rfind("Opened in zone", 0) == 0 ? "opened" : text];
        }

        // Half of them close with a destroy event, half without one.
        for (std::size_t i = 0; i < opened.size(); ++i) {
            h.desktop.destroy(opened[i]);
            if (i % 2 == 0) h.shell->forget_window(opened[i], true);
        }
        h.run_ticks(2.5);
    }

    EXPECT_EQ(kept(h), before);
    EXPECT_EQ(h.keep(held), "kept");
    EXPECT_TRUE(h.shell->is_placed(by_hand));
    EXPECT_TRUE(h.shell->originals().contains(moved_away));
    // Every kind of trace was left on the way.
    EXPECT_EQ(resize_refusals, rounds);
    EXPECT_EQ(statuses[REFUSED], opened_of[refusing]);
    EXPECT_EQ(statuses[NOT_READY], opened_of[busy] + opened_of[minimised]);
    EXPECT_EQ(statuses["Keeping in zone 3."], opened_of[keep]);
    EXPECT_EQ(statuses["<none>"], opened_of[taken_early]);  // the user took it before it was seen
    EXPECT_EQ(statuses["opened"], 2 * rounds + opened_of[automatic] + opened_of[redropped]);
}

}  // namespace
}  // namespace tessiva::test
