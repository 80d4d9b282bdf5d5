#include "imaging/raster/layered_bgra.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "imaging/raster/bands.h"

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
    in_bands(picture.height(), stride / 4 * picture.height(), [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            const RunLengthImage::Row& runs = picture.row(y);
            std::uint8_t* row = out + y * stride;
            for (std::size_t i = 0; i < runs.size(); ++i) {
                const Rgba p = runs[i].pixel;
                const std::uint8_t bytes[4] = {premultiply(p.b, p.a), premultiply(p.g, p.a), premultiply(p.r, p.a), p.a};
                const int end = i + 1 < runs.size() ? runs[i + 1].first : width;
                std::uint8_t* o = row + 4 * static_cast<std::size_t>(runs[i].first);
                int x = runs[i].first;
                if (end - x >= 16) {
                    // Blocks of 16 pixels copied whole become wide stores; the
                    // block is made of words, only for runs that use it (most
                    // runs are an outline's few pixels).
                    std::uint32_t word;
                    std::memcpy(&word, bytes, 4);
                    std::array<std::uint32_t, 16> block;
                    block.fill(word);
                    for (; x + 16 <= end; x += 16, o += sizeof block) std::memcpy(o, block.data(), sizeof block);
                }
                for (; x < end; ++x, o += 4) std::memcpy(o, bytes, 4);
            }
        }
    });
}

}  // namespace tessiva
