#pragma once
// The placement controller: follows other programs' windows by polling the
// ordinary-window list, places windows opened after start-up once they
// settle, and holds the windows of Keep programs in their zones with bounded
// correction. It also carries out the explicit operations of the Windows &
// rules view (place once, remember, reapply).
//
// Files: placement_controller.cpp (scan, forget, release, new windows),
// keep_rules.cpp (allocation, reconciliation, correction),
// explicit_placement.cpp (assign, reapply).
//
// Everything runs on the UI thread; nothing is kept on disk except the rules
// that `assign` writes into the settings document.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/common/desktop_types.h"
#include "core/common/json.h"
#include "core/layout/geometry.h"
#include "core/placement/placement_policy.h"
#include "shell/management/ordered_map.h"
#include "shell/management/placed_window.h"
#include "shell/management/shell.h"
#include "shell/ports/service_ports.h"

namespace tessiva {

enum class KeepStatus { waiting, kept, released, blocked };

// "waiting", "kept", "released" or "blocked".
const char* keep_status_text(KeepStatus status);

// A window held by a Keep rule.
struct KeepState {
    explicit KeepState(std::string key) : program(std::move(key)) {}

    std::string program;          // program key
    KeepStatus status = KeepStatus::waiting;
    std::deque<double> attempts;  // correction times, oldest first
    double next = 0.0;            // no correction before this time
    std::optional<std::size_t> zone;
};

class PlacementController : public PlacementControllerPort {
public:
    static constexpr double interval = 0.35;
    static constexpr double settle_delay = 0.35;
    // How long after its discovery a new window may take to become
    // placeable. Until then a window missing from the list (hidden,
    // minimised or untitled for a moment) or whose program does not answer
    // (still busy opening a burst of windows) is looked at again by each
    // scan; after it the window is given up. Windows itself calls a window
    // hung once it has not answered for 5 s, so a program that was only busy
    // has answered by then.
    static constexpr double ready_limit = 5.0;
    static constexpr double correction_window = 8.0;
    static constexpr std::size_t correction_limit = 3;

    // Seconds on a monotonic time line.
    using Clock = std::function<double()>;
    // The window a drag gesture is tracking, if any.
    using GestureWindow = std::function<std::optional<WindowHandle>()>;

    // shell must have a desktop port. clock absent: the system's monotonic clock.
    explicit PlacementController(Shell& shell, Clock clock = {}, GestureWindow gesture_window = {});
    PlacementController(const PlacementController&) = delete;
    PlacementController& operator=(const PlacementController&) = delete;

    // --- state, read by the Windows & rules view ---
    Clock clock;
    double last_scan = 0.0;
    std::vector<WindowSnapshot> snapshots;
    std::unordered_map<WindowHandle, std::uint32_t> seen;
    OrderedMap<WindowHandle, double> pending;
    OrderedMap<WindowHandle, KeepState> sticky;
    std::unordered_map<WindowHandle, std::string> status;
    bool baselined = false;
    bool needs_reconcile = false;
    std::unordered_set<WindowHandle> manual;
    // Automatic placements a busy window has not taken yet, by zone.
    std::unordered_map<WindowHandle, std::size_t> placing;

    // --- scanning and new windows ---
    void baseline();
    void scan(bool force = false, bool suspended = false) override;
    void forget(WindowHandle hwnd) override;
    // reason absent: "Released by you — Reapply to keep it in its zone again."
    void release(WindowHandle hwnd, const std::optional<std::string>& reason = std::nullopt) override;
    void release_all(const std::string& reason) override;
    void end_manual(WindowHandle hwnd) override;
    // The first enabled rule of the program, nullptr when none; points into the settings.
    const Json* matching_rule(std::string_view program) const;
    const Json& rules() const;
    std::vector<WindowSnapshot> snapshot(WindowFacts facts = WindowFacts::may_be_kept);
    StickyAllocation allocations() const;
    std::vector<Rect> occupied(WindowHandle exclude) const;
    // The program is on the list of those never placed automatically (nor kept).
    bool never_placed(std::string_view program) const;
    void place_new(WindowSnapshot& window);
    // Updates window.rect on success.
    bool _place(WindowSnapshot& window, std::size_t index);
    bool _suspended() const;
    // The status of placements that were waiting for their window.
    void settle_placing();

    // --- Keep rules ---
    void reconcile(bool force = false);
    void preset_changed() override;
    void rules_changed() override;
    void correct(double now, const std::unordered_map<WindowHandle, WindowSnapshot*>& current);
    Rect _desired(const PlacementRecord& placement) const;
    bool assign(WindowHandle hwnd, std::size_t index, bool remember = false, bool keep = false);
    void reapply(std::string_view program);

private:
    WindowSnapshot* find_snapshot(WindowHandle hwnd);
    std::unordered_map<WindowHandle, WindowSnapshot*> snapshot_index();
    void learn_identities();
    void purge();
    void release_moved_while_suspended();
    void place_settled(double now, const std::unordered_map<WindowHandle, WindowSnapshot*>& current);
    void give_up(WindowHandle hwnd);
    void block(WindowHandle hwnd, KeepState& state, const char* text, bool tell);

    Shell& shell_;
    GestureWindow gesture_window_;
    const Json no_rules_ = Json::array();
};

// True when a rule (or absent rule) asks to keep its program's windows.
bool is_keep_rule(const Json* rule);

}  // namespace tessiva
