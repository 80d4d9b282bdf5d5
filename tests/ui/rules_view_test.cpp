// The Windows & rules view as the real program shows it: in preview mode,
// and on Windows with the placement controller and windows of another
// process (the test window program).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "app_fixture.h"
#include "core/layout/geometry.h"
#include "shell/placement/placement_controller.h"
#include "ui/controls/check_button.h"
#include "ui/controls/label.h"
#include "ui/controls/rounded_button.h"
#include "ui/controls/rounded_field.h"
#include "ui/controls/window_list.h"
#include "ui/controls/zone_map.h"
#include "ui/views/rules_view.h"
#include "win/helper_process.h"

namespace tessiva::testing {
namespace {

using test::HelperProcess;
using test::window_spec;

// Collects what the page says, in the order its widget list holds them. Texts come from buttons,
// labels and check boxes; the rows of a WindowList and the value of a combo box are not among
// them, so tests read those from the widgets themselves.
std::vector<std::string> page_texts(App& app) {
    std::vector<std::string> out;
    for (const auto& w : app.page()->widgets().widgets()) {
        if (auto* b = dynamic_cast<RoundedButton*>(w.get())) out.push_back(b->text());
        if (auto* l = dynamic_cast<Label*>(w.get())) out.push_back(l->text());
        if (auto* c = dynamic_cast<CheckButton*>(w.get())) out.push_back(c->text());
    }
    return out;
}

// Compares whole strings, not parts of them: "2. third.exe" is found only if a widget shows
// exactly that, number included. That is how the tests check a rule's position along with its
// name.
bool has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The widgets of one class in page order, so an index can stand for a rule: with three rules,
// entry 1 of the combo boxes belongs to the second rule. The pointers belong to the page and have
// to be fetched again once it has been rebuilt.
template <class W>
std::vector<W*> widgets_of(App& app) {
    std::vector<W*> out;
    for (const auto& w : app.page()->widgets().widgets())
        if (auto* typed = dynamic_cast<W*>(w.get())) out.push_back(typed);
    return out;
}

// `nth` counts from 0 among buttons with this exact text. The && leaves it untouched for other
// texts: asking for "Up" with nth 1, the first "Up" compares 1 with 0 and lowers it to 0, and the
// second "Up" is returned. Too few matches give nullptr, which some tests use to show that a
// button is absent.
RoundedButton* button(App& app, const std::string& text, int nth = 0) {
    for (auto* b : widgets_of<RoundedButton>(app))
        if (b->text() == text && nth-- == 0) return b;
    return nullptr;
}

// Counts like button() above. Because the whole text must match, "Keep in zone" does not match the
// longer kKeepText of the placing card, so index 0 is the first rule's box.
CheckButton* check(App& app, const std::string& text, int nth = 0) {
    for (auto* c : widgets_of<CheckButton>(app))
        if (c->text() == text && nth-- == 0) return c;
    return nullptr;
}

// Reads in binary so that the bytes are compared as they were written, with no line-end
// conversion. A file that cannot be opened gives an empty string.
std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The three escaped bytes are an em dash in UTF-8. The space after them has to stay outside the
// escape: a hex escape runs on as long as hex digits follow, and the "c" of "correct" is one.
const char* const kKeepText = "Keep in zone \xE2\x80\x94 correct the program if it moves itself";

// In preview mode the page still opens and the view exists, but it has no window list, so
// window_list() must be null. Tests that use the list therefore need the native mode.
TEST(RulesViewPreview, ShowsOnlyTheFirstCardWithItsNote) {
    AppFixture f("rules-preview");
    f.app->show_view("windows");
    auto texts = page_texts(*f.app);
    EXPECT_TRUE(has(texts, "Windows & rules"));
    EXPECT_TRUE(has(texts, "Choose a window and its destination. Remember it only if you want to."));
    EXPECT_TRUE(has(texts, "Visible windows"));
    EXPECT_TRUE(has(texts, "Open-window control is available on Windows."));
    EXPECT_FALSE(has(texts, "Remembered programs"));
    EXPECT_FALSE(has(texts, "Place window"));
    EXPECT_TRUE(widgets_of<WindowList>(*f.app).empty());
    ASSERT_NE(f.app->current_view<RulesView>(), nullptr);
    EXPECT_EQ(f.app->current_view<RulesView>()->window_list(), nullptr);
}

// Looks for the button without calling show_view first, so it also relies on the program starting
// on the home page.
TEST(RulesViewPreview, TheHomeButtonLeadsHere) {
    AppFixture f("rules-home-link");
    ASSERT_NE(button(*f.app, "Windows & rules"), nullptr);
    button(*f.app, "Windows & rules")->invoke();
    EXPECT_EQ(f.app->view(), "windows");
    EXPECT_NE(f.app->current_view<RulesView>(), nullptr);
}

// Settings with a four-zone preset without margins or gaps, automatic
// placement off, and the given rules.
std::string settings_with(const std::string& rules = "[]") {
    // `rules` is pasted in as raw JSON, so it must be a complete array. The zones run row by row:
    // zone 1 is top left, 2 top right, 3 bottom left, 4 bottom right. Their centres are what
    // remembered targets are compared with, for instance (0.25, 0.75) for zone 3.
    return R"({"schema": 3, "selected": "Quadrants", "slots": ["Quadrants", null, null, null, null, null, null, null, null],
              "placement": {"enabled": false, "overflow_target": [0.25, 0.25]},
              "program_rules": )" + rules + R"(,
              "layouts": {"Quadrants": {"zones": [{"x":0,"y":0,"w":0.5,"h":0.5},{"x":0.5,"y":0,"w":0.5,"h":0.5},
                                                   {"x":0,"y":0.5,"w":0.5,"h":0.5},{"x":0.5,"y":0.5,"w":0.5,"h":0.5}],
                                         "margins": {"left":0,"right":0,"top":0,"bottom":0}, "gap": 0}}})";
}

