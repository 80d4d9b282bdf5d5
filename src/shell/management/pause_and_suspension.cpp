// Pause and suspension, the editor hand-off, the highlight decision and the
// choice of window that `show` brings forward.
#include <cmath>
#include <stdexcept>

#include "core/common/errors.h"
#include "core/settings/settings_document.h"
#include "shell/management/shell.h"

namespace tessiva {

// Flips the flag first, because suspend_gestures and the tray read paused_ further down. Pausing
// forgets no window here; resuming compares each managed window with the rectangle stored for it.
void Shell::pause() {
    paused_ = !paused_;
    dragging_.reset();
    if (services.highlight) services.highlight->hide();
    // keys() hands out a copy, so the loop holds even when forget_window takes entries out of
    // managed_.
    if (!paused_ && native) {
        // Windows the user moved while paused are no longer where we put them.
        for (WindowHandle hwnd : managed_.keys()) {
            // The liveness test comes first, so a closed window or a reused handle is never asked
            // for its rectangle. A window that vanishes in between throws OsError and is dropped
            // as well.
            bool keep = live(hwnd);
            if (keep) {
                try {
                    keep = rect_matches(visible_rect(hwnd), managed_.at(hwnd));
                } catch (const OsError&) {
                    keep = false;
                }
            }
            if (!keep) forget_window(hwnd);
        }
    }
    suspend_gestures();
    update_window_ui();
    update_tray();
    tell(paused_ ? "Management paused." : "Management resumed.");
}

// Recomputes the suspended state from its four causes, so it must be called after any of them
// changes. The scan runs just on the step from suspended to active, not on repeated calls.
void Shell::suspend_gestures() {
    const bool suspended = paused_ || editor_open() || editor_pending_ || key_capture_open();
    if (management_suspended_ && !suspended && services.assignments) services.assignments->scan(true, true);
    management_suspended_ = suspended;
    if (services.gestures) services.gestures->set_suspended(suspended);
}

void Shell::configure_gestures() {
    if (services.gestures) services.gestures->configure();
}

// The pending job is cancelled before its handle is dropped, or the editor would still open later.
// Suspension is recomputed last, once no cause is left standing but a pause.
void Shell::cancel_transient_views() {
    if (editor_job_ && services.timers) services.timers->cancel(*editor_job_);
    editor_job_.reset();
    editor_pending_ = false;
    if (editor_open()) services.transient->close_editor();
    if (key_capture_open()) services.transient->close_key_capture();
    suspend_gestures();
}

void Shell::edit() {
    if (editor_open() || editor_pending_) return;
    if (!native) {
        notice("The desktop editor runs on Windows.");
        return;
    }
    // Bridges the delay until the editor is open: meanwhile gestures stay suspended, show() does
    // nothing and a second edit() returns at once.
    editor_pending_ = true;
    if (services.views) services.views->withdraw_main();
    if (services.highlight) services.highlight->hide();
    suspend_gestures();
    auto open = [this] {
        editor_job_.reset();
        try {
            if (!services.transient) throw std::logic_error("No zone editor is available.");
            services.transient->open_editor();
        } catch (const std::exception& e) {
            // Cleared before suspend_gestures, which would otherwise still count the pending
            // editor and leave gestures off after a failed opening.
            editor_pending_ = false;
            if (services.views) services.views->present(ShownWindow::main);
            suspend_gestures();
            error(e.what());
        }
        editor_pending_ = false;
    };
    if (services.timers)
        editor_job_ = services.timers->schedule(EDITOR_DELAY_MS, open);
    else
        open();
}

void Shell::editor_closed() {
    suspend_gestures();
    configure_gestures();
}

void Shell::update_highlight() {
    HighlightPort* highlight = services.highlight;
    if (!highlight || !native) return;
    DesktopPort& d = *services.desktop;
    // Off is the default: asking the system for the foreground window on
    // every tick would cost a round trip 33 times a second for nothing.
    if (!settings_.flag(Setting::highlight_enabled)) {
        highlight->hide();
        return;
    }
    const WindowHandle foreground = d.foreground_window();
    if (!d.eligible(foreground, true) || d.is_iconic(foreground) || d.is_zoomed(foreground)) {
        highlight->hide();
        return;
    }
    const Rect bounds = d.rect(foreground, true);
    for (const auto& display : displays) {
        const Rect& s = display.screen;
        // A window covering a whole display gets no frame. On a 1920x1080 screen at 0,0, bounds of
        // 1919x1079 at 1,1 still count as covering it.
        if (std::abs(bounds.x - s.x) <= 1 && std::abs(bounds.y - s.y) <= 1 && bounds.w >= s.w - 1 &&
            bounds.h >= s.h - 1) {
            highlight->hide();
            return;
        }
    }
    unsigned dpi = d.dpi_for_window(foreground);
    // Zero is read as the standard 96 DPI, a scale of 1.0; 144 DPI gives 1.5.
    if (dpi == 0) dpi = 96;
    highlight->show(bounds, settings_.highlight_style(), dpi / 96.0);
}

void Shell::hide() {
    if (!services.views) return;
    // An unavailable tray is dropped for good, so the window is minimised to where the user can
    // still reach it instead of being withdrawn.
    if (services.tray && !services.tray->available()) services.tray = nullptr;
    if (services.tray)
        services.views->withdraw_main();
    else
        services.views->minimize_main();
}

void Shell::show() {
    if (editor_pending_ || !services.views) return;
    if (editor_open())
        services.views->present(ShownWindow::editor);
    else if (key_capture_open())
        services.views->present(ShownWindow::key_capture);
    else
        services.views->present(ShownWindow::main);
}

}  // namespace tessiva
