/*
 * Drives the keyboard and mouse decision logic with made-up key codes and event stamps, so no real
 * hook is involved. A state is configured first and then fed key, button and window events;
 * keyboard() returns whether the key is swallowed, and records go to the sink. Each answer depends
 * on what earlier events left behind, such as held keys, the last press and the move loop under
 * way. The closing tests cover the queue that carries records between threads and the names of
 * their kinds.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/gestures/hook_decisions.h"
#include "core/gestures/input_records.h"

namespace tessiva {
namespace {

// The sink points back to this object, so the object must stay in place while a sink is in use.
struct Collected {
    std::vector<InputValue> values;
    InputHookState::Sink sink() {
        return [this](InputValue v) { values.push_back(std::move(v)); };
    }
};

// Reports every requested hot key as registered, so plain chords belong to the hot keys and not to
// the hook. The lambda refers to the parameter down_now and is valid only during this call, so
// configure() must not rely on it later.
InputHookState configured(InputConfig config, KeySet down_now = {}) {
    InputHookState s;
    s.configure({config}, [&](int k) { return down_now.count(k) > 0; });
    for (const auto& r : s.hotkey_requests()) s.hotkey_registered(r);
    return s;
}

// Leaves the requested hot keys unreported, as when the system refuses them, which puts the hook
// in charge of the plain chord.
InputHookState configured_without_hotkeys(InputConfig config) {
    InputHookState s;
    s.configure({config}, [](int) { return false; });
    return s;
}

// --- configuration -------------------------------------------------------------

TEST(InputHookConfigure, WatchedKeysFollowTheBindings) {
    // Before any configuration the generic codes 16 to 18 are watched too. Afterwards only their
    // side-specific forms 160 to 165 remain, and the preset key 65 is added.
    InputHookState initial;
    for (int k : {16, 17, 18, 27, 91, 92, 49, 57, 97, 105, 160, 165}) EXPECT_TRUE(initial.watched.count(k)) << k;

    auto s = configured({{16, 17}, 65, true});
    for (int k : {27, 91, 92, 49, 105, 160, 161, 162, 163, 164, 165, 65}) EXPECT_TRUE(s.watched.count(k)) << k;
    for (int k : {16, 17, 18, 66, 48, 96}) EXPECT_FALSE(s.watched.count(k)) << k;
}

TEST(InputHookConfigure, LastCommandWinsAndPressedComesFromTheLiveKeyboard) {
    InputHookState s;
    // Stale values are planted to show what configure() replaces. The keyboard reports 51, 162 and
    // 70, of which the watched ones become pressed. Of the consumed 51 and 52 only 51 is still
    // down, so only that one stays.
    s.bindings.pressed = {160, 51, 164};
    s.bindings.consumed = {51, 52};
    s.last_down = PressRecord{};
    s.last_up = ReleaseRecord{};
    s.configure({{{16}, 18, true}, {{17}, 91, false}},
                [](int k) { return k == 51 || k == 162 || k == 70 /* not watched */; });
    EXPECT_EQ(s.bindings.activation, std::vector<int>{17});
    EXPECT_EQ(s.bindings.preset_modifier, 91);
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(s.bindings.pressed, (KeySet{51, 162}));
    EXPECT_EQ(s.bindings.consumed, KeySet{51});
    EXPECT_FALSE(s.last_down);
    EXPECT_FALSE(s.last_up);
}

// Ids count up from 100 through two runs of nine digit keys, so each slot has two ids. For 113 the
// index is 13, and 13 - 9 gives slot 4.
TEST(InputHookConfigure, HotKeyRequestsUseTheModifierFlagAndPresetOrder) {
    auto alt = configured({{16}, 18, true});
    const auto requests = alt.hotkey_requests();
    ASSERT_EQ(requests.size(), 18u);
    EXPECT_EQ(requests.front(), (HotKeyRequest{100, 1 | 0x4000, 49}));
    EXPECT_EQ(requests[8], (HotKeyRequest{108, 1 | 0x4000, 57}));
    EXPECT_EQ(requests[9], (HotKeyRequest{109, 1 | 0x4000, 97}));
    EXPECT_EQ(requests.back(), (HotKeyRequest{117, 1 | 0x4000, 105}));
    EXPECT_EQ(alt.hotkey_slot(101), 1);
    EXPECT_EQ(alt.hotkey_slot(113), 4);
    EXPECT_EQ(alt.hotkey_slot(99), std::nullopt);

    EXPECT_EQ(configured({{16}, 92, true}).hotkey_requests().front().modifiers, 8u | 0x4000);
    EXPECT_TRUE(configured({{16}, 164, true}).hotkey_requests().empty());  // side-specific
    EXPECT_TRUE(configured({{16}, 65, true}).hotkey_requests().empty());   // ordinary key
    EXPECT_TRUE(configured({{16}, 18, false}).hotkey_requests().empty());  // disabled
}