// The program on Windows with two test windows of another process, opened
// before it so that they are never placed automatically, on the rules view.
struct NativeScene {
    explicit NativeScene(const std::string& name, const std::string& rules = "[]")
        : helper({L"--window", window_spec(L"Rules One", L"x=1200;y=600;w=400;h=300"), L"--window",
                  window_spec(L"Rules Two", L"x=1250;y=650;w=400;h=300")},
                 2),
          f(name, settings_with(rules), AppFixture::Mode::native) {
        // The handles are looked up once and kept, so a test can still measure or close a window
        // after its row has left the list.
        one = helper.find(L"Rules One");
        two = helper.find(L"Rules Two");
        f.app->show_view("windows");
        pump(50);
    }
    // Dereferences the current view, so it may be called only while the rules page is showing.
    // list() also needs the native mode. Neither result should be kept across a rebuild of the
    // page, which makes a new list.
    RulesView& view() { return *f.app->current_view<RulesView>(); }
    WindowList& list() { return *view().window_list(); }
    // The row of a window, by its title.
    std::optional<std::size_t> row_of(const std::string& title) {
        // Searches for part of the row's text because a row holds the program's name before the
        // title. The result is empty when no row matches, which the closing tests wait for.
        auto texts = list().texts();
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (texts[i].find(title) != std::string::npos) return i;
        return std::nullopt;
    }
    // Selects as a user would, with a click in the middle of the row. With row 3, top row 1 and a
    // row height of 20, y is 2 * 20 + 10 = 50. Nothing is scrolled first, so the row must already
    // be in view. A failed ASSERT leaves this helper but not the test that called it.
    void select(const std::string& title) {
        auto row = row_of(title);
        ASSERT_TRUE(row) << title;
        const int y = static_cast<int>(*row - list().top_row()) * list().row_height() + list().row_height() / 2;
        SendMessageW(list().list_hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, y));
        SendMessageW(list().list_hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(20, y));
    }
    // `zone` counts from 0 while the page counts from 1, so choose_zone(1) is shown as "Zone 2".
    // The choice is made by the press alone; no button-up is sent. An index beyond the layout
    // throws from at().
    void choose_zone(std::size_t zone) {
        const MapBox box = view().map()->boxes().at(zone);
        SendMessageW(view().map()->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON,
                     MAKELPARAM(static_cast<int>(box.centre_x()), static_cast<int>(box.centre_y())));
    }
    // Works out the expected rectangle from the monitor's work area, scale and current layout
    // instead of asking the view, so a placement is checked against the geometry code. The index
    // counts from 0 here too.
    Rect target(std::size_t zone) {
        const DisplayRecord display = f.app->shell().monitor();
        return targets(display.work, f.app->shell().layout(), false, display.scale).at(zone);
    }
    // Turns the window's screen edges into position and size, the form target() returns, so the
    // two can be compared directly.
    Rect rect_of(HWND hwnd) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return Rect{double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top)};
    }
    std::string status() { return view().status_line()->text(); }

    // The order of these members matters. Members are built in the order they are declared, so the
    // helper's windows are open before the program starts; the other way round, they would appear
    // as new windows to a running program. Destruction runs in reverse, so the program goes before
    // the helper.
    HelperProcess helper;
    AppFixture f;
    HWND one = nullptr;
    HWND two = nullptr;
};

