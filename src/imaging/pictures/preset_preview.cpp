/*
 * Fits a display and its zone targets into a small canvas and draws them as an opaque picture. One
 * scale and offset, worked out first, place the display outline, the zones and the label centres,
 * so these stay aligned. Shapes are drawn in doubled coordinates, while labels keep final canvas
 * coordinates.
 */
#include "imaging/pictures/preset_preview.h"

#include <algorithm>

#include "imaging/raster/resample.h"
#include "imaging/raster/rounding.h"
#include "imaging/raster/shapes.h"

namespace tessiva {

Rgb preview_fill_color(const OverlayStyle& style) {
    auto part = [&](std::uint8_t c) {
        // Clamping before the cast keeps opacities above 100 in range: 200 at 150 % gives 300,
        // stored as 255.
        return static_cast<std::uint8_t>(std::clamp(round_even(c * style.fill_opacity / 100), 0.0, 255.0));
    };
    return {part(style.fill.r), part(style.fill.g), part(style.fill.b)};
}

std::optional<PresetPreview> preset_preview(int canvas_width, int canvas_height, const Rect& screen,
                                            const std::vector<Rect>& zone_targets, const OverlayStyle& style) {
    // The negated comparisons also reject NaN sizes, and zero never reaches the divisions below.
    if (canvas_width < 20 || canvas_height < 20 || !(screen.w > 0) || !(screen.h > 0)) return std::nullopt;
    // Leaves at least 8 pixels on each side: a 1920x1080 screen on a 336x216 canvas gets scale
    // 1/6, ox 8 and oy 18.
    const double scale = std::min((canvas_width - 16) / screen.w, (canvas_height - 16) / screen.h);
    const double ox = (canvas_width - screen.w * scale) / 2;
    const double oy = (canvas_height - screen.h * scale) / 2;

    Image canvas(2 * canvas_width, 2 * canvas_height, Rgba(0, 0, 0, 255));
    // The display itself is black on black: its outline shows where it ends,
    // quieter than the zones' outlines drawn over it.
    ShapePaint<Rgba> edge;
    edge.outline = Rgba(kPreviewDisplayEdge, 255);
    // Two doubled pixels reduce to one.
    edge.outline_width = 2;
    draw_rounded_rectangle(canvas,
                           Corners{round_even(2 * ox), round_even(2 * oy), round_even(2 * (ox + screen.w * scale)) - 1,
                                   round_even(2 * (oy + screen.h * scale)) - 1},
                           12, edge);
    ShapePaint<Rgba> paint;
    paint.fill = Rgba(preview_fill_color(style), 255);
    paint.outline = Rgba(style.border, 255);
    paint.outline_width = 2;
    PresetPreview result;
    for (std::size_t i = 0; i < zone_targets.size(); ++i) {
        const Rect& r = zone_targets[i];
        const double x = ox + (r.x - screen.x) * scale, y = oy + (r.y - screen.y) * scale;
        const double w = r.w * scale, h = r.h * scale;
        const Corners box{round_even(2 * x), round_even(2 * y), round_even(2 * (x + w)), round_even(2 * (y + h))};
        // w and h are undoubled, so they cap the radius at half the drawn side: a 40x30 zone is
        // drawn 80x60 with radius at most 30.
        const double radius = std::min({2 * scale * style.corner_radius, w, h});
        draw_rounded_rectangle(canvas, box, radius, paint);
        result.labels.push_back({x + w / 2, y + h / 2, static_cast<int>(i) + 1});
    }
    result.picture = resize(canvas, canvas_width, canvas_height, Filter::lanczos);
    return result;
}

}  // namespace tessiva
