#pragma once
// A click-through, non-activating, always-on-top window showing one image
// with per-pixel alpha. UI thread only.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "win/common/win_handles.h"

namespace tessiva {

// UpdateLayeredWindow's signature; tests wrap the real call to count pushes.
using LayeredPush =
    std::function<BOOL(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD)>;

// How a change of opacity alone reaches the screen. Windows re-blends the
// pixels a layered window holds when UpdateLayeredWindow gets the blend
// without a source; Wine applies the opacity only while copying pixels, so
// there each step hands them over again.
enum class Reblend { blend_only, with_pixels };

// What this system needs (looked up once).
Reblend system_reblend();

class LayeredSurface {
public:
    // Creates the hidden window; throws OsError when that fails.
    explicit LayeredSurface(const std::string& title = "Tessiva zones", LayeredPush push = {},
                            Reblend reblend = system_reblend());
    ~LayeredSurface();
    LayeredSurface(const LayeredSurface&) = delete;
    LayeredSurface& operator=(const LayeredSurface&) = delete;

    // pixels: width x height premultiplied BGRA, top row first, 4 x width
    // bytes per row. Throws OsError when the bitmap cannot be made; the
    // surface then has no pixels.
    void set_image(const std::uint8_t* pixels, int width, int height);
    // The same with the pixels written by `write` straight into the
    // bitmap's memory, so no copy of them is made; a bitmap of the same size
    // is written over. When `write` throws the surface has no pixels.
    void set_image(int width, int height, const std::function<void(std::uint8_t* bits)>& write);
    // Pushes only when position or opacity changed, the pixels only with a
    // new image or position (with Reblend::blend_only an opacity change
    // re-blends what the window holds); raises the window once when it was
    // hidden. Does nothing without an image.
    void show(double x, double y, double opacity = 255);
    void hide();
    void release_bitmap();
    void close();

    HWND hwnd() const { return hwnd_.get(); }
    bool visible() const { return visible_; }
    bool has_image() const { return bool(dc_); }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    LayeredPush push_;
    Reblend reblend_;
    UniqueWindow hwnd_;
    UniqueMemoryDc dc_;
    UniqueBitmap bitmap_;
    std::uint8_t* bits_ = nullptr;  // bitmap_'s pixels
    HGDIOBJ previous_ = nullptr;
    int width_ = 0, height_ = 0;
    bool visible_ = false;
    std::optional<std::tuple<int, int, int>> last_;
};

}  // namespace tessiva
