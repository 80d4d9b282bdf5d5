/*
 * Paints the zone map on a canvas of twice the requested size and shrinks it in the last step,
 * which smooths the curves. The frame and boxes are in final pixels and are doubled only for
 * drawing, while outline widths are given in doubled pixels. The returned boxes and labels stay
 * undoubled, so they match the finished picture.
 */
#include "imaging/pictures/zone_map_picture.h"

#include <algorithm>

#include "imaging/raster/resample.h"
#include "imaging/raster/rounding.h"
#include "imaging/raster/shapes.h"

namespace tessiva {

std::optional<ZoneMapPicture> zone_map_picture(int width, int height, const Rect& screen,
                                               const std::vector<Rect>& zone_targets,
                                               std::optional<std::size_t> chosen, const OverlayStyle& style,
                                               Rgb background) {
    const auto frame = zone_map_frame(width, height, screen);
    if (!frame) return std::nullopt;
    Image canvas(2 * width, 2 * height, Rgba(background, 255));

    ShapePaint<Rgba> display;
    display.fill = Rgba(0, 0, 0, 255);
    const Corners display_box{2 * frame->ox, 2 * frame->oy, 2 * (frame->ox + screen.w * frame->scale),
                              2 * (frame->oy + screen.h * frame->scale)};
    draw_rounded_rectangle(canvas, display_box, 12, display);

    ShapePaint<Rgba> zone;
    zone.fill = Rgba(0x24, 0x24, 0x24, 255);
    zone.outline = Rgba(style.border, 255);
    zone.outline_width = 2;
    ShapePaint<Rgba> picked;
    picked.fill = Rgba(0x55, 0x55, 0x55, 255);
    picked.outline = Rgba(255, 255, 255, 255);
    picked.outline_width = 3;
    // In doubled pixels, so the cap of 8 is 4 in the result: a corner_radius of 8 at frame scale
    // 0.1 gives 1.6, at scale 1 it gives 8 instead of 16.
    const double radius = std::min(style.corner_radius * frame->scale * 2, 8.0);

    ZoneMapPicture result;
    result.boxes = zone_map_boxes(*frame, screen, zone_targets);
    for (std::size_t i = 0; i < result.boxes.size(); ++i) {
        const MapBox& b = result.boxes[i];
        const Corners box{round_even(2 * b.left), round_even(2 * b.top), round_even(2 * b.right),
                          round_even(2 * b.bottom)};
        // An empty chosen compares unequal to every index, so no box is highlighted.
        draw_rounded_rectangle(canvas, box, radius, chosen == i ? picked : zone);
        result.labels.push_back({b.centre_x(), b.centre_y(), static_cast<int>(i) + 1});
    }
    result.picture = resize(canvas, width, height, Filter::lanczos);
    return result;
}

}  // namespace tessiva
