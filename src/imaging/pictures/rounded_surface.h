#pragma once
// Rounded surface pictures for the themed controls, and the cache that shares
// control-sized ones between widgets. Colours and sizes are device pixels.

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <optional>

#include "imaging/raster/raster.h"

namespace tessiva {

// Everything a surface picture depends on.
struct SurfaceKey {
    double width = 0;
    double height = 0;
    double radius = 0;              // corner radius, may be fractional
    Rgb surface;                    // fill
    std::optional<Rgb> backdrop;    // absent: transparent outside the shape
    Rgb edge;                       // outline colour
    bool focused = false;           // two-pixel outline instead of one

    friend auto operator<=>(const SurfaceKey&, const SurfaceKey&) = default;
    friend bool operator==(const SurfaceKey&, const SurfaceKey&) = default;
};

// Draws a surface: width and height truncated and raised to at least 2; at 3x
// a rounded rectangle leaving one final pixel of backdrop on every side, with
// the radius clamped to 0 .. half the inner size and an outline of one (two
// when focused) final pixels, then reduced with Lanczos. A surface 2 pixels
// wide or high holds only the backdrop (or transparency).
Image _draw_surface(const SurfaceKey& key);

// Least-recently-used cache of surface pictures. Only control-sized surfaces
// (width <= 1400 and height <= 120) are kept; larger ones are drawn on every
// request and never retained. One cache is owned by the application and
// shared by every widget (UI thread only).
class SurfaceCache {
public:
    static constexpr std::size_t kCapacity = 128;
    static constexpr double kMaxWidth = 1400;
    static constexpr double kMaxHeight = 120;

    std::shared_ptr<const Image> get(const SurfaceKey& key);

    std::size_t size() const { return order_.size(); }
    bool holds(const SurfaceKey& key) const { return entries_.count(key) != 0; }
    // Counters of requests served from the cache and pictures drawn.
    std::size_t hits() const { return hits_; }
    std::size_t draws() const { return draws_; }

private:
    using Order = std::list<SurfaceKey>;  // most recently used first
    struct Entry {
        std::shared_ptr<const Image> image;
        Order::iterator position;
    };

    Order order_;
    std::map<SurfaceKey, Entry> entries_;
    std::size_t hits_ = 0;
    std::size_t draws_ = 0;
};

// The picture for these values: from the cache when control-sized.
std::shared_ptr<const Image> rounded_surface(SurfaceCache& cache, double width, double height, double radius,
                                             Rgb surface, std::optional<Rgb> backdrop, Rgb edge,
                                             bool focused = false);

}  // namespace tessiva
