// The settings view as a user meets it in preview mode: every section and
// row in order, each control writing its settings key and saving the way
// its row says, the colour rows, the key rows with the capture dialog, and
// the per-section reset.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "core/settings/settings_document.h"
#include "page_widgets.h"
#include "ui/controls/colour_control.h"
#include "ui/dialogs/key_capture_dialog.h"
#include "ui/views/settings_view.h"
#include "xdotool.h"

namespace tessiva::testing {
namespace {

// Two zones of half the width and full height, side by side, so their centres are [0.25, 0.5] and
// [0.75, 0.5]. Of the nine slots the first holds this preset and the rest are null.
const char* const kTwoColumns = R"({"schema": 3, "selected": "Columns", "slots": ["Columns", null, null, null, null, null, null, null, null],
  "layouts": {"Columns": {"zones": [{"x":0,"y":0,"w":0.5,"h":1},{"x":0.5,"y":0,"w":0.5,"h":1}],
                          "margins": {"left":7,"right":7,"top":6,"bottom":10}, "gap": 10}}})";

// Reads the settings back from disk, where config() gives what the program holds in memory.
// Checking one against the other tells a control that saves at once from one that saves after a
// delay.
Json saved(const AppFixture& f) { return load_config(f.config); }

// Asks the app for its page on each call, so a lookup made after the view was changed or built
// again searches the new page. Look widgets up again after such a step instead of keeping old
// pointers.
const WidgetStore& page(AppFixture& f) { return f.app->page()->widgets(); }

TEST(SettingsView, ShowsEverySectionAndRowInOrder) {
    AppFixture f("settings-order");
    f.app->show_view("settings");
    const std::string ellipsis = "\xE2\x80\xA6";
    const std::string dot = " \xC2\xB7 ";
    // Where an en dash is followed by the digit 9 the literal is split in two, because a hex
    // escape takes in every hex digit after it and \x93 followed by 9 would be read as one escape.
    EXPECT_TRUE(in_order(texts_of(page(f)), {
        "Settings",
        "Appearance", "Reset defaults", "Light" + dot + "Light Gray" + dot + "Dark" + dot + "Pitch Black / OLED",
        "Drag activation", "Reset defaults",
        "Hold this key or combination while dragging a window. Either input order works. Release it to continue a normal drag.",
        "Shift", "Change" + ellipsis,
        "Hold this key as well to span zones: press it over the first zone, then move to the last. It does nothing while it is also an activation key.",
        "Ctrl", "Change" + ellipsis,
        "Preset shortcut", "Reset defaults",
        "Hold one key and press a number from 1 to 9. The selected zones briefly fade in and out. Ordinary windows stay in place; active Keep rules follow the new layout.",
        "Alt + 1\xE2\x80\x93" "9", "Change" + ellipsis,
        "You can choose keys used elsewhere. A normal typing key may also type or act in the focused app; an existing system shortcut may take priority.",
        "Zone overlay", "Reset defaults", "Used during a drag and for the brief preset preview.",
        "Outline colour", "Set HEX", "Choose" + ellipsis, "Black", "White", "Yellow", "Blue",
        "Inside colour", "Set HEX", "Choose" + ellipsis, "Black", "White", "Yellow", "Blue",
        "Outside colour", "Set HEX", "Choose" + ellipsis, "Black", "White", "Yellow", "Blue",
        "Outline thickness", "1 px", "Corner rounding", "8 px", "Inside opacity", "20%", "Outside opacity", "50%",
        "Active window highlight", "Reset defaults", "An optional border and glow make the focused window easier to see.",
        "Highlight the active window", "Add glow", "Set HEX", "Choose" + ellipsis, "Black", "White", "Yellow", "Blue",
        "Border thickness", "1 px", "Corner rounding", "8 px", "Glow spread", "12 px", "Glow strength", "65%",
        "New-window placement", "Reset defaults",
        "Remembered destinations take precedence. Other new windows use an empty or least-covered zone. Existing windows are left alone when the app starts.",
        "Automatically place newly opened windows", "When all zones are filled, use",
        "Programs can share a zone. No window is closed or minimized to make room.",
        "Manage windows & remembered programs",
        "Behavior", "Reset defaults", "Editor magnetic tolerance", "10 px", "Enable Ctrl + Alt action shortcuts",
        "Space: expand / restore spacing" + dot + "E: editor" + dot + "P: pause / resume",
        "Keyboard placement", "Reset defaults",
        "Move the active window into a zone of the selected preset on its display, the same way a drop does.",
        "Place the active window with these keys",
        "Zone 1\xE2\x80\x93" "9", "Shift + Ctrl + Alt + 1\xE2\x80\x93" "9", "Change" + ellipsis,
        "Next zone", "Shift + Ctrl + Alt + Page Down", "Change" + ellipsis,
        "Previous zone", "Shift + Ctrl + Alt + Page Up", "Change" + ellipsis,
        "Off by default: while on, these combinations no longer reach other apps. Next and previous go in reading order, left to right and top to bottom, and wrap around.",
        "Licence", "Read the licence and included software notices.", "View licence",
        "Uninstall", "Remove Tessiva using its installer.", "Uninstall Tessiva", "Available in the installed app."}));
    // Licence and Uninstall have no reset; start with Windows only natively.
    int resets = 0;
    for (auto* b : all_of<RoundedButton>(page(f))) resets += b->text() == "Reset defaults";
    // One each for Appearance, Drag activation, Preset shortcut, Zone overlay, Active window
    // highlight, New-window placement, Behavior and Keyboard placement. The reset tests pick their
    // button by its place in this order, counted from 0, so a section added in between shifts
    // their indexes.
    EXPECT_EQ(resets, 8);
    EXPECT_EQ(with_text<CheckButton>(page(f), "Start with Windows"), nullptr);
    RoundedButton* uninstall = with_text<RoundedButton>(page(f), "Uninstall Tessiva");
    ASSERT_NE(uninstall, nullptr);
    // The button is still shown in preview mode, but disabled, with the sentence "Available in the
    // installed app." beside it.
    EXPECT_FALSE(uninstall->enabled());
}

