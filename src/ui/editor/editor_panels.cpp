#include "ui/editor/editor_panels.h"

#include <windowsx.h>

#include <algorithm>

#include "imaging/raster/color.h"
#include "ui/controls/buffered_paint.h"
#include "ui/editor/editor_canvas.h"
#include "win/common/text_conversion.h"
#include "win/common/win_handles.h"

namespace tessiva {

namespace {

// A node that lays out a column owned elsewhere.
class ColumnRef : public LayoutNode {
public:
    explicit ColumnRef(Column& column) : column_(column) {}
    int height_for(int width) override { return column_.height_for(width); }
    int natural_width(int available_width) override { return available_width; }
    void place(int x, int y, int width) override { column_.place(x, y, width); }

private:
    Column& column_;
};

POINT screen_point(HWND hwnd, LPARAM lparam) {
    POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    ClientToScreen(hwnd, &p);
    return p;
}

// Press, drag and release on a window of a panel, with the pointer captured.
bool panel_mouse(HWND hwnd, UINT message, LPARAM lparam, PanelSide side, PanelListener& listener) {
    switch (message) {
        case WM_LBUTTONDOWN:
            SetCapture(hwnd);
            listener.panel_press(side, screen_point(hwnd, lparam));
            return true;
        case WM_MOUSEMOVE:
            if (GetCapture() == hwnd) listener.panel_motion(side, screen_point(hwnd, lparam));
            return true;
        case WM_LBUTTONUP:
            if (GetCapture() == hwnd) ReleaseCapture();
            listener.panel_release(side);
            return true;
        default:
            return false;
    }
}

double card_radius(const Json& interface) {
    const Json& g = interface.at("geometry");
    return g.at("cardRadius").get<double>();
}

}  // namespace

PanelFrame::PanelFrame(UiContext& ui, HWND canvas, std::string background, PanelSide side, PanelListener& listener)
    : Widget(ui), background_(std::move(background)), side_(side), listener_(listener) {
    // Hidden until the panel is laid out, so placing its controls moves no
    // visible window.
    create_panel(canvas, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT);
}

LRESULT PanelFrame::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    if (panel_mouse(hwnd(), message, lparam, side_, listener_)) return 0;
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            BufferedPaint paint(hwnd());
            fill_rect(paint.dc(), RECT{0, 0, paint.width(), paint.height()}, background_);
            return 0;
        }
        default:
            return call_default(message, wparam, lparam);
    }
}

PanelGrip::PanelGrip(UiContext& ui, HWND parent, Colors colors, FontSpec font, int padding, PanelSide side,
                     PanelListener& listener)
    : Widget(ui), colors_(std::move(colors)), font_(std::move(font)), padding_(padding), side_(side),
      listener_(listener) {
    create_panel(parent, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, L"Move");
}

NaturalSize PanelGrip::natural(int) {
    const SIZE s = ui_.measure(font_, L"Move");
    return {s.cx + 2 * padding_, s.cy + 2};
}

LRESULT PanelGrip::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_LBUTTONDOWN) SetFocus(hwnd());
    if (panel_mouse(hwnd(), message, lparam, side_, listener_)) return 0;
    switch (message) {
        case WM_SETCURSOR:
            SetCursor(cursor_by_name("fleur"));
            return TRUE;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            focused_ = message == WM_SETFOCUS;
            InvalidateRect(hwnd(), nullptr, FALSE);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTTAB;
        case WM_KEYDOWN:
            switch (wparam) {
                case VK_LEFT: listener_.panel_key(side_, -10, 0); return 0;
                case VK_RIGHT: listener_.panel_key(side_, 10, 0); return 0;
                case VK_UP: listener_.panel_key(side_, 0, -10); return 0;
                case VK_DOWN: listener_.panel_key(side_, 0, 10); return 0;
                default:
                    if (listener_.panel_other_key(hwnd(), static_cast<UINT>(wparam),
                                                  (GetKeyState(VK_SHIFT) & 0x8000) != 0))
                        return 0;
                    break;
            }
            break;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            BufferedPaint paint(hwnd());
            HDC dc = paint.dc();
            RECT all{0, 0, paint.width(), paint.height()};
            fill_rect(dc, all, colors_.background);
            if (focused_) {
                UniquePen pen(CreatePen(PS_SOLID, 1, colorref(colors_.border)));
                SelectedObject p(dc, pen.get());
                SelectedObject b(dc, GetStockObject(NULL_BRUSH));
                Rectangle(dc, 0, 0, all.right, all.bottom);
            }
            SelectedObject f(dc, ui_.font(font_));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, colorref(text_color()));
            DrawTextW(dc, L"Move", -1, &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            return 0;
        }
        default:
            break;
    }
    return call_default(message, wparam, lparam);
}

