// The keyboard focus comes back to the control that opened a dialog: the
// name dialog, the Delete question, an error box, the key-capture dialog and
// the colour chooser, each confirmed and cancelled. Windows focuses the
// owner window itself when it is active again; Wine is more lenient. The
// recorded message boxes put the focus on the owner as Windows does (the
// owner is enabled then); Wine refuses the focus to a disabled owner, so
// for the dialogs that is shown by the counterpart table, which also covers
// an opener that a new page replaced.
#include <gtest/gtest.h>

#include <functional>

#include "app_fixture.h"
#include "control_host.h"
#include "ui/controls/colour_control.h"
#include "ui/controls/focus_return.h"
#include "ui/dialogs/key_capture_dialog.h"
#include "ui/dialogs/modal_dialog.h"
#include "win/common/text_conversion.h"

namespace tessiva::testing {
namespace {

const char* const kTwoPresets = R"({"schema": 3, "selected": "My workspace",
  "slots": ["My workspace", "Work", null, null, null, null, null, null, null],
  "layouts": {"My workspace": {"zones": [{"x":0,"y":0,"w":1,"h":1}], "margins": {"left":0,"right":0,"top":0,"bottom":0}, "gap": 0},
              "Work": {"zones": [{"x":0,"y":0,"w":0.5,"h":1},{"x":0.5,"y":0,"w":0.5,"h":1}], "margins": {"left":0,"right":0,"top":0,"bottom":0}, "gap": 0}}})";

std::string class_of(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return narrow(name);
}

RoundedButton* page_button(App& app, const std::string& text) {
    for (const auto& w : app.page()->widgets().widgets())
        if (auto* b = dynamic_cast<RoundedButton*>(w.get()); b && b->text() == text) return b;
    return nullptr;
}

// Calls `act` every 20 ms, from inside whatever modal loop runs, until it
// returns true.
void keep_trying(App& app, std::function<bool()> act) {
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [&app, act, attempt] {
        if (!act()) app.schedule(20, [attempt] { (*attempt)(); });
    };
    app.schedule(20, [attempt] { (*attempt)(); });
}

struct Case {
    const char* name;
    const char* view;
    // Focuses the opener and returns it.
    std::function<HWND(AppFixture&)> focus_opener;
    // Opens the dialog (returns when it has closed).
    std::function<void(AppFixture&, HWND opener)> open;
    // Ends the dialog from inside it; true once done.
    std::function<bool(AppFixture&)> close;
    int box_answer = IDOK;
};

HWND focus_button(AppFixture& f, const std::string& text) {
    RoundedButton* b = page_button(*f.app, text);
    if (!b) return nullptr;
    SetFocus(b->hwnd());
    return b->hwnd();
}

// The name dialog, ended by Escape or by Return on a new name.
bool end_name_dialog(AppFixture& f, bool confirm) {
    ModalDialog* d = f.app->active_dialog();
    if (!d || !IsWindowVisible(d->hwnd())) return false;
    for (const auto& w : d->widgets().widgets())
        if (auto* entry = dynamic_cast<RoundedEntry*>(w.get())) {
            if (confirm) entry->set_text("Renamed");
            PostMessageW(entry->entry(), WM_KEYDOWN, confirm ? VK_RETURN : VK_ESCAPE, 0);
        }
    return true;
}

bool end_key_capture(AppFixture& f, bool confirm) {
    KeyCaptureDialog* d = f.app->key_capture_dialog();
    if (!d || !IsWindowVisible(d->hwnd())) return false;
    if (confirm) {
        // K pressed and released, then Enter uses it.
        PostMessageW(d->hwnd(), WM_KEYDOWN, 'K', 0);
        PostMessageW(d->hwnd(), WM_KEYUP, 'K', 0xC0000001);
        PostMessageW(d->hwnd(), WM_KEYDOWN, VK_RETURN, 0);
    } else {
        d->cancel_button().invoke();
    }
    return true;
}

bool end_chooser(bool confirm) {
    HWND chooser = FindWindowW(nullptr, ColourChooser::kTitle);
    if (!chooser || !IsWindowVisible(chooser)) return false;
    PostMessageW(chooser, WM_COMMAND, confirm ? IDOK : IDCANCEL, 0);
    return true;
}

