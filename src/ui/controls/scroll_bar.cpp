/*
 * Draws a vertical scroll thumb from a content height, a visible height and a top offset, and
 * turns presses and drags into new offsets. Painting, hit testing and dragging share thumb(), so
 * the bar that is drawn is also the one that reacts. Input does not change the stored offset: the
 * wanted one goes to moved_, and the thumb follows once set_range is called with it.
 */
#include "ui/controls/scroll_bar.h"

#include <windowsx.h>

#include <algorithm>

#include "imaging/raster/color.h"
#include "imaging/pictures/rounded_surface.h"
#include "ui/controls/buffered_paint.h"
#include "ui/controls/picture_bitmap.h"

namespace tessiva {

ScrollBar::ScrollBar(UiContext& ui, HWND parent, std::function<void(int)> moved)
    : ScrollBar(ui, parent, std::move(moved), ui.palette.BG) {}

ScrollBar::ScrollBar(UiContext& ui, HWND parent, std::function<void(int)> moved, std::string trough)
    : Widget(ui), trough_(std::move(trough)), thumb_colour_(ui.palette.MUTED), moved_(std::move(moved)) {
    create_panel(parent, WS_CHILD | WS_VISIBLE);
}

void ScrollBar::set_colours(const std::string& trough, const std::string& thumb) {
    if (trough == trough_ && thumb == thumb_colour_) return;
    trough_ = trough;
    thumb_colour_ = thumb;
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void ScrollBar::set_range(int content, int visible, int offset) {
    if (content == content_ && visible == visible_ && offset == offset_) return;
    content_ = content;
    visible_ = visible;
    offset_ = offset;
    InvalidateRect(hwnd(), nullptr, FALSE);
    accessible_changed(EVENT_OBJECT_VALUECHANGE);
}

std::optional<AccessibleInfo> ScrollBar::accessible_info() const {
    AccessibleInfo info;
    info.role = accessible_role::scroll_bar;
    const int range = content_ - visible_;
    // An offset of 300 in a range of 600 reads as 50; content that fits reads as 0, which also
    // avoids dividing by zero.
    info.value = std::to_wstring(range > 0 ? std::clamp(offset_ * 100 / range, 0, 100) : 0);
    return info;
}

// Client coordinates, empty when everything fits. With a track of 400, content 1000, visible 400
// and offset 300, the length is 400 * 400 / 1000 = 160 and the top (400 - 160) * 300 / 600 = 120.
// The thumb stays on the track only for offsets from 0 to content minus visible.
RECT ScrollBar::thumb() const {
    RECT rc{};
    GetClientRect(hwnd(), &rc);
    int track = rc.bottom - rc.top;
    if (content_ <= visible_ || content_ <= 0 || track <= 0) return RECT{0, 0, 0, 0};
    int length = std::max(ui_.px(24), track * visible_ / content_);
    length = std::min(length, track);
    int range = std::max(1, content_ - visible_);
    int top = (track - length) * offset_ / range;
    return RECT{rc.left, top, rc.right, top + length};
}

LRESULT ScrollBar::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND: {
            RECT rc{};
            GetClientRect(hwnd(), &rc);
            fill_rect(reinterpret_cast<HDC>(wparam), rc, trough_);  // never black while the paint is pending
            return 1;
        }
        case WM_PAINT: {
            BufferedPaint paint(hwnd(), ui().paint_buffer());
            fill_rect(paint.dc(), RECT{0, 0, paint.width(), paint.height()}, trough_);
            RECT t = thumb();
            if (t.bottom > t.top) {
                int inset = std::max(2, ui_.px(3));
                // A thumb 12 wide with an inset of 3 is drawn 8 wide from x = 2, leaving 2 free on
                // each side.
                int w = std::max(2, static_cast<int>(t.right - t.left) - 2 * inset + 2);
                int h = std::max(2, static_cast<int>(t.bottom - t.top));
                auto image = rounded_surface(ui_.surfaces(), w, h, w / 2.0, parse_hex_color(thumb_colour_),
                                             parse_hex_color(trough_), parse_hex_color(thumb_colour_));
                PictureBitmap(*image).draw(paint.dc(), t.left + inset - 1, t.top);
            }
            return 0;
        }
        case WM_LBUTTONDOWN: {
            int y = GET_Y_LPARAM(lparam);
            RECT t = thumb();
            if (t.bottom <= t.top) return 0;
            if (y >= t.top && y < t.bottom) {
                dragging_ = true;
                drag_start_y_ = y;
                drag_start_offset_ = offset_;
                SetCapture(hwnd());
            } else if (moved_) {
                // A press beside the thumb pages by one visible height; the result may be negative
                // or past the end, so moved_ has to accept such values.
                moved_(y < t.top ? offset_ - visible_ : offset_ + visible_);
            }
            return 0;
        }
        case WM_MOUSEMOVE:
            if (dragging_ && moved_) {
                RECT rc{};
                GetClientRect(hwnd(), &rc);
                RECT t = thumb();
                int free_track = std::max(1, static_cast<int>(rc.bottom - (t.bottom - t.top)));
                int dy = GET_Y_LPARAM(lparam) - drag_start_y_;
                // Measured from the start of the drag, so rounding does not add up: with 240 free
                // pixels and a range of 600, dragging 24 down asks for the start offset plus 60.
                moved_(drag_start_offset_ + dy * std::max(1, content_ - visible_) / free_track);
            }
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            if (dragging_) {
                // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED, which arrives
                // here again and must find no drag.
                dragging_ = false;
                if (message == WM_LBUTTONUP) ReleaseCapture();
            }
            return 0;
        default:
            return call_default(message, wparam, lparam);
    }
}

}  // namespace tessiva
