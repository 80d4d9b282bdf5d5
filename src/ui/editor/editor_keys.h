#pragma once
// The editor's keys work wherever the focus is inside it: Escape, Tab, F6,
// the arrow keys and Ctrl+S, Ctrl+Z and Ctrl+Y of a control in its panels go
// to the editor first. The same hook tells the editor when a control gains
// or loses the focus, so the panel can draw its focus ring.

#include <windows.h>

#include <functional>

namespace tessiva {

struct EditorKey {
    UINT key = 0;         // virtual-key code
    bool shift = false;
    bool control = false;
    bool alt = false;     // with Ctrl: AltGr, which types characters
    bool repeat = false;  // the key is held down (auto-repeat)
    // Ctrl held for a shortcut, not as half of AltGr.
    bool shortcut() const { return control && !alt; }
};

// The key of a WM_KEYDOWN, with the modifiers held as it arrived.
EditorKey editor_key(WPARAM wparam, LPARAM lparam);

// True when the editor used the key; the control then never sees it.
using EditorKeyHandler = std::function<bool(HWND control, const EditorKey& key)>;
using EditorFocusHandler = std::function<void(HWND control, bool focused)>;

// Subclasses the control for as long as its window lives. Without a key
// handler the control keeps all its keys and only its focus is reported.
void route_editor_keys(HWND control, EditorKeyHandler keys, EditorFocusHandler focus);

}  // namespace tessiva
