#include "ui/controls/label.h"

#include <algorithm>

#include "ui/controls/buffered_paint.h"
#include "win/common/text_conversion.h"
#include "win/common/win_handles.h"

namespace tessiva {

namespace {

std::wstring window_text(HWND hwnd) {
    int n = GetWindowTextLengthW(hwnd);
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(hwnd, s.data(), n + 1);
    s.resize(static_cast<size_t>(n));
    return s;
}

constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX | DT_LEFT | DT_EXPANDTABS;

}  // namespace

Label::Label(UiContext& ui, HWND parent, const std::string& text, LabelStyle style)
    : Widget(ui), style_(std::move(style)), text_(widen(text)) {
    if (auto* host = dynamic_cast<LabelHost*>(Widget::from(parent))) {
        host_ = &host->painted_labels();
        parent_ = parent;
        host_->add(*this);
        return;
    }
    create_panel(parent, WS_CHILD | WS_VISIBLE, 0, text_.c_str());
}

Label::~Label() {
    if (host_) {
        invalidate();
        host_->remove(*this);
    }
}

void Label::withdraw() {
    if (!host_) return;
    invalidate();
    host_->remove(*this);
    host_ = nullptr;
}

void Label::invalidate() const {
    if (host_ && IsWindow(parent_) && rect_.right > rect_.left && rect_.bottom > rect_.top)
        InvalidateRect(parent_, &rect_, FALSE);
}

bool Label::reuse(UiContext&, HWND parent, const std::string& text, const LabelStyle& style) {
    if (host_ ? parent != parent_ : !owned_by(parent)) return false;
    if (!(style == style_)) {
        style_ = style;
        if (host_)
            invalidate();
        else
            InvalidateRect(hwnd(), nullptr, FALSE);
    }
    set_text(text);
    return true;
}

std::string Label::text() const { return narrow(text_); }

std::optional<AccessibleInfo> Label::accessible_info() const {
    AccessibleInfo info;
    info.name = text_;
    info.role = accessible_role::static_text;
    info.state = accessible_state::read_only;
    return info;
}

bool Label::set_text(const std::string& text) {
    std::wstring wide = widen(text);
    if (wide == text_) return false;
    if (hwnd()) {
        SetWindowTextW(hwnd(), wide.c_str());
    } else {
        text_ = std::move(wide);
        invalidate();
    }
    return true;
}

void Label::place(int x, int y, int width, int height) {
    if (hwnd() || !host_) {
        Widget::place(x, y, width, height);
        return;
    }
    RECT r{x, y, x + std::max(0, width), y + std::max(0, height)};
    if (EqualRect(&r, &rect_)) return;
    invalidate();
    rect_ = r;
    invalidate();
}

int Label::width() const { return hwnd() ? Widget::width() : rect_.right - rect_.left; }

int Label::height() const { return hwnd() ? Widget::height() : rect_.bottom - rect_.top; }

void Label::paint_on_host(HDC dc) const {
    if (rect_.right <= rect_.left || rect_.bottom <= rect_.top) return;
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, rect_.left, rect_.top, rect_.right, rect_.bottom);
    draw(dc, rect_);
    RestoreDC(dc, saved);
}

void Label::draw(HDC dc, const RECT& bounds) const {
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    fill_rect(dc, bounds, style_.background);
    if (style_.border) {
        UniqueBrush brush(CreateSolidBrush(colorref(*style_.border)));
        FrameRect(dc, &bounds, brush.get());
    }
    int wrap = wrap_width(width);
    SIZE block = measure(wrap);
    int x = style_.pad_x;
    int inner = width - 2 * style_.pad_x;
    if (style_.anchor == Anchor::center) x += std::max(0, (inner - static_cast<int>(block.cx)) / 2);
    if (style_.anchor == Anchor::right) x += std::max(0, inner - static_cast<int>(block.cx));
    int y = std::max(0, (height - static_cast<int>(block.cy)) / 2);
    RECT rc{bounds.left + x, bounds.top + y, bounds.left + x + wrap, bounds.top + y + block.cy};
    SelectedObject font(dc, ui_.font(style_.font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colorref(style_.foreground));
    DrawTextW(dc, text_.c_str(), -1, &rc, kTextFormat);
}

int Label::wrap_width(int outer_width) const {
    int inner = std::max(1, outer_width - 2 * style_.pad_x);
    return style_.wrap > 0 ? std::max(1, std::min(style_.wrap, inner)) : inner;
}

SIZE Label::measure(int wrap) const {
    return ui_.measure(style_.font, text_, std::max(1, wrap));
}

NaturalSize Label::natural(int available_width) {
    SIZE s = measure(wrap_width(available_width));
    return {s.cx + 2 * style_.pad_x, s.cy + 2 * style_.pad_y};
}

LRESULT Label::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            BufferedPaint paint(hwnd());
            draw(paint.dc(), RECT{0, 0, paint.width(), paint.height()});
            return 0;
        }
        case WM_SETTEXT: {
            LRESULT r = call_default(message, wparam, lparam);
            text_ = window_text(hwnd());
            InvalidateRect(hwnd(), nullptr, FALSE);
            return r;
        }
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        default:
            return call_default(message, wparam, lparam);
    }
}

}  // namespace tessiva
