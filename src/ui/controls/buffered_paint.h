#pragma once
// Typed owners for the GDI objects the controls create, and the paint scope,
// so nothing leaks when a page is rebuilt.

#include <windows.h>

#include <utility>

namespace tessiva {

template <typename Handle>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle h) : handle_(h) {}
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    ~GdiObject() { reset(); }

    void reset(Handle h = nullptr) {
        if (handle_) DeleteObject(handle_);
        handle_ = h;
    }
    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    Handle handle_ = nullptr;
};

using FontHandle = GdiObject<HFONT>;
using BitmapHandle = GdiObject<HBITMAP>;
using BrushHandle = GdiObject<HBRUSH>;
using PenHandle = GdiObject<HPEN>;

// BeginPaint / EndPaint around a back buffer: drawing goes to dc() and is
// copied to the window in one blit when the scope ends, so nothing flickers.
class BufferedPaint {
public:
    explicit BufferedPaint(HWND hwnd);
    BufferedPaint(const BufferedPaint&) = delete;
    BufferedPaint& operator=(const BufferedPaint&) = delete;
    ~BufferedPaint();

    HDC dc() const { return memory_ ? memory_ : window_dc_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC window_dc_ = nullptr;
    HDC memory_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace tessiva
