/*
 * Shows a row of round buttons, one per theme, over a background picture and reports the theme the
 * user picks. ThemePicker holds the picture set and builds the buttons in the order of the themes;
 * a ThemeButton keeps only a pointer to its glyph in that set, so the set must stay alive while
 * the buttons use it. Activating a button runs its command, which calls choose with its theme; the
 * mark of the selected button moves only when reuse brings pictures for a new current theme.
 */
#include "ui/controls/theme_picker.h"

#include <algorithm>

#include "core/common/errors.h"
#include "imaging/raster/color.h"
#include "imaging/pictures/control_pictures.h"
#include "imaging/raster/raster_ops.h"
#include "ui/controls/buffered_paint.h"
#include "ui/controls/tooltip.h"
#include "win/common/text_conversion.h"
#include "win/common/win_handles.h"

namespace tessiva {

namespace {

// Falls back to the theme's key when the label is absent or not a string. An unknown theme throws,
// which also ends the construction of a picker that asks for it.
std::string theme_label(const Json& interface, const std::string& theme) {
    const Json& themes = interface.at("themes");
    if (!themes.contains(theme)) throw ConversionError("The interface file lacks the theme \"" + theme + "\".");
    const Json& t = themes[theme];
    return t.contains("label") && t["label"].is_string() ? t["label"].get<std::string>() : theme;
}

}  // namespace

ThemePicker::ThemePicker(UiContext& ui, HWND parent, const std::vector<std::string>& themes,
                         const std::string& current, const std::string& background,
                         std::function<void(const std::string&)> choose)
    : Widget(ui), themes_(themes), current_(current), background_(background) {
    int n = static_cast<int>(themes.size());
    // Three themes give 28 * 3 + 10 = 94 before px() scales it.
    width_ = ui.px(28 * n + 10);
    height_ = ui.px(36);
    // WS_EX_CONTROLPARENT lets Tab navigation step into the buttons, and WS_CLIPCHILDREN keeps the
    // panel's painting off them.
    create_panel(parent, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
    place(0, 0, width_, height_);
    pictures_ = ui.theme_picker_pictures(themes, current, background);
    for (int i = 0; i < n; ++i) {
        PixelBox slot = theme_picker_slot(i, ui.ui_scale);
        std::string theme = themes[i];
        auto button = std::make_unique<ThemeButton>(
            ui, hwnd(), theme, theme_label(ui.interface(), theme), pictures_->glyphs[static_cast<size_t>(i)],
            RECT{slot.left, slot.top, slot.right, slot.bottom}, theme == current,
            [choose, theme] { choose(theme); });
        buttons_.push_back(std::move(button));
    }
}

ThemePicker::~ThemePicker() = default;

// Succeeds only under the same parent with the same themes in the same order, since buttons and
// glyphs are matched by index. Otherwise nothing is changed.
bool ThemePicker::reuse(UiContext& ui, HWND parent, const std::vector<std::string>& themes, const std::string& current,
                        const std::string& background, const std::function<void(const std::string&)>& choose) {
    if (!owned_by(parent) || themes != themes_) return false;
    auto pictures = ui.theme_picker_pictures(themes, current, background);
    if (pictures != pictures_) {
        // Another pick or palette: the same buttons show the new pictures.
        pictures_ = std::move(pictures);
        current_ = current;
        background_ = background;
        // Replacing the set may free the old glyphs, so the buttons get their new pointers here,
        // before the next repaint can use them.
        for (size_t i = 0; i < buttons_.size(); ++i)
            buttons_[i]->restyle(pictures_->glyphs[i], buttons_[i]->theme() == current);
        InvalidateRect(hwnd(), nullptr, FALSE);
    }
    // Done even when the pictures are the same, because choose may be a different function with
    // other captures.
    for (auto& button : buttons_) {
        std::string theme = button->theme();
        button->set_command([choose, theme] { choose(theme); });
    }
    return true;
}

LRESULT ThemePicker::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            BufferedPaint paint(hwnd(), ui().paint_buffer());
            pictures_->pill.draw(paint.dc(), 0, 0);
            return 0;
        }
        default:
            return call_default(message, wparam, lparam);
    }
}

namespace {

// A round ring: the whole button's circle, or on the selected disc a thinner
// one inside it in the ink (page) colour.
FocusRingStyle theme_ring(const UiContext& ui, bool selected, int size) {
    FocusRingStyle ring = selected ? ui.focus_ring_style(0, 1) : ui.focus_ring_style(0);
    if (selected) ring.colour = ui.palette.BG;
    // Half the size rounds the ring into a circle: a selected button 28 wide with an inset of 2
    // has size 24 and radius 12.
    ring.radius = size / 2.0;
    return ring;
}

}  // namespace

