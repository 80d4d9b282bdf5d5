/*
 * Keeps simulated windows in memory and answers the questions and commands a desktop would get
 * about them, so tests need no real window. Queries read the window table, while placing and
 * showing first record the call and then change the window's state. For a window that stalls, the
 * change is stored and happens only when wake() runs it. Taking snapshots also notes the owner of
 * each window, which listed_owner() reads back, so a listing has to come first.
 */
#include "shell/sim_desktop.h"

#include <algorithm>

namespace tessiva::test {

namespace {
OsError invalid_handle() { return OsError(1400, "Invalid window handle."); }
OsError not_responding() { return OsError(1460, "The window is not responding."); }
}  // namespace

WindowHandle SimDesktop::add(SimWindow w) {
    // A window added maximized or minimized keeps the restored rectangle it was given, since its
    // visible one is not its normal place.
    if (!w.maximized && !w.minimized) w.restored = w.visible;
    const WindowHandle hwnd = next_handle_;
    next_handle_ += 0x10;
    windows_[hwnd] = std::move(w);
    return hwnd;
}

void SimDesktop::reuse(WindowHandle hwnd, std::uint32_t new_pid, const Rect& visible) {
    under_way_.erase(hwnd);  // meant for the window that had the handle
    // Starting from a fresh window drops the old limits and failure flags. The owner noted at the
    // last listing stays until the next window_snapshots().
    SimWindow fresh;
    fresh.pid = new_pid;
    fresh.visible = fresh.restored = visible;
    windows_[hwnd] = fresh;
}

void SimDesktop::maximize(WindowHandle hwnd) { show_window(hwnd, ShowCommand::maximize); }
void SimDesktop::minimize(WindowHandle hwnd) { show_window(hwnd, ShowCommand::minimize); }

void SimDesktop::wake(WindowHandle hwnd) {
    auto found = under_way_.find(hwnd);
    if (found == under_way_.end()) return;
    std::function<void()> take = std::move(found->second);
    // The entry goes before the action runs, because the action may reach after_place, and a new
    // command stored there for the same handle must not be erased.
    under_way_.erase(found);
    if (windows_.count(hwnd)) take();
}

int SimDesktop::places_of(WindowHandle hwnd) const {
    return static_cast<int>(std::count_if(place_calls.begin(), place_calls.end(),
                                          [&](const PlaceCall& c) { return c.hwnd == hwnd; }));
}

SimWindow& SimDesktop::existing(WindowHandle hwnd) {
    auto found = windows_.find(hwnd);
    if (found == windows_.end()) throw invalid_handle();
    return found->second;
}

// The visible rectangle leaves out the frame: a visible x of 100 with a left frame of 7 gives an
// outer x of 93.
Rect SimDesktop::outer(const SimWindow& w) const {
    return Rect{w.visible.x - w.frame_left, w.visible.y - w.frame_top, w.visible.w + w.frame_left + w.frame_right,
                w.visible.h + w.frame_top + w.frame_bottom};
}

std::uint32_t SimDesktop::pid(WindowHandle hwnd) {
    // Questions about unknown handles are counted too; they get 0 as the owner.
    ++owner_questions[hwnd];
    auto found = windows_.find(hwnd);
    return found == windows_.end() ? 0 : found->second.pid;
}

std::string SimDesktop::title(WindowHandle hwnd) {
    auto found = windows_.find(hwnd);
    return found == windows_.end() ? "" : found->second.title;
}

Rect SimDesktop::rect(WindowHandle hwnd, bool visible) {
    ++rect_reads;
    SimWindow& w = existing(hwnd);
    if (w.fail_rect) throw OsError(5, "Access is denied.");
    return visible ? w.visible : outer(w);
}

bool SimDesktop::eligible(WindowHandle hwnd, bool include_own) {
    auto found = windows_.find(hwnd);
    if (found == windows_.end()) return false;
    const SimWindow& w = found->second;
    if (!include_own && w.pid == own_pid) return false;
    return w.eligible && !w.title.empty();
}

bool SimDesktop::fullscreen(WindowHandle hwnd, const std::optional<DisplayList>& monitor_list,
                            const std::optional<Rect>& bounds) {
    // A maximized window can cover a display whose work area equals its screen, and it must not
    // pass for fullscreen.
    if (is_zoomed(hwnd)) return false;
    const Rect b = bounds ? *bounds : rect(hwnd, true);
    // Each edge has one unit of slack: on a 1920 by 1080 screen at the origin, a window from (1,
    // 1) to (1919, 1079) still counts.
    for (const auto& d : monitor_list ? *monitor_list : displays)
        if (b.x <= d.screen.x + 1 && b.y <= d.screen.y + 1 && b.right() >= d.screen.right() - 1 &&
            b.bottom() >= d.screen.bottom() - 1)
            return true;
    return false;
}

bool SimDesktop::ordinary_window(WindowHandle hwnd, std::optional<std::uint32_t> exclude_pid,
                                 const std::optional<DisplayList>& monitor_list) {
    if (!eligible(hwnd, true)) return false;
    // A given exclude_pid takes the place of own_pid, so the program's own windows are then let
    // in.
    if (windows_.at(hwnd).pid == exclude_pid.value_or(own_pid)) return false;
    if (is_iconic(hwnd)) return false;
    // The rectangle is read once and handed on, as a second read would add to rect_reads.
    const Rect b = rect(hwnd, true);
    return b.w > 1 && b.h > 1 && !fullscreen(hwnd, monitor_list, b);
}

std::vector<WindowHandle> SimDesktop::eligible_windows(std::optional<std::uint32_t> exclude_pid,
                                                       const std::optional<DisplayList>& monitor_list) {
    std::vector<WindowHandle> out;
    for (const auto& [hwnd, w] : windows_)
        if (ordinary_window(hwnd, exclude_pid, monitor_list)) out.push_back(hwnd);
    return out;
}

std::vector<WindowSnapshot> SimDesktop::window_snapshots(std::optional<std::uint32_t> exclude_pid,
                                                         const std::optional<DisplayList>& monitor_list, WindowFacts) {
    std::vector<WindowSnapshot> out;
    listed_.clear();
    // Every window is noted, including those the filter below leaves out of the result.
    for (const auto& [hwnd, w] : windows_) listed_[hwnd] = w.pid;
    for (WindowHandle hwnd : eligible_windows(exclude_pid, monitor_list)) {
        const SimWindow& w = windows_.at(hwnd);
        out.push_back({hwnd, w.pid, w.title, program_path(hwnd), "prog", w.visible});
    }
    return out;
}

std::optional<std::uint32_t> SimDesktop::listed_owner(WindowHandle hwnd) {
    auto found = listed_.find(hwnd);
    if (found == listed_.end()) return std::nullopt;
    return found->second;
}

// Wider than the snapshots: minimized and untitled windows are included.
WindowIdentities SimDesktop::window_identities(std::optional<std::uint32_t> exclude_pid) {
    WindowIdentities out;
    for (const auto& [hwnd, w] : windows_)
        if (w.pid != 0 && w.pid != exclude_pid.value_or(own_pid)) out[hwnd] = w.pid;
    return out;
}

std::string SimDesktop::program_path(WindowHandle hwnd) {
    auto found = windows_.find(hwnd);
    return found != windows_.end() ? "c:\\programs\\p" + std::to_string(found->second.pid) + ".exe" : "";
}

MinimumSize SimDesktop::minimum(WindowHandle hwnd) {
    SimWindow& w = existing(hwnd);
    if (w.stalls_in_minimum) {
        // The question itself hangs the window, so a placement that follows it is refused.
        w.hung = true;
        return {32, 32};  // the system's minimum stands
    }
    return {std::max(32.0, w.min.first), std::max(32.0, w.min.second)};
}

// Mirrors the native placement: restore first if asked, measure the frame,
// grow the rounded target by it, then the window applies its own limits.
Rect SimDesktop::place(WindowHandle hwnd, const Rect& target, bool restore) {
    // Recorded before any check, so refused attempts count in places_of() as well.
    place_calls.push_back({hwnd, target, restore});
    SimWindow& w = existing(hwnd);
    if (hung(hwnd)) throw not_responding();
    if (w.fail_place) throw OsError(5, "Access is denied.");
    // A value of 2 lets two placements through and fails the third and all later ones, as the
    // count stays at 0; a negative value turns this off.
    if (w.fail_place_after >= 0) {
        if (w.fail_place_after == 0) throw OsError(1400, "Invalid window handle.");
        --w.fail_place_after;
    }
    if (w.stalls) {
        // The caller sees a failure although the move is still to come. The target is copied
        // because the caller's rectangle may be gone by then.
        under_way_[hwnd] = [this, hwnd, target, restore] { carry_out(hwnd, target, restore); };
        throw not_responding();
    }
    return carry_out(hwnd, target, restore);
}

Rect SimDesktop::carry_out(WindowHandle hwnd, const Rect& target, bool restore) {
    SimWindow& w = existing(hwnd);
    // This must come before measuring, since a minimized window reports its parked rectangle at
    // -32000.
    if (restore && (w.maximized || w.minimized)) show_now(w, ShowCommand::restore);
    const Rect visible = w.visible;
    const Rect out = outer(w);
    const Rect r = target.rounded();
    // With a left frame of 7, a target x of 100 becomes 93 here, and adding the frame back below
    // makes the visible x 100 again.
    const double x = round_half_even(r.x + out.x - visible.x);
    const double y = round_half_even(r.y + out.y - visible.y);
    double width = round_half_even(r.w + out.w - visible.w);
    double height = round_half_even(r.h + out.h - visible.h);
    // SetWindowPos on the outer rectangle; the window keeps its own limits.
    const double frame_w = w.frame_left + w.frame_right, frame_h = w.frame_top + w.frame_bottom;
    if (w.fixed_size) {
        width = w.visible.w + frame_w;
        height = w.visible.h + frame_h;
    }
    width = std::max(width, w.min.first + frame_w);
    height = std::max(height, w.min.second + frame_h);
    w.maximized = w.minimized = false;
    w.visible = Rect{x + w.frame_left, y + w.frame_top, width - frame_w, height - frame_h};
    w.restored = w.visible;
    // Copied before the hook runs, because the hook may change or remove the window that w refers
    // to.
    const Rect placed = w.visible;
    if (after_place) after_place(hwnd);
    return placed;
}

bool SimDesktop::is_zoomed(WindowHandle hwnd) {
    auto found = windows_.find(hwnd);
    return found != windows_.end() && found->second.maximized;
}

bool SimDesktop::is_iconic(WindowHandle hwnd) {
    auto found = windows_.find(hwnd);
    return found != windows_.end() && found->second.minimized;
}

bool SimDesktop::resizable(WindowHandle hwnd) {
    auto found = windows_.find(hwnd);
    return found == windows_.end() || !found->second.no_sizing_frame;
}

bool SimDesktop::hung(WindowHandle hwnd) {
    auto found = windows_.find(hwnd);
    return found != windows_.end() && (found->second.hung || moving(hwnd));
}

void SimDesktop::show_window(WindowHandle hwnd, ShowCommand command) {
    // Unlike place(), a missing or hung window is passed over without an exception, but the call
    // is still recorded.
    show_calls.emplace_back(hwnd, command);
    auto found = windows_.find(hwnd);
    if (found == windows_.end() || hung(hwnd)) return;
    if (found->second.stalls) {
        // The window is looked up again when this runs, so no reference is held in the meantime.
        under_way_[hwnd] = [this, hwnd, command] { show_now(existing(hwnd), command); };
        return;
    }
    show_now(found->second, command);
}

void SimDesktop::show_now(SimWindow& w, ShowCommand command) {
    switch (command) {
        case ShowCommand::maximize:
            // Only a normal window's rectangle is saved; otherwise maximizing a minimized one
            // would store -32000 as the place to return to.
            if (!w.maximized && !w.minimized) w.restored = w.visible;
            w.maximized = true;
            w.minimized = false;
            if (!displays.empty()) w.visible = displays.front().work;
            break;
        case ShowCommand::minimize:
            if (!w.maximized && !w.minimized) w.restored = w.visible;
            w.minimized = true;
            w.visible = Rect{-32000, -32000, 160, 28};
            break;
        case ShowCommand::restore:
            if (w.maximized || w.minimized) w.visible = w.restored;
            w.maximized = w.minimized = false;
            break;
        // Hiding leaves the state as it is; only show_calls tells that it was asked for.
        case ShowCommand::hide:
            break;
    }
}

}  // namespace tessiva::test