TEST(SettingsView, ColourTextIsStoredTrimmedInLowerCaseOrRefused) {
    AppFixture f("settings-colour");
    f.app->show_view("settings");
    // Several rows have a HEX entry, so this one is found through the label in front of it.
    RoundedEntry* outline = after<RoundedEntry, Label>(page(f), "Outline colour");
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->text(), "#ffb300");
    // Spaces at both ends and capital letters, so one value covers both the trimming and the lower
    // case.
    outline->set_text(" #78C9ED ");
    with_text<RoundedButton>(page(f), "Set HEX")->invoke();
    EXPECT_EQ(outline->text(), "#78c9ed");
    EXPECT_EQ(f.app->config()["overlay"]["border"], "#78c9ed");
    EXPECT_EQ(saved(f)["overlay"]["border"], "#78c9ed");  // at once
    outline->set_text(" #FFB300 ");
    // Posted to the inner edit window, not sent, so the key waits in the queue until pump() runs
    // the message loop. Without the pump the file would be read before Return was handled.
    PostMessageW(outline->entry(), WM_KEYDOWN, VK_RETURN, 0);  // Return applies too
    pump(50);
    EXPECT_EQ(saved(f)["overlay"]["border"], "#ffb300");

    // Three digits are refused: the message box text is recorded in f.boxes, and both memory and
    // file keep #ffb300, the last colour accepted.
    outline->set_text("#fff");
    with_text<RoundedButton>(page(f), "Set HEX")->invoke();
    ASSERT_EQ(f.boxes.size(), 1u);
    EXPECT_EQ(f.boxes[0].text, "Enter a six-digit HEX colour, such as #000000.");
    EXPECT_EQ(f.app->config()["overlay"]["border"], "#ffb300");
    EXPECT_EQ(saved(f)["overlay"]["border"], "#ffb300");
}

