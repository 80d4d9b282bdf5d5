/*
 * Shows a value between two ends as a thumb on a track and lets keys and pointer change it. User
 * input goes through move_to, which stores the clamped value by way of set_value and runs moved_
 * if it changed; code that calls set_value directly runs no callback. thumb_left maps the value to
 * pixels for painting and value_at maps a pointer position back, both over the width left beside
 * the thumb.
 */
#include "ui/controls/slider.h"

#include <windowsx.h>

#include <algorithm>
#include <cwchar>

#include "ui/controls/buffered_paint.h"
#include "win/common/text_conversion.h"

namespace tessiva {

Slider::Slider(UiContext& ui, HWND parent, double value, double low, double high, std::string background,
               std::shared_ptr<const SliderLook> look, std::function<void(double)> moved)
    : Widget(ui),
      value_(value),
      low_(low),
      high_(high),
      background_(std::move(background)),
      look_(std::move(look)),
      moved_(std::move(moved)) {
    // low_ may be greater than high_ on a reversed slider, and std::clamp needs its bounds in
    // order.
    value_ = std::clamp(value_, std::min(low_, high_), std::max(low_, high_));
    create_panel(parent, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
}

// Returns false, with nothing changed, under another parent. The new range has to be stored before
// set_value, which clamps to it; the callback is replaced each time, since two std::function
// objects cannot be compared.
bool Slider::reuse(UiContext&, HWND parent, double value, double low, double high, const std::string& background,
                   const std::shared_ptr<const SliderLook>& look, const std::function<void(double)>& moved) {
    if (!owned_by(parent)) return false;
    if (low != low_ || high != high_ || background != background_ || look != look_) {
        low_ = low;
        high_ = high;
        background_ = background;
        look_ = look;
        InvalidateRect(hwnd(), nullptr, FALSE);
    }
    set_value(value);
    moved_ = moved;
    return true;
}

NaturalSize Slider::natural(int available_width) { return {available_width, look_->thumb.height()}; }

void Slider::set_value(double value) {
    value = std::clamp(value, std::min(low_, high_), std::max(low_, high_));
    if (value == value_) return;
    value_ = value;
    InvalidateRect(hwnd(), nullptr, FALSE);
    accessible_changed(EVENT_OBJECT_VALUECHANGE);
}

std::optional<AccessibleInfo> Slider::accessible_info() const {
    AccessibleInfo info;
    info.name = caption();
    info.role = accessible_role::slider;
    if (value_text_) {
        info.value = widen(value_text_(value_));
    } else {
        wchar_t text[32] = {};
        std::swprintf(text, 32, L"%g", value_);
        info.value = text;
    }
    return info;
}

// The comparison comes after clamping, so a key press at an end of the range does not run the
// callback.
void Slider::move_to(double value) {
    double before = value_;
    set_value(value);
    if (value_ == before || !moved_) return;
    // The callback may lead to reuse, which assigns moved_; the copy keeps the running function
    // alive.
    auto moved = moved_;
    double now = value_;
    ui_.guarded([&] { moved(now); });
}

// Rounds to the nearest pixel. In a client width of 220 with a thumb of 20, the value 2.5 between
// 0 and 10 gives 0.25 * 200 = 50. Equal ends would divide by zero, so the thumb then stays at the
// left.
int Slider::thumb_left() const {
    RECT rc{};
    GetClientRect(hwnd(), &rc);
    int free_width = std::max(0, static_cast<int>(rc.right) - look_->thumb.width());
    if (high_ == low_) return 0;
    return static_cast<int>((value_ - low_) / (high_ - low_) * free_width + 0.5);
}

// The inverse of thumb_left, taking x as the thumb's centre: with the same sizes, x = 60 gives (60
// - 10) / 200 = 0.25 and so 2.5. Positions beyond the track give the nearer end.
double Slider::value_at(int x) const {
    RECT rc{};
    GetClientRect(hwnd(), &rc);
    int size = look_->thumb.width();
    int free_width = std::max(1, static_cast<int>(rc.right) - size);
    double t = std::clamp((x - size / 2.0) / free_width, 0.0, 1.0);
    return low_ + t * (high_ - low_);
}

LRESULT Slider::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            BufferedPaint paint(hwnd(), ui().paint_buffer());
            int w = paint.width(), h = paint.height();
            fill_rect(paint.dc(), RECT{0, 0, w, h}, background_);
            const PictureBitmap& track = look_->track;
            int y = (h - track.height()) / 2;
            // The track's ends keep three pixels; its middle stretches.
            int end = std::min(3, track.width() / 2);
            track.draw_part(paint.dc(), 0, y, end, track.height(), 0, 0, end, track.height());
            track.draw_part(paint.dc(), end, y, std::max(0, w - 2 * end), track.height(), end, 0,
                            std::max(1, track.width() - 2 * end), track.height());
            track.draw_part(paint.dc(), std::max(end, w - end), y, end, track.height(), track.width() - end, 0, end,
                            track.height());
            const PictureBitmap& thumb = focused_ || hovered_ || dragging_ ? look_->thumb_focused : look_->thumb;
            thumb.draw(paint.dc(), thumb_left(), (h - thumb.height()) / 2);
            return 0;
        }
        case WM_GETDLGCODE:
            // Without this, dialog-style keyboard navigation would take the arrow keys to move the
            // focus.
            return DLGC_WANTARROWS;
        case WM_KEYDOWN: {
            // Right and Up head for high_ in either direction: on a slider from 10 to 0 the step
            // is -1, so Right goes from 4 to 3.
            double step = high_ >= low_ ? 1 : -1;
            switch (wparam) {
                case VK_LEFT:
                case VK_DOWN:
                    move_to(value_ - step);
                    return 0;
                case VK_RIGHT:
                case VK_UP:
                    move_to(value_ + step);
                    return 0;
                case VK_HOME:
                    move_to(low_);
                    return 0;
                case VK_END:
                    move_to(high_);
                    return 0;
                default:
                    break;
            }
            break;
        }
        case WM_SETFOCUS:
            focused_ = true;
            InvalidateRect(hwnd(), nullptr, FALSE);
            return 0;
        case WM_KILLFOCUS:
            focused_ = false;
            InvalidateRect(hwnd(), nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd());
            dragging_ = true;
            SetCapture(hwnd());
            move_to(value_at(GET_X_LPARAM(lparam)));
            // move_to repaints only when the value changes, but the pressed thumb has to show its
            // highlighted picture either way.
            InvalidateRect(hwnd(), nullptr, FALSE);
            return 0;
        case WM_MOUSEMOVE:
            if (!tracking_) {
                TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd(), 0};
                // A request ends with one WM_MOUSELEAVE, so it is made again on the next entry; if
                // it fails, the next move tries again.
                tracking_ = TrackMouseEvent(&track) != FALSE;
                hovered_ = true;
                InvalidateRect(hwnd(), nullptr, FALSE);
            }
            if (dragging_) move_to(value_at(GET_X_LPARAM(lparam)));
            return 0;
        case WM_MOUSELEAVE:
            tracking_ = false;
            hovered_ = false;
            InvalidateRect(hwnd(), nullptr, FALSE);
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            if (dragging_) {
                // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED lands in this same case;
                // a capture lost to another window ends the drag here too.
                dragging_ = false;
                if (message == WM_LBUTTONUP) ReleaseCapture();
                InvalidateRect(hwnd(), nullptr, FALSE);
            }
            return 0;
        default:
            break;
    }
    return call_default(message, wparam, lparam);
}

}  // namespace tessiva
