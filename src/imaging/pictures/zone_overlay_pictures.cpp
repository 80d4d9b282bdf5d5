#include "imaging/pictures/zone_overlay_pictures.h"

#include <algorithm>

#include "core/common/errors.h"
#include "imaging/raster/color.h"
#include "imaging/raster/rounding.h"
#include "imaging/raster/shapes.h"

namespace tessiva {

OverlayMetrics overlay_metrics(const OverlayStyle& style, double scale) {
    return {std::max(1, round_even_int(style.border_width * scale)),
            std::max(0, round_even_int(style.corner_radius * scale))};
}

int zone_radius(int radius, const Rect& zone) {
    return std::min(radius, std::max(0, round_even_int(std::min(zone.w, zone.h) / 2)));
}

Image overlay_base_image(const DisplayRecord& display, const std::vector<Rect>& zones, const OverlayStyle& style,
                         double scale) {
    const OverlayMetrics m = overlay_metrics(style, scale);
    const Rect& s = display.screen;
    Image image(round_even_int(s.w), round_even_int(s.h), Rgba(style.shade, alpha_from_percent(style.shade_opacity)));
    ShapePaint<Rgba> paint;
    paint.fill = Rgba(style.fill, alpha_from_percent(style.fill_opacity));
    paint.outline = Rgba(style.border, 255);
    paint.outline_width = m.outline_width;
    for (const Rect& r : zones) {
        const Corners box{round_even(r.x - s.x), round_even(r.y - s.y), round_even(r.right() - s.x) - 1,
                          round_even(r.bottom() - s.y) - 1};
        draw_rounded_rectangle(image, box, zone_radius(m.radius, r), paint);
    }
    return image;
}

Image overlay_hover_image(const Rect& zone, const OverlayStyle& style, double scale) {
    const OverlayMetrics m = overlay_metrics(style, scale);
    const int w = round_even_int(zone.w), h = round_even_int(zone.h);
    Image image(w, h);
    ShapePaint<Rgba> paint;
    paint.fill = Rgba(style.fill, 64);
    paint.outline = Rgba(style.border, 255);
    paint.outline_width = m.outline_width + 1;
    draw_rounded_rectangle(image, Corners{0, 0, w - 1.0, h - 1.0}, zone_radius(m.radius, zone), paint);
    return image;
}

}  // namespace tessiva
