#pragma once
// The paint scope of the controls: BeginPaint / EndPaint around a back buffer.

#include <windows.h>

#include <optional>

#include "win/common/win_handles.h"

namespace tessiva {

// Drawing goes to dc() and is copied to the window in one blit when the scope
// ends, so nothing flickers. Without a buffer (an empty window, or no memory
// for one) dc() is the window's own.
class BufferedPaint {
public:
    explicit BufferedPaint(HWND hwnd);
    BufferedPaint(const BufferedPaint&) = delete;
    BufferedPaint& operator=(const BufferedPaint&) = delete;
    ~BufferedPaint();

    HDC dc() const { return memory_ ? memory_.get() : window_dc_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC window_dc_ = nullptr;
    UniqueMemoryDc memory_;
    UniqueBitmap bitmap_;
    std::optional<SelectedObject> selected_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace tessiva
