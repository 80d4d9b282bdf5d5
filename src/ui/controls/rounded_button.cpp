#include "ui/controls/rounded_button.h"

#include <algorithm>

#include "ui/controls/buffered_paint.h"
#include "imaging/raster/color.h"
#include "imaging/pictures/rounded_surface.h"
#include "win/common/text_conversion.h"
#include "win/common/win_handles.h"

namespace tessiva {

RoundedButton::RoundedButton(UiContext& ui, HWND parent, const std::string& text, std::function<void()> command,
                             ButtonStyle style)
    : OwnerDrawnButton(ui), style_(std::move(style)), command_(std::move(command)), text_(widen(text)) {
    // At its natural size from the start.
    create_system(L"BUTTON", parent, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, text_, ui_.font(style_.font),
                  RECT{0, 0, natural_width(), style_.height});
}

bool RoundedButton::reuse(UiContext&, HWND parent, const std::string& text, const std::function<void()>& command,
                          const ButtonStyle& style) {
    if (!owned_by(parent)) return false;
    if (!(style == style_)) {
        style_ = style;
        pictures_.clear();
        painted_geometry_ = {-1, -1};
        last_size_.reset();
        SendMessageW(hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(ui_.font(style_.font)), FALSE);
        InvalidateRect(hwnd(), nullptr, FALSE);
    }
    command_ = command;
    set_text(text);
    set_enabled(true);
    set_selected(false);
    return true;
}

void RoundedButton::set_selected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    last_size_.reset();
    InvalidateRect(hwnd(), nullptr, FALSE);
    accessible_changed(EVENT_OBJECT_STATECHANGE);
}

std::optional<AccessibleInfo> RoundedButton::accessible_info() const {
    AccessibleInfo info;
    info.name = text_;
    info.role = accessible_role::push_button;
    if (selected_) info.state |= accessible_state::selected;
    info.default_action = L"Press";
    return info;
}

std::string RoundedButton::text() const { return narrow(text_); }

bool RoundedButton::set_text(const std::string& text) {
    std::wstring wide = widen(text);
    if (wide == text_) return false;
    text_ = std::move(wide);
    SetWindowTextW(hwnd(), text_.c_str());
    last_size_.reset();
    InvalidateRect(hwnd(), nullptr, FALSE);
    accessible_changed(EVENT_OBJECT_NAMECHANGE);
    return true;
}

bool RoundedButton::enabled() const { return IsWindowEnabled(hwnd()) != FALSE; }

