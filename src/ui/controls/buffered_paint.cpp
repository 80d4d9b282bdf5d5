#include "ui/controls/buffered_paint.h"

namespace tessiva {

BufferedPaint::BufferedPaint(HWND hwnd, PaintBuffer& shared) : hwnd_(hwnd) {
    window_dc_ = BeginPaint(hwnd, &ps_);
    RECT rc{};
    GetClientRect(hwnd, &rc);
    width_ = rc.right - rc.left;
    height_ = rc.bottom - rc.top;
    if (width_ > 0 && height_ > 0) buffer_.emplace(shared, window_dc_, width_, height_);
}

BufferedPaint::~BufferedPaint() {
    if (buffer_ && buffer_->dc()) BitBlt(window_dc_, 0, 0, width_, height_, buffer_->dc(), 0, 0, SRCCOPY);
    buffer_.reset();
    EndPaint(hwnd_, &ps_);
}

}  // namespace tessiva
