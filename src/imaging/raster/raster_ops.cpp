/*
 * Edits pixels in place or builds new rasters, with two ways of matching operands. Placement at an
 * offset first intersects the source rectangle with the destination, then maps each remaining
 * destination pixel back to a source pixel by subtracting the offset. Operations on equally sized
 * rasters check both dimensions, throw before anything is written, and then walk the two pixel
 * vectors with one shared index. Scaling by a factor goes through a 256-entry table, so both
 * scaling operations round alike.
 */
#include "imaging/raster/raster_ops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace tessiva {

namespace {

// Compares both dimensions, not the pixel count: a 2 x 8 and a 4 x 4 mask each hold 16 values, but
// a shared index would pair up different positions.
void require_same_size(const Mask& a, const Mask& b) {
    if (a.width() != b.width() || a.height() != b.height()) {
        throw std::invalid_argument("masks differ in size");
    }
}

std::uint8_t channel_of(const Rgba& p, int index) {
    switch (index) {
        case 0: return p.r;
        case 1: return p.g;
        case 2: return p.b;
        default: return p.a;
    }
}

// Returns a reference so that set_channel can assign through it. As in the const overload, an
// index other than 0, 1 or 2 selects alpha.
std::uint8_t& channel_of(Rgba& p, int index) {
    switch (index) {
        case 0: return p.r;
        case 1: return p.g;
        case 2: return p.b;
        default: return p.a;
    }
}

// The sum equals d * (255 - m) + s * m, so it stays within 0 to 65025 and adding 127 rounds to
// nearest. m = 0 gives exactly d and m = 255 exactly s; d = 10, s = 20, m = 128 gives 3830, hence
// 15.
std::uint8_t mix(std::uint8_t d, std::uint8_t s, unsigned m) {
    const int v = d * 255 + (static_cast<int>(s) - d) * static_cast<int>(m);
    return static_cast<std::uint8_t>((v + 127) / 255);
}

}  // namespace

template <class Pixel>
void fill(Raster<Pixel>& raster, Pixel value) {
    std::fill(raster.pixels().begin(), raster.pixels().end(), value);
}

template <class Pixel>
Raster<Pixel> crop(const Raster<Pixel>& raster, PixelBox box) {
    Raster<Pixel> out(box.width(), box.height());
    // The overlap is in raster coordinates; subtracting box.left and box.top moves it into the
    // result. With box.left = -2, raster column 0 lands in result column 2, and columns 0 and 1
    // keep the default pixel.
    const int x0 = std::max(box.left, 0), x1 = std::min(box.right, raster.width());
    const int y0 = std::max(box.top, 0), y1 = std::min(box.bottom, raster.height());
    // Without this return, a box beside the raster would hand std::copy a reversed range. An empty
    // overlap in height needs no check, as the loop simply doesn't run.
    if (x0 >= x1) return out;
    for (int y = y0; y < y1; ++y) {
        std::copy(raster.row(y) + x0, raster.row(y) + x1, out.row(y - box.top) + (x0 - box.left));
    }
    return out;
}

template <class Pixel>
void paste(Raster<Pixel>& dst, const Raster<Pixel>& src, int x, int y) {
    const int x0 = std::max(0, x), x1 = std::min(dst.width(), x + src.width());
    const int y0 = std::max(0, y), y1 = std::min(dst.height(), y + src.height());
    if (x0 >= x1) return;
    for (int yy = y0; yy < y1; ++yy) {
        // Skips the source columns cut off at the left: x = -3 gives x0 = 0, so copying starts at
        // source column 3.
        const Pixel* s = src.row(yy - y) + (x0 - x);
        std::copy(s, s + (x1 - x0), dst.row(yy) + x0);
    }
}

// The template bodies are visible only here, so these instantiations provide the versions other
// source files link against. Another pixel type needs its own lines.
template void fill(Image&, Rgba);
template void fill(Mask&, std::uint8_t);
template Image crop(const Image&, PixelBox);
template Mask crop(const Mask&, PixelBox);
template void paste(Image&, const Image&, int, int);
template void paste(Mask&, const Mask&, int, int);

void paste(Image& dst, const Image& src, int x, int y, const Mask& mask) {
    if (mask.width() != src.width() || mask.height() != src.height()) {
        throw std::invalid_argument("mask differs in size from the pasted image");
    }
    const int x0 = std::max(0, x), x1 = std::min(dst.width(), x + src.width());
    const int y0 = std::max(0, y), y1 = std::min(dst.height(), y + src.height());
    for (int yy = y0; yy < y1; ++yy) {
        for (int xx = x0; xx < x1; ++xx) {
            const Rgba& s = src.at(xx - x, yy - y);
            const unsigned m = mask.at(xx - x, yy - y);
            Rgba& d = dst.at(xx, yy);
            // The new pixel is complete before it is assigned, so each channel is mixed from the
            // old destination value.
            d = Rgba(mix(d.r, s.r, m), mix(d.g, s.g, m), mix(d.b, s.b, m), mix(d.a, s.a, m));
        }
    }
}

