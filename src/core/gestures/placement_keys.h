#pragma once
// The keyboard placement's hot keys as RegisterHotKey takes them: the zone
// keys held with 1-9, and the next and previous zone combinations, each
// with the name the settings view shows when it cannot be registered.

#include <string>
#include <vector>

namespace tessiva {

// Hot-key identifiers: zone 1-9 are 11-19.
inline constexpr int PLACEMENT_FIRST_ZONE_ID = 11;
inline constexpr int PLACEMENT_NEXT_ZONE_ID = 20;
inline constexpr int PLACEMENT_PREVIOUS_ZONE_ID = 21;

struct PlacementHotKey {
    int id = 0;
    unsigned modifiers = 0;  // MOD_ flags, MOD_NOREPEAT included
    int key = 0;
    std::string name;        // "Shift + Ctrl + Alt + 3"
    friend bool operator==(const PlacementHotKey&, const PlacementHotKey&) = default;
};

// The MOD_ flags of the modifier keys among codes (Shift 4, Ctrl 2, Alt 1, Win 8).
unsigned modifier_flags(const std::vector<int>& codes);

// zone: the modifiers held with the digits; next, previous: modifiers plus
// one other key. A binding without a key of its own is left out.
std::vector<PlacementHotKey> placement_hot_keys(const std::vector<int>& zone, const std::vector<int>& next,
                                                const std::vector<int>& previous);

// A hot key's name: as binding_name, with the Win modifier named "Win"
// (either Win key serves it).
std::string hot_key_name(const std::vector<int>& codes);

// "Unavailable keyboard placement shortcuts: " and the names joined with ", ".
std::string unavailable_placement_shortcuts(const std::vector<std::string>& names);

}  // namespace tessiva
