#pragma once
// The zone overlay's two pictures: the base image of a whole display (shade
// everywhere, each zone a lighter rounded rectangle with an outline) and the
// hover image laid over one zone. Shapes replace pixels, so a zone shows its
// fill at its own opacity and the gaps between zones keep the shade.

#include <vector>

#include "core/common/desktop_types.h"
#include "core/common/json.h"
#include "core/layout/geometry.h"
#include "imaging/pictures/style_defaults.h"
#include "imaging/raster/raster.h"
#include "imaging/raster/run_length_image.h"

namespace tessiva {

// The overlay style; the defaults are the program's overlay defaults.
struct OverlayStyle {
    Rgb border = default_colour(Setting::overlay_border);
    Rgb fill = default_colour(Setting::overlay_fill);
    double fill_opacity = default_number(Setting::overlay_fill_opacity);  // percent
    Rgb shade = default_colour(Setting::overlay_shade);
    double shade_opacity = default_number(Setting::overlay_shade_opacity);  // percent
    double border_width = default_number(Setting::overlay_border_width);    // pixels at scale 1
    double corner_radius = default_number(Setting::overlay_corner_radius);  // pixels at scale 1

    friend bool operator==(const OverlayStyle&, const OverlayStyle&) = default;
};

// Sizes at a display scale: outline max(1, round(border_width * scale)),
// radius max(0, round(corner_radius * scale)), ties to even.
struct OverlayMetrics {
    int outline_width = 1;
    int radius = 0;
};
OverlayMetrics overlay_metrics(const OverlayStyle& style, double scale);

// The radius a zone actually gets: at most half its shorter side (rounded).
int zone_radius(int radius, const Rect& zone);

// round(screen.w) x round(screen.h); zone rectangles are desktop pixels and
// are drawn relative to the display's origin. The runs are the same picture
// in kilobytes, made without touching a pixel.
RunLengthImage overlay_base_runs(const DisplayRecord& display, const std::vector<Rect>& zones,
                                 const OverlayStyle& style, double scale);
Image overlay_base_image(const DisplayRecord& display, const std::vector<Rect>& zones, const OverlayStyle& style,
                         double scale);

// round(zone.w) x round(zone.h), transparent outside the zone: fill at alpha
// 64 and an opaque outline one pixel wider than the base image's.
RunLengthImage overlay_hover_runs(const Rect& zone, const OverlayStyle& style, double scale);
Image overlay_hover_image(const Rect& zone, const OverlayStyle& style, double scale);

}  // namespace tessiva
