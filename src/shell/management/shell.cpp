#include "shell/management/shell.h"

#include "core/common/errors.h"
#include "core/settings/document_members.h"
#include "core/settings/layout_record.h"
#include "core/settings/settings_document.h"
#include "shell/management/preset_slots.h"

namespace tessiva {

Shell::Shell(bool native_mode, Json document, DisplayList display_list, ShellServices wired)
    : services(wired),
      native(native_mode && wired.desktop != nullptr),
      displays(std::move(display_list)),
      settings_(std::move(document), wired.store, wired.timers) {
    settings_.on_change([this](unsigned heard_by) { settings_changed(heard_by); });
}

void Shell::settings_changed(unsigned heard_by) {
    if (heard_by & audience::gestures) configure_gestures();
    if ((heard_by & audience::rules) && services.assignments) services.assignments->rules_changed();
    if (heard_by & audience::presets) update_tray();
}

const Json& Shell::layout() const { return settings_.layout(); }

DisplayRecord Shell::monitor() const {
    const std::string wanted = layout_monitor(layout());
    for (const auto& display : displays)
        if (display.id == wanted) return display;
    return displays.empty() ? DisplayRecord{} : displays.front();
}

Rect Shell::visible_rect(WindowHandle hwnd) { return services.desktop->rect(hwnd, true); }

bool Shell::live(WindowHandle hwnd) {
    if (!native) return false;
    auto owner = owner_pids_.find(hwnd);
    if (owner == owner_pids_.end()) return false;
    return services.desktop->is_window(hwnd) && services.desktop->pid(hwnd) == owner->second;
}

SavedWindowState Shell::window_snapshot(WindowHandle hwnd) {
    DesktopPort& d = *services.desktop;
    return SavedWindowState{d.rect(hwnd, true), d.is_zoomed(hwnd), d.is_iconic(hwnd), d.pid(hwnd)};
}

void Shell::record_correction(WindowHandle hwnd, const Rect& rect) {
    if (is_placed(hwnd)) managed_.set(hwnd, rect);
}

void Shell::recompute_expanded() {
    expanded_ = false;
    for (const auto& [hwnd, record] : placements_)
        if (record.expanded) {
            expanded_ = true;
            return;
        }
}

// Back to a saved state, maximised or minimised again as it was; refusals on
// the way back are ignored, the window simply stays where Windows left it.
// A minimised window's rectangle is the off-screen icon position: moving the
// window there would leave it off-screen and tiny once the user restores it,
// so it is only minimised again. A window still busy with a move of ours
// (the one being undone, or this one) is put back once it has taken it.
void Shell::put_back(WindowHandle hwnd, const SavedWindowState& state) {
    DesktopPort& d = *services.desktop;
    late_put_backs_.erase(hwnd);
    if (d.moving(hwnd)) {  // it would refuse the move now
        late_put_backs_[hwnd] = LatePutBack{state, !state.minimized};
        return;
    }
    if (!state.minimized) {
        try {
            d.place(hwnd, state.rect, true);
        } catch (const OsError&) {
        }
        if (d.moving(hwnd)) {  // the move back is under way
            late_put_backs_[hwnd] = LatePutBack{state, false};
            return;
        }
    }
    show_saved_state(hwnd, state);
}

void Shell::show_saved_state(WindowHandle hwnd, const SavedWindowState& state) {
    DesktopPort& d = *services.desktop;
    if (state.maximized) d.show_window(hwnd, ShowCommand::maximize);
    if (state.minimized) d.show_window(hwnd, ShowCommand::minimize);
}

bool Shell::editor_open() { return services.transient && services.transient->editor_open(); }
bool Shell::key_capture_open() { return services.transient && services.transient->key_capture_open(); }

void Shell::notice(const std::string& text) {
    if (services.views) services.views->notice(text);
}
void Shell::feedback(const std::string& text) {
    if (services.views && settings_.flag(Setting::on_screen_feedback)) services.views->feedback(text);
}
void Shell::tell(const std::string& text) {
    notice(text);
    feedback(text);
}
void Shell::update_tray() {
    if (!services.tray) return;
    TrayState state;
    state.paused = paused_;
    for (int slot = 0; slot < MAX_PRESETS; ++slot) {
        state.slots.push_back(slot_name(config(), slot).value_or(""));
        if (state.slots.back() == selected_name(config())) state.selected = slot;
    }
    if (tray_shown_ == state) return;
    services.tray->show_state(state);
    tray_shown_ = std::move(state);
}
void Shell::error(const std::string& text) {
    if (services.views) services.views->error(text);
}
void Shell::update_window_ui() {
    if (services.views) services.views->update_window_ui();
}
void Shell::update_preset_ui() {
    if (services.views) services.views->update_preset_ui();
}
void Shell::render() {
    if (services.views) services.views->render();
}

}  // namespace tessiva
