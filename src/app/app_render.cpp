// The shell of the main window and the page mechanism: pages are built
// hidden beneath the one on screen and swapped in whole.
#include <algorithm>

#include "app/app.h"
#include "app/app_shell_frame.h"
#include "ui/controls/panel.h"

namespace tessiva {

namespace {

constexpr UINT kRetireMessage = WM_APP + 1;

}  // namespace


ThemePicker* App::header_picker() const { return frame_ ? frame_->picker : nullptr; }
RoundedButton* App::home_link() const { return frame_ ? frame_->home : nullptr; }
std::vector<RoundedButton*> App::footer_buttons() const {
    if (!frame_) return {};
    return {frame_->quit, frame_->home, frame_->guide, frame_->settings};
}
const std::string& App::shell_theme() const {
    static const std::string none;
    return frame_ ? frame_->theme : none;
}

void App::register_view(const std::string& name, ViewBuilder builder) { views_[name] = std::move(builder); }

void App::build_shell() {
    auto frame = std::make_unique<ShellFrame>();
    frame->theme = theme;
    const Palette& p = palette_values();
    WidgetStore& store = frame->store;
    frame->root = &store.make<Panel>(ui_, root(), p.BG, false);
    HWND shell = frame->root->hwnd();
    Column unused;
    Container bar{shell, p.BG, unused, store};
    std::vector<std::string> themes;
    for (const auto& t : interface.at("headerThemes")) themes.push_back(t.get<std::string>());
    frame->picker = &_theme_picker(bar, themes, p.BG);
    frame->header_line = &store.make<Panel>(ui_, shell, p.BORDER);
    frame->footer_line = &store.make<Panel>(ui_, shell, p.BORDER);
    frame->content = &store.make<Panel>(ui_, shell, p.BG);
    // Footer controls in reading order: Quit, Home, Guide, Settings.
    frame->quit = &_button(bar, "Quit", [this] { quit(); }, true);
    frame->home = &_button(bar, "Home", [this] { show_view("home"); }, true);
    frame->guide = &_button(bar, "Guide", [this] { show_view("guide"); }, true);
    LabelStyle dot;
    dot.foreground = p.MUTED;
    dot.background = p.BG;
    dot.font = _font("label");
    frame->dot = &store.make<Label>(ui_, shell, " \xC2\xB7 ", dot);
    frame->settings = &_button(bar, "Settings", [this] { show_view("settings"); }, true);
    frame_ = std::move(frame);
}

void App::layout_shell(bool with_page) {
    if (!frame_) return;
    RECT rc{};
    GetClientRect(root(), &rc);
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    ShellFrame& f = *frame_;
    f.root->place(0, 0, w, h);
    int header = _px(52), footer = _px(52);
    NaturalSize picker = f.picker->natural(w);
    f.picker->place(std::max(0, w - _px(24) - picker.width), std::max(_px(8), (header - picker.height) / 2),
                    picker.width, picker.height);
    f.header_line->place(0, header, w, 1);
    int footer_top = std::max(header + 1, h - footer);
    f.footer_line->place(0, footer_top - 1, w, 1);
    f.content->place(0, header + 1, w, std::max(1, footer_top - 1 - (header + 1)));
    auto centre_y = [&](int height) { return footer_top + (footer - height) / 2; };
    NaturalSize q = f.quit->natural(w);
    f.quit->place(16, centre_y(q.height), q.width, q.height);
    NaturalSize s = f.settings->natural(w);
    int x = w - 16 - s.width;
    f.settings->place(x, centre_y(s.height), s.width, s.height);
    NaturalSize d = f.dot->natural(w);
    x -= d.width;
    f.dot->place(x, centre_y(d.height), d.width, d.height);
    NaturalSize g = f.guide->natural(w);
    x -= g.width;
    f.guide->place(x, centre_y(g.height), g.width, g.height);
    NaturalSize hm = f.home->natural(w);
    f.home->place((w - hm.width) / 2, centre_y(hm.height), hm.width, hm.height);
    ShowWindow(f.home->hwnd(), view == "home" ? SW_HIDE : SW_SHOW);
    if (with_page && page_ && GetParent(page_->surface_hwnd()) == f.content->hwnd()) page_->layout();
}

void App::relayout() {
    if (page_) page_->layout();
}

void App::show_view(const std::string& name) {
    if (name == view) return;
    view = name;
    render();
}

void App::set_theme(const std::string& name) {
    if (name == theme) return;
    theme = name;
    config()["theme"] = name;
    save();
    palette();
    render();
}

void App::render() {
    if (editor_open() || key_capture_open() || rendering_ || !root()) return;
    rendering_ = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{rendering_};

    clear_notice();
    ui_.hide_tooltip();

    double fraction = page_ && rendered_view_ == view ? page_->fraction() : 0;

    std::unique_ptr<ShellFrame> old_frame;
    if (!frame_ || frame_->theme != theme) {
        old_frame = std::move(frame_);
        build_shell();
    }
    std::unique_ptr<Page> old_page = std::make_unique<Page>(ui_, frame_->content->hwnd(), view, _px(24));
    std::swap(page_, old_page);  // the new page is current; the old one stays on screen
    preset_buttons.clear();
    preset_title = nullptr;
    preview = nullptr;
    status_text = nullptr;
    expand_button = nullptr;
    pause_button = nullptr;
    try {
        Container body = page_->body();
        if (view == "home")
            home(body);
        else if (auto it = views_.find(view); it != views_.end())
            it->second(body);
        layout_shell(false);
        page_->layout();
        page_->scroll_to_fraction(fraction);
    } catch (...) {
        page_ = std::move(old_page);
        if (old_frame) frame_ = std::move(old_frame);
        preset_buttons.clear();
        preset_title = nullptr;
        preview = nullptr;
        status_text = nullptr;
        expand_button = nullptr;
        pause_button = nullptr;
        throw;
    }
    rendered_view_ = view;
    page_->show();
    if (old_frame) {
        SetWindowPos(frame_->root->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        ShowWindow(old_frame->root->hwnd(), SW_HIDE);
        if (old_page) retired_pages_.push_back(std::move(old_page));
        retired_frames_.push_back(std::move(old_frame));
    } else {
        ShowWindow(frame_->root->hwnd(), SW_SHOW);
        if (old_page) {
            old_page->hide();
            retired_pages_.push_back(std::move(old_page));
        }
    }
    if (!retired_pages_.empty() || !retired_frames_.empty()) PostMessageW(root(), kRetireMessage, 0, 0);
    InvalidateRect(root(), nullptr, TRUE);
}

Label& App::label(Container& p, const std::string& text, const std::string& role, bool muted, int wrap,
                  std::optional<Anchor> anchor) {
    LabelStyle style;
    style.foreground = muted ? palette_values().MUTED : palette_values().FG;
    style.background = p.background;
    style.font = _font(role, role == "title");
    style.wrap = wrap;
    style.anchor = anchor ? *anchor : (view == "home" ? Anchor::center : Anchor::left);
    return p.store.make<Label>(ui_, p.window, text, style);
}

Container App::section(Container& p, const std::string& title, const std::string& description,
                       std::function<void()> reset) {
    p.column.add(std::make_unique<SpacerNode>(_px(16)));
    Container card = _rounded_card(p);
    auto row = std::make_unique<Row>();
    // Centred on the home view by the rule of label; only "Presets" stands at the left there.
    Label& heading = label(card, title, "heading");
    row->add(heading, true);
    if (reset) {
        RoundedButton& button = _button(card, "Reset defaults", std::move(reset), true, true);
        row->add(button, false);
    }
    card.column.add(std::move(row));
    if (!description.empty()) {
        Label& text = label(card, description, "label", true, _px(520));
        card.column.add(text, Align::fill, _px(4));
    }
    return card;
}

}  // namespace tessiva
