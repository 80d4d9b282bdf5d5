#pragma once
// The editor's keys work wherever the focus is inside it: Escape, Tab and
// the arrow keys of a control in its panels go to the editor first.

#include <windows.h>

#include <functional>

namespace tessiva {

// True when the editor used the key; the control then never sees it.
using EditorKeyHandler = std::function<bool(HWND control, UINT key, bool shift)>;

// Subclasses the control for as long as its window lives.
void route_editor_keys(HWND control, EditorKeyHandler handler);

}  // namespace tessiva
