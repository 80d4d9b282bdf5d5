/*
 * Builds a row of theme buttons over one background picture and passes the chosen theme's name to
 * a callback. The picker fetches a shared set of pictures, paints the pill itself, and gives each
 * button a reference to its glyph in that set, so the set must stay alive as long as the buttons.
 * reuse keeps the existing windows and replaces just the commands when everything shown is
 * unchanged. A click and the Return key both run the command through invoke().
 */
#include "ui/controls/theme_picker.h"

#include "core/common/errors.h"
#include "imaging/raster/color.h"
#include "imaging/pictures/control_pictures.h"
#include "imaging/raster/raster_ops.h"
#include "ui/controls/buffered_paint.h"
#include "win/common/text_conversion.h"
#include "win/common/win_handles.h"

namespace tessiva {

namespace {

// Returns the theme's label, or the theme's own name when the label is absent or not a string. A
// theme missing from the interface data raises ConversionError.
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
    // Scaling is applied once to the whole sum: five themes give 28 x 5 + 10 = 150 units before
    // scaling.
    width_ = ui.px(28 * n + 10);
    height_ = ui.px(36);
    // WS_EX_CONTROLPARENT lets Tab reach the buttons inside the panel, and WS_CLIPCHILDREN keeps
    // the pill from being painted over them.
    create_panel(parent, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
    place(0, 0, width_, height_);
    // Fetched before the loop because each button binds a reference to an element of glyphs, which
    // needs one entry per theme in the same order.
    pictures_ = ui.theme_picker_pictures(themes, current, background);
    for (int i = 0; i < n; ++i) {
        PixelBox slot = theme_picker_slot(i, ui.ui_scale);
        std::string theme = themes[i];
        auto button = std::make_unique<ThemeButton>(
            ui, hwnd(), theme, theme_label(ui.interface(), theme), pictures_->glyphs[static_cast<size_t>(i)],
            RECT{slot.left, slot.top, slot.right, slot.bottom},
            [choose, theme] { choose(theme); });
        buttons_.push_back(std::move(button));
    }
}

// Members are destroyed in reverse order of declaration, so buttons_ goes before pictures_ and no
// button outlives its glyph.
ThemePicker::~ThemePicker() = default;

bool ThemePicker::reuse(UiContext& ui, HWND parent, const std::vector<std::string>& themes, const std::string& current,
                        const std::string& background, const std::function<void(const std::string&)>& choose) {
    // The pictures are compared by pointer, not by content: the buttons refer to glyphs in the
    // held set, so a different set means a new picker even if it looks the same.
    if (!owned_by(parent) || themes != themes_ || current != current_ || background != background_ ||
        ui.theme_picker_pictures(themes, current, background) != pictures_)
        return false;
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
            BufferedPaint paint(hwnd());
            pictures_->pill.draw(paint.dc(), 0, 0);
            return 0;
        }
        default:
            return call_default(message, wparam, lparam);
    }
}

ThemeButton::ThemeButton(UiContext& ui, HWND parent, const std::string& theme, const std::string& label,
                         const PictureBitmap& glyph, RECT bounds, std::function<void()> command)
    : OwnerDrawnButton(ui), theme_(theme), label_(label), ring_(ui.palette.FG), glyph_(glyph), command_(std::move(command)) {
    create_system(L"BUTTON", parent, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, widen(label), nullptr,
                  bounds);
}

std::string ThemeButton::text() const { return label_; }

void ThemeButton::invoke() {
    // Runs a copy, since the command may lead to set_command, which would replace the function
    // during its own call.
    auto command = command_;
    ui_.guarded(command);
}

void ThemeButton::draw(const DRAWITEMSTRUCT& item) {
    glyph_.draw(item.hDC, 0, 0);
    // The ring goes on after the glyph, which would otherwise cover it.
    if (focused_) {
        UniqueBrush brush(CreateSolidBrush(colorref(ring_)));
        FrameRect(item.hDC, &item.rcItem, brush.get());
    }
}

LRESULT ThemeButton::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_SETFOCUS:
            focused_ = true;
            InvalidateRect(hwnd(), nullptr, FALSE);
            ui_.show_tooltip(hwnd(), label_);
            // Leaves the switch rather than returning, so the system button also processes the
            // focus change.
            break;
        case WM_KILLFOCUS:
            focused_ = false;
            InvalidateRect(hwnd(), nullptr, FALSE);
            ui_.hide_tooltip();
            break;
        case WM_MOUSEMOVE:
            // Asks for one leave notice per visit, which also keeps the tooltip from being
            // requested again on each move.
            if (!tracking_) {
                TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd(), 0};
                tracking_ = TrackMouseEvent(&track) != FALSE;
                ui_.show_tooltip(hwnd(), label_);
            }
            break;
        case WM_MOUSELEAVE:
            tracking_ = false;
            ui_.hide_tooltip();
            break;
        case WM_SETCURSOR:
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            // TRUE stops further processing, which could set the cursor back to the class's own.
            return TRUE;
        case WM_KEYDOWN:
            // A system push button answers to Space by itself but not to Return, so Return is
            // handled here and other keys go on to the default.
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