TEST(SettingsView, SwatchesApplyTheirColours) {
    AppFixture f("settings-swatches");
    f.app->show_view("settings");
    struct Case {
        const char* swatch;
        const char* colour;
    };
    // The file is read right after each click with no pump in between, so this also checks that a
    // swatch saves at once instead of through the delayed save.
    for (const Case c : {Case{"Black", "#000000"}, Case{"White", "#ffffff"}, Case{"Blue", "#78c9ed"},
                         Case{"Yellow", "#ffb300"}}) {
        // The fourth set of swatches belongs to the highlight colour.
        with_text<RoundedButton>(page(f), c.swatch, 3)->invoke();
        EXPECT_EQ(saved(f)["highlight"]["color"], c.colour) << c.swatch;
    }
    // The sets count from 0 in page order: outline, inside, outside, highlight. Index 1 is
    // therefore the inside colour, stored as "fill".
    with_text<RoundedButton>(page(f), "Blue", 1)->invoke();
    EXPECT_EQ(saved(f)["overlay"]["fill"], "#78c9ed");
}

// The system colour chooser, found by its title while it is open.
HWND colour_chooser() {
    // With no class name given, the title alone decides the match, among all top-level windows.
    HWND found = FindWindowW(nullptr, ColourChooser::kTitle);
    // A chooser that exists but is not yet visible counts as not open, so the caller goes on
    // polling instead of filling in a dialog that is still being set up.
    return found && IsWindowVisible(found) ? found : nullptr;
}

TEST(SettingsView, ChooseOpensTheSystemColourChooserOwnedByTheMainWindow) {
    AppFixture f("settings-chooser");
    f.app->show_view("settings");
    HWND owner = nullptr;
    std::function<void()> poll;
    int mode = 0;  // 0: pick a colour, 1: cancel
    // Runs from the app's timer while the chooser is open, and schedules itself again every 30 ms
    // until the chooser is visible. It captures the locals by reference, so it has to finish
    // before the test returns; it stops rescheduling once it has answered the dialog.
    poll = [&] {
        HWND dialog = colour_chooser();
        if (!dialog) {
            f.app->schedule(30, poll);
            return;
        }
        // Read while the dialog exists, since its owner cannot be asked for after it closes.
        owner = GetWindow(dialog, GW_OWNER);
        if (mode == 0) {
            // The red, green and blue fields of the full chooser.
            SetDlgItemInt(dialog, 706, 18, FALSE);
            // 18, 52 and 86 are 0x12, 0x34 and 0x56, which gives the "#123456" expected below.
            SetDlgItemInt(dialog, 707, 52, FALSE);
            SetDlgItemInt(dialog, 708, 86, FALSE);
            // Posted, so this callback returns before the dialog handles OK and closes.
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        } else {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }
    };
    // Scheduled before the click, because invoke() does not return until the chooser has closed;
    // nothing after it could answer the dialog.
    f.app->schedule(30, poll);
    with_text<RoundedButton>(page(f), "Choose\xE2\x80\xA6", 2)->invoke();  // the outside colour
    EXPECT_EQ(owner, f.app->root());
    EXPECT_EQ(saved(f)["overlay"]["shade"], "#123456");
    EXPECT_EQ((after<RoundedEntry, Label>(page(f), "Outside colour"))->text(), "#123456");

    mode = 1;
    // Cleared so that the second owner check cannot pass on the value left by the first round.
    owner = nullptr;
    f.app->schedule(30, poll);
    with_text<RoundedButton>(page(f), "Choose\xE2\x80\xA6", 2)->invoke();
    EXPECT_EQ(owner, f.app->root());
    // Cancel keeps the colour chosen in the first round, not the default.
    EXPECT_EQ(f.app->config()["overlay"]["shade"], "#123456");
}

