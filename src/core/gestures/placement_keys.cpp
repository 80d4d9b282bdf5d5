/*
 * Turns the configured key combinations into hot-key entries. The zone list contributes only its
 * modifiers, each time paired with a digit from 1 to 9, while the next and previous lists are
 * taken whole. All of them pass through one helper that splits modifiers from the main key and
 * drops a combination without one. The result order is fixed: digits, then next, then previous.
 */
#include "core/gestures/placement_keys.h"

#include <algorithm>

#include "core/gestures/hook_decisions.h"
#include "core/gestures/input_state.h"
#include "core/gestures/key_names.h"

namespace tessiva {

namespace {

bool modifier(int code) { return standard_modifier_flag(code).has_value(); }

// One combination: its modifiers and its first other key, if it has one.
void add(std::vector<PlacementHotKey>& out, int id, const std::vector<int>& codes) {
    const auto key = std::find_if_not(codes.begin(), codes.end(), modifier);
    if (key == codes.end()) return;
    out.push_back({id, modifier_flags(codes) | HOTKEY_NO_REPEAT, *key, hot_key_name(codes)});
}

}  // namespace

unsigned modifier_flags(const std::vector<int>& codes) {
    unsigned flags = 0;
    // Flags are merged with OR, so a modifier listed twice counts once.
    for (int code : codes)
        if (const auto flag = standard_modifier_flag(code)) flags |= *flag;
    return flags;
}

std::vector<PlacementHotKey> placement_hot_keys(const std::vector<int>& zone, const std::vector<int>& next,
                                                const std::vector<int>& previous) {
    std::vector<PlacementHotKey> out;
    std::vector<int> modifiers;
    std::copy_if(zone.begin(), zone.end(), std::back_inserter(modifiers), modifier);
    // Without a modifier no digit entries are made, as a bare digit hot key would take that key
    // away from ordinary typing.
    if (!modifiers.empty()) {
        for (int digit = 1; digit <= 9; ++digit) {
            std::vector<int> codes = modifiers;
            // Digit key codes equal their characters, so digit 3 gives '3' (51) under identifier
            // 13.
            codes.push_back('0' + digit);
            add(out, PLACEMENT_FIRST_ZONE_ID + digit - 1, codes);
        }
    }
    add(out, PLACEMENT_NEXT_ZONE_ID, next);
    add(out, PLACEMENT_PREVIOUS_ZONE_ID, previous);
    return out;
}

std::string hot_key_name(const std::vector<int>& codes) {
    std::string text;
    for (int code : codes) text += (text.empty() ? "" : " + ") + (code == 91 || code == 92 ? "Win" : key_name(code));
    return text;
}

std::string unavailable_placement_shortcuts(const std::vector<std::string>& names) {
    std::string text = "Unavailable keyboard placement shortcuts: ";
    for (std::size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + names[i];
    return text;
}

}  // namespace tessiva
