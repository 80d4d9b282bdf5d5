// What a user with the main window hidden is told: a passing card for preset
// switches, empty slots, pause and expand (unless turned off), and a tray
// that shows the pause and lists the presets to switch to.
#include <gtest/gtest.h>

#include "core/settings/document_members.h"
#include "shell/fake_services.h"

namespace tessiva::test {
namespace {

struct FeedbackHarness : Harness {
    FeedbackHarness() {
        edit_settings(*shell, [](Json& d) {
            layouts_of(d)["Work"] = layouts_of(d)["My workspace"];
            slots_of(d)[2] = "Work";
        });
    }
};

TEST(Feedback, SwitchesEmptySlotsPauseAndExpandShowACard) {
    FeedbackHarness h;
    EXPECT_TRUE(h.shell->select_preset(2));
    EXPECT_FALSE(h.shell->select_preset(4));
    h.shell->pause();
    h.shell->expand();  // refused while paused: said on the card too
    h.shell->pause();
    EXPECT_EQ(h.views.cards, (std::vector<std::string>{"3 \xC2\xB7 Work", "Preset 5 is empty. Create it from Home.",
                                                       "Management paused.", "Resume before expanding placed windows.",
                                                       "Management resumed."}));
    // The main window's own notices are unchanged; a switch needs none there.
    EXPECT_EQ(h.views.notices, (std::vector<std::string>{"Preset 5 is empty. Create it from Home.",
                                                         "Management paused.", "Resume before expanding placed windows.",
                                                         "Management resumed."}));
}

TEST(Feedback, TheCardCanBeTurnedOff) {
    FeedbackHarness h;
    h.shell->settings().set(Setting::on_screen_feedback, false);
    h.shell->select_preset(2);
    h.shell->pause();
    EXPECT_TRUE(h.views.cards.empty());
    EXPECT_EQ(h.views.notices, std::vector<std::string>{"Management paused."});
}

TEST(Feedback, TheTrayShowsThePauseAndThePresets) {
    FeedbackHarness h;
    h.shell->start();
    ASSERT_FALSE(h.tray.states.empty());
    TrayState state = h.tray.states.back();
    EXPECT_FALSE(state.paused);
    EXPECT_EQ(state.slots, (std::vector<std::string>{"My workspace", "", "Work", "", "", "", "", "", ""}));
    EXPECT_EQ(state.selected, 0);
    h.shell->pause();
    EXPECT_TRUE(h.tray.states.back().paused);
    h.shell->pause();
    h.shell->select_preset(2);
    EXPECT_FALSE(h.tray.states.back().paused);
    EXPECT_EQ(h.tray.states.back().selected, 2);
}

TEST(Feedback, ATrayPresetItemSwitchesOnTheTick) {
    FeedbackHarness h;
    h.shell->queue.push(actions::preset[2]);
    h.shell->tick();
    EXPECT_EQ(selected_name(h.shell->config()), "Work");
    h.shell->queue.push(actions::preset[6]);  // an empty slot is refused as from the keyboard
    h.shell->tick();
    EXPECT_EQ(selected_name(h.shell->config()), "Work");
    EXPECT_EQ(h.views.last_notice(), "Preset 7 is empty. Create it from Home.");
}

}  // namespace
}  // namespace tessiva::test
