#include "win/input/menu_mask.h"

namespace tessiva {

bool needs_menu_mask(const InputHookState& state, int key, bool fresh, bool swallowed) {
    if (!fresh) return false;
    const KeySet& held = state.bindings.pressed;
    if (!key_held(held, VK_ALT_KEY) && !key_held(held, VK_LEFT_WIN_KEY)) return false;
    if (swallowed) return true;
    // A chord one of the preset hot keys serves: the hook passed the digit,
    // and Windows then takes it for the hot key.
    return state.enabled && preset_slot(key) && !state.chord_yielded() && state.chord_registered(key);
}

bool own_input(const KBDLLHOOKSTRUCT& info) {
    return (info.flags & LLKHF_INJECTED) != 0 && info.dwExtraInfo == OWN_INPUT_MARK;
}

bool send_menu_mask() {
    INPUT keys[2]{};
    for (INPUT& k : keys) {
        k.type = INPUT_KEYBOARD;
        k.ki.wVk = MENU_MASK_KEY;
        k.ki.dwExtraInfo = OWN_INPUT_MARK;
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return SendInput(2, keys, sizeof(INPUT)) != 0;
}

}  // namespace tessiva
