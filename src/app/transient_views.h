#pragma once
// The zone editor and the key-capture window as the management core sees
// them. The editor is made when the core asks for it and destroyed after it
// closed, outside its own message handling; the key-capture dialog is the
// session's.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "shell/ports/service_ports.h"
#include "ui/editor/editor.h"
#include "ui/dialogs/key_capture_dialog.h"

namespace tessiva {

class Shell;

class TransientViews final : public TransientViewsPort, public EditorHost {
public:
    using ErrorBox = std::function<void(HWND owner, const std::string& title, const std::string& text)>;
    // owner: the main window; after the editor closed, `closed` runs (the
    // application shows its main window and renders the current view).
    TransientViews(FamilyControls& controls, TimerPort& timers, HWND owner, ErrorBox error_box,
                   std::function<void()> closed);
    // The management core, made after this object; needed before the editor opens.
    void attach(Shell& shell) { shell_ = &shell; }
    ~TransientViews() override;

    bool editor_open() override;
    void open_editor() override;
    void close_editor() override;
    bool key_capture_open() override { return key_capture_ && key_capture_->open(); }
    void close_key_capture() override {
        if (key_capture_) key_capture_->close();
    }
    void attach_key_capture(KeyCaptureSession& session) { key_capture_ = &session; }

    // The open editor, or null.
    Editor* editor() const { return editor_open_ ? editor_.get() : nullptr; }
    // Restores, raises and focuses the editor's window.
    void present_editor();

private:
    void store_preset(const std::string& name, const Json& layout) override;
    void editor_closed() override;
    void error_box(HWND owner, const std::string& title, const std::string& text) override;

    FamilyControls& controls_;
    Shell* shell_ = nullptr;
    TimerPort& timers_;
    HWND owner_;
    ErrorBox error_box_;
    std::function<void()> closed_;
    std::unique_ptr<Editor> editor_;
    bool editor_open_ = false;
    std::vector<std::unique_ptr<Editor>> retired_;
    KeyCaptureSession* key_capture_ = nullptr;
};

}  // namespace tessiva
