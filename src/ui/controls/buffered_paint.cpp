/*
 * The constructor begins the paint and, if it can, selects a bitmap into a memory DC; the
 * destructor copies that bitmap out and ends the paint. Whether memory_ is set decides both dc()
 * and the final copy.
 */
#include "ui/controls/buffered_paint.h"

namespace tessiva {

BufferedPaint::BufferedPaint(HWND hwnd) : hwnd_(hwnd) {
    window_dc_ = BeginPaint(hwnd, &ps_);
    RECT rc{};
    GetClientRect(hwnd, &rc);
    width_ = rc.right - rc.left;
    height_ = rc.bottom - rc.top;
    if (width_ <= 0 || height_ <= 0) return;
    memory_.reset(CreateCompatibleDC(window_dc_));
    if (memory_) bitmap_.reset(CreateCompatibleBitmap(window_dc_, width_, height_));
    if (!bitmap_) {
        memory_.reset();
        return;
    }
    selected_.emplace(memory_.get(), bitmap_.get());
}

BufferedPaint::~BufferedPaint() {
    if (memory_) {
        BitBlt(window_dc_, 0, 0, width_, height_, memory_.get(), 0, 0, SRCCOPY);
        // A bitmap cannot be deleted while selected into a DC, so the selection is undone first.
        selected_.reset();
        bitmap_.reset();
        memory_.reset();
    }
    EndPaint(hwnd_, &ps_);
}

}  // namespace tessiva
