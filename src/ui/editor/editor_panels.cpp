/*
 * Lays out, paints and moves the panels that float over the canvas. Each panel has two layers: a
 * rounded surface handed to the scene as a picture, and a smaller child window, the frame, that
 * holds the grip, the controls, the painted texts and the focus ring. Drags on the frame or grip
 * and arrow keys on the grip go to the PanelListener. FloatingPanel::position turns the placement
 * into a surface and window positions, so it has to run before show or scene_item gives a useful
 * result.
 */
#include "ui/editor/editor_panels.h"

#include <windowsx.h>

#include <algorithm>

#include "imaging/pictures/editor_pictures.h"
#include "imaging/raster/color.h"
#include "ui/controls/buffered_paint.h"
#include "ui/controls/rounded_button.h"
#include "ui/controls/rounded_field.h"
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
    // Claims all the width on offer, so the column is laid out across whatever the grip leaves.
    int natural_width(int available_width) override { return available_width; }
    void place(int x, int y, int width) override { column_.place(x, y, width); }

private:
    Column& column_;
};

// The grip in the frame's row: it takes its natural width there, and
// FloatingPanel::position places it once at the frame's whole height.
class GripNode : public LayoutNode {
public:
    explicit GripNode(PanelGrip& grip) : grip_(grip) {}
    int height_for(int width) override { return grip_.natural(width).height; }
    int natural_width(int available_width) override {
        return std::min(available_width, grip_.natural(available_width).width);
    }
    void place(int, int, int) override {}

private:
    PanelGrip& grip_;
};

// Screen positions stay steady while a drag moves the window under the pointer; client positions
// would shift along with it.
POINT screen_point(HWND hwnd, LPARAM lparam) {
    POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    ClientToScreen(hwnd, &p);
    return p;
}

// Press, drag and release on a window of a panel, with the pointer captured.
bool panel_mouse(HWND hwnd, UINT message, LPARAM lparam, PanelSide side, PanelListener& listener) {
    // True means the message is used up. Motion without the capture is swallowed but not reported,
    // so the listener hears of moves only during a drag.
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
            // Reported even if the capture was lost or never taken, so a listener must accept a
            // release without a press before it.
            listener.panel_release(side);
            return true;
        default:
            return false;
    }
}

double card_radius(const Json& interface) {
    // The value is not yet scaled; position passes it through _px.
    const Json& g = interface.at("geometry");
    return g.at("cardRadius").get<double>();
}

}  // namespace

// The texts are kept by reference, because FloatingPanel adds to its list after the frame is made;
// the list must outlive the frame. Clipping children keeps the background fill off the controls.
PanelFrame::PanelFrame(UiContext& ui, HWND canvas, std::string background, const PanelTexts& texts, PanelSide side,
                       PanelListener& listener, PanelFocusRing ring)
    : Widget(ui), background_(std::move(background)), texts_(texts), side_(side), listener_(listener),
      ring_style_(std::move(ring)) {
    // Hidden until the panel is laid out, so placing its controls moves no
    // visible window.
    create_panel(canvas, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT);
}

// The control's rectangle grown on all sides: with a margin of 3, a control from 10,10 to 110,40
// gives 7,7 to 113,43. Without a ring the box is empty, so invalidating it repaints nothing.
RECT PanelFrame::ring_box() const {
    if (!ring_) return RECT{0, 0, 0, 0};
    RECT box = *ring_;
    InflateRect(&box, ring_style_.margin(), ring_style_.margin());
    return box;
}

