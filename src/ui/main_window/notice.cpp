/*
 * Shows one label at a time over the window, either a passing notice with a timer or the standing
 * one without. A set job_ means a passing notice is up, and the standing text waits until its
 * timer ends. Both kinds go through put_up(), which first clears the label and any timer before
 * it.
 */
#include "ui/main_window/notice.h"

#include <algorithm>

namespace tessiva {

namespace {

constexpr int kNoticeMs = 4500;

}  // namespace

void Notice::show(HWND window, const std::string& text) {
    put_up(window, text);
    // Without a window no label was made, so there is nothing to time out.
    if (!label_) return;
    job_ = timers_.schedule(kNoticeMs, [this, window] {
        // Reset first, so clear() does not cancel the timer that is just firing.
        job_.reset();
        clear();
        show_standing(window);
    });
}

void Notice::set_standing(HWND window, std::optional<std::string> text) {
    // Must be read before standing_ is replaced, as it tells whether the label on screen is the
    // old standing text.
    const bool was_shown = standing_ && label_ && !job_;
    standing_ = std::move(text);
    if (job_) return;  // a passing notice stays; the standing one follows it
    if (was_shown || !standing_) clear();
    show_standing(window);
}

void Notice::show_standing(HWND window) {
    if (!standing_ || job_) return;
    if (label_ && label_->text() == *standing_) return;
    put_up(window, *standing_);
}

void Notice::put_up(HWND window, const std::string& text) {
    clear();
    if (!window) return;
    store_ = std::make_unique<WidgetStore>();
    RECT rc{};
    GetClientRect(window, &rc);
    int width = rc.right - rc.left;
    const Palette& palette = controls_.palette_values();
    LabelStyle style;
    style.foreground = palette.FG;
    style.background = palette.CARD;
    style.font = controls_._font("label");
    // An 800-pixel client area wraps at 740; below 310 the wrap stays at 250.
    style.wrap = std::max(250, width - 60);
    style.pad_x = 16;
    style.pad_y = 10;
    style.border = palette.BORDER;
    label_ = &store_->make<Label>(controls_.ui(), window, text, style);
    // The 32 is the horizontal padding of 16 on both sides.
    NaturalSize n = label_->natural(style.wrap + 32);
    int x = (width - n.width) / 2;
    int y = rc.bottom - controls_._px(66) - n.height;
    SetWindowPos(label_->hwnd(), HWND_TOP, x, y, n.width, n.height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void Notice::clear() {
    if (job_) timers_.cancel(*job_);
    job_.reset();
    // The store owns the label, so the pointer goes with it.
    label_ = nullptr;
    store_.reset();
}

}  // namespace tessiva
