/*
 * Builds the zone editor from the shell's current settings, writes the layouts it stores back to
 * them and disposes of it after closing. A shell must be attached before open_editor(). Closing
 * ends in editor_closed(), which parks the editor in retired_ until a timer frees it, then tells
 * the shell and the application.
 */
#include "app/transient_views.h"

#include <stdexcept>

#include "core/settings/document_members.h"
#include "shell/management/shell.h"

namespace tessiva {

TransientViews::TransientViews(FamilyControls& controls, TimerPort& timers, HWND owner, ErrorBox error_box,
                               std::function<void()> closed)
    : controls_(controls), timers_(timers), owner_(owner), error_box_(std::move(error_box)),
      closed_(std::move(closed)) {}

TransientViews::~TransientViews() {
    // The editors were given this object as their host, so they go before any of its members.
    retired_.clear();
    editor_.reset();
}

bool TransientViews::editor_open() { return editor_open_ && editor_ && !editor_->closed(); }

void TransientViews::open_editor() {
    if (editor_open()) return;
    if (!shell_) throw std::logic_error("The zone editor has no settings to edit.");
    const SettingsStore& settings = shell_->settings();
    EditorRequest request;
    request.preset_name = settings.selected();
    request.layout = shell_->layout();
    request.monitor = shell_->monitor();
    request.overlay = settings.overlay_style();
    request.snap_tolerance = settings.whole(Setting::snap_tolerance);
    request.owner = owner_;
    editor_ = std::make_unique<Editor>(controls_, *this, std::move(request));
    // Set only after construction, so an editor that throws while being made leaves editor_open()
    // false.
    editor_open_ = true;
}

void TransientViews::close_editor() {
    if (editor_open()) editor_->close();
}

void TransientViews::present_editor() {
    if (!editor_open()) return;
    HWND window = editor_->window();
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(window);
}

void TransientViews::store_preset(const std::string& name, const Json& layout) {
    // A layout already stored under this name is replaced.
    shell_->settings().change(audience::presets | audience::gestures, SaveTiming::now,
                              [&](Json& document) { layouts_of(document)[name] = layout; });
}

void TransientViews::editor_closed() {
    // The call may come from one of the editor's own buttons: the editor
    // object goes once the current message is done.
    editor_open_ = false;
    // Moving first leaves editor_ empty for the two calls below, so opening a new editor from them
    // cannot destroy the one still running.
    retired_.push_back(std::move(editor_));
    timers_.schedule(1, [this] { retired_.clear(); });
    if (shell_) shell_->editor_closed();
    if (closed_) closed_();
}

void TransientViews::error_box(HWND owner, const std::string& title, const std::string& text) {
    if (error_box_) error_box_(owner, title, text);
}

}  // namespace tessiva