EditorHint::EditorHint(UiContext& ui, HWND parent, std::string background, FontSpec font, int wrap)
    : Widget(ui), background_(std::move(background)), font_(std::move(font)), wrap_(wrap) {
    create_panel(parent, WS_CHILD | WS_VISIBLE);
}

void EditorHint::set(const std::string& text, const std::string& color) {
    if (text == text_ && color == color_) return;
    text_ = text;
    color_ = color;
    SetWindowTextW(hwnd(), widen(text).c_str());
    InvalidateRect(hwnd(), nullptr, FALSE);
}

NaturalSize EditorHint::natural(int available_width) {
    const int wrap = std::max(1, std::min(wrap_, available_width));
    const SIZE s = ui_.measure(font_, widen(text_.empty() ? std::string(" ") : text_), wrap);
    return {std::min(available_width, static_cast<int>(s.cx)), static_cast<int>(s.cy)};
}

LRESULT EditorHint::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            BufferedPaint paint(hwnd());
            HDC dc = paint.dc();
            RECT all{0, 0, paint.width(), paint.height()};
            fill_rect(dc, all, background_);
            SelectedObject f(dc, ui_.font(font_));
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, colorref(color_.empty() ? "#808080" : color_));
            RECT box{0, 0, std::min(wrap_, static_cast<int>(all.right)), all.bottom};
            const std::wstring wide = widen(text_);
            DrawTextW(dc, wide.c_str(), -1, &box, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
            return 0;
        }
        default:
            return call_default(message, wparam, lparam);
    }
}

FloatingPanel::FloatingPanel(FamilyControls& controls, HWND canvas, PanelSide side, int width,
                             PanelListener& listener)
    : controls_(controls), side_(side), inset_(controls._px(16)), surface_color_(controls.colors.at("surface")) {
    placement.width = width;
    frame_ = &store_.make<PanelFrame>(controls.ui(), canvas, surface_color_, side, listener);
    PanelGrip::Colors colors{surface_color_, controls.colors.at("text"), controls.colors.at("secondary"),
                             controls.colors.at("border")};
    grip_ = &store_.make<PanelGrip>(controls.ui(), frame_->hwnd(), colors, controls._font("caption"), controls._px(5),
                                    side, listener);
    frame_row_.add(*grip_, false, 0, controls._px(8));
    frame_row_.add(std::make_unique<ColumnRef>(content_), true);
}

void FloatingPanel::position(int screen_width, int screen_height) {
    const int frame_width = std::max(1, static_cast<int>(placement.width) - 2 * inset_);
    const int frame_height = frame_row_.height_for(frame_width);
    placement.layout(side_, frame_height + 2 * inset_, screen_width, screen_height);
    const int w = static_cast<int>(placement.width), h = static_cast<int>(placement.height);
    if (surface_size_ != std::pair{w, h}) {
        const double radius = std::min<double>(controls_._px(card_radius(controls_.interface)), h / 2.0);
        surface_ = rounded_surface(controls_.ui().surfaces(), w, h, radius, parse_hex_color(surface_color_),
                                   std::nullopt, parse_hex_color(controls_.colors.at("border").get<std::string>()));
        surface_size_ = {w, h};
        ++surface_builds_;
    }
    SetWindowPos(frame_->hwnd(), HWND_TOP, static_cast<int>(placement.x) + inset_,
                 static_cast<int>(placement.y) + inset_, frame_width, frame_height, SWP_NOACTIVATE);
    frame_row_.place(0, 0, frame_width);
    // The grip stands the whole height of the frame.
    SetWindowPos(grip_->hwnd(), nullptr, 0, 0, grip_->natural(frame_width).width, frame_height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void FloatingPanel::show() { ShowWindow(frame_->hwnd(), SW_SHOWNA); }

ScenePanel FloatingPanel::scene_item() const {
    return {static_cast<int>(placement.x), static_cast<int>(placement.y), surface_};
}

RECT FloatingPanel::bounds() const {
    const int x = static_cast<int>(placement.x), y = static_cast<int>(placement.y);
    return {x, y, x + static_cast<int>(placement.width), y + static_cast<int>(placement.height)};
}

bool FloatingPanel::contains(int x, int y) const {
    const RECT r = bounds();
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace tessiva
