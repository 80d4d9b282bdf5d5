/*
 * Holds the canvas's current content and turns a replacement into a list of boxes to redraw.
 * update compares old and new items slot by slot, stores the new content and returns the clipped
 * boxes. render then composes a region from that stored content, each layer painting over the ones
 * before it, so the boxes are to be rendered after update has returned. The box helpers serve both
 * sides: a box smaller than what render paints for its item would leave stale pixels behind.
 */
#include "imaging/pictures/editor_scene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tessiva {

namespace {

PixelBox intersect(PixelBox a, PixelBox b) {
    PixelBox r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
    // Boxes that do not meet collapse to zero size instead of a negative one: spans 0-10 and 20-30
    // give left 20 and right 10, and right is raised to 20.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

bool empty(PixelBox b) { return b.width() <= 0 || b.height() <= 0; }

PixelBox label_box(const SceneLabel& l) {
    const int w = l.coverage ? l.coverage->width() : 0, h = l.coverage ? l.coverage->height() : 0;
    return {l.x, l.y, l.x + w, l.y + h};
}

PixelBox handle_box(const SceneHandle& h, int radius) {
    // One spare pixel on each side, with right and bottom exclusive. Radius 3 at x 10 gives 6 to
    // 15, while the disc in render covers pixels 7 to 13.
    return {h.x - radius - 1, h.y - radius - 1, h.x + radius + 2, h.y + radius + 2};
}

PixelBox guide_box(const SceneGuide& g, int width, int height) {
    return g.vertical ? PixelBox{g.position, 0, g.position + 1, height} : PixelBox{0, g.position, width, g.position + 1};
}

PixelBox panel_box(const ScenePanel& p) {
    const int w = p.surface ? p.surface->width() : 0, h = p.surface ? p.surface->height() : 0;
    return {p.x, p.y, p.x + w, p.y + h};
}

std::uint32_t mix(std::uint32_t under, Rgb over, unsigned alpha) {
    const Rgb u = unpack_pixel(under);
    auto channel = [alpha](unsigned d, unsigned s) {
        // Adding 127 rounds to the nearest value, so alpha 0 keeps d and alpha 255 gives s
        // exactly. With d 0, s 255 and alpha 128 it is 32767 / 255, which is 128.
        return static_cast<std::uint8_t>((d * (255 - alpha) + s * alpha + 127) / 255);
    };
    return pack_pixel({channel(u.r, over.r), channel(u.g, over.g), channel(u.b, over.b)});
}

// Adds the boxes of items that are not in both lists unchanged.
template <class Item, class BoxOf>
void changed_items(const std::vector<Item>& before, const std::vector<Item>& after, BoxOf box_of,
                   std::vector<PixelBox>& out) {
    // Items are matched by index, so inserting one at the front reports the shifted ones too: more
    // boxes than needed, but none missed. Masks and surfaces compare by pointer, so an equal
    // picture in a new object counts as a change.
    const std::size_t n = std::max(before.size(), after.size());
    for (std::size_t i = 0; i < n; ++i) {
        const bool has_before = i < before.size(), has_after = i < after.size();
        if (has_before && has_after && before[i] == after[i]) continue;
        if (has_before) out.push_back(box_of(before[i]));
        if (has_after) out.push_back(box_of(after[i]));
    }
}

}  // namespace

std::vector<PixelBox> patch_change(const ZonePatch& a, const ZonePatch& b) {
    const PixelBox& p = a.key.box;
    const PixelBox& q = b.key.box;
    // How deep a rounded corner or outline can reach in from an edge, plus one pixel: radius 7.2
    // and border 2 give 8 + 1 = 9.
    const int t = static_cast<int>(std::ceil(std::max({a.radius, b.radius, double(a.key.border_width),
                                                     double(b.key.border_width)}))) + 1;
    const int left = std::min(p.left, q.left), right = std::max(p.right, q.right);
    const int top = std::min(p.top, q.top), bottom = std::max(p.bottom, q.bottom);
    // With the same rounding, outline and ink, only the strips of edges that
    // moved differ: the middle of an unmoved edge looks the same, and its
    // corners lie in the strips of the edges beside it.
    const bool same_look = a.radius == b.radius && a.key.border_width == b.key.border_width && a.key.ink == b.key.ink;
    std::vector<PixelBox> boxes;
    // Each strip runs from the outer of the two edges to the inner one plus the thickness t. A
    // left edge moved from 100 to 104 with t 9 gives columns 100 to 113, over the full height of
    // both boxes.
    if (!same_look || p.left != q.left) boxes.push_back({left, top, std::max(p.left, q.left) + t, bottom});
    if (!same_look || p.right != q.right) boxes.push_back({std::min(p.right, q.right) - t, top, right, bottom});
    if (!same_look || p.top != q.top) boxes.push_back({left, top, right, std::max(p.top, q.top) + t});
    if (!same_look || p.bottom != q.bottom) boxes.push_back({left, std::min(p.bottom, q.bottom) - t, right, bottom});
    return boxes;
}

EditorScene::EditorScene(std::shared_ptr<const ScenePixels> shade, std::shared_ptr<const ScenePixels> tint)
    : shade_(std::move(shade)), tint_(std::move(tint)) {}

PixelBox EditorScene::clip(PixelBox box) const { return intersect(box, {0, 0, width(), height()}); }

std::vector<PixelBox> EditorScene::update(SceneContent next) {
    std::vector<PixelBox> dirty;
    const SceneContent& old = content_;
    const std::size_t zones = std::max(old.zones.size(), next.zones.size());
    for (std::size_t i = 0; i < zones; ++i) {
        const ZonePatch* before = i < old.zones.size() ? old.zones[i].get() : nullptr;
        const ZonePatch* after = i < next.zones.size() ? next.zones[i].get() : nullptr;
        // Also skips slots that are null on both sides. Equal keys count as the same picture even
        // when the patch objects differ.
        if (before == after || (before && after && before->key == after->key)) continue;
        if (before && after) {
            for (const PixelBox& b : patch_change(*before, *after)) dirty.push_back(b);
            continue;
        }
        if (before) dirty.push_back(before->key.box);
        if (after) dirty.push_back(after->key.box);
    }
    changed_items(old.labels, next.labels, label_box, dirty);
    // Radius and fill are shared by all handles, so a change of either touches every one. The old
    // handles use the old radius, or a shrinking disc would leave its rim on the canvas.
    if (old.handle_radius != next.handle_radius || old.handle_fill != next.handle_fill) {
        for (const SceneHandle& h : old.handles) dirty.push_back(handle_box(h, old.handle_radius));
        for (const SceneHandle& h : next.handles) dirty.push_back(handle_box(h, next.handle_radius));
    } else {
        changed_items(old.handles, next.handles, [&](const SceneHandle& h) { return handle_box(h, old.handle_radius); },
                      dirty);
    }
    const int w = width(), h = height();
    if (old.guide_ink != next.guide_ink) {
        for (const SceneGuide& g : old.guides) dirty.push_back(guide_box(g, w, h));
        for (const SceneGuide& g : next.guides) dirty.push_back(guide_box(g, w, h));
    } else {
        changed_items(old.guides, next.guides, [&](const SceneGuide& g) { return guide_box(g, w, h); }, dirty);
    }
    changed_items(old.panels, next.panels, panel_box, dirty);
    // `old` refers to content_, so every comparison has to come before this move; afterwards it
    // would read the new content.
    content_ = std::move(next);
    std::vector<PixelBox> clipped;
    for (const PixelBox& b : dirty)
        if (PixelBox c = clip(b); !empty(c)) clipped.push_back(c);
    return clipped;
}

void EditorScene::render(PixelBox region, std::uint32_t* target, int stride) const {
    // After clipping, the row and column offsets below stay inside shade, tint and a target of
    // canvas size, so no later layer checks bounds again.
    region = clip(region);
    if (empty(region)) return;
    const std::size_t span = static_cast<std::size_t>(region.width());
    auto row = [&](int y) { return target + static_cast<std::size_t>(y) * stride; };
    for (int y = region.top; y < region.bottom; ++y)
        std::memcpy(row(y) + region.left, shade_->pixels.data() + static_cast<std::size_t>(y) * width() + region.left,
                    span * sizeof(std::uint32_t));

    for (const auto& patch : content_.zones) {
        if (!patch) continue;
        const PixelBox& box = patch->key.box;
        if (empty(intersect(box, region))) continue;
        const std::uint32_t ink = pack_pixel(patch->key.ink);
        // The region's top as a row of the patch: region top 50 and box top 30 give 20. It is
        // negative when the patch starts lower, and the search then yields the first run. The
        // search and the early break below both need the runs sorted by y.
        const int first_row = region.top - box.top;
        auto run = std::lower_bound(patch->runs.begin(), patch->runs.end(), first_row,
                                    [](const ShapeRun& r, int y) { return r.y < y; });
        for (; run != patch->runs.end(); ++run) {
            const int y = box.top + run->y;
            if (y >= region.bottom) break;
            const int x0 = std::max(region.left, box.left + run->first);
            // run->last is inclusive, hence the + 1 for an exclusive end.
            const int x1 = std::min(region.right, box.left + run->last + 1);
            if (x0 >= x1) continue;
            std::uint32_t* out = row(y) + x0;
            // The fill is copied from tint at the same canvas position, not blended. Overlapping
            // zones therefore do not tint twice, and the middle of a resized zone keeps its
            // pixels, which is why patch_change can report edges only.
            if (run->part == ShapePart::fill)
                std::memcpy(out, tint_->pixels.data() + static_cast<std::size_t>(y) * width() + x0,
                            static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
            else
                std::fill(out, out + (x1 - x0), ink);
        }
    }

    for (const SceneLabel& label : content_.labels) {
        // A label without coverage has an empty box and is skipped here, before its mask is read.
        const PixelBox area = intersect(label_box(label), region);
        if (empty(area)) continue;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const unsigned m = label.coverage->at(x - label.x, y - label.y);
                if (m) row(y)[x] = mix(row(y)[x], label.ink, m);
            }
    }

    const int r = content_.handle_radius;
    const std::uint32_t handle_fill = pack_pixel(content_.handle_fill), black = pack_pixel({0, 0, 0});
    // Squared limits save a square root per pixel. For r 3 they are 12.25 and 6.25: offset (2, 1)
    // has d 5 and gets the fill, (3, 0) has 9 and is black, (3, 2) has 13 and stays untouched.
    const double outer = (r + 0.5) * (r + 0.5), inner = (r - 0.5) * (r - 0.5);
    for (const SceneHandle& handle : content_.handles) {
        const PixelBox area = intersect(handle_box(handle, r), region);
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const double dx = x - handle.x, dy = y - handle.y, d = dx * dx + dy * dy;
                if (d <= outer) row(y)[x] = d > inner ? black : handle_fill;
            }
    }

    const std::uint32_t guide = pack_pixel(content_.guide_ink);
    for (const SceneGuide& g : content_.guides) {
        // Dashes are four pixels on and four off, counted from the canvas origin. Counting from
        // the region would make dashes break where separately rendered strips meet.
        const PixelBox area = intersect(guide_box(g, width(), height()), region);
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (((g.vertical ? y : x) / 4) % 2 == 0) row(y)[x] = guide;
    }

    for (const ScenePanel& panel : content_.panels) {
        if (!panel.surface) continue;
        const PixelBox area = intersect(panel_box(panel), region);
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const Rgba& s = panel.surface->at(x - panel.x, y - panel.y);
                // Opaque pixels skip the blend, which would give the same value, and alpha 0
                // leaves the layers below as they are.
                if (s.a == 255)
                    row(y)[x] = pack_pixel(s.rgb());
                else if (s.a)
                    row(y)[x] = mix(row(y)[x], s.rgb(), s.a);
            }
    }
}

}  // namespace tessiva