TEST(SettingsView, SlidersWriteIntegersAndSaveLater) {
    AppFixture f("settings-sliders");
    f.app->show_view("settings");
    std::vector<Slider*> sliders = all_of<Slider>(page(f));
    // Four sliders for the overlay, four for the highlight and one for the editor tolerance, in
    // page order. The indexes below rely on that order.
    ASSERT_EQ(sliders.size(), 9u);
    struct Case {
        std::size_t index;
        const char* object;
        const char* key;
        int expected;
    };
    // One press of Right moves a slider by one.
    for (const Case c : {Case{0, "overlay", "border_width", 2}, Case{1, "overlay", "corner_radius", 9},
                         Case{2, "overlay", "fill_opacity", 21}, Case{3, "overlay", "shade_opacity", 51},
                         Case{4, "highlight", "thickness", 2}, Case{5, "highlight", "corner_radius", 9},
                         Case{6, "highlight", "spread", 13}, Case{7, "highlight", "strength", 66}}) {
        // Sent, not posted, so the key has been handled when the call returns and memory can be
        // checked on the next line without pumping.
        SendMessageW(sliders[c.index]->hwnd(), WM_KEYDOWN, VK_RIGHT, 0);
        EXPECT_EQ(f.app->config()[c.object][c.key], c.expected) << c.key;
        // A stored 2.0 would compare equal to 2, so the number's type is checked separately.
        EXPECT_TRUE(f.app->config()[c.object][c.key].is_number_integer());
    }
    // The last slider goes the other way, from 10 down to 9, so Left is covered as well.
    SendMessageW(sliders[8]->hwnd(), WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(f.app->config()["snap_tolerance"], 9);
    // Nothing written yet; one write 350 ms after the last change.
    EXPECT_FALSE(std::filesystem::exists(f.config));
    // The first pump in this test, and longer than the 350 ms delay. All nine changes are still
    // waiting when it starts, and the checks after it find values from different sections in the
    // same file.
    pump(600);
    Json file = saved(f);
    EXPECT_EQ(file["overlay"]["shade_opacity"], 51);
    EXPECT_EQ(file["highlight"]["strength"], 66);
    EXPECT_EQ(file["snap_tolerance"], 9);
}

TEST(SettingsView, HighlightChecksSaveLaterAndPlacementSavesAtOnce) {
    AppFixture f("settings-checks");
    f.app->show_view("settings");
    with_text<CheckButton>(page(f), "Highlight the active window")->toggle();
    with_text<CheckButton>(page(f), "Add glow")->toggle();
    EXPECT_EQ(f.app->config()["highlight"]["enabled"], true);
    EXPECT_EQ(f.app->config()["highlight"]["glow"], true);
    // No messages have been pumped since the two toggles, so a delayed save cannot have run yet.
    // The placement check below has to create the file by itself, without a pump.
    EXPECT_FALSE(std::filesystem::exists(f.config));
    with_text<CheckButton>(page(f), "Automatically place newly opened windows")->toggle();
    Json file = saved(f);
    // Placement is on by default, so one toggle turns it off.
    EXPECT_EQ(file["placement"]["enabled"], false);
    pump(600);
    EXPECT_EQ(saved(f)["highlight"]["glow"], true);
}

TEST(SettingsView, OverflowZoneTwoOfTwoColumnsStoresItsCentre) {
    AppFixture f("settings-overflow", kTwoColumns);
    f.app->show_view("settings");
    RoundedCombobox* overflow = after<RoundedCombobox, Label>(page(f), "When all zones are filled, use");
    ASSERT_NE(overflow, nullptr);
    EXPECT_EQ(overflow->values(), (std::vector<std::string>{"Zone 1", "Zone 2"}));
    // That point has x between 0 and 0.5 and y between 0 and 1, which puts it inside the left
    // column.
    EXPECT_EQ(overflow->value(), "Zone 1");  // the default target [0.25, 0.25]
    overflow->set_value("Zone 2");
    overflow->picked();
    // The choice is stored as a point, not as a zone number: x is 0.5 + 0.5 / 2 = 0.75 and y is 0
    // + 1 / 2 = 0.5.
    EXPECT_EQ(saved(f)["placement"]["overflow_target"], Json::parse("[0.75, 0.5]"));
}

TEST(SettingsView, ShortcutsCheckStoresAtOnceWithoutAnEventLayer) {
    AppFixture f("settings-shortcuts");
    f.app->show_view("settings");
    with_text<CheckButton>(page(f), "Enable Ctrl + Alt action shortcuts")->toggle();
    EXPECT_EQ(saved(f)["shortcuts"], false);
    EXPECT_EQ(f.app->notice_label(), nullptr);  // nothing registered in preview mode, nothing failed
}

TEST(SettingsView, ManageWindowsAndViewLicenceChangeTheView) {
    AppFixture f("settings-links");
    f.app->show_view("settings");
    with_text<RoundedButton>(page(f), "View licence")->invoke();
    EXPECT_EQ(f.app->view(), "licence");
    // The licence view has replaced the settings page, so it must be shown again before its next
    // button can be found.
    f.app->show_view("settings");
    with_text<RoundedButton>(page(f), "Manage windows & remembered programs")->invoke();
    EXPECT_EQ(f.app->view(), "windows");
}

TEST(SettingsView, ResetPutsTheSectionBackAndKeepsTheScrollPosition) {
    AppFixture f("settings-reset");
    f.app->show_view("settings");
    with_text<RoundedButton>(page(f), "White")->invoke();  // outline colour
    // Moves the outline thickness from 1 to 2, a change whose save is still waiting when the reset
    // is pressed. The reset has to undo it along with the colour that was already written.
    SendMessageW(all_of<Slider>(page(f))[0]->hwnd(), WM_KEYDOWN, VK_RIGHT, 0);
    f.app->page()->scroll_to_fraction(0.3);
    // Read back from the page instead of assuming 0.3, so the later comparison starts from the
    // position the page really took.
    const double before = f.app->page()->fraction();
    // The overlay card's reset button is the fourth.
    with_text<RoundedButton>(page(f), "Reset defaults", 3)->invoke();
    EXPECT_EQ(saved(f)["overlay"], defaults()["overlay"]);
    ASSERT_NE(f.app->notice_label(), nullptr);
    EXPECT_EQ(f.app->notice_label()->text(), "This section was reset to defaults.");
    EXPECT_NEAR(f.app->page()->fraction(), before, 0.02);
    EXPECT_EQ((after<RoundedEntry, Label>(page(f), "Outline colour"))->text(), "#ffb300");
}

TEST(SettingsView, ResettingAppearanceWhileLightGrayDoesNothing) {
    AppFixture f("settings-appearance");
    f.app->show_view("settings");
    const Page* shown = f.app->page();
    with_text<RoundedButton>(page(f), "Reset defaults", 0)->invoke();
    // Light Gray is already the default, so the reset must not even build the page again: the same
    // Page object is still shown, with no notice and no file written.
    EXPECT_EQ(f.app->page(), shown);
    EXPECT_EQ(f.app->notice_label(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(f.config));
}

TEST(SettingsView, ResettingBehaviorRestoresToleranceAndShortcuts) {
    // Both values start away from their defaults, so a reset that missed one of them would show.
    AppFixture f("settings-behavior", R"({"schema": 3, "snap_tolerance": 30, "shortcuts": false})");
    f.app->show_view("settings");
    with_text<RoundedButton>(page(f), "Reset defaults", 6)->invoke();
    Json file = saved(f);
    EXPECT_EQ(file["snap_tolerance"], 10);
    EXPECT_EQ(file["shortcuts"], true);
    EXPECT_EQ(f.app->notice_label()->text(), "This section was reset to defaults.");
}

// --- the key rows and the capture dialog ---

struct CaptureScript {
    // One xdotool command for each step, pressing or releasing a real key.
    std::vector<std::wstring> keys;
    // Runs after the last key while the dialog is still open. It has to close the dialog, or the
    // invoke() that opened it never returns.
    std::function<void(KeyCaptureDialog&)> finish;
    bool suspended = false;
    bool rendered_while_open = false;
    // Set when a key or the pointer could not be delivered, which tells a failure of the input
    // tool from a wrong capture.
    bool input_failed = false;
};

// Must be called before the button that opens the dialog, whose invoke() returns after the dialog
// closes; the script runs from timers meanwhile. Both f and s are captured by reference and must
// outlive it. With four keys, they go out 200, 350, 500 and 650 ms after the pointer is placed,
// and finish runs at 800 ms.
void when_capture_opens(AppFixture& f, CaptureScript& s) {
    // Shared pointers, because the timers call these functions after when_capture_opens has
    // returned.
    auto poll = std::make_shared<std::function<void()>>();
    auto step = std::make_shared<std::function<void(std::size_t)>>();
    *step = [&f, &s, step](std::size_t i) {
        // Asked for again at each step, as the dialog may have closed since the last one. In that
        // case the script ends without calling finish.
        KeyCaptureDialog* d = f.app->key_capture_dialog();
        if (!d) return;
        if (i < s.keys.size()) {
            if (!xdotool(s.keys[i])) s.input_failed = true;
            f.app->schedule(150, [step, i] { (*step)(i + 1); });
            return;
        }
        s.suspended = f.app->shell().management_suspended();
        const Page* before = f.app->page();
        f.app->render();  // refused while the dialog is open
        s.rendered_while_open = f.app->page() != before;
        // Comes last, since finish normally closes the dialog and d must not be used after that.
        s.finish(*d);
    };
    *poll = [&f, &s, poll, step] {
        KeyCaptureDialog* d = f.app->key_capture_dialog();
        if (!d || !IsWindowVisible(d->hwnd())) {
            f.app->schedule(20, [poll] { (*poll)(); });
            return;
        }
        if (!point_at(d->hwnd())) s.input_failed = true;
        f.app->schedule(200, [step] { (*step)(0); });
    };
    f.app->schedule(30, [poll] { (*poll)(); });
}

TEST(SettingsView, ChangeActivationCapturesRealKeysAndStoresThem) {
    AppFixture f("settings-capture");
    f.app->show_view("settings");
    CaptureScript s;
    // The keys overlap, so both are held at once before either is released. Left Shift and left
    // Ctrl are stored as the general codes 16 and 17, not as codes for one side.
    s.keys = {L"keydown Shift_L", L"keydown Control_L", L"keyup Control_L", L"keyup Shift_L"};
    s.finish = [](KeyCaptureDialog& d) { d.use_button().invoke(); };
    when_capture_opens(f, s);
    // The Change buttons count from 0 in page order: activation, span key, preset key, zone keys,
    // next zone, previous zone.
    with_text<RoundedButton>(page(f), "Change\xE2\x80\xA6", 0)->invoke();
    EXPECT_FALSE(s.input_failed);
    EXPECT_TRUE(s.suspended);
    EXPECT_FALSE(s.rendered_while_open);
    // Management was suspended while the dialog was open and must resume once it has closed.
    EXPECT_FALSE(f.app->shell().management_suspended());
    EXPECT_EQ(saved(f)["activation"], Json::parse("[16, 17]"));
    EXPECT_NE(with_text<Label>(page(f), "Shift + Ctrl"), nullptr);
}

TEST(SettingsView, ChangePresetKeyShowsItWithTheDigits) {
    AppFixture f("settings-capture-preset");
    f.app->show_view("settings");
    CaptureScript s;
    s.keys = {L"keydown Control_R", L"keyup Control_R"};
    s.finish = [](KeyCaptureDialog& d) { d.use_button().invoke(); };
    when_capture_opens(f, s);
    with_text<RoundedButton>(page(f), "Change\xE2\x80\xA6", 2)->invoke();
    // The right Ctrl key is stored as 17 too, the code for Ctrl on either side.
    EXPECT_EQ(saved(f)["preset_modifier"], 17);
    EXPECT_NE(with_text<Label>(page(f), "Ctrl + 1\xE2\x80\x93" "9"), nullptr);
}

TEST(SettingsView, KeyboardPlacementIsOffByDefaultAndItsKeysChangeWithTheCaptureDialog) {
    AppFixture f("settings-keyboard-placement");
    f.app->show_view("settings");
    const char* const kZone = "Shift + Ctrl + Alt + 1\xE2\x80\x93" "9";
    EXPECT_TRUE(in_order(texts_of(page(f)), {"Behavior", "Keyboard placement", "Place the active window with these keys",
                                             "Zone 1\xE2\x80\x93" "9", kZone, "Next zone",
                                             "Shift + Ctrl + Alt + Page Down", "Previous zone",
                                             "Shift + Ctrl + Alt + Page Up"}));
    CheckButton* on = with_text<CheckButton>(page(f), "Place the active window with these keys");
    ASSERT_NE(on, nullptr);
    EXPECT_FALSE(on->checked());
    on->toggle();
    EXPECT_EQ(saved(f)["keyboard_placement"], true);
    EXPECT_EQ(f.app->notice_label(), nullptr);  // nothing registered in preview mode, nothing failed

    // The second placement row: next zone.
    CaptureScript s;
    s.keys = {L"keydown Control_L", L"keydown F8", L"keyup F8", L"keyup Control_L"};
    s.finish = [](KeyCaptureDialog& d) { d.use_button().invoke(); };
    when_capture_opens(f, s);
    with_text<RoundedButton>(page(f), "Change\xE2\x80\xA6", 4)->invoke();
    EXPECT_FALSE(s.input_failed);
    EXPECT_TRUE(s.suspended);
    // 17 is Ctrl and 119 is F8. The captured pair replaces the whole default combination instead
    // of being added to it.
    EXPECT_EQ(saved(f)["next_zone_keys"], Json::parse("[17, 119]"));
    EXPECT_NE(with_text<Label>(page(f), "Ctrl + F8"), nullptr);

    // Its own reset, the eighth, turns it off and brings the default keys back.
    with_text<RoundedButton>(page(f), "Reset defaults", 7)->invoke();
    EXPECT_EQ(saved(f)["keyboard_placement"], false);
    // Shift, Ctrl, Alt and Page Down, in that order.
    EXPECT_EQ(saved(f)["next_zone_keys"], Json::parse("[16, 17, 18, 34]"));
    EXPECT_NE(with_text<Label>(page(f), "Shift + Ctrl + Alt + Page Down"), nullptr);
    EXPECT_EQ(f.app->notice_label()->text(), "This section was reset to defaults.");
}

TEST(SettingsView, ChangeSpanKeyStoresOneKeyAndResetBringsCtrlBack) {
    AppFixture f("settings-capture-span");
    f.app->show_view("settings");
    CaptureScript s;
    s.keys = {L"keydown z", L"keyup z"};
    s.finish = [](KeyCaptureDialog& d) { d.use_button().invoke(); };
    when_capture_opens(f, s);
    with_text<RoundedButton>(page(f), "Change\xE2\x80\xA6", 1)->invoke();
    EXPECT_EQ(saved(f)["span_key"], 90);
    // The running shell must use the new key as well, not just the file; 90 is the key code of Z.
    EXPECT_EQ(f.app->shell().settings().input().span_key, 90);
    EXPECT_NE(with_text<Label>(page(f), "Z"), nullptr);
    with_text<RoundedButton>(page(f), "Reset defaults", 1)->invoke();  // the drag activation's card
    EXPECT_EQ(f.app->shell().settings().input().span_key, VK_CONTROL_KEY);
    // The card's reset covers the activation keys along with the span key; 16 alone is Shift.
    EXPECT_EQ(saved(f)["activation"], Json::parse("[16]"));
}

TEST(SettingsView, ADisplayChangeClosesTheCaptureDialogWithoutStoring) {
    AppFixture f("settings-capture-displays");
    f.app->show_view("settings");
    CaptureScript s;
    s.keys = {L"keydown b", L"keyup b"};
    bool brought_forward = false;
    // Puts the focus on the Cancel button first, so finding it on the dialog itself afterwards
    // shows that show() moved it. The cancel call comes last because it closes the dialog that d
    // refers to.
    s.finish = [&f, &brought_forward](KeyCaptureDialog& d) {
        // A second launch brings the open dialog forward, not the main window.
        SetFocus(d.cancel_button().hwnd());
        f.app->show();
        brought_forward = GetFocus() == d.hwnd();
        f.app->shell().cancel_transient_views();
    };
    when_capture_opens(f, s);
    with_text<RoundedButton>(page(f), "Change\xE2\x80\xA6", 0)->invoke();
    // Starts as false, so this also fails if the script never reached finish.
    EXPECT_TRUE(brought_forward);
    EXPECT_EQ(f.app->key_capture_dialog(), nullptr);
    EXPECT_EQ(f.app->config()["activation"], Json::parse("[16]"));
    EXPECT_FALSE(std::filesystem::exists(f.config));
    // The main window must accept input again after the dialog was closed from outside, not by one
    // of its own buttons.
    EXPECT_TRUE(IsWindowEnabled(f.app->root()));
}

}  // namespace
}  // namespace tessiva::testing