std::vector<Case> cases() {
    auto press = [](AppFixture&, HWND opener) { static_cast<RoundedButton*>(Widget::from(opener))->invoke(); };
    auto colour_entry = [](AppFixture& f) -> HWND {
        // The first colour row's entry ("Inside colour").
        for (const auto& w : f.app->page()->widgets().widgets())
            if (auto* e = dynamic_cast<RoundedEntry*>(w.get()); e && e->text().rfind("#", 0) == 0) {
                SetFocus(e->entry());
                return e->entry();
            }
        return nullptr;
    };
    auto refused_colour = [](AppFixture& f, HWND entry) {
        SetWindowTextW(entry, L"not a colour");
        SendMessageW(entry, WM_KEYDOWN, VK_RETURN, 0);
    };
    return {
        {"name dialog cancelled", "home", [](AppFixture& f) { return focus_button(f, "Rename"); }, press,
         [](AppFixture& f) { return end_name_dialog(f, false); }},
        {"name dialog confirmed", "home", [](AppFixture& f) { return focus_button(f, "Rename"); }, press,
         [](AppFixture& f) { return end_name_dialog(f, true); }},
        {"Delete answered No", "home", [](AppFixture& f) { return focus_button(f, "Delete"); }, press, nullptr,
         IDNO},
        {"Delete answered Yes", "home", [](AppFixture& f) { return focus_button(f, "Delete"); }, press, nullptr,
         IDYES},
        {"error box", "settings", colour_entry, refused_colour, nullptr},
        {"key capture cancelled", "settings", [](AppFixture& f) { return focus_button(f, "Change\xE2\x80\xA6"); },
         press, [](AppFixture& f) { return end_key_capture(f, false); }},
        {"key capture confirmed", "settings", [](AppFixture& f) { return focus_button(f, "Change\xE2\x80\xA6"); },
         press, [](AppFixture& f) { return end_key_capture(f, true); }},
        {"colour chooser cancelled", "settings", [](AppFixture& f) { return focus_button(f, "Choose\xE2\x80\xA6"); },
         press, [](AppFixture&) { return end_chooser(false); }},
        {"colour chooser confirmed", "settings", [](AppFixture& f) { return focus_button(f, "Choose\xE2\x80\xA6"); },
         press, [](AppFixture&) { return end_chooser(true); }},
    };
}

TEST(FocusReturn, EveryDialogGivesTheFocusBackToItsOpenerConfirmedOrCancelled) {
    // One program per view; the cases of a view run one after the other.
    std::unique_ptr<AppFixture> shown;
    std::string view;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        if (view != c.view) {
            shown.reset();
            view = c.view;
            shown = std::make_unique<AppFixture>("focus-" + view, kTwoPresets);
            shown->app->show_view(view);
            pump(50);
        }
        AppFixture& f = *shown;
        const HWND opener = c.focus_opener(f);
        ASSERT_NE(opener, nullptr);
        ASSERT_EQ(GetFocus(), opener);
        const std::string opener_class = class_of(opener), opener_text = window_text(opener);
        int boxes_seen = 0;
        f.on_box = [&f, &boxes_seen](const RecordedBox&) {
            ++boxes_seen;
            SetFocus(f.app->root());  // where Windows leaves it while the box goes
        };
        f.box_answer = c.box_answer;
        if (c.close) keep_trying(*f.app, [&f, c] { return c.close(f); });
        c.open(f, opener);
        pump(50);
        if (!c.close) EXPECT_EQ(boxes_seen, 1);
        if (std::string(c.name) == "name dialog confirmed") EXPECT_EQ(f.app->config()["selected"], "Renamed");
        const HWND focus = GetFocus();
        ASSERT_NE(focus, nullptr);
        // The same control, or its counterpart on a page built again.
        EXPECT_EQ(class_of(focus), opener_class);
        if (opener_class == "Button") EXPECT_EQ(window_text(focus), opener_text);
        if (IsWindow(opener)) EXPECT_EQ(focus, opener);
        f.on_box = nullptr;
    }
}

// A control replaced while the dialog was open: its counterpart by class,
// name and place among its kind; the last of its kind when fewer are left.
TEST(FocusReturn, FindsTheCounterpartOfAReplacedOpener) {
    struct Replacement {
        const char* name;
        std::vector<std::string> before;
        std::size_t focused;
        std::vector<std::string> after;
        std::optional<std::size_t> expected;  // absent: the focus stays put
    };
    const std::vector<Replacement> table = {
        {"the same text", {"Up", "Rename", "Down"}, 1, {"Up", "Rename", "Down"}, 1},
        {"second of two", {"Down", "Up", "Down"}, 2, {"Up", "Down", "Down"}, 2},
        {"one fewer", {"Down", "Down", "Down"}, 2, {"Down", "Down"}, 1},
        {"none left", {"Delete", "Rename"}, 0, {"Rename"}, std::nullopt},
    };
    ControlHost host;
    for (const Replacement& r : table) {
        SCOPED_TRACE(r.name);
        std::vector<std::unique_ptr<RoundedButton>> buttons;
        for (const auto& text : r.before)
            buttons.push_back(std::make_unique<RoundedButton>(host.ui, host.window, text, [] {}, ButtonStyle{}));
        SetFocus(buttons[r.focused]->hwnd());
        FocusReturn back;
        EXPECT_EQ(back.opener(), buttons[r.focused]->hwnd());
        buttons.clear();
        SetFocus(host.window);
        for (const auto& text : r.after)
            buttons.push_back(std::make_unique<RoundedButton>(host.ui, host.window, text, [] {}, ButtonStyle{}));
        back.restore();
        if (r.expected)
            EXPECT_EQ(GetFocus(), buttons[*r.expected]->hwnd());
        else
            EXPECT_EQ(GetFocus(), host.window);
    }
}

}  // namespace
}  // namespace tessiva::testing