// Members are initialised in the order of their declaration, so ring_inset_ has to be declared
// before ring_, which reads it. The glyph is held by address, not copied.
ThemeButton::ThemeButton(UiContext& ui, HWND parent, const std::string& theme, const std::string& label,
                         const PictureBitmap& glyph, RECT bounds, bool selected, std::function<void()> command)
    : OwnerDrawnButton(ui),
      theme_(theme),
      label_(label),
      selected_(selected),
      ring_inset_(selected ? ui.px(2) : 0),
      ring_(theme_ring(ui, selected, static_cast<int>(bounds.right - bounds.left) - 2 * ring_inset_)),
      glyph_(&glyph),
      command_(std::move(command)) {
    create_system(L"BUTTON", parent, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, widen(label), nullptr,
                  bounds);
}

ThemeButton::~ThemeButton() {
    // A tooltip of a button that goes would have no pointer to leave it.
    if (hwnd() && ui_.tooltip() && ui_.tooltip()->control() == hwnd()) ui_.hide_tooltip();
}

std::string ThemeButton::text() const { return label_; }

std::optional<AccessibleInfo> ThemeButton::accessible_info() const {
    AccessibleInfo info;
    info.name = widen(label_);
    info.role = accessible_role::radio_button;
    if (selected_) info.state |= accessible_state::checked;
    info.default_action = L"Check";
    return info;
}

// The ring's inset, size and colour depend on the selection, so it is rebuilt from the present
// client width. The old glyph is not read, as it may be gone already.
void ThemeButton::restyle(const PictureBitmap& glyph, bool selected) {
    RECT rc{};
    GetClientRect(hwnd(), &rc);
    selected_ = selected;
    ring_inset_ = selected ? ui_.px(2) : 0;
    ring_ = FocusRing(theme_ring(ui_, selected, static_cast<int>(rc.right - rc.left) - 2 * ring_inset_));
    glyph_ = &glyph;
    InvalidateRect(hwnd(), nullptr, FALSE);
}

std::optional<RECT> ThemeButton::focus_ring() const {
    if (!focused_) return std::nullopt;
    RECT rc{};
    GetClientRect(hwnd(), &rc);
    InflateRect(&rc, -ring_inset_, -ring_inset_);
    return rc;
}

// Choosing a theme can lead to set_command or to the end of this button, so a copy is run and no
// member is read afterwards.
void ThemeButton::invoke() {
    auto command = command_;
    ui_.guarded(command);
}

void ThemeButton::draw(const DRAWITEMSTRUCT& item) {
    const int w = item.rcItem.right - item.rcItem.left, h = item.rcItem.bottom - item.rcItem.top;
    // Composed off screen: the ring's soft edge blends into the glyph, not
    // into what the button showed before.
    ScratchBuffer buffer(ui().paint_buffer(), item.hDC, std::max(1, w), std::max(1, h));
    if (!buffer.dc()) return;
    glyph_->draw(buffer.dc(), 0, 0);
    if (auto ring = focus_ring()) ring_.draw(buffer.dc(), *ring);
    BitBlt(item.hDC, item.rcItem.left, item.rcItem.top, w, h, buffer.dc(), 0, 0, SRCCOPY);
}

LRESULT ThemeButton::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        // The focus shows the ring; the tooltip is the pointer's alone, so
        // a button focused by a new page shows none.
        case WM_SETFOCUS:
            focused_ = true;
            InvalidateRect(hwnd(), nullptr, FALSE);
            // The message still goes on to the system button, which keeps a focus state of its
            // own.
            break;
        case WM_KILLFOCUS:
            focused_ = false;
            InvalidateRect(hwnd(), nullptr, FALSE);
            break;
        case WM_MOUSEMOVE:
            // tracking_ keeps the tooltip from being requested again on each move of the same
            // visit; WM_MOUSELEAVE resets it.
            if (!tracking_) {
                TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd(), 0};
                tracking_ = TrackMouseEvent(&track) != FALSE;
                ui_.show_tooltip(hwnd(), label_);
            }
            break;
        case WM_MOUSELEAVE:
            tracking_ = false;
            // Another control may have taken over the tooltip by now, so it is hidden only while
            // it belongs to this button.
            if (ui_.tooltip() && ui_.tooltip()->control() == hwnd()) ui_.hide_tooltip();
            break;
        case WM_SETCURSOR:
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            // TRUE stops further processing, which could set the class cursor in place of the
            // hand.
            return TRUE;
        case WM_KEYDOWN:
            // A system button clicks itself on Space but not on Return, so Return is handled here.
            if (wparam == VK_RETURN) {
                invoke();
                return 0;
            }
            break;
        case WM_ERASEBKGND:
            return 1;
        default:
            break;
    }
    return call_default(message, wparam, lparam);
}

}  // namespace tessiva
