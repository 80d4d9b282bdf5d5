// Placing windows into zones and following the user's moves.
#include <algorithm>

#include "core/common/errors.h"
#include "core/common/scope_exit.h"
#include "core/gestures/zone_span.h"
#include "core/settings/layout_record.h"
#include "shell/management/shell.h"

namespace tessiva {

namespace {

const char* const ZONE_GONE = "That zone is no longer available.";
const char* const NOT_RESPONDING = "That window is not responding, so it was left where it is. Try again once it responds.";
const char* const TOO_SMALL = "This app needs a larger window. Enlarge that zone or reduce its margins and gap.";
const char* const REFUSED =
    "This app would not accept the zone size. Try a larger zone; fixed-size or elevated windows may refuse control.";
const char* const RELEASED_WHILE_PAUSED = "Released while paused. Reapply to keep this window again.";
const char* const ORIGINALS_RESTORED = "Original positions restored. Reapply to keep this window again.";

// Both sides must fit: a 400 by 300 target fails a minimum of 500 by 200 on width alone, and an
// equal size passes.
bool fits(const Rect& target, const MinimumSize& minimum) { return target.w >= minimum.first && target.h >= minimum.second; }

}  // namespace

bool Shell::drop_window(WindowHandle hwnd, int index, const DisplayRecord& display_in, const Json& layout_in) {
    return drop_window(hwnd, std::vector<int>{index}, display_in, layout_in);
}

// Validates, moves the window, then compares where it landed with the target. Only a match is
// recorded. A failure after the move has begun either puts the window back or, if the window is
// still busy with the move, leaves a LateDrop for settle_late_moves(). The result is true only for
// a recorded drop, so false can also mean the outcome is still open.
bool Shell::drop_window(WindowHandle hwnd, const std::vector<int>& zones_in, const DisplayRecord& display_in,
                        const Json& layout_in) {
    if (!native || paused_ || editor_open()) return false;
    DesktopPort& d = *services.desktop;
    if (!d.eligible(hwnd, false)) return false;
    // Comes after the eligibility check, so a refused call leaves an earlier late move pending.
    // Past this point the older move must not be judged any more, or it could put the window back
    // over the new drop.
    forget_late_moves(hwnd);

    // Local copies hold still even if the caller's references lead into the settings document or
    // the display list and these change during the calls below.
    const Json layout_copy = layout_in;
    const DisplayRecord display = display_in;
    std::vector<int> zones = zones_in;
    // Zones {3, 1, 3} become {1, 3}. Once sorted, front() and back() are the lowest and highest
    // index, so checking those two covers the whole range, and the record takes front() as its
    // main zone.
    std::sort(zones.begin(), zones.end());
    zones.erase(std::unique(zones.begin(), zones.end()), zones.end());
    const SavedWindowState before = window_snapshot(hwnd);
    auto origin = move_origins_.find(hwnd);
    // Two states are kept apart: before is where the window stands now and serves to undo this
    // drop, while first is where it stood when the drag began and is what restore() should return
    // to.
    const SavedWindowState first = origin != move_origins_.end() ? origin->second : before;

    bool touched = false;
    Rect desired;
    Rect actual;
    MinimumSize minimum;
    try {
        // The union of a span: its outer edges keep the gap, the gaps inside are covered.
        const std::optional<Rect> target = zones.empty() || zones.front() < 0 ||
                                                   static_cast<std::size_t>(zones.back()) >= zone_count(layout_copy)
                                               ? std::nullopt
                                               : span_bounds(targets(display.work, layout_copy, false, display.scale), zones);
        if (!target) throw ValidationError(ZONE_GONE);
        desired = *target;
        // A window that cannot be resized is moved, not stretched.
        if (!d.resizable(hwnd)) desired = unstretched(desired, before.rect.w, before.rect.h);
        // Asked before minimum(), which needs an answer from the window itself.
        if (d.hung(hwnd)) throw ValidationError(NOT_RESPONDING);
        minimum = d.minimum(hwnd);
        if (!fits(desired, minimum)) throw ValidationError(TOO_SMALL);
        // Set before place(), since that call can throw after the window has begun to move. The
        // checks above leave it false, so their failures only give a notice.
        touched = true;
        actual = d.place(hwnd, desired, true);
        if (!rect_matches(actual, desired)) throw ValidationError(REFUSED);
    } catch (const ValidationError& e) {
        if (touched) put_back(hwnd, before);
        notice(e.what());
        return false;
    } catch (const OsError& e) {
        // Putting the window back now would compete with a move it has yet to carry out.
        // Everything needed to finish or undo the drop is stored instead.
        if (touched && d.moving(hwnd)) {
            // The window has not taken the move yet; a later tick judges where it lands.
            late_drops_[hwnd] = LateDrop{zones, layout_copy, display, desired, minimum, before, first};
            notice(NOT_RESPONDING);
            return false;
        }
        if (touched && d.hung(hwnd)) {
            // Refused before anything was sent (the window stopped answering,
            // perhaps while it was asked for its minimum): nothing to put back.
            notice(NOT_RESPONDING);
            return false;
        }
        if (touched) put_back(hwnd, before);
        notice(e.what());
        return false;
    }
    record_drop(hwnd, zones, layout_copy, display, actual, minimum, before, first);
    return true;
}

// Judges the late move by the same rectangle comparison as drop_window(), using the values saved
// at the time of the drop, not the present preset or display.
void Shell::finish_late_drop(WindowHandle hwnd, const LateDrop& drop) {
    Rect actual;
    try {
        actual = services.desktop->rect(hwnd, true);
    } catch (const OsError&) {
        // Without a rectangle there is nothing to judge, so the drop is neither recorded nor
        // undone.
        return;
    }
    if (rect_matches(actual, drop.desired)) {
        record_drop(hwnd, drop.zones, drop.layout, drop.monitor, actual, drop.minimum, drop.before, drop.first);
        return;
    }
    put_back(hwnd, drop.before);
    notice(REFUSED);
}

// Shared end of immediate and late drops. It expects a non-empty, sorted zone list, since front()
// is read unchecked. The managed rectangle is the one the window really took, not the one
// requested.
void Shell::record_drop(WindowHandle hwnd, const std::vector<int>& zones, const Json& layout,
                        const DisplayRecord& display, const Rect& actual, const MinimumSize& minimum, const SavedWindowState& before,
                        const SavedWindowState& first) {
    DesktopPort& d = *services.desktop;
    // A different process id means the handle now belongs to another window, whose saved state
    // must not come from the old one.
    if (const SavedWindowState* original = originals_.find(hwnd); original && original->pid != before.pid)
        originals_.erase(hwnd);
    // The earliest state wins: a window dropped in zone 0 and later in zone 2 still goes back to
    // where it was before zone 0.
    if (!originals_.contains(hwnd)) originals_.set(hwnd, first);
    owner_pids_[hwnd] = d.pid(hwnd);
    minimums_[hwnd] = minimum;
    managed_.set(hwnd, actual);
    PlacementRecord record{zones.front(), layout, display, placement_group(layout, display), false, std::nullopt, {}};
    if (zones.size() > 1) record.span = zones;
    if (!d.resizable(hwnd)) record.fixed_size = std::make_pair(actual.w, actual.h);
    placements_.set(hwnd, std::move(record));
    // The origin has served its purpose; left in place, it would be taken as the starting state of
    // a later drop made without a drag.
    move_origins_.erase(hwnd);
    recompute_expanded();
    update_window_ui();
}

// A move and a resize part ways here. Moving takes the window out of management at once, and only
// a new drop places it again. Resizing keeps its placement and marks it in dragging_ for gap
// protection. Both end any Keep hold through release().
void Shell::move_start(WindowHandle hwnd, bool resizing) {
    if (!native) return;
    DesktopPort& d = *services.desktop;
    forget_late_moves(hwnd);  // the user has taken hold of it
    if (services.assignments) services.assignments->release(hwnd, std::nullopt);
    if (!resizing) {
        if (d.eligible(hwnd, false)) {
            std::optional<MoveOrigin> origin;
            if (services.gestures) origin = services.gestures->move_origin(hwnd);
            // The origin noted by the gesture service is preferred; the snapshot taken now is the
            // fallback. The service's record has no process id, so that is added here.
            move_origins_[hwnd] = origin ? SavedWindowState{origin->rect, origin->maximized, origin->minimized, d.pid(hwnd)}
                                        : window_snapshot(hwnd);
        }
        managed_.erase(hwnd);
        placements_.erase(hwnd);
        minimums_.erase(hwnd);
        recompute_expanded();
        dragging_.reset();
        update_window_ui();
        return;
    }
    if (!paused_ && !editor_open()) dragging_ = hwnd;
}

void Shell::move_end(WindowHandle hwnd, bool resizing) {
    if (services.assignments) services.assignments->end_manual(hwnd);
    // Other windows' origins are stale once this gesture ends, whatever enforce does.
    ScopeExit keep_only([this, hwnd] { std::erase_if(move_origins_, [&](const auto& e) { return e.first != hwnd; }); });
    if (resizing && dragging_ == hwnd) {
        // Runs after enforce() has finished, and also if it throws; otherwise every later tick
        // would go on enforcing a resize that is over.
        ScopeExit clear([this] { dragging_.reset(); });
        enforce(hwnd);
    }
}

// Drops all state about a window, whether it has closed or is merely released. For one that still
// exists, the saved original stays so that restore() can return it.
void Shell::forget_window(WindowHandle hwnd, bool destroyed) {
    bool gone = destroyed;
    if (!gone) {
        auto owner = owner_pids_.find(hwnd);
        DesktopPort* d = services.desktop;
        // A live handle is not enough: without a recorded owner, or with a different process id,
        // the window counts as gone, because handles can be reused.
        gone = !d || !d->is_window(hwnd) || owner == owner_pids_.end() || d->pid(hwnd) != owner->second;
    }
    // Read before the maps are erased below, since afterwards the answer would always be false.
    const bool was_placed = managed_.contains(hwnd) || placements_.contains(hwnd);
    if (gone) originals_.erase(hwnd);
    if (services.assignments) {
        if (gone)
            services.assignments->forget(hwnd);
        else
            services.assignments->release(hwnd, RELEASED_WHILE_PAUSED);
    }
    forget_late_moves(hwnd);
    resize_failures_.erase(hwnd);
    placements_.erase(hwnd);
    managed_.erase(hwnd);
    owner_pids_.erase(hwnd);
    minimums_.erase(hwnd);
    move_origins_.erase(hwnd);
    recompute_expanded();
    if (was_placed) update_window_ui();  // the home view's count
}

// Works through every saved original and keeps only those whose move failed, so calling it again
// retries just these. Windows that closed, or whose handle changed owner, are dropped from the
// list.
void Shell::restore() {
    if (services.assignments) services.assignments->release_all(ORIGINALS_RESTORED);
    // A late move settled by a later tick would otherwise shift a window that has just been
    // restored.
    late_drops_.clear();
    late_put_backs_.clear();
    OrderedMap<WindowHandle, SavedWindowState> failed;
    for (const auto& [hwnd, saved] : originals_) {
        if (!native) continue;
        DesktopPort& d = *services.desktop;
        if (!d.is_window(hwnd) || d.pid(hwnd) != saved.pid) continue;  // gone: dropped silently
        try {
            if (!saved.minimized) d.place(hwnd, saved.rect, true);  // see put_back
        } catch (const OsError&) {
            failed.set(hwnd, saved);
            continue;
        }
        if (saved.maximized) d.show_window(hwnd, ShowCommand::maximize);
        if (saved.minimized) d.show_window(hwnd, ShowCommand::minimize);
    }
    managed_.clear();
    placements_.clear();
    minimums_.clear();
    move_origins_.clear();
    // Replaced only now, because the loop above iterates over originals_.
    originals_ = std::move(failed);
    expanded_ = false;
    update_window_ui();
    notice(originals_.empty() ? "Original positions restored." : "Some windows could not be restored; you can try again.");
}

}  // namespace tessiva
