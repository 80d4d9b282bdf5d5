// How much of each zone the other windows already cover, computed exactly.

#include <algorithm>

#include "core/placement/placement_policy.h"

namespace tessiva {
namespace {

struct Edges {
    double left, top, right, bottom;
};

struct Span {
    double top, bottom, right;
};

// Buffers reused from zone to zone while one call computes its fractions.
struct SweepScratch {
    std::vector<double> xs;
    std::vector<Span> active;
};

// Sweep over x. The slabs between consecutive distinct vertical edges are
// visited left to right; a rectangle is active from the slab that starts at
// its left edge up to the one that ends at its right edge. Active vertical
// spans are kept sorted by (top, bottom), so each slab only has to merge them
// instead of collecting and sorting them again.
double union_area_of(std::vector<Edges>& boxes, SweepScratch& scratch) {
    std::erase_if(boxes, [](const Edges& b) { return !(b.right > b.left) || !(b.bottom > b.top); });
    if (boxes.empty()) return 0;
    std::sort(boxes.begin(), boxes.end(), [](const Edges& a, const Edges& b) { return a.left < b.left; });

    std::vector<double>& xs = scratch.xs;
    xs.clear();
    for (const Edges& b : boxes) {
        xs.push_back(b.left);
        xs.push_back(b.right);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

    auto before = [](const Span& a, const Span& b) {
        return a.top < b.top || (a.top == b.top && a.bottom < b.bottom);
    };
    std::vector<Span>& active = scratch.active;
    active.clear();

    double area = 0;
    std::size_t next = 0;
    for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
        const double left = xs[k];
        std::erase_if(active, [&](const Span& s) { return s.right <= left; });
        for (; next < boxes.size() && boxes[next].left <= left; ++next) {
            Span s{boxes[next].top, boxes[next].bottom, boxes[next].right};
            active.insert(std::upper_bound(active.begin(), active.end(), s, before), s);
        }
        if (active.empty()) continue;

        double covered = 0;
        double low = active.front().top;
        double high = active.front().bottom;
        for (std::size_t j = 1; j < active.size(); ++j) {
            const Span& s = active[j];
            if (s.top > high) {
                covered += high - low;
                low = s.top;
                high = s.bottom;
            } else {
                high = std::max(high, s.bottom);
            }
        }
        area += (xs[k + 1] - left) * (covered + (high - low));
    }
    return area;
}

}  // namespace

double _union_area(std::span<const Rect> rects) {
    std::vector<Edges> boxes;
    boxes.reserve(rects.size());
    for (const Rect& r : rects) boxes.push_back({r.x, r.y, r.x + r.w, r.y + r.h});
    SweepScratch scratch;
    return union_area_of(boxes, scratch);
}

std::vector<double> coverage_fractions(const ZoneList& zones, const ZoneList& occupied_rects) {
    const std::vector<Rect> zone_rects = zones.rects();
    const std::vector<Rect> windows = occupied_rects.rects();

    std::vector<double> fractions;
    fractions.reserve(zone_rects.size());
    std::vector<Edges> clips;
    clips.reserve(windows.size());
    SweepScratch scratch;
    for (const Rect& zone : zone_rects) {
        if (!(zone.w > 0 && zone.h > 0)) {
            fractions.push_back(0);
            continue;
        }
        clips.clear();
        for (const Rect& win : windows) {
            Edges clip{std::max(zone.x, win.x), std::max(zone.y, win.y), std::min(zone.right(), win.right()),
                       std::min(zone.bottom(), win.bottom())};
            if (clip.right - clip.left > 0 && clip.bottom - clip.top > 0) clips.push_back(clip);
        }
        double fraction = union_area_of(clips, scratch) / (zone.w * zone.h);
        fractions.push_back(std::clamp(fraction, 0.0, 1.0));
    }
    return fractions;
}

}  // namespace tessiva
