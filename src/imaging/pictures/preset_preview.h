#pragma once
// The home view's preview of a preset: the display as a black picture with a
// quiet outline, and every zone target as a filled, outlined rounded rectangle. Drawn at twice
// the canvas size and reduced with Lanczos. Zone numbers are text, which the
// view writes at the label positions afterwards.

#include <optional>
#include <vector>

#include "core/common/desktop_types.h"
#include "core/common/json.h"
#include "core/layout/geometry.h"
#include "imaging/pictures/zone_overlay_pictures.h"
#include "imaging/raster/raster.h"

namespace tessiva {

struct ZoneLabel {
    double x = 0, y = 0;  // zone centre in canvas pixels
    int number = 0;       // zone index + 1
};

struct PresetPreview {
    Image picture;  // canvas size, opaque
    std::vector<ZoneLabel> labels;
};

// The outline of the display on the black preview.
inline constexpr Rgb kPreviewDisplayEdge{0x5c, 0x5f, 0x66};

// The overlay's fill blended over black: each channel times fill_opacity /
// 100, rounded (ties to even). White at 20 % gives #333333.
Rgb preview_fill_color(const OverlayStyle& style);

// Absent when the canvas is narrower or lower than 20 pixels. `screen` is
// the display's screen rectangle, `zone_targets` the preset's targets on it.
// Uses the style's fill, fill_opacity, border and corner_radius.
std::optional<PresetPreview> preset_preview(int canvas_width, int canvas_height, const Rect& screen,
                                            const std::vector<Rect>& zone_targets, const OverlayStyle& style);

// The same for a layout record on a display: the targets of the display's
// work area, not expanded, at the display's scale. A layout that leaves a
// zone too small raises the ValidationError of `targets`.
std::optional<PresetPreview> preset_preview(int canvas_width, int canvas_height, const DisplayRecord& display,
                                            const Json& layout, const OverlayStyle& style);

}  // namespace tessiva
