/*
 * Draws the artwork as filled rounded rectangles on an oversized canvas, shrinks it once, and
 * packs the results into an ICO byte stream. For that stream, icon draws every listed size afresh,
 * the four corner pixels are cleared, and the frame is encoded as a PNG or a bitmap. The directory
 * stores byte lengths and offsets, so the images must all be encoded before it is written, and
 * they follow it in the same order.
 */
#include "imaging/pictures/app_icon.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "imaging/raster/png.h"
#include "imaging/raster/resample.h"
#include "imaging/raster/rounding.h"
#include "imaging/raster/shapes.h"

namespace tessiva {

namespace {

// Measured in units of a 64 x 64 design square, which icon scales to canvas pixels.
struct ArtShape {
    double left, top, width, height, radius;
    Rgb color;
};

// Far beyond any icon Windows uses; keeps the 3x drawing canvas bounded.
constexpr double kLargestIcon = 4096;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// List order is painting order, so the tile comes first and each black square follows the white
// one it sits on. White squares 22 wide at 7 and 35 end at 29 and 57, leaving margins of 7 and a
// gap of 6.
std::vector<ArtShape> artwork() {
    std::vector<ArtShape> shapes = {{0, 0, 64, 64, 11.52, kBlack}};
    for (auto [fx, fy] : {std::pair{7, 7}, {35, 7}, {7, 35}, {35, 35}}) {
        shapes.push_back({double(fx), double(fy), 22, 22, 6, kWhite});
        shapes.push_back({double(fx + 7), double(fy + 7), 8, 8, 1.5, kBlack});
    }
    return shapes;
}

// Low byte first, as the icon format requires; bits above the sixteenth are dropped.
void put_u16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put_u16(out, v & 0xffff);
    put_u16(out, v >> 16);
}

// BITMAPINFOHEADER, bottom-up BGRA rows with straight alpha, then the AND
// mask (1 where alpha is 0), also bottom-up.
std::vector<std::uint8_t> bitmap_entry(const Image& frame) {
    const int size = frame.width();
    const std::uint32_t pixel_bytes = static_cast<std::uint32_t>(size * size * 4);
    // Mask rows hold one bit per pixel, padded to whole 32-bit words: size 20 takes 4 bytes a row,
    // size 40 takes 8.
    const int mask_stride = (size + 31) / 32 * 4;
    const std::uint32_t mask_bytes = static_cast<std::uint32_t>(mask_stride * size);
    std::vector<std::uint8_t> out;
    out.reserve(40 + pixel_bytes + mask_bytes);
    put_u32(out, 40);
    put_u32(out, static_cast<std::uint32_t>(size));
    // The height field counts the colour rows and the mask rows together, so a 16-pixel frame
    // states 32.
    put_u32(out, static_cast<std::uint32_t>(2 * size));
    put_u16(out, 1);
    put_u16(out, 32);
    put_u32(out, 0);
    put_u32(out, pixel_bytes + mask_bytes);
    put_u32(out, 0);
    put_u32(out, 0);
    put_u32(out, 0);
    put_u32(out, 0);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const Rgba& p = frame.at(x, y);
            out.insert(out.end(), {p.b, p.g, p.r, p.a});
        }
    }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(mask_stride), 0);
        for (int x = 0; x < size; ++x) {
            // The leftmost pixel is the highest bit: x = 10 sets 32 in byte 1.
            if (frame.at(x, y).a == 0) row[x / 8] |= static_cast<std::uint8_t>(128 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

Image icon(double size) {
    // NaN compares false and passes this test; the next line replaces it with 1 before the integer
    // cast, which is undefined for NaN.
    if (size > kLargestIcon) throw std::invalid_argument("icon size above 4096 pixels");
    const int final_size = std::max(1, static_cast<int>(std::isnan(size) ? 1.0 : size));
    const int resolution = std::max(256, 3 * final_size);
    const double unit = resolution / 64.0;
    Image canvas(resolution, resolution);
    for (const ArtShape& s : artwork()) {
        // Corners are inclusive, hence the - 1. At 4 pixels per unit the first white square runs
        // from 28 to 115, which is 88 pixels or 22 units.
        const Corners box{round_even(s.left * unit), round_even(s.top * unit),
                          round_even((s.left + s.width) * unit) - 1, round_even((s.top + s.height) * unit) - 1};
        ShapePaint<Rgba> paint;
        paint.fill = Rgba(s.color, 255);
        draw_rounded_rectangle(canvas, box, s.radius * unit, paint);
    }
    return resize(canvas, final_size, final_size, Filter::lanczos);
}

std::vector<std::uint8_t> ico_bytes() {
    std::vector<std::vector<std::uint8_t>> images;
    for (int size : ICON_SIZES) {
        Image frame = icon(size);
        // Alpha 0 here also makes bitmap_entry set the mask bits of these pixels.
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}}) {
            frame.at(x, y) = Rgba(0, 0, 0, 0);
        }
        images.push_back(size == 256 ? encode_png(frame) : bitmap_entry(frame));
    }
    std::vector<std::uint8_t> out;
    put_u16(out, 0);
    put_u16(out, 1);
    put_u16(out, static_cast<std::uint32_t>(ICON_SIZES.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image: 166 for ten
    // images.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * ICON_SIZES.size());
    for (std::size_t i = 0; i < ICON_SIZES.size(); ++i) {
        // The side has only one byte, and the format reads 0 as 256.
        const auto side = static_cast<std::uint8_t>(ICON_SIZES[i] % 256);
        out.insert(out.end(), {side, side, 0, 0});
        put_u16(out, 1);
        put_u16(out, 32);
        put_u32(out, static_cast<std::uint32_t>(images[i].size()));
        put_u32(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

void write_ico(const std::filesystem::path& path) {
    write_file(path, ico_bytes());
}

}  // namespace tessiva
