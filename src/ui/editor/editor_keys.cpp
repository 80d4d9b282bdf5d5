#include "ui/editor/editor_keys.h"

#include <commctrl.h>

namespace tessiva {

namespace {

constexpr UINT_PTR kKeyRouterId = 0x7E56;

struct Hooks {
    EditorKeyHandler keys;
    EditorFocusHandler focus;
};

bool routed(const EditorKey& k) {
    switch (k.key) {
        case VK_ESCAPE: case VK_TAB: case VK_F6: case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: return true;
        case 'S': case 'Z': case 'Y': return k.shortcut();
        default: return false;
    }
}

// The characters TranslateMessage makes of the keys the editor takes
// (AltGr makes printable ones instead).
bool swallowed(WPARAM ch) {
    switch (ch) {
        case L'\t': case 0x1B: case 0x13 /* Ctrl+S */: case 0x1A /* Ctrl+Z */: case 0x19 /* Ctrl+Y */: return true;
        default: return false;
    }
}

LRESULT CALLBACK key_router(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data) {
    auto* hooks = reinterpret_cast<Hooks*>(data);
    switch (message) {
        case WM_KEYDOWN:
            if (hooks->keys) {
                const EditorKey k = editor_key(wparam, lparam);
                if (routed(k)) {
                    bool used = false;
                    try {
                        used = hooks->keys(hwnd, k);
                    } catch (...) {
                        used = true;  // the handler reports its own errors; nothing may reach Windows
                    }
                    if (used) return 0;
                }
            }
            break;
        case WM_CHAR:
            // No beep and no text for the keys the editor took.
            if (hooks->keys && swallowed(wparam)) return 0;
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            if (hooks->focus) {
                try {
                    hooks->focus(hwnd, message == WM_SETFOCUS);
                } catch (...) {
                }
            }
            break;
        case WM_GETDLGCODE:
            if (hooks->keys) return DefSubclassProc(hwnd, message, wparam, lparam) | DLGC_WANTTAB | DLGC_WANTARROWS;
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(hwnd, &key_router, kKeyRouterId);
            delete hooks;
            break;
        default:
            break;
    }
    return DefSubclassProc(hwnd, message, wparam, lparam);
}

bool held(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

EditorKey editor_key(WPARAM wparam, LPARAM lparam) {
    // Bit 30: the key was already down, so this is a repeat.
    return {static_cast<UINT>(wparam), held(VK_SHIFT), held(VK_CONTROL), held(VK_MENU), (lparam & (1 << 30)) != 0};
}

void route_editor_keys(HWND control, EditorKeyHandler keys, EditorFocusHandler focus) {
    auto* owned = new Hooks{std::move(keys), std::move(focus)};
    if (!SetWindowSubclass(control, &key_router, kKeyRouterId, reinterpret_cast<DWORD_PTR>(owned))) delete owned;
}

}  // namespace tessiva
