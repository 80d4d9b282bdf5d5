// What a screen reader is told about the controls: every tab stop of every
// view asked from another process (the probe program, through
// AccessibleObjectFromWindow and COM's marshalling, as Narrator's proxy
// does) against what the control shows; and, in this process, the object
// of a control that is gone.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "app_fixture.h"
#include "control_host.h"
#include "editor_fixture.h"
#include "ui/controls/rounded_button.h"
#include "ui/controls/rounded_field.h"
#include "ui/controls/slider.h"
#include "ui/controls/theme_picker.h"
#include "ui/controls/window_list.h"
#include "ui/controls/zone_map.h"
#include "ui/main_window/page.h"
#include "win/common/text_conversion.h"
#include "win/helper_process.h"

// Last: its COM headers define "interface", a name the program's headers use.
#include <oleacc.h>

namespace tessiva::testing {
namespace {

using test::HelperProcess;
using test::window_spec;

// One tab stop as the probe read it.
struct Told {
    long role = 0;
    long state = 0;
    std::string name, value;
    std::vector<std::string> items;  // "*" before the selected one
};

std::vector<std::string> split(const std::string& line, char by) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, by)) out.push_back(part);
    if (!line.empty() && line.back() == by) out.push_back("");
    return out;
}

std::string read_file(const std::filesystem::path& path) {
    std::stringstream in;
    in << std::ifstream(path, std::ios::binary).rdbuf();
    return in.str();
}

// Runs the probe against the main window while this thread answers its
// calls (they come in as messages of this apartment). With hold_ms, `held`
// runs once the probe holds its objects; `after` gets its "acc-after" lines.
std::map<HWND, Told> ask_probe(std::vector<std::string>& errors, int hold_ms = 0,
                               const std::function<void()>& held = nullptr, std::vector<std::string>* after = nullptr) {
    const auto out = std::filesystem::temp_directory_path() / ("tessiva-acc-" + std::to_string(GetCurrentProcessId()) + ".txt");
    std::filesystem::remove(out);
    std::wstring command = L"\"" + test::executable_folder() + L"ui_probe_program.exe\" --out \"" + out.wstring() +
                           L"\" --accessible" + (hold_ms > 0 ? L" " + std::to_wstring(hold_ms) : L"");
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION process{};
    std::map<HWND, Told> told;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        errors.push_back("the probe did not start");
        return told;
    }
    if (held) {
        test::pump_until([&] { return read_file(out).rfind("held", 0) == 0; }, std::chrono::seconds(60));
        held();
    }
    test::pump_until([&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; },
                     std::chrono::seconds(60));
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::stringstream in(read_file(out));
    std::string line;
    bool ended = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "end") ended = true;
        if (line.rfind("acc-error", 0) == 0 || line == "none") errors.push_back(line);
        if (after && line.rfind("acc-after ", 0) == 0) after->push_back(line.substr(10));
        if (line.rfind("acc\t", 0) != 0) continue;
        const auto fields = split(line, '\t');
        if (fields.size() < 6) {
            errors.push_back("short line: " + line);
            continue;
        }
        Told t;
        t.role = std::stol(fields[2]);
        t.state = static_cast<long>(std::stoul(fields[3], nullptr, 16));
        t.name = fields[4];
        t.value = fields[5];
        t.items.assign(fields.begin() + 6, fields.end());
        told[reinterpret_cast<HWND>(static_cast<ULONG_PTR>(std::stoull(fields[1], nullptr, 16)))] = t;
    }
    if (!ended) errors.push_back("the probe wrote no complete answer");
    std::filesystem::remove(out);
    return told;
}

void tab_stops(HWND parent, std::vector<HWND>& out) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        if (GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP)
            out.push_back(child);
        else
            tab_stops(child, out);
    }
}

// The text of the label made `back` widgets before this one on the page:
// the caption a row shows for its field or slider.
std::string caption_before(App& app, const Widget& widget, std::size_t back) {
    const auto& widgets = app.page()->widgets().widgets();
    for (std::size_t i = back; i < widgets.size(); ++i)
        if (widgets[i].get() == &widget)
            if (auto* label = dynamic_cast<Label*>(widgets[i - back].get())) return label->text();
    return "(no caption)";
}

bool has(long state, long bit) { return (state & bit) != 0; }

