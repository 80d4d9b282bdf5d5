#include "ui/dialogs/key_capture_dialog.h"

#include "ui/controls/control_factory.h"
#include "ui/controls/label.h"

namespace tessiva {

namespace {

Label& dialog_label(FamilyControls& f, Container& body, const std::string& text, const std::string& role, bool muted,
                    int wrap) {
    LabelStyle style;
    style.foreground = muted ? f.palette_values().MUTED : f.palette_values().FG;
    style.background = body.background;
    style.font = f._font(role, false);
    style.wrap = wrap;
    style.anchor = Anchor::left;
    return body.store.make<Label>(f.ui(), body.window, text, style);
}

}  // namespace

KeyCaptureDialog::KeyCaptureDialog(FamilyControls& controls, HWND owner, CaptureKind kind, bool release_clears_all,
                                   std::function<void(const std::vector<int>&)> store)
    : ModalDialog(controls.ui(), owner, KeyCapture(kind).title(), controls.palette_values().BG, controls._px(24),
                  controls._px(380)),
      controls_(controls),
      capture_(kind, release_clears_all),
      store_(std::move(store)) {
    Container b = body();
    b.column.add(dialog_label(controls, b, capture_.heading(), "heading", false, 0), Align::fill);
    b.column.add(dialog_label(controls, b, "Then release and click Use binding. Keys with other functions are allowed.",
                              "label", true, controls._px(380)),
                 Align::fill, controls._px(6));
    b.column.add(dialog_label(controls, b,
                              "With the keyboard: Enter uses the keys shown, Esc pressed twice cancels, Tab goes to "
                              "the buttons.",
                              "label", true, controls._px(380)),
                 Align::fill, controls._px(6));
    status_ = &dialog_label(controls, b, capture_.status(), "body", false, 0);
    b.column.add(*status_, Align::fill, controls._px(16), controls._px(16));
    auto row = std::make_unique<Row>();
    cancel_ = &controls._button(b, "Cancel", [this] { end(false); });
    use_ = &controls._button(b, "Use binding", [this] { use_binding(); });
    row->add(*cancel_, true, 0, controls._px(4));
    row->add(*use_, true, controls._px(4), 0);
    b.column.add(std::move(row));
}

void KeyCaptureDialog::show_status() { status_->set_text(capture_.status()); }

void KeyCaptureDialog::use_binding() {
    auto binding = capture_.use();
    // With no usable binding the dialog stays open and the label shows the status that use() left.
    if (!binding) {
        show_status();
        return;
    }
    store_(*binding);
    end(true);
}

bool KeyCaptureDialog::run_at_owner_corner() {
    // The dialog's own window gets the focus; with none given, run() would focus the first tab
    // stop, which is a button.
    return run(hwnd(), POINT{controls_._px(40), controls_._px(90)});
}

bool KeyCaptureDialog::intercept(MSG& message) {
    // On a button the dialog's usual keys apply: Tab, Enter or Space, Esc.
    const HWND focus = GetFocus();
    if (focus && (focus == cancel_->hwnd() || focus == use_->hwnd())) return false;
    switch (message.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (message.wParam == VK_TAB) {
                SetFocus(use_->hwnd());
                return true;
            }
            // Alt+F4 closes the dialog, as it closes any window.
            if (message.wParam == VK_F4 && (GetKeyState(VK_MENU) & 0x8000)) return false;
            switch (capture_.press(static_cast<int>(message.wParam))) {
                case CaptureStep::use: use_binding(); return true;
                case CaptureStep::cancel: end(false); return true;
                case CaptureStep::captured: break;
            }
            show_status();
            return true;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            capture_.release(static_cast<int>(message.wParam));
            return true;
        case WM_CHAR:
        case WM_SYSCHAR:
        case WM_DEADCHAR:
        case WM_SYSDEADCHAR:
            return true;
        default:
            return false;
    }
}

KeyCaptureSession::KeyCaptureSession(FamilyControls& controls, std::function<HWND()> owner,
                                     std::function<void()> changed)
    : controls_(controls), owner_(std::move(owner)), changed_(std::move(changed)) {}

void KeyCaptureSession::capture(CaptureKind kind, bool release_clears_all,
                                std::function<void(const std::vector<int>&)> store) {
    if (dialog_) return;
    KeyCaptureDialog dialog(controls_, owner_(), kind, release_clears_all, std::move(store));
    dialog_ = &dialog;
    // Declared after the dialog, so it runs while the dialog still exists. The comparison matters
    // after close(): another capture() may have started inside this loop, and its pointer must not
    // be cleared.
    struct Closed {
        KeyCaptureSession& session;
        KeyCaptureDialog& dialog;
        ~Closed() {
            if (session.dialog_ == &dialog) session.dialog_ = nullptr;
            // Even when the dialog failed, gestures come back.
            if (session.changed_) session.controls_.ui().guarded(session.changed_);
        }
    } closed{*this, dialog};
    if (changed_) changed_();
    dialog.run_at_owner_corner();
}

void KeyCaptureSession::close() {
    KeyCaptureDialog* dialog = dialog_;
    if (!dialog) return;
    // Cleared first, so open() is false at once. end() only lets the loop finish later, so the
    // owner is enabled and the window hidden here.
    dialog_ = nullptr;
    dialog->end(false);
    EnableWindow(owner_(), TRUE);
    ShowWindow(dialog->hwnd(), SW_HIDE);
}

}  // namespace tessiva
