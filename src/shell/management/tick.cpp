// The 30 ms duty cycle, the display re-check and the orderly shut-down.
#include <system_error>

#include "core/common/errors.h"
#include "core/common/scope_exit.h"
#include "core/settings/settings_document.h"
#include "shell/management/shell.h"

namespace tessiva {

namespace {

const char* const DISPLAYS_CHANGED_RELEASE = "Displays changed. Review the layout, then Reapply.";

}  // namespace

// Arms the first tick; from then on each tick arms its successor as it leaves, so this is called
// once.
void Shell::start() {
    update_tray();
    schedule_tick();
}

// Arms a one-shot timer, not a repeating one. The next wait begins only when a tick has ended, so
// a slow tick delays the following one instead of overlapping it. Without a timer service nothing
// is armed and the cycle does not run.
void Shell::schedule_tick() {
    if (!services.timers) return;
    tick_job_ = services.timers->schedule(TICK_MS, [this] {
        // The id is spent once the timer has fired. It is cleared before tick() runs, because
        // quit() inside that tick cancels whatever tick_job_ still holds, and schedule_tick()
        // stores the next id there.
        tick_job_.reset();
        tick();
    });
}

bool Shell::editing() { return editor_open() || editor_pending_ || key_capture_open(); }

// Named actions are compared first; what is left is compared with each preset's action. A text
// that matches none of them does nothing.
void Shell::run_action(const std::string& action) {
    if (action == actions::show)
        show();
    else if (action == actions::expand)
        expand();
    else if (action == actions::pause)
        pause();
    else if (action == actions::quit)
        quit();
    else
        for (int slot = 0; slot < MAX_PRESETS; ++slot)
            if (action == actions::preset[slot]) select_preset(slot);
}

// The order matters: shortcuts act first, then destroyed windows are forgotten, and only then do
// gap protection, the highlight and the scan run, so these do not work on a window already
// reported as destroyed.
void Shell::run_events() {
    if (services.events) {
        const DrainedEvents drained = services.events->drain();
        // The queue is drained even while editing, so old key presses do not pile up and fire
        // later. Zone shortcuts are nine consecutive ids: ACTION_SHORTCUT_FIRST_ZONE + 3 asks for
        // index 3, the fourth zone.
        for (int shortcut : drained.shortcuts) {
            if (editing()) continue;  // dropped, not deferred
            if (shortcut == ACTION_SHORTCUT_EXPAND)
                expand();
            else if (shortcut == ACTION_SHORTCUT_EDIT)
                edit();
            else if (shortcut == ACTION_SHORTCUT_PAUSE)
                pause();
            else if (shortcut == ACTION_SHORTCUT_NEXT_ZONE)
                step_active_window(ZoneStep::next);
            else if (shortcut == ACTION_SHORTCUT_PREVIOUS_ZONE)
                step_active_window(ZoneStep::previous);
            else if (shortcut >= ACTION_SHORTCUT_FIRST_ZONE && shortcut < ACTION_SHORTCUT_FIRST_ZONE + 9)
                place_active_in_zone(shortcut - ACTION_SHORTCUT_FIRST_ZONE);
        }
        // The true argument tells forget_window() that the window is gone, which skips its own
        // check of the handle and the process id.
        for (const auto& [event, hwnd] : drained.events)
            if (event == EVENT_OBJECT_DESTROY_ID) forget_window(hwnd, true);
    }
    if (!editing() && !paused_) {
        // dragging_ is set only for a resize, so the gaps are enforced on every tick while the
        // user pulls at a border, and once more by move_end().
        if (dragging_) enforce(*dragging_);
        update_highlight();
    } else if (services.highlight) {
        services.highlight->hide();
    }
    if (services.assignments) services.assignments->scan(false, false);
}

// Runs on the first tick more than two seconds after the last check: with a check at 10.0, a tick
// at 12.0 is still too early and one at 12.03 goes ahead. Without a clock the time stays 0 and the
// check does not run.
void Shell::check_displays() {
    const double now = services.clock ? services.clock->now() : 0;
    if (now - monitor_checked_ <= MONITOR_CHECK_SECONDS) return;
    monitor_checked_ = now;
    forget_closed_windows();
    DisplayList fresh = services.desktop->monitors();
    // An empty list is taken as no answer, so the known displays and the placements on them are
    // kept.
    if (!fresh.empty() && fresh != displays) handle_display_change(std::move(fresh));
}

// Placements were computed for the old displays, so all of them are dropped and management pauses
// until the user resumes. originals_ is left alone, so restore() can still return the windows to
// where they were.
void Shell::handle_display_change(DisplayList fresh) {
    // Asked before cancel_transient_views() closes what it reports on; the notice at the end needs
    // the earlier answer.
    const bool was_editing = editing();
    if (services.assignments) services.assignments->release_all(DISPLAYS_CHANGED_RELEASE);
    displays = std::move(fresh);
    paused_ = true;
    update_tray();
    dragging_.reset();
    managed_.clear();
    placements_.clear();
    expanded_ = false;
    cancel_transient_views();
    show();
    render();
    notice(std::string("Displays changed. ") + (was_editing ? "Open editing was cancelled. " : "") +
           "Review the display and preset, then resume.");
}

void Shell::tick() {
    if (!running_) return;
    // Whatever escapes, the cycle goes on while the program runs.
    ScopeExit reschedule([this] {
        if (running_) schedule_tick();
    });

    std::optional<std::string> failure;
    try {
        while (auto action = queue.pop()) run_action(*action);
        if (services.instance) {
            const InstanceSignal signal = services.instance->poll();
            if (signal == InstanceSignal::quit) {
                quit();
                return;
            }
            if (signal == InstanceSignal::activate) show();
        }
        // One of the queued actions may have been quit, after which the services below are already
        // closed.
        if (!running_) return;
        if (native) {
            settle_late_moves();
            run_events();
            check_displays();
        }
        if (services.gestures) services.gestures->tick();
    } catch (const ValidationError& e) {
        failure = e.what();
    } catch (const OsError& e) {
        failure = e.what();
    } catch (const std::system_error& e) {
        failure = e.what();
    } catch (const std::exception& e) {
        // Not one the tick expects: an error box, once per distinct text
        // rather than every 30 ms.
        if (error_seen_.insert(e.what()).second) error(e.what());
        return;
    }
    // Expected failures share error_seen_ with the unexpected ones above, so a failure that
    // repeats on every tick is told once and not about 33 times a second.
    if (failure && error_seen_.insert(*failure).second) notice(*failure);
}

void Shell::write_pending_save() {
    if (const auto failed = settings_.flush())
        error(std::string("Preferences could not be saved. Your previous settings remain on disk.\n\n") + *failed);
}

// A second call returns at once, so the queue, the instance signal and the window may each ask for
// it. The pending save is written while everything still runs, and the main loop is ended last.
void Shell::quit() {
    if (!running_) return;
    write_pending_save();
    // No timer fires any more, yet a control can still take a change while
    // the windows close: that one goes to disk at once.
    settings_.stop_timers();
    // Cleared before the services close: when quit() runs inside a tick, the guard there reads
    // this flag and arms no further timer.
    running_ = false;
    if (tick_job_ && services.timers) services.timers->cancel(*tick_job_);
    tick_job_.reset();
    if (services.gestures) services.gestures->close();
    if (services.events) services.events->close();
    if (services.highlight) services.highlight->close();
    if (services.tray) services.tray->stop();
    if (editor_open()) services.transient->close_editor();
    if (services.views) services.views->end_main_loop();
}

}  // namespace tessiva
