/*
 * The panel fills itself with its one colour both on erase and on paint, so it needs no buffer. A
 * change of colour stores the new value and invalidates the window, and the next paint picks it
 * up.
 */
#include "ui/controls/panel.h"


namespace tessiva {

Panel::Panel(UiContext& ui, HWND parent, std::string background, bool visible)
    : Widget(ui), background_(std::move(background)) {
    create_panel(parent, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (visible ? WS_VISIBLE : 0),
                 WS_EX_CONTROLPARENT);
}

bool Panel::reuse(UiContext&, HWND parent, const std::string& background, bool visible) {
    // This reads the panel's own style bit, not IsWindowVisible, which would also report false
    // when a parent is hidden. On a mismatch nothing has been changed yet, and the caller gets
    // false.
    const bool shown = (GetWindowLongW(hwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
    if (!owned_by(parent) || shown != visible) return false;
    set_background(background);
    return true;
}

void Panel::set_background(const std::string& background) {
    if (background == background_) return;
    background_ = background;
    InvalidateRect(hwnd(), nullptr, TRUE);
}

LRESULT Panel::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND: {
            // The same colour WM_PAINT fills, ready the moment the panel is shown.
            RECT rc{};
            GetClientRect(hwnd(), &rc);
            fill_rect(reinterpret_cast<HDC>(wparam), rc, background_);
            return 1;
        }
        case WM_PAINT: {
            // One colour needs no back buffer: filling straight in cannot flicker.
            PAINTSTRUCT ps{};
            if (HDC dc = BeginPaint(hwnd(), &ps)) {
                // Filling just the invalid rectangle is enough, as every pixel has the same
                // colour.
                fill_rect(dc, ps.rcPaint, background_);
                EndPaint(hwnd(), &ps);
            }
            return 0;
        }
        default:
            return call_default(message, wparam, lparam);
    }
}

}  // namespace tessiva
