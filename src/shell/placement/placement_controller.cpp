// Scanning the window list, forgetting and releasing windows, and placing
// windows that opened after start-up.
#include "shell/placement/placement_controller.h"

#include <chrono>

#include "core/common/errors.h"
#include "core/settings/document_members.h"
#include "core/settings/layout_record.h"
#include "core/settings/program_rule.h"
#include "core/settings/setting_table.h"
#include "core/settings/settings_document.h"

namespace tessiva {

namespace {

const char* const RELEASED_BY_YOU = "Released by you \u2014 Reapply to keep it in its zone again.";
const char* const RELEASED_WHILE_SUSPENDED = "Released while management was suspended.";
const char* const COULD_NOT_PLACE = "This window could not be placed. Other windows remain available.";
const char* const REFUSED_PLACEMENT = "This window refused placement. Try a larger zone or place it manually.";
const char* const NOT_READY = "This window was not ready to be placed in time, so it stays where it opened.";
const char* const WAITING_TO_PLACE = "This window is not responding; it is placed once it answers.";
const char* const LEFT_ALONE = "This program is never placed automatically. You can still drop it into a zone.";

double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The same two statuses that allocations counts as a claim on a zone.
bool holds(KeepStatus status) { return status == KeepStatus::waiting || status == KeepStatus::kept; }

const Json& zones_of(const Json& layout) { return stored_zones(layout); }

}  // namespace

const char* keep_status_text(KeepStatus status) {
    switch (status) {
        case KeepStatus::waiting: return "waiting";
        case KeepStatus::kept: return "kept";
        case KeepStatus::released: return "released";
        case KeepStatus::blocked: return "blocked";
    }
    return "waiting";
}

// A null or non-object rule counts as not keeping, so the result of matching_rule can be passed
// straight in.
bool is_keep_rule(const Json* rule) {
    return rule && rule->is_object() && rule_keeps(*rule);
}

// Without a clock, steady_clock is used, so a change of the system time cannot upset the
// intervals. gesture_window may be empty; correct tests it before calling.
PlacementController::PlacementController(Shell& shell, Clock time, GestureWindow gesture_window)
    : clock(time ? std::move(time) : Clock(steady_seconds)), shell_(shell), gesture_window_(std::move(gesture_window)) {}

// ---- queries ----

const Json& PlacementController::rules() const {
    return rules_of(shell_.config());
}

// The first enabled rule with an equal key wins. A program without a key matches nothing, even if
// a rule had an empty key as well.
const Json* PlacementController::matching_rule(std::string_view program) const {
    const std::string key = program_key(program);
    if (key.empty()) return nullptr;
    for (const EnabledRule& entry : _enabled_rules(rules()))
        if (entry.key == key) return entry.rule;
    return nullptr;
}

std::vector<WindowSnapshot> PlacementController::snapshot(WindowFacts facts) {
    return shell_.services.desktop->window_snapshots(std::nullopt, shell_.displays, facts);
}

// Works from the last snapshots without asking the desktop, so code that moves a window must
// update its rect there.
std::vector<Rect> PlacementController::occupied(WindowHandle exclude) const {
    std::vector<Rect> out;
    out.reserve(snapshots.size());
    for (const WindowSnapshot& w : snapshots)
        if (w.hwnd != exclude) out.push_back(w.rect);
    return out;
}

bool PlacementController::_suspended() const {
    return shell_.paused() || shell_.editor_open() || shell_.editor_pending() || shell_.key_capture_open();
}

WindowSnapshot* PlacementController::find_snapshot(WindowHandle hwnd) {
    for (WindowSnapshot& w : snapshots)
        if (w.hwnd == hwnd) return &w;
    return nullptr;
}

// The pointers lead into snapshots and dangle once that vector is replaced; scan therefore builds
// its index after storing the fresh list.
std::unordered_map<WindowHandle, WindowSnapshot*> PlacementController::snapshot_index() {
    std::unordered_map<WindowHandle, WindowSnapshot*> index;
    index.reserve(snapshots.size());
    for (WindowSnapshot& w : snapshots) index.emplace(w.hwnd, &w);
    return index;
}

// ---- baseline and scan ----

void PlacementController::learn_identities() {
    // Windows recorded here count as known, so scan does not queue them for placement. The
    // snapshots are written last and win where the two sources name different owners.
    seen.clear();
    for (const auto& [hwnd, pid] : shell_.services.desktop->window_identities(std::nullopt)) seen[hwnd] = pid;
    for (const WindowSnapshot& w : snapshots) seen[w.hwnd] = w.pid;
    baselined = true;
}

// Takes the windows already open as the starting point; those found later are treated as new.
// Setting last_scan makes the next unforced scan wait a full interval.
void PlacementController::baseline() {
    snapshots = snapshot();
    learn_identities();
    last_scan = clock();
}

// Forgets windows that have closed or whose handle now belongs to another process, so that old
// state does not pass to a new window.
void PlacementController::purge() {
    DesktopPort& desktop = *shell_.services.desktop;
    // The list just taken knows the owner of every window it enumerated, so
    // only the known windows it no longer lists are asked about.
    std::unordered_map<WindowHandle, std::uint32_t> listed;
    listed.reserve(snapshots.size());
    for (const WindowSnapshot& w : snapshots) listed.emplace(w.hwnd, w.pid);
    // Collected first and forgotten at the end, because forget erases from the very containers
    // being walked here.
    std::vector<WindowHandle> gone;
    for (const auto& [hwnd, pid] : seen) {
        std::optional<std::uint32_t> owner;
        if (auto in_list = listed.find(hwnd); in_list != listed.end())
            owner = in_list->second;
        else
            owner = desktop.listed_owner(hwnd);
        if (owner) {
            // A handle seen with process 100 and now owned by 200 has been reused: the old window
            // is gone.
            if (*owner != pid) gone.push_back(hwnd);
            continue;
        }
        // A closed window has owner 0, so for a known owner one read tells both.
        const bool same = pid != 0 ? desktop.pid(hwnd) == pid : desktop.is_window(hwnd) && desktop.pid(hwnd) == 0;
        if (!same) gone.push_back(hwnd);
    }
    // Handles that only a release or a status remembers have no owner on
    // record; they go once the window itself is gone.
    auto unknown_and_gone = [&](WindowHandle hwnd) { return !seen.contains(hwnd) && !desktop.is_window(hwnd); };
    for (WindowHandle hwnd : manual)
        if (unknown_and_gone(hwnd)) gone.push_back(hwnd);
    for (const auto& [hwnd, text] : status)
        if (unknown_and_gone(hwnd)) gone.push_back(hwnd);
    for (WindowHandle hwnd : sticky.keys())
        if (unknown_and_gone(hwnd)) gone.push_back(hwnd);
    // A handle can be in the list twice, for instance from manual and from status; forgetting it
    // again does nothing.
    for (WindowHandle hwnd : gone) forget(hwnd);
}

// One polling pass: take the list, clear out dead windows, finish late placements, queue new
// windows, then place, reconcile and correct. While suspended it stops after the bookkeeping, so
// windows are still tracked but not moved.
void PlacementController::scan(bool force, bool suspended) {
    const double now = clock();
    if (!force && now - last_scan < interval) return;
    // Forced scans move this time as well, so the next tick's scan waits 0.35 s from them.
    last_scan = now;

    // A forced scan (the Windows & rules view, an explicit placement, a
    // resume) reads every title now; the tick's scans may keep them a while.
    std::vector<WindowSnapshot> fresh = snapshot(force ? WindowFacts::read_now : WindowFacts::may_be_kept);
    // Allocation counts listed windows, so a held window that appears or disappears can change who
    // gets a zone. The comparison needs the old list and must come before it is replaced.
    if (!sticky.empty()) {
        std::unordered_set<WindowHandle> before, after;
        for (const WindowSnapshot& w : snapshots) before.insert(w.hwnd);
        for (const WindowSnapshot& w : fresh) after.insert(w.hwnd);
        for (const auto& [hwnd, state] : sticky)
            if (before.contains(hwnd) != after.contains(hwnd)) needs_reconcile = true;
    }
    snapshots = std::move(fresh);

    // Without a baseline the first scan just learns what is open; otherwise existing windows would
    // be placed as if new.
    if (!baselined) {
        learn_identities();
        return;
    }

    purge();
    settle_placing();

    const bool quiet = suspended || _suspended();
    for (const WindowSnapshot& w : snapshots) {
        auto known = seen.find(w.hwnd);
        if (known != seen.end() && known->second == w.pid) continue;
        forget(w.hwnd);  // whatever an earlier owner of the handle left behind
        seen[w.hwnd] = w.pid;
        // In a quiet scan the window is still marked as seen but not queued, so it is not placed
        // automatically after resuming.
        if (!quiet) pending.set(w.hwnd, now);
    }

    if (quiet) {
        // Windows still waiting to settle lose their turn too and stay where they are.
        pending.clear();
        release_moved_while_suspended();
        return;
    }

    const auto current = snapshot_index();
    // Placing and reconciling come before correcting, so that correct measures drift against the
    // newest zone.
    place_settled(now, current);
    if (needs_reconcile) reconcile();
    correct(now, current);
}

// A kept window found away from its zone during a suspension is released, so it is not pulled back
// when management resumes. Windows missing from the list or without a placement record cannot be
// judged and are left as they are.
void PlacementController::release_moved_while_suspended() {
    const auto current = snapshot_index();
    for (WindowHandle hwnd : sticky.keys()) {
        const KeepState* state = sticky.find(hwnd);
        if (!state || state->status != KeepStatus::kept) continue;
        auto window = current.find(hwnd);
        const PlacementRecord* placement = shell_.placements().find(hwnd);
        if (window == current.end() || !placement) continue;
        if (!Shell::rect_matches(window->second->rect, _desired(*placement))) release(hwnd, RELEASED_WHILE_SUSPENDED);
    }
}

void PlacementController::place_settled(double now,
                                        const std::unordered_map<WindowHandle, WindowSnapshot*>& current) {
    DesktopPort& desktop = *shell_.services.desktop;
    // Asking a program that does not answer costs up to 100 ms, so one that
    // did not answer for one of its windows is not asked again in this scan:
    // a burst of new windows from a busy program costs one question per scan.
    std::unordered_set<std::uint32_t> busy;
    for (WindowHandle hwnd : pending.keys()) {
        const double* discovered = pending.find(hwnd);
        if (!discovered) continue;
        // For a window found at 10.0 s, placing is tried from 10.35 s. From 15.0 s the next look
        // is the last: it is placed if it answers and given up if it does not.
        const bool overdue = now - *discovered >= ready_limit;
        if (manual.contains(hwnd)) {
            if (overdue) pending.erase(hwnd);  // the user has it; nothing to say
            continue;
        }
        auto window = current.find(hwnd);
        if (window == current.end()) {
            if (overdue) give_up(hwnd);
            continue;
        }
        if (now - *discovered < settle_delay) continue;
        const std::uint32_t pid = window->second->pid;
        // The last look at a window asks it alone: another thread of its
        // program may be the busy one.
        if ((!overdue && busy.contains(pid)) || desktop.hung(hwnd)) {
            busy.insert(pid);
            if (overdue) give_up(hwnd);
            continue;
        }
        // Removed before the attempt, so a window is tried once even when placing throws.
        pending.erase(hwnd);
        // Caught per window, so one failure does not keep the rest of the queue from being placed.
        try {
            place_new(*window->second);
        } catch (const ValidationError&) {
            status[hwnd] = COULD_NOT_PLACE;
        } catch (const OsError&) {
            status[hwnd] = COULD_NOT_PLACE;
        } catch (const ConversionError&) {
            status[hwnd] = COULD_NOT_PLACE;
        }
    }
}

// Follows up placements that _place left pending. While the shell still has the drop pending, the
// entry stays; after that is_placed decides which status is shown.
void PlacementController::settle_placing() {
    for (auto it = placing.begin(); it != placing.end();) {
        // Copied out of the map, so both values stay usable whatever happens to the entry.
        const auto [hwnd, index] = *it;
        if (shell_.drop_pending(hwnd)) {
            ++it;
            continue;
        }
        // Taken late, or refused: the shell put it back and said so.
        status[hwnd] = shell_.is_placed(hwnd) ? "Opened in zone " + std::to_string(index + 1) + "."
                                              : std::string(REFUSED_PLACEMENT);
        it = placing.erase(it);
    }
}

void PlacementController::give_up(WindowHandle hwnd) {
    pending.erase(hwnd);
    // The window stays in seen, unlike after forget, so the next scan does not find it as new and
    // start the wait again.
    status[hwnd] = NOT_READY;
}

// ---- forgetting and releasing ----

void PlacementController::forget(WindowHandle hwnd) {
    seen.erase(hwnd);
    pending.erase(hwnd);
    status.erase(hwnd);
    placing.erase(hwnd);
    manual.erase(hwnd);
    // A held window may have had a zone, so its removal calls for a new allocation. scan purges
    // before it tests the flag, so this takes effect in the same pass unless suspended.
    if (sticky.erase(hwnd)) needs_reconcile = true;
}

// Hands the window back to the user. Its Keep entry stays but is marked released, so allocations,
// reconcile and correct pass over it.
void PlacementController::release(WindowHandle hwnd, const std::optional<std::string>& reason) {
    manual.insert(hwnd);
    DesktopPort& desktop = *shell_.services.desktop;
    // Recording the owner lets purge notice a reused handle later; without it, purge could tell
    // only whether some window still exists.
    if (!seen.contains(hwnd) && desktop.is_window(hwnd)) seen[hwnd] = desktop.pid(hwnd);
    pending.erase(hwnd);
    if (KeepState* state = sticky.find(hwnd)) {
        // Tested before the status is overwritten: a window already released or blocked holds no
        // zone that could be freed.
        if (holds(state->status)) needs_reconcile = true;
        state->status = KeepStatus::released;
        status[hwnd] = reason ? *reason : RELEASED_BY_YOU;
    }
}

void PlacementController::release_all(const std::string& reason) {
    for (WindowHandle hwnd : sticky.keys()) release(hwnd, reason);
}

// Lifts just the manual mark; a released Keep entry remains released and is still skipped by
// reconcile.
void PlacementController::end_manual(WindowHandle hwnd) { manual.erase(hwnd); }

// ---- placing ----

bool PlacementController::never_placed(std::string_view program) const {
    // Listed entries are compared as they stand, so they must have the form program_key returns. A
    // program without a key is not treated as listed.
    const std::string key = program_key(program);
    if (key.empty()) return false;
    for (const std::string& listed : texts_value(shell_.config(), Setting::never_place))
        if (listed == key) return true;
    return false;
}

// Decides in a fixed order: the never-place list beats a Keep rule, and a Keep rule beats the
// ordinary choice of a zone.
void PlacementController::place_new(WindowSnapshot& window) {
    if (never_placed(window.program_path)) {
        status[window.hwnd] = LEFT_ALONE;
        return;
    }
    const Json* rule = matching_rule(window.program_path);
    if (is_keep_rule(rule)) {
        // The entry starts as waiting without a zone, which makes reconcile place it. The whole
        // set is reconciled because a new claim can shift the zones of other programs.
        sticky.set(window.hwnd, KeepState{program_key(std::string_view(window.program_path))});
        reconcile();
        return;
    }
    const DisplayRecord display = shell_.monitor();
    const Json& layout = shell_.layout();
    const std::vector<Rect> pixels = targets(display.work, layout, false, display.scale);
    const StickyAllocation allocation = allocations();
    // Zones allotted to Keep programs are handed to the choice as reserved, along with the
    // allocation itself.
    std::vector<std::size_t> reserved;
    reserved.reserve(allocation.size());
    for (const StickyEntry& entry : allocation) reserved.push_back(entry.zone);
    const Json& placement = stored_group(shell_.config(), SettingGroup::placement);
    // The window itself is left out, or the spot where it opened would count as occupied by
    // another.
    const std::vector<Rect> others = occupied(window.hwnd);
    const std::optional<std::size_t> zone =
        choose_window_zone(window.program_path, zones_of(layout), pixels, rules(), others,
                           placement, &allocation, reserved);
    if (zone) _place(window, *zone);
}

bool PlacementController::_place(WindowSnapshot& window, std::size_t index) {
    DesktopPort& desktop = *shell_.services.desktop;
    try {
        // The snapshot may be out of date by now; this stops a closed window or a reused handle
        // from being moved.
        if (desktop.pid(window.hwnd) != window.pid || !desktop.is_window(window.hwnd)) return false;
        if (shell_.drop_window(window.hwnd, static_cast<int>(index), shell_.monitor(), shell_.layout())) {
            // Read back from the desktop, since the window may not match the zone exactly, and
            // stored so later placements in this scan see it.
            window.rect = desktop.rect(window.hwnd, true);
            status[window.hwnd] = "Opened in zone " + std::to_string(index + 1) + ".";
            return true;
        }
        if (shell_.drop_pending(window.hwnd)) {
            // The drop is still under way; the index is kept so that settle_placing can report the
            // zone once the window answers.
            placing[window.hwnd] = index;
            status[window.hwnd] = WAITING_TO_PLACE;
            return false;
        }
    } catch (const ValidationError&) {
    } catch (const OsError&) {
    }
    // Both a plain refusal and the errors caught above end here, so callers see false instead of
    // an exception.
    status[window.hwnd] = REFUSED_PLACEMENT;
    return false;
}

}  // namespace tessiva
