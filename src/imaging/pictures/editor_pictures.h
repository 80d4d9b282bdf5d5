#pragma once
// The zone editor's pictures: the frozen desktop blended with the shade and
// fill colours (once per opening), and each zone's patch — the tinted
// desktop inside a rounded rectangle with an outline in the zone's ink, the
// shaded desktop showing through its corners.

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "imaging/raster/raster.h"
#include "imaging/raster/shapes.h"

namespace tessiva {

// Leaves new elements uninitialised: a display-sized picture is written in
// full right after it is made, and clearing it first would cost a pass.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() noexcept = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Opaque pixels in the words of a 32-bit DIB: bytes blue, green, red, alpha
// (255), i.e. 0xAARRGGBB read as a little-endian word. They are stored in
// columns kColumn pixels wide, one column after another and each top row
// first, so that a strip down the display (a dragged edge) reads a page
// every few rows rather than one a row. The last column is padded with 0.
struct ScenePixels {
    static constexpr int kColumn = 64;

    int width = 0;
    int height = 0;
    std::vector<std::uint32_t, UninitialisedAllocator<std::uint32_t>> pixels;

    static std::size_t size_for(int width, int height) {
        return static_cast<std::size_t>((width + kColumn - 1) / kColumn) * kColumn * static_cast<std::size_t>(height);
    }
    std::size_t index(int x, int y) const {
        return (static_cast<std::size_t>(x / kColumn) * height + y) * kColumn + x % kColumn;
    }
    std::uint32_t at(int x, int y) const { return pixels[index(x, y)]; }
};

inline constexpr std::uint32_t pack_pixel(Rgb c) {
    return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}
inline constexpr Rgb unpack_pixel(std::uint32_t p) {
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)};
}

// screenshot x (1 - weight) + color x weight per channel, rounded to
// nearest; rgb holds 3 bytes per pixel, top row first. weight is clamped
// to 0..1.
ScenePixels blend_with_color(const std::uint8_t* rgb, int width, int height, Rgb color, double weight);

// Both blends of the editor in one pass over the screenshot.
struct ShadeAndTint {
    ScenePixels shade;
    ScenePixels tint;
};
ShadeAndTint blend_shade_and_tint(const std::uint8_t* rgb, int width, int height, Rgb shade, double shade_weight,
                                  Rgb fill, double fill_weight);
// The same from 32-bit words as a DIB section holds them (0x..RRGGBB, the
// top byte ignored), `stride` words per row; the screenshot needs no copy.
ShadeAndTint blend_shade_and_tint(const std::uint32_t* words, int stride, int width, int height, Rgb shade,
                                  double shade_weight, Rgb fill, double fill_weight);

// What a zone's patch is made from; a patch is rebuilt only when it changes.
struct ZonePatchKey {
    PixelBox box;           // on the canvas, right and bottom exclusive
    double radius = 0;
    int border_width = 1;
    Rgb ink;
    friend bool operator==(const ZonePatchKey&, const ZonePatchKey&) = default;
};

// Rows of a patch that look alike: each of the rows top .. bottom - 1 has the
// runs [first_run, end_run) of its patch.
struct PatchBand {
    int top = 0;
    int bottom = 0;
    std::size_t first_run = 0;
    std::size_t end_run = 0;
};

// A patch as runs over the tint picture: fill runs show the tint at the same
// canvas pixels, outline runs the ink. Rows and columns are relative to the
// box's top-left corner. The rows along the straight sides are one band, so
// a patch costs the same whatever its height; rows without runs have no band.
struct ZonePatch {
    ZonePatchKey key;
    double radius = 0;           // the radius actually drawn
    std::vector<ShapeRun> runs;  // by band, left to right; y: the band's top
    std::vector<PatchBand> bands;  // top to bottom
};

// radius := max(0, min(round(radius), (w - 1) / 2, (h - 1) / 2)); a filled
// rounded rectangle (0, 0)-(w - 1, h - 1) with an outline
// max(1, round(border_width)) pixels wide.
std::shared_ptr<const ZonePatch> zone_patch(const ZonePatchKey& key);

// The patch for key made from `shape`, a patch with the same radius and
// outline width: its corner rows are the same and the rest are moved with
// the right and bottom edges, which is what zone_patch gives for boxes too
// large for their corners to be limited. Null when a box is too small.
std::shared_ptr<const ZonePatch> stretched_patch(const ZonePatch& shape, const ZonePatchKey& key);

// The same patch as a picture: the tint cropped to the box, opaque inside the
// rounded rectangle, the outline in ink, transparent outside.
Image rounded_zone_patch(const ScenePixels& tint, PixelBox box, double radius, Rgb ink, double border_width);

// The ring that marks the focused control of an editor panel: `thickness`
// pixels wide, standing `gap` pixels outside a control of width x height
// whose corners have the given radius; ink where the ring is, transparent
// elsewhere, with smooth edges. The picture is the control grown by
// gap + thickness on every side.
Image focus_ring(int width, int height, double radius, int gap, int thickness, Rgb ink);

}  // namespace tessiva
