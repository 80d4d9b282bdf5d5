#pragma once
// A picture from the imaging layer as a GDI bitmap that can be drawn with
// its alpha onto any device context.

#include <windows.h>

#include "imaging/raster/raster.h"
#include "win/common/win_handles.h"

namespace tessiva {

class PictureBitmap {
public:
    PictureBitmap() = default;
    explicit PictureBitmap(const Image& image);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return !bitmap_; }

    // Draws the whole picture with its top-left corner at (x, y), blending
    // by the picture's alpha.
    void draw(HDC dc, int x, int y) const;
    // Draws it stretched into w x h.
    void draw(HDC dc, int x, int y, int w, int h) const;
    // Draws the source box (sx, sy, sw, sh) of the picture into (x, y, w, h).
    void draw_part(HDC dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh) const;
    // Draws the picture as a nine-slice frame of w x h at (x, y): corner
    // boxes of `corner` pixels copied, the middle row and column stretched.
    // A picture whose straight middle is uniform looks the same as one drawn
    // at the full size.
    void draw_nine_slice(HDC dc, int x, int y, int w, int h, int corner) const;

private:
    HDC source() const;

    UniqueBitmap bitmap_;
    // The bitmap stays selected here: selecting it for every draw costs a
    // round trip to the display system under some systems.
    mutable UniqueMemoryDc source_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace tessiva
