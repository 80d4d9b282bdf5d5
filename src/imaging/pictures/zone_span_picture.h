#pragma once
// The lit layer of the zone overlay while a drag spans zones: one picture
// over the union of the selected zones, the union itself faintly filled and
// outlined, and each selected zone lit as the hovered zone is.

#include <vector>

#include "core/layout/geometry.h"
#include "imaging/pictures/zone_overlay_pictures.h"
#include "imaging/raster/raster.h"
#include "imaging/raster/run_length_image.h"

namespace tessiva {

// round(bounds.w) x round(bounds.h), transparent outside the union. `lit`
// are the selected zones relative to the union's top-left corner.
RunLengthImage overlay_span_runs(const Rect& bounds, const std::vector<Rect>& lit, const OverlayStyle& style,
                                 double scale);
Image overlay_span_image(const Rect& bounds, const std::vector<Rect>& lit, const OverlayStyle& style, double scale);

}  // namespace tessiva
