#include "imaging/raster/layered_bgra.h"

#include <algorithm>

#include "imaging/raster/bands.h"
#include "imaging/raster/pixel_fill.h"

namespace tessiva {

namespace {

static_assert(sizeof(Rgba) == 4, "an image's pixels are read as bytes");

// c * a / 255 rounded down, exact for every c, a in 0-255; without a
// division, so the loop below vectorises.
inline std::uint8_t premultiply(unsigned c, unsigned a) {
    const unsigned x = c * a;
    return static_cast<std::uint8_t>((x + 1 + (x >> 8)) >> 8);
}

}  // namespace

std::vector<std::uint8_t> premultiplied_bgra(const Image& image) {
    const std::size_t n = image.pixels().size();
    std::vector<std::uint8_t> out(n * 4);
    const auto* in = reinterpret_cast<const std::uint8_t*>(image.pixels().data());
    std::uint8_t* o = out.data();
    const std::size_t w = static_cast<std::size_t>(image.width());
    in_bands(image.height(), n, [&](int first, int last) {
        const std::size_t begin = first * w * 4, end = last * w * 4;
        for (std::size_t i = begin; i < end; i += 4) {
            const unsigned a = in[i + 3];
            o[i] = premultiply(in[i + 2], a);
            o[i + 1] = premultiply(in[i + 1], a);
            o[i + 2] = premultiply(in[i], a);
            o[i + 3] = static_cast<std::uint8_t>(a);
        }
    });
    return out;
}

void write_premultiplied_bgra(const RunLengthImage& picture, std::uint8_t* out) {
    const int width = picture.width();
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    const bool streaming = stride * static_cast<std::size_t>(picture.height()) >= kStreamingFillBytes;
    in_bands(picture.height(), stride / 4 * picture.height(), [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const RunLengthImage::Row& runs = picture.row(y);
            std::uint8_t* row = out + y * stride;
            for (std::size_t i = 0; i < runs.size(); ++i) {
                const Rgba p = runs[i].pixel;
                const std::uint8_t bytes[4] = {premultiply(p.b, p.a), premultiply(p.g, p.a), premultiply(p.r, p.a), p.a};
                const int end = i + 1 < runs.size() ? runs[i + 1].first : width;
                fill_pixel_bytes(row + 4 * static_cast<std::size_t>(runs[i].first),
                                 static_cast<std::size_t>(end - runs[i].first), bytes, streaming);
            }
        }
        if (streaming) end_streaming_fill();
    });
}

}  // namespace tessiva