TEST(InputHookConfigure, ReconfiguringDropsTheHotKeys) {
    auto s = configured({{16}, 18, true});
    ASSERT_FALSE(s.registered_keys.empty());
    // An old id that arrives after the change must not choose a preset, hence the check that 101
    // has no slot.
    s.configure({{{16}, 18, false}}, [](int) { return false; });
    EXPECT_TRUE(s.hotkeys.empty());
    EXPECT_TRUE(s.registered_keys.empty());
    EXPECT_EQ(s.hotkey_slot(101), std::nullopt);
}

// --- keyboard ------------------------------------------------------------------

struct KeyStep {
    int key;
    bool down;
    bool swallowed;
    std::vector<InputValue> records;
};

void run_keys(InputHookState& s, const std::vector<KeyStep>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Collected out;
        EXPECT_EQ(s.keyboard(steps[i].key, steps[i].down, out.sink()), steps[i].swallowed) << "step " << i;
        EXPECT_EQ(out.values, steps[i].records) << "step " << i;
    }
}

TEST(InputHookKeyboard, ActivationKeyAppendsOneRecordPerPress) {
    auto s = configured({{16}, 18, true});
    // The activation names the generic code 16, and 160 matches it. Records follow changes in the
    // held state, so repeats and unmatched key-ups send nothing. Escape is recorded although it is
    // not in the activation.
    run_keys(s, {
                    {160, true, false, {KeyChange{160, true}}},
                    {160, true, false, {}},  // auto-repeat
                    {160, true, false, {}},
                    {160, false, false, {KeyChange{160, false}}},
                    {160, false, false, {}},  // stray key-up
                    {162, true, false, {}},   // Ctrl is not the activation
                    {27, true, false, {KeyChange{27, true}}},
                    {27, false, false, {KeyChange{27, false}}},
                    {70, true, false, {}},  // not watched at all
                });
}

// The digit passes without a record because the registered hot key delivers the choice; a record
// from the hook as well would choose the preset twice.
TEST(InputHookKeyboard, RegisteredHotKeyServesThePlainChord) {
    auto s = configured({{16}, 18, true});
    run_keys(s, {{164, true, false, {}}, {50, true, false, {}}, {50, false, false, {}}, {164, false, false, {}}});
}

TEST(InputHookKeyboard, WithoutTheHotKeyTheHookSwallowsTheDigit) {
    auto s = configured_without_hotkeys({{16}, 18, true});
    // Code 50 is one above 49 and gives slot 1. Repeats and the key-up are swallowed too, so the
    // application sees no part of the digit.
    run_keys(s, {{164, true, false, {}},
                 {50, true, true, {PresetChoice{1}}},
                 {50, true, true, {}},
                 {50, false, true, {}},
                 {164, false, false, {}}});
}

// A registered hot key does not match while a further modifier is down, so with 161 held the hook
// has to serve the chord.
TEST(InputHookKeyboard, ExtraModifierTakesTheHookPathDespiteTheHotKey) {
    auto s = configured({{16}, 18, true});
    run_keys(s, {{164, true, false, {}},
                 {161, true, false, {KeyChange{161, true}}},
                 {50, true, true, {PresetChoice{1}}},
                 {50, false, true, {}}});
}

