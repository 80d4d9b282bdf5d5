// The guide with the chosen keys filled in, and the licence read from the
// resource folder every time it is shown.
#include <gtest/gtest.h>

#include <fstream>

#include "app_fixture.h"
#include "page_widgets.h"
#include "ui/views/licence_view.h"

namespace tessiva::testing {
namespace {

// Looks the page up on each call, so a test that has changed the view or rendered again reads the
// current widgets and not a reference taken earlier.
const WidgetStore& page(AppFixture& f) { return f.app->page()->widgets(); }

TEST(GuideView, FillsInTheChosenKeys) {
    // The numbers are Windows virtual-key codes: 16 is Shift, 17 is Ctrl, 18 is Alt and 90 is the
    // letter Z. The expected texts below therefore say "Shift + Ctrl", "Hold Alt" and "hold Z".
    AppFixture f("guide-keys", R"({"schema": 3, "activation": [16, 17], "preset_modifier": 18, "span_key": 90})");
    f.app->show_view("guide");
    auto texts = texts_of(page(f));
    // Some literals are split before a digit, as in "\x93" "9", because a hex escape takes in
    // every hex digit that follows it; written as one literal, the 9 would become part of the
    // escape.
    EXPECT_TRUE(in_order(texts, {
        "Tessiva Guide", "Start in three steps",
        "1 \xC2\xB7 Drag a window",
        "Grab its title bar, then hold Shift + Ctrl. You can also hold the key before grabbing the window.",
        "2 \xC2\xB7 Drop into a zone",
        "The target beneath the pointer lights up. Release the mouse to fit that one window. Release the activation key, or drop outside a zone, to keep ordinary movement.",
        "3 \xC2\xB7 Switch your preset",
        "Hold Alt and press 1\xE2\x80\x93" "9. A brief preview shows the new targets. Only active Keep rules follow the new layout.",
        "Presets and your windows", "Place once or remember a program", "A priority ladder for sticky zones",
        "Automatic new-window placement", "Keep without fighting you", "Edit by grabbing the zone",
        "Desktop space and gaps", "Resize without losing the gap", "Expand and restore explicitly", "Make it yours",
        "Pause and keep running", "Displays and local data", "Leave a program alone", "Fixed-size windows",
        "While the window is hidden", "Presets in files", "Span several zones",
        "While dragging with Shift + Ctrl, hold Z over the first zone, then move to the last. Every zone inside the rectangle from one to the other lights up, and the window fills them as one: the outer gap stays, the gaps between them are covered. Let go of Z before the mouse to drop into one zone.",
        "Place from the keyboard", "Complete \xC2\xB7 maintained",
        "Version 1.0.0 supports Windows 10/11 x64. Automated geometry and native Windows checks cover the core workflows. Particular apps, elevated windows and physical multi-display setups can behave differently.",
        "Licence"}));
    EXPECT_EQ(with_text<RoundedButton>(page(f), "Reset defaults"), nullptr);
    // The press goes through the guide's own button, so this covers the link between the two views
    // as well as the button's presence.
    with_text<RoundedButton>(page(f), "Licence")->invoke();
    EXPECT_EQ(f.app->view(), "licence");
}

TEST(GuideView, KeyboardPlacementCardNamesTheChosenKeysAndWhyTheyAreOff) {
    // 17 and 92 are Ctrl and the right Windows key, which the card calls plain "Win". 122 is F11,
    // and 16 with 122 gives "Shift + F11".
    AppFixture f("guide-placement-keys",
                 R"({"schema": 3, "zone_keys": [17, 92], "next_zone_keys": [122], "previous_zone_keys": [16, 122]})");
    f.app->show_view("guide");
    // The lookup is by the label's text, so a change of wording in the card has to be made here
    // too. The settings above choose keys but do not switch placement on, and the card is expected
    // all the same.
    EXPECT_NE(with_text<Label>(page(f),
                               "Switch on Keyboard placement in Settings. Then Ctrl + Win + 1\xE2\x80\x93" "9 moves the "
                               "active window into that zone of the selected preset on the display it is on, and F11 "
                               "or Shift + F11 moves it to the next or previous zone, left to right and top to bottom, "
                               "wrapping around. A window in no zone goes to the zone nearest its centre. The move is "
                               "a drop, with the same gap and the same refusals. It is off by default: while it is on, "
                               "these keys no longer reach other apps. The default keys avoid Win + arrows and Ctrl + "
                               "Alt + arrows, which Windows and some display drivers use. Settings can change each of "
                               "them."),
              nullptr);
}

TEST(GuideView, DefaultKeysNameShift) {
    // No settings are passed, so the names in the two texts come from the defaults: Shift
    // activates and Ctrl spans.
    AppFixture f("guide-default");
    f.app->show_view("guide");
    EXPECT_NE(with_text<Label>(page(f), "Grab its title bar, then hold Shift. You can also hold the key before "
                                        "grabbing the window."),
              nullptr);
    EXPECT_NE(with_text<Label>(page(f), "While dragging with Shift, hold Ctrl over the first zone, then move to the "
                                        "last. Every zone inside the rectangle from one to the other lights up, and "
                                        "the window fills them as one: the outer gap stays, the gaps between them "
                                        "are covered. Let go of Ctrl before the mouse to drop into one zone."),
              nullptr);
}

// A program folder of its own, so its LICENSE can change.
struct OwnFolder {
    OwnFolder() {
        path = temp_folder("licence-folder");
        // The whole resource tree is copied, not just LICENSE, because the program started on this
        // folder takes its other resources from it as well.
        std::filesystem::copy(TESSIVA_RESOURCES, path / "resources", std::filesystem::copy_options::recursive);
    }
    ~OwnFolder() {
        // The error code overload keeps a failed removal from throwing out of the destructor,
        // which would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // Binary mode stores each newline as the single byte given; text mode on Windows would write
    // two, and the exact comparison with the label would then depend on the reader. The temporary
    // stream replaces the old content and is closed at the end of the statement, so the text is in
    // the file before the next read.
    void write(const std::string& text) { std::ofstream(path / "resources" / "LICENSE", std::ios::binary) << text; }
    std::filesystem::path path;
};

TEST(LicenceView, ShowsTheFileAsStoredAndReadsItEachTime) {
    // Declared before the fixture and so destroyed after it: the program is gone by the time its
    // folder is removed.
    OwnFolder folder;
    folder.write("First line\n\nThird line after a blank one.\n");
    AppFixture f("licence", "", AppFixture::Mode::preview, folder.path);
    f.app->show_view("licence");
    auto labels = all_of<Label>(page(f));
    // Fatal on a wrong count, because the lines below index the labels as heading, licence text
    // and credits.
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0]->text(), "Licence");
    // The blank line and the final newline have to survive; the text is not trimmed or split into
    // paragraphs.
    EXPECT_EQ(labels[1]->text(), "First line\n\nThird line after a blank one.\n");
    EXPECT_EQ(labels[1]->style().wrap, f.app->_px(590));
    EXPECT_EQ(labels[2]->text(), kCredits);
    // Only the file changes here, and the view stays the same. The labels are collected again
    // after rendering, since the pointers gathered above belong to the page as it was before.
    folder.write("Changed\n");
    f.app->render();
    EXPECT_EQ(all_of<Label>(page(f))[1]->text(), "Changed\n");
}

TEST(LicenceView, AnUnreadableFileKeepsThePreviousPageAndSaysWhy) {
    OwnFolder folder;
    AppFixture f("licence-missing", "", AppFixture::Mode::preview, folder.path);
    f.app->show_view("guide");
    // Kept only to compare addresses: the same page object must still be shown after the failed
    // switch.
    const Page* guide = f.app->page();
    // Removed while the guide is already showing, so the failure happens on the press of the
    // button and not at startup.
    std::filesystem::remove(folder.path / "resources" / "LICENSE");
    with_text<RoundedButton>(page(f), "Licence")->invoke();
    pump(50);
    EXPECT_EQ(f.app->page(), guide);
    // Exactly one box, and fatal otherwise, because the next line reads the first entry.
    ASSERT_EQ(f.boxes.size(), 1u);
    EXPECT_NE(f.boxes[0].text.find("LICENSE"), std::string::npos);
}

TEST(LicenceView, TheShippedLicenceReadsAsUtf8Text) {
    const std::string text = read_licence(std::filesystem::path(TESSIVA_RESOURCES) / "LICENSE");
    // Searching backwards from position 0 can only match at the very start, so this is a "begins
    // with" test. Anything left in front of the title, such as a byte order mark, makes it fail.
    EXPECT_EQ(text.rfind("Tessiva 1.0.0", 0), 0u);
}

}  // namespace
}  // namespace tessiva::testing
