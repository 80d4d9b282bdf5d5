// The decisions behind the settings and spacing views that need no window:
// key capture, the spacing candidate, linked margins, colour text and the
// overflow destination.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common/errors.h"
#include "core/settings/settings_document.h"
#include "shell/settings_views/colour_text.h"
#include "shell/settings_views/key_capture.h"
#include "shell/settings_views/overflow_choice.h"
#include "shell/settings_views/spacing_draft.h"

namespace tessiva {
namespace {

// --- key capture ---

TEST(KeyCapture, ShiftThenCtrlCapturesBothInCodeOrder) {
    // Two codes may be held for an activation binding, and use() only reads the capture, so asking
    // twice at the end gives the same answer.
    KeyCapture c(CaptureKind::activation);
    EXPECT_EQ(c.status(), "Waiting for keys\xE2\x80\xA6");
    c.press(162);  // left Ctrl first: either order gives the same binding
    c.press(160);
    // captured() folds the left-hand codes 162 and 160 into the general 17 and 16 and lists them
    // in ascending order, so the order of pressing leaves no trace in the binding.
    EXPECT_EQ(c.captured(), (std::vector<int>{16, 17}));
    EXPECT_EQ(c.status(), "Shift + Ctrl");
    ASSERT_TRUE(c.use().has_value());
    EXPECT_EQ(*c.use(), (std::vector<int>{16, 17}));
}

TEST(KeyCapture, AThirdKeyIsRefusedUntilANewCombinationIsHeld) {
    KeyCapture c(CaptureKind::activation);
    c.press(16);
    c.press(17);
    // The third key empties the capture at once instead of keeping the first two.
    c.press(65);
    EXPECT_EQ(c.status(), "Use at most 2 keys.");
    EXPECT_TRUE(c.captured().empty());
    // A refused use() replaces the status, so the sentence about too many keys has to be checked
    // before this call.
    EXPECT_FALSE(c.use().has_value());
    EXPECT_EQ(c.status(), "Press your chosen key combination first.");
    // Releasing one key does not bring the old binding back.
    c.release(65);
    // 16 and 17 are still down and would make a legal pair, but the oversized combination stays
    // spoilt until every key is up.
    EXPECT_FALSE(c.use().has_value());
    c.release(16);
    c.release(17);
    c.press(66);
    EXPECT_EQ(*c.use(), (std::vector<int>{66}));
}

TEST(KeyCapture, TheLastLargestSetHeldTogetherIsKept) {
    KeyCapture c(CaptureKind::activation);
    c.press(65);
    c.press(66);
    // A release never shrinks the capture, otherwise letting go of two keys a moment apart would
    // leave only the slower one.
    c.release(66);  // A + B stays
    EXPECT_EQ(c.captured(), (std::vector<int>{65, 66}));
    EXPECT_EQ(c.status(), "A + B");
    // The held set is now {65, 67}, as large as the captured {65, 66}, and on a tie the newer set
    // replaces the older.
    c.press(67);  // A still held: A + C
    EXPECT_EQ(c.captured(), (std::vector<int>{65, 67}));
    c.release(65);
    c.release(67);
    // One key is fewer than the captured pair, yet it replaces it, because nothing was held when
    // it went down.
    c.press(68);  // a new combination begins
    EXPECT_EQ(c.captured(), (std::vector<int>{68}));
}

TEST(KeyCapture, PresetKeyTakesOneKeyAndNamesItWithTheDigits) {
    KeyCapture c(CaptureKind::preset_modifier);
    EXPECT_EQ(c.maximum(), 1);
    EXPECT_EQ(c.title(), "Choose preset key");
    // The literal is split before the 9 because a hex escape takes every hex digit that follows it
    // and would swallow the 9.
    EXPECT_EQ(c.heading(), "Press the key to hold with 1\xE2\x80\x93" "9");
    c.press(18);
    // With 18 still held this makes two keys against a maximum of one, so the capture is emptied
    // just as a third key does for activation.
    c.press('1');
    EXPECT_EQ(c.status(), "Use at most 1 key.");
    EXPECT_FALSE(c.use().has_value());
    c.release('1');
    c.release(18);
    // Both earlier keys are up, so this starts afresh, and the right-hand code 165 is stored as
    // the general 18.
    c.press(165);  // right Alt
    ASSERT_TRUE(c.use().has_value());
    EXPECT_EQ(*c.use(), (std::vector<int>{18}));
    EXPECT_EQ(c.binding_text(*c.use()), "Alt + 1\xE2\x80\x93" "9");
}

TEST(KeyCapture, SpanKeyTakesOneKeyAndNamesItAlone) {
    KeyCapture c(CaptureKind::span);
    EXPECT_EQ(c.maximum(), 1);
    EXPECT_EQ(c.title(), "Choose span key");
    EXPECT_EQ(c.heading(), "Press the key to hold for spanning zones");
    // The right-hand code 163 folds into 17; unlike the preset key, the binding text adds no
    // digits.
    c.press(163);  // right Ctrl
    ASSERT_TRUE(c.use().has_value());
    EXPECT_EQ(*c.use(), (std::vector<int>{17}));
    EXPECT_EQ(c.binding_text(*c.use()), "Ctrl");
}

TEST(KeyCapture, RepeatsAndCodesOutsideTheKeyRangeAreIgnored) {
    KeyCapture c(CaptureKind::activation);
    c.press(9);  // Tab can be chosen
    c.press(9);  // auto-repeat
    c.press(7);
    c.press(255);
    // The repeat is not counted as a second key, and 7 and 255 are dropped before they are held,
    // so none of them uses up the limit of two.
    EXPECT_EQ(c.held(), (std::set<int>{9}));
    // A first Esc is an ordinary key here, and the status lists it after Tab because 9 comes
    // before 27.
    c.press(27);  // Escape too
    EXPECT_EQ(c.status(), "Tab + Esc");
    EXPECT_EQ(c.title(), "Choose activation");
    EXPECT_EQ(c.heading(), "Hold one key or two together");
}

TEST(KeyCapture, PlacementKindsTakeHotKeyCombinations) {
    struct Case {
        CaptureKind kind;
        std::vector<int> pressed;  // held together, in this order
        std::optional<std::vector<int>> used;
        const char* status;  // after use()
    };
    const char* const kOnlyModifiers = "Use only Shift, Ctrl, Alt and Win; the numbers come with them.";
    const char* const kOneKey = "Press one key besides Shift, Ctrl, Alt and Win.";
    // Zone keys take up to three modifiers and nothing else; a fourth empties the capture, so
    // use() answers as if nothing had been pressed. The next and previous kinds need exactly one
    // other key, with or without modifiers: 122 alone passes, 17 with 18 has none, and 17 with 33
    // and 34 has one too many.
    const Case cases[] = {
        {CaptureKind::zone_keys, {162, 164, 160}, std::vector<int>{16, 17, 18}, "Shift + Ctrl + Alt"},
        {CaptureKind::zone_keys, {92, 163}, std::vector<int>{17, 91}, "Ctrl + Win"},  // either Win key is Win
        {CaptureKind::zone_keys, {17, 'Z'}, std::nullopt, kOnlyModifiers},
        {CaptureKind::zone_keys, {16, 17, 18, 91}, std::nullopt, "Press your chosen key combination first."},
        {CaptureKind::next_zone, {162, 164, 160, 34}, std::vector<int>{16, 17, 18, 34},
         "Shift + Ctrl + Alt + Page Down"},
        {CaptureKind::previous_zone, {122}, std::vector<int>{122}, "F11"},
        {CaptureKind::next_zone, {17, 18}, std::nullopt, kOneKey},
        {CaptureKind::previous_zone, {17, 33, 34}, std::nullopt, kOneKey},
    };
    for (const Case& c : cases) {
        KeyCapture capture(c.kind);
        for (int key : c.pressed) capture.press(key);
        // use() has to run before status() is read, since it is what writes the refusal sentence.
        EXPECT_EQ(capture.use(), c.used) << c.status;
        EXPECT_EQ(capture.status(), c.status);
    }
    // The digits are added only in the binding text; the status for the same three keys in the
    // table above ends at Alt.
    EXPECT_EQ(KeyCapture(CaptureKind::zone_keys).binding_text({16, 17, 18}), "Shift + Ctrl + Alt + 1\xE2\x80\x93" "9");
    EXPECT_EQ(KeyCapture(CaptureKind::next_zone).binding_text({17, 34}), "Ctrl + Page Down");
    EXPECT_EQ(KeyCapture(CaptureKind::zone_keys).title(), "Choose zone keys");
    EXPECT_EQ(KeyCapture(CaptureKind::previous_zone).title(), "Choose previous-zone keys");
    EXPECT_TRUE(placement_kind(CaptureKind::next_zone));
    EXPECT_FALSE(placement_kind(CaptureKind::preset_modifier));
}

TEST(KeyCapture, NothingPressedIsRefused) {
    KeyCapture c(CaptureKind::activation);
    EXPECT_FALSE(c.use().has_value());
    EXPECT_EQ(c.status(), "Press your chosen key combination first.");
}

TEST(KeyCapture, ReleaseClearingAllStartsANewCombinationOnTheNextPress) {
    KeyCapture c(CaptureKind::activation, true);
    c.press(65);
    c.press(66);
    // The second constructor argument makes one release empty the whole held set, so 65 counts as
    // up although it was never released.
    c.release(66);
    EXPECT_TRUE(c.held().empty());
    c.press(67);
    // Had 65 still counted as held, the capture would be {65, 67}.
    EXPECT_EQ(c.captured(), (std::vector<int>{67}));
}

// --- spacing ---

DisplayRecord display_1080() {
    DisplayRecord d;
    d.id = "B";
    d.screen = {0, 0, 1920, 1080};
    // The work area is 40 shorter than the screen, so the two heights can be told apart.
    d.work = {0, 0, 1920, 1040};
    return d;
}

TEST(Spacing, WorkingValuesShowTheStoredPresetInGeneralNumberFormat) {
    Json preset = defaults()["layouts"]["My workspace"];
    preset["margins"]["top"] = 6.5;
    preset["gap"] = 10.0;
    preset["together"] = true;
    SpacingValues v = spacing_values(preset, "B");
    // The texts run left, right, top, bottom, so the changed top margin shows up third. A stored
    // 10.0 is shown without its decimals.
    EXPECT_EQ(v.margins, (std::array<std::string, 4>{"7", "7", "6.5", "10"}));
    EXPECT_EQ(v.gap, "10");
    EXPECT_TRUE(v.protect);
    EXPECT_TRUE(v.together);
    EXPECT_EQ(v.monitor, "B");
    // Six significant digits are kept, with the last one rounded.
    EXPECT_EQ(general_number(0.1234567), "0.123457");
    EXPECT_EQ(default_margin_texts(), (std::array<std::string, 4>{"7", "7", "6", "10"}));
    EXPECT_EQ(default_gap_text(), "10");
}

TEST(Spacing, DisplayChoicesNameEachDisplayBySize) {
    DisplayRecord second = display_1080();
    // The fractional width is cut, not rounded: 1280.7 is shown as 1280.
    second.screen = {1920, 0, 1280.7, 1024};
    EXPECT_EQ(display_choices({display_1080(), second}),
              (std::vector<std::string>{"Display 1 \xE2\x80\x94 1920 \xC3\x97 1080",
                                        "Display 2 \xE2\x80\x94 1280 \xC3\x97 1024"}));
}

TEST(Spacing, AValidCandidateCarriesTheTextsAsNumbersAndTheChosenDisplay) {
    const Json stored = defaults()["layouts"]["My workspace"];
    SpacingValues v = spacing_values(stored, "B");
    v.margins = {"5", "5.5", "0", "12"};
    v.gap = "4";
    v.expand_inner = true;
    Json saved = checked_spacing(stored, v, display_1080());
    EXPECT_EQ(saved["margins"]["right"], 5.5);
    EXPECT_EQ(saved["gap"], 4.0);
    EXPECT_EQ(saved["monitor"], "B");
    EXPECT_EQ(saved["expand_inner"], true);
    // Only the spacing values are replaced; the zones come through from the stored preset.
    EXPECT_EQ(saved["zones"], stored["zones"]);
}

TEST(Spacing, RefusedCandidatesCarryTheirSentences) {
    const Json stored = defaults()["layouts"]["My workspace"];
    struct Case {
        std::array<std::string, 4> margins;
        std::string gap;
        std::string message;
    };
    // In the last case each margin is in range and 47 + 47 = 94 leaves 6% of 1920, about 115
    // across. That passes the margin rules, and it is the gap of 100 that then leaves a window too
    // small.
    const std::vector<Case> cases = {
        {{"50", "45", "6", "10"}, "10", "Leave at least 5% of the display available for windows."},
        {{"96", "0", "6", "10"}, "10", "Left margin must be between 0 and 95."},
        {{"7", "7", "6", "10"}, "201", "Window gap must be between 0 and 200."},
        {{"47", "47", "6", "10"}, "100",
         "This layout leaves a window too small. Reduce margins/gaps or use fewer zones."},
    };
    for (const auto& c : cases) {
        SpacingValues v = spacing_values(stored, "B");
        v.margins = c.margins;
        v.gap = c.gap;
        try {
            checked_spacing(stored, v, display_1080());
            // Without this line a candidate that is wrongly accepted would pass unnoticed, because
            // the catch block would not run.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const ValidationError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    SpacingValues text = spacing_values(stored, "B");
    text.margins[left_side] = "abc";
    // Text that is no number is reported as a ConversionError and not with one of the range
    // sentences above.
    EXPECT_THROW(checked_spacing(stored, text, display_1080()), ConversionError);
}

TEST(Spacing, LinkedSidesCopyOnceWithoutLooping) {
    std::array<std::string, 4> fields{"7", "7", "6", "10"};
    int writes = 0;
    // The callback needs the object that is still being constructed, so it goes through this
    // pointer, which must be set before the first changed() call.
    LinkedSides* self = nullptr;
    LinkedSides sides([&](int side, const std::string& text) {
        ++writes;
        fields[static_cast<std::size_t>(side)] = text;
        self->changed(side, text);  // a field reports its own change, as the entries do
    });
    self = &sides;
    sides.changed(left_side, "3");
    EXPECT_EQ(writes, 0);  // not linked
    sides.set_linked(true);
    sides.changed(top_side, "4");
    // One write for each of the other three sides. Each write reports a change from inside the
    // callback, and those nested reports must not be copied again or the sides would call each
    // other without end.
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(fields, (std::array<std::string, 4>{"4", "4", "6", "4"}));  // the changed field is the caller's
    sides.set_linked(false);
    sides.changed(left_side, "9");
    EXPECT_EQ(writes, 3);
}

TEST(Spacing, ResetWritesEachSideItsOwnDefaultLinkedOrNot) {
    for (bool linked : {false, true}) {
        std::array<std::string, 4> fields{"1", "2", "3", "4"};
        int writes = 0;
        LinkedSides* self = nullptr;
        LinkedSides sides([&](int side, const std::string& text) {
            ++writes;
            fields[static_cast<std::size_t>(side)] = text;
            self->changed(side, text);
        });
        self = &sides;
        sides.set_linked(linked);
        // Every write is reported back through changed(). If a linked reset copied those reports,
        // one side's default would spread over the others; four writes show that each side is
        // written just once.
        sides.write_all(default_margin_texts());
        EXPECT_EQ(fields, (std::array<std::string, 4>{"7", "7", "6", "10"})) << "linked " << linked;
        EXPECT_EQ(writes, 4) << "linked " << linked;
        // Linking still copies what the user types afterwards.
        sides.changed(right_side, "5");
        // When linked, the typed 5 reaches left, top and bottom, while the right entry keeps 7
        // because this test does not store the typed text itself.
        EXPECT_EQ(fields, linked ? (std::array<std::string, 4>{"5", "7", "5", "5"})
                                 : (std::array<std::string, 4>{"7", "7", "6", "10"}));
    }
}

// --- colours ---

TEST(ColourText, RgbRoundTrip) {
    EXPECT_EQ(colour_rgb("#ffb300"), (Rgb{255, 179, 0}));
    EXPECT_EQ(to_hex(Rgb{120, 201, 237}), "#78c9ed");
    // Text that is no colour gives black instead of an exception.
    EXPECT_EQ(colour_rgb("nonsense"), (Rgb{0, 0, 0}));
    EXPECT_EQ(kColourSwatches[3].second, std::string("#78c9ed"));
}

// --- overflow destination ---

TEST(OverflowChoice, ZoneTwoOfTwoColumnsStoresItsCentre) {
    Json preset = defaults()["layouts"]["My workspace"];
    preset["zones"] = Json::parse(R"([{"x":0,"y":0,"w":0.5,"h":1},{"x":0.5,"y":0,"w":0.5,"h":1}])");
    EXPECT_EQ(overflow_choices(preset), (std::vector<std::string>{"Zone 1", "Zone 2"}));
    // Zones count from 0 here, so 1 is the right column: x is 0.5 + 0.5 / 2 = 0.75 and y is 0 + 1
    // / 2 = 0.5.
    EXPECT_EQ(overflow_target_of_zone(preset, 1), Json::parse("[0.75, 0.5]"));
    // The point need not be a centre: this one lies above the left column's centre and still
    // selects it.
    EXPECT_EQ(overflow_choice(preset, Json::parse("[0.25, 0.25]")), 0u);
    EXPECT_EQ(overflow_choice(preset, Json::parse("[0.75, 0.5]")), 1u);
    // A stored value that is not a point falls back to the first zone.
    EXPECT_EQ(overflow_choice(preset, Json::parse("\"broken\"")), 0u);
}

}  // namespace
}  // namespace tessiva

namespace tessiva {
namespace {

TEST(KeyCapture, TheKeyboardAlwaysHasAWayOut) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, bool>> keys;  // code, down
        CaptureStep last;
        std::vector<int> captured;
    };
    // Enter means use only when something is captured and no key is held, and Esc cancels only
    // when it directly follows another Esc press. In the last case the 65 in between breaks the
    // pair, so the final Esc is captured as a key.
    const Case cases[] = {
        {"Enter uses what is shown", {{160, true}, {160, false}, {13, true}}, CaptureStep::use, {16}},
        {"Esc twice cancels", {{27, true}, {27, false}, {27, true}}, CaptureStep::cancel, {27}},
        {"Esc once is a key", {{27, true}, {27, false}}, CaptureStep::captured, {27}},
        {"Enter first is a key", {{13, true}, {13, false}}, CaptureStep::captured, {13}},
        {"Enter while a key is held is part of the chord", {{17, true}, {13, true}}, CaptureStep::captured, {13, 17}},
        {"another key between two Esc presses", {{27, true}, {27, false}, {65, true}, {65, false}, {27, true}},
         CaptureStep::captured, {27}},
    };
    for (const Case& c : cases) {
        KeyCapture capture(CaptureKind::activation);
        // Only a press gives a step, so a sequence ending in a release is judged by its last
        // press.
        CaptureStep step = CaptureStep::captured;
        for (const auto& [code, down] : c.keys) {
            if (down)
                step = capture.press(code);
            else
                capture.release(code);
        }
        EXPECT_EQ(step, c.last) << c.name;
        // The closing Enter must not become the binding: the first case keeps {16}, not {13}.
        EXPECT_EQ(capture.captured(), c.captured) << c.name;
    }
}

}  // namespace
}  // namespace tessiva