// Compares what was told about one tab stop with the control itself.
void check_control(App& app, HWND hwnd, const Told& t, const std::string& where) {
    SCOPED_TRACE(where + ", control \"" + window_text(hwnd) + "\"");
    Widget* widget = Widget::from(hwnd);
    ASSERT_NE(widget, nullptr) << "a tab stop that is no control of the program";
    EXPECT_EQ(has(t.state, STATE_SYSTEM_FOCUSED), GetFocus() == hwnd);
    EXPECT_EQ(has(t.state, STATE_SYSTEM_UNAVAILABLE), !IsWindowEnabled(hwnd));
    EXPECT_TRUE(has(t.state, STATE_SYSTEM_FOCUSABLE));
    if (auto* theme = dynamic_cast<ThemeButton*>(widget)) {
        EXPECT_EQ(t.role, ROLE_SYSTEM_RADIOBUTTON);
        EXPECT_EQ(t.name, theme->text());
        EXPECT_EQ(has(t.state, STATE_SYSTEM_CHECKED), theme->theme() == app.theme);
    } else if (auto* button = dynamic_cast<RoundedButton*>(widget)) {
        EXPECT_EQ(t.role, ROLE_SYSTEM_PUSHBUTTON);
        EXPECT_EQ(t.name, button->text());
        EXPECT_EQ(has(t.state, STATE_SYSTEM_SELECTED), button->selected());
        EXPECT_EQ(has(t.state, STATE_SYSTEM_UNAVAILABLE), !button->enabled());
    } else if (auto* check = dynamic_cast<CheckButton*>(widget)) {
        EXPECT_EQ(t.role, ROLE_SYSTEM_CHECKBUTTON);
        EXPECT_EQ(t.name, check->text());
        EXPECT_EQ(has(t.state, STATE_SYSTEM_CHECKED), check->checked());
    } else if (auto* slider = dynamic_cast<Slider*>(widget)) {
        EXPECT_EQ(t.role, ROLE_SYSTEM_SLIDER);
        // Caption, value label, slider: read as the row shows them.
        EXPECT_EQ(t.name, caption_before(app, *slider, 2));
        EXPECT_EQ(t.value, caption_before(app, *slider, 1));
    } else if (auto* entry = dynamic_cast<RoundedEntry*>(Widget::from(GetParent(hwnd)))) {
        EXPECT_EQ(t.role, ROLE_SYSTEM_TEXT);
        EXPECT_EQ(t.value, entry->text());
        // A field without a caption on the page has a name of its own.
        const std::string caption = caption_before(app, *entry, 1);
        if (caption == "(no caption)")
            EXPECT_FALSE(t.name.empty());
        else
            EXPECT_EQ(t.name, caption);
    } else if (auto* box = dynamic_cast<RoundedCombobox*>(Widget::from(GetParent(hwnd)))) {
        EXPECT_EQ(t.role, ROLE_SYSTEM_COMBOBOX);
        EXPECT_EQ(t.value, box->value());
        EXPECT_EQ(t.name, caption_before(app, *box, 1));
        EXPECT_TRUE(has(t.state, STATE_SYSTEM_COLLAPSED));
    } else if (auto* list = dynamic_cast<WindowList*>(Widget::from(GetParent(hwnd)))) {
        EXPECT_EQ(t.role, ROLE_SYSTEM_LIST);
        EXPECT_EQ(t.name, "Visible windows");
        std::vector<std::string> rows;
        const auto texts = list->texts();
        for (std::size_t i = 0; i < texts.size(); ++i) rows.push_back((list->selected() == i ? "*" : "") + texts[i]);
        EXPECT_FALSE(rows.empty()) << "the other program's window is listed";
        EXPECT_EQ(t.items, rows);
        EXPECT_EQ(t.value, list->selected() ? texts[*list->selected()] : "");
    } else if (auto* map = dynamic_cast<ZoneMap*>(widget)) {
        EXPECT_EQ(t.role, ROLE_SYSTEM_LIST);
        EXPECT_EQ(t.name, "Zone map");
        ASSERT_EQ(t.items.size(), map->boxes().size());
        for (std::size_t i = 0; i < t.items.size(); ++i) {
            const std::string zone = "Zone " + std::to_string(i + 1);
            EXPECT_TRUE(t.items[i] == zone || t.items[i] == "*" + zone) << t.items[i];
            if (t.items[i][0] == '*') EXPECT_EQ(t.value, zone);
        }
    } else {
        ADD_FAILURE() << "a kind of control the test does not know";
    }
}

