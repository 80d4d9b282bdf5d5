/*
 * A text control that paints itself and keeps its text only in the window, from where measuring
 * and painting read it back. natural() and WM_PAINT both go through wrap_width() and measure()
 * with the same font and format flags, so the size a layout reserves matches the lines that are
 * drawn. A change to wrapping, padding or flags has to reach both paths.
 */
#include "ui/label.h"

#include <algorithm>

#include "ui/gdi_handles.h"
#include "win/text_conversion.h"
#include "win/win_handles.h"

namespace tessiva {

namespace {

std::wstring window_text(HWND hwnd) {
    int n = GetWindowTextLengthW(hwnd);
    // One extra character leaves room for the terminator GetWindowTextW writes; it is cut off
    // again below.
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    GetWindowTextW(hwnd, s.data(), n + 1);
    s.resize(static_cast<size_t>(n));
    return s;
}

constexpr UINT kTextFormat = DT_WORDBREAK | DT_NOPREFIX | DT_LEFT | DT_EXPANDTABS;

}  // namespace

Label::Label(UiContext& ui, HWND parent, const std::string& text, LabelStyle style)
    : Widget(ui), style_(std::move(style)) {
    create_panel(parent, WS_CHILD | WS_VISIBLE, 0, widen(text).c_str());
}

std::string Label::text() const { return narrow(window_text(hwnd())); }

void Label::set_text(const std::string& text) {
    // An unchanged text returns early and causes no repaint.
    if (text == this->text()) return;
    SetWindowTextW(hwnd(), widen(text).c_str());
    InvalidateRect(hwnd(), nullptr, FALSE);
}

int Label::wrap_width(int outer_width) const {
    // With outer width 200 and pad_x 16, inner is 168: a wrap of 250 gives 168, a wrap of 100
    // gives 100, and a wrap of 0 means no limit of its own, so 168.
    int inner = std::max(1, outer_width - 2 * style_.pad_x);
    return style_.wrap > 0 ? std::max(1, std::min(style_.wrap, inner)) : inner;
}

SIZE Label::measure(int wrap) const {
    std::wstring text = window_text(hwnd());
    WindowDc dc(nullptr);
    SelectedObject font(dc.get(), ui_.font(style_.font));
    RECT rc{0, 0, wrap, 0};
    // Empty text is measured as a space to keep the height of one line, while the width returned
    // is 0.
    DrawTextW(dc.get(), text.empty() ? L" " : text.c_str(), -1, &rc, kTextFormat | DT_CALCRECT);
    return SIZE{text.empty() ? 0 : rc.right - rc.left, rc.bottom - rc.top};
}

NaturalSize Label::natural(int available_width) {
    SIZE s = measure(wrap_width(available_width));
    return {s.cx + 2 * style_.pad_x, s.cy + 2 * style_.pad_y};
}

LRESULT Label::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND:
            // Reports the background as erased, because WM_PAINT fills the whole area in its
            // buffer; erasing first would flicker.
            return 1;
        case WM_PAINT: {
            BufferedPaint paint(hwnd());
            HDC dc = paint.dc();
            RECT all{0, 0, paint.width(), paint.height()};
            fill_rect(dc, all, style_.background);
            if (style_.border) {
                UniqueGdiObject brush(CreateSolidBrush(colorref(*style_.border)));
                FrameRect(dc, &all, static_cast<HBRUSH>(brush.get()));
            }
            int wrap = wrap_width(paint.width());
            SIZE block = measure(wrap);
            int x = style_.pad_x;
            int inner = paint.width() - 2 * style_.pad_x;
            // The block moves as a whole and its lines stay left-aligned inside it: with inner 168
            // and a block 100 wide, centre shifts it by 34 and right by 68.
            if (style_.anchor == Anchor::center) x += std::max(0, (inner - static_cast<int>(block.cx)) / 2);
            if (style_.anchor == Anchor::right) x += std::max(0, inner - static_cast<int>(block.cx));
            int y = std::max(0, (paint.height() - static_cast<int>(block.cy)) / 2);
            RECT rc{x, y, x + wrap, y + block.cy};
            SelectedObject font(dc, ui_.font(style_.font));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, colorref(style_.foreground));
            std::wstring text = window_text(hwnd());
            DrawTextW(dc, text.c_str(), -1, &rc, kTextFormat);
            return 0;
        }
        case WM_SETTEXT: {
            // The default handler stores the new text first, so the repaint reads the new one.
            LRESULT r = call_default(message, wparam, lparam);
            InvalidateRect(hwnd(), nullptr, FALSE);
            return r;
        }
        case WM_NCHITTEST:
            // Mouse input passes through to the window beneath, such as a parent that handles the
            // click.
            return HTTRANSPARENT;
        default:
            return call_default(message, wparam, lparam);
    }
}

}  // namespace tessiva
