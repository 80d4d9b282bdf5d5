/*
 * A label keeps its text twice: in the window and, as text_, in the object for measuring and
 * painting. Changes go through the window: set_text() sends WM_SETTEXT, and the handler refreshes
 * text_ from the result and invalidates. Layout and painting share wrap_width() and measure(), so
 * the lines are broken at the width the size was computed for. Painting goes through the shared
 * back buffer.
 */
#include "ui/controls/label.h"

#include <algorithm>

#include "ui/controls/buffered_paint.h"
#include "win/common/text_conversion.h"
#include "win/common/win_handles.h"

namespace tessiva {

namespace {

std::wstring window_text(HWND hwnd) {
    int n = GetWindowTextLengthW(hwnd);
    // One more character than the length, for the terminator GetWindowTextW writes; the resize
    // below drops it again.
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(hwnd, s.data(), n + 1);
    s.resize(static_cast<size_t>(n));
    return s;
}

constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX | DT_LEFT | DT_EXPANDTABS;

}  // namespace

Label::Label(UiContext& ui, HWND parent, const std::string& text, LabelStyle style)
    : Widget(ui), style_(std::move(style)), text_(widen(text)) {
    create_panel(parent, WS_CHILD | WS_VISIBLE, 0, text_.c_str());
}

bool Label::reuse(UiContext&, HWND parent, const std::string& text, const LabelStyle& style) {
    if (!owned_by(parent)) return false;
    if (!(style == style_)) {
        style_ = style;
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
    // text_ is not assigned here: WM_SETTEXT does that, so text set by other callers through the
    // window takes the same path.
    if (wide == text_) return false;
    SetWindowTextW(hwnd(), wide.c_str());
    return true;
}

int Label::wrap_width(int outer_width) const {
    int inner = std::max(1, outer_width - 2 * style_.pad_x);
    // The style can narrow the wrap but not widen it past the padding. With an outer width of 200
    // and pad_x 10, the inner width is 180: wrap 0 gives 180, wrap 120 gives 120, wrap 300 gives
    // 180.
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
            BufferedPaint paint(hwnd(), ui().paint_buffer());
            HDC dc = paint.dc();
            RECT all{0, 0, paint.width(), paint.height()};
            fill_rect(dc, all, style_.background);
            if (style_.border) {
                frame_rect(dc, all, colorref(*style_.border));
            }
            int wrap = wrap_width(paint.width());
            SIZE block = measure(wrap);
            int x = style_.pad_x;
            int inner = paint.width() - 2 * style_.pad_x;
            // The block as a whole is shifted, its lines stay left-justified. At width 200, pad_x
            // 10 and a block 100 wide, centring gives x = 10 + (180 - 100) / 2 = 50. The max keeps
            // a block that is too wide at the left padding.
            if (style_.anchor == Anchor::center) x += std::max(0, (inner - static_cast<int>(block.cx)) / 2);
            if (style_.anchor == Anchor::right) x += std::max(0, inner - static_cast<int>(block.cx));
            int y = std::max(0, (paint.height() - static_cast<int>(block.cy)) / 2);
            // The right edge uses the wrap width, not the block's, so DrawTextW breaks lines at
            // the width that was measured.
            RECT rc{x, y, x + wrap, y + block.cy};
            SelectedObject font(dc, ui_.font(style_.font));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, colorref(style_.foreground));
            DrawTextW(dc, text_.c_str(), -1, &rc, kTextFormat);
            return 0;
        }
        case WM_SETTEXT: {
            // The default procedure must store the new text first, since window_text() reads it
            // back from the window.
            LRESULT r = call_default(message, wparam, lparam);
            text_ = window_text(hwnd());
            InvalidateRect(hwnd(), nullptr, FALSE);
            return r;
        }
        case WM_NCHITTEST:
            // Mouse input passes through to the window beneath.
            return HTTRANSPARENT;
        default:
            return call_default(message, wparam, lparam);
    }
}

}  // namespace tessiva
