// The page mechanism: pages are built hidden beneath the one on screen and
// swapped in whole; the frame is made again when the theme changes.
#include <algorithm>

#include "app/app.h"
#include "app/main_window_messages.h"
#include "ui/main_window/frame.h"
#include "ui/views/home_view.h"
#include "ui/dialogs/preset_dialogs.h"
#include "ui/views/view_registry.h"

namespace tessiva {

void App::register_view(const std::string& name, ViewFactory factory) {
    factories_[name] = std::move(factory);
    auto it = views_.find(name);
    if (it == views_.end()) return;
    if (current_ == it->second.get()) current_ = nullptr;
    views_.erase(it);
    if (name == view_) current_ = &view_object(name);
}

View& App::view_object(const std::string& name) {
    std::unique_ptr<View>& slot = views_[name];
    if (!slot) {
        auto it = factories_.find(name);
        slot = it != factories_.end() ? it->second(*context_) : make_view(name, *context_);
    }
    return *slot;
}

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
    if (current_) current_->leave();
    view_ = name;
    current_ = &view_object(name);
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
    if (current_) current_->update_window_ui();
}

void App::update_preset_ui() {
    if (current_) current_->update_preset_ui();
}

void App::render() {
    if (editor_open() || key_capture_open() || rendering_ || !root() || !current_) return;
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
        current_->build(body);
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
