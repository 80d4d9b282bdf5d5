// The zone editor by keyboard alone, with real key presses (xdotool under
// Wine): F6 and Ctrl+Tab between the zones and the panels, Tab through a
// panel, a ring on the focused control, Return in a field, Ctrl+Z, Ctrl+Y and
// Ctrl+S; the Undo and Redo buttons; refused values that snap back; and the
// top panel opening clear of the default preset's handles and numbers.
#include <gtest/gtest.h>

#include "core/settings/layout_record.h"
#include "editor_fixture.h"
#include "imaging/pictures/editor_drawing.h"
#include "xdotool.h"

namespace tessiva::testing {
namespace {

// Zone 1 spans x 0-192, zone 2 x 384-1920.
Json apart() { return preset_json(Json::array({zone_json(0, 0, 0.1, 1), zone_json(0.2, 0, 0.8, 1)})); }

// Runs messages until no key message came for 200 ms (at most 3 s): Wine
// may still be turning the last X key events into messages when xdotool is
// done.
void settle() {
    const DWORD end = GetTickCount() + 3000;
    DWORD last = GetTickCount();
    MSG msg;
    while (static_cast<int>(end - GetTickCount()) > 0 && GetTickCount() - last < 200) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) last = GetTickCount();
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    }
}

// Real keys (xdotool names), then the messages they made.
void keys(const std::wstring& names) {
    ASSERT_TRUE(xdotool(L"key --delay 40 " + names)) << "xdotool could not be run";
    settle();
}

HWND focus_of(RoundedButton* b) { return b ? b->hwnd() : nullptr; }

// Keys held for GetKeyState while it lives.
class KeysHeld {
public:
    explicit KeysHeld(std::initializer_list<int> keys) {
        GetKeyboardState(state_);
        BYTE held[256];
        std::copy(std::begin(state_), std::end(state_), held);
        for (int k : keys) held[k] = 0x80;
        SetKeyboardState(held);
    }
    ~KeysHeld() { SetKeyboardState(state_); }

private:
    BYTE state_[256];
};

