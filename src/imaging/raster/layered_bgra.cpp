/*
 * Repacks straight-alpha pixels into one premultiplied byte buffer, keeping their order.
 */
#include "imaging/raster/layered_bgra.h"

namespace tessiva {

std::vector<std::uint8_t> premultiplied_bgra(const Image& image) {
    std::vector<std::uint8_t> out(image.pixels().size() * 4);
    std::uint8_t* o = out.data();
    for (const Rgba& p : image.pixels()) {
        const unsigned a = p.a;
        // Rounding down keeps each channel at or below its alpha: 200 at alpha 128 gives 100.
        o[0] = static_cast<std::uint8_t>(p.b * a / 255);
        o[1] = static_cast<std::uint8_t>(p.g * a / 255);
        o[2] = static_cast<std::uint8_t>(p.r * a / 255);
        o[3] = p.a;
        o += 4;
    }
    return out;
}

}  // namespace tessiva