// The fourth config field is the other hot keys' modifier set. Without that exception, Ctrl and
// Shift would count as extra modifiers and the hook would take the digit as preset 1.
TEST(InputHookKeyboard, DigitsWithTheKeyboardPlacementModifiersAreLeftToItsHotKeys) {
    // Alt is the preset key; Shift + Ctrl + Alt with 1-9 belongs to the keyboard placement.
    InputConfig config{{16}, 18, true, 4 | 2 | 1};
    auto s = configured(config);
    run_keys(s, {{164, true, false, {}},
                 {162, true, false, {}},
                 {160, true, false, {KeyChange{160, true}}},
                 {50, true, false, {}},
                 {50, false, false, {}}});
    // One modifier fewer is not theirs: the hook keeps the preset chord.
    auto t = configured(config);
    run_keys(t, {{164, true, false, {}},
                 {162, true, false, {}},
                 {50, true, true, {PresetChoice{1}}},
                 {50, false, true, {}}});
}

TEST(InputHookKeyboard, RegisteredChordTestCountsEachStandardModifierOnce) {
    auto s = configured({{16}, 91, true});  // Win as modifier, registered
    // Setting pressed directly tests the rule alone. To the hot key 91 and 92 are one modifier, so
    // both together still match, while adding 162 breaks the match.
    s.bindings.pressed = {91, 92};
    EXPECT_TRUE(s.chord_registered(51));
    s.bindings.pressed = {92};
    EXPECT_TRUE(s.chord_registered(51));
    s.bindings.pressed = {92, 162};
    EXPECT_FALSE(s.chord_registered(51));
    s.bindings.pressed = {};
    EXPECT_FALSE(s.chord_registered(51));
}

TEST(InputHookKeyboard, DisabledChordsPassDigits) {
    auto s = configured({{16}, 18, false});
    run_keys(s, {{164, true, false, {}}, {50, true, false, {}}, {50, false, false, {}}});
}

TEST(InputHookKeyboard, EscapeAsActivationIsSwallowedOnlyWithTheButtonDown) {
    auto s = configured({{27}, 18, true});
    run_keys(s, {{27, true, false, {KeyChange{27, true}}}, {27, false, false, {KeyChange{27, false}}}});

    Collected ignore;
    s.press(PressRecord{{10, 10}, 7, std::nullopt, std::nullopt, false, false, 100}, ignore.sink());
    run_keys(s, {{27, true, true, {KeyChange{27, true}}},
                 {27, true, true, {}},
                 {27, false, true, {KeyChange{27, false}}}});

    // Released while Escape is held: its key-up is still swallowed.
    run_keys(s, {{27, true, true, {KeyChange{27, true}}}});
    s.release({10, 10}, 200, ignore.sink());
    // The choice made at key-down holds until key-up, so the application gets no key-up without
    // its key-down. The next Escape is judged afresh with the button up.
    run_keys(s, {{27, false, true, {KeyChange{27, false}}}, {27, true, false, {KeyChange{27, true}}}});
}

// The enabled flag governs the digit chords; Escape as an activation key is still swallowed during
// a press.
TEST(InputHookKeyboard, EscapeSwallowingHoldsWhenChordsAreDisabled) {
    auto s = configured({{27, 16}, 18, false});
    Collected ignore;
    s.press(PressRecord{}, ignore.sink());
    run_keys(s, {{27, true, true, {KeyChange{27, true}}}, {27, false, true, {KeyChange{27, false}}}});
}

TEST(InputHookKeyboard, EscapeNotInTheActivationReachesApplications) {
    auto s = configured({{16}, 18, true});
    Collected ignore;
    s.press(PressRecord{}, ignore.sink());
    run_keys(s, {{27, true, false, {KeyChange{27, true}}}, {27, false, false, {KeyChange{27, false}}}});
}

// A key is not turned away merely because it is absent from watched: code 16 equals the activation
// code and is recorded as it came.
TEST(InputHookKeyboard, GenericCodesAreHandledThoughNotWatched) {
    auto s = configured({{16}, 18, true});
    ASSERT_FALSE(s.watched.count(16));
    run_keys(s, {{16, true, false, {KeyChange{16, true}}}, {16, false, false, {KeyChange{16, false}}}});
}

// --- mouse and move/size events ---------------------------------------------------

