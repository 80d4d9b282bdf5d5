/*
 * Puts a prepared bitmap on the screen and passes the input over it to one listener, which makes
 * the decisions. Whoever changes the bitmap calls invalidate for the changed box, and WM_PAINT
 * then copies the part that needs repainting. Presses, moves, keys, close requests and the redraw
 * timer meet in handle, which falls back to call_default for what it does not use up. The name
 * kept by set_cursor is read again by WM_SETCURSOR, and last_focus_ carries the focus from a
 * deactivation to the next activation.
 */
#include "ui/editor/editor_canvas.h"

#include <windowsx.h>

#include "win/common/win_error.h"

namespace tessiva {

namespace {

constexpr UINT_PTR kRedrawTimer = 1;

bool held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

HCURSOR cursor_by_name(const std::string& name) {
    // Names not listed below, "arrow" among them, get the arrow. These are shared system cursors,
    // so the result must not be destroyed.
    LPCWSTR id = IDC_ARROW;
    if (name == "fleur") id = IDC_SIZEALL;
    else if (name == "sb_v_double_arrow") id = IDC_SIZENS;
    else if (name == "sb_h_double_arrow") id = IDC_SIZEWE;
    else if (name == "top_left_corner" || name == "bottom_right_corner") id = IDC_SIZENWSE;
    else if (name == "top_right_corner" || name == "bottom_left_corner") id = IDC_SIZENESW;
    return LoadCursorW(nullptr, id);
}

EditorCanvas::EditorCanvas(UiContext& ui, HWND owner, const Rect& screen, CanvasListener& listener)
    : Widget(ui), listener_(listener) {
    create_panel(owner, WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT,
                 L"Tessiva editor");
    SetWindowPos(hwnd(), nullptr, static_cast<int>(screen.x), static_cast<int>(screen.y), static_cast<int>(screen.w),
                 static_cast<int>(screen.h), SWP_NOZORDER | SWP_NOACTIVATE);
}

void EditorCanvas::show_on(const Rect& screen) {
    ShowWindow(hwnd(), SW_SHOW);
    // The root window must cover exactly the preset's display, wherever that
    // display lies in the virtual desktop.
    HWND root = GetAncestor(hwnd(), GA_ROOT);
    SetWindowPos(root, nullptr, static_cast<int>(screen.x), static_cast<int>(screen.y),
                 static_cast<int>(screen.w), static_cast<int>(screen.h), SWP_NOZORDER | SWP_NOACTIVATE);
    // Activation can make WM_ACTIVATE put the focus back on last_focus_, so the canvas takes the
    // focus only after it.
    SetForegroundWindow(root);
    SetFocus(hwnd());
}

void EditorCanvas::invalidate(const PixelBox& box) {
    RECT rc{box.left, box.top, box.right, box.bottom};
    InvalidateRect(hwnd(), &rc, FALSE);
}

void EditorCanvas::set_cursor(const std::string& name) {
    if (name == cursor_) return;
    cursor_ = name;
    POINT p;
    GetCursorPos(&p);
    // WindowFromPoint yields the panel's window when the pointer is over a panel, whose cursor
    // then stays; WM_SETCURSOR applies the new name later.
    if (WindowFromPoint(p) == hwnd()) SetCursor(cursor_by_name(cursor_));
}

// A timer still pending under this id is replaced, so calling again restarts the wait.
void EditorCanvas::arm_redraw(int milliseconds) { SetTimer(hwnd(), kRedrawTimer, static_cast<UINT>(milliseconds), nullptr); }

void EditorCanvas::cancel_redraw() { KillTimer(hwnd(), kRedrawTimer); }

LRESULT EditorCanvas::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd(), &ps);
            // Bitmap and client coordinates match, so a dirty box from 100,50 to 300,90 copies 200
            // x 40 pixels from 100,50.
            const RECT& r = ps.rcPaint;
            if (bitmap_)
                BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, bitmap_->dc(), r.left, r.top, SRCCOPY);
            else
                FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            EndPaint(hwnd(), &ps);
            ++paints_;
            return 0;
        }
        case WM_SETCURSOR:
            // A child's WM_SETCURSOR is offered to its parent first; without the window check the
            // canvas would override the cursors of its panels.
            if (LOWORD(lparam) == HTCLIENT && reinterpret_cast<HWND>(wparam) == hwnd()) {
                SetCursor(cursor_by_name(cursor_));
                return TRUE;
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // With the capture, motion and release still arrive when the pointer is over a panel
            // or off the window.
            SetCapture(hwnd());
            listener_.canvas_press(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
            return 0;
        case WM_MOUSEMOVE:
            listener_.canvas_motion(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam), (wparam & MK_LBUTTON) != 0,
                                    held(VK_MENU));
            return 0;
        case WM_LBUTTONUP:
            if (GetCapture() == hwnd()) ReleaseCapture();
            listener_.canvas_release(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
            return 0;
        case WM_KEYDOWN:
            if (listener_.canvas_key(hwnd(), editor_key(wparam, lparam))) return 0;
            break;
        case WM_CHAR:
            // No beep for Ctrl+S, Ctrl+Z and Ctrl+Y.
            if (wparam == 0x13 || wparam == 0x1A || wparam == 0x19) return 0;
            break;
        case WM_ACTIVATE: {
            // Coming back (after a message box or from another program) the
            // focus returns to the control that had it, as in a dialog.
            HWND focus = GetFocus();
            if (LOWORD(wparam) == WA_INACTIVE) {
                if (focus && (focus == hwnd() || IsChild(hwnd(), focus))) last_focus_ = focus;
            } else if (last_focus_ && IsWindow(last_focus_) && IsWindowEnabled(last_focus_) &&
                       IsWindowVisible(last_focus_)) {
                // Returning here skips the default handling, which would give the focus to the
                // canvas itself.
                SetFocus(last_focus_);
                return 0;
            }
            break;
        }
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            // Alt is a drag modifier here, not the way into a menu.
            if (wparam == VK_MENU) return 0;
            break;
        case WM_SYSCOMMAND:
            // The system uses the low four bits itself, so they are masked off before comparing.
            if ((wparam & 0xFFF0) == SC_KEYMENU) return 0;
            if ((wparam & 0xFFF0) == SC_CLOSE) {
                listener_.canvas_close_request();
                return 0;
            }
            break;
        case WM_CLOSE:
            listener_.canvas_close_request();
            return 0;
        case WM_TIMER:
            if (wparam == kRedrawTimer) {
                // SetTimer repeats, so the timer is stopped to fire once, and before the call so
                // that the listener may arm it again.
                KillTimer(hwnd(), kRedrawTimer);
                listener_.canvas_redraw_due();
                return 0;
            }
            break;
        case WM_DPICHANGED:
            // The window keeps covering its display exactly.
            return 0;
        case WM_MOUSEACTIVATE:
            return MA_ACTIVATE;
        default:
            break;
    }
    return call_default(message, wparam, lparam);
}

}  // namespace tessiva
