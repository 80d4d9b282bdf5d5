// Preset operations keep the slot rules and talk to the controller only on a switch.
#include <gtest/gtest.h>

#include <set>

#include "shell/fake_services.h"

namespace tessiva::test {
namespace {

// Runs the shell's preset operations (select, create, duplicate, rename, delete, restore) against
// fake dialogs, views, store and controller. Each test queues the dialog answers first, calls the
// operation, and then reads the configuration and the fakes' counters. Most finish with
// expect_slot_rules, which checks that slots, layouts and selection still agree. The counters run
// from the start of a test, so a test that cares about one step notes the count before it or
// clears the list. Slots are indexed 0 to 8 in code and numbered 1 to 9 in what the user reads.
const char* const NAME_TAKEN = "That name already exists. Choose a different name.";

// Checks the invariant that ties three members together: nine slots, each null or a name; no name
// in two slots; the names in slots exactly the names of the layouts; and a selection that names
// one of them. It must return void because the ASSERT macros return from it, so a fatal failure
// here ends this check but not the calling test.
void expect_slot_rules(const Json& config) {
    const Json& slots = config.at("slots");
    ASSERT_EQ(slots.size(), 9u);
    std::set<std::string> in_slots;
    for (const Json& slot : slots) {
        if (slot.is_null()) continue;
        ASSERT_TRUE(slot.is_string());
        // The second part of what insert returns is false when the name was already there, which
        // is how a duplicate shows.
        EXPECT_TRUE(in_slots.insert(slot.get<std::string>()).second) << "a name in two slots";
    }
    std::set<std::string> names;
    for (const auto& [name, record] : config.at("layouts").items()) names.insert(name);
    // Equal sets cover both directions: a slot naming no layout fails, and so does a layout that
    // no slot shows.
    EXPECT_EQ(in_slots, names);
    EXPECT_FALSE(names.empty());
    EXPECT_TRUE(names.count(config.at("selected").get<std::string>()));
}

struct PresetHarness : Harness {
    // Adds a preset named name in slot through the create dialog.
    void create(int slot, const std::string& name) {
        // The answer has to be queued before create_preset, which asks for the name while it runs.
        dialogs.answers = {name};
        shell->create_preset(slot);
        ASSERT_EQ(shell->config()["slots"][slot], name);
    }
};

TEST(Presets, SelectingAPreset) {
    PresetHarness h;
    h.create(3, "Work");
    EXPECT_EQ(h.shell->config()["selected"], "Work");
    // Creating Work has already saved, so later writes are counted from here.
    const int writes = h.store.writes;
    EXPECT_TRUE(h.shell->select_preset(0));
    EXPECT_EQ(h.shell->config()["selected"], "My workspace");
    EXPECT_EQ(h.store.writes, writes + 1);
    // The total since the start is 1, so creating Work, which also changed the selection, did not
    // tell the controller; only the switch did.
    EXPECT_EQ(h.controller.presets_changed, 1);
    // The selected slot again: saved and refreshed, the controller is not told.
    const int refreshes = h.views.preset_ui_updates;
    EXPECT_TRUE(h.shell->select_preset(0));
    EXPECT_EQ(h.store.writes, writes + 2);
    EXPECT_EQ(h.views.preset_ui_updates, refreshes + 1);
    EXPECT_EQ(h.controller.presets_changed, 1);
    expect_slot_rules(h.shell->config());
}

TEST(Presets, AnEmptyOrImpossibleSlotIsRefused) {
    PresetHarness h;
    EXPECT_FALSE(h.shell->select_preset(2));
    // Index 2 is shown to the user as preset 3.
    EXPECT_EQ(h.views.last_notice(), "Preset 3 is empty. Create it from Home.");
    h.views.notices.clear();
    // Indexes outside 0 to 8 are turned down without a word, while an empty slot within the range
    // gets a notice.
    EXPECT_FALSE(h.shell->select_preset(9));
    EXPECT_FALSE(h.shell->select_preset(-1));
    EXPECT_TRUE(h.views.notices.empty());
    EXPECT_EQ(h.store.writes, 0);
}

TEST(Presets, TheSlotButtonOfAnEmptySlotCreatesAndASuggestedNameThatExistsIsRefused) {
    PresetHarness h;
    // Slot index 5 takes the very name that will be suggested for index 1, since the suggestion is
    // made from the slot's number: 1 + 1 gives Preset 2.
    h.create(5, "Preset 2");
    h.dialogs.answers = {"Preset 2"};
    // Forgets the question asked by create above, so the single one expected below belongs to
    // choose_slot.
    h.dialogs.asked.clear();
    h.shell->choose_slot(1);
    ASSERT_EQ(h.dialogs.asked.size(), 1u);
    EXPECT_EQ(h.dialogs.asked[0].title, "Create preset");
    EXPECT_EQ(h.dialogs.asked[0].prompt, "Preset name:");
    EXPECT_EQ(h.dialogs.asked[0].initial, "Preset 2");
    EXPECT_EQ(h.views.errors, std::vector<std::string>{NAME_TAKEN});
    EXPECT_TRUE(h.shell->config()["slots"][1].is_null());
    expect_slot_rules(h.shell->config());
}

TEST(Presets, NameLengthIsCountedInCharacters) {
    struct Case {
        std::string name;
        bool accepted;
    };
    std::string e_acute;
    // In UTF-8 this letter takes two bytes, so the finished name has 80 characters but 160 bytes.
    // A limit counted in bytes would refuse it.
    for (int i = 0; i < 80; ++i) e_acute += "\u00e9";
    // Both sides of the limit, in one-byte and two-byte letters. The last name is 84 characters as
    // typed and 80 once the outer spaces are trimmed, so trimming has to come before counting.
    for (const Case& c : {Case{std::string(80, 'a'), true}, Case{std::string(81, 'a'), false}, Case{e_acute, true},
                          Case{e_acute + "x", false}, Case{"  " + std::string(80, 'b') + "  ", true}}) {
        PresetHarness h;
        h.dialogs.answers = {c.name};
        h.shell->create_preset();
        // My workspace is always there, so an accepted name makes two layouts and a refused one
        // leaves one.
        EXPECT_EQ(h.shell->config()["layouts"].size(), c.accepted ? 2u : 1u) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(h.views.errors, std::vector<std::string>{"Use a preset name of 80 characters or fewer."});
        }
        expect_slot_rules(h.shell->config());
    }
}

TEST(Presets, BlankOrCancelledNamesDoNothing) {
    // An empty optional is a cancelled dialog; three spaces are a name that trims to nothing. Both
    // end without an error, as the user has given nothing to correct.
    for (std::optional<std::string> answer : {std::optional<std::string>{}, std::optional<std::string>{"   "}}) {
        PresetHarness h;
        h.dialogs.answers = {answer};
        h.shell->create_preset();
        EXPECT_EQ(h.shell->config()["layouts"].size(), 1u);
        EXPECT_TRUE(h.views.errors.empty());
        EXPECT_EQ(h.store.writes, 0);
    }
}

TEST(Presets, CreatingAndDuplicatingTakeTheSelectedPresetsDisplay) {
    PresetHarness h;
    h.shell->displays.push_back(second_display());
    // The display must already be in the shell's list, as above, for its id to count as known when
    // the new preset takes it over.
    edit_settings(*h.shell, [&](Json& d) { d["layouts"]["My workspace"]["monitor"] = second_display().id; });
    edit_settings(*h.shell, [&](Json& d) { d["layouts"]["My workspace"]["gap"] = 33; });
    h.dialogs.answers = {"Copy"};
    h.shell->duplicate_preset();
    EXPECT_EQ(h.dialogs.asked.back().title, "Duplicate preset");
    // The suggestion follows the slot the copy will land in, index 1, and not the name of the
    // preset being copied.
    EXPECT_EQ(h.dialogs.asked.back().initial, "Preset 2");
    const Json& copy = h.shell->config()["layouts"]["Copy"];
    EXPECT_EQ(copy["gap"], 33);
    EXPECT_EQ(copy["monitor"], second_display().id);
    EXPECT_EQ(h.shell->config()["slots"][1], "Copy");
    EXPECT_EQ(h.shell->config()["selected"], "Copy");

    // An id that matches no display makes the next creation fall back to the primary one.
    edit_settings(*h.shell, [&](Json& d) { d["layouts"]["Copy"]["monitor"] = "no such display"; });
    h.dialogs.answers = {"Fresh"};
    h.shell->create_preset();
    const Json& fresh = h.shell->config()["layouts"]["Fresh"];
    // A created preset takes only the display from the selected one: the gap is the default 10,
    // where Copy has 33.
    EXPECT_EQ(fresh["gap"], 10);
    EXPECT_EQ(fresh["monitor"], primary_display().id);
    // Layouts keep the order in which they were added. Sorted by name, Copy would come first and
    // My workspace last.
    EXPECT_EQ(h.shell->config()["layouts"].items().begin().key(), "My workspace");
    EXPECT_EQ(std::prev(h.shell->config()["layouts"].end()).key(), "Fresh");
    EXPECT_EQ(h.controller.presets_changed, 0);
    expect_slot_rules(h.shell->config());
}

TEST(Presets, AllNineSlotsInUse) {
    PresetHarness h;
    // Slot 0 is already filled, so eight more presets make nine.
    for (int slot = 1; slot < 9; ++slot) h.create(slot, "P" + std::to_string(slot));
    h.dialogs.asked.clear();
    h.shell->create_preset();
    EXPECT_EQ(h.views.last_notice(), "All nine preset slots are in use. Delete a preset to make room.");
    // The lack of room is noticed before the name dialog opens, so the user does not type a name
    // in vain.
    EXPECT_TRUE(h.dialogs.asked.empty());
    h.shell->restore_saved_preset();
    EXPECT_EQ(h.views.last_notice(), "Delete a preset to make room for a saved preset.");
    // Restoring needs a free slot as well, and the archive dialog is not opened without one.
    EXPECT_EQ(h.dialogs.archive_dialogs, 0);
    expect_slot_rules(h.shell->config());
}

TEST(Presets, Renaming) {
    PresetHarness h;
    h.create(4, "Work");
    const int writes = h.store.writes;
    // The answer is trimmed before it is compared with the present name, so both spellings count
    // as unchanged and nothing is saved.
    for (const char* same : {"Work", "  Work "}) {
        h.dialogs.answers = {same};
        h.shell->rename_preset();
    }
    EXPECT_EQ(h.store.writes, writes);
    EXPECT_EQ(h.dialogs.asked.back().title, "Rename preset");
    EXPECT_EQ(h.dialogs.asked.back().initial, "Work");

    // A change of case alone is a real rename: names are compared by case, so work does not
    // collide with the Work it replaces. The preset keeps slot index 4.
    h.dialogs.answers = {"work"};
    h.shell->rename_preset();
    EXPECT_EQ(h.shell->config()["selected"], "work");
    EXPECT_EQ(h.shell->config()["slots"][4], "work");
    EXPECT_FALSE(h.shell->config()["layouts"].contains("Work"));
    EXPECT_EQ(h.store.writes, writes + 1);

    // Slot 4 is the selected one already, so this is not a switch and leaves the controller's
    // count at zero.
    h.shell->select_preset(4);
    h.dialogs.answers = {"My workspace"};
    h.shell->select_preset(0);
    h.shell->rename_preset();  // same as the initial text: nothing
    h.dialogs.answers = {"work"};
    h.shell->rename_preset();
    EXPECT_EQ(h.views.errors, std::vector<std::string>{NAME_TAKEN});
    EXPECT_EQ(h.controller.presets_changed, 1);  // only the switch from "work" to slot 1
    expect_slot_rules(h.shell->config());
}

TEST(Presets, DeletingSelectsTheLowestFilledSlot) {
    PresetHarness h;
    // Filled in the order 6, 2, so picking the lowest slot and picking the first created would
    // give different answers.
    h.create(6, "High");
    h.create(2, "Middle");
    h.shell->select_preset(0);
    h.dialogs.answers = {};
    // Make slot 0 empty by deleting "My workspace", then delete the preset in the highest slot.
    h.shell->delete_layout();
    EXPECT_EQ(h.dialogs.questions.back(),
              (std::pair<std::string, std::string>{"Delete preset",
                                                   "Delete \u201cMy workspace\u201d? Existing windows will stay in place."}));
    // Index 0 is now empty and 2 and 6 are filled, so the selection moves to index 2.
    EXPECT_EQ(h.shell->config()["selected"], "Middle");
    h.shell->select_preset(6);
    h.shell->delete_layout();
    EXPECT_EQ(h.shell->config()["selected"], "Middle");
    expect_slot_rules(h.shell->config());

    // The user now answers no to the question, and the preset stays.
    h.dialogs.yes = false;
    h.create(8, "Other");
    h.shell->delete_layout();
    EXPECT_TRUE(h.shell->config()["layouts"].contains("Other"));

    h.dialogs.yes = true;
    // Removes Other, which leaves Middle alone; the next attempt meets the rule that one preset
    // must remain.
    h.shell->delete_layout();
    h.views.notices.clear();
    h.shell->delete_layout();
    EXPECT_EQ(h.views.last_notice(), "Keep at least one preset.");
    EXPECT_EQ(h.shell->config()["layouts"].size(), 1u);
    EXPECT_EQ(h.controller.presets_changed, 2);  // the two select_preset calls, none for deleting
    expect_slot_rules(h.shell->config());
}

TEST(Presets, RestoringFromTheArchive) {
    PresetHarness h;
    Json archived = h.shell->config()["layouts"]["My workspace"];
    archived["gap"] = 20;
    edit_settings(*h.shell, [&](Json& d) { d["archived_layouts"] = Json::object(); });
    edit_settings(*h.shell, [&](Json& d) { d["archived_layouts"]["My workspace"] = archived; });
    edit_settings(*h.shell, [&](Json& d) { d["archived_layouts"]["Old"] = archived; });
    // The user picks My workspace first, is refused because an active preset has that name, and
    // then picks Old in the same dialog.
    h.dialogs.archive_choices = {"My workspace", "Old"};
    h.shell->restore_saved_preset();
    EXPECT_EQ(h.dialogs.offered, (std::vector<std::string>{"My workspace", "Old"}));
    EXPECT_EQ(h.views.errors, std::vector<std::string>{"Rename the active preset with this name first."});
    EXPECT_TRUE(h.dialogs.dialog_closed);
    EXPECT_EQ(h.shell->config()["layouts"]["Old"]["gap"], 20);
    // The archived record has a gap of 20, so 10 here shows that the refused choice did not
    // overwrite the active preset.
    EXPECT_EQ(h.shell->config()["layouts"]["My workspace"]["gap"], 10);
    EXPECT_EQ(h.shell->config()["slots"][1], "Old");
    EXPECT_EQ(h.shell->config()["selected"], "Old");
    // A restored record leaves the archive; the refused one stays in it.
    EXPECT_EQ(h.shell->config()["archived_layouts"].size(), 1u);
    EXPECT_TRUE(h.shell->config()["archived_layouts"].contains("My workspace"));
    EXPECT_GT(h.views.renders, 0);
    EXPECT_EQ(h.store.written, h.shell->config());
    expect_slot_rules(h.shell->config());

    // Refused name only: the dialog stays open and nothing changes.
    h.dialogs.archive_choices = {"My workspace"};
    h.shell->restore_saved_preset();
    EXPECT_FALSE(h.dialogs.dialog_closed);

    edit_settings(*h.shell, [&](Json& d) { d["archived_layouts"] = Json::object(); });
    h.shell->restore_saved_preset();
    // Still the two dialogs from the calls above: with an empty archive there is nothing to offer
    // and none is opened.
    EXPECT_EQ(h.dialogs.archive_dialogs, 2);
    EXPECT_TRUE(h.shell->config()["archived_layouts"].is_object());
    EXPECT_EQ(h.controller.presets_changed, 0);
    expect_slot_rules(h.shell->config());
}

TEST(Presets, ASwitchLeavesPlacedWindowsWhereTheyAre) {
    PresetHarness h;
    const WindowHandle hwnd = h.placed(0);
    // Held by value, so the comparison at the end is with the layout as it was when the window was
    // placed.
    const Json before = h.shell->placements().at(hwnd).layout;
    h.create(1, "Other");
    // A gap of 50 gives Other different zone rectangles, so a window moved by the switch would no
    // longer be where the old layout put it.
    edit_settings(*h.shell, [&](Json& d) { d["layouts"]["Other"]["gap"] = 50; });
    h.shell->select_preset(0);
    h.shell->select_preset(1);
    // The expected rectangle is worked out from the old layout, although Other is the selected
    // preset by now.
    EXPECT_EQ(h.desktop.window(hwnd).visible, targets(primary_display().work, before, false, 1).at(0));
    EXPECT_TRUE(h.shell->is_placed(hwnd));
    EXPECT_EQ(h.shell->placements().at(hwnd).layout, before);
}

}  // namespace
}  // namespace tessiva::test

namespace tessiva::test {
namespace {

// The name dialog is given the same checks, so it can refuse a name and stay open.
TEST(Presets, TheNameDialogIsGivenTheChecks) {
    // Each check returns nothing when the name will do and otherwise the sentence to show. The
    // dialog can call it while open, and it applies the same trimming, length limit and search for
    // taken names as the creation itself.
    Harness h;
    h.dialogs.answers = {"Fresh"};
    h.shell->create_preset(3);
    ASSERT_EQ(h.dialogs.checks.size(), 1u);
    const auto& check = h.dialogs.checks[0];
    EXPECT_EQ(check("My workspace"), std::optional<std::string>("That name already exists. Choose a different name."));
    EXPECT_EQ(check(std::string(81, 'x')), std::optional<std::string>("Use a preset name of 80 characters or fewer."));
    EXPECT_EQ(check("  Another  "), std::nullopt);
}

}  // namespace
}  // namespace tessiva::test