void RoundedButton::set_enabled(bool enabled) {
    if (enabled == this->enabled()) return;
    EnableWindow(hwnd(), enabled ? TRUE : FALSE);
    last_size_.reset();
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void RoundedButton::invoke() {
    if (!enabled() || !command_) return;
    // The action may rebuild the page that holds this button; keep a copy.
    auto command = command_;
    ui_.guarded(command);
}

// Text 30 pixels wide with padding 24 gives 54; text 10 wide gives 34 and is raised to a minimum
// of 40.
int RoundedButton::natural_width() const {
    SIZE s = ui_.measure(style_.font, text_);
    return std::max(style_.minimum_width, static_cast<int>(s.cx) + style_.horizontal_padding);
}

NaturalSize RoundedButton::natural(int) { return {natural_width(), style_.height}; }

const PictureBitmap& RoundedButton::picture_for(const Signature& signature) {
    auto [w, h, focused, hovered, enabled, selected] = signature;
    if (painted_geometry_ != std::pair{w, h}) {
        pictures_.clear();
        painted_geometry_ = {w, h};
    }
    auto it = pictures_.find(signature);
    if (it != pictures_.end()) return it->second;
    const bool marked = selected && enabled;
    const std::string& fill = marked ? style_.foreground : hovered && enabled ? style_.hover : style_.surface;
    const std::string& outline = marked || (focused && enabled) ? style_.foreground : style_.edge;
    auto image = rounded_surface(ui_.surfaces(), w, h, style_.radius, parse_hex_color(fill),
                                 parse_hex_color(style_.backdrop), parse_hex_color(outline),
                                 focused && enabled && !marked);
    return pictures_.emplace(signature, PictureBitmap(*image)).first->second;
}

void RoundedButton::draw(const DRAWITEMSTRUCT& item) {
    int w = std::max(2, static_cast<int>(item.rcItem.right - item.rcItem.left));
    int h = std::max(2, static_cast<int>(item.rcItem.bottom - item.rcItem.top));
    bool is_enabled = (item.itemState & ODS_DISABLED) == 0;
    const bool marked = selected_ && is_enabled;
    Signature signature{w, h, focused_, hovered_, is_enabled, selected_};
    if (last_size_ != signature) {
        last_size_ = signature;
        ++paints_;
    }
    // Draw into a back buffer so the text never flickers over the surface.
    ScratchBuffer buffer(ui_.paint_buffer(), item.hDC, w, h);
    if (!buffer.dc()) return;
    fill_rect(buffer.dc(), RECT{0, 0, w, h}, style_.backdrop);
    picture_for(signature).draw(buffer.dc(), 0, 0);
    if (marked && focused_) {
        // The outline would vanish in the filled surface: a ring inside it.
        const int inset = ui_.px(3);
        const FocusRingStyle ring{style_.surface, ui_.px(1), std::max(0.0, style_.radius - inset)};
        if (!(selected_ring_.style() == ring)) selected_ring_ = FocusRing(ring);
        selected_ring_.draw(buffer.dc(), RECT{inset, inset, w - inset, h - inset});
    }
    SetBkMode(buffer.dc(), TRANSPARENT);
    SetTextColor(buffer.dc(), colorref(!is_enabled ? style_.disabled_foreground
                                        : marked    ? style_.surface
                                                    : style_.foreground));
    SelectedObject font(buffer.dc(), ui_.font(style_.font));
    RECT rc{0, 0, w, h};
    DrawTextW(buffer.dc(), text_.c_str(), -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, w, h, buffer.dc(), 0, 0, SRCCOPY);
}

// An empty optional leaves that flag as it is, so focus and mouse messages can each report only
// their own half.
void RoundedButton::set_state(std::optional<bool> focused, std::optional<bool> hovered) {
    bool f = focused.value_or(focused_);
    bool h = hovered.value_or(hovered_);
    if (f == focused_ && h == hovered_) return;
    focused_ = f;
    hovered_ = h;
    last_size_.reset();
    InvalidateRect(hwnd(), nullptr, FALSE);
}

LRESULT RoundedButton::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_SETFOCUS:
            set_state(true, std::nullopt);
            break;
        case WM_KILLFOCUS:
            set_state(false, std::nullopt);
            break;
        case WM_MOUSEMOVE:
            // TrackMouseEvent reports one leave and then stops, so tracking_ prevents repeated
            // requests during a hover and WM_MOUSELEAVE clears it for the next one. If the request
            // fails, the next move tries again.
            if (!tracking_) {
                TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd(), 0};
                tracking_ = TrackMouseEvent(&track) != FALSE;
            }
            set_state(std::nullopt, true);
            break;
        case WM_MOUSELEAVE:
            tracking_ = false;
            set_state(std::nullopt, false);
            break;
        case WM_SETCURSOR:
            SetCursor(LoadCursorW(nullptr, enabled() ? IDC_HAND : IDC_ARROW));
            return TRUE;
        case WM_KEYDOWN:
            if (wparam == VK_RETURN) {
                invoke();
                return 0;
            }
            break;
        case WM_GETDLGCODE:
            // Asking for all keys keeps a dialog-style message loop from taking Return for its
            // default button, so it arrives as WM_KEYDOWN above.
            return call_default(message, wparam, lparam) | DLGC_WANTALLKEYS;
        case WM_ERASEBKGND:
            return 1;
        default:
            break;
    }
    return call_default(message, wparam, lparam);
}

}  // namespace tessiva
