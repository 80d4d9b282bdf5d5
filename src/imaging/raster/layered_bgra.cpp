/*
 * Turns straight-alpha RGBA pixels into premultiplied BGRA bytes, from a plain image or from runs.
 * Both paths go band by band over the rows and share one rounding helper, so equal pixels give
 * equal bytes. The run path hands write_run_rows a converter that packs one pixel into a word.
 */
#include "imaging/raster/layered_bgra.h"

#include <algorithm>
#include <cstring>

#include "imaging/raster/bands.h"
#include "imaging/raster/run_rows.h"

namespace tessiva {

namespace {

static_assert(sizeof(Rgba) == 4, "an image's pixels are read as bytes");

// c * a / 255 rounded down, exact for every c, a in 0-255; without a
// division, so the loop below vectorises.
inline std::uint8_t premultiply(unsigned c, unsigned a) {
    const unsigned x = c * a;
    // The + 1 keeps exact multiples of 255 whole: 255 * 255 gives 65025, 65025 + 1 + 254 is 65280,
    // and that >> 8 is 255; 65279 would give 254.
    return static_cast<std::uint8_t>((x + 1 + (x >> 8)) >> 8);
}

std::uint32_t premultiplied_word(Rgba p) {
    const std::uint8_t bytes[4] = {premultiply(p.b, p.a), premultiply(p.g, p.a), premultiply(p.r, p.a), p.a};
    std::uint32_t word;
    // Copying the bytes keeps blue first in memory whatever the machine's byte order.
    std::memcpy(&word, bytes, sizeof word);
    return word;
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
    const std::size_t stride = 4 * static_cast<std::size_t>(picture.width());
    in_bands(picture.height(), stride / 4 * picture.height(), [&](int first, int last) {
        // The pointer passed is that of row first, not the start of the buffer.
        write_run_rows(picture, first, last, out + static_cast<std::size_t>(first) * stride, premultiplied_word);
    });
}

}  // namespace tessiva