// Nothing is clicked here: the first row, the ready status and "Zone 1" are what the page chooses
// by itself when it opens.
TEST(RulesView, ListsTheOtherProgramsWindowsAndSelectsTheFirst) {
    NativeScene s("rules-list");
    ASSERT_NE(s.view().window_list(), nullptr);
    ASSERT_TRUE(s.row_of("Rules One"));
    ASSERT_TRUE(s.row_of("Rules Two"));
    EXPECT_EQ(s.list().texts()[*s.row_of("Rules One")], "test_window_program \xC2\xB7 Rules One");
    EXPECT_EQ(s.list().selected(), 0u);
    EXPECT_EQ(s.status(), "Ready to place this window.");
    EXPECT_EQ(s.view().destination_line()->text(), "Zone 1");
    auto texts = page_texts(*s.f.app);
    EXPECT_TRUE(has(texts, "Remembered programs"));
    EXPECT_TRUE(has(texts, "No remembered programs yet. Place a window with Remember enabled to add one."));
}

TEST(RulesView, PlacingOnceMovesTheWindowIntoTheChosenZone) {
    NativeScene s("rules-place-once");
    s.select("Rules Two");
    s.choose_zone(1);
    EXPECT_EQ(s.view().destination_line()->text(), "Zone 2");
    button(*s.f.app, "Place window")->invoke();
    EXPECT_EQ(s.rect_of(s.two), s.target(1));
    const std::string placed = "Placed \u201cRules Two\u201d in zone 2.";
    EXPECT_EQ(s.status(), placed);
    // Remember was left unticked, so the placement must leave no rule behind.
    EXPECT_TRUE(s.f.app->config()["program_rules"].empty());
    // Quiet refreshes keep saying so, with the window still selected.
    pump(1600);
    EXPECT_EQ(s.status(), placed);
    EXPECT_EQ(s.list().selected(), s.row_of("Rules Two"));
    // Another window selected reads its own status; back again, the sentence.
    s.select("Rules One");
    EXPECT_EQ(s.status(), "Ready to place this window.");
    s.select("Rules Two");
    EXPECT_EQ(s.status(), placed);
}

// Keep is stored as a field of a remembered rule, so it cannot hold without Remember. Ticking Keep
// turns both on, and unticking Remember turns both off.
TEST(RulesView, KeepSetsRememberAndClearingRememberClearsKeep) {
    NativeScene s("rules-coupling");
    CheckButton* remember = check(*s.f.app, "Remember for this program");
    CheckButton* keep = check(*s.f.app, kKeepText);
    ASSERT_TRUE(remember && keep);
    keep->toggle();
    EXPECT_TRUE(keep->checked());
    EXPECT_TRUE(remember->checked());
    remember->toggle();
    EXPECT_FALSE(remember->checked());
    EXPECT_FALSE(keep->checked());
}