void PanelFrame::set_ring(std::optional<RECT> control, double radius) {
    if (ring_.has_value() == control.has_value() && (!control || EqualRect(&*ring_, &*control)) &&
        radius == ring_radius_)
        return;
    // Taken before ring_ changes, since ring_box works from ring_ and the old ring has to be
    // painted over.
    RECT old = ring_box();
    InvalidateRect(hwnd(), &old, FALSE);
    ring_ = control;
    ring_radius_ = radius;
    if (ring_) {
        const int w = ring_->right - ring_->left, h = ring_->bottom - ring_->top;
        // The picture depends on size and radius but not on place, so a ring moving between
        // controls of equal shape reuses it.
        if (ring_key_ != std::tuple{w, h, radius}) {
            ring_picture_ = PictureBitmap(focus_ring(w, h, radius, ring_style_.gap, ring_style_.thickness,
                                                     parse_hex_color(ring_style_.ink)));
            ring_key_ = {w, h, radius};
        }
        RECT box = ring_box();
        InvalidateRect(hwnd(), &box, FALSE);
    }
}

LRESULT PanelFrame::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_LBUTTONDOWN) {
        // A press on a caption or the hint leaves the panel where it is.
        const POINT p{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        // Returning before panel_mouse means no capture is taken, so no drag starts.
        for (const auto& text : texts_)
            if (text->contains(p)) return 0;
    }
    if (panel_mouse(hwnd(), message, lparam, side_, listener_)) return 0;
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            BufferedPaint paint(hwnd(), ui().paint_buffer());
            // The order matters: the fill covers the whole client area, the texts go over it, and
            // the ring comes last so that neither hides it.
            fill_rect(paint.dc(), RECT{0, 0, paint.width(), paint.height()}, background_);
            for (const auto& text : texts_) text->paint(paint.dc());
            if (ring_ && !ring_picture_.empty()) {
                const RECT box = ring_box();
                ring_picture_.draw(paint.dc(), box.left, box.top);
            }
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
    // Text size plus padding left and right: a text of 34 x 15 with padding 5 gives 44 x 17. The
    // height is only a minimum for the row, as position stretches the grip.
    const SIZE s = ui_.measure(font_, L"Move");
    return {s.cx + 2 * padding_, s.cy + 2};
}

LRESULT PanelGrip::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    // Done first because panel_mouse uses up the press; afterwards the arrow keys work on the grip
    // that was clicked.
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
            // Keeps dialog navigation from taking these keys, so they arrive as WM_KEYDOWN: the
            // arrows move the panel and Tab goes to panel_other_key.
            return DLGC_WANTARROWS | DLGC_WANTTAB;
        case WM_KEYDOWN:
            // Arrow keys step by a fixed 10, whatever modifiers are held. Other keys go to the
            // listener, and to the default handling if it does not use them.
            switch (wparam) {
                case VK_LEFT: listener_.panel_key(side_, -10, 0); return 0;
                case VK_RIGHT: listener_.panel_key(side_, 10, 0); return 0;
                case VK_UP: listener_.panel_key(side_, 0, -10); return 0;
                case VK_DOWN: listener_.panel_key(side_, 0, 10); return 0;
                default:
                    if (listener_.panel_other_key(hwnd(), editor_key(wparam, lparam))) return 0;
                    break;
            }
            break;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            BufferedPaint paint(hwnd(), ui().paint_buffer());
            HDC dc = paint.dc();
            RECT all{0, 0, paint.width(), paint.height()};
            fill_rect(dc, all, colors_.background);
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

// A text has no window of its own: it draws into the frame and invalidates its bounds there. wide_
// is made from the member text_, because the parameter has been moved from, so text_ must be
// declared before wide_.
PanelText::PanelText(UiContext& ui, HWND frame, FontSpec font, int wrap, std::string text, std::string color)
    : ui_(ui), frame_(frame), font_(std::move(font)), wrap_(wrap), text_(std::move(text)), color_(std::move(color)),
      wide_(widen(text_)) {}

void PanelText::set(const std::string& text, const std::string& color) {
    // Only the current bounds are repainted. A text that needs more room gets it when the layout
    // calls place again.
    if (text == text_ && color == color_) return;
    text_ = text;
    color_ = color;
    wide_ = widen(text_);
    InvalidateRect(frame_, &bounds_, FALSE);
}

