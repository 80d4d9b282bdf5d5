// Keep rules: which zone each running Keep program holds, putting held
// windows into it, and correcting windows that drift, within limits.
#include <algorithm>
#include <cmath>

#include "core/common/errors.h"
#include "shell/placement/placement_controller.h"
#include "core/settings/layout_record.h"

namespace tessiva {

namespace {

const char* const ENFORCEMENT_OFF = "Remembered enforcement is off; this window stays where it is.";
const char* const NO_SLOT = "No sticky slot available at this priority; free to move.";
const char* const REFUSED_ZONE = "Keep stopped: window refused this zone. Adjust it, then Reapply.";
const char* const OVERRIDING = "Keep stopped: this program keeps overriding its zone. Reapply to try again.";
const char* const REFUSED_SIZE = "Keep stopped: this window refused the size. Adjust its zone, then Reapply.";
const char* const CORRECTION_FAILED = "Keep stopped for this window. Reapply to try again.";

// Pause after the k-th correction in the window: 0.35 s, 0.7 s, 1.4 s, then at most 2 s.
double back_off(std::size_t corrections) {
    // The count must be at least 1; correct adds the new attempt before asking, so the first
    // correction has exponent 0.
    return std::min(2.0, PlacementController::interval * std::pow(2.0, static_cast<double>(corrections) - 1));
}

}  // namespace

// Gathers the programs of windows that are waiting or kept and still in the latest list, then lets
// allocate_sticky share out the zones. Released, blocked and unlisted windows make no claim, which
// is why block and release set needs_reconcile. A program with two such windows is entered twice.
StickyAllocation PlacementController::allocations() const {
    std::unordered_set<WindowHandle> listed;
    for (const WindowSnapshot& w : snapshots) listed.insert(w.hwnd);
    std::vector<std::string> running;
    for (const auto& [hwnd, state] : sticky)
        if (listed.contains(hwnd) && (state.status == KeepStatus::waiting || state.status == KeepStatus::kept))
            running.push_back(state.program);
    const Json& zones = stored_zones(shell_.layout());
    const Json none;
    return allocate_sticky(zones.is_null() ? none : zones, rules(), running);
}

// Computes the rectangle from the layout and monitor held in the placement record, not from the
// shell's current ones. Throws when the record's zone is not among the computed rectangles.
Rect PlacementController::_desired(const PlacementRecord& placement) const {
    const std::vector<Rect> zones =
        targets(placement.monitor.work, placement.layout, placement.expanded, placement.monitor.scale);
    const std::optional<Rect> target = placement.target_in(zones);
    if (!target) throw ValidationError("That zone is no longer available.");
    return *target;
}

// Brings held windows in line with a fresh allocation: entries without a Keep rule are dropped,
// those without a zone wait, and those whose zone changed are placed. Drift inside an unchanged
// zone is left to correct.
void PlacementController::reconcile(bool force) {
    // Returning before the flag is cleared keeps the request alive until a scan after the
    // suspension.
    if (_suspended()) return;
    // Cleared before the loop, because a refused placement further down sets it again and that
    // request must survive.
    needs_reconcile = false;
    const StickyAllocation allocation = allocations();
    const auto current = snapshot_index();

    for (WindowHandle hwnd : sticky.keys()) {
        KeepState* state = sticky.find(hwnd);
        if (!state) continue;
        if (never_placed(state->program) || !is_keep_rule(matching_rule(state->program))) {
            sticky.erase(hwnd);
            status[hwnd] = ENFORCEMENT_OFF;
            continue;
        }
        auto window = current.find(hwnd);
        if (window == current.end() || state->status == KeepStatus::released ||
            state->status == KeepStatus::blocked)
            continue;
        // The lookup goes by program, so two windows of one program are sent to the same zone.
        const std::optional<std::size_t> zone = sticky_zone(allocation, state->program);
        if (!zone) {
            state->status = KeepStatus::waiting;
            state->zone.reset();
            status[hwnd] = NO_SLOT;
            continue;
        }
        // A new KeepState starts as waiting, so it is placed here the first time. A kept window
        // with the same zone and a placement record is not moved unless force is set.
        const bool replace = force || state->zone != zone || !shell_.placements().contains(hwnd) ||
                             state->status == KeepStatus::waiting;
        if (replace) {
            if (!_place(*window->second, *zone)) {
                state->status = KeepStatus::blocked;
                needs_reconcile = true;
                status[hwnd] = REFUSED_ZONE;
                continue;
            }
            // A new placement starts with a full allowance of corrections, and the first one waits
            // at least 0.35 s.
            state->attempts.clear();
            state->next = clock() + interval;
        }
        state->zone = zone;
        state->status = KeepStatus::kept;
        status[hwnd] = "Keeping in zone " + std::to_string(*zone + 1) + ".";
    }
}

// Forced, because a zone can keep its index while its rectangle changes; comparing indexes would
// miss that.
void PlacementController::preset_changed() { reconcile(true); }

void PlacementController::rules_changed() { reconcile(false); }

void PlacementController::block(WindowHandle hwnd, KeepState& state, const char* text, bool tell) {
    state.status = KeepStatus::blocked;
    // A blocked window no longer counts in allocations, so its zone may now go to a waiting
    // program.
    needs_reconcile = true;
    status[hwnd] = text;
    if (tell) shell_.notice(text);
}

void PlacementController::correct(double now, const std::unordered_map<WindowHandle, WindowSnapshot*>& current) {
    // No corrections during a drag, or the window would be pulled back while the user is still
    // moving it.
    if (shell_.dragging()) return;
    if (gesture_window_ && gesture_window_()) return;

    for (WindowHandle hwnd : sticky.keys()) {
        KeepState* state = sticky.find(hwnd);
        if (!state || state->status != KeepStatus::kept) continue;
        auto found = current.find(hwnd);
        if (found == current.end() || manual.contains(hwnd)) continue;
        WindowSnapshot& window = *found->second;

        if (never_placed(state->program) || !is_keep_rule(matching_rule(state->program))) {
            sticky.erase(hwnd);
            needs_reconcile = true;  // its zone is free for another program
            continue;
        }
        const PlacementRecord* placement = shell_.placements().find(hwnd);
        if (!placement) {
            release(hwnd);
            continue;
        }
        const Rect desired = _desired(*placement);
        if (Shell::rect_matches(window.rect, desired)) continue;
        if (now < state->next) continue;

        // Attempts older than 8 s stop counting. With corrections at 10.0, 10.35 and 11.05 s, a
        // drift at 12.45 s finds three and blocks the window; at 18.1 s the first has expired, so
        // one more is allowed.
        while (!state->attempts.empty() && now - state->attempts.front() > correction_window)
            state->attempts.pop_front();
        if (state->attempts.size() >= correction_limit) {
            block(hwnd, *state, OVERRIDING, true);
            continue;
        }
        state->attempts.push_back(now);
        state->next = now + back_off(state->attempts.size());

        try {
            const Rect result = shell_.services.desktop->place(hwnd, desired, false);
            // The desktop reports the rectangle the window really took. A mismatch blocks at once,
            // without using up the remaining attempts.
            if (!Shell::rect_matches(result, desired)) {
                block(hwnd, *state, REFUSED_SIZE, true);
                continue;
            }
            shell_.record_correction(hwnd, result);
            // Updates the shared snapshot too, so occupied reports the corrected position before
            // the next scan.
            window.rect = result;
        } catch (const ValidationError&) {
            block(hwnd, *state, CORRECTION_FAILED, true);
        } catch (const OsError&) {
            block(hwnd, *state, CORRECTION_FAILED, true);
        }
    }
}

}  // namespace tessiva