// The rectangle is taken before pausing and compared at the end, so the test shows both that the
// user is told why and that the window stayed put.
TEST(RulesView, PlacingWhilePausedShowsANoticeAndMovesNothing) {
    NativeScene s("rules-paused");
    const Rect before = s.rect_of(s.one);
    s.f.app->shell().pause();
    s.select("Rules One");
    s.choose_zone(3);
    button(*s.f.app, "Place window")->invoke();
    ASSERT_NE(s.f.app->notice_label(), nullptr);
    EXPECT_EQ(s.f.app->notice_label()->text(), "Resume management before placing a window.");
    EXPECT_EQ(s.rect_of(s.one), before);
}

TEST(RulesView, RememberAddsTheProgramAtTheBottomAndRendersThePage) {
    NativeScene s("rules-remember",
                  R"([{"program": "c:\\apps\\other.exe", "name": "other.exe", "target": [0.75, 0.25], "keep": false, "enabled": true}])");
    s.select("Rules One");
    s.choose_zone(2);
    check(*s.f.app, "Remember for this program")->toggle();
    // Kept only to compare addresses after the page is rebuilt; it must not be dereferenced then.
    WindowList* before = s.view().window_list();
    button(*s.f.app, "Place window")->invoke();
    EXPECT_EQ(s.rect_of(s.one), s.target(2));
    const Json& rules = s.f.app->config()["program_rules"];
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[1]["name"], "test_window_program");
    // The rule stores a point rather than a zone number: zone 3 starts at (0, 0.5) and is 0.5 wide
    // and high, so its centre is (0.25, 0.75).
    EXPECT_EQ(rules[1]["target"], Json::array({0.25, 0.75}));
    EXPECT_EQ(rules[1]["keep"], false);
    // The page was built again: a new list, and the new rule is the second.
    EXPECT_NE(s.view().window_list(), before);
    auto texts = page_texts(*s.f.app);
    EXPECT_TRUE(has(texts, "1. other.exe"));
    EXPECT_TRUE(has(texts, "2. test_window_program"));
    // It says what was done, and the window and its zone stay chosen.
    EXPECT_EQ(s.status(), "Placed \u201cRules One\u201d in zone 3 and remembered its program.");
    EXPECT_EQ(s.list().selected(), s.row_of("Rules One"));
    EXPECT_EQ(s.view().destination_line()->text(), "Zone 3");
    EXPECT_FALSE(check(*s.f.app, "Remember for this program")->checked()) << "the check boxes start afresh";
    // Saved at once.
    EXPECT_NE(slurp(s.f.config).find("test_window_program"), std::string::npos);
}

TEST(RulesView, TheClosedWindowsRowGivesWayToTheFirstRow) {
    NativeScene s("rules-closed");
    s.select("Rules Two");
    EXPECT_EQ(s.list().selected(), s.row_of("Rules Two"));
    // A count of how often the list was filled. If it stays the same over the refreshes below, the
    // rows were left alone, not cleared and put back with the same selection.
    const int fills = s.list().fills();
    // Quiet refreshes keep the list, its selection and its scroll.
    pump(1600);
    EXPECT_EQ(s.list().fills(), fills);
    EXPECT_EQ(s.list().selected(), s.row_of("Rules Two"));
    s.helper.close_window(s.two);
    // The other process closes its window in its own time and the list notices at a later refresh,
    // so the test pumps messages until the row is gone, for at most five seconds.
    EXPECT_TRUE(test::pump_until([&] { return !s.row_of("Rules Two"); }, std::chrono::seconds(5)));
    EXPECT_EQ(s.list().selected(), 0u);
    EXPECT_EQ(s.status(), "Ready to place this window.");
}

