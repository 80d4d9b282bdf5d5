#pragma once
// The zone map's picture: the display as a black rounded rectangle on the
// parent's background, every zone target as a dark rounded box, the chosen
// one lighter with a white outline. Drawn at twice the canvas size and
// reduced with Lanczos; zone numbers are text the control writes on top.

#include <cstddef>
#include <optional>
#include <vector>

#include "core/layout/zone_map_geometry.h"
#include "imaging/pictures/preset_preview.h"
#include "imaging/pictures/zone_overlay_pictures.h"
#include "imaging/raster/raster.h"

namespace tessiva {

struct ZoneMapPicture {
    Image picture;                // canvas size, opaque
    std::vector<MapBox> boxes;    // for clicks, in zone order
    std::vector<ZoneLabel> labels;  // zone numbers at the box centres
};

// Absent when the canvas's smaller side is below 16 pixels. Uses the style's
// border colour and corner_radius.
std::optional<ZoneMapPicture> zone_map_picture(int width, int height, const Rect& screen,
                                               const std::vector<Rect>& zone_targets,
                                               std::optional<std::size_t> chosen, const OverlayStyle& style,
                                               Rgb background);

}  // namespace tessiva
