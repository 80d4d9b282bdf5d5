// Expanding and restoring the spacing of all placed windows, all or nothing.
#include <vector>

#include "core/common/errors.h"
#include "shell/management/shell.h"

namespace tessiva {

namespace {

// One window's planned move. saved stays empty while the batch is being checked and is filled just
// before the first window is moved.
struct ExpandMove {
    WindowHandle hwnd;
    Rect target;
    SavedWindowState saved;
};

}  // namespace

// Flips all placed windows between normal and expanded spacing in three passes: work out and check
// every target, move the windows, then record the new state. A failure in the first pass has moved
// nothing, and one in the second puts the windows back.
void Shell::expand() {
    if (!native) {
        tell("Preview mode: window control is available on Windows.");
        return;
    }
    if (paused_) {
        tell("Resume before expanding placed windows.");
        return;
    }
    DesktopPort& d = *services.desktop;
    const bool new_state = !expanded_;

    std::vector<ExpandMove> batch;
    for (WindowHandle hwnd : placements_.keys()) {
        if (!live(hwnd)) {
            forget_window(hwnd);
            continue;
        }
        const PlacementRecord& record = placements_.at(hwnd);
        // A too-small target (the geometry's own refusal) ends expand; the caller reports it.
        const std::vector<Rect> zone_targets =
            targets(record.monitor.work, record.layout, new_state, record.monitor.scale);
        const std::optional<Rect> placed = record.target_in(zone_targets);
        // Thrown outside the try block below, so it leaves expand; no window has moved yet and
        // there is nothing to undo.
        if (!placed) throw ValidationError("That zone is no longer available.");
        const Rect target = *placed;
        const MinimumSize minimum = d.minimum(hwnd);
        // One window that cannot fit stops the whole batch: a target 300 wide against a minimum of
        // 320 returns here.
        if (target.w < minimum.first || target.h < minimum.second) {
            tell("A window cannot fit this spacing. Adjust its preset and place it again.");
            return;
        }
        batch.push_back({hwnd, target, {}});
    }
    if (batch.empty()) {
        tell("Drop a window into a zone first.");
        return;
    }
    // Every snapshot is taken before the first move, so undo has a saved state for each window,
    // including those not reached yet.
    for (auto& move : batch) move.saved = window_snapshot(move.hwnd);

    std::vector<Rect> results;
    auto undo = [&](const char* text) {
        for (const auto& move : batch) put_back(move.hwnd, move.saved);
        tell(text);
    };
    try {
        for (const auto& move : batch) {
            // place reports the rectangle the window really took. A mismatch is thrown to the
            // handler just below, which undoes the batch and shows the text.
            Rect actual = d.place(move.hwnd, move.target, true);
            if (!rect_matches(actual, move.target))
                throw ValidationError("A window would not accept the spacing. Original spacing has been kept.");
            results.push_back(actual);
        }
    } catch (const ValidationError& e) {
        undo(e.what());
        return;
    } catch (const OsError& e) {
        undo(e.what());
        return;
    }

    for (std::size_t i = 0; i < batch.size(); ++i) {
        // The rectangle actually taken is stored, not the target, because enforce compares the
        // window's visible rectangle with this one to notice a resize.
        managed_.set(batch[i].hwnd, results[i]);
        placements_.at(batch[i].hwnd).expanded = new_state;
    }
    expanded_ = new_state;
    update_window_ui();
    feedback(new_state ? "Placed windows expanded." : "Spacing restored.");
}

}  // namespace tessiva
