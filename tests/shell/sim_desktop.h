#pragma once
// A simulated desktop for the shell's tests: windows whose outer frame is
// larger than their visible bounds, owner processes and handle reuse,
// minimum sizes, windows that refuse a size or fail with an OsError,
// maximised and minimised state, windows that stall in a move (it is under
// way until the test wakes them), and several displays with scales.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "core/common/errors.h"
#include "shell/ports/desktop_port.h"

namespace tessiva::test {

struct SimWindow {
    std::uint32_t pid = 100;
    std::string title = "Window";
    Rect visible{100, 100, 400, 300};
    // Invisible resize border around the visible bounds (outer = visible grown by these).
    double frame_left = 7, frame_top = 0, frame_right = 7, frame_bottom = 7;
    MinimumSize min{32, 32};
    bool maximized = false;
    bool minimized = false;
    Rect restored{100, 100, 400, 300};  // where a restore puts a maximised/minimised window
    bool eligible = true;
    bool fixed_size = false;   // keeps its size whatever it is given
    bool fail_place = false;   // SetWindowPos refuses with an OsError
    int fail_place_after = -1; // refuse from the n-th placement on (0 = next one)
    bool fail_rect = false;    // its rectangle cannot be read
    bool hung = false;         // not responding: place refuses it, show_window leaves it
    bool no_sizing_frame = false;  // a window the user cannot resize (no WS_THICKFRAME)
    // Answers questions but takes a move or show only when the test wakes it:
    // place waits out its time and reports not responding, the move under way.
    bool stalls = false;
    // Stops answering once asked for its minimum (it sleeps in
    // WM_GETMINMAXINFO): hung from then on, until the test clears `hung`.
    bool stalls_in_minimum = false;
};

class SimDesktop : public DesktopPort {
public:
    // --- arranging the simulation ---
    WindowHandle add(SimWindow window);
    SimWindow& window(WindowHandle hwnd) { return windows_.at(hwnd); }
    void destroy(WindowHandle hwnd) {
        windows_.erase(hwnd);
        under_way_.erase(hwnd);
    }
    // The handle now names a new window of another process.
    void reuse(WindowHandle hwnd, std::uint32_t new_pid, const Rect& visible);
    // The user drags or sizes the window to a new visible rectangle.
    void user_set(WindowHandle hwnd, const Rect& visible) { window(hwnd).visible = visible; }
    void maximize(WindowHandle hwnd);
    void minimize(WindowHandle hwnd);
    // A stalling window takes the move or show under way, if any (as it
    // would, with its own limits, had it answered at once).
    void wake(WindowHandle hwnd);

    DisplayList displays;
    WindowHandle foreground = 0;
    int foreground_queries = 0;
    unsigned dpi = 96;
    std::uint32_t own_pid = 1;
    int rect_reads = 0;  // rect() calls
    // Runs after every placement, e.g. the user's pointer moving on while
    // another window is being written.
    std::function<void(WindowHandle placed)> after_place;
    std::map<WindowHandle, int> owner_questions;  // pid() and is_window() calls

    // --- what the shell did ---
    struct PlaceCall {
        WindowHandle hwnd;
        Rect target;
        bool restore;
    };
    std::vector<PlaceCall> place_calls;
    std::vector<std::pair<WindowHandle, ShowCommand>> show_calls;
    int places_of(WindowHandle hwnd) const;

    // --- DesktopPort ---
    std::uint32_t pid(WindowHandle hwnd) override;
    std::string title(WindowHandle hwnd) override;
    std::string class_name(WindowHandle hwnd) override { return "SimWindow"; }
    Rect rect(WindowHandle hwnd, bool visible) override;
    bool eligible(WindowHandle hwnd, bool include_own) override;
    bool fullscreen(WindowHandle hwnd, const std::optional<DisplayList>& monitor_list,
                    const std::optional<Rect>& bounds) override;
    bool ordinary_window(WindowHandle hwnd, std::optional<std::uint32_t> exclude_pid,
                         const std::optional<DisplayList>& monitor_list) override;
    std::vector<WindowHandle> eligible_windows(std::optional<std::uint32_t> exclude_pid,
                                               const std::optional<DisplayList>& monitor_list) override;
    // Every fact is current here, whatever `facts` asks.
    std::vector<WindowSnapshot> window_snapshots(std::optional<std::uint32_t> exclude_pid,
                                                 const std::optional<DisplayList>& monitor_list,
                                                 WindowFacts facts) override;
    // Every window at the latest window_snapshots call, as Windows lists them.
    std::optional<std::uint32_t> listed_owner(WindowHandle hwnd) override;
    WindowIdentities window_identities(std::optional<std::uint32_t> exclude_pid) override;
    std::string program_path(WindowHandle hwnd) override;
    DisplayList monitors() override { return displays; }
    void close_dpi_probes() override {}
    MinimumSize minimum(WindowHandle hwnd) override;
    Rect place(WindowHandle hwnd, const Rect& target, bool restore) override;
    bool hung(WindowHandle hwnd) override;
    bool resizable(WindowHandle hwnd) override;
    bool moving(WindowHandle hwnd) override { return under_way_.count(hwnd) != 0; }
    bool is_window(WindowHandle hwnd) override {
        ++owner_questions[hwnd];
        return windows_.count(hwnd) != 0;
    }
    bool is_zoomed(WindowHandle hwnd) override;
    bool is_iconic(WindowHandle hwnd) override;
    void show_window(WindowHandle hwnd, ShowCommand command) override;
    WindowHandle foreground_window() override {
        ++foreground_queries;
        return foreground;
    }
    unsigned dpi_for_window(WindowHandle hwnd) override { return dpi; }

private:
    SimWindow& existing(WindowHandle hwnd);
    Rect outer(const SimWindow& w) const;
    Rect carry_out(WindowHandle hwnd, const Rect& target, bool restore);
    void show_now(SimWindow& w, ShowCommand command);
    std::map<WindowHandle, std::function<void()>> under_way_;  // what a stalling window takes when woken
    std::map<WindowHandle, SimWindow> windows_;
    std::map<WindowHandle, std::uint32_t> listed_;  // owners at the latest window list
    WindowHandle next_handle_ = 0x1000;
};

}  // namespace tessiva::test
