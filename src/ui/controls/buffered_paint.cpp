#include "ui/controls/buffered_paint.h"

namespace tessiva {

BufferedPaint::BufferedPaint(HWND hwnd) : hwnd_(hwnd) {
    window_dc_ = BeginPaint(hwnd, &ps_);
    RECT rc{};
    GetClientRect(hwnd, &rc);
    width_ = rc.right - rc.left;
    height_ = rc.bottom - rc.top;
    if (width_ <= 0 || height_ <= 0) return;
    memory_ = CreateCompatibleDC(window_dc_);
    bitmap_ = memory_ ? CreateCompatibleBitmap(window_dc_, width_, height_) : nullptr;
    if (!bitmap_) {
        if (memory_) DeleteDC(memory_);
        memory_ = nullptr;
        return;
    }
    old_ = SelectObject(memory_, bitmap_);
}

BufferedPaint::~BufferedPaint() {
    if (memory_) {
        BitBlt(window_dc_, 0, 0, width_, height_, memory_, 0, 0, SRCCOPY);
        SelectObject(memory_, old_);
        DeleteObject(bitmap_);
        DeleteDC(memory_);
    }
    EndPaint(hwnd_, &ps_);
}

}  // namespace tessiva
