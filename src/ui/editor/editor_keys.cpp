/*
 * Puts a subclass procedure in front of a control, so that a few navigation keys reach the
 * editor's handler before the control sees them. A key the handler uses stops there; anything else
 * continues to the control's own procedure. The handler lives on the heap for as long as the
 * control's window.
 */
#include "ui/editor/editor_keys.h"

#include <commctrl.h>

namespace tessiva {

namespace {

constexpr UINT_PTR kKeyRouterId = 0x7E56;

bool routed(WPARAM key) {
    switch (key) {
        case VK_ESCAPE: case VK_TAB: case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: return true;
        default: return false;
    }
}

LRESULT CALLBACK key_router(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data) {
    auto* handler = reinterpret_cast<EditorKeyHandler*>(data);
    switch (message) {
        case WM_KEYDOWN:
            if (routed(wparam)) {
                bool used = false;
                try {
                    used = (*handler)(hwnd, static_cast<UINT>(wparam), (GetKeyState(VK_SHIFT) & 0x8000) != 0);
                } catch (...) {
                    used = true;  // the handler reports its own errors; nothing may reach Windows
                }
                if (used) return 0;
            }
            break;
        case WM_CHAR:
            // No beep for the Tab and Escape the editor took.
            if (wparam == L'\t' || wparam == 0x1B) return 0;
            break;
        case WM_GETDLGCODE:
            // Adds to the control's own answer, so dialog navigation leaves Tab and the arrows to
            // the control, where the router can catch them.
            return DefSubclassProc(hwnd, message, wparam, lparam) | DLGC_WANTTAB | DLGC_WANTARROWS;
        case WM_NCDESTROY:
            // The last message a window gets, so the handler can be freed after the subclass is
            // removed.
            RemoveWindowSubclass(hwnd, &key_router, kKeyRouterId);
            delete handler;
            break;
        default:
            break;
    }
    return DefSubclassProc(hwnd, message, wparam, lparam);
}

}  // namespace

void route_editor_keys(HWND control, EditorKeyHandler handler) {
    // Windows keeps just a raw pointer: the router deletes the copy at WM_NCDESTROY, or the next
    // line does when subclassing fails.
    auto* owned = new EditorKeyHandler(std::move(handler));
    if (!SetWindowSubclass(control, &key_router, kKeyRouterId, reinterpret_cast<DWORD_PTR>(owned))) delete owned;
}

}  // namespace tessiva
