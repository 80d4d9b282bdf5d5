/*
 * Sizes a popup to one line of caption text, shows it under its control without activating it,
 * then paints it through the shared back buffer. The colours are copied from the palette at
 * construction, so an open tooltip keeps them.
 */
#include "ui/controls/tooltip.h"

#include "ui/controls/buffered_paint.h"
#include "win/common/text_conversion.h"
#include "win/common/win_handles.h"

namespace tessiva {

Tooltip::Tooltip(UiContext& ui, HWND owner, HWND control, const std::string& text)
    : Widget(ui),
      control_(control),
      text_(text),
      background_(ui.palette.CARD),
      foreground_(ui.palette.FG),
      border_(ui.palette.BORDER) {
    create_panel(owner, WS_POPUP, WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, widen(text).c_str());
    SIZE s = text_extent(ui_.font("caption"), widen(text_));
    // Each side gets 8 design pixels of padding and one pixel of frame: at scale 1, text 60 pixels
    // wide makes a window of 60 + 16 + 2 = 78.
    int w = s.cx + 2 * ui_.px(8) + 2;
    int h = s.cy + 2 * ui_.px(4) + 2;
    RECT rc{};
    GetWindowRect(control, &rc);
    SetWindowPos(hwnd(), HWND_TOPMOST, rc.left, rc.bottom, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

LRESULT Tooltip::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        // Hit tests fall through to the window of the same thread underneath, so the tooltip takes
        // no clicks from it.
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_PAINT: {
            BufferedPaint paint(hwnd(), ui().paint_buffer());
            RECT all{0, 0, paint.width(), paint.height()};
            fill_rect(paint.dc(), all, background_);
            frame_rect(paint.dc(), all, colorref(border_));
            SelectedObject font(paint.dc(), ui_.font("caption"));
            SetBkMode(paint.dc(), TRANSPARENT);
            SetTextColor(paint.dc(), colorref(foreground_));
            std::wstring t = widen(text_);
            DrawTextW(paint.dc(), t.c_str(), -1, &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            return 0;
        }
        default:
            return call_default(message, wparam, lparam);
    }
}

}  // namespace tessiva
