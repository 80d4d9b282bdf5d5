// The home view as the real controls show it in preview mode.
#include <gtest/gtest.h>

#include <algorithm>

#include "app_fixture.h"
#include "control_host.h"
#include "shell/shell_test_access.h"
#include "ui/controls/label.h"
#include "ui/controls/preview_canvas.h"

namespace tessiva::testing {
namespace {

// Texts of the page's visible controls, in window order.
std::vector<std::string> page_texts(App& app) {
    std::vector<std::string> out;
    for (const auto& w : app.page()->widgets().widgets()) {
        // Only buttons and labels contribute a text; other kinds of widget, such as the preview
        // canvas, are passed over.
        if (auto* b = dynamic_cast<RoundedButton*>(w.get())) out.push_back(b->text());
        if (auto* l = dynamic_cast<Label*>(w.get())) out.push_back(l->text());
    }
    return out;
}

// Gives the position of the first match. A missing text is reported but does not stop the test,
// and the result is then the size of the list: with 30 texts it is 30, so the texts checked after
// it are reported as out of order too.
size_t index_of(const std::vector<std::string>& texts, const std::string& text) {
    auto it = std::find(texts.begin(), texts.end(), text);
    EXPECT_NE(it, texts.end()) << "missing: " << text;
    return static_cast<size_t>(it - texts.begin());
}

TEST(HomeView, ShowsTheListedContentInOrder) {
    AppFixture f("home-order");
    auto texts = page_texts(*f.app);
    std::vector<std::string> expected = {
        "Tessiva", "Your windows. Your space.", "Complete \xC2\xB7 maintained \xC2\xB7 v1.0.0", "Presets", "1", "2",
        "9", "1 \xC2\xB7 My workspace", "Edit preset", "Spacing", "Duplicate", "Rename", "Delete",
        "Drag. Hold. Drop.", "Drag a window while holding Shift. Drop it in a zone to fit.",
        "Alt + 1\xE2\x80\x93" "9 switches presets and briefly previews the zones. Only active Keep rules follow the switch.",
        "Windows & rules", "Placed windows", "0 placed windows. Drag any window away to release it.",
        "Expand placed windows", "Pause", "Restore original positions",
        "Keep Tessiva running. Closing this window leaves it in the tray; Quit stops it."};
    // Each text must stand no earlier than the one before it. The expected list is a selection, so
    // controls between two entries, such as slots 3 to 8, do not matter.
    size_t last = 0;
    for (const auto& text : expected) {
        size_t at = index_of(texts, text);
        EXPECT_GE(at, last) << text << " is out of order";
        last = at;
    }
    // No "Restore saved preset…" without an archive.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Restore saved preset\xE2\x80\xA6"), 0);
}

// A label's height as its current text needs it at its current width.
int needed_height(Label& label) { return label.natural(label.width()).height; }

TEST(HomeView, TextsChangedInPlaceAreMeasuredAgainAndTheCountFollowsClosedWindows) {
    AppFixture f("home-relayout");
    // Makes the window narrow enough that the long name below has to wrap. The flags keep its
    // position and stacking, so the zeros and the null handle are ignored.
    SetWindowPos(f.app->root(), nullptr, 0, 0, 560, 700, SWP_NOMOVE | SWP_NOZORDER);
    pump(50);
    Label* title = f.home()->preset_title();
    // The height before the change is the yardstick for the later comparison, so it is first
    // required to be the height the label really needs.
    const int one_line = title->height();
    ASSERT_EQ(one_line, needed_height(*title));

    // An 80-character name, selected in place.
    const std::string name = "Quarterly planning workspace with the reference documents and the team chat open";
    ASSERT_EQ(name.size(), 80u);
    // Slots count from 0 in the settings and from 1 on screen: index 1 is shown as slot 2, hence
    // the "2" in the expected title.
    edit_settings(f.app->shell(), [&](Json& config) {
        config["layouts"][name] = config["layouts"]["My workspace"];
        config["slots"][1] = name;
        config["selected"] = name;
    });
    // The label pointer taken before the change is read again afterwards, so the update has to
    // alter the existing label; a rebuilt page would leave the pointer dangling.
    f.app->update_preset_ui();
    EXPECT_EQ(title->text(), "2 \xC2\xB7 " + name);
    EXPECT_GT(title->height(), one_line);
    EXPECT_EQ(title->height(), needed_height(*title));

    // Placed windows come and go; the status follows, also when one closes.
    Shell& shell = f.app->shell();
    // 101 and 102 are made-up window handles entered straight into the shell's records, so no real
    // windows are needed. Nothing announces such an entry, which is why the status is refreshed by
    // hand below.
    ShellTestAccess::managed(shell).set(101, Rect{0, 0, 400, 300});
    ShellTestAccess::managed(shell).set(102, Rect{400, 0, 400, 300});
    f.app->update_window_ui();
    Label* status = f.home()->status_text();
    EXPECT_EQ(status->text(), "2 placed windows. Drag any window away to release it.");
    // No refresh call follows this one: forgetting a window has to update the status by itself.
    // Going from two to one also switches the wording from "windows" to "window".
    shell.forget_window(101, true);
    EXPECT_EQ(status->text(), "1 placed window. Drag any window away to release it.");
    EXPECT_EQ(status->height(), needed_height(*status));
}

TEST(HomeView, SlotButtonsMarkTheSelectedSlot) {
    // The selection is stored by name. "Work" is the third entry of the slots, so slot 3 is the
    // one to be marked, although slot 2 is empty.
    AppFixture f("home-slots",
                 R"({"schema": 3, "selected": "Work", "slots": ["My workspace", null, "Work", null, null, null, null, null, null],
                     "layouts": {"My workspace": {"zones": [{"x":0,"y":0,"w":1,"h":1}], "margins": {"left":0,"right":0,"top":0,"bottom":0}, "gap": 0},
                                 "Work": {"zones": [{"x":0,"y":0,"w":0.5,"h":1},{"x":0.5,"y":0,"w":0.5,"h":1}], "margins": {"left":0,"right":0,"top":0,"bottom":0}, "gap": 0}}})");
    const auto& slots = f.home()->preset_buttons();
    ASSERT_EQ(slots.size(), 9u);
    // Every slot keeps its bare number; the selected one is marked by its look.
    auto marked = [&] {
        // Collects every marked slot, numbered from 1, so that two marks at once or none at all
        // fail the comparison as clearly as a wrong one.
        std::vector<int> out;
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(slots[i]->text(), std::to_string(i + 1));
            if (slots[i]->selected()) out.push_back(i + 1);
        }
        return out;
    };
    EXPECT_EQ(marked(), std::vector<int>{3});
    EXPECT_EQ(f.home()->preset_title()->text(), "3 \xC2\xB7 Work");
    // Filled in the text colour, where the others show the card's surface.
    const COLORREF text = colorref(f.app->palette_values().FG), card = colorref(f.app->palette_values().CARD);
    // Samples one pixel 3 px from the left edge at half height, to read the fill and not the
    // number.
    auto fill_of = [](RoundedButton* b) { return client_pixel(b->hwnd(), 3, b->height() / 2); };
    EXPECT_LE(colour_distance(fill_of(slots[2]), text), 24);
    // Index 4 is slot 5, which holds no preset. The colours are compared by distance, so small
    // differences in drawing do not fail the test.
    EXPECT_LE(colour_distance(fill_of(slots[4]), card), 24);
    // Choosing slot 1 selects it and saves at once.
    slots[0]->invoke();
    EXPECT_EQ(marked(), std::vector<int>{1});
    EXPECT_LE(colour_distance(fill_of(slots[0]), text), 24);
    // The slot that loses the selection has to be repainted as well as the one that gains it.
    EXPECT_LE(colour_distance(fill_of(slots[2]), card), 24);
    EXPECT_EQ(f.app->config()["selected"], "My workspace");
    // Focused, the selected slot shows a ring of the card colour inside its fill.
    SetForegroundWindow(f.app->root());
    SetFocus(slots[0]->hwnd());
    pump(20);
    // Two points are read down the middle of the button. At a scale of 1 they lie on rows 3 and 6:
    // the first falls on the ring, the second just past its 2 px, where the fill must show again.
    // The ring has a wider tolerance than the fill.
    const int inset = f.app->_px(3);
    EXPECT_LE(colour_distance(client_pixel(slots[0]->hwnd(), slots[0]->width() / 2, inset), card), 60);
    EXPECT_LE(colour_distance(client_pixel(slots[0]->hwnd(), slots[0]->width() / 2, inset + f.app->_px(2) + 1), text), 24);
}

