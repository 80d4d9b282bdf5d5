// When the keyboard hook calls for the masking key: the hook state is fed
// key events as the low-level hook would see them, and the decision is read
// after each one, as the input thread does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gestures/hook_decisions.h"
#include "win/input/menu_mask.h"

namespace tessiva {
namespace {

constexpr int L_SHIFT = 160, L_CTRL = 162, L_ALT = 164, L_WIN = 91, TWO = '2';

struct Event {
    int key;
    bool down;
};

struct MaskCase {
    std::string name;
    InputConfig config;
    bool hot_keys;  // the preset hot keys are registered
    bool button_down;
    std::vector<Event> events;
    std::vector<std::size_t> masked;  // events after which the masking key goes out
};

std::vector<std::size_t> masked_events(const MaskCase& c) {
    InputHookState state;
    state.configure({c.config}, [](int) { return false; });
    if (c.hot_keys)
        for (const auto& r : state.hotkey_requests()) state.hotkey_registered(r);
    state.primary_down = c.button_down;
    const InputHookState::Sink ignore = [](InputValue) {};
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < c.events.size(); ++i) {
        const auto [key, down] = c.events[i];
        const bool fresh = down && !state.bindings.pressed.count(key);
        const bool swallowed = state.keyboard(key, down, ignore);
        if (needs_menu_mask(state, key, fresh, swallowed)) out.push_back(i);
    }
    return out;
}

std::vector<Event> chord(std::vector<int> modifiers, int key) {
    std::vector<Event> out;
    for (int m : modifiers) out.push_back({m, true});
    out.push_back({key, true});
    out.push_back({key, false});
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) out.push_back({*it, false});
    return out;
}

TEST(MenuMask, GoesOutExactlyWhenAKeyUnderAltOrWinNeverReachesTheApplications) {
    const InputConfig alt{{VK_SHIFT_KEY}, VK_ALT_KEY, true};
    const InputConfig win{{VK_SHIFT_KEY}, VK_LEFT_WIN_KEY, true};
    const InputConfig off{{VK_SHIFT_KEY}, VK_ALT_KEY, false};
    const InputConfig escape{{VK_ESCAPE_KEY}, VK_ALT_KEY, true};
    // The keyboard placement's digits: Ctrl+Alt+Shift, and Alt alone.
    const InputConfig yielded_three{{VK_SHIFT_KEY}, VK_ALT_KEY, true, 1 | 2 | 4};
    const InputConfig yielded_alt{{VK_SHIFT_KEY}, VK_ALT_KEY, true, 1};
    // Held so long the digit repeats: one mask for the one press.
    const std::vector<Event> repeated{{L_ALT, true}, {TWO, true}, {TWO, true}, {TWO, true}, {TWO, false}, {L_ALT, false}};
    // Alt+2, Alt+3 in one hold: one mask for each digit.
    const std::vector<Event> two_digits{{L_ALT, true}, {TWO, true}, {TWO, false}, {'3', true}, {'3', false}, {L_ALT, false}};

    const std::vector<MaskCase> cases{
        {"Alt+2 swallowed by the hook", alt, false, false, chord({L_ALT}, TWO), {1}},
        {"Alt+2 taken by the preset hot key", alt, true, false, chord({L_ALT}, TWO), {1}},
        {"Alt+keypad 5 swallowed by the hook", alt, false, false, chord({L_ALT}, VK_NUMPAD5), {1}},
        {"Alt+Shift+2 swallowed despite the hot key", alt, true, false, chord({L_ALT, L_SHIFT}, TWO), {2}},
        {"Alt+2 with the digit repeating", alt, false, false, repeated, {1}},
        {"Alt+2 then Alt+3 in one hold", alt, false, false, two_digits, {1, 3}},
        {"Alt alone", alt, true, false, chord({}, L_ALT), {}},
        {"Alt+0, no preset key", alt, false, false, chord({L_ALT}, '0'), {}},
        {"Shift held for a drag", alt, false, true, chord({L_SHIFT}, TWO), {}},
        {"Shift press and release", alt, false, false, chord({}, L_SHIFT), {}},
        {"Shift pressed for a drag under Alt", alt, false, true, chord({L_ALT}, L_SHIFT), {}},
        {"Alt+A, an ordinary key under Alt", alt, true, false, chord({L_ALT}, 'A'), {}},
        {"a plain 2", alt, true, false, chord({}, TWO), {}},
        {"Alt+2 with the chords disabled", off, false, false, chord({L_ALT}, TWO), {}},
        {"Ctrl+Alt+Shift+2 yielded to the keyboard placement", yielded_three, true, false,
         chord({L_CTRL, L_ALT, L_SHIFT}, TWO), {}},
        {"Alt+2 yielded to the keyboard placement", yielded_alt, true, false, chord({L_ALT}, TWO), {}},
        {"Ctrl+Alt+2 swallowed by the hook", alt, true, false, chord({L_CTRL, L_ALT}, TWO), {2}},
        {"Win+2 with the Win modifier, swallowed", win, false, false, chord({L_WIN}, TWO), {1}},
        {"Win+2 with the Win modifier, hot key", win, true, false, chord({L_WIN}, TWO), {1}},
        {"right Win+2 with the Win modifier", win, false, false, chord({92}, TWO), {1}},
        {"Win+2 with the Alt modifier, left to Windows", alt, true, false, chord({L_WIN}, TWO), {}},
        {"Escape swallowed during a drag", escape, false, true, chord({}, VK_ESCAPE_KEY), {}},
        {"Alt+Escape swallowed during a drag", escape, false, true, chord({L_ALT}, VK_ESCAPE_KEY), {1}},
    };
    for (const auto& c : cases) EXPECT_EQ(masked_events(c), c.masked) << c.name;
}

TEST(MenuMask, OnlyMarkedInjectedInputIsOurOwn) {
    KBDLLHOOKSTRUCT info{};
    info.vkCode = MENU_MASK_KEY;
    info.dwExtraInfo = OWN_INPUT_MARK;
    EXPECT_FALSE(own_input(info));  // marked, but typed on a keyboard
    info.flags = LLKHF_INJECTED;
    EXPECT_TRUE(own_input(info));
    info.dwExtraInfo = 0;
    EXPECT_FALSE(own_input(info));  // another program's input
}

}  // namespace
}  // namespace tessiva
