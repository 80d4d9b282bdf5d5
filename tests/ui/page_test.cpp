// The page mechanism, themes, keyboard and start-up failures.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "app_fixture.h"
#include "core/settings/settings_document.h"
#include "core/settings/settings_file.h"
#include "ui/main_window/page_scroll.h"
#include "ui/views/view.h"

namespace tessiva::testing {
namespace {

// Checks the wheel and reveal arithmetic as plain functions first, then a whole app run through
// its fixture: scrolling, focus, session end, themes, keys, painting and start-up. Wheel and key
// input is handed straight to the app's message filter or sent to a window, so its effect can be
// checked at once; pumping is for work left in the queue. The tests of failing start-ups construct
// the app directly, because its constructor is expected to throw.
TEST(PageScroll, WheelUnitsTruncateTowardZero) {
    EXPECT_EQ(wheel_units(120), -1);
    // Half a notch gives 0 in both directions. Rounding down instead would turn one of the two
    // into a whole unit.
    EXPECT_EQ(wheel_units(60), 0);
    EXPECT_EQ(wheel_units(-60), 0);
    EXPECT_EQ(wheel_units(-240), 2);
}

TEST(PageScroll, SmallTouchpadDeltasAddUpToWholeUnits) {
    struct Case {
        std::vector<int> deltas;
        std::vector<int> units;  // scrolled after each delta
    };
    // In the second row the fourth -30 completes 120 and gives 1 with nothing left over. In the
    // fourth row the 90 is dropped at the first -60, so two of them make a unit; kept, the sum
    // would only reach -30. In the last row -130 leaves -10, which the -110 completes.
    const Case cases[] = {
        {{40, 40, 40}, {0, 0, -1}},                 // three thirds of a notch
        {{-30, -30, -30, -30, -30}, {0, 0, 0, 1, 0}},
        {{100, 100, 100}, {0, -1, -1}},             // the rest carries over: 200 is one and 80, then 180
        {{90, -60, -60}, {0, 0, 1}},                // turning back drops what had gathered
        {{360}, {-3}},                              // a wheel notch burst stays whole
        {{-130, -110}, {1, 1}},
    };
    for (const Case& c : cases) {
        // One for each case, since it carries the rest of a notch from call to call.
        WheelAccumulator wheel;
        std::vector<int> got;
        for (int delta : c.deltas) got.push_back(wheel.add(delta));
        EXPECT_EQ(got, c.units) << ::testing::PrintToString(c.deltas);
    }
}

TEST(Page, TouchpadDeltasScrollOnceAWholeNotchGathered) {
    AppFixture f("page-touchpad");
    SetWindowPos(f.app->root(), nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
    pump(50);
    Page* page = f.app->page();
    // Without something to scroll the offset would stay 0 and the first check would pass by
    // accident.
    ASSERT_GT(page->body_height(), page->visible_height());
    // Taken after the resize, because the size of a unit depends on the visible height.
    const int unit = unit_pixels(page->visible_height());
    // The wheel delta travels in the high word. The cast keeps the bits of the negative number,
    // which are read back as signed.
    MSG step{f.app->root(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-30)), 0};
    // Three steps gather -90, short of the 120 a unit needs; the next one completes it.
    for (int i = 0; i < 3; ++i) f.app->pre_translate(step);
    EXPECT_EQ(page->offset(), 0);
    f.app->pre_translate(step);
    EXPECT_EQ(page->offset(), unit);
    // Eight more steps gather -240, two further units on top of the first.
    for (int i = 0; i < 8; ++i) f.app->pre_translate(step);
    EXPECT_EQ(page->offset(), 3 * unit);
}

// The numbers are the control's top and bottom, then the current offset and the visible height.
// Above the view the result is 100 - 8 = 92, below it 640 + 8 - 300 = 348. For a top of 4 the same
// sum gives -4, which is held at 0.
TEST(PageScroll, RevealKeepsEightPixels) {
    // Above the view: scrolled so the control sits 8 px below the top.
    EXPECT_EQ(reveal_offset(100, 130, 200, 300, 2000), 92);
    // Below the view: its bottom 8 px above the bottom.
    EXPECT_EQ(reveal_offset(600, 640, 200, 300, 2000), 348);
    // In view: nothing.
    EXPECT_EQ(reveal_offset(250, 280, 200, 300, 2000), std::nullopt);
    // Never above the top.
    EXPECT_EQ(reveal_offset(4, 30, 50, 300, 2000), 0);
}

TEST(Page, WheelScrollsWholeUnitsAndReRenderKeepsPosition) {
    AppFixture f("page-scroll");
    // A short window makes the home page scroll.
    SetWindowPos(f.app->root(), nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
    pump(50);
    Page* page = f.app->page();
    ASSERT_GT(page->body_height(), page->visible_height());
    int unit = unit_pixels(page->visible_height());
    MSG small{f.app->root(), WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0};
    f.app->pre_translate(small);
    EXPECT_EQ(page->offset(), 0);
    MSG down{f.app->root(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0};
    f.app->pre_translate(down);
    // The turn of direction drops the 60 gathered before. Were it kept, -240 would shrink to -180
    // and scroll one unit only.
    EXPECT_EQ(page->offset(), 2 * unit);
    double fraction = page->fraction();
    f.app->render();
    pump(50);
    // The same view is built again in place, on the same page.
    EXPECT_EQ(f.app->page(), page);
    EXPECT_NEAR(f.app->page()->fraction(), fraction, 0.01);
    // Another view starts at the top.
    f.app->show_view("guide");
    EXPECT_EQ(f.app->page()->offset(), 0);
}

// The keyboard focus is on a control of the current page.
bool focus_on_page(App& app) {
    HWND focus = GetFocus();
    // IsChild is false for the surface itself, so the focus has to be on a control inside it.
    return focus && app.page() && IsChild(app.page()->surface_hwnd(), focus);
}

// A view of two buttons, standing in for a view with controls.
class TwoButtonView final : public View {
public:
    explicit TwoButtonView(App& app) : app_(app) {}
    void build(Container& body) override {
        first = &app_._button(body, "First", [] {});
        body.column.add(*first, Align::left);
        body.column.add(app_._button(body, "Second", [] {}), Align::left);
    }
    // Null until the view is built, and set again by each build; the view does not own the button.
    RoundedButton* first = nullptr;

private:
    App& app_;
};

TEST(Focus, AfterEveryRenderAControlOfTheNewPageHasIt) {
    AppFixture f("focus-render");
    SetForegroundWindow(f.app->root());
    SetActiveWindow(f.app->root());
    pump(50);
    // GetFocus only tells something useful while this window is active, so the test stops here
    // otherwise.
    ASSERT_EQ(GetActiveWindow(), f.app->root());
    // The same view again: the control in the same place of the focus order.
    auto order = f.app->focus_order();
    // The first four places belong to the header's themes, so place 6 lies on the page.
    ASSERT_GT(order.size(), 6u);
    SetFocus(order[6]);
    f.app->render();
    pump(50);
    // Fetched again, because the rule is about the place in the order and not about a particular
    // window.
    order = f.app->focus_order();
    EXPECT_EQ(GetFocus(), order[6]);
    // Another view (the clicked button is gone with its page): its first control.
    TwoButtonView* spacing = nullptr;
    f.app->register_view("spacing", [&](ViewContext&) -> std::unique_ptr<View> {
        auto view = std::make_unique<TwoButtonView>(*f.app);
        // The factory gives the view away, so this plain pointer is the test's only way to reach
        // its button afterwards.
        spacing = view.get();
        return view;
    });
    for (const auto& w : f.app->page()->widgets().widgets())
        if (auto* b = dynamic_cast<RoundedButton*>(w.get()); b && b->text() == "Spacing") {
            SetFocus(b->hwnd());
            // The action leaves the view whose widgets are being walked, so the loop must end
            // right after it.
            b->invoke();
            break;
        }
    pump(50);
    ASSERT_EQ(f.app->view(), "spacing");
    ASSERT_NE(spacing, nullptr);
    EXPECT_TRUE(focus_on_page(*f.app));
    EXPECT_EQ(GetFocus(), spacing->first->hwnd());
}

TEST(Focus, TabAndEscapeWorkWhicheverKindOfKeyMessageBringsThem) {
    AppFixture f("focus-keys");
    f.app->show_view("guide");
    pump(20);
    SetFocus(f.app->root());  // nothing focused: keys come as system keys
    // The 1 is the repeat count. Bit 29 is clear, which means Alt is not held although this is a
    // system key message.
    MSG tab{f.app->root(), WM_SYSKEYDOWN, VK_TAB, 1};
    EXPECT_TRUE(f.app->pre_translate(tab));
    EXPECT_NE(GetFocus(), f.app->root());
    MSG escape{f.app->root(), WM_SYSKEYDOWN, VK_ESCAPE, 1};
    EXPECT_TRUE(f.app->pre_translate(escape));
    EXPECT_EQ(f.app->view(), "home");
    // With Alt held the system keeps its own keys (Alt+Tab, Alt+Escape).
    f.app->show_view("guide");
    // Bit 29 set means Alt is down. Returning false leaves the message to the system, and the view
    // stays.
    MSG alt_escape{f.app->root(), WM_SYSKEYDOWN, VK_ESCAPE, static_cast<LPARAM>(1 | (1 << 29))};
    EXPECT_FALSE(f.app->pre_translate(alt_escape));
    EXPECT_EQ(f.app->view(), "guide");
}

TEST(SessionEnd, APendingChangeIsWrittenWhenWindowsAsksAndTheEndQuits) {
    AppFixture f("session-end");
    edit_settings(f.app->shell(), [&](Json& d) { d["theme"] = "gray"; });
    f.app->settings().save_later();
    // Shows that the change is still only pending; had it been written already, the check after
    // the message would prove nothing.
    ASSERT_NE(load_config(f.config).value("theme", std::string()), "gray");
    EXPECT_EQ(SendMessageW(f.app->root(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    EXPECT_EQ(load_config(f.config)["theme"], "gray");
    // Agreeing to the end is not the end: another program may still refuse, so the app has to keep
    // running.
    EXPECT_TRUE(f.app->running());
    // A session end that was cancelled after all changes nothing.
    SendMessageW(f.app->root(), WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    EXPECT_TRUE(f.app->running());
    edit_settings(f.app->shell(), [&](Json& d) { d["theme"] = "black"; });
    f.app->settings().save_later();
    // This time no question comes first, so the end message itself has to write the pending change
    // before the app stops.
    SendMessageW(f.app->root(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_FALSE(f.app->running());
    EXPECT_EQ(load_config(f.config)["theme"], "black");
}

TEST(Page, ShowViewWithTheCurrentViewDoesNothing) {
    AppFixture f("page-same-view");
    Page* page = f.app->page();
    f.app->show_view("home");
    EXPECT_EQ(f.app->page(), page);
}

TEST(Theme, PickerSwitchesRebuildsAndSaves) {
    AppFixture f("theme-switch");
    EXPECT_EQ(f.app->frame()->theme, "light-gray");
    ThemePicker* picker = f.app->frame()->picker;
    ASSERT_EQ(picker->buttons().size(), 4u);
    // The button's text and the stored key differ: "Dark" is saved as "gray".
    EXPECT_EQ(picker->buttons()[2]->text(), "Dark");
    picker->buttons()[2]->invoke();
    pump(50);
    EXPECT_EQ(f.app->theme, "gray");
    EXPECT_EQ(f.app->frame()->theme, "gray");
    // Compared with the loaded interface data, so a changed colour there does not break the test.
    EXPECT_EQ(f.app->palette_values().BG, f.app->interface["themes"]["gray"]["page"]);
    EXPECT_EQ(load_config(f.config)["theme"], "gray");
    EXPECT_EQ(f.home()->preset_buttons().size(), 9u);
}

TEST(Keyboard, TabReachesEveryControlInReadingOrder) {
    AppFixture f("tab-order");
    auto order = f.app->focus_order();
    std::vector<std::string> texts;
    for (HWND h : order) texts.push_back(window_text(h));
    // Four themes, nine presets and at least five more make 18, which keeps the fixed places below
    // within range.
    ASSERT_GE(texts.size(), 4u + 9u + 5u);
    // Header themes first, then the page, then the footer.
    EXPECT_EQ(texts[0], "Light");
    EXPECT_EQ(texts[3], "Pitch Black / OLED");
    EXPECT_EQ(texts[4], "1");
    EXPECT_EQ(texts[12], "9");
    EXPECT_EQ(texts[13], "Edit preset");
    EXPECT_EQ(texts.back(), "Settings");
    EXPECT_EQ(texts[texts.size() - 3], "Quit");
    // Tab and Shift+Tab move along it, wrapping.
    SetForegroundWindow(f.app->root());
    SetFocus(order[4]);
    f.app->focus_next(false);
    EXPECT_EQ(GetFocus(), order[5]);
    f.app->focus_next(true);
    // From place 5 two steps back lead to 3, out of the page and into the header.
    f.app->focus_next(true);
    EXPECT_EQ(GetFocus(), order[3]);
    SetFocus(order.back());
    f.app->focus_next(false);
    EXPECT_EQ(GetFocus(), order.front());
}

TEST(Keyboard, ReturnActivatesAFocusedButton) {
    AppFixture f("return-key");
    SetForegroundWindow(f.app->root());
    SetFocus(f.home()->expand_button()->hwnd());
    EXPECT_TRUE(f.home()->expand_button()->focused());
    // Sent to the button's own window, so the button itself has to handle the key, not the app's
    // message filter.
    SendMessageW(f.home()->expand_button()->hwnd(), WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_NE(f.app->notice_label(), nullptr);
    EXPECT_EQ(f.app->notice_label()->text(), "Preview mode: window control is available on Windows.");
}

TEST(Hover, RedrawsOnlyTheHoveredButton) {
    AppFixture f("hover");
    pump(50);
    // Counts are taken after the first pump, when the page's initial painting is over.
    std::vector<std::pair<RoundedButton*, int>> before;
    for (const auto& w : f.app->page()->widgets().widgets())
        if (auto* b = dynamic_cast<RoundedButton*>(w.get())) before.push_back({b, b->paints()});
    RoundedButton* target = f.home()->preset_buttons()[3];  // on screen, so it paints
    SendMessageW(target->hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    pump(30);
    EXPECT_TRUE(target->hovered());
    for (auto [b, paints] : before) {
        // Exactly one more paint for the target also rules out drawing it twice for one hover.
        if (b == target)
            EXPECT_EQ(b->paints(), paints + 1);
        else
            EXPECT_EQ(b->paints(), paints) << b->text();
    }
}

TEST(Startup, UnreadableSettingsShowTheBoxAndLeaveTheFile) {
    auto dir = temp_folder("bad-settings");
    const std::string q = "\xE2\x80\x9C", p = "\xE2\x80\x9D";
    const std::string first = "Your saved settings could not be loaded. They have been left unchanged.\n\n";
    // The broken text is 23 characters long with its last space, so its early end is reported at
    // column 24.
    struct Case {
        std::string name;
        std::optional<std::string> text;  // nothing: a folder of that name
        std::string error;
    } cases[] = {
        {"broken.json", "{\"schema\": 3, \"theme\": ", "The settings file is not valid JSON: it ends early at line 1, column 24."},
        {"twice.json", R"({"schema": 3, "layouts": {"Work": {}, "Work": {}}})",
         "The settings file names the preset " + q + "Work" + p + " twice."},
        {"folder.json", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto config = dir / c.name;
        const std::string path = settings_path_text(config);
        // Binary mode keeps the bytes exact for the comparison below. The temporary stream closes
        // at the end of its statement, so the file is complete before the app reads it.
        if (c.text)
            std::ofstream(config, std::ios::binary) << *c.text;
        else
            std::filesystem::create_directories(config);
        std::vector<RecordedBox> boxes;
        App::Options options;
        options.program_folder = program_folder();
        // Stands in for the real box, which would wait for a click; it records what would be shown
        // and answers OK.
        options.message_box = [&](HWND, const std::string& title, const std::string& text, UINT) {
            boxes.push_back({title, text});
            return IDOK;
        };
        try {
            App app(config, true, options);
            // Records the failure without leaving the test, so the remaining checks and cases
            // still run.
            ADD_FAILURE() << "start-up should fail";
        } catch (const StartupFailure& failure) {
            EXPECT_EQ(failure.exit_code, 1);
            // Tells whoever catches it that the user has seen the message, so it need not be shown
            // again.
            EXPECT_TRUE(failure.already_shown);
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, "Tessiva");
        // The file is named once: after the error, unless the error names it.
        if (c.text)
            EXPECT_EQ(boxes[0].text, first + c.error + "\n\nThe settings file is " + q + path + p + ".");
        else
            EXPECT_EQ(boxes[0].text, first + "The settings path " + q + path + p + " names a folder, not a file.");
        if (c.text) {
            std::stringstream content;
            content << std::ifstream(config, std::ios::binary).rdbuf();
            EXPECT_EQ(content.str(), *c.text);
        } else {
            EXPECT_TRUE(std::filesystem::is_directory(config));
        }
        // A start that fails must not leave a main window behind.
        EXPECT_EQ(FindWindowW(L"TessivaMain", nullptr), nullptr);
    }
}

TEST(Startup, MissingInterfaceFileFails) {
    auto dir = temp_folder("no-interface");
    App::Options options;
    // This folder is never created, so no interface file can be found from it.
    options.program_folder = dir / "bin" / "x";
    try {
        App app(dir / "settings.json", true, options);
        FAIL() << "start-up should fail";
    } catch (const StartupFailure& failure) {
        EXPECT_STREQ(failure.what(), "The shared interface file is missing. Reinstall Tessiva.");
        EXPECT_EQ(failure.exit_code, 1);
        // Unlike with unreadable settings, no box was shown, so telling the user is left to the
        // catcher.
        EXPECT_FALSE(failure.already_shown);
    }
}

TEST(Startup, MainWindowSizeAndCentre) {
    AppFixture f("size");
    RECT client{};
    GetClientRect(f.app->root(), &client);
    int px720 = f.app->_px(720), px810 = f.app->_px(810);
    // The scaled size is held within a work area of 1920 by 1040 less a margin. A scaled height of
    // 810 fits, while 1620 would be held to 1040 - 64 = 976.
    EXPECT_EQ(client.right, std::min(px720, 1920 - 32));
    EXPECT_EQ(client.bottom, std::min(px810, 1040 - 64));
    RECT outer{};
    GetWindowRect(f.app->root(), &outer);
    // 960 and 520 are the middle of that work area; one pixel is allowed because halving an odd
    // sum rounds.
    EXPECT_NEAR((outer.left + outer.right) / 2, 960, 1);
    EXPECT_NEAR((outer.top + outer.bottom) / 2, 520, 1);
    // Closing hides (minimises without a tray icon), it does not quit.
    SendMessageW(f.app->root(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(f.app->running());
}

}  // namespace
}  // namespace tessiva::testing
