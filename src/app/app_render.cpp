// The page mechanism: pages are built hidden beneath the one on screen and
// swapped in whole; the frame is made again when the theme changes.
#include <algorithm>

#include "app/app.h"
#include "app/main_window_messages.h"
#include "app/transient_views.h"
#include "ui/main_window/frame.h"
#include "ui/views/home_view.h"
#include "ui/dialogs/preset_dialogs.h"

namespace tessiva {

void App::register_view(const std::string& name, ViewSet::Factory factory) { views_->replace(name, std::move(factory)); }

void App::layout_frame(bool with_page) {
    if (!frame_) return;
    RECT rc{};
    GetClientRect(root(), &rc);
    frame_->layout(rc.right - rc.left, rc.bottom - rc.top, view_ != "home");
    if (with_page && page_ && GetParent(page_->surface_hwnd()) == frame_->content->hwnd()) page_->layout();
}

void App::relayout() {
    if (page_) page_->layout();
}

void App::show_view(const std::string& name) {
    if (name == view_) return;
    view_ = name;
    views_->switch_to(name);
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

void App::draw_preview() {
    if (auto* home = current_view<HomeView>()) home->draw_preview();
}

void App::update_window_ui() {
    if (View* shown = current_view()) shown->update_window_ui();
}

void App::update_preset_ui() {
    if (View* shown = current_view()) shown->update_preset_ui();
}

void App::render() {
    if (transient_->editor_open() || transient_->key_capture_open() || rendering_ || !root() || !current_view()) return;
    rendering_ = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{rendering_};

    clear_notice();
    ui_.hide_tooltip();

    double fraction = page_ && rendered_view_ == view_ ? page_->fraction() : 0;

    std::unique_ptr<Frame> old_frame;
    if (!frame_ || frame_->theme != theme) {
        old_frame = std::move(frame_);
        frame_ = std::make_unique<Frame>(*this, root(),
                                         FrameActions{[this] { quit(); }, [this](const std::string& v) { show_view(v); }});
    }
    std::unique_ptr<Page> old_page = std::make_unique<Page>(ui_, frame_->content->hwnd(), view_, _px(24));
    std::swap(page_, old_page);  // the new page is current; the old one stays on screen
    try {
        Container body = page_->body();
        current_view()->build(body);
        layout_frame(false);
        page_->layout();
        page_->scroll_to_fraction(fraction);
    } catch (...) {
        page_ = std::move(old_page);
        if (old_frame) frame_ = std::move(old_frame);
        throw;
    }
    rendered_view_ = view_;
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

ModalDialog* App::active_dialog() const { return dialogs_ ? dialogs_->active() : nullptr; }

}  // namespace tessiva
