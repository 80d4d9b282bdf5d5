// The settings store: every change through one door, checked, told to the
// parts that hear of it, and saved at once or a moment later; a failed save
// keeps the change, says why, and is tried again until the file takes it.
#include <gtest/gtest.h>

#include "core/common/errors.h"
#include "core/placement/program_key.h"
#include "core/settings/document_members.h"
#include "core/settings/json_writer.h"
#include "core/settings/settings_document.h"
#include "shell/fake_services.h"
#include "shell/settings/setting_snapshots.h"
#include "shell/settings/settings_store.h"

namespace tessiva::test {
namespace {

// Exercises the settings store and the table of settings behind it with a fake file and a fake
// clock. A change goes through set, reset or change; it is checked, put into the document in
// memory, told to listeners as audience bits, and written at once or after a delay. StoreRig
// records what listeners and the problem callback hear, and advancing the fake clock is what lets
// delayed saves and retries run. The later tests go through the whole shell, then compare the
// table with defaults written out by hand and send documents through text and back.
constexpr const char* kWhere = "C:\\Users\\ada\\AppData\\Local\\Velkorin\\Tessiva\\settings.json";

// The order of members matters: store is given pointers to file and time, so both are declared
// before it and outlive it. The callbacks capture this, so a rig must stay where it was made and
// not be copied or moved.
struct StoreRig {
    FakeTime time;
    FakeStore file;
    SettingsStore store{defaults(), &file, &time};
    std::vector<unsigned> heard;
    std::vector<std::optional<std::string>> problems;
    StoreRig() {
        file.where = kWhere;
        store.on_change([this](unsigned bits) { heard.push_back(bits); });
        store.on_problem([this](const std::optional<std::string>& p) { problems.push_back(p); });
    }
};

// A value of each setting other than its default, as a user could choose it.
Json other_value(Setting setting) {
    // Each value must already be in the form the store keeps, since the tests compare it unchanged
    // after storing: lists of modifiers and hot keys ascending, programs as program keys. There is
    // no default label, so a compiler that warns about unhandled enumerators can point out a new
    // type.
    switch (spec_of(setting).type) {
        case SettingType::flag: return !default_value(setting).get<bool>();
        // The upper end of the range is valid, and it also tests that the bound itself is
        // included.
        case SettingType::whole_number: return static_cast<int>(spec_of(setting).high);
        case SettingType::colour: return "#123abc";
        case SettingType::theme: return "black";
        case SettingType::key: return 91;
        case SettingType::key_list: return Json::array({17, 16});
        case SettingType::target_point: return Json::array({0.75, 0.5});
        case SettingType::program_list: return Json::array({program_key(std::string_view("C:\\Tools\\App.exe"))});
        case SettingType::modifier_keys: return Json::array({17, 91});
        case SettingType::hot_key: return Json::array({16, 35});
    }
    return nullptr;
}

// Walks the table itself, so a setting added there is covered without touching this test, as long
// as other_value knows its type.
TEST(SettingsStore, EachSettingIsStoredTheWayItsTableEntrySays) {
    for (const SettingSpec& spec : setting_table()) {
        SCOPED_TRACE(spec.key);
        StoreRig rig;
        rig.store.set(spec.id, other_value(spec.id));
        EXPECT_EQ(rig.store.value(spec.id), other_value(spec.id));
        ASSERT_EQ(rig.heard.size(), 1u);
        // Listeners get the audience bits of the table entry, in one call per change.
        EXPECT_EQ(rig.heard[0], spec.heard_by);
        // At once, or 350 ms after the last change.
        EXPECT_EQ(rig.file.writes, spec.save == SaveTiming::now ? 1 : 0);
        // For a setting saved at once this must add no second write; for a delayed one it brings
        // the first. Either way the total is 1.
        rig.time.advance(SettingsStore::SAVE_DELAY_MS);
        EXPECT_EQ(rig.file.writes, 1);
        EXPECT_EQ(stored_value(rig.file.written, spec.id), other_value(spec.id));
        // The same value again changes nothing and is not written again.
        rig.store.set(spec.id, other_value(spec.id));
        rig.time.advance(SettingsStore::SAVE_DELAY_MS);
        EXPECT_EQ(rig.file.writes, 1);
        EXPECT_EQ(rig.heard.size(), 1u);
    }
}

// The literal is split before the 9 because a hex escape takes every hex digit that follows:
// joined, \x93 and 9 would be read as one escape. The three bytes are the UTF-8 form of an en
// dash.
const char* const kZoneKeys = "Choose one to three of Shift, Ctrl, Alt and Win to hold with 1\xE2\x80\x93" "9.";
const char* const kHotKey = "Choose one key, with at most three of Shift, Ctrl, Alt and Win.";

TEST(SettingsStore, ARefusedValueChangesNothingAndSaysWhy) {
    struct Case {
        Setting setting;
        Json value;
        const char* sentence;
    };
    // For zone_keys, 65 is no modifier, a repeated 17 is not two keys, and four modifiers are one
    // too many. The hot keys fail the other way round: 16 and 17 alone lack a main key, 33 and 34
    // are two of them, a bare 33 is not a list, and 300 is no key code.
    const Case cases[] = {
        {Setting::overlay_border, "#fff", "Enter a six-digit HEX colour, such as #000000."},
        {Setting::highlight_thickness, 0, "thickness must be between 1 and 20."},
        {Setting::overlay_border_width, 11, "Border width must be between 1 and 10."},
        {Setting::activation, Json::array({16, 16}), "Choose one or two different activation keys."},
        {Setting::preset_modifier, 7, "Choose a keyboard key."},
        {Setting::placement_overflow_target, Json::array({1.5, 0}), "Zone destination must be between 0 and 1."},
        // The keyboard placement's keys must make a hot key.
        {Setting::zone_keys, Json::array(), kZoneKeys},
        {Setting::zone_keys, Json::array({17, 65}), kZoneKeys},
        {Setting::zone_keys, Json::array({17, 17}), kZoneKeys},
        {Setting::zone_keys, Json::array({91, 92}), kZoneKeys},  // both Win keys are one modifier
        {Setting::zone_keys, Json::array({16, 17, 18, 91}), kZoneKeys},
        {Setting::next_zone_keys, Json::array({16, 17}), kHotKey},
        {Setting::next_zone_keys, Json::array({17, 33, 34}), kHotKey},
        {Setting::previous_zone_keys, Json::array({16, 17, 18, 91, 33}), kHotKey},
        {Setting::previous_zone_keys, 33, kHotKey},
        {Setting::previous_zone_keys, Json::array({17, 300}), kHotKey},
    };
    for (const Case& c : cases) {
        StoreRig rig;
        const Json before = rig.store.document();
        // Caught by hand and not with EXPECT_THROW, because the sentence is checked too.
        // ADD_FAILURE marks the case where nothing was thrown.
        try {
            rig.store.set(c.setting, c.value);
            ADD_FAILURE() << "accepted " << c.value.dump();
        } catch (const ValidationError& e) {
            EXPECT_EQ(std::string(e.what()), c.sentence);
        }
        EXPECT_EQ(rig.store.document(), before);
        EXPECT_TRUE(rig.heard.empty());
        // Longer than the 350 ms save delay, so a save wrongly scheduled by the refused value
        // would show up as a write.
        rig.time.advance(1000);
        EXPECT_EQ(rig.file.writes, 0);
    }
}

TEST(SettingsStore, PlacementKeysAreStoredAscendingWithOneWinKey) {
    StoreRig rig;
    // 92 is the other Win key and is stored as 91; sorting then puts 17 first.
    rig.store.set(Setting::zone_keys, Json::array({92, 17}));
    EXPECT_EQ(rig.store.value(Setting::zone_keys), Json::array({17, 91}));
    // Sorting 39, 18, 16 leaves the main key last here only because its code is the highest; the
    // order is by number, not by role.
    rig.store.set(Setting::next_zone_keys, Json::array({39, 18, 16}));
    EXPECT_EQ(rig.store.value(Setting::next_zone_keys), Json::array({16, 18, 39}));
    rig.store.set(Setting::previous_zone_keys, Json::array({122}));  // a key alone, such as F11
    EXPECT_EQ(rig.store.value(Setting::previous_zone_keys), Json::array({122}));
}

TEST(SettingsStore, ColoursAreStoredTrimmedInLowerCase) {
    StoreRig rig;
    // Spaces are trimmed before the six digits are checked, so a pasted colour with blanks around
    // it is accepted.
    rig.store.set(Setting::overlay_border, " #FFB300 ");
    EXPECT_EQ(rig.store.text(Setting::overlay_border), "#ffb300");
    rig.store.set(Setting::overlay_border, "#78C9ED");
    EXPECT_EQ(rig.store.text(Setting::overlay_border), "#78c9ed");
    // The style holds the colour as numbers, read two hex digits at a time: 78, c9 and ed.
    EXPECT_EQ(rig.store.overlay_style().border, (Rgb{0x78, 0xc9, 0xed}));
}

// The store hands the drawing and input parts ready-made structures. Each must show a change as
// soon as set returns, or a window would be drawn with the old style.
TEST(SettingsStore, SnapshotsFollowTheirGroup) {
    StoreRig rig;
    rig.store.set(Setting::overlay_shade_opacity, 60);
    EXPECT_EQ(rig.store.overlay_style().shade_opacity, 60);
    rig.store.set(Setting::highlight_glow, true);
    EXPECT_TRUE(rig.store.highlight_style().glow);
    rig.store.set(Setting::activation, Json::array({17, 91}));
    EXPECT_EQ(rig.store.input().activation, (std::vector<int>{17, 91}));
    // Resets the overlay settings as a group, after which the whole style equals a default-built
    // one.
    rig.store.reset(SettingGroup::overlay);
    EXPECT_EQ(rig.store.overlay_style(), OverlayStyle{});
    EXPECT_TRUE(rig.store.highlight_style().glow);  // another group keeps its value
}

TEST(SettingSnapshots, StylesAreReadFromTheirGroups) {
    // Works on a plain document without a store, so this tests the reading alone; the values are
    // put in unchecked.
    Json document = defaults();
    document["overlay"]["border"] = "#112233";
    document["overlay"]["shade_opacity"] = 60;
    document["overlay"]["corner_radius"] = 0;
    const OverlayStyle overlay = overlay_style_of(document);
    EXPECT_EQ(overlay.border, (Rgb{0x11, 0x22, 0x33}));
    EXPECT_EQ(overlay.shade_opacity, 60);
    EXPECT_EQ(overlay.corner_radius, 0);
    // The fill was not touched, so it still comes from the defaults: members are read one by one,
    // not as a whole.
    EXPECT_EQ(overlay.fill, (Rgb{255, 255, 255}));
    // Replaces the whole highlight group. The hex pairs 10, 20 and 30 must come out as 16, 32 and
    // 48.
    document["highlight"] = {{"enabled", true}, {"color", "#102030"}, {"thickness", 4}, {"glow", 1},
                             {"spread", 20},    {"strength", 40},     {"corner_radius", 0}};
    const HighlightStyle highlight = highlight_style_of(document);
    EXPECT_EQ(highlight.color, (Rgb{16, 32, 48}));
    EXPECT_EQ(highlight.thickness, 4);
    EXPECT_TRUE(highlight.glow);  // by truthiness
    EXPECT_EQ(highlight.spread, 20);
    EXPECT_EQ(highlight.strength, 40);
    EXPECT_EQ(highlight.corner_radius, 0);
}

TEST(SettingsStore, AResetIsOneChangeSavedAtOnce) {
    StoreRig rig;
    rig.store.set(Setting::snap_tolerance, 30);
    rig.store.set(Setting::shortcuts, false);
    // Counted after both settings have been changed, so the +1 below is the reset's own write,
    // done without advancing the clock.
    const int writes = rig.file.writes;
    rig.heard.clear();
    rig.store.reset({Setting::snap_tolerance, Setting::shortcuts});
    EXPECT_EQ(rig.file.writes, writes + 1);
    // Two settings go back to their defaults, yet listeners are called once, with the change as a
    // whole.
    EXPECT_EQ(rig.heard.size(), 1u);
    EXPECT_EQ(rig.store.whole(Setting::snap_tolerance), 10);
    EXPECT_TRUE(rig.store.flag(Setting::shortcuts));
}

// A structural change is a function that edits the document freely, so it may fail halfway. Here
// it has already added a layout when it throws, and that layout must not remain, be heard of or be
// saved.
TEST(SettingsStore, AStructuralChangeThatThrowsLeavesTheDocumentAsItWas) {
    StoreRig rig;
    const Json before = rig.store.document();
    EXPECT_THROW(rig.store.change(audience::presets, SaveTiming::now,
                                  [](Json& d) {
                                      layouts_of(d)["Half done"] = Json::object();
                                      throw ValidationError("no");
                                  }),
                 ValidationError);
    EXPECT_EQ(rig.store.document(), before);
    EXPECT_EQ(rig.file.writes, 0);
    EXPECT_TRUE(rig.heard.empty());
}

// The revision lets a reader tell whether presets have changed without comparing documents, so it
// must stay put for other settings and grow with a change announced to the presets audience.
TEST(SettingsStore, OnlyPresetChangesMoveThePresetsRevision) {
    StoreRig rig;
    const auto presets = rig.store.presets_revision();
    rig.store.set(Setting::overlay_fill_opacity, 30);
    EXPECT_EQ(rig.store.presets_revision(), presets);
    rig.store.change(audience::presets, SaveTiming::now, [](Json& d) { set_selected(d, "My workspace"); });
    EXPECT_GT(rig.store.presets_revision(), presets);
}

// --- a save that fails ---

TEST(SettingsStore, AFailedSaveKeepsTheChangeSaysWhyAndTriesAgainUntilTheFileTakesIt) {
    StoreRig rig;
    rig.file.fail = true;
    // The sentence is chosen by this code: the text below speaks of another process, while the
    // user reads that another program has it open.
    rig.file.fail_code = 32;
    rig.file.fail_text = "The process cannot access the file because it is being used by another process.";
    rig.store.set(Setting::theme, "black");
    EXPECT_EQ(rig.store.text(Setting::theme), "black");  // memory stays the truth
    ASSERT_TRUE(rig.store.problem());
    EXPECT_EQ(*rig.store.problem(),
              std::string("Tessiva could not save its settings to ") + kWhere +
                  ": another program has it open. It will try again.");
    EXPECT_TRUE(rig.store.save_pending());
    // Retries back off: 1 s, then 2 s after that.
    rig.time.advance(999);
    EXPECT_EQ(rig.file.writes, 1);
    rig.time.advance(1);
    EXPECT_EQ(rig.file.writes, 2);
    rig.time.advance(1999);
    EXPECT_EQ(rig.file.writes, 2);
    rig.time.advance(1);
    EXPECT_EQ(rig.file.writes, 3);
    // A later change rides on the retry; the file is released and then holds the latest change.
    rig.store.set(Setting::overlay_fill_opacity, 40);
    rig.file.fail = false;
    // The wait doubles again, from 2 s to 4 s, so this step is long enough to reach the next
    // retry.
    rig.time.advance(4000);
    EXPECT_EQ(rig.file.written, rig.store.document());
    EXPECT_EQ(stored_value(rig.file.written, Setting::overlay_fill_opacity), 40);
    EXPECT_FALSE(rig.store.problem());
    EXPECT_FALSE(rig.store.save_pending());
    // Three writes failed but the callback was not called for each of them: it is told when a
    // problem begins and, with an empty value, when it is over.
    ASSERT_EQ(rig.problems.size(), 2u);  // said once while failing, taken back once saved
    EXPECT_FALSE(rig.problems.back());
    const int writes = rig.file.writes;
    rig.time.advance(60000);
    EXPECT_EQ(rig.file.writes, writes);  // nothing more to do
}

// The program's own refusal (here a document too large to read back) is not
// retried by the clock, only by the next change.
class RefusingStore : public DocumentStorePort {
public:
    void write(const Json& document) override {
        // Counted before the refusal, so writes is the number of attempts and not of successes;
        // written keeps the last document accepted.
        ++writes;
        if (refuse) throw ValidationError("Tessiva could not save its settings: they would be too large.");
        written = document;
    }
    int writes = 0;
    bool refuse = true;
    Json written;
};

TEST(SettingsStore, ARefusalOfItsOwnWaitsForTheNextChange) {
    FakeTime time;
    RefusingStore file;
    SettingsStore store(defaults(), &file, &time);
    store.set(Setting::theme, "black");
    ASSERT_TRUE(store.problem());
    EXPECT_EQ(*store.problem(), "Tessiva could not save its settings: they would be too large.");
    // Two minutes is far beyond the longest wait between retries, so one that was scheduled would
    // have shown up.
    time.advance(120000);
    EXPECT_EQ(file.writes, 1);
    // The change is still owed to the file even though no timer is running for it.
    EXPECT_TRUE(store.save_pending());
    file.refuse = false;
    // The new change brings its own attempt, and the document written holds everything changed
    // since the last save.
    store.set(Setting::theme, "gray");
    EXPECT_EQ(file.writes, 2);
    EXPECT_FALSE(store.problem());
    EXPECT_EQ(stored_value(file.written, Setting::theme), "gray");
}

TEST(SettingsStore, RetriesWaitAtMostThirtySeconds) {
    StoreRig rig;
    rig.file.fail = true;
    // Asks for a save without any change, which is enough to fail and start the retries.
    rig.store.save();
    // Ten steps of the longest wait give the growing delay ample time to reach its limit.
    for (int i = 0; i < 10; ++i) rig.time.advance(SettingsStore::LONGEST_RETRY_MS);
    const int writes = rig.file.writes;
    rig.time.advance(SettingsStore::LONGEST_RETRY_MS);
    // Exactly one write in one full wait: a delay still below the limit would give more, one
    // beyond it none.
    EXPECT_EQ(rig.file.writes, writes + 1);
}

TEST(SettingsStore, TheSentenceNamesTheReason) {
    struct Case {
        std::uint32_t code;
        const char* text;
        const char* reason;
    };
    // The first three codes have wording of their own. Any other error uses the system's text,
    // with its first letter made small and its full stop dropped so that it fits inside the
    // sentence, as 1117 shows.
    const Case cases[] = {
        {32, "The process cannot access the file.", "another program has it open"},
        {5, "Access is denied.", "access to it was denied"},
        {112, "There is not enough space on the disk.", "the disk is full"},
        {1117, "The request could not be performed because of an I/O device error.",
         "the request could not be performed because of an I/O device error"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(save_problem_sentence("D:\\s.json", OsError(c.code, c.text)),
                  std::string("Tessiva could not save its settings to D:\\s.json: ") + c.reason +
                      ". It will try again.");
    // A refusal of the program's own is already its sentence.
    EXPECT_EQ(save_problem_sentence("D:\\s.json", ValidationError("The settings would be too large.")),
              "The settings would be too large.");
}

TEST(SettingsStore, FlushWritesWhatIsOwedAndReportsAFailure) {
    StoreRig rig;
    // flush returns the failure as text, or nothing when all is well, so false is the good result
    // here.
    EXPECT_FALSE(rig.store.flush());
    EXPECT_EQ(rig.file.writes, 0);  // nothing owed, nothing written
    rig.store.set(Setting::snap_tolerance, 20);
    EXPECT_FALSE(rig.store.flush());
    EXPECT_EQ(rig.file.writes, 1);
    rig.time.advance(1000);
    EXPECT_EQ(rig.file.writes, 1);  // the delayed save went with the flush
    rig.file.fail = true;
    rig.store.set(Setting::snap_tolerance, 21);
    // Taken after set, so that only the attempts made by flush itself are counted below.
    const int before = rig.file.writes;
    const auto failed = rig.store.flush();
    ASSERT_TRUE(failed);
    EXPECT_EQ(*failed, "[Error 112] There is not enough space on the disk.");
    // flush does not wait for the clock: it makes all its attempts within the one call and then
    // gives up with the error's text, since the program may be about to end.
    EXPECT_EQ(rig.file.writes, before + SettingsStore::FLUSH_ATTEMPTS);
}

TEST(SettingsStore, AtTheEndAFileHeldForAMomentIsTriedAgain) {
    StoreRig rig;
    // The file refuses two writes and then accepts, as when another program holds it for a moment.
    rig.file.fail_times = 2;
    rig.file.fail_code = 32;
    rig.store.set(Setting::snap_tolerance, 20);  // fails once, waits for its retry
    EXPECT_FALSE(rig.store.flush());             // fails once more, then is written
    EXPECT_EQ(stored_value(rig.file.written, Setting::snap_tolerance), 20);
    EXPECT_FALSE(rig.store.problem());
}

// --- through the shell: every view shows the document in memory ---

TEST(SettingsStore, AfterAFailedSaveTheShellShowsTheNewPresetAndTheFileGetsItLater) {
    Harness h;
    // Failing from the start, so neither the new preset nor the switch to it can reach the file
    // before fail is lifted.
    h.store.fail = true;
    h.store.where = kWhere;
    edit_settings(*h.shell, [](Json& d) {
        layouts_of(d)["Work"] = layouts_of(d)["My workspace"];
        slots_of(d)[1] = "Work";
    });
    const int refreshes = h.views.preset_ui_updates;
    // The result tells whether the preset was selected, not whether it was saved, so it is true
    // even now.
    EXPECT_TRUE(h.shell->select_preset(1));
    EXPECT_EQ(selected_name(h.shell->config()), "Work");
    EXPECT_EQ(h.views.preset_ui_updates, refreshes + 1);  // the home view shows what memory holds
    EXPECT_EQ(h.controller.presets_changed, 1);
    h.store.fail = false;
    // No further change is made: the retry alone carries both the new preset and the selection
    // into the file.
    h.time.advance(SettingsStore::FIRST_RETRY_MS);
    EXPECT_EQ(selected_name(h.store.written), "Work");
}

// Listeners are told of a change in memory whatever becomes of the save; otherwise the controller
// would go on applying the old rules while the file is locked.
TEST(SettingsStore, RuleChangesReachTheControllerEvenWhenTheSaveFails) {
    Harness h;
    h.store.fail = true;
    h.shell->settings().change(audience::rules, SaveTiming::now, [](Json& d) { rules_of(d) = Json::array(); });
    EXPECT_EQ(h.controller.rules_changes, 1);
}

TEST(SettingsStore, GestureSettingsReconfigureTheDriver) {
    Harness h;
    const int before = h.gestures.configured;
    // Both values differ from their defaults, 8 and 12, so both are real changes. What decides is
    // the audience: the first setting is heard by the gesture driver, the second is not.
    h.shell->settings().set(Setting::overlay_corner_radius, 3);
    EXPECT_EQ(h.gestures.configured, before + 1);
    h.shell->settings().set(Setting::highlight_spread, 3);
    EXPECT_EQ(h.gestures.configured, before + 1);  // not the driver's business
}

// --- the table against the documented defaults ---

// Written out here, apart from the table, so a slip in either shows.
TEST(SettingTable, DefaultsAreTheDocumentedOnes) {
    const std::pair<Setting, Json> expected[] = {
        {Setting::theme, "light-gray"},
        {Setting::activation, Json::array({16})},
        {Setting::preset_modifier, 18},
        {Setting::snap_tolerance, 10},
        {Setting::shortcuts, true},
        {Setting::overlay_border, "#ffb300"},
        {Setting::overlay_fill, "#ffffff"},
        {Setting::overlay_fill_opacity, 20},
        {Setting::overlay_shade, "#000000"},
        {Setting::overlay_shade_opacity, 50},
        {Setting::overlay_border_width, 1},
        {Setting::overlay_corner_radius, 8},
        {Setting::highlight_enabled, false},
        {Setting::highlight_color, "#ffb300"},
        {Setting::highlight_thickness, 1},
        {Setting::highlight_glow, false},
        {Setting::highlight_spread, 12},
        {Setting::highlight_strength, 65},
        {Setting::highlight_corner_radius, 8},
        {Setting::placement_enabled, true},
        {Setting::placement_overflow_target, Json::array({0.25, 0.25})},
        {Setting::on_screen_feedback, true},
        {Setting::never_place, Json::array()},
        {Setting::keyboard_placement, false},
        {Setting::zone_keys, Json::array({16, 17, 18})},
        {Setting::next_zone_keys, Json::array({16, 17, 18, 34})},
        {Setting::previous_zone_keys, Json::array({16, 17, 18, 33})},
        {Setting::span_key, 17},
    };
    // A setting added to the table without a line here makes the counts differ, and the test stops
    // before comparing.
    ASSERT_EQ(std::size(expected), SETTING_COUNT);
    for (const auto& [setting, value] : expected) {
        SCOPED_TRACE(spec_of(setting).key);
        EXPECT_EQ(default_value(setting), value);
        // Read through the document as well as from the table. Settings that the default document
        // leaves out must still give their default when read.
        EXPECT_EQ(stored_value(defaults(), setting), value);
    }
}

// What the parts that draw assume when nothing is stored must be what the
// document holds by default: a default of their own would drift.
TEST(SettingTable, TheConsumersDefaultsAreTheTables) {
    // The members' initial values in each structure must match the table, so changing a default
    // means changing it in both places.
    EXPECT_EQ(OverlayStyle{}, overlay_style_of(defaults()));
    EXPECT_EQ(HighlightStyle{}, highlight_style_of(defaults()));
    EXPECT_EQ(InputConfig{}, input_config_of(defaults()));
    // A document with no overlay group at all still gives the full default style.
    EXPECT_EQ(overlay_style_of(Json::object()), OverlayStyle{});
}

TEST(SettingTable, ProgramsLeftAloneAreKeptAsProgramKeysEachOnce) {
    StoreRig rig;
    // The second path differs from the first only in case and in the direction of its slashes, so
    // both make one program key. Three entries become two, in the order of first appearance.
    rig.store.set(Setting::never_place, Json::array({"C:\\Games\\Mines.exe", "c:/games/mines.exe", "D:\\A.exe"}));
    EXPECT_EQ(rig.store.value(Setting::never_place),
              Json::array({program_key(std::string_view("C:\\Games\\Mines.exe")),
                           program_key(std::string_view("D:\\A.exe"))}));
    // A bare string is not a list, a blank entry names no program, and a number is not a path.
    for (const Json& bad : {Json("C:\\A.exe"), Json::array({"  "}), Json::array({5})}) {
        EXPECT_THROW(rig.store.set(Setting::never_place, bad), ValidationError) << bad.dump();
    }
}

TEST(SettingTable, ALaterSettingIsWrittenOnlyOnceSet) {
    // A reader gets the default for a setting that the document does not mention, so the key
    // appears in the file only once the user has chosen.
    EXPECT_FALSE(defaults().contains(spec_of(Setting::on_screen_feedback).key));
    EXPECT_TRUE(flag_value(defaults(), Setting::on_screen_feedback));
    StoreRig rig;
    rig.store.set(Setting::on_screen_feedback, false);
    EXPECT_EQ(rig.file.written.at(spec_of(Setting::on_screen_feedback).key), false);
    // Loaded again it stays as the user set it.
    EXPECT_FALSE(flag_value(normalize_config(rig.file.written), Setting::on_screen_feedback));
}

TEST(SettingTable, TheKeyboardPlacementSettingsAreWrittenOnlyOnceSet) {
    for (Setting s : {Setting::keyboard_placement, Setting::zone_keys, Setting::next_zone_keys,
                      Setting::previous_zone_keys}) {
        EXPECT_FALSE(defaults().contains(spec_of(s).key)) << spec_of(s).key;
        // Loading must not add the keys either: a file with nothing but its schema stays without
        // them after normalising.
        EXPECT_FALSE(normalize_config(Json::parse(R"({"schema": 3})")).contains(spec_of(s).key)) << spec_of(s).key;
    }
}

// The span key reaches the input thread's configuration; a document
// without it keeps Ctrl, and a key the document cannot hold is refused on load.
TEST(SettingTable, TheSpanKeyIsWrittenOnceSetAndReachesTheInputConfiguration) {
    EXPECT_FALSE(defaults().contains(spec_of(Setting::span_key).key));
    EXPECT_EQ(input_config_of(defaults()).span_key, VK_CONTROL_KEY);
    StoreRig rig;
    rig.store.set(Setting::span_key, 90);
    // Read straight after set, with no step of the clock: this setting is saved at once.
    EXPECT_EQ(rig.file.written.at("span_key"), 90);
    EXPECT_EQ(rig.store.input().span_key, 90);
    EXPECT_EQ(input_config_of(normalize_config(rig.file.written)).span_key, 90);
    Json bad = defaults();
    // Put in directly, past the check that set would make, so that it is the loading that has to
    // refuse it.
    bad["span_key"] = 300;
    EXPECT_THROW(normalize_config(bad), ValidationError);
}

TEST(SettingTable, EverySettingRoundTripsThroughLoadNormaliseAndWrite) {
    for (const SettingSpec& spec : setting_table()) {
        SCOPED_TRACE(spec.key);
        // Tested with the default too: store_value writes it out explicitly, even for settings
        // that a default document leaves out.
        for (const Json& value : {default_value(spec.id), other_value(spec.id)}) {
            Json document = defaults();
            store_value(document, spec.id, value);
            // The full path of a file: document to text, text parsed again, then checked and
            // normalised.
            const Json loaded = normalize_config(parse_settings_text(to_json_text(document)));
            EXPECT_EQ(stored_value(loaded, spec.id), value);
            // Written again, it reads back the same once more.
            EXPECT_EQ(normalize_config(parse_settings_text(to_json_text(loaded))), loaded);
        }
    }
}

TEST(SettingTable, LoadingChecksEachValueByItsRuleAndName) {
    struct Case {
        Setting setting;
        Json value;
        const char* sentence;
    };
    // Each number is just one past its upper limit, 40, 100, 32 and 60, and the colour is one
    // digit short, so a limit moved by one in the table fails here.
    const Case cases[] = {
        {Setting::snap_tolerance, 41, "Alignment tolerance must be between 0 and 40."},
        {Setting::overlay_fill_opacity, 101, "fill_opacity must be between 0 and 100."},
        {Setting::overlay_corner_radius, 33, "Corner radius must be between 0 and 32."},
        {Setting::highlight_spread, 61, "spread must be between 0 and 60."},
        {Setting::highlight_color, "#12345", "Enter a six-digit HEX colour, such as #000000."},
    };
    for (const Case& c : cases) {
        Json document = defaults();
        // store_value does not check, so the document can hold what set would refuse, as a file
        // edited by hand might.
        store_value(document, c.setting, c.value);
        try {
            normalize_config(document);
            ADD_FAILURE() << spec_of(c.setting).key << " accepted " << c.value.dump();
        } catch (const ValidationError& e) {
            EXPECT_EQ(std::string(e.what()), c.sentence);
        }
    }
    // Truthiness-only flags travel as the file has them.
    Json document = defaults();
    // The two flags are treated differently on load: highlight_glow keeps the number 1 as it
    // stands, while placement_enabled turns 0 into a real false.
    store_value(document, Setting::highlight_glow, 1);
    EXPECT_EQ(stored_value(normalize_config(document), Setting::highlight_glow), 1);
    store_value(document, Setting::placement_enabled, 0);
    EXPECT_EQ(stored_value(normalize_config(document), Setting::placement_enabled), false);
}

}  // namespace
}  // namespace tessiva::test
