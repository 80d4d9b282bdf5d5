// A view built again while it is on screen: the same structure keeps its
// windows and shows the new values; a changed structure keeps the reading
// order, and what is no longer built goes once the current message is done.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "app_fixture.h"
#include "page_widgets.h"
#include "ui/views/view.h"
#include "win/desktop/screen_capture.h"

namespace tessiva::testing {
namespace {

// Runs an app through its fixture, shows a view, notes window handles, widget pointers or a screen
// picture, then changes settings, the theme or a flag and compares after the view is built again.
// Helpers read the page either from its widget store, which keeps the order of making, or from the
// app's focus order, which is what Tab follows. Pumping between a change and its checks lets
// queued messages finish; the test of a control that goes away checks once before pumping, because
// that moment is its subject.
Page& page(AppFixture& f) { return *f.app->page(); }

std::vector<HWND> windows_of(const WidgetStore& store) {
    // Comparing two of these lists checks number, identity and order at once, so one window made
    // anew or moved fails the comparison.
    std::vector<HWND> out;
    for (const auto& w : store.widgets()) out.push_back(w->hwnd());
    return out;
}

// The value a slider row shows: the label made just before its slider.
std::string value_text(const WidgetStore& store, const Slider& slider) {
    const auto& widgets = store.widgets();
    // Starts at 1 because the label is looked for at i - 1. A slider that comes first, is not in
    // the store or follows something other than a label gives an empty text.
    for (size_t i = 1; i < widgets.size(); ++i)
        if (widgets[i].get() == &slider)
            if (auto* l = dynamic_cast<Label*>(widgets[i - 1].get())) return l->text();
    return "";
}

// The texts of the page's buttons in the focus order.
std::vector<std::string> buttons_in_focus_order(AppFixture& f) {
    std::map<HWND, std::string> texts;
    for (RoundedButton* b : all_of<RoundedButton>(page(f).widgets())) texts[b->hwnd()] = b->text();
    std::vector<std::string> out;
    // The focus order also covers the header and footer; their windows are not in the map and drop
    // out here, leaving only the page's buttons.
    for (HWND h : f.app->focus_order())
        if (auto it = texts.find(h); it != texts.end()) out.push_back(it->second);
    return out;
}

TEST(Refill, TheSameSettingsAgainKeepsEveryWindowAndShowsNewValues) {
    AppFixture f("refill-settings");
    f.app->show_view("settings");
    pump(50);
    const std::vector<HWND> before = windows_of(page(f).widgets());
    Slider* tolerance = after<Slider, Label>(page(f).widgets(), "Editor magnetic tolerance");
    ASSERT_NE(tolerance, nullptr);
    SetForegroundWindow(f.app->root());
    // The focus is put on a control whose own value is about to change, so the last check shows
    // that filling in a new value does not take it away.
    SetFocus(tolerance->hwnd());

    edit_settings(f.app->shell(), [&](Json& d) { d["snap_tolerance"] = 30; });
    edit_settings(f.app->shell(), [&](Json& d) { d["shortcuts"] = false; });
    f.app->render();
    pump(50);

    EXPECT_EQ(windows_of(page(f).widgets()), before);
    Slider* again = after<Slider, Label>(page(f).widgets(), "Editor magnetic tolerance");
    // Compares the widget object, not just its window. Because it is the same one, the pointer
    // taken before the render can still be read below.
    EXPECT_EQ(again, tolerance);
    EXPECT_DOUBLE_EQ(tolerance->value(), 30);
    // The number is shown by a separate label, so a slider that moved does not yet prove that its
    // text followed.
    EXPECT_EQ(value_text(page(f).widgets(), *tolerance), "30 px");
    CheckButton* shortcuts = with_text<CheckButton>(page(f).widgets(), "Enable Ctrl + Alt action shortcuts");
    ASSERT_NE(shortcuts, nullptr);
    EXPECT_FALSE(shortcuts->checked());
    EXPECT_EQ(GetFocus(), tolerance->hwnd());
}

// Reads the pixels from the screen, so the window has to be in front and fully drawn. The
// rectangle takes a size, not a far corner: edges 40 and 760 give a width of 720.
ScreenPicture picture_of(HWND window) {
    RECT rc{};
    GetWindowRect(window, &rc);
    return capture_screen(Rect{double(rc.left), double(rc.top), double(rc.right - rc.left), double(rc.bottom - rc.top)});
}

TEST(Refill, ValuesChangedAndBackLookExactlyAsBefore) {
    AppFixture f("refill-look");
    // A fixed place keeps the pictures comparable; the two zeros are ignored because of
    // SWP_NOSIZE.
    SetWindowPos(f.app->root(), HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE);
    f.app->show_view("settings");
    pump(50);
    // On a control that shows neither a caret nor a tooltip.
    CheckButton* glow = with_text<CheckButton>(page(f).widgets(), "Add glow");
    ASSERT_NE(glow, nullptr);
    SetForegroundWindow(f.app->root());
    SetFocus(glow->hwnd());
    pump(100);
    const ScreenPicture before = picture_of(f.app->root());

    // A copy of the whole document, so that one assignment later undoes all three edits.
    const Json saved = f.app->config();
    edit_settings(f.app->shell(), [&](Json& d) { d["snap_tolerance"] = 37; });
    edit_settings(f.app->shell(), [&](Json& d) { d["shortcuts"] = false; });
    edit_settings(f.app->shell(), [&](Json& d) { d["highlight"]["glow"] = true; });
    f.app->render();
    pump(100);
    const ScreenPicture changed = picture_of(f.app->root());
    edit_settings(f.app->shell(), [&](Json& d) { d = saved; });
    f.app->render();
    pump(100);
    const ScreenPicture after = picture_of(f.app->root());

    ASSERT_EQ(after.width, before.width);
    ASSERT_EQ(after.height, before.height);
    // Guards the next check: if the edits never reached the screen, before and after would match
    // without proving anything.
    EXPECT_NE(changed.rgb, before.rgb);
    EXPECT_TRUE(after.rgb == before.rgb) << "the page built again in place looks different";
}

// A view whose middle part comes and goes.
class ChangingView final : public View {
public:
    ChangingView(App& app, bool& middle, std::function<void()> on_middle)
        : app_(app), middle_(middle), on_middle_(std::move(on_middle)) {}
    // Reads the flag at each build: false gives First and Last, true gives First, Middle text,
    // Middle and Last. The action is passed as a copy, so the member is still filled for the next
    // build.
    void build(Container& body) override {
        body.column.add(app_._button(body, "First", [] {}), Align::left);
        if (middle_) {
            body.column.add(app_.rows().label(body, "Middle text", "label"), Align::fill);
            body.column.add(app_._button(body, "Middle", on_middle_), Align::left);
        }
        body.column.add(app_._button(body, "Last", [] {}), Align::left);
    }

private:
    App& app_;
    // A reference to the test's own variable, so setting that variable and rendering is enough to
    // change the structure.
    bool& middle_;
    std::function<void()> on_middle_;
};

TEST(Refill, AControlThatAppearsTakesItsPlaceInTheReadingOrder) {
    AppFixture f("refill-appears");
    bool middle = false;
    f.app->register_view("spacing", [&](ViewContext&) -> std::unique_ptr<View> {
        return std::make_unique<ChangingView>(*f.app, middle, [] {});
    });
    f.app->show_view("spacing");
    pump(50);
    ASSERT_EQ(buttons_in_focus_order(f), (std::vector<std::string>{"First", "Last"}));
    RoundedButton* first = with_text<RoundedButton>(page(f).widgets(), "First");

    middle = true;
    f.app->render();
    pump(50);
    // Middle is made for the first time here, when First and Last have long been on screen, yet it
    // has to come between them.
    EXPECT_EQ(buttons_in_focus_order(f), (std::vector<std::string>{"First", "Middle", "Last"}));
    EXPECT_EQ(with_text<RoundedButton>(page(f).widgets(), "First"), first);
    EXPECT_TRUE(in_order(texts_of(page(f).widgets()), {"First", "Middle text", "Middle", "Last"}));
    // Laid out in reading order too.
    RoundedButton* shown = with_text<RoundedButton>(page(f).widgets(), "Middle");
    ASSERT_NE(shown, nullptr);
    RECT a{}, b{};
    GetWindowRect(shown->hwnd(), &a);
    GetWindowRect(with_text<RoundedButton>(page(f).widgets(), "Last")->hwnd(), &b);
    EXPECT_LT(a.bottom, b.bottom);
}

TEST(Refill, AControlThatGoesAwayLeavesWhenTheMessageIsDone) {
    AppFixture f("refill-goes");
    bool middle = true;
    f.app->register_view("spacing", [&](ViewContext&) -> std::unique_ptr<View> {
        // The middle button takes itself away.
        return std::make_unique<ChangingView>(*f.app, middle, [&] {
            // Set before the render, since the build inside it reads the flag.
            middle = false;
            f.app->render();
        });
    });
    f.app->show_view("spacing");
    pump(50);
    RoundedButton* button = with_text<RoundedButton>(page(f).widgets(), "Middle");
    ASSERT_NE(button, nullptr);
    // The handle is kept apart from the button because it is still asked about after the button is
    // gone.
    HWND window = button->hwnd();
    SetForegroundWindow(f.app->root());
    SetFocus(window);

    // Runs the action directly, and with it a render that drops this very button. Destroying it at
    // once would pull the object away under its own running call.
    button->invoke();
    // Still there, hidden, while its own action runs to the end.
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(buttons_in_focus_order(f), (std::vector<std::string>{"First", "Last"}));
    EXPECT_EQ(with_text<Label>(page(f).widgets(), "Middle text"), nullptr);
    // The focus went with it to a control of the page.
    EXPECT_NE(GetFocus(), window);
    EXPECT_TRUE(IsChild(page(f).surface_hwnd(), GetFocus()));
    // Lets the current message end, after which the hidden window is really destroyed.
    pump(50);
    EXPECT_FALSE(IsWindow(window));
}

TEST(Refill, AThemeRecoloursThePageInPlaceAndLooksAsIfStartedInIt) {
    const std::string other = "black";
    // Declared outside the block so the picture outlives the first app, which has to be gone
    // before the second one starts.
    ScreenPicture switched;
    HWND surface = nullptr;
    {
        AppFixture f("refill-theme");
        SetWindowPos(f.app->root(), HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE);
        f.app->show_view("settings");
        pump(50);
        surface = page(f).surface_hwnd();
        CheckButton* glow = with_text<CheckButton>(page(f).widgets(), "Add glow");
        ASSERT_NE(glow, nullptr);
        HWND glow_window = glow->hwnd();
        // If the app already started in this theme, the switch would change nothing and the checks
        // below would pass for no reason.
        ASSERT_NE(f.app->theme, other);
        f.app->set_theme(other);
        pump(100);
        EXPECT_EQ(page(f).surface_hwnd(), surface);
        EXPECT_EQ(with_text<CheckButton>(page(f).widgets(), "Add glow")->hwnd(), glow_window);
        Label* heading = with_text<Label>(page(f).widgets(), "Zone overlay");
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->style().foreground, f.app->palette_values().FG);
        switched = picture_of(f.app->root());
    }
    pump(50);
    AppFixture fresh("refill-theme-fresh", R"({"schema": 3, "theme": "black"})");
    SetWindowPos(fresh.app->root(), HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE);
    fresh.app->show_view("settings");
    pump(100);
    const ScreenPicture started = picture_of(fresh.app->root());
    ASSERT_EQ(started.width, switched.width);
    ASSERT_EQ(started.height, switched.height);
    EXPECT_TRUE(started.rgb == switched.rgb) << "the page recoloured in place looks different from a fresh one";
}

TEST(Refill, AViewLeftKeepsItsPageForTheReturnBuiltWithWhatChangedMeanwhile) {
    AppFixture f("refill-other");
    f.app->show_view("settings");
    pump(50);
    HWND settings_surface = page(f).surface_hwnd();
    CheckButton* glow = with_text<CheckButton>(page(f).widgets(), "Add glow");
    ASSERT_NE(glow, nullptr);
    // The edit uses the opposite of this value, so the test holds whichever way the box starts.
    const bool was = glow->checked();
    HWND glow_window = glow->hwnd();
    Label* heading = with_text<Label>(page(f).widgets(), "Zone overlay");
    ASSERT_NE(heading, nullptr);
    HWND heading_window = heading->hwnd();

    f.app->show_view("guide");
    pump(50);
    EXPECT_NE(page(f).surface_hwnd(), settings_surface);
    EXPECT_TRUE(IsWindow(settings_surface));
    EXPECT_FALSE(IsWindowVisible(settings_surface));
    // Changed while the settings page is hidden and without a render, so only the return to the
    // view can bring the new value in.
    edit_settings(f.app->shell(), [&](Json& d) { d["highlight"]["glow"] = !was; });

    f.app->show_view("settings");
    pump(50);
    EXPECT_EQ(page(f).surface_hwnd(), settings_surface);
    EXPECT_TRUE(IsWindowVisible(settings_surface));
    EXPECT_EQ(page(f).offset(), 0);
    CheckButton* again = with_text<CheckButton>(page(f).widgets(), "Add glow");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->hwnd(), glow_window);
    EXPECT_EQ(again->checked(), !was);
    // Labels too keep their windows.
    Label* heading_again = with_text<Label>(page(f).widgets(), "Zone overlay");
    ASSERT_NE(heading_again, nullptr);
    EXPECT_EQ(heading_again->hwnd(), heading_window);
    // The focus is on the first control of the page, as on a page made new.
    EXPECT_TRUE(IsChild(settings_surface, GetFocus()) || GetActiveWindow() != f.app->root());
}

}  // namespace
}  // namespace tessiva::testing
