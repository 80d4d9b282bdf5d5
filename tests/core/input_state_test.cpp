#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/gestures/input_state.h"

namespace tessiva {
namespace {

// --- time stamps -----------------------------------------------------------

struct StampCase {
    std::uint32_t value;
    std::uint32_t reference;
    bool before;
};

class StampBeforeTest : public ::testing::TestWithParam<StampCase> {};

// A value is before the reference when their wrapped 32-bit difference, read as signed, is
// negative. 4294967290 - 5 wraps to -11, so it is before. Equal stamps are not before each other.
// At a distance of exactly 2^31 both directions count as before, so callers can't rely on the
// answer being the opposite when the arguments are swapped.
TEST_P(StampBeforeTest, ComparesAcrossTheWrap) {
    const auto& c = GetParam();
    EXPECT_EQ(stamp_before(c.value, c.reference), c.before) << c.value << " vs " << c.reference;
}

INSTANTIATE_TEST_SUITE_P(Table, StampBeforeTest,
                         ::testing::Values(StampCase{4294967290u, 5u, true},   // just before the wrap
                                           StampCase{5u, 4294967290u, false},  // 11 ms after it
                                           StampCase{7u, 7u, false},           // equal
                                           StampCase{0u, 0x80000000u, true},   // difference exactly 2^31
                                           StampCase{0x80000000u, 0u, true},   // also 2^31 the other way
                                           StampCase{0x80000000u, 1u, false},  // 2^31 - 1 after
                                           StampCase{100u, 200u, true}, StampCase{200u, 100u, false}));

// --- held tests --------------------------------------------------------------

struct HeldCase {
    // Codes down at the moment of asking; key is the binding being looked for, which may be
    // generic while the pressed codes are side-specific.
    KeySet pressed;
    int key;
    bool held;
};

class KeyHeldTest : public ::testing::TestWithParam<HeldCase> {};

// The match runs one way. A generic binding such as 16 is met by 16, 160 or 161, but a
// side-specific binding is met only by its own code, so a pressed 16 does not satisfy 160. Code 91
// acts as the generic Win key: 92 satisfies it, while 91 does not satisfy 92.
TEST_P(KeyHeldTest, FollowsTheGenericKeyTable) {
    const auto& c = GetParam();
    EXPECT_EQ(key_held(c.pressed, c.key), c.held) << "key " << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeyHeldTest,
    ::testing::Values(HeldCase{{161}, 16, true}, HeldCase{{160}, 16, true}, HeldCase{{16}, 16, true},
                      HeldCase{{16}, 160, false}, HeldCase{{161}, 160, false}, HeldCase{{160}, 160, true},
                      HeldCase{{163}, 17, true}, HeldCase{{165}, 18, true}, HeldCase{{18}, 164, false},
                      HeldCase{{92}, 91, true}, HeldCase{{91}, 92, false}, HeldCase{{92}, 92, true},
                      HeldCase{{65}, 65, true}, HeldCase{{66}, 65, false}, HeldCase{{}, 16, false},
                      HeldCase{{162}, 16, false}));

TEST(ActivationHeld, NeedsEveryKeyAndNeverHoldsWhenEmpty) {
    // Each listed key must be held, and either side will do: 160 with 163 is Left Shift with Right
    // Ctrl. An empty list is an explicit exception, since "all of none" would otherwise hold at
    // any time and keep the gesture permanently active.
    const std::vector<int> shift_ctrl{16, 17};
    EXPECT_TRUE(activation_held({160, 163}, shift_ctrl));
    EXPECT_FALSE(activation_held({160}, shift_ctrl));
    EXPECT_FALSE(activation_held({163}, shift_ctrl));
    EXPECT_TRUE(activation_held({161}, {16}));
    EXPECT_FALSE(activation_held({160, 161, 162}, {}));
    EXPECT_FALSE(activation_held({}, {}));
}

// --- hit tests ---------------------------------------------------------------

DisplayRecord display(const char* id, Rect screen) { return DisplayRecord{id, screen, screen, false, 1}; }

// A display covers its left and top edges but not its right and bottom ones, so x = 1920 belongs
// to the right display alone. Without this, neighbours would both claim the shared edge.
TEST(MonitorAt, HalfOpenBoundsAndFirstMatch) {
    const std::vector<DisplayRecord> displays{display("left", {0, 0, 1920, 1080}),
                                              display("right", {1920, 0, 1920, 1080})};
    struct Case {
        DesktopPoint p;
        std::optional<const char*> id;
    };
    const Case cases[] = {
        {{1920, 500}, "right"},  // shared edge belongs to the right-hand display
        {{1919.5, 500}, "left"}, {{0, 0}, "left"},          {{3839, 1079}, "right"},
        {{3840, 10}, std::nullopt}, {{10, 1080}, std::nullopt}, {{-1, 10}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = monitor_at(c.p, displays);
        // Comparing presence first, and stopping on a mismatch, keeps the id comparison below from
        // reading an empty optional.
        ASSERT_EQ(found.has_value(), c.id.has_value()) << c.p.x << "," << c.p.y;
        if (found) {
            EXPECT_EQ(found->id, *c.id) << c.p.x << "," << c.p.y;
        }
    }
}

TEST(MonitorAt, TestsTheWholeDisplayNotTheWorkArea) {
    // The first rectangle is the work area, 1040 high, and the second the whole display, 1080
    // high. A point at y = 1060 lies only in the second, and it must still find the display.
    DisplayRecord d{"main", {0, 0, 1920, 1040}, {0, 0, 1920, 1080}, true, 1};
    EXPECT_TRUE(monitor_at({100, 1060}, {d}).has_value());  // over the task bar
}

TEST(MonitorAt, FindsNegativeOrigins) {
    // The second display spans x from -1280 up to but not including 0, and y from -1024 up to 0,
    // so the two meet at the origin without overlapping.
    const std::vector<DisplayRecord> displays{display("main", {0, 0, 1920, 1080}),
                                              display("above-left", {-1280, -1024, 1280, 1024})};
    const auto found = monitor_at({-5, -3}, displays);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, "above-left");
    const auto corner = monitor_at({-1280, -1024}, displays);
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->id, "above-left");
}

TEST(MonitorAt, FirstOfOverlappingDisplaysWins) {
    const std::vector<DisplayRecord> displays{display("a", {0, 0, 100, 100}), display("b", {50, 50, 100, 100})};
    // The point lies in both rectangles, so list order decides.
    EXPECT_EQ(monitor_at({60, 60}, displays)->id, "a");
}

TEST(TargetAt, GapsMarginsAndEdgesFindNothing) {
    // Two zones with an 8 px gap, inside a 10 px margin.
    const std::vector<Rect> zones{{10, 10, 100, 200}, {118, 10, 100, 200}};
    struct Case {
        DesktopPoint p;
        std::optional<std::size_t> index;
    };
    const Case cases[] = {
        {{10, 10}, 0},           {{109.9, 209.9}, 0},      {{110, 50}, std::nullopt},  // right edge
        {{50, 210}, std::nullopt},                                                    // bottom edge
        {{114, 50}, std::nullopt},                                                    // the gap
        {{118, 50}, 1},          {{5, 5}, std::nullopt},   {{217.99, 10}, 1},
        {{218, 10}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(target_at(c.p, zones), c.index) << c.p.x << "," << c.p.y;
}

TEST(TargetAt, FirstMatchInListOrder) {
    // The first match wins even though the second zone is smaller and fits the point more tightly.
    // A caller that wants another preference has to order the list.
    const std::vector<Rect> overlapping{{0, 0, 100, 100}, {0, 0, 50, 50}};
    EXPECT_EQ(target_at({10, 10}, overlapping), 0u);
    EXPECT_EQ(target_at({10, 10}, {}), std::nullopt);
}

// --- tables ------------------------------------------------------------------

TEST(KeyTables, PresetKeysInContractOrder) {
    // The table holds key and slot pairs, digits 49 to 57 first and keypad digits 97 to 105 after
    // them, both leading to slots 0 to 8. The order matters beyond lookup, because hot-key ids are
    // built from the index.
    ASSERT_EQ(PRESET_KEYS.size(), 18u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(PRESET_KEYS[i].first, 49 + i);
        EXPECT_EQ(PRESET_KEYS[i].second, i);
        EXPECT_EQ(PRESET_KEYS[9 + i].first, 97 + i);
        EXPECT_EQ(PRESET_KEYS[9 + i].second, i);
    }
    EXPECT_EQ(preset_slot(48), std::nullopt);  // digit 0
    EXPECT_EQ(preset_slot(96), std::nullopt);  // keypad 0
    EXPECT_EQ(preset_slot(101), 4);            // keypad 5
}

TEST(KeyTables, StandardModifierFlags) {
    EXPECT_EQ(standard_modifier_flag(16), 4u);
    EXPECT_EQ(standard_modifier_flag(17), 2u);
    EXPECT_EQ(standard_modifier_flag(18), 1u);
    EXPECT_EQ(standard_modifier_flag(91), 8u);
    EXPECT_EQ(standard_modifier_flag(92), 8u);
    // Side-specific codes have no flag, so a modifier such as 164 gets no hot key and its chords
    // are left to the hook.
    for (int side_specific = 160; side_specific <= 165; ++side_specific)
        EXPECT_EQ(standard_modifier_flag(side_specific), std::nullopt);
    EXPECT_EQ(standard_modifier_flag(65), std::nullopt);
}

// --- preset chords -----------------------------------------------------------

struct ChordStep {
    // One key event and the answer expected from update: the chosen slot, if any, and whether the
    // key is swallowed.
    int key;
    bool down;
    ChordResult expected;
};

// The bindings come in by reference and keep their pressed and consumed keys from step to step, so
// the steps must be given in real keyboard order. The two flags stay fixed for the whole run.
void run_chord(KeyBindings& b, const std::vector<ChordStep>& steps, bool enabled, bool registered) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& s = steps[i];
        EXPECT_EQ(b.update(s.key, s.down, enabled, registered), s.expected)
            << "step " << i << " key " << s.key << (s.down ? " down" : " up");
    }
}

// The two outcomes that pick no slot. Swallowing without a slot is the answer for repeats and
// key-ups of a digit already used.
const ChordResult pass{std::nullopt, false};
const ChordResult swallow{std::nullopt, true};

TEST(KeyBindingsUpdate, AltThreeConsumesTheDigitUntilItsKeyUp) {
    KeyBindings b;  // Shift activation, Alt modifier
    run_chord(b,
              {
                  {164, true, pass},               // Left Alt itself is never swallowed
                  {51, true, {2, true}},           // "3": slot 2
                  {51, true, swallow},             // auto-repeat
                  {51, true, swallow},             // auto-repeat
                  {51, false, swallow},            // its key-up
                  {164, false, pass},
                  {51, true, pass},                // a later "3" without Alt
                  {51, false, pass},
              },
              true, false);
    // The key-up must take the digit out of consumed. If it stayed there, the later "3" typed
    // without Alt would be swallowed as well.
    EXPECT_TRUE(b.consumed.empty());
    EXPECT_TRUE(b.pressed.empty());
}

TEST(KeyBindingsUpdate, ConsumedKeyStaysSwallowedAfterTheModifierIsReleased) {
    KeyBindings b;
    // Whether the digit is swallowed is settled at its key-down. Letting go of Alt first must not
    // let the digit's key-up through, since no application saw that key go down.
    run_chord(b, {{164, true, pass}, {51, true, {2, true}}, {164, false, pass}, {51, false, swallow}}, true, false);
}

TEST(KeyBindingsUpdate, RegisteredOrDisabledNeverConsumes) {
    const std::vector<ChordStep> steps{{164, true, pass}, {51, true, pass}, {51, true, pass},
                                       {51, false, pass}, {164, false, pass}};
    KeyBindings registered;
    // With the hot key registered the digit passes, leaving the chord to the hot key, and the
    // disabled run gives the same answers. Nothing may enter consumed in either, or the key-up
    // would be swallowed after its key-down had passed.
    run_chord(registered, steps, true, true);
    KeyBindings disabled;
    run_chord(disabled, steps, false, false);
    EXPECT_TRUE(registered.consumed.empty());
    EXPECT_TRUE(disabled.consumed.empty());
}

TEST(KeyBindingsUpdate, KeypadDigitsSelectLikeTopRowDigits) {
    KeyBindings b;
    // Keypad 101 and digit 53 both give slot 4 (101 - 97 and 53 - 49). Right Alt stays down, so a
    // second chord can follow at once.
    run_chord(b, {{165, true, pass}, {101, true, {4, true}}, {101, false, swallow}, {53, true, {4, true}}}, true,
              false);
}

TEST(KeyBindingsUpdate, ModifierThatIsAPresetKeyNeverChordsWithItself) {
    KeyBindings b({16}, 49);  // the digit 1 as modifier
    // Key 49 would be slot 0, but as the modifier it is passed through, repeats included.
    // Otherwise pressing it would satisfy its own chord. It still works as a modifier for 50,
    // which gives slot 1.
    run_chord(b, {{49, true, pass}, {49, true, pass}, {50, true, {1, true}}, {50, false, swallow}, {49, false, pass}},
              true, false);
}

TEST(KeyBindingsUpdate, OrdinaryKeyModifierKeepsItsJob) {
    KeyBindings b({16}, 20);  // Caps Lock
    // A non-modifier key can serve as the preset modifier and is itself never swallowed here, so
    // it keeps its normal effect while 57 picks slot 8.
    run_chord(b, {{20, true, pass}, {20, false, pass}, {20, true, pass}, {57, true, {8, true}}}, true, false);
}

TEST(KeyBindingsUpdate, SideSpecificModifierNeedsThatSide) {
    KeyBindings b({16}, 165);  // Right Alt only
    // Left Alt (164) does not satisfy the side-specific 165, so the first 52 passes. With Right
    // Alt also down, the same key gives 52 - 49 = 3.
    run_chord(b, {{164, true, pass}, {52, true, pass}, {52, false, pass}, {165, true, pass}, {52, true, {3, true}}},
              true, false);
}

TEST(KeyBindingsUpdate, NonPresetKeysAndDigitZeroPass) {
    KeyBindings b;
    // 48 and 96 sit just below the two digit ranges, so these two zeros catch an off-by-one in the
    // table lookup.
    run_chord(b, {{164, true, pass}, {48, true, pass}, {96, true, pass}, {65, true, pass}}, true, false);
    EXPECT_TRUE(b.consumed.empty());
}

// --- gesture state -----------------------------------------------------------

const std::vector<int> shift{16};
const Rect outer{100, 100, 800, 600};

TEST(GestureStateTest, BeginResetsEverythingButKeys) {
    GestureState g;
    // Fills the state with leftovers so that the checks show begin overwriting them, not merely
    // default values. The keys are the exception: they describe what is held on the keyboard,
    // which a new gesture does not change.
    g.keys = {160};
    g.cancelled = true;
    g.announced = true;
    g.release_armed = true;
    g.native_stamp = 5;
    g.released_at = 1.5;
    g.release_point = DesktopPoint{1, 2};
    g.original_zoomed = true;
    g.original_minimized = true;
    g.begin(42, false, outer, true);
    EXPECT_EQ(g.hwnd, 42u);
    // resizing is optional, and empty means it is not yet known whether the window is moved or
    // resized. Comparing with false therefore requires a decided move; an empty value would fail.
    EXPECT_EQ(g.resizing, false);
    EXPECT_TRUE(g.primary_down);
    EXPECT_FALSE(g.cancelled);
    EXPECT_FALSE(g.announced);
    EXPECT_FALSE(g.release_armed);
    EXPECT_EQ(g.native_stamp, std::nullopt);
    EXPECT_EQ(g.released_at, std::nullopt);
    EXPECT_EQ(g.release_point, std::nullopt);
    EXPECT_EQ(g.initial, outer);
    EXPECT_EQ(g.original_visible, outer);
    EXPECT_FALSE(g.original_zoomed);
    EXPECT_FALSE(g.original_minimized);
    EXPECT_EQ(g.keys, KeySet{160});
}

TEST(GestureStateTest, ActiveNeedsAKnownMoveWithButtonAndActivation) {
    struct Case {
        WindowHandle hwnd;
        std::optional<bool> resizing;
        bool primary;
        bool cancelled;
        KeySet keys;
        bool active;
    };
    // The first row meets the conditions, and each following row breaks exactly one: no window,
    // undecided, a resize, button up, cancelled, and a held key that is not the activation.
    const Case cases[] = {
        {42, false, true, false, {160}, true},  {0, false, true, false, {160}, false},
        {42, std::nullopt, true, false, {160}, false}, {42, true, true, false, {160}, false},
        {42, false, false, false, {160}, false}, {42, false, true, true, {160}, false},
        {42, false, true, false, {162}, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        GestureState g;
        g.begin(c.hwnd, c.resizing, outer, c.primary);
        // Has to come after begin, which clears the cancelled flag.
        g.cancelled = c.cancelled;
        g.keys = c.keys;
        EXPECT_EQ(g.active(shift), c.active) << "case " << i;
    }
}

TEST(GestureStateTest, ReleaseArmsOnlyAKnownUncancelledMoveWithActivation) {
    struct Case {
        std::optional<bool> resizing;
        bool cancelled;
        KeySet pressed;
        bool armed;
    };
    // Being undecided blocks arming just as a resize does, so a release that arrives before the
    // kind of gesture is known does not arm it.
    const Case cases[] = {
        {false, false, {161}, true},
        {std::nullopt, false, {161}, false},  // still undecided
        {true, false, {161}, false},          // a resize
        {false, true, {161}, false},          // cancelled
        {false, false, {}, false},            // activation let go first
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        GestureState g;
        g.begin(42, c.resizing, outer, true);
        g.cancelled = c.cancelled;
        g.keys = {161};  // the gesture's own keys do not count at the release
        // The key set passed in is the one captured with the release, and it alone decides. In the
        // last row the gesture still holds 161, yet the empty captured set leaves it unarmed. The
        // point and button state are updated whether or not it arms.
        g.release({300, 200}, c.pressed, shift);
        EXPECT_EQ(g.release_armed, c.armed) << "case " << i;
        EXPECT_FALSE(g.primary_down);
        EXPECT_EQ(g.release_point, (DesktopPoint{300, 200}));
    }
}

TEST(GestureStateTest, ReleaseUsesTheCapturedKeysNotTheGesturesOwn) {
    GestureState g;
    g.begin(42, false, outer, true);
    g.keys = {};
    // The opposite case to the one above: the gesture knows of no key, but Shift was held when the
    // button went up, so it arms.
    g.release({1, 1}, {160}, shift);
    EXPECT_TRUE(g.release_armed);
}

TEST(GestureStateTest, ReleaseWithoutAWindowIsNeverArmed) {
    GestureState g;
    g.release({1, 1}, {160}, shift);
    EXPECT_FALSE(g.release_armed);
    EXPECT_FALSE(g.primary_down);
}

TEST(GestureStateTest, EscapeCancelsAndDisarms) {
    GestureState g;
    g.begin(42, false, outer, true);
    g.release({1, 1}, {160}, shift);
    ASSERT_TRUE(g.release_armed);
    // Escape still works after the release: it takes back the arming, so an armed gesture is not
    // final.
    g.key(27, true);
    EXPECT_TRUE(g.cancelled);
    EXPECT_FALSE(g.release_armed);
    EXPECT_TRUE(g.keys.count(27));
    g.key(27, false);
    EXPECT_FALSE(g.keys.count(27));
    EXPECT_TRUE(g.cancelled);  // stays cancelled until the next begin or clear
}

TEST(GestureStateTest, EscapeWithoutCancellingOnlyRecordsTheKey) {
    GestureState g;
    g.begin(42, false, outer, true);
    g.release({1, 1}, {27}, {27});
    ASSERT_TRUE(g.release_armed);
    // The third argument turns off cancelling for this key event, and the key is still recorded.
    // Escape is the activation key in this case, so treating it as a cancel would undo the very
    // gesture it enables.
    g.key(27, true, false);
    EXPECT_FALSE(g.cancelled);
    EXPECT_TRUE(g.release_armed);
    EXPECT_EQ(g.keys, KeySet{27});
}

TEST(GestureStateTest, EscapeUpOrWhileIdleDoesNotCancel) {
    GestureState idle;
    // Cancelling needs a key-down and a tracked window. A flag set while idle would have no
    // gesture to belong to.
    idle.key(27, true);
    EXPECT_FALSE(idle.cancelled);
    GestureState tracking;
    tracking.begin(42, false, outer, true);
    tracking.key(27, false);
    EXPECT_FALSE(tracking.cancelled);
    tracking.key(160, true);
    EXPECT_FALSE(tracking.cancelled);
}

TEST(GestureStateTest, ClearKeepsKeys) {
    GestureState g;
    g.begin(42, false, outer, true);
    g.key(160, true);
    g.native_stamp = 99;
    g.release({5, 5}, {160}, shift);
    // Resets the gesture much as begin does but leaves no window, and resizing goes back to
    // undecided. Held keys survive, so an activation key that is already down still counts for the
    // next gesture.
    g.clear();
    EXPECT_EQ(g.keys, KeySet{160});
    EXPECT_FALSE(g.tracking());
    EXPECT_EQ(g.resizing, std::nullopt);
    EXPECT_FALSE(g.primary_down);
    EXPECT_FALSE(g.release_armed);
    EXPECT_EQ(g.native_stamp, std::nullopt);
    EXPECT_EQ(g.release_point, std::nullopt);
    EXPECT_EQ(g.initial, std::nullopt);
    EXPECT_EQ(g.original_visible, std::nullopt);
}

TEST(GestureStateTest, NullHandleCountsAsNoWindow) {
    GestureState g;
    // begin accepts a zero handle but the state then counts as idle: it isn't active even with
    // Shift held and the button down, and Escape has nothing to cancel.
    g.begin(0, false, outer, true);
    g.keys = {160};
    EXPECT_FALSE(g.tracking());
    EXPECT_FALSE(g.active(shift));
    g.key(27, true);
    EXPECT_FALSE(g.cancelled);
}

}  // namespace
}  // namespace tessiva
