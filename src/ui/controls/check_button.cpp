#include "ui/controls/check_button.h"

#include <algorithm>

#include "ui/controls/buffered_paint.h"
#include "win/common/text_conversion.h"
#include "win/common/win_handles.h"

namespace tessiva {

CheckButton::CheckButton(UiContext& ui, HWND parent, const std::string& text, bool checked, CheckStyle style,
                         std::shared_ptr<const CheckBitmaps> pictures, std::function<void(bool)> command)
    : OwnerDrawnButton(ui),
      text_(widen(text)),
      checked_(checked),
      style_(std::move(style)),
      pictures_(std::move(pictures)),
      command_(std::move(command)) {
    // Reads style_ and text_, not the parameters, because style has been moved from by now.
    create_system(L"BUTTON", parent, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, text_, ui_.font(style_.font));
}

bool CheckButton::reuse(UiContext&, HWND parent, const std::string& text, bool checked, const CheckStyle& style,
                        const std::shared_ptr<const CheckBitmaps>& pictures,
                        const std::function<void(bool)>& command) {
    // Refused before anything changes, so the caller still has the old control intact.
    if (!owned_by(parent)) return false;
    // Pictures are compared by pointer: another CheckBitmaps object counts as a change even if its
    // images look alike.
    if (!(style == style_) || pictures != pictures_) {
        if (!(style.font == style_.font))
            SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(ui_.font(style.font)), FALSE);
        style_ = style;
        pictures_ = pictures;
        InvalidateRect(hwnd(), nullptr, FALSE);
    }
    std::wstring wide = widen(text);
    if (wide != text_) {
        text_ = std::move(wide);
        SetWindowTextW(hwnd(), text_.c_str());
        InvalidateRect(hwnd(), nullptr, FALSE);
    }
    set_checked(checked);
    // Replaced unconditionally, since std::function objects cannot be compared. set_checked()
    // above does not run either command.
    command_ = command;
    return true;
}

std::string CheckButton::text() const { return narrow(text_); }

void CheckButton::set_checked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    InvalidateRect(hwnd(), nullptr, FALSE);
    accessible_changed(EVENT_OBJECT_STATECHANGE);
}

std::optional<AccessibleInfo> CheckButton::accessible_info() const {
    AccessibleInfo info;
    info.name = text_;
    info.role = accessible_role::check_button;
    if (checked_) info.state |= accessible_state::checked;
    info.default_action = checked_ ? L"Uncheck" : L"Check";
    return info;
}

void CheckButton::toggle() {
    set_checked(!checked_);
    if (!command_) return;
    // The command may lead to reuse() or the end of this control, which would replace or destroy
    // command_ while it runs. The local copies avoid that, and no member is touched after the
    // call.
    auto command = command_;
    bool value = checked_;
    ui_.guarded([&] { command(value); });
}

// With the default style, width 300 gives 252, while width 120 gives 100 rather than 72.
int CheckButton::wrap_for(int width) const { return std::max(style_.minimum_wrap, width - style_.wrap_margin); }

NaturalSize CheckButton::natural(int available_width) {
    int box = pictures_->checked.width();
    int text_left = style_.padding + box + style_.padding;
    // The second limit keeps the text inside the right padding even where the minimum wrap would
    // not. With padding 8 and a 20-pixel box, text starts at 36, so width 120 wraps at 76, not
    // 100.
    int wrap = std::max(1, std::min(wrap_for(available_width), available_width - text_left - style_.padding));
    SIZE s = ui_.measure(style_.font, text_, wrap);
    // The taller of box and text sets the height, so a short line never cuts off the picture.
    int height = std::max(box, static_cast<int>(s.cy)) + 2 * style_.padding;
    return {std::min(available_width, text_left + static_cast<int>(s.cx) + style_.padding), height};
}

void CheckButton::draw(const DRAWITEMSTRUCT& item) {
    int w = item.rcItem.right - item.rcItem.left, h = item.rcItem.bottom - item.rcItem.top;
    ScratchBuffer buffer(ui_.paint_buffer(), item.hDC, std::max(1, w), std::max(1, h));
    if (!buffer.dc()) return;
    HDC dc = buffer.dc();
    RECT all{0, 0, w, h};
    fill_rect(dc, all, style_.background);
    const PictureBitmap& box = checked_ ? pictures_->checked : pictures_->unchecked;
    int box_y = (h - box.height()) / 2;
    box.draw(dc, style_.padding, box_y);
    int text_left = style_.padding + box.width() + style_.padding;
    int wrap = std::max(1, std::min(wrap_for(w), w - text_left - style_.padding));
    SIZE s = ui_.measure(style_.font, text_, wrap);
    RECT rc{text_left, (h - s.cy) / 2, text_left + wrap, (h - s.cy) / 2 + s.cy};
    SelectedObject font(dc, ui_.font(style_.font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colorref(style_.foreground));
    DrawTextW(dc, text_.c_str(), -1, &rc, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    if (focused_) {
        frame_rect(dc, all, colorref(style_.foreground));
    }
    BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, w, h, dc, 0, 0, SRCCOPY);
}

LRESULT CheckButton::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_SETFOCUS:
            focused_ = true;
            InvalidateRect(hwnd(), nullptr, FALSE);
            // Focus messages still go on to the default handling, which the system button needs
            // for its own focus state.
            break;
        case WM_KILLFOCUS:
            focused_ = false;
            InvalidateRect(hwnd(), nullptr, FALSE);
            break;
        case WM_SETCURSOR:
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            // TRUE ends the processing here; otherwise the default handling could set the cursor
            // back.
            return TRUE;
        case WM_ERASEBKGND:
            // Reports the background as erased, which avoids a flash before draw() paints the
            // whole item.
            return 1;
        default:
            break;
    }
    return call_default(message, wparam, lparam);
}

}  // namespace tessiva