TEST(RulesView, WithNoWindowLeftTheListIsEmptyAndAsksForOne) {
    NativeScene s("rules-empty");
    s.helper.close_window(s.one);
    s.helper.close_window(s.two);
    EXPECT_TRUE(test::pump_until([&] { return !s.row_of("Rules One") && !s.row_of("Rules Two"); },
                                 std::chrono::seconds(5)));
    // Wine's own system tray window stays on a bare display; the view sees
    // the controller's latest list, so that list is emptied as no window open
    // would leave it.
    auto* controller = dynamic_cast<PlacementController*>(s.f.app->shell().services.assignments);
    ASSERT_NE(controller, nullptr);
    controller->snapshots.clear();
    // Called directly, with no pumping after the clear, so that no timer or message of this thread
    // can fill the snapshots again before the view reads them.
    s.view().refresh();
    EXPECT_EQ(s.list().count(), 0u);
    EXPECT_EQ(s.list().selected(), std::nullopt);
    EXPECT_EQ(s.status(), "Select a window, then click its destination.");
    button(*s.f.app, "Place window")->invoke();
    ASSERT_NE(s.f.app->notice_label(), nullptr);
    EXPECT_EQ(s.f.app->notice_label()->text(), "Select an open window first.");
}

TEST(RulesView, TheRefreshEndsWithThePage) {
    NativeScene s("rules-timer");
    EXPECT_TRUE(s.view().refresh_pending());
    // Taken while the rules page is showing, because s.view() goes through the current view. The
    // checks after show_view("home") rely on the view object outliving its page.
    RulesView& view = s.view();
    s.f.app->show_view("home");
    EXPECT_FALSE(view.refresh_pending());
    EXPECT_EQ(view.window_list(), nullptr);
    // Leaves time for a refresh that was still under way to run; if it scheduled itself again, the
    // check below would see it.
    pump(800);
    EXPECT_FALSE(view.refresh_pending());
}

// The third target is not the centre of a zone. (0.9, 0.1) lies in the top right quarter of the
// four-zone preset, so its rule has to show "Zone 2".
const char* const kThreeRules = R"([
  {"program": "c:\\apps\\first.exe", "name": "first.exe", "target": [0.25, 0.25], "keep": true, "enabled": true},
  {"program": "c:\\apps\\second.exe", "name": "second.exe", "target": [0.75, 0.75], "keep": false, "enabled": true},
  {"program": "c:\\apps\\third.exe", "name": "third.exe", "target": [0.9, 0.1], "keep": false, "enabled": false}])";

// Three rules give two "Up" and two "Down" buttons, since the first rule has no "Up" and the last
// no "Down". "Up" number 0 therefore belongs to the second rule, while "Enabled" number 0 belongs
// to the first.
TEST(RulesView, RulesInPriorityOrderWithUpMissingFirstAndDownMissingLast) {
    NativeScene s("rules-order", kThreeRules);
    auto texts = page_texts(*s.f.app);
    EXPECT_TRUE(has(texts, "1. first.exe"));
    EXPECT_TRUE(has(texts, "c:\\apps\\second.exe"));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Up"), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Down"), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Reapply"), 3);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Remove"), 3);
    auto combos = widgets_of<RoundedCombobox>(*s.f.app);
    ASSERT_EQ(combos.size(), 3u);
    EXPECT_EQ(combos[0]->value(), "Zone 1");
    EXPECT_EQ(combos[1]->value(), "Zone 4");
    EXPECT_EQ(combos[2]->value(), "Zone 2");
    EXPECT_EQ(combos[0]->values(), (std::vector<std::string>{"Zone 1", "Zone 2", "Zone 3", "Zone 4"}));
    EXPECT_FALSE(check(*s.f.app, "Enabled", 2)->checked());
    EXPECT_TRUE(check(*s.f.app, "Keep in zone", 0)->checked());
}