PressRecord press_at(std::uint32_t time, WindowHandle hwnd = 7) {
    return PressRecord{{50, 20}, hwnd, Rect{0, 0, 400, 300}, Rect{0, 0, 400, 300}, false, false, time};
}

TEST(InputHookMouse, PressAndReleaseAreRememberedWithFrozenKeys) {
    auto s = configured({{16}, 18, true});
    Collected out;
    s.press(press_at(100), out.sink());
    EXPECT_TRUE(s.primary_down);
    s.keyboard(160, true, out.sink());
    s.release({70, 40}, 300, out.sink());
    s.keyboard(160, false, out.sink());
    // The four records are press, key-down, release and key-up; the release copies the held keys
    // at its own moment.
    ASSERT_EQ(out.values.size(), 4u);
    EXPECT_EQ(out.values[0], InputValue(press_at(100)));
    EXPECT_EQ(std::get<ReleaseRecord>(out.values[2]), (ReleaseRecord{{70, 40}, {160}, 300}));
    EXPECT_EQ(s.last_up->keys, KeySet{160});  // not changed by the later key-up
    EXPECT_FALSE(s.primary_down);
    // A new press forgets the last release.
    s.press(press_at(400), out.sink());
    EXPECT_FALSE(s.last_up);
}

// The span key is watched so that the release freezes it with the other
// keys; it is no activation key, so it sends no key record of its own.
TEST(InputHookMouse, TheSpanKeyIsFrozenWithTheRelease) {
    struct Case {
        int span_key;
        int physical;
    };
    // A generic span key is held under its side-specific code, such as 163 for Ctrl. When Alt is
    // the span key, the preset modifier becomes 17 so that one key does not have both roles.
    for (const Case& c : {Case{VK_CONTROL_KEY, 163}, Case{90, 90}, Case{VK_ALT_KEY, 164}}) {
        auto s = configured({{16}, VK_ALT_KEY == c.span_key ? 17 : 18, true, 0, c.span_key});
        EXPECT_TRUE(s.watched.count(c.physical)) << c.span_key;
        Collected out;
        s.press(press_at(100), out.sink());
        s.keyboard(160, true, out.sink());
        EXPECT_FALSE(s.keyboard(c.physical, true, out.sink())) << "the application sees the key too";
        s.release({70, 40}, 300, out.sink());
        ASSERT_EQ(out.values.size(), 3u) << c.span_key;
        EXPECT_EQ(std::get<ReleaseRecord>(out.values[2]).keys, (KeySet{160, c.physical})) << c.span_key;
    }
    // Another span key no longer watches Z.
    auto s = configured({{16}, 18, true, 0, 90});
    s.configure({InputConfig{{16}, 18, true, 0, VK_CONTROL_KEY}}, [](int) { return false; });
    EXPECT_FALSE(s.watched.count(90));
}

TEST(InputHookEvents, StartCarriesThePressAndHeldKeys) {
    auto s = configured({{16}, 18, true});
    Collected out;
    s.press(press_at(100), out.sink());
    s.keyboard(161, true, out.sink());
    out.values.clear();
    // The start record gathers the press, button state and held keys known so far. Window and
    // stamp are kept to match later ends to this loop.
    s.window_event(EVENT_MOVESIZE_START, 7, 120, out.sink());
    ASSERT_EQ(out.values.size(), 1u);
    EXPECT_EQ(std::get<MoveStartRecord>(out.values[0]), (MoveStartRecord{7, press_at(100), true, {161}, 120}));
    EXPECT_EQ(s.move_hwnd, 7u);
    EXPECT_EQ(s.move_stamp, 120u);
}

// A press stamped 500 cannot have begun a loop stamped 450, so it is left out and the start is not
// primary, although the button is down by now.
TEST(InputHookEvents, StartBeforeThePressCarriesNoPress) {
    auto s = configured({{16}, 18, true});
    Collected out;
    s.press(press_at(500), out.sink());
    out.values.clear();
    s.window_event(EVENT_MOVESIZE_START, 7, 450, out.sink());
    const auto& start = std::get<MoveStartRecord>(out.values.at(0));
    EXPECT_EQ(start.down, std::nullopt);
    EXPECT_FALSE(start.primary);
}

