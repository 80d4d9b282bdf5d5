// The keyboard placement's hot keys as they are registered and named.
#include <gtest/gtest.h>

#include "core/gestures/placement_keys.h"

namespace tessiva {
namespace {

constexpr unsigned kNoRepeat = 0x4000;

TEST(PlacementHotKeys, TheDefaultsGiveNineZonesThenNextAndPrevious) {
    const auto keys = placement_hot_keys({16, 17, 18}, {16, 17, 18, 34}, {16, 17, 18, 33});
    ASSERT_EQ(keys.size(), 11u);
    for (int digit = 1; digit <= 9; ++digit) {
        const PlacementHotKey& k = keys[static_cast<std::size_t>(digit - 1)];
        EXPECT_EQ(k.id, PLACEMENT_FIRST_ZONE_ID + digit - 1);
        EXPECT_EQ(k.modifiers, 4u | 2u | 1u | kNoRepeat);
        EXPECT_EQ(k.key, '0' + digit);
        EXPECT_EQ(k.name, "Shift + Ctrl + Alt + " + std::to_string(digit));
    }
    EXPECT_EQ(keys[9], (PlacementHotKey{PLACEMENT_NEXT_ZONE_ID, 7 | kNoRepeat, 34, "Shift + Ctrl + Alt + Page Down"}));
    EXPECT_EQ(keys[10], (PlacementHotKey{PLACEMENT_PREVIOUS_ZONE_ID, 7 | kNoRepeat, 33, "Shift + Ctrl + Alt + Page Up"}));
}

TEST(PlacementHotKeys, WinIsOneModifierAndAKeyAloneHasNone) {
    const auto keys = placement_hot_keys({91}, {122}, {92, 17, 37});
    ASSERT_EQ(keys.size(), 11u);
    EXPECT_EQ(keys[0].modifiers, 8u | kNoRepeat);
    EXPECT_EQ(keys[0].name, "Win + 1");
    EXPECT_EQ(keys[9], (PlacementHotKey{PLACEMENT_NEXT_ZONE_ID, kNoRepeat, 122, "F11"}));
    EXPECT_EQ(keys[10], (PlacementHotKey{PLACEMENT_PREVIOUS_ZONE_ID, 8 | 2 | kNoRepeat, 37, "Win + Ctrl + Left"}));
}

TEST(PlacementHotKeys, BindingsWithoutAKeyOfTheirOwnAreLeftOut) {
    // No modifier for the digits, and a next binding of modifiers only.
    const auto keys = placement_hot_keys({}, {17, 18}, {17, 33});
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].id, PLACEMENT_PREVIOUS_ZONE_ID);
}

TEST(PlacementHotKeys, UnavailableNamesAreJoinedInOneSentence) {
    EXPECT_EQ(unavailable_placement_shortcuts({"Shift + Ctrl + Alt + 3", "F11"}),
              "Unavailable keyboard placement shortcuts: Shift + Ctrl + Alt + 3, F11");
    EXPECT_EQ(modifier_flags({16, 65, 91}), 4u | 8u);
}

}  // namespace
}  // namespace tessiva