NaturalSize PanelText::natural(int available_width) const {
    // An empty text is measured as one space, so it keeps the height of a line and the rows below
    // do not jump when it is filled.
    const SIZE s = ui_.measure(font_, wide_.empty() ? std::wstring(L" ") : wide_, wrap_for(available_width));
    return {std::min(available_width, static_cast<int>(s.cx)), static_cast<int>(s.cy)};
}

void PanelText::place(RECT bounds) {
    if (EqualRect(&bounds, &bounds_)) return;
    // Both the old and the new bounds are marked, the old ones so that the text left there is
    // painted over.
    InvalidateRect(frame_, &bounds_, FALSE);
    bounds_ = bounds;
    InvalidateRect(frame_, &bounds_, FALSE);
}

void PanelText::paint(HDC dc) const {
    if (IsRectEmpty(&bounds_)) return;
    SelectedObject font(dc, ui_.font(font_));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colorref(color_.empty() ? "#808080" : color_));
    const int width = bounds_.right - bounds_.left;
    // The wrap width comes from wrap_for, as it does in natural, and not straight from the right
    // edge of the bounds.
    RECT box{bounds_.left, bounds_.top, bounds_.left + wrap_for(width), bounds_.bottom};
    DrawTextW(dc, wide_.c_str(), -1, &box, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
}

void PanelTextNode::place(int x, int y, int width) {
    const NaturalSize n = text_.natural(width);
    // With 200 available and a text 80 wide, fill takes 200 and the other alignments take 80. The
    // minimum of 1 below keeps the bounds from having no width.
    const int w = align_ == Align::fill ? width : std::min(width, n.width);
    text_.place(RECT{x, y, x + std::max(1, w), y + n.height});
}

// The frame is made before the grip, which is its child window. Both belong to store_, and frame_
// and grip_ only point to them. content_ is handed to the row by reference, so controls added to
// it later are laid out too.
FloatingPanel::FloatingPanel(FamilyControls& controls, HWND canvas, PanelSide side, int width,
                             PanelListener& listener)
    : controls_(controls), side_(side), inset_(controls._px(16)), surface_color_(controls.colors.at("surface")) {
    placement.width = width;
    // The ring stands clear of the control and is as thick as the display
    // scale makes two design pixels, in the theme's text colour.
    PanelFocusRing ring{controls._px(1), controls._px(2), controls.colors.at("text").get<std::string>()};
    frame_ = &store_.make<PanelFrame>(controls.ui(), canvas, surface_color_, texts_, side, listener, std::move(ring));
    PanelGrip::Colors colors{surface_color_, controls.colors.at("text"), controls.colors.at("secondary"),
                             controls.colors.at("border")};
    grip_ = &store_.make<PanelGrip>(controls.ui(), frame_->hwnd(), colors, controls._font("caption"), controls._px(5),
                                    side, listener);
    frame_row_.add(std::make_unique<GripNode>(*grip_), false, 0, controls._px(8));
    frame_row_.add(std::make_unique<ColumnRef>(content_), true);
}