// The screen pixel as the window shows it now.
Rgb screen_pixel(int x, int y) {
    WindowDc screen(nullptr);
    const COLORREF c = GetPixel(screen.get(), x, y);
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

TEST(EditorKeyboard, F6AndTabReachEveryControlAndTheKeysEditUndoAndSave) {
    EditorFixture f("editor-keyboard", apart());
    Editor& e = *f.editor;
    ASSERT_TRUE(point_at(f.canvas()));
    pump(100);
    ASSERT_EQ(GetFocus(), f.canvas());

    // Arrows on the zones move the selected zone; Tab selects the next zone.
    keys(L"Right Right");
    EXPECT_DOUBLE_EQ(e.model().zones()[0].x, 2 / 1920.0);
    EXPECT_TRUE(e.button("Undo")->enabled());
    EXPECT_FALSE(e.button("Redo")->enabled());

    // F6: the top panel's first command, ringed in the theme's text colour.
    keys(L"F6");
    EXPECT_EQ(GetFocus(), focus_of(e.button("Add zone")));
    FloatingPanel& top = e.panel(PanelSide::top);
    const auto& ring = top.frame_widget().ring();
    ASSERT_TRUE(ring.has_value());
    RECT button{};
    GetWindowRect(e.button("Add zone")->hwnd(), &button);
    MapWindowPoints(HWND_DESKTOP, top.frame(), reinterpret_cast<POINT*>(&button), 2);
    EXPECT_TRUE(EqualRect(&*ring, &button));
    UpdateWindow(top.frame());
    RECT on_screen{};
    GetWindowRect(e.button("Add zone")->hwnd(), &on_screen);
    const int m = top.ring_margin();
    const Rgb ink = parse_hex_color(f.app.app->colors.at("text").get<std::string>());
    const int mid = (on_screen.top + on_screen.bottom) / 2;
    EXPECT_EQ(screen_pixel(on_screen.left - m, mid), ink);  // the ring's outer pixel column
    EXPECT_NE(screen_pixel(on_screen.left - m - 1, mid), ink);

    // Tab goes through the panel, past the disabled Redo, and wraps.
    keys(L"Tab Tab Tab Tab Tab");
    EXPECT_EQ(GetFocus(), focus_of(e.button("Save")));
    keys(L"shift+Tab");
    EXPECT_EQ(GetFocus(), focus_of(e.button("Undo")));
    keys(L"Tab Tab Tab");
    EXPECT_EQ(GetFocus(), top.grip().hwnd());  // past Cancel, round to the grip
    keys(L"Tab");
    EXPECT_EQ(GetFocus(), focus_of(e.button("Add zone")));

    // F6 again: the bottom panel's first field, its text selected for typing;
    // Return sets the value.
    keys(L"F6");
    ASSERT_EQ(GetFocus(), e.field(0).entry());
    ASSERT_TRUE(xdotool(L"type --delay 40 10"));
    settle();
    EXPECT_EQ(e.field(0).text(), "10");
    keys(L"Return");
    EXPECT_DOUBLE_EQ(e.model().zones()[0].x, 0.1);
    EXPECT_EQ(GetFocus(), e.field(0).entry());

    // Ctrl+Z undoes the value, then a nudge; Ctrl+Y and Ctrl+Shift+Z redo them.
    keys(L"ctrl+z");
    EXPECT_DOUBLE_EQ(e.model().zones()[0].x, 2 / 1920.0);
    EXPECT_EQ(e.field(0).text(), "0.104");
    keys(L"ctrl+z");
    EXPECT_DOUBLE_EQ(e.model().zones()[0].x, 1 / 1920.0);
    keys(L"ctrl+y");
    EXPECT_DOUBLE_EQ(e.model().zones()[0].x, 2 / 1920.0);
    keys(L"ctrl+shift+z");
    EXPECT_DOUBLE_EQ(e.model().zones()[0].x, 0.1);
    EXPECT_FALSE(e.button("Redo")->enabled());
    EXPECT_EQ(e.field(0).text(), "10.000");  // no stray characters from the keys

    // Back to the zones, which keep Tab for the next zone; Shift+F6 and
    // Ctrl+Shift+Tab go the other way, each panel at the control it had.
    keys(L"F6");
    EXPECT_EQ(GetFocus(), f.canvas());
    EXPECT_FALSE(top.frame_widget().ring().has_value());
    keys(L"Tab");
    EXPECT_EQ(e.model().selected(), 1u);
    keys(L"shift+F6");
    EXPECT_EQ(GetFocus(), e.field(0).entry());
    keys(L"ctrl+shift+Tab");
    EXPECT_EQ(GetFocus(), focus_of(e.button("Add zone")));
    keys(L"ctrl+Tab ctrl+Tab");
    EXPECT_EQ(GetFocus(), f.canvas());

    // Ctrl+S saves from wherever the focus is.
    keys(L"ctrl+s");
    EXPECT_TRUE(f.host.boxes.empty());
    EXPECT_EQ(f.host.writes, 1);
    EXPECT_TRUE(e.closed());
    EXPECT_DOUBLE_EQ(f.host.config["layouts"]["Work"]["zones"][0]["x"].get<double>(), 0.1);
}

TEST(EditorKeyboard, UndoAndRedoButtonsFollowTheHistoryAndTheFocusNeverRestsOnADisabledOne) {
    EditorFixture f("editor-undo-buttons", apart());
    Editor& e = *f.editor;
    const Json stored = f.host.config;
    const std::vector<Rect> start = e.model().zones();
    EXPECT_FALSE(e.button("Undo")->enabled());
    EXPECT_FALSE(e.button("Redo")->enabled());

    // A drag is one step however many moves it has.
    f.mouse(WM_LBUTTONDOWN, 100, 500, MK_LBUTTON);
    for (int i = 1; i <= 6; ++i) f.mouse(WM_MOUSEMOVE, 100 + i * 10, 500, MK_LBUTTON);
    f.mouse(WM_LBUTTONUP, 160, 500);
    const std::vector<Rect> dragged = e.model().zones();
    EXPECT_TRUE(e.button("Undo")->enabled());
    {
        // Ctrl+Alt is AltGr, which types: no shortcut.
        KeysHeld altgr{VK_CONTROL, VK_MENU};
        f.key(f.canvas(), 'Z');
        f.key(e.field(0).entry(), 'S');
    }
    EXPECT_EQ(e.model().zones(), dragged);
    EXPECT_FALSE(e.closed());
    {
        // In a field, Ctrl+Z first drops what was typed there, then undoes.
        KeysHeld ctrl{VK_CONTROL};
        const std::string shown = e.field(0).text();
        e.field(0).set_text("33");
        f.key(e.field(0).entry(), 'Z');
        EXPECT_EQ(e.field(0).text(), shown);
        EXPECT_EQ(e.model().zones(), dragged);
        f.key(e.field(0).entry(), 'Z');
        EXPECT_EQ(e.model().zones(), start);
        f.key(e.field(0).entry(), 'Y');
        EXPECT_EQ(e.model().zones(), dragged);
    }
    e.button("Add zone")->invoke();
    ASSERT_EQ(e.model().zones().size(), 3u);

    e.button("Undo")->invoke();
    EXPECT_EQ(e.model().zones(), dragged);
    EXPECT_TRUE(e.button("Redo")->enabled());
    SetFocus(e.button("Undo")->hwnd());
    f.key(e.button("Undo")->hwnd(), VK_RETURN);  // Return on a focused button presses it
    EXPECT_EQ(e.model().zones(), start);
    EXPECT_FALSE(e.button("Undo")->enabled());
    // The focus left the button before it was disabled, for the next control.
    EXPECT_EQ(GetFocus(), e.button("Redo")->hwnd());

    e.button("Redo")->invoke();
    e.button("Redo")->invoke();
    EXPECT_EQ(e.model().zones().size(), 3u);
    EXPECT_FALSE(e.button("Redo")->enabled());
    EXPECT_EQ(GetFocus(), e.button("Save")->hwnd());
    EXPECT_TRUE(IsWindowEnabled(GetFocus()));

    // Escape still drops everything.
    f.key(GetFocus(), VK_ESCAPE);
    EXPECT_TRUE(e.closed());
    EXPECT_EQ(f.host.config, stored);
    EXPECT_EQ(f.host.writes, 0);
}

TEST(EditorKeyboard, RefusedValuesSayWhyInPercentAndSnapBackAndSaveSetsTypedValuesFirst) {
    EditorFixture f("editor-refused", preset_json(Json::array({zone_json(0, 0, 0.5, 1), zone_json(0.5, 0, 0.5, 1)})));
    Editor& e = *f.editor;
    struct Case {
        std::size_t field;
        const char* text;
        const char* message;
        std::array<const char*, 4> shown;  // the fields afterwards
    };
    const Case cases[] = {
        // Refused on its own: that field shows the zone's value again, the others keep what was typed.
        {2, "150", "Width % must be between 1 and 100.", {"5", "0.000", "50.000", "100.000"}},
        {1, "-3", "Top % must be between 0 and 99.", {"5", "0.000", "50.000", "100.000"}},
        // Refused as a zone: every field shows the zone again.
        {0, "60", "Zones must fit inside the workspace and have a positive size.",
         {"0.000", "0.000", "50.000", "100.000"}},
    };
    for (const Case& c : cases) {
        e.sync_values();
        e.field(0).set_text("5");
        e.field(c.field).set_text(c.text);
        f.key(e.field(c.field).entry(), VK_RETURN);
        ASSERT_FALSE(f.host.boxes.empty());
        EXPECT_EQ(f.host.boxes.back().title, "Zone");
        EXPECT_EQ(f.host.boxes.back().text, c.message);
        EXPECT_EQ(e.model().zones()[0], (Rect{0, 0, 0.5, 1}));
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(e.field(i).text(), c.shown[i]) << c.text << " field " << i;
        if (c.field != 0) {
            EXPECT_EQ(GetFocus(), e.field(c.field).entry());
        }
    }
    EXPECT_FALSE(e.model().can_undo());

    // Save sets what was typed first, and refuses to save what is refused.
    e.sync_values();
    e.field(2).set_text("101");
    e.save();
    EXPECT_EQ(f.host.boxes.back().text, "Width % must be between 1 and 100.");
    EXPECT_FALSE(e.closed());
    EXPECT_EQ(f.host.writes, 0);
    e.field(2).set_text("25");
    e.save();
    EXPECT_TRUE(e.closed());
    EXPECT_DOUBLE_EQ(f.host.config["layouts"]["Work"]["zones"][0]["w"].get<double>(), 0.25);
}

Rect rect_of(const RECT& r) {
    return {static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.right - r.left),
            static_cast<double>(r.bottom - r.top)};
}

