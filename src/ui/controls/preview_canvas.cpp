/*
 * The canvas caches what its callback draws. redraw() calls the callback with the client size,
 * keeps the picture and the labels and invalidates; WM_PAINT then just replays them, so uncovering
 * the window does not run the callback. Redraws come from reuse(), from a real change of size, or
 * from a direct call.
 */
#include "ui/controls/preview_canvas.h"

#include <cmath>

#include "ui/controls/buffered_paint.h"
#include "win/common/text_conversion.h"
#include "win/common/win_handles.h"

namespace tessiva {

PreviewCanvas::PreviewCanvas(UiContext& ui, HWND parent, int height, std::function<PreviewPicture(int, int)> draw)
    : Widget(ui), height_(height), draw_(std::move(draw)) {
    create_panel(parent, WS_CHILD | WS_VISIBLE);
}

bool PreviewCanvas::reuse(UiContext&, HWND parent, int height, const std::function<PreviewPicture(int, int)>& draw) {
    if (!owned_by(parent) || height != height_) return false;
    draw_ = draw;
    redraw();
    return true;
}

void PreviewCanvas::redraw() {
    RECT rc{};
    GetClientRect(hwnd(), &rc);
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // Below 20 pixels either way the callback is not run, and the last picture and its recorded
    // size stay. Growing back to that same size therefore needs no new drawing.
    if (w < 20 || h < 20 || !draw_) return;
    PreviewPicture p = draw_(w, h);
    picture_ = PictureBitmap(p.image);
    labels_ = std::move(p.labels);
    drawn_w_ = w;
    drawn_h_ = h;
    ++draws_;
    InvalidateRect(hwnd(), nullptr, FALSE);
}

LRESULT PreviewCanvas::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_SIZE: {
            int w = LOWORD(lparam), h = HIWORD(lparam);
            // Compared with the size last drawn, so a repeated WM_SIZE costs nothing.
            if (w != drawn_w_ || h != drawn_h_) redraw();
            return 0;
        }
        case WM_PAINT: {
            BufferedPaint paint(hwnd(), ui().paint_buffer());
            fill_rect(paint.dc(), RECT{0, 0, paint.width(), paint.height()}, "#000000");
            picture_.draw(paint.dc(), 0, 0);
            SelectedObject font(paint.dc(), ui_.font("label"));
            SetBkMode(paint.dc(), TRANSPARENT);
            SetTextColor(paint.dc(), RGB(255, 255, 255));
            for (const auto& label : labels_) {
                std::wstring t = widen(label.text);
                int cx = static_cast<int>(std::lround(label.x)), cy = static_cast<int>(std::lround(label.y));
                // The label's point is the centre of a 200 x 100 box in which DrawTextW centres
                // the line: a point at (60, 30) gives the box -40, -20 to 160, 80. Text wider than
                // the box is clipped.
                RECT rc{cx - 100, cy - 50, cx + 100, cy + 50};
                DrawTextW(paint.dc(), t.c_str(), -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            }
            return 0;
        }
        default:
            return call_default(message, wparam, lparam);
    }
}

}  // namespace tessiva