TEST(Accessibility, EveryTabStopOfEveryViewIsToldToAnotherProcessAsItIsShown) {
    // Windows of another program for the window list; a rule for the
    // remembered programs' rows, with its destination box.
    HelperProcess helper({L"--window", window_spec(L"Told One", L"x=1200;y=600;w=400;h=300")}, 1);
    const std::string settings = R"({"schema": 3, "selected": "Quadrants", "slots": ["Quadrants", null, null, null, null, null, null, null, null],
        "placement": {"enabled": false, "overflow_target": [0.25, 0.25]},
        "program_rules": [{"program": "c:\\apps\\first.exe", "name": "first.exe", "target": [0.25, 0.25], "keep": true, "enabled": true},
                          {"program": "c:\\apps\\second.exe", "name": "second.exe", "target": [0.75, 0.75], "keep": false, "enabled": false}],
        "layouts": {"Quadrants": {"zones": [{"x":0,"y":0,"w":0.5,"h":0.5},{"x":0.5,"y":0,"w":0.5,"h":0.5},
                                             {"x":0,"y":0.5,"w":0.5,"h":0.5},{"x":0.5,"y":0.5,"w":0.5,"h":0.5}],
                                   "margins": {"left":0,"right":0,"top":0,"bottom":0}, "gap": 0}}})";
    AppFixture f("accessible", settings, AppFixture::Mode::native);
    App& app = *f.app;
    std::size_t asked = 0;
    std::map<long, int> roles;
    for (const char* view : {"home", "spacing", "settings", "windows", "guide", "licence"}) {
        SCOPED_TRACE(std::string("view ") + view);
        app.show_view(view);
        pump(100);
        std::vector<HWND> stops;
        tab_stops(app.root(), stops);
        ASSERT_GT(stops.size(), 3u);
        // The focus on one control in the middle, so that its state tells it.
        SetFocus(stops[stops.size() / 2]);
        pump(20);
        std::vector<std::string> errors;
        const auto told = ask_probe(errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_EQ(told.size(), stops.size());
        for (HWND hwnd : stops) {
            auto it = told.find(hwnd);
            if (it == told.end()) {
                ADD_FAILURE() << "not told: " << window_text(hwnd);
                continue;
            }
            check_control(app, hwnd, it->second, view);
            ++roles[it->second.role];
            ++asked;
        }
    }
    // Every kind of control was among them.
    for (long role : {ROLE_SYSTEM_PUSHBUTTON, ROLE_SYSTEM_CHECKBUTTON, ROLE_SYSTEM_RADIOBUTTON, ROLE_SYSTEM_SLIDER,
                      ROLE_SYSTEM_TEXT, ROLE_SYSTEM_COMBOBOX, ROLE_SYSTEM_LIST})
        EXPECT_GT(roles[role], 0) << "role " << role;
    EXPECT_GE(roles[ROLE_SYSTEM_LIST], 2) << "the window list and the zone map";
    std::cout << "[ figures ] " << asked << " tab stops asked\n";
}

// Another process holds the objects while the controls they belong to go
// (a view left keeps its page hidden, so the whole window is made again as
// for a change of DPI): those of the controls that are gone fail, those
// still there answer, and Tessiva keeps running.
TEST(Accessibility, ObjectsHeldByAnotherProcessFailOnceTheirControlsAreGone) {
    AppFixture f("accessible-held");
    std::vector<std::string> errors, after;
    ask_probe(errors, 1500, [&f] {
        f.app->show_view("guide");
        RECT at{};
        GetWindowRect(f.app->root(), &at);
        SendMessageW(f.app->root(), WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&at));
        pump(200);  // the old windows are retired by a posted message
    }, &after);
    EXPECT_TRUE(errors.empty()) << errors.front();
    int gone = 0, kept = 0;
    std::string refusal;
    for (const std::string& line : after) {
        const auto space = line.find(' ');
        const HWND hwnd = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(std::stoull(line.substr(0, space), nullptr, 16)));
        const std::string answer = line.substr(space + 1);
        if (IsWindow(hwnd)) {
            EXPECT_EQ(answer, "ok") << window_text(hwnd);
            ++kept;
        } else {
            EXPECT_NE(answer, "ok") << "a control that is gone still answered";
            ++gone;
            refusal = answer;
        }
    }
    EXPECT_GT(gone, 5) << "the home page's and the frame's buttons";
    EXPECT_TRUE(f.app->running());
    std::cout << "[ figures ] " << gone << " objects cut off (answering 0x" << refusal << "), " << kept
              << " still answering\n";
}

