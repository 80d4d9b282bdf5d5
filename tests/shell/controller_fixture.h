#pragma once
// A Shell with a real placement controller on the simulated desktop and a
// fake clock. Tests either call `scan` themselves at chosen times or start the
// shell's 30 ms tick and let time pass.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/layout/geometry.h"
#include "shell/placement/placement_controller.h"
#include "shell/fake_services.h"

namespace tessiva::test {

// The simulated desktop plus what the controller tests need: processes that
// hide their executable, programs that move their windows back on their own,
// and the time of every placement.
class ControllerDesktop : public SimDesktop {
public:
    explicit ControllerDesktop(FakeTime& time) : time_(time) {}

    std::set<std::uint32_t> anonymous;        // pids whose executable cannot be read
    std::map<WindowHandle, Rect> stubborn;    // the program puts the window back here before every look
    std::vector<double> place_times;          // seconds, parallel to place_calls
    int snapshot_calls = 0;
    std::vector<WindowFacts> facts_asked;     // parallel to the window_snapshots calls

    std::string program_path(WindowHandle hwnd) override {
        if (anonymous.count(pid(hwnd))) return "";
        return SimDesktop::program_path(hwnd);
    }
    std::vector<WindowSnapshot> window_snapshots(std::optional<std::uint32_t> exclude_pid,
                                                 const std::optional<DisplayList>& monitor_list,
                                                 WindowFacts facts) override {
        ++snapshot_calls;
        facts_asked.push_back(facts);
        for (const auto& [hwnd, where] : stubborn)
            if (is_window(hwnd)) user_set(hwnd, where);
        return SimDesktop::window_snapshots(exclude_pid, monitor_list, facts);
    }
    Rect place(WindowHandle hwnd, const Rect& target, bool restore) override {
        place_times.push_back(time_.now());
        return SimDesktop::place(hwnd, target, restore);
    }
    // When each window was asked whether it answers.
    std::vector<std::pair<WindowHandle, double>> hung_questions;
    bool hung(WindowHandle hwnd) override {
        hung_questions.emplace_back(hwnd, time_.now());
        return SimDesktop::hung(hwnd);
    }

private:
    FakeTime& time_;
};

// The program key the simulated desktop reports for a process.
inline std::string program_of(std::uint32_t pid) { return "c:\\programs\\p" + std::to_string(pid) + ".exe"; }

inline Json rule(std::uint32_t pid, double x, double y, bool keep, bool enabled = true) {
    return Json{{"program", program_of(pid)},
                {"name", "p" + std::to_string(pid) + ".exe"},
                {"target", Json::array({x, y})},
                {"keep", keep},
                {"enabled", enabled}};
}

struct ControllerHarness {
    // zones: the selected preset's zones (the default 2 x 2 grid when absent).
    explicit ControllerHarness(std::optional<Json> zones = std::nullopt) : desktop(time) {
        desktop.displays = {primary_display()};
        ShellServices s;
        s.desktop = &desktop;
        s.clock = &time;
        s.timers = &time;
        s.views = &views;
        s.transient = &transient;
        s.dialogs = &dialogs;
        s.store = &store;
        s.gestures = &gestures;
        s.highlight = &highlight;
        Json config = defaults();
        if (zones) config["layouts"]["My workspace"]["zones"] = *zones;
        shell = std::make_unique<Shell>(true, std::move(config), DisplayList{primary_display()}, s);
        controller = std::make_unique<PlacementController>(
            *shell, [this] { return time.now(); }, [this] { return gesture_window; });
        shell->services.assignments = controller.get();
    }

    // --- arranging ---
    WindowHandle open(Rect visible = {300, 200, 640, 480}, std::uint32_t pid = 100) {
        SimWindow w;
        w.visible = visible;
        w.pid = pid;
        return desktop.add(w);
    }
    WindowHandle open_window(SimWindow w) { return desktop.add(std::move(w)); }
    void add_rule(Json r) {
        edit_settings(*shell, [&](Json& d) { d["program_rules"].push_back(std::move(r)); });
    }
    const Json& rules() { return shell->config()["program_rules"]; }
    void edit_rules(const std::function<void(Json& rules)>& change) {
        edit_settings(*shell, [&](Json& d) { change(d["program_rules"]); });
    }
    // A second preset in slot 2, not selected.
    void add_preset(const std::string& name, Json zones) {
        Json layout = shell->config()["layouts"]["My workspace"];
        layout["zones"] = std::move(zones);
        edit_settings(*shell, [&](Json& d) { d["layouts"][name] = layout; });
        edit_settings(*shell, [&](Json& d) { d["slots"][1] = name; });
    }

    // --- time ---
    void advance(double seconds) { time.advance(seconds * 1000); }
    double now() { return time.now(); }
    // Time passes, then an unforced scan (the tick's call).
    void scan_after(double seconds = 0.4) {
        advance(seconds);
        controller->scan();
    }
    // The 30 ms tick running for a while.
    void run_ticks(double seconds) {
        if (!ticking) {
            shell->start();
            ticking = true;
        }
        advance(seconds);
    }

    // --- looking ---
    Rect zone(int index) const {
        const DisplayRecord d = primary_display();
        return targets(d.work, shell->layout(), false, d.scale).at(index);
    }
    Rect where(WindowHandle hwnd) { return desktop.window(hwnd).visible; }
    bool in_zone(WindowHandle hwnd, int index) { return rect_matches(where(hwnd), zone(index)); }
    std::string status(WindowHandle hwnd) const {
        auto it = controller->status.find(hwnd);
        return it == controller->status.end() ? "<none>" : it->second;
    }
    std::string keep(WindowHandle hwnd) const {
        const KeepState* state = controller->sticky.find(hwnd);
        return state ? keep_status_text(state->status) : "<none>";
    }

    FakeTime time;
    ControllerDesktop desktop;
    FakeViews views;
    FakeTransient transient;
    FakeDialogs dialogs;
    FakeStore store;
    FakeGestures gestures;
    FakeHighlight highlight;
    std::optional<WindowHandle> gesture_window;
    std::unique_ptr<Shell> shell;
    std::unique_ptr<PlacementController> controller;
    bool ticking = false;
};

}  // namespace tessiva::test
