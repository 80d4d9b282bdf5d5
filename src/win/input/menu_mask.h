#pragma once
// The masking key. Alt or Win pressed and released with nothing between is a
// tap: the focused window's menu bar takes the keyboard (Alt), or the Start
// menu opens (Win). When a key pressed under one of them never reaches the
// applications (the hook swallowed it, or a preset hot key took it), an
// unassigned key pressed and released before the modifier goes up turns that
// release into an ordinary one.

#include <windows.h>

#include "core/gestures/hook_decisions.h"

namespace tessiva {

inline constexpr WORD MENU_MASK_KEY = 0xE8;  // unassigned virtual key
// The dwExtraInfo of input this program sends, which its own hook passes on.
inline constexpr ULONG_PTR OWN_INPUT_MARK = 0x54737661;

// Whether a keyboard event, as the hook state has just judged it, calls for
// the masking key. `fresh`: a key-down of a key not held before (no repeat);
// `swallowed`: what the state's keyboard() returned for it.
bool needs_menu_mask(const InputHookState& state, int key, bool fresh, bool swallowed);

// True for input this program sent itself.
bool own_input(const KBDLLHOOKSTRUCT& info);

// Sends the masking key's press and release; false when Windows took neither
// (input to an elevated foreground window is refused).
bool send_menu_mask();

}  // namespace tessiva
