// Keys whose release the keyboard hook never saw (the secure desktop, an
// elevated window in front, a session lock) must not stay held: the hook's
// set is checked against the live keyboard before a digit is swallowed and
// before a release decides a drop, and read again on a foreground change,
// a session change and after a long silence. The live keyboard is injected.
#include <gtest/gtest.h>

#include <vector>

#include "core/gestures/hook_decisions.h"

namespace tessiva {
namespace {

struct Rig {
    KeySet live_keys;
    std::vector<InputValue> out;
    InputHookState state;

    explicit Rig(InputConfig config = {{16}, 18, true})
        : state(config, [this](int key) { return live_keys.count(key) > 0; }) {
        state.configure({config}, state.live);
    }
    InputHookState::Sink sink() {
        return [this](InputValue v) { out.push_back(std::move(v)); };
    }
    // The hook sees the key go down, and so does the keyboard.
    void down(int key) {
        live_keys.insert(key);
        state.keyboard(key, true, sink());
    }
    // The key goes up where the hook cannot see it.
    void released_unseen(int key) { live_keys.erase(key); }
};

TEST(HeldKeys, DigitIsSwallowedOnlyWhileTheModifierIsReallyDown) {
    struct Case {
        const char* name;
        bool modifier_still_down;
        bool swallowed;
    };
    const Case cases[] = {{"Alt held", true, true}, {"Alt released on the secure desktop", false, false}};
    for (const Case& c : cases) {
        Rig r;
        r.down(164);
        if (!c.modifier_still_down) r.released_unseen(164);
        r.out.clear();
        EXPECT_EQ(r.state.keyboard(51, true, r.sink()), c.swallowed) << c.name;
        if (c.swallowed) {
            EXPECT_EQ(r.out, (std::vector<InputValue>{PresetChoice{2}})) << c.name;
        } else {
            EXPECT_TRUE(r.out.empty()) << c.name;
            EXPECT_FALSE(r.state.bindings.pressed.count(164)) << c.name;
            // The digit's own key-up reaches the application too.
            EXPECT_FALSE(r.state.keyboard(51, false, r.sink())) << c.name;
        }
    }
}

TEST(HeldKeys, ReleaseFreezesOnlyTheKeysReallyDown) {
    struct Case {
        const char* name;
        bool shift_still_down;
        KeySet frozen;
        std::vector<InputValue> before_release;
    };
    const Case cases[] = {
        {"Shift held", true, {160}, {}},
        {"Shift released unseen", false, {}, {KeyChange{160, false}}},
    };
    for (const Case& c : cases) {
        Rig r;
        r.down(160);
        r.state.press(PressRecord{}, r.sink());
        if (!c.shift_still_down) r.released_unseen(160);
        r.out.clear();
        r.state.release({10, 20}, 500, r.sink());
        std::vector<InputValue> expected = c.before_release;
        expected.push_back(ReleaseRecord{{10, 20}, c.frozen, 500});
        EXPECT_EQ(r.out, expected) << c.name;
    }
}

TEST(HeldKeys, ResyncReadsTheWholeSetAgain) {
    Rig r;
    r.down(160);
    r.down(164);
    r.state.press(PressRecord{}, r.sink());
    r.released_unseen(160);
    r.released_unseen(164);
    r.live_keys.insert(161);  // pressed while the hook saw nothing
    r.live_keys.insert(VK_ESCAPE_KEY);
    r.out.clear();
    r.state.resync(r.sink());
    EXPECT_EQ(r.state.bindings.pressed, (KeySet{VK_ESCAPE_KEY, 161}));
    EXPECT_FALSE(r.state.primary_down);  // the button went up unseen too
    // Activation keys and Escape that changed, as key records.
    EXPECT_EQ(r.out, (std::vector<InputValue>{KeyChange{160, false}, KeyChange{VK_ESCAPE_KEY, true},
                                              KeyChange{161, true}}));
}

TEST(HeldKeys, ResyncDropsAConsumedDigitThatIsUp) {
    InputConfig config{{16}, 18, true};
    Rig r(config);
    r.down(164);
    r.down(51);  // swallowed chord: consumed until its key-up
    ASSERT_TRUE(r.state.bindings.consumed.count(51));
    r.released_unseen(51);
    r.released_unseen(164);
    r.state.resync(r.sink());
    EXPECT_TRUE(r.state.bindings.consumed.empty());
    r.out.clear();
    // A later 3 without Alt is an ordinary key again.
    EXPECT_FALSE(r.state.keyboard(51, true, r.sink()));
    EXPECT_TRUE(r.out.empty());
}

TEST(HeldKeys, ForegroundChangeResyncs) {
    Rig r;
    r.down(160);
    r.released_unseen(160);
    r.out.clear();
    r.state.window_event(EVENT_FOREGROUND, 0x10, 100, r.sink());
    EXPECT_TRUE(r.state.bindings.pressed.empty());
    EXPECT_EQ(r.out, (std::vector<InputValue>{KeyChange{160, false}}));
}

TEST(HeldKeys, LongSilenceBeforeAnEventResyncs) {
    struct Case {
        std::uint32_t first, next;
        bool resynced;
    };
    const Case cases[] = {
        {1000, 1000 + LONG_INPUT_GAP_MS, false},
        {1000, 1001 + LONG_INPUT_GAP_MS, true},
        {4294967000u, 4294967000u + 5000u, true},  // across the wrap of the counter
        {5000, 4000, false},                       // an event stamped earlier is no gap
    };
    for (const Case& c : cases) {
        Rig r;
        r.down(160);
        r.state.input_time(c.first, r.sink());
        r.released_unseen(160);
        r.out.clear();
        r.state.input_time(c.next, r.sink());
        EXPECT_EQ(r.state.bindings.pressed.empty(), c.resynced) << c.first << " -> " << c.next;
        EXPECT_EQ(r.out.size(), c.resynced ? 1u : 0u) << c.first << " -> " << c.next;
    }
}

TEST(HeldKeys, KeysReallyHeldSurviveEveryResync) {
    Rig r;
    r.down(160);
    r.down(164);
    r.out.clear();
    r.state.resync(r.sink());
    r.state.window_event(EVENT_FOREGROUND, 0x10, 100, r.sink());
    r.state.release({0, 0}, 7, r.sink());
    EXPECT_EQ(r.state.bindings.pressed, (KeySet{160, 164}));
    EXPECT_EQ(r.out, (std::vector<InputValue>{ReleaseRecord{{0, 0}, {160, 164}, 7}}));
}

TEST(HeldKeys, WithoutALiveKeyboardTheHooksViewStands) {
    InputHookState s;
    s.configure({{{16}, 18, true}}, [](int) { return false; });
    std::vector<InputValue> out;
    auto sink = [&](InputValue v) { out.push_back(std::move(v)); };
    s.keyboard(164, true, sink);
    EXPECT_TRUE(s.keyboard(51, true, sink));
    s.resync(sink);
    EXPECT_EQ(s.bindings.pressed, (KeySet{164, 51}));
}

}  // namespace
}  // namespace tessiva