// The order goes from first, second, third to first, third, second after "Up"; to third, first,
// second after "Down"; and to first, second after "Remove". Buttons are looked up anew at each
// step because the page is rendered again.
TEST(RulesView, UpDownAndRemoveSaveAndRenderAgain) {
    NativeScene s("rules-move", kThreeRules);
    button(*s.f.app, "Up", 1)->invoke();  // the third rule's
    // Bound once and read after each step, so the test relies on the edits changing this array in
    // place.
    const Json& rules = s.f.app->config()["program_rules"];
    EXPECT_EQ(rules[1]["name"], "third.exe");
    EXPECT_TRUE(has(page_texts(*s.f.app), "2. third.exe"));
    button(*s.f.app, "Down", 0)->invoke();  // the first rule's
    EXPECT_EQ(rules[0]["name"], "third.exe");
    EXPECT_EQ(rules[1]["name"], "first.exe");
    button(*s.f.app, "Remove", 0)->invoke();
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0]["name"], "first.exe");
    EXPECT_TRUE(has(page_texts(*s.f.app), "1. first.exe"));
    EXPECT_EQ(slurp(s.f.config).find("third.exe"), std::string::npos) << "saved at once";
}

// Moving a rule with the keyboard: the focus goes with the rule, to the same
// button while the rule can go further that way, else to the other one.
TEST(RulesView, AfterUpOrDownTheFocusFollowsTheMovedRule) {
    NativeScene s("rules-move-focus", kThreeRules);
    SetForegroundWindow(s.f.app->root());
    const Json& rules = s.f.app->config()["program_rules"];
    // Sends a real key press to a focused button, since the focus is meant to follow the rule only
    // when it was on the button pressed. Callers pass a pointer fetched just before, as each move
    // renders the rules again.
    auto press = [&](RoundedButton* b) {
        ASSERT_NE(b, nullptr);
        SetFocus(b->hwnd());
        SendMessageW(b->hwnd(), WM_KEYDOWN, VK_RETURN, 0);  // as the keyboard does
        pump(20);
    };
    press(s.view().rule_buttons()[0].down);  // first.exe to the middle
    EXPECT_EQ(rules[1]["name"], "first.exe");
    EXPECT_EQ(GetFocus(), s.view().rule_buttons()[1].down->hwnd());
    press(s.view().rule_buttons()[1].down);  // and to the bottom, where it has no Down
    EXPECT_EQ(rules[2]["name"], "first.exe");
    ASSERT_EQ(s.view().rule_buttons()[2].down, nullptr);
    EXPECT_EQ(GetFocus(), s.view().rule_buttons()[2].up->hwnd());
    press(s.view().rule_buttons()[2].up);
    EXPECT_EQ(rules[1]["name"], "first.exe");
    EXPECT_EQ(GetFocus(), s.view().rule_buttons()[1].up->hwnd());
    press(s.view().rule_buttons()[1].up);  // to the top, where it has no Up
    EXPECT_EQ(rules[0]["name"], "first.exe");
    EXPECT_EQ(GetFocus(), s.view().rule_buttons()[0].down->hwnd());
    // From code, with the focus elsewhere, the focus stays where it is.
    SetFocus(button(*s.f.app, "Place window")->hwnd());
    s.view().rule_buttons()[0].down->invoke();
    // Compared by text and not by handle, so the check still holds if rendering again has given
    // the button a new window.
    EXPECT_EQ(window_text(GetFocus()), "Place window");
}

