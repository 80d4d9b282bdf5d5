// Rendering the current view into a fresh page (the swap is PageHost's).
#include <algorithm>
#include <optional>

#include "app/app.h"
#include "core/common/scope_exit.h"
#include "app/main_window_messages.h"
#include "app/transient_views.h"
#include "ui/main_window/frame.h"
#include "ui/views/home_view.h"
#include "ui/dialogs/preset_dialogs.h"
#include "ui/main_window/notice.h"
#include "ui/views/view_names.h"

namespace tessiva {

void App::register_view(const std::string& name, ViewSet::Factory factory) { views_->replace(name, std::move(factory)); }

void App::layout_frame(bool with_page) {
    Frame* frame = pages_->frame();
    if (!frame) return;
    RECT rc{};
    GetClientRect(root(), &rc);
    frame->layout(rc.right - rc.left, rc.bottom - rc.top, view_ != view_names::home);
    Page* page = pages_->page();
    if (with_page && page && GetParent(page->surface_hwnd()) == frame->content->hwnd()) page->layout();
}

void App::relayout() {
    // During a render the page is laid out once it is complete.
    if (Page* page = pages_->page(); page && !pages_->rendering()) page->layout();
}

void App::show_view(const std::string& name) {
    if (name == view_) return;
    view_ = name;
    views_->switch_to(name);
    render();
}

void App::set_theme(const std::string& name) {
    if (name == theme) return;
    settings().set(Setting::theme, name);
}

void App::settings_changed(unsigned heard_by) {
    if (!(heard_by & audience::theme)) return;
    const std::string stored = settings().text(Setting::theme);
    if (stored == theme) return;
    theme = stored;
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

    // The focused control goes with its page; its place in the focus order
    // finds its counterpart on the new page of the same view.
    HWND focused = GetFocus();
    const bool had_focus = focused && (focused == root() || IsChild(root(), focused));
    std::optional<size_t> focus_index;
    if (had_focus && pages_->page() && pages_->rendered_view() == view_) {
        const auto order = focus_order();
        if (auto it = std::find(order.begin(), order.end(), focused); it != order.end())
            focus_index = static_cast<size_t>(it - order.begin());
    }

    const Frame* frame_before = pages_->frame();
    const bool in_place = pages_->swap(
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
    // Painted at once, so no part of the new page is seen unpainted; a page
    // built again in place paints only what changed.
    // In the same frame only the page is new; the frame keeps its pixels.
    if (in_place) {
        RedrawWindow(root(), nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
    } else if (pages_->frame() == frame_before && pages_->page()) {
        RedrawWindow(pages_->page()->surface_hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        RedrawWindow(root(), nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
    } else {
        RedrawWindow(root(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    // A control kept in place keeps the focus it has.
    if (notice_) notice_->show_standing(root());
    if (in_place && had_focus && focused != root() && IsWindowVisible(focused) && IsWindowEnabled(focused)) return;
    if (had_focus || GetActiveWindow() == root()) focus_after_render(focus_index);
}

void App::focus_after_render(std::optional<size_t> index) {
    placing_focus_ = true;
    ScopeExit done([this] { placing_focus_ = false; });
    // Another view: its page's first control, found without walking the frame.
    if (!index)
        if (Page* page = pages_->page()) {
            const auto on_page = focus_order(page->surface_hwnd(), true);
            if (!on_page.empty()) {
                SetFocus(on_page.front());
                return;
            }
        }
    // Else the first of the window, or the same place in the order.
    const auto order = focus_order(nullptr, !index);
    if (order.empty()) {
        SetFocus(root());
        return;
    }
    SetFocus(order[index ? std::min(*index, order.size() - 1) : 0]);
}

ModalDialog* App::active_dialog() const { return dialogs_ ? dialogs_->active() : nullptr; }

}  // namespace tessiva
