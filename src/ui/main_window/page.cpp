/*
 * Scrolls by moving a tall body panel up and down inside a canvas that clips it. layout() measures
 * the column, sets body_height_ and brings offset_ and the scrollbar into line with it; the wheel,
 * the bar, reveal() and scroll_to_fraction() all pass through scroll_to(). Since those work from
 * body_height_, which starts at 1, a page has to be laid out before a scroll position means
 * anything. A view's rebuild runs between begin_refill() and end_refill().
 */
#include "ui/main_window/page.h"

#include <algorithm>
#include <cmath>

#include "ui/main_window/page_scroll.h"

namespace tessiva {

// Members are initialised in the order the class declares them: the store must exist before the
// widgets made in it, and each panel before its children. These four must also stay the first in
// the store, because begin_refill() skips them by count.
Page::Page(UiContext& ui, HWND host, std::string view, int padding)
    : ui_(ui),
      view_(std::move(view)),
      padding_(padding),
      surface_(store_.make<Panel>(ui, host, ui.palette.BG, false)),
      canvas_(store_.make<Panel>(ui, surface_.hwnd(), ui.palette.BG)),
      body_(store_.make<Panel>(ui, canvas_.hwnd(), ui.palette.BG)),
      scrollbar_(store_.make<ScrollBar>(ui, surface_.hwnd(), [this](int offset) { scroll_to(offset); })),
      scale_(ui.ui_scale),
      background_(ui.palette.BG) {}

namespace {
// The page's own windows, made first: surface, canvas, body and scrollbar.
constexpr std::size_t kOwnWidgets = 4;
}  // namespace

void Page::begin_refill() {
    // The view adds its rows anew, so the old ones must go or they would be laid out twice.
    column_.clear();
    store_.start_refill(kOwnWidgets);
}

void Page::end_refill() {
    auto left = store_.finish_refill();
    for (auto& w : left) {
        if (w->hwnd() && IsWindowVisible(w->hwnd())) ShowWindow(w->hwnd(), SW_HIDE);
        leftovers_.push_back(std::move(w));
    }
}

// scale_ is left alone: recolouring does not resize anything, so matches() still fails for a page
// made at another scale.
void Page::restyle() {
    background_ = ui_.palette.BG;
    surface_.set_background(background_);
    canvas_.set_background(background_);
    body_.set_background(background_);
    scrollbar_.set_colours(background_, ui_.palette.MUTED);
}

void Page::drop_leftovers() {
    while (!leftovers_.empty()) leftovers_.pop_back();
}

Page::~Page() {
    // One DestroyWindow takes the whole tree down; the widgets then find
    // their windows gone and only free themselves.
    if (surface_.hwnd()) DestroyWindow(surface_.hwnd());
    store_.clear();
    leftovers_.clear();
}

Container Page::body() { return Container{body_.hwnd(), ui_.palette.BG, column_, store_}; }

int Page::visible_height() const {
    RECT rc{};
    GetClientRect(canvas_.hwnd(), &rc);
    return rc.bottom - rc.top;
}

// With a host 800 x 600, a 12-pixel bar and padding 24, the body is 788 wide and the column 740. A
// column 900 high makes the body 948 high.
void Page::layout() {
    RECT host{};
    GetClientRect(GetParent(surface_.hwnd()), &host);
    int w = host.right - host.left, h = host.bottom - host.top;
    int bar = ui_.px(12);
    surface_.place(0, 0, w, h);
    canvas_.place(0, 0, std::max(1, w - bar), h);
    scrollbar_.place(std::max(0, w - bar), 0, bar, h);
    int body_w = std::max(1, w - bar);
    int inner = std::max(1, body_w - 2 * padding_);
    // A short page is stretched to the host's height, so the body fills the whole canvas.
    body_height_ = std::max(h, column_.height_for(inner) + 2 * padding_);
    column_.place(padding_, padding_, inner);
    // The body may have become shorter or the host taller, so the old offset may no longer be
    // valid.
    offset_ = clamp_offset(offset_, body_height_, h);
    body_.place(0, -offset_, body_w, body_height_);
    scrollbar_.set_range(body_height_, h, offset_);
}

double Page::fraction() const { return body_height_ > 0 ? static_cast<double>(offset_) / body_height_ : 0; }

// The inverse of fraction(): offset 300 in a body of 1200 is 0.25, which becomes 400 once the body
// is 1600 high.
void Page::scroll_to_fraction(double fraction) {
    scroll_to(static_cast<int>(std::lround(fraction * body_height_)));
}

void Page::scroll_to(int offset) {
    int h = visible_height();
    int clamped = clamp_offset(offset, body_height_, h);
    // Nothing is moved or repainted when the offset is already at its limit.
    if (clamped == offset_) return;
    offset_ = clamped;
    RECT rc{};
    GetClientRect(body_.hwnd(), &rc);
    SetWindowPos(body_.hwnd(), nullptr, 0, -offset_, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    scrollbar_.set_range(body_height_, h, offset_);
}

void Page::wheel(int delta) {
    // The delta is accumulated even if the page turns out to need no scrolling.
    const int units = wheel_.add(delta);
    int h = visible_height();
    if (body_height_ <= h || units == 0) return;
    scroll_to(offset_ + units * unit_pixels(h));
}

void Page::reveal(HWND control) {
    if (!IsChild(body_.hwnd(), control)) return;
    RECT rc{};
    GetWindowRect(control, &rc);
    // In body coordinates the control's place does not depend on the current scroll offset, so it
    // can be compared with body_height_.
    MapWindowPoints(nullptr, body_.hwnd(), reinterpret_cast<POINT*>(&rc), 2);
    auto target = reveal_offset(rc.top, rc.bottom, offset_, visible_height(), body_height_);
    if (target) scroll_to(*target);
}

// Neither erases nor paints: the page going away is covered by the one
// coming, which is painted once, after, by whoever swapped them.
void Page::show() {
    SetWindowPos(surface_.hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOREDRAW);
}

// The z-order is left as it is, and the area is not redrawn, so the page shown over this one does
// not flicker.
void Page::hide() {
    SetWindowPos(surface_.hwnd(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW | SWP_NOREDRAW);
}

}  // namespace tessiva