TEST(EditorKeyboard, ThePanelsOpenClearOfTheDefaultPresetsHandlesAndNumbers) {
    EditorFixture f("editor-default-preset", default_layout());
    Editor& e = *f.editor;
    const FloatingPanel& top = e.panel(PanelSide::top);
    const RECT b = top.bounds();
    LabelMasks labels(f.app.app->ui().font(f.app.app->_font("heading", true)));
    const PanelMarks marks = panel_marks(e.model(), [&](const std::string& t) { return labels.get(t); });
    EXPECT_EQ(panel_cover(rect_of(b), marks).marks, 0) << rect_of(b);
    // Below the lower zones there is room for the bottom panel.
    const PanelCover below = panel_cover(rect_of(e.panel(PanelSide::bottom).bounds()), marks);
    EXPECT_EQ(below.marks, 0);
    EXPECT_EQ(below.outline, 0);
    // Where it used to open it hid handles and a number.
    const double w = top.placement.width, h = top.placement.height;
    EXPECT_GT(panel_cover({(1920 - w) / 2, 12, w, h}, marks).marks, 0);
    // It stays clear of the bottom panel, and on the display.
    RECT overlap{}, bottom = e.panel(PanelSide::bottom).bounds();
    EXPECT_FALSE(IntersectRect(&overlap, &b, &bottom));
    EXPECT_GE(b.left, 0);
    EXPECT_LE(b.right, 1920);
    // Zone 1's top handle shows, in the outline colour.
    const Rect z = e.model().display_rects()[0];
    EXPECT_EQ(f.pixel(static_cast<int>(std::lround(z.x + z.w / 2)), static_cast<int>(std::lround(z.y))),
              (Rgb{255, 179, 0}));
}

}  // namespace
}  // namespace tessiva::testing
