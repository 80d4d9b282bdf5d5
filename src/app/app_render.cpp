// Rendering the current view into a fresh page (the swap is PageHost's).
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
    Frame* frame = pages_->frame();
    if (!frame) return;
    RECT rc{};
    GetClientRect(root(), &rc);
    frame->layout(rc.right - rc.left, rc.bottom - rc.top, view_ != "home");
    Page* page = pages_->page();
    if (with_page && page && GetParent(page->surface_hwnd()) == frame->content->hwnd()) page->layout();
}

void App::relayout() {
    if (Page* page = pages_->page()) page->layout();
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
    if (transient_->editor_open() || transient_->key_capture_open() || pages_->rendering() || !root() || !current_view())
        return;
    PageHost::Rendering rendering{*pages_};

    clear_notice();
    ui_.hide_tooltip();

    pages_->swap(
        view_, theme, _px(24),
        [this] {
            return std::make_unique<Frame>(*this, root(), FrameActions{[this] { quit(); },
                                                                       [this](const std::string& v) { show_view(v); }});
        },
        [this](Page& page) {
            Container body = page.body();
            current_view()->build(body);
            layout_frame(false);
            page.layout();
        });
    if (pages_->has_retired()) PostMessageW(root(), kRetireMessage, 0, 0);
    InvalidateRect(root(), nullptr, TRUE);
}

ModalDialog* App::active_dialog() const { return dialogs_ ? dialogs_->active() : nullptr; }

}  // namespace tessiva