TEST(RulesView, EnabledKeepAndDestinationChangeTheRuleWithoutMovingWindows) {
    NativeScene s("rules-edit", kThreeRules);
    const Rect before = s.rect_of(s.one);
    check(*s.f.app, "Enabled", 1)->toggle();
    EXPECT_EQ(s.f.app->config()["program_rules"][1]["enabled"], false);
    check(*s.f.app, "Keep in zone", 1)->toggle();
    EXPECT_EQ(s.f.app->config()["program_rules"][1]["keep"], true);
    auto combos = widgets_of<RoundedCombobox>(*s.f.app);
    // Setting the value and then calling picked() stands in for a user's choice from the
    // drop-down. Zone 2 is stored as its centre, (0.75, 0.25).
    combos[1]->set_value("Zone 2");
    combos[1]->picked();
    EXPECT_EQ(s.f.app->config()["program_rules"][1]["target"], Json::array({0.75, 0.25}));
    ASSERT_NE(s.f.app->notice_label(), nullptr);
    EXPECT_EQ(s.f.app->notice_label()->text(), "Destination remembered. Reapply to move currently open windows.");
    EXPECT_NE(slurp(s.f.config).find("0.25"), std::string::npos);
    EXPECT_EQ(s.rect_of(s.one), before);
}

// Three stages: placing with Remember creates the rule and moves the first window to zone 1,
// picking "Zone 4" changes the rule alone, and Reapply moves the windows. The second window was
// never placed by hand, but it belongs to the same program, so the rule takes it along.
TEST(RulesView, ANewDestinationMovesNoWindowUntilReapply) {
    NativeScene s("rules-reapply");
    s.select("Rules One");
    s.choose_zone(0);
    check(*s.f.app, "Remember for this program")->toggle();
    button(*s.f.app, "Place window")->invoke();
    ASSERT_EQ(s.rect_of(s.one), s.target(0));
    EXPECT_EQ(button(*s.f.app, "Up"), nullptr) << "one rule: neither Up";
    EXPECT_EQ(button(*s.f.app, "Down"), nullptr) << "nor Down";
    const Rect two_before = s.rect_of(s.two);
    auto combos = widgets_of<RoundedCombobox>(*s.f.app);
    ASSERT_EQ(combos.size(), 1u);
    EXPECT_EQ(combos[0]->value(), "Zone 1");
    combos[0]->set_value("Zone 4");
    combos[0]->picked();
    EXPECT_EQ(s.rect_of(s.one), s.target(0));
    EXPECT_EQ(s.rect_of(s.two), two_before);
    button(*s.f.app, "Reapply")->invoke();
    EXPECT_EQ(s.rect_of(s.one), s.target(3));
    EXPECT_EQ(s.rect_of(s.two), s.target(3)) << "windows of one program share a destination";
}

}  // namespace
}  // namespace tessiva::testing

namespace tessiva::testing {
namespace {

TEST(RulesView, AProgramCanBeLeftAloneAndTakenBackFromTheList) {
    NativeScene s("rules-left-alone");
    s.select("Rules Two");
    pump(50);
    ASSERT_NE(button(*s.f.app, "Never place this program automatically"), nullptr);
    button(*s.f.app, "Never place this program automatically")->invoke();
    pump(50);
    // A copy, so the entry can still be compared with the page's texts after later changes to the
    // setting.
    const std::vector<std::string> listed = s.f.app->settings().texts(Setting::never_place);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_NE(listed[0].find("test_window_program.exe"), std::string::npos) << listed[0];
    EXPECT_TRUE(has(page_texts(*s.f.app), listed[0]));
    EXPECT_NE(slurp(s.f.config).find("never_place"), std::string::npos) << "saved at once";
    // The same program twice is listed once.
    s.select("Rules One");
    pump(50);
    button(*s.f.app, "Never place this program automatically")->invoke();
    // Both test windows come from one executable, so leaving the second one alone names a program
    // that is already listed.
    EXPECT_EQ(s.f.app->settings().texts(Setting::never_place).size(), 1u);
    // Removed, it is placed automatically again.
    button(*s.f.app, "Remove")->invoke();
    pump(50);
    EXPECT_TRUE(s.f.app->settings().texts(Setting::never_place).empty());
    EXPECT_TRUE(has(page_texts(*s.f.app), "No program is left alone."));
}

}  // namespace
}  // namespace tessiva::testing
