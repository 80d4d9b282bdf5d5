#pragma once
// The key-capture dialog of the two key settings. Every key press and
// release that reaches it is consumed and fed to KeyCapture, so Tab and Esc
// can be chosen like any other key; the buttons are used with the pointer.
// KeyCaptureSession keeps at most one open and lets the application close
// it from outside (a change of displays) without storing anything.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/settings_views/key_capture.h"
#include "ui/dialogs/modal_dialog.h"

namespace tessiva {

class FamilyControls;
class Label;
class RoundedButton;

class KeyCaptureDialog : public ModalDialog {
public:
    // store runs on "Use binding" with the captured codes; the dialog
    // closes once it returns.
    KeyCaptureDialog(FamilyControls& controls, HWND owner, CaptureKind kind, bool release_clears_all,
                     std::function<void(const std::vector<int>&)> store);

    const KeyCapture& capture() const { return capture_; }
    const Label& status() const { return *status_; }
    RoundedButton& cancel_button() const { return *cancel_; }
    RoundedButton& use_button() const { return *use_; }

    void use_binding();
    // Takes the grab and runs until closed; true when a binding was stored.
    bool run_at_owner_corner();

protected:
    bool intercept(MSG& message) override;

private:
    void show_status();

    FamilyControls& controls_;
    KeyCapture capture_;
    std::function<void(const std::vector<int>&)> store_;
    Label* status_ = nullptr;
    RoundedButton* cancel_ = nullptr;
    RoundedButton* use_ = nullptr;
};

class KeyCaptureSession {
public:
    // changed runs whenever a dialog opens or closes (to suspend or resume
    // gestures); owner gives the main window.
    KeyCaptureSession(FamilyControls& controls, std::function<HWND()> owner, std::function<void()> changed);

    bool open() const { return dialog_ != nullptr; }
    KeyCaptureDialog* dialog() const { return dialog_; }

    // Opens the dialog unless one is open and runs it until it closes.
    void capture(CaptureKind kind, bool release_clears_all, std::function<void(const std::vector<int>&)> store);
    // Forgets the open dialog, releases its grab and hides it; nothing is stored.
    void close();

private:
    FamilyControls& controls_;
    std::function<HWND()> owner_;
    std::function<void()> changed_;
    KeyCaptureDialog* dialog_ = nullptr;
};

}  // namespace tessiva