TEST(InputHookEvents, StartWithTheButtonUpIsNotPrimary) {
    auto s = configured({{16}, 18, true});
    Collected out;
    s.press(press_at(100), out.sink());
    s.release({1, 1}, 150, out.sink());
    // The release forgets nothing of the press, but the button is up.
    s.last_down = press_at(100);
    out.values.clear();
    s.window_event(EVENT_MOVESIZE_START, 7, 200, out.sink());
    const auto& start = std::get<MoveStartRecord>(out.values.at(0));
    EXPECT_EQ(start.down, press_at(100));
    EXPECT_FALSE(start.primary);
}

// The 32-bit stamp wraps: from 4294967290 to 10 is 16 steps forward. A plain less-than would place
// the start before the press and drop it.
TEST(InputHookEvents, StartAcrossTheStampWrapKeepsThePress) {
    auto s = configured({{16}, 18, true});
    Collected out;
    s.press(press_at(4294967290u), out.sink());
    out.values.clear();
    s.window_event(EVENT_MOVESIZE_START, 7, 10, out.sink());
    EXPECT_TRUE(std::get<MoveStartRecord>(out.values.at(0)).primary);
}

// An end counts when both window and stamp fit the loop under way. Closing the loop sets move_hwnd
// to 0, which makes the end at 320 a stray.
TEST(InputHookEvents, EndPairsWithItsLoopOnly) {
    auto s = configured({{16}, 18, true});
    Collected out;
    s.press(press_at(100), out.sink());
    s.window_event(EVENT_MOVESIZE_START, 7, 120, out.sink());
    s.release({9, 9}, 300, out.sink());
    out.values.clear();
    s.window_event(EVENT_MOVESIZE_END, 8, 310, out.sink());  // another window
    s.window_event(EVENT_MOVESIZE_END, 7, 110, out.sink());  // before the loop's start
    EXPECT_TRUE(out.values.empty());
    s.window_event(EVENT_MOVESIZE_END, 7, 310, out.sink());
    ASSERT_EQ(out.values.size(), 1u);
    EXPECT_EQ(std::get<MoveEndRecord>(out.values[0]), (MoveEndRecord{7, ReleaseRecord{{9, 9}, {}, 300}, 310}));
    EXPECT_EQ(s.move_hwnd, 0u);
    s.window_event(EVENT_MOVESIZE_END, 7, 320, out.sink());  // no loop under way any more
    EXPECT_EQ(out.values.size(), 1u);
}

TEST(InputHookEvents, EndDropsAReleaseOutsideTheLoop) {
    // The end is still reported, but without a release, since one stamped 100 or 400 cannot belong
    // to a loop that runs from 120 to 300.
    for (std::uint32_t release_time : {100u, 400u}) {  // before the start, after the end
        auto s = configured({{16}, 18, true});
        Collected out;
        s.press(press_at(90), out.sink());
        s.window_event(EVENT_MOVESIZE_START, 7, 120, out.sink());
        s.release({9, 9}, release_time, out.sink());
        out.values.clear();
        s.window_event(EVENT_MOVESIZE_END, 7, 300, out.sink());
        EXPECT_EQ(std::get<MoveEndRecord>(out.values.at(0)).up, std::nullopt) << release_time;
    }
}

// Both drags move the same window, so only stamps tell them apart. The second start replaces the
// first loop without waiting for its end; 115 and 210 lie before 260 and are ignored.
TEST(InputHookEvents, RapidDragsIgnoreTheLateEndAndDuplicateStart) {
    auto s = configured({{16}, 18, true});
    Collected out;
    s.press(press_at(100), out.sink());
    s.window_event(EVENT_MOVESIZE_START, 7, 110, out.sink());
    s.release({1, 1}, 200, out.sink());
    // The first loop's end is delayed; the second loop starts first.
    s.press(press_at(250), out.sink());
    s.window_event(EVENT_MOVESIZE_START, 7, 260, out.sink());
    out.values.clear();
    s.window_event(EVENT_MOVESIZE_START, 7, 115, out.sink());  // late duplicate start of the first
    s.window_event(EVENT_MOVESIZE_END, 7, 210, out.sink());    // late end of the first
    EXPECT_TRUE(out.values.empty());
    EXPECT_EQ(s.move_hwnd, 7u);
    EXPECT_EQ(s.move_stamp, 260u);
    s.window_event(EVENT_MOVESIZE_END, 7, 400, out.sink());
    EXPECT_EQ(out.values.size(), 1u);
}