void alpha_composite(Image& dst, const Image& src, int x, int y) {
    const int x0 = std::max(0, x), x1 = std::min(dst.width(), x + src.width());
    const int y0 = std::max(0, y), y1 = std::min(dst.height(), y + src.height());
    for (int yy = y0; yy < y1; ++yy) {
        for (int xx = x0; xx < x1; ++xx) {
            const Rgba& s = src.at(xx - x, yy - y);
            Rgba& d = dst.at(xx, yy);
            if (s.a == 255) {
                d = s;
                continue;
            }
            // Besides saving work, this keeps oa at 255 or more below; two fully transparent
            // pixels would otherwise divide by zero.
            if (s.a == 0) continue;
            // Out alpha and colour in units of 255 * 255.
            const int sa = s.a, da = d.a * (255 - sa);
            const int oa = sa * 255 + da;
            auto blend = [&](int sc, int dc) {
                // Adding oa / 2 rounds to nearest, and the numerator peaks at 255 * 65025, which
                // fits an int. Source 200 at alpha 128 over an opaque 100 has sa = 128, da = 32385
                // and oa = 65025, giving 150.
                return static_cast<std::uint8_t>((sc * sa * 255 + dc * da + oa / 2) / oa);
            };
            d = Rgba(blend(s.r, d.r), blend(s.g, d.g), blend(s.b, d.b),
                     static_cast<std::uint8_t>((oa + 127) / 255));
        }
    }
}

void maximum(Mask& a, const Mask& b) {
    require_same_size(a, b);
    auto& av = a.pixels();
    const auto& bv = b.pixels();
    for (std::size_t i = 0; i < av.size(); ++i) av[i] = std::max(av[i], bv[i]);
}

void multiply(Mask& a, const Mask& b) {
    require_same_size(a, b);
    auto& av = a.pixels();
    const auto& bv = b.pixels();
    for (std::size_t i = 0; i < av.size(); ++i) av[i] = static_cast<std::uint8_t>((av[i] * bv[i] + 127) / 255);
}

std::uint8_t scaled_value(std::uint8_t v, double factor) {
    // Clamping comes before the cast because converting an out-of-range double to a byte is
    // undefined. 5 * 0.5 = 2.5 becomes 2, and 200 * 1.5 = 300 becomes 255.
    return static_cast<std::uint8_t>(std::clamp(std::nearbyint(v * factor), 0.0, 255.0));
}

namespace {

// A byte has just 256 possible values, so the floating-point work is done once per value, not once
// per pixel.
std::array<std::uint8_t, 256> scaled_values(double factor) {
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) table[v] = scaled_value(static_cast<std::uint8_t>(v), factor);
    return table;
}

}  // namespace

void scale_values(Mask& mask, double factor) {
    const auto table = scaled_values(factor);
    for (auto& v : mask.pixels()) v = table[v];
}

void maximum_scaled(Mask& a, const Mask& b, double factor) {
    require_same_size(a, b);
    const auto table = scaled_values(factor);
    auto& av = a.pixels();
    const auto& bv = b.pixels();
    for (std::size_t i = 0; i < av.size(); ++i) av[i] = std::max(av[i], table[bv[i]]);
}

Mask channel(const Image& image, int index) {
    Mask out(image.width(), image.height());
    const auto& src = image.pixels();
    auto& dst = out.pixels();
    for (std::size_t i = 0; i < src.size(); ++i) dst[i] = channel_of(src[i], index);
    return out;
}

void set_channel(Image& image, int index, const Mask& values) {
    if (values.width() != image.width() || values.height() != image.height()) {
        throw std::invalid_argument("channel differs in size from the image");
    }
    auto& dst = image.pixels();
    const auto& src = values.pixels();
    for (std::size_t i = 0; i < dst.size(); ++i) channel_of(dst[i], index) = src[i];
}

Image colorize(const Mask& alpha, Rgb color) {
    Image out(alpha.width(), alpha.height());
    const auto& src = alpha.pixels();
    auto& dst = out.pixels();
    for (std::size_t i = 0; i < src.size(); ++i) dst[i] = Rgba(color, src[i]);
    return out;
}

}  // namespace tessiva
