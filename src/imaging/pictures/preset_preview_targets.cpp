// Kept apart from the drawing so that linking the picture alone does not
// need the zone-target computation.
#include "imaging/pictures/preset_preview.h"

namespace tessiva {

std::optional<PresetPreview> preset_preview(int canvas_width, int canvas_height, const DisplayRecord& display,
                                            const Json& layout, const OverlayStyle& style) {
    if (canvas_width < 20 || canvas_height < 20) return std::nullopt;
    const auto zones = targets(display.work, layout, false, display.scale);
    return preset_preview(canvas_width, canvas_height, display.screen, zones, style);
}

}  // namespace tessiva