// Destroying or hiding the moved window closes its loop with a WindowGone record instead of an
// end. Window and stamp must fit, as they must for an end.
TEST(InputHookEvents, DestroyOrHideOfTheMovedWindowIsGone) {
    for (std::uint32_t event : {EVENT_WINDOW_DESTROY, EVENT_WINDOW_HIDE}) {
        auto s = configured({{16}, 18, true});
        Collected out;
        s.window_event(EVENT_MOVESIZE_START, 7, 100, out.sink());
        out.values.clear();
        s.window_event(EVENT_WINDOW_SHOW, 7, 150, out.sink());
        s.window_event(event, 8, 150, out.sink());   // another window
        s.window_event(event, 7, 90, out.sink());    // stamped before the loop
        EXPECT_TRUE(out.values.empty());
        s.window_event(event, 7, 150, out.sink());
        ASSERT_EQ(out.values.size(), 1u);
        EXPECT_EQ(out.values[0], InputValue(WindowGone{7}));
        EXPECT_EQ(s.move_hwnd, 0u);
    }
}

// Window 0 must not start a loop, because move_hwnd uses 0 for no loop.
TEST(InputHookEvents, NullWindowIsIgnored) {
    auto s = configured({{16}, 18, true});
    Collected out;
    s.window_event(EVENT_MOVESIZE_START, 0, 100, out.sink());
    EXPECT_TRUE(out.values.empty());
}

// --- records ---------------------------------------------------------------------

TEST(InputRecordQueueTest, DrainsInOrderAndKeepsTheNewest4096) {
    InputRecordQueue queue;
    EXPECT_TRUE(queue.drain().empty());
    // Past the limit the oldest records are dropped: 5000 - 4096 = 904 go, so slot 904 becomes the
    // first one left.
    for (int i = 0; i < 5000; ++i) queue.append({PresetChoice{i}, static_cast<double>(i)});
    const auto records = queue.drain();
    ASSERT_EQ(records.size(), 4096u);
    EXPECT_EQ(std::get<PresetChoice>(records.front().value).slot, 5000 - 4096);
    EXPECT_EQ(std::get<PresetChoice>(records.back().value).slot, 4999);
    EXPECT_TRUE(queue.drain().empty());
}

TEST(InputRecordQueueTest, ConcurrentAppendsAreAllSeen) {
    InputRecordQueue queue;
    std::thread writer([&] {
        // The count has to stay below the queue's limit of 4096, because the writer may finish
        // before the first drain and nothing may be dropped then.
        for (int i = 0; i < 3000; ++i) queue.append({PresetChoice{i}, 0});
    });
    std::vector<int> seen;
    // A drain can come back empty while the writer is behind, so the loop counts records and not
    // rounds.
    while (seen.size() < 3000) {
        for (auto& r : queue.drain()) seen.push_back(std::get<PresetChoice>(r.value).slot);
        std::this_thread::yield();
    }
    writer.join();
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(seen[i], i);
}

// Default-built records are enough, since the name depends on the type held and not on its fields.
TEST(InputRecordKinds, NameEveryAlternative) {
    EXPECT_EQ(input_kind(KeyChange{}), "key");
    EXPECT_EQ(input_kind(PresetChoice{}), "preset");
    EXPECT_EQ(input_kind(PressRecord{}), "down");
    EXPECT_EQ(input_kind(ReleaseRecord{}), "up");
    EXPECT_EQ(input_kind(MoveStartRecord{}), "start");
    EXPECT_EQ(input_kind(MoveEndRecord{}), "end");
    EXPECT_EQ(input_kind(WindowGone{}), "gone");
    EXPECT_EQ(input_kind(InputError{}), "error");
}

}  // namespace
}  // namespace tessiva
