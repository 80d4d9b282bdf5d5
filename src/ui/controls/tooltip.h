#pragma once
// The one tooltip: a borderless, always-on-top window owned by the main
// window, with a single line of caption text below a control. It follows
// the pointer: its control shows it when the pointer enters and closes it
// when the pointer leaves (WM_MOUSELEAVE); the keyboard focus plays no part.

#include <string>

#include "ui/controls/widget.h"

namespace tessiva {

class Tooltip : public Widget {
public:
    // Shown at once with its top-left corner at the control's left edge and
    // bottom edge on screen.
    Tooltip(UiContext& ui, HWND owner, HWND control, const std::string& text);

    std::string text() const { return text_; }
    // The control it belongs to.
    HWND control() const { return control_; }

protected:
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    HWND control_;
    std::string text_;
    std::string background_, foreground_, border_;
};

}  // namespace tessiva
