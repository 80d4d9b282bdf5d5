/*
 * Maps a display onto a canvas with one uniform scale and two offsets, which zone_map_boxes
 * applies to each target, so the boxes that zone_at searches are already in canvas pixels.
 */
#include "core/layout/zone_map_geometry.h"

#include <algorithm>

namespace tessiva {

std::optional<ZoneMapFrame> zone_map_frame(int width, int height, const Rect& screen) {
    if (std::min(width, height) < 16 || !(screen.w > 0) || !(screen.h > 0)) return std::nullopt;
    ZoneMapFrame frame;
    // A 1920 x 1080 display on a 336 x 216 canvas has ratios of 1/6 and about 0.185; the smaller
    // one fits both ways and gives ox 8 and oy 18.
    frame.scale = std::min((width - 16) / screen.w, (height - 16) / screen.h);
    frame.ox = (width - screen.w * frame.scale) / 2;
    frame.oy = (height - screen.h * frame.scale) / 2;
    return frame;
}

std::vector<MapBox> zone_map_boxes(const ZoneMapFrame& frame, const Rect& screen, const std::vector<Rect>& targets) {
    std::vector<MapBox> boxes;
    boxes.reserve(targets.size());
    for (const Rect& r : targets)
        boxes.push_back({frame.ox + (r.x - screen.x) * frame.scale, frame.oy + (r.y - screen.y) * frame.scale,
                         frame.ox + (r.right() - screen.x) * frame.scale,
                         frame.oy + (r.bottom() - screen.y) * frame.scale});
    return boxes;
}

std::optional<std::size_t> zone_at(const std::vector<MapBox>& boxes, double x, double y) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const MapBox& b = boxes[i];
        if (x >= b.left && x <= b.right && y >= b.top && y <= b.bottom) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> stepped_zone(std::optional<std::size_t> chosen, int step, std::size_t count) {
    if (count == 0) return std::nullopt;
    const long long n = static_cast<long long>(count);
    // The modulo brings an index beyond count back into range.
    const long long from = static_cast<long long>(chosen.value_or(0) % count);
    // A C++ remainder keeps the sign of the dividend: from 0 with step -1 and 4 zones, -1 % 4 is
    // -1, and adding 4 gives 3.
    return static_cast<std::size_t>(((from + step) % n + n) % n);
}

}  // namespace tessiva
