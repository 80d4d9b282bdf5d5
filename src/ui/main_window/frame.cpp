/*
 * Creates the header, content host and footer controls and places them by arithmetic. The
 * constructor and restyle() share build(), which sets the public pointers; during a restyle the
 * store may hand back existing widgets instead of new ones. layout() only moves what build() made,
 * and is the one place where positions are decided.
 */
#include "ui/main_window/frame.h"
#include "ui/views/view_names.h"
#include "ui/controls/label.h"

#include <algorithm>

namespace tessiva {

Frame::Frame(FamilyControls& c, HWND parent, const FrameActions& actions)
    : theme(c.theme), controls_(c), actions_(actions) {
    build(parent, false);
}

// Runs build() again while the store offers its old widgets, from the first one on. The result
// hangs on the content host alone, because the pages' windows are its children. On failure theme
// keeps its old value, so a caller comparing themes still sees this frame as outdated.
bool Frame::restyle() {
    Panel* old_content = content;
    HWND parent = GetParent(root->hwnd());
    store.start_refill(0);
    // The root's present visibility is passed on, so a frame on screen is rebuilt as a visible
    // one.
    build(parent, IsWindowVisible(root->hwnd()) != FALSE);
    for (auto& w : store.finish_refill()) {
        // Widgets not taken are still child windows of the frame and would show through if they
        // were not hidden.
        if (w->hwnd() && IsWindowVisible(w->hwnd())) ShowWindow(w->hwnd(), SW_HIDE);
        leftovers_.push_back(std::move(w));
    }
    if (content != old_content) return false;
    theme = controls_.theme;
    return true;
}

void Frame::build(HWND parent, bool visible) {
    FamilyControls& c = controls_;
    const FrameActions& actions = actions_;
    const Palette& p = c.palette_values();
    UiContext& ui = c.ui();
    root = &store.make<Panel>(ui, parent, p.BG, visible);
    HWND frame = root->hwnd();
    // The container needs a column, but these controls are placed by hand in layout().
    Column unused;
    Container bar{frame, p.BG, unused, store};
    std::vector<std::string> themes;
    for (const auto& t : c.interface.at("headerThemes")) themes.push_back(t.get<std::string>());
    picker = &c._theme_picker(bar, themes, p.BG);
    header_line = &store.make<Panel>(ui, frame, p.BORDER);
    footer_line = &store.make<Panel>(ui, frame, p.BORDER);
    content = &store.make<Panel>(ui, frame, p.BG);
    // Footer controls in reading order: Quit, Home, Guide, Settings.
    auto show = actions.show_view;
    quit = &c._button(bar, "Quit", actions.quit, true);
    // The callback is captured by value, since the button outlives this function's locals.
    home = &c._button(bar, "Home", [show] { show(view_names::home); }, true);
    guide = &c._button(bar, "Guide", [show] { show(view_names::guide); }, true);
    LabelStyle style;
    style.foreground = p.MUTED;
    style.background = p.BG;
    style.font = c._font("label");
    dot = &store.make<Label>(ui, frame, " \xC2\xB7 ", style);
    settings = &c._button(bar, "Settings", [show] { show(view_names::settings); }, true);
}

// Works inwards from both edges. With 52-pixel bars and h = 600, the footer starts at 548 with its
// line at 547, and the content gets 547 - 53 = 494 pixels from y = 53.
void Frame::layout(int w, int h, bool show_home) {
    root->place(0, 0, w, h);
    int header = controls_._px(52), footer = controls_._px(52);
    NaturalSize pick = picker->natural(w);
    picker->place(std::max(0, w - controls_._px(24) - pick.width),
                  std::max(controls_._px(8), (header - pick.height) / 2), pick.width, pick.height);
    header_line->place(0, header, w, 1);
    // In a very low window the footer stops just below the header line, and the content height is
    // held at 1 instead of going negative.
    int footer_top = std::max(header + 1, h - footer);
    footer_line->place(0, footer_top - 1, w, 1);
    content->place(0, header + 1, w, std::max(1, footer_top - 1 - (header + 1)));
    auto centre_y = [&](int height) { return footer_top + (footer - height) / 2; };
    NaturalSize q = quit->natural(w);
    quit->place(16, centre_y(q.height), q.width, q.height);
    NaturalSize s = settings->natural(w);
    // The right-hand group is laid from right to left: x moves back by each width, for Settings,
    // the dot and then Guide.
    int x = w - 16 - s.width;
    settings->place(x, centre_y(s.height), s.width, s.height);
    NaturalSize d = dot->natural(w);
    x -= d.width;
    dot->place(x, centre_y(d.height), d.width, d.height);
    NaturalSize g = guide->natural(w);
    x -= g.width;
    guide->place(x, centre_y(g.height), g.width, g.height);
    NaturalSize hm = home->natural(w);
    home->place((w - hm.width) / 2, centre_y(hm.height), hm.width, hm.height);
    ShowWindow(home->hwnd(), show_home ? SW_SHOW : SW_HIDE);
}

}  // namespace tessiva
