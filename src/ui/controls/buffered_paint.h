#pragma once
// The paint scope of the controls: BeginPaint / EndPaint around a back buffer.

#include <windows.h>

#include <optional>

#include "ui/controls/paint_buffer.h"
#include "win/common/win_handles.h"

namespace tessiva {

// Drawing goes to dc() and is copied to the window in one blit when the scope
// ends, so nothing flickers. The shared buffer is used when it is free and
// large enough, else one of the scope's own. Without a buffer (an empty
// window, or no memory for one) dc() is the window's own.
class BufferedPaint {
public:
    BufferedPaint(HWND hwnd, PaintBuffer& shared);
    BufferedPaint(const BufferedPaint&) = delete;
    BufferedPaint& operator=(const BufferedPaint&) = delete;
    ~BufferedPaint();

    HDC dc() const { return buffer_ && buffer_->dc() ? buffer_->dc() : window_dc_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC window_dc_ = nullptr;
    std::optional<ScratchBuffer> buffer_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace tessiva
