// The entry, combo box, check box and slider as real controls, and the view
// builders that make rows of them.
#include <gtest/gtest.h>

#include <algorithm>

#include "app_fixture.h"
#include "control_host.h"
#include "ui/controls/tooltip.h"

namespace tessiva::testing {
namespace {

// Drives real controls in a running app through window messages and reads back their state, pixels
// and callbacks. For the tests that need a page of controls, open_controls_view registers a
// builder that fills in the pointers of Built and has the callbacks append to its vectors, which
// the tests compare with exact sequences. Whenever the builder runs it overwrites the pointers.
// The other tests use the app's own theme picker and pages. Most tests bring the main window to
// the front and set the focus before they send keys or read a focus state.
struct Built {
    RoundedEntry* entry = nullptr;
    RoundedCombobox* combo = nullptr;
    CheckButton* check = nullptr;
    Slider* slider = nullptr;
    Slider* page_slider = nullptr;
    std::vector<std::string> picked;
    std::vector<bool> toggles;
    std::vector<int> moves;
};

// A view of the builders: a card with a field, a combo box, a check and a
// slider, and a second slider on the page itself.
// A view made of a function, as the test builds it.
class BuiltView final : public View {
public:
    explicit BuiltView(std::function<void(Container&)> fill) : fill_(std::move(fill)) {}
    // Only passes the container on, so everything the function captured by reference must still be
    // alive whenever the app builds the view.
    void build(Container& body) override { fill_(body); }

private:
    std::function<void(Container&)> fill_;
};

// Uses the name "settings" for the test view, so show_view opens these controls in its place. The
// view has to be registered before it is shown. The pointers in built stay null until a build has
// run, which is why tests assert one of them before using it.
void open_controls_view(AppFixture& f, Built& built) {
    App& app = *f.app;
    Rows& rows = app.rows();
    // The outer lambda is the factory that returns a fresh view, the inner one fills the body of
    // that view.
    app.register_view("settings", [&app, &rows, &built](ViewContext&) -> std::unique_ptr<View> {
        return std::make_unique<BuiltView>([&app, &rows, &built](Container& body) {
            Container card = rows.section(body, "Controls");
            built.entry = &rows.field(card, "Gap", "8", 6);
            // The callback goes through built and not through a local pointer, because the combo
            // box does not exist yet when the lambda is made; built.combo is read only when a pick
            // happens.
            built.combo = &app._combobox(card, "b", {"a", "b", "c"}, 10,
                                         [&built] { built.picked.push_back(built.combo->value()); });
            // This combo box is put into the card's column by hand, unlike the controls that come
            // from the rows helpers.
            card.column.add(*built.combo, Align::left, 4);
            built.check = &rows.check(card, "Remember for this program", false,
                                      [&built](bool value) { built.toggles.push_back(value); });
            // Starting at 1.5 makes steps of one land on halves (2.5, 3.5), which shows how the
            // row rounds. The action receives an int although the slider holds a double.
            built.slider = &rows.slider(card, "Gap", 1.5, 0, 4, [&built](int v) { built.moves.push_back(v); }, " px");
            // Built on the body and not on the card, so it has another background than the first
            // slider; it also shows that a slider can go without an action.
            built.page_slider = &rows.slider(body, "Glow", 2, 0, 10, nullptr);
        });
    });
    app.show_view("settings");
    pump(50);
}

std::string slider_value_text(App& app, const Slider& slider) {
    // The value label is the label made just before the slider.
    const auto& widgets = app.page()->widgets().widgets();
    // Starts at 1 because the widget before the slider is read as i - 1.
    for (size_t i = 1; i < widgets.size(); ++i)
        if (widgets[i].get() == &slider)
            if (auto* l = dynamic_cast<Label*>(widgets[i - 1].get())) return l->text();
    // Reached when the slider is not on the page or no label stands before it; a comparison with a
    // text such as "1.5 px" then fails without a crash.
    return "";
}

// Two heights show that the values do not shrink alike: from 46 to 30 the inset goes from 12 to 8,
// nearly in proportion, while the arrow goes only from 14 to 12, where proportion would give about
// 9.
TEST(FieldGeometry, InsetAndArrowFollowTheHeight) {
    EXPECT_EQ(field_inset(46), 12);
    EXPECT_EQ(combo_arrow_size(46), 14);
    EXPECT_EQ(field_inset(30), 8);
    EXPECT_EQ(combo_arrow_size(30), 12);
}

TEST(Entry, IsAnEditThatTypesFocusesAndAnswersReturn) {
    AppFixture f("entry");
    Built b;
    open_controls_view(f, b);
    ASSERT_NE(b.entry, nullptr);
    wchar_t cls[32] = {};
    GetClassNameW(b.entry->entry(), cls, 32);
    // The inner window is the system's own edit control, so the EM_ and WM_CHAR messages below
    // work on it; hwnd() is the shell around it.
    EXPECT_EQ(std::wstring(cls), L"Edit");
    EXPECT_EQ(b.entry->text(), "8");
    SetForegroundWindow(f.app->root());
    SetFocus(b.entry->entry());
    EXPECT_TRUE(b.entry->focused());
    // Selects the whole text, so the first typed character replaces the "8"; without this the
    // digits would be added to it.
    SendMessageW(b.entry->entry(), EM_SETSEL, 0, -1);
    SendMessageW(b.entry->entry(), WM_CHAR, L'1', 0);
    SendMessageW(b.entry->entry(), WM_CHAR, L'2', 0);
    EXPECT_EQ(b.entry->text(), "12");
    int returns = 0;
    b.entry->on_return = [&returns] { ++returns; };
    SendMessageW(b.entry->entry(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(returns, 1);
    // The entry sits at the right of its caption, inside the shell.
    RECT field{}, inner{};
    GetWindowRect(b.entry->hwnd(), &field);
    GetWindowRect(b.entry->entry(), &inner);
    // Both rectangles are in screen coordinates, so their left edges can be subtracted directly.
    EXPECT_EQ(inner.left - field.left, b.entry->inset());
    SetFocus(b.check->hwnd());
    EXPECT_FALSE(b.entry->focused());
}

// Both code and keys change the value, but only the key may reach picked: "b" becomes "a" by
// set_value, the unknown text is ignored, and Down moves from "a" to "b" with one recorded pick.
TEST(Combobox, PicksWithTheKeyboardAndIgnoresValuesFromCode) {
    AppFixture f("combo");
    Built b;
    open_controls_view(f, b);
    ASSERT_NE(b.combo, nullptr);
    EXPECT_EQ(b.combo->value(), "b");
    LONG style = GetWindowLongW(b.combo->combo(), GWL_STYLE);
    // The two lowest style bits hold the combo box type, and CBS_DROPDOWNLIST is the value with
    // both set, so the mask 3 separates it from the other types.
    EXPECT_EQ(style & 3, CBS_DROPDOWNLIST);
    b.combo->set_value("a");
    b.combo->set_value("not a choice");
    EXPECT_EQ(b.combo->value(), "a");
    EXPECT_TRUE(b.picked.empty());
    SetForegroundWindow(f.app->root());
    SetFocus(b.combo->combo());
    EXPECT_TRUE(b.combo->focused());
    SendMessageW(b.combo->combo(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(b.combo->value(), "b");
    EXPECT_EQ(b.picked, (std::vector<std::string>{"b"}));
}

// The open list is a window of its own, so its place is compared with the field in screen
// coordinates.
TEST(Combobox, TheOpenListLinesUpWithTheRoundedField) {
    AppFixture f("combo-list");
    Built b;
    open_controls_view(f, b);
    ASSERT_NE(b.combo, nullptr);
    ASSERT_NE(b.combo->list(), nullptr);
    SetForegroundWindow(f.app->root());
    SetFocus(b.combo->combo());
    SendMessageW(b.combo->combo(), CB_SHOWDROPDOWN, TRUE, 0);
    pump(50);
    EXPECT_TRUE(IsWindowVisible(b.combo->list()));
    RECT field{}, inner{}, list{};
    GetWindowRect(b.combo->hwnd(), &field);
    GetWindowRect(b.combo->combo(), &inner);
    GetWindowRect(b.combo->list(), &list);
    EXPECT_GT(inner.left, field.left) << "the inner box sits inset in the field";
    // The list must start at the outer field's edge, not at the inner box, which was just shown to
    // begin further right.
    EXPECT_EQ(list.left, field.left);
    EXPECT_EQ(list.right - list.left, field.right - field.left);
    EXPECT_EQ(list.top, field.bottom) << "from the field's lower edge";
    SendMessageW(b.combo->combo(), CB_SHOWDROPDOWN, FALSE, 0);
    pump(20);
    EXPECT_FALSE(IsWindowVisible(b.combo->list()));
}

// --- the theme picker's focus ring and tooltip ---

std::vector<COLORREF> pixels_of(HWND hwnd, const std::vector<POINT>& points) {
    // Each point is read after a repaint of its own, so the colours show the state at the time of
    // the call and not an earlier painting.
    std::vector<COLORREF> out;
    for (POINT p : points) out.push_back(client_pixel(hwnd, p.x, p.y));
    return out;
}

// Moves the focus from outside the picker to the plain button and then to the selected one. The
// ring lies on the outer edge of the plain glyph but inside the disc of the selected one, so each
// is probed at its own depth.
TEST(ThemePicker, TheFocusRingIsRoundOnBothKindsOfGlyph) {
    AppFixture f("theme-ring");
    ThemePicker* picker = f.app->frame()->picker;
    // Stops here if the count differs, since the buttons are taken by index below.
    ASSERT_EQ(picker->buttons().size(), 4u);
    ThemeButton& plain = *picker->buttons()[0];     // "Light"
    ThemeButton& selected = *picker->buttons()[1];  // "Light Gray", the theme in use
    const Palette& colours = f.app->palette_values();
    // The selected glyph's disc is itself in the text colour, so its ring is looked for in the
    // page colour.
    const COLORREF text = colorref(colours.FG), page = colorref(colours.BG);
    const int size = f.app->_px(28), thickness = f.app->_px(2), inset = f.app->_px(2);
    // The middle of the top, left and right edges of the ring's circle.
    auto edges = [&](int at) {
        // With size 28, edges(0) gives (14, 0), (0, 14) and (27, 14); a larger value moves all
        // three points inward. Hence a count of 3 means that the ring was met at every point.
        return std::vector<POINT>{{size / 2, at}, {at, size / 2}, {size - 1 - at, size / 2}};
    };
    SetForegroundWindow(f.app->root());
    // The focus starts outside the picker, which gives a picture without any ring to compare with.
    SetFocus(f.home()->expand_button()->hwnd());
    pump(20);
    EXPECT_FALSE(plain.focus_ring());
    EXPECT_EQ(pixels_near(pixels_of(plain.hwnd(), edges(0)), text), 0);
    EXPECT_EQ(pixels_near(pixels_of(selected.hwnd(), edges(inset)), text), 3) << "the selected glyph's disc";

    SetFocus(plain.hwnd());
    pump(20);
    ASSERT_TRUE(plain.focus_ring());
    EXPECT_EQ(pixels_near(pixels_of(plain.hwnd(), edges(0)), text, 60), 3) << "round the unselected glyph";
    // This is the innermost row of the ring: with a thickness of 2, rows 0 and 1 must both show
    // the text colour.
    EXPECT_EQ(pixels_near(pixels_of(plain.hwnd(), edges(thickness - 1)), text, 60), 3);
    // The corner lies outside a circle that touches the sides, while a rectangular focus frame
    // would colour it.
    EXPECT_GT(colour_distance(client_pixel(plain.hwnd(), 0, 0), text), 200) << "no square corner";

    SetFocus(selected.hwnd());
    pump(20);
    EXPECT_FALSE(plain.focus_ring());
    ASSERT_TRUE(selected.focus_ring());
    EXPECT_EQ(selected.focus_ring()->left, inset);
    EXPECT_EQ(pixels_near(pixels_of(selected.hwnd(), edges(inset)), page, 60), 3) << "inside the disc, in the ink";
    EXPECT_EQ(pixels_near(pixels_of(plain.hwnd(), edges(0)), text), 0) << "the other ring went";
}

// The state is read right after each message without pumping, so the tooltip must open and close
// while the message itself is handled.
TEST(Tooltip, FollowsThePointerNotTheFocus) {
    AppFixture f("tooltip-pointer");
    ThemePicker* picker = f.app->frame()->picker;
    HWND dark = picker->buttons()[2]->hwnd();
    SetForegroundWindow(f.app->root());
    // The keyboard focus alone shows no tooltip.
    SetFocus(dark);
    EXPECT_EQ(f.app->ui().tooltip(), nullptr);
    // The pointer on the button shows it; the focus leaving does not close it.
    SendMessageW(dark, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    ASSERT_NE(f.app->ui().tooltip(), nullptr);
    EXPECT_EQ(f.app->ui().tooltip()->text(), "Dark");
    SetFocus(f.home()->expand_button()->hwnd());
    ASSERT_NE(f.app->ui().tooltip(), nullptr);
    // The pointer leaving does.
    SendMessageW(dark, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(f.app->ui().tooltip(), nullptr);
    // A leave of another button leaves this one's tooltip alone.
    SendMessageW(dark, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    SendMessageW(picker->buttons()[0]->hwnd(), WM_MOUSELEAVE, 0, 0);
    EXPECT_NE(f.app->ui().tooltip(), nullptr);
}

// One app goes through all four views, so a tooltip left behind by one page would fail the next as
// well; the view name in the message shows where it first appeared.
TEST(Tooltip, APageOpenedWithTheFocusShowsNone) {
    AppFixture f("tooltip-licence");
    SetForegroundWindow(f.app->root());
    SetFocus(f.app->frame()->picker->buttons()[0]->hwnd());
    for (const char* view : {"licence", "guide", "settings", "home"}) {
        f.app->show_view(view);
        pump(20);
        EXPECT_EQ(f.app->ui().tooltip(), nullptr) << view;
    }
}

TEST(Check, SpaceTogglesAndCallsTheActionWithTheNewValue) {
    AppFixture f("check");
    Built b;
    open_controls_view(f, b);
    ASSERT_NE(b.check, nullptr);
    EXPECT_FALSE(b.check->checked());
    SetForegroundWindow(f.app->root());
    SetFocus(b.check->hwnd());
    EXPECT_TRUE(b.check->focused());
    SendMessageW(b.check->hwnd(), WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(b.check->hwnd(), WM_KEYUP, VK_SPACE, 0);
    // The state is read only after pumping, so it does not matter whether the toggle happens in
    // the key message or in a later one.
    pump();
    EXPECT_TRUE(b.check->checked());
    SendMessageW(b.check->hwnd(), WM_KEYDOWN, VK_SPACE, 0);
    SendMessageW(b.check->hwnd(), WM_KEYUP, VK_SPACE, 0);
    pump();
    EXPECT_EQ(b.toggles, (std::vector<bool>{true, false}));
    b.check->set_checked(true);
    // Still two entries, because set_checked changes the state without calling the action.
    EXPECT_EQ(b.toggles.size(), 2u);
    EXPECT_EQ(b.check->wrap_for(f.app->_px(400)), f.app->_px(400) - f.app->_px(48));
    // The wrap width has a floor: 120 - 48 would leave 72, so 100 is used, while 400 - 48 = 352
    // above is taken as it is.
    EXPECT_EQ(b.check->wrap_for(f.app->_px(120)), f.app->_px(100));
}

TEST(Slider, ArrowKeysMoveItAndTheRowShowsRoundedValues) {
    AppFixture f("slider");
    Built b;
    open_controls_view(f, b);
    ASSERT_NE(b.slider, nullptr);
    EXPECT_EQ(slider_value_text(*f.app, *b.slider), "1.5 px");
    SetForegroundWindow(f.app->root());
    SetFocus(b.slider->hwnd());
    EXPECT_TRUE(b.slider->focused());
    // Claims the arrow keys, which dialog-style keyboard handling would otherwise use to move
    // between controls.
    EXPECT_EQ(SendMessageW(b.slider->hwnd(), WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
    SendMessageW(b.slider->hwnd(), WM_KEYDOWN, VK_RIGHT, 0);  // 2.5: ties to even
    EXPECT_DOUBLE_EQ(b.slider->value(), 2.5);
    EXPECT_EQ(slider_value_text(*f.app, *b.slider), "2 px");
    SendMessageW(b.slider->hwnd(), WM_KEYDOWN, VK_RIGHT, 0);  // 3.5
    SendMessageW(b.slider->hwnd(), WM_KEYDOWN, VK_RIGHT, 0);  // the high end, 4
    SendMessageW(b.slider->hwnd(), WM_KEYDOWN, VK_RIGHT, 0);  // stays
    SendMessageW(b.slider->hwnd(), WM_KEYDOWN, VK_HOME, 0);
    // The values run 2.5, 3.5, 4, 4, 0. The first two round to the even neighbours 2 and 4, the
    // step from 3.5 to 4 reports 4 again because the value did change, and the press at the high
    // end reports nothing.
    EXPECT_EQ(b.moves, (std::vector<int>{2, 4, 4, 0}));
    EXPECT_EQ(slider_value_text(*f.app, *b.slider), "0 px");
}

TEST(Slider, LooksAreSharedPerBackground) {
    AppFixture f("slider-looks");
    Built b;
    open_controls_view(f, b);
    // One on the card and one on the page: two looks, numbered in order.
    EXPECT_NE(b.slider->look().name, b.page_slider->look().name);
    EXPECT_EQ(f.app->ui().slider_looks(), 2u);
    // The card's slider is built before the page's, so its look gets number 0.
    EXPECT_EQ(b.slider->look().name, "Family0.Horizontal.TScale");
    // The same view again makes no new look.
    f.app->render();
    EXPECT_EQ(f.app->ui().slider_looks(), 2u);
}

TEST(Keyboard, TabReachesTheNewControlsInReadingOrder) {
    AppFixture f("tab-controls");
    Built b;
    open_controls_view(f, b);
    auto order = f.app->focus_order();
    // Gives the position in the tab order, or order.size() for a window that is not in it.
    auto at = [&](HWND h) { return std::find(order.begin(), order.end(), h) - order.begin(); };
    // Checking the last control is enough: the comparisons below put each of the others before it,
    // so none of them can be missing either.
    ASSERT_LT(at(b.page_slider->hwnd()), static_cast<long>(order.size()));
    EXPECT_LT(at(b.entry->entry()), at(b.combo->combo()));
    EXPECT_LT(at(b.combo->combo()), at(b.check->hwnd()));
    EXPECT_LT(at(b.check->hwnd()), at(b.slider->hwnd()));
    EXPECT_LT(at(b.slider->hwnd()), at(b.page_slider->hwnd()));
    SetForegroundWindow(f.app->root());
    SetFocus(b.entry->entry());
    f.app->focus_next(false);
    EXPECT_EQ(GetFocus(), b.combo->combo());
}

}  // namespace
}  // namespace tessiva::testing