TEST(HomeView, PreviewShowsTheFourDefaultZonesNumbered) {
    AppFixture f("home-preview");
    // Gives the canvas time to draw; the draw count and the labels below are only there after a
    // paint.
    pump(150);
    ASSERT_NE(f.home()->preview(), nullptr);
    EXPECT_GE(f.home()->preview()->draws(), 1);
    std::vector<std::string> numbers;
    for (const auto& l : f.home()->preview()->labels()) numbers.push_back(l.text);
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST(HomeView, PreviewModeAnswersExpandAndEdit) {
    AppFixture f("home-preview-answers");
    auto texts_before = page_texts(*f.app);
    f.home()->expand_button()->invoke();
    ASSERT_NE(f.app->notice_label(), nullptr);
    EXPECT_EQ(f.app->notice_label()->text(), "Preview mode: window control is available on Windows.");
    // If the button were missing, nothing would be pressed and the notice would still carry the
    // Expand text, so the last expectation covers that case. The loop runs on after the press, so
    // the press must leave this page's widgets in place.
    for (const auto& w : f.app->page()->widgets().widgets())
        if (auto* b = dynamic_cast<RoundedButton*>(w.get()); b && b->text() == "Edit preset") b->invoke();
    ASSERT_NE(f.app->notice_label(), nullptr);
    EXPECT_EQ(f.app->notice_label()->text(), "The desktop editor runs on Windows.");
}

TEST(HomeView, HomeLinkOnlyAwayFromHome) {
    AppFixture f("home-link");
    // The link belongs to the frame and not to the page, so it exists on the home view too and is
    // hidden there.
    EXPECT_FALSE(IsWindowVisible(f.app->frame()->home->hwnd()));
    f.app->show_view("guide");
    EXPECT_TRUE(IsWindowVisible(f.app->frame()->home->hwnd()));
    RECT link{}, main{};
    GetWindowRect(f.app->frame()->home->hwnd(), &link);
    GetWindowRect(f.app->root(), &main);
    RECT client{};
    GetClientRect(f.app->root(), &client);
    POINT origin{0, 0};
    ClientToScreen(f.app->root(), &origin);
    // The link's rectangle is in screen coordinates, so the client area's left edge is subtracted.
    // A link from 700 to 800 with the client area starting at 500 has its centre at 250, the
    // middle of a client area 500 wide. The tolerance of 1 covers the halving of odd widths.
    int centre = (link.left + link.right) / 2 - origin.x;
    EXPECT_NEAR(centre, (client.right - client.left) / 2, 1);
    // Escape goes back home.
    MSG esc{f.app->frame()->home->hwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
    // The message is handed over directly and not posted, so no message loop is needed. True means
    // the key was used up here and must not be dispatched further.
    EXPECT_TRUE(f.app->pre_translate(esc));
    EXPECT_EQ(f.app->view(), "home");
    EXPECT_FALSE(IsWindowVisible(f.app->frame()->home->hwnd()));
}

}  // namespace
}  // namespace tessiva::testing
