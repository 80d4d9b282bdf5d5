#include "core/editor/panel_placement.h"

#include <algorithm>
#include <cmath>

#include "core/editor/editor_geometry.h"

namespace tessiva {

namespace {

// Edges that only touch do not overlap; the slack absorbs the rounding of
// spots computed as (edge - width).
constexpr double kSlack = 1e-6;

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.right() - kSlack && b.x < a.right() - kSlack && a.y < b.bottom() - kSlack &&
           b.y < a.bottom() - kSlack;
}

Rect grown(const Rect& r, double by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// A zone's outline as four thin boxes and its handles as boxes around their
// circles, the numbers as their boxes, all grown by the clearance.
enum class Kind { across, down, point };  // hidden length along x, along y, or counted
struct Feature {
    Rect box;
    Kind kind;
};

std::vector<Feature> features_of(const PanelMarks& marks) {
    std::vector<Feature> f;
    const double c = marks.clearance;
    for (const Rect& z : marks.zones) {
        f.push_back({{z.x - c, z.y - c, z.w + 2 * c, 2 * c}, Kind::across});
        f.push_back({{z.x - c, z.bottom() - c, z.w + 2 * c, 2 * c}, Kind::across});
        f.push_back({{z.x - c, z.y - c, 2 * c, z.h + 2 * c}, Kind::down});
        f.push_back({{z.right() - c, z.y - c, 2 * c, z.h + 2 * c}, Kind::down});
        const double xs[3] = {z.x, z.x + z.w / 2, z.right()};
        const double ys[3] = {z.y, z.y + z.h / 2, z.bottom()};
        const double r = marks.handle_radius + c;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (i != 1 || j != 1) f.push_back({{xs[i] - r, ys[j] - r, 2 * r, 2 * r}, Kind::point});
    }
    for (const Rect& label : marks.labels) f.push_back({grown(label, c), Kind::point});
    return f;
}

PanelCover cover_of(const Rect& panel, const std::vector<Feature>& features) {
    PanelCover cover;
    for (const Feature& f : features) {
        if (!overlap(panel, f.box)) continue;
        const Rect& e = f.box;
        switch (f.kind) {
            case Kind::point: ++cover.marks; break;
            case Kind::across: cover.outline += std::min(panel.right(), e.right()) - std::max(panel.x, e.x); break;
            case Kind::down: cover.outline += std::min(panel.bottom(), e.bottom()) - std::max(panel.y, e.y); break;
        }
    }
    return cover;
}

// The panel's left (or top) positions worth trying on one axis: the usual
// one, both ends, and every position where the panel just clears a feature
// on either side. Between two of them what the panel hides changes evenly,
// so the best spot is always among them.
std::vector<double> candidates(double usual, double size, double limit, const std::vector<Rect>& boxes,
                               bool horizontal) {
    std::vector<double> v{usual, 0, limit};
    for (const Rect& b : boxes) {
        const double low = horizontal ? b.x : b.y;
        const double high = horizontal ? b.right() : b.bottom();
        v.push_back(low - size);
        v.push_back(high);
    }
    for (double& p : v) p = std::clamp(p, 0.0, limit);
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

}  // namespace

std::string_view side_name(PanelSide side) { return side == PanelSide::top ? "top" : "bottom"; }

PanelSpot usual_spot(PanelSide side, double width, double height, double screen_width, double screen_height) {
    return {(screen_width - width) / 2, side == PanelSide::top ? 12 : screen_height - height - 12};
}

void PanelPlacement::layout(PanelSide side, double panel_height, double screen_width, double screen_height) {
    height = panel_height;
    if (!manual) {
        const PanelSpot spot = opened_at.value_or(usual_spot(side, width, height, screen_width, screen_height));
        x = spot.x;
        y = spot.y;
    }
    const auto corner = editor_geometry::panel_position(x, y, width, height, screen_width, screen_height);
    x = corner.x;
    y = corner.y;
}

void PanelPlacement::move_to(PanelSide side, double new_x, double new_y, double screen_width, double screen_height) {
    x = new_x;
    y = new_y;
    // Must be set before layout runs, or the panel would be centred again and the new corner lost.
    manual = true;
    layout(side, height, screen_width, screen_height);
}

PanelMetrics panel_metrics(int screen_width, int px_870, int px_700) {
    const int width = std::min(px_870, screen_width - 24);
    return {width, width < px_700};
}

PanelCover panel_cover(const Rect& panel, const PanelMarks& marks) { return cover_of(panel, features_of(marks)); }

PanelSpot choose_panel_spot(PanelSide side, PanelSpot usual, double width, double height, double screen_width,
                            double screen_height, const PanelMarks& marks, std::optional<Rect> avoid) {
    const auto clamped = editor_geometry::panel_position(usual.x, usual.y, width, height, screen_width, screen_height);
    usual = {clamped.x, clamped.y};
    const std::vector<Feature> features = features_of(marks);
    auto clear_of_avoid = [&](const Rect& panel) { return !avoid || !overlap(panel, *avoid); };
    const Rect at_usual{usual.x, usual.y, width, height};
    const PanelCover usual_cover = cover_of(at_usual, features);
    if (usual_cover.marks == 0 && usual_cover.outline <= 0 && clear_of_avoid(at_usual)) return usual;

    std::vector<Rect> boxes;
    for (const Feature& f : features) boxes.push_back(f.box);
    if (avoid) boxes.push_back(*avoid);
    const std::vector<double> xs = candidates(usual.x, width, std::max(0.0, screen_width - width), boxes, true);
    std::vector<double> ys = candidates(usual.y, height, std::max(0.0, screen_height - height), boxes, false);
    // Each panel keeps to its own half, so the two never trade places.
    const double half = screen_height / 2;
    const double top_limit = std::max(0.0, half - height), bottom_limit = std::min(half, screen_height - height);
    ys.push_back(side == PanelSide::top ? top_limit : bottom_limit);
    std::erase_if(ys, [&](double y) {
        return side == PanelSide::top ? y > top_limit + kSlack : y < bottom_limit - kSlack;
    });

    struct Best {
        bool clear = false;
        PanelCover cover;
        double distance = 0;
        PanelSpot spot;
    };
    // Lengths and distances within half a pixel count as the same; of two
    // spots equally good the upper, then the left one wins.
    auto better = [](const Best& a, const Best& b) {
        if (a.clear != b.clear) return a.clear;
        if (a.cover.marks != b.cover.marks) return a.cover.marks < b.cover.marks;
        if (std::abs(a.cover.outline - b.cover.outline) > 0.5) return a.cover.outline < b.cover.outline;
        if (std::abs(a.distance - b.distance) > 0.5) return a.distance < b.distance;
        if (a.spot.y != b.spot.y) return a.spot.y < b.spot.y;
        return a.spot.x < b.spot.x;
    };
    Best best{clear_of_avoid(at_usual), usual_cover, 0, usual};
    std::vector<Feature> in_band;
    for (double y : ys) {
        // Only what lies in the panel's rows can be hidden at this height.
        in_band.clear();
        for (const Feature& f : features)
            if (f.box.y < y + height - kSlack && y < f.box.bottom() - kSlack) in_band.push_back(f);
        for (double x : xs) {
            const Rect panel{x, y, width, height};
            const Best here{clear_of_avoid(panel), cover_of(panel, in_band), std::hypot(x - usual.x, y - usual.y),
                            {x, y}};
            if (better(here, best)) best = here;
        }
    }
    return best.spot;
}

}  // namespace tessiva
