#pragma once
// Pixel rasters: RGBA images with straight alpha and single-channel 8-bit
// masks. Rows run top to bottom, pixels left to right, with no padding.

#include <cstdint>
#include <utility>
#include <vector>

#include "imaging/raster/color.h"

namespace tessiva {

template <class Pixel>
class Raster {
public:
    using pixel_type = Pixel;

    Raster() = default;
    // Negative sizes are treated as 0.
    Raster(int width, int height, Pixel value = Pixel{})
        : width_(width > 0 ? width : 0),
          height_(height > 0 ? height : 0),
          pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), value) {}
    // Pixels made elsewhere, row by row, width * height of them: a picture
    // written once instead of cleared and then drawn over.
    static Raster of_pixels(int width, int height, std::vector<Pixel> pixels) {
        Raster raster;
        raster.width_ = width > 0 ? width : 0;
        raster.height_ = height > 0 ? height : 0;
        raster.pixels_ = std::move(pixels);
        return raster;
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Unchecked access; callers stay inside the raster.
    Pixel& at(int x, int y) { return pixels_[index(x, y)]; }
    const Pixel& at(int x, int y) const { return pixels_[index(x, y)]; }
    Pixel* row(int y) { return pixels_.data() + index(0, y); }
    const Pixel* row(int y) const { return pixels_.data() + index(0, y); }

    std::vector<Pixel>& pixels() { return pixels_; }
    const std::vector<Pixel>& pixels() const { return pixels_; }

    friend bool operator==(const Raster&, const Raster&) = default;

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

using Image = Raster<Rgba>;          // RGBA, 8 bits per channel, straight alpha
using Mask = Raster<std::uint8_t>;   // one 8-bit channel

// A box of pixels given by its left-top corner and its exclusive right-bottom.
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend constexpr bool operator==(const PixelBox&, const PixelBox&) = default;
};

}  // namespace tessiva
