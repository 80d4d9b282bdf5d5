/*
 * Checks the display text for numeric key codes, first one code at a time through key_name and
 * then for whole bindings through binding_name. The table samples both ends of the named ranges
 * and the codes just outside them, where the name falls back to "Key " and the number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gestures/key_names.h"

namespace tessiva {
namespace {

struct NameCase {
    int code;
    const char* name;
};

class KeyNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(KeyNameTest, NamesTheCode) { EXPECT_EQ(key_name(GetParam().code), GetParam().name); }

// The function keys run from 112 to 135, so 135 gives 135 - 111 = 24 and 136 already falls back.
// The numpad digits run from 96 to 105 in the same way. Codes 58 and 64, between the digits and
// the letters, give the characters with those codes. 185, 193, 218 and 223 border the two
// punctuation groups and guard against a range that is one too wide.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyNameTest,
    ::testing::Values(NameCase{65, "A"}, NameCase{90, "Z"}, NameCase{48, "0"}, NameCase{57, "9"},
                      NameCase{58, ":"}, NameCase{64, "@"}, NameCase{112, "F1"}, NameCase{135, "F24"},
                      NameCase{136, "Key 136"}, NameCase{96, "Numpad 0"}, NameCase{105, "Numpad 9"},
                      NameCase{106, "Key 106"}, NameCase{8, "Backspace"}, NameCase{9, "Tab"},
                      NameCase{13, "Enter"}, NameCase{19, "Pause"}, NameCase{20, "Caps Lock"},
                      NameCase{27, "Esc"}, NameCase{32, "Space"}, NameCase{33, "Page Up"},
                      NameCase{34, "Page Down"}, NameCase{35, "End"}, NameCase{36, "Home"},
                      NameCase{37, "Left"}, NameCase{38, "Up"}, NameCase{39, "Right"}, NameCase{40, "Down"},
                      NameCase{44, "Print Screen"}, NameCase{45, "Insert"}, NameCase{46, "Delete"},
                      NameCase{16, "Shift"}, NameCase{17, "Ctrl"}, NameCase{18, "Alt"},
                      NameCase{160, "Left Shift"}, NameCase{161, "Right Shift"}, NameCase{162, "Left Ctrl"},
                      NameCase{163, "Right Ctrl"}, NameCase{164, "Left Alt"}, NameCase{165, "Right Alt"},
                      NameCase{91, "Left Win"}, NameCase{92, "Right Win"}, NameCase{93, "Menu"},
                      NameCase{144, "Num Lock"}, NameCase{145, "Scroll Lock"}, NameCase{186, ";"},
                      NameCase{187, "="}, NameCase{188, ","}, NameCase{189, "-"}, NameCase{190, "."},
                      NameCase{191, "/"}, NameCase{192, "`"}, NameCase{219, "["}, NameCase{220, "\\"},
                      NameCase{221, "]"}, NameCase{222, "'"}, NameCase{250, "Key 250"}, NameCase{0, "Key 0"},
                      NameCase{47, "Key 47"}, NameCase{185, "Key 185"},
                      NameCase{193, "Key 193"}, NameCase{218, "Key 218"}, NameCase{223, "Key 223"}));

TEST(BindingName, JoinsNamesWithPlus) {
    EXPECT_EQ(binding_name({16}), "Shift");
    EXPECT_EQ(binding_name({16, 17}), "Shift + Ctrl");
    // 164 comes before 65 in the result, so the names are not sorted by code. A sided code also
    // keeps its side: 164 is "Left Alt", where 18 is plain "Alt".
    EXPECT_EQ(binding_name({164, 65}), "Left Alt + A");
    EXPECT_EQ(binding_name({}), "");
}

}  // namespace
}  // namespace tessiva