// In this process: the object outlives its control without touching it.
TEST(Accessibility, TheObjectOfAControlThatIsGoneAnswersNotConnected) {
    ControlHost host;
    auto button = std::make_unique<RoundedButton>(host.ui, host.window, "Rename", [] {}, ButtonStyle{});
    IAccessible* object = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(button->hwnd(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&object)),
              S_OK);
    ASSERT_NE(object, nullptr);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    ASSERT_EQ(object->get_accName(self, &name), S_OK);
    EXPECT_EQ(std::wstring(name), L"Rename");
    SysFreeString(name);
    button->set_text("Renamed");
    name = nullptr;
    ASSERT_EQ(object->get_accName(self, &name), S_OK);
    EXPECT_EQ(std::wstring(name), L"Renamed") << "asked afresh, not remembered";
    SysFreeString(name);

    button.reset();
    name = nullptr;
    EXPECT_EQ(object->get_accName(self, &name), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(name, nullptr);
    VARIANT role{};
    EXPECT_EQ(object->get_accRole(self, &role), CO_E_OBJNOTCONNECTED);
    long count = -1;
    EXPECT_EQ(object->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(object->Release(), 0u) << "the last reference frees it";
}

// In this process: list items as children, with the selected one as value
// and selection, the checked state following a toggle, a child id out of
// range refused.
TEST(Accessibility, ListItemsAndStatesFollowTheControl) {
    ControlHost host;
    WindowListStyle style;
    style.background = host.ui.palette.CARD;
    style.foreground = host.ui.palette.FG;
    style.font = host.ui.font_spec("label");
    WindowList list(host.ui, host.window, style, nullptr);
    list.place(10, 10, 300, 200);
    list.fill({"notepad \xC2\xB7 One", "regedit \xC2\xB7 Two"}, 1);
    IAccessible* object = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(list.list_hwnd(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&object)),
              S_OK);
    long count = 0;
    EXPECT_EQ(object->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    VARIANT child{};
    child.vt = VT_I4;
    struct Case {
        long id;
        const wchar_t* name;
        bool selected;
    };
    for (const Case& c : {Case{1, L"notepad \u00B7 One", false}, Case{2, L"regedit \u00B7 Two", true}}) {
        child.lVal = c.id;
        BSTR name = nullptr;
        ASSERT_EQ(object->get_accName(child, &name), S_OK);
        EXPECT_EQ(std::wstring(name), c.name);
        SysFreeString(name);
        VARIANT state{};
        ASSERT_EQ(object->get_accState(child, &state), S_OK);
        EXPECT_EQ((state.lVal & STATE_SYSTEM_SELECTED) != 0, c.selected) << c.id;
        long x = 0, y = 0, w = 0, h = 0;
        EXPECT_EQ(object->accLocation(&x, &y, &w, &h, child), S_OK);
        EXPECT_EQ(h, list.row_height());
    }
    VARIANT selection{};
    ASSERT_EQ(object->get_accSelection(&selection), S_OK);
    EXPECT_EQ(selection.vt, VT_I4);
    EXPECT_EQ(selection.lVal, 2);
    child.lVal = 3;
    BSTR none = nullptr;
    EXPECT_EQ(object->get_accName(child, &none), E_INVALIDARG);
    list.select(0);
    child.lVal = CHILDID_SELF;
    BSTR value = nullptr;
    ASSERT_EQ(object->get_accValue(child, &value), S_OK);
    EXPECT_EQ(std::wstring(value), L"notepad \u00B7 One");
    SysFreeString(value);
    object->Release();

    auto bitmaps = host.ui.check_bitmaps(host.ui.palette.BG);
    CheckStyle check_style;
    check_style.background = host.ui.palette.BG;
    check_style.foreground = host.ui.palette.FG;
    check_style.font = host.ui.font_spec("label");
    CheckButton check(host.ui, host.window, "Remember", false, check_style, bitmaps, nullptr);
    ASSERT_EQ(AccessibleObjectFromWindow(check.hwnd(), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&object)),
              S_OK);
    VARIANT state{};
    ASSERT_EQ(object->get_accState(child, &state), S_OK);
    EXPECT_FALSE(state.lVal & STATE_SYSTEM_CHECKED);
    check.toggle();
    ASSERT_EQ(object->get_accState(child, &state), S_OK);
    EXPECT_TRUE(state.lVal & STATE_SYSTEM_CHECKED);
    object->Release();
}

// The editor's percent fields, whose captions the panel paints, are named by them.
TEST(Accessibility, TheEditorsValueFieldsAreNamedByTheirCaptions) {
    EditorFixture f("accessible-editor", preset_json(Json::array({zone_json(0, 0, 0.5, 1), zone_json(0.5, 0, 0.5, 1)})));
    const wchar_t* const captions[] = {L"Left %", L"Top %", L"Width %", L"Height %"};
    for (std::size_t i = 0; i < 4; ++i) {
        IAccessible* object = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(f.editor->field(i).entry(), static_cast<DWORD>(OBJID_CLIENT),
                                             __uuidof(IAccessible), reinterpret_cast<void**>(&object)),
                  S_OK);
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        ASSERT_EQ(object->get_accName(self, &name), S_OK);
        EXPECT_EQ(std::wstring(name ? name : L""), captions[i]);
        SysFreeString(name);
        object->Release();
    }
}

}  // namespace
}  // namespace tessiva::testing
