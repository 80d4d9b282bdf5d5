#pragma once
// The lit layer of the zone overlay while a drag spans zones: one picture
// over the union of the selected zones, the union itself faintly filled and
// outlined, and each selected zone lit as the hovered zone is.

#include <optional>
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

// A piece of the span picture that is not a lit zone: the union's fill and
// outline between and around the zones. x, y: its top-left pixel relative
// to the union's.
struct SpanFramePiece {
    int x = 0, y = 0;
    RunLengthImage picture{0, 0};
};

// The span picture split for surfaces of their own: each lit zone is its
// overlay_hover_runs at its own place and the rest is these few pieces. No
// two of them have a visible pixel in one place, so laid over one another
// they are overlay_span_runs pixel for pixel. Nothing when the union or a
// zone is not on whole pixels or two zones overlap: the split would not be
// exact then.
std::optional<std::vector<SpanFramePiece>> overlay_span_frame(const Rect& bounds, const std::vector<Rect>& lit,
                                                             const OverlayStyle& style, double scale);

}  // namespace tessiva
