// Gap protection: while the user resizes a placed window, its placed
// neighbours of the same group keep the preset's gap (or follow it, when the
// preset resizes them together). Runs every tick during the resize and once
// more at its end.
#include <set>
#include <vector>

#include "core/common/errors.h"
#include "core/settings/layout_record.h"
#include "core/layout/group_resize.h"
#include "core/settings/settings_document.h"
#include "shell/management/shell.h"

namespace tessiva {

namespace {

const char* const SHARED_RESIZE_RELEASE = "Released by shared resizing. Reapply to keep this window again.";
const char* const PROTECTION_RELEASE = "Resize protection released for this window. Place it again to retry.";
const char* const PROTECTION_NOTICE =
    "Resize protection released for one window that refused its size. Shift-drag remains available.";
// Failures before a window is released; a pass that succeeds clears the count.
constexpr int FAILURE_LIMIT = 3;

struct GroupMember {
    WindowHandle hwnd;
    Rect observed;  // proposed for the resized window, the rectangle seen when chosen for a peer
};

}  // namespace

void Shell::enforce(WindowHandle hwnd) {
    if (paused_ || editor_open() || !managed_.contains(hwnd) || !live(hwnd)) return;
    const PlacementRecord* record = placements_.find(hwnd);
    if (!record || !layout_flag(record->layout, LayoutFlag::protect)) return;
    DesktopPort& d = *services.desktop;
    if (d.is_zoomed(hwnd) || d.is_iconic(hwnd)) return;

    const Rect proposed = visible_rect(hwnd);
    const Rect initial = managed_.at(hwnd);
    if (proposed == initial) return;
    if (dragging_ != hwnd) return;

    // The resized window first, then the latest-placed peers that do not overlap the group.
    std::vector<GroupMember> group{{hwnd, proposed}};
    std::vector<Rect> old{initial};
    for (auto it = managed_.rbegin(); it != managed_.rend(); ++it) {
        const WindowHandle peer = it->first;
        if (peer == hwnd) continue;
        const PlacementRecord* peer_record = placements_.find(peer);
        if (!peer_record || peer_record->group != record->group || peer_record->expanded != record->expanded) continue;
        if (!live(peer) || d.is_iconic(peer) || d.is_zoomed(peer)) continue;
        const Rect now = visible_rect(peer);
        bool apart = true;
        for (const Rect& member : old)
            if (!separated(now, member, 0)) {
                apart = false;
                break;
            }
        if (!apart) continue;
        group.push_back({peer, now});
        old.push_back(now);
    }

    const Json& layout_copy = record->layout;
    const DisplayRecord& display = record->monitor;
    const bool is_expanded = record->expanded;
    const double gap = (is_expanded && layout_flag(layout_copy, LayoutFlag::expand_inner))
                           ? 0.0
                           : round_half_even(layout_gap(layout_copy) * display.scale);
    const Rect bounds = workspace(display.work, layout_copy, is_expanded);
    std::vector<MinimumSize> group_minimums;
    for (const auto& member : group) {
        auto found = minimums_.find(member.hwnd);
        group_minimums.push_back(found != minimums_.end() ? found->second : MinimumSize{32, 32});
    }
    const std::vector<Rect> result = resize_group(old, 0, proposed, bounds, gap, group_minimums,
                                                  layout_flag(layout_copy, LayoutFlag::together));

    std::set<WindowHandle> written;
    WindowHandle failed = hwnd;
    std::vector<Rect> seen(group.size());
    auto give_up_or_count = [&] {
        // Undo the peers; the user's own drag is never put back.
        for (std::size_t i = 1; i < group.size(); ++i) {
            if (!written.count(group[i].hwnd)) continue;
            try {
                d.place(group[i].hwnd, group[i].observed, false);
            } catch (const OsError&) {
            }
        }
        if (++resize_failures_[failed] < FAILURE_LIMIT) return;
        managed_.erase(failed);
        placements_.erase(failed);
        minimums_.erase(failed);
        resize_failures_.erase(failed);
        if (services.assignments) services.assignments->release(failed, PROTECTION_RELEASE);
        if (failed == hwnd) dragging_.reset();
        recompute_expanded();
        update_window_ui();
        notice(PROTECTION_NOTICE);
    };
    try {
        for (std::size_t i = 0; i < group.size(); ++i) {
            failed = group[i].hwnd;
            if (result[i] != group[i].observed && result[i] != visible_rect(group[i].hwnd)) {
                written.insert(group[i].hwnd);
                d.place(group[i].hwnd, result[i], false);
            }
        }
        for (std::size_t i = 0; i < group.size(); ++i) {
            failed = group[i].hwnd;
            seen[i] = visible_rect(group[i].hwnd);
            if (written.count(group[i].hwnd) && !rect_matches(seen[i], result[i]))
                throw ValidationError("Window refused shared resizing");
        }
    } catch (const ValidationError&) {
        give_up_or_count();
        return;
    } catch (const OsError&) {
        give_up_or_count();
        return;
    }

    // The resized window keeps the rectangle the group was computed for: the
    // user's sizing loop may have moved it on while a neighbour was written,
    // and accepting that re-read would leave the pair closer than the gap.
    // The next tick carries the neighbours from there.
    managed_.set(hwnd, result[0]);
    for (std::size_t i = 1; i < group.size(); ++i) managed_.set(group[i].hwnd, seen[i]);
    for (std::size_t i = 1; i < group.size(); ++i) {
        if (rect_matches(seen[i], group[i].observed)) continue;
        if (services.assignments) {
            services.assignments->release(group[i].hwnd, SHARED_RESIZE_RELEASE);
            services.assignments->end_manual(group[i].hwnd);
        }
    }
    for (const auto& member : group) resize_failures_.erase(member.hwnd);
}

}  // namespace tessiva