void FloatingPanel::position(int screen_width, int screen_height) {
    // The height follows from the width: a panel 320 wide with an inset of 16 leaves 288 for the
    // row, and if that needs 400 in height, the panel is laid out 432 high.
    const int frame_width = std::max(1, static_cast<int>(placement.width) - 2 * inset_);
    const int frame_height = frame_row_.height_for(frame_width);
    // With an inset of 16 and a margin of 3, the frame starts 13 inside the panel and its controls
    // 3 inside the frame, which is 16 again.
    const int m = ring_margin();
    placement.layout(side_, frame_height + 2 * inset_, screen_width, screen_height);
    const int w = static_cast<int>(placement.width), h = static_cast<int>(placement.height);
    // Drags change only the place, so the surface is drawn again only for a new size. Its radius
    // is capped at half the height: a panel 20 high gets at most 10.
    if (surface_size_ != std::pair{w, h}) {
        const double radius = std::min<double>(controls_._px(card_radius(controls_.interface)), h / 2.0);
        surface_ = rounded_surface(controls_.ui().surfaces(), w, h, radius, parse_hex_color(surface_color_),
                                   std::nullopt, parse_hex_color(controls_.colors.at("border").get<std::string>()));
        surface_size_ = {w, h};
        ++surface_builds_;
    }
    // The frame reaches the ring's margin beyond the controls, so a ring
    // around an outer control is not cut off; the controls stand where they
    // would without it.
    SetWindowPos(frame_->hwnd(), HWND_TOP, static_cast<int>(placement.x) + inset_ - m,
                 static_cast<int>(placement.y) + inset_ - m, frame_width + 2 * m, frame_height + 2 * m,
                 SWP_NOACTIVATE);
    // Moving the panel moves only the frame: what is inside it is placed
    // again only when the frame's size changes.
    if (laid_out_ == std::pair{frame_width, frame_height}) return;
    frame_row_.place(m, m, frame_width);
    // The grip stands the whole height of the controls.
    SetWindowPos(grip_->hwnd(), nullptr, m, m, grip_->natural(frame_width).width, frame_height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    laid_out_ = {frame_width, frame_height};
    // The controls have just moved, so the ring is worked out again from where the focused one now
    // stands.
    if (HWND focus = GetFocus()) show_focus(focus);
}

PanelText& FloatingPanel::text(FontSpec font, int wrap, const std::string& text, const std::string& color) {
    // Held by pointer, so the returned reference stays valid as the list grows. The text is only
    // stored here; a layout node has to place it before it shows.
    texts_.push_back(std::make_unique<PanelText>(controls_.ui(), frame_->hwnd(), std::move(font), wrap, text, color));
    return *texts_.back();
}

// Shows the frame without activating it, so the focus stays where it was.
void FloatingPanel::show() { ShowWindow(frame_->hwnd(), SW_SHOWNA); }

void FloatingPanel::show_focus(HWND focus) {
    // Climbs from the focused window to the direct child of the frame, so a window nested in a
    // control puts the ring around the whole control. Null, the frame itself or a window outside
    // it ends at null, which removes the ring.
    HWND control = focus;
    while (control && GetParent(control) != frame_->hwnd()) control = GetParent(control);
    if (!control) {
        frame_->set_ring(std::nullopt, 0);
        return;
    }
    RECT r{};
    GetWindowRect(control, &r);
    // The ring is kept in the frame's client coordinates, so both corners of the screen rectangle
    // are converted.
    MapWindowPoints(HWND_DESKTOP, frame_->hwnd(), reinterpret_cast<POINT*>(&r), 2);
    const double button_radius = controls_._px(controls_.interface.at("geometry").at("buttonRadius").get<double>());
    double radius = controls_._px(4);  // the grip is a plain strip
    // The window handle does not tell the kind of control, so the widget is looked up in the
    // store: a field brings its own radius, a button takes the theme's, and others keep the
    // default.
    for (const auto& widget : store_.widgets()) {
        if (widget->hwnd() != control) continue;
        if (auto* field = dynamic_cast<RoundedField*>(widget.get())) radius = field->style().radius;
        else if (dynamic_cast<RoundedButton*>(widget.get())) radius = button_radius;
    }
    frame_->set_ring(r, radius);
}

ScenePanel FloatingPanel::scene_item() const {
    // Cut to whole pixels just as in position, so the surface and the frame over it stay aligned.
    return {static_cast<int>(placement.x), static_cast<int>(placement.y), surface_};
}

// The whole panel with its inset, in canvas pixels, not just the frame's window.
RECT FloatingPanel::bounds() const {
    const int x = static_cast<int>(placement.x), y = static_cast<int>(placement.y);
    return {x, y, x + static_cast<int>(placement.width), y + static_cast<int>(placement.height)};
}

bool FloatingPanel::contains(int x, int y) const {
    const RECT r = bounds();
    // The right and bottom edges lie outside: a panel at x 40 and 320 wide contains 359 but not
    // 360.
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace tessiva
