#include "imaging/pictures/editor_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory_resource>
#include <utility>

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
    const std::size_t n = std::max(before.size(), after.size());
    for (std::size_t i = 0; i < n; ++i) {
        const bool has_before = i < before.size(), has_after = i < after.size();
        if (has_before && has_after && before[i] == after[i]) continue;
        if (has_before && has_after) {
            // An item that moved a little is redrawn once, in both places.
            const PixelBox a = box_of(before[i]), b = box_of(after[i]);
            if (!empty(intersect(a, b))) {
                out.push_back(
                    {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)});
                continue;
            }
        }
        if (has_before) out.push_back(box_of(before[i]));
        if (has_after) out.push_back(box_of(after[i]));
    }
}

// The runs of a patch's canvas rows, walked from the top down.
class RowRuns {
public:
    explicit RowRuns(const ZonePatch& patch) : patch_(&patch) {}

    const ZonePatch& patch() const { return *patch_; }

    // The runs of canvas row y, which never goes up between calls; until:
    // the first row below that may have other runs.
    std::pair<const ShapeRun*, const ShapeRun*> at(int y, int& until) {
        const int top = patch_->key.box.top, row = y - top;
        const std::vector<PatchBand>& bands = patch_->bands;
        if (row < 0) {
            until = top;
            return {};
        }
        while (band_ < bands.size() && bands[band_].bottom <= row) ++band_;
        if (band_ == bands.size()) {
            until = std::numeric_limits<int>::max();
            return {};
        }
        const PatchBand& band = bands[band_];
        if (row < band.top) {
            until = top + band.top;
            return {};
        }
        until = top + band.bottom;
        return {patch_->runs.data() + band.first_run, patch_->runs.data() + band.end_run};
    }

private:
    const ZonePatch* patch_;
    std::size_t band_ = 0;
};

// Where a stretch of a canvas row takes its pixels from: a layer at the same
// place, or the ink when there is none.
struct Piece {
    int left = 0, right = 0;
    const ScenePixels* layer = nullptr;
    std::uint32_t ink = 0;
};

// n words from `from` to `to`. Most pieces of a drag step are a few pixels
// wide: they are moved in fixed 16-byte steps rather than by a call.
void copy_pixels(const std::uint32_t* from, std::uint32_t* to, int n) {
    auto step = [](const std::uint32_t* f, std::uint32_t* t) { std::memcpy(t, f, 16); };
    if (n >= 32) {
        std::memcpy(to, from, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
    } else if (n >= 4) {
        for (int i = 0; i + 4 < n; i += 4) step(from + i, to + i);
        step(from + n - 4, to + n - 4);  // the last four, perhaps again
    } else if (n > 0) {
        to[0] = from[0];
        if (n > 1) to[1] = from[1];
        if (n > 2) to[2] = from[2];
    }
}

void fill_pixels(std::uint32_t* to, int n, std::uint32_t value) {
    if (n >= 4) {
        const std::uint32_t four[4] = {value, value, value, value};
        for (int i = 0; i + 4 < n; i += 4) std::memcpy(to + i, four, 16);
        std::memcpy(to + n - 4, four, 16);
    } else if (n > 0) {
        to[0] = value;
        if (n > 1) to[1] = value;
        if (n > 2) to[2] = value;
    }
}

// A piece of a band within one column of its layer: n pixels from x on
// each row, copied from `from` (moving down a row of the column each row)
// or, with no layer, filled with the ink.
struct Op {
    int x = 0, n = 0;
    const std::uint32_t* from = nullptr;
    std::uint32_t ink = 0;
};

// Lays p over the pieces, which cover p's stretch and more.
void lay(std::pmr::vector<Piece>& pieces, std::pmr::vector<Piece>& scratch, const Piece& p) {
    scratch.clear();
    bool laid = false;
    for (const Piece& q : pieces) {
        if (q.right <= p.left) {
            scratch.push_back(q);
            continue;
        }
        if (q.left >= p.right) {
            if (!laid) scratch.push_back(p);
            laid = true;
            scratch.push_back(q);
            continue;
        }
        if (q.left < p.left) scratch.push_back({q.left, p.left, q.layer, q.ink});
        if (!laid) scratch.push_back(p);
        laid = true;
        if (q.right > p.right) scratch.push_back({p.right, q.right, q.layer, q.ink});
    }
    if (!laid) scratch.push_back(p);
    pieces.swap(scratch);
}

// How many pixels either side of a handle's centre lie within radius^2 of
// it on a row dy away (0: the centre alone); -1 when none does.
int reach(double radius_squared, int dy) {
    const double rest = radius_squared - double(dy) * dy;
    if (rest < 0) return -1;
    int dx = static_cast<int>(std::sqrt(rest));
    while (double(dx + 1) * (dx + 1) <= rest) ++dx;
    while (dx > 0 && double(dx) * dx > rest) --dx;
    return dx;
}

// One box for two that overlap or touch while that adds few pixels.
void join_close(std::vector<PixelBox>& boxes) {
    auto area = [](const PixelBox& b) { return static_cast<long>(b.width()) * b.height(); };
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size();) {
                const PixelBox& p = boxes[i];
                const PixelBox& q = boxes[j];
                const PixelBox both{std::min(p.left, q.left), std::min(p.top, q.top), std::max(p.right, q.right),
                                    std::max(p.bottom, q.bottom)};
                if (area(both) > area(p) + area(q) + 256) {
                    ++j;
                    continue;
                }
                boxes[i] = both;
                boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
            }
    }
}

}  // namespace

std::vector<PixelBox> patch_change(const ZonePatch& a, const ZonePatch& b) {
    const int top = std::min(a.key.box.top, b.key.box.top), bottom = std::max(a.key.box.bottom, b.key.box.bottom);
    const std::uint32_t ink_a = pack_pixel(a.key.ink), ink_b = pack_pixel(b.key.ink);
    const int left_a = a.key.box.left, left_b = b.key.box.left;
    RowRuns rows_a(a), rows_b(b);
    std::vector<PixelBox> boxes;
    std::array<std::byte, 2048> stack;
    std::pmr::monotonic_buffer_resource memory(stack.data(), stack.size());
    // A band of rows joins a box ending above it when that adds few pixels
    // that do not differ, so a corner's rows make a box or two, not one a row.
    std::pmr::vector<std::size_t> above(&memory), here(&memory);
    std::pmr::vector<int> edges(&memory), edges_a(&memory), edges_b(&memory);
    for (auto* list : {&edges, &edges_a, &edges_b}) list->reserve(16);
    for (int y = top; y < bottom;) {
        int until_a = 0, until_b = 0;
        const auto [a0, a1] = rows_a.at(y, until_a);
        const auto [b0, b1] = rows_b.at(y, until_b);
        const int until = std::min({until_a, until_b, bottom});
        here.clear();
        // Rows alike on the canvas: nothing to do.
        const bool alike = a1 - a0 == b1 - b0 && std::equal(a0, a1, b0, [&](const ShapeRun& p, const ShapeRun& q) {
            return left_a + p.first == left_b + q.first && left_a + p.last == left_b + q.last && p.part == q.part &&
                   (p.part == ShapePart::fill || ink_a == ink_b);
        });
        if (!alike) {
            // Both rows' run edges, in order: each row's are already.
            edges_a.clear();
            edges_b.clear();
            for (const ShapeRun* r = a0; r != a1; ++r) {
                edges_a.push_back(left_a + r->first);
                edges_a.push_back(left_a + r->last + 1);
            }
            for (const ShapeRun* r = b0; r != b1; ++r) {
                edges_b.push_back(left_b + r->first);
                edges_b.push_back(left_b + r->last + 1);
            }
            edges.resize(edges_a.size() + edges_b.size());
            std::merge(edges_a.begin(), edges_a.end(), edges_b.begin(), edges_b.end(), edges.begin());
            edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
            auto add = [&](int left, int right) {
                const PixelBox box{left, y, right, until};
                const long area = static_cast<long>(box.width()) * box.height();
                for (auto j = above.begin(); j != above.end(); ++j) {
                    PixelBox& prev = boxes[*j];
                    const PixelBox joined{std::min(prev.left, left), prev.top, std::max(prev.right, right), until};
                    const long waste = static_cast<long>(joined.width()) * joined.height() -
                                       static_cast<long>(prev.width()) * prev.height() - area;
                    if (waste > 256) continue;
                    prev = joined;
                    here.push_back(*j);
                    above.erase(j);
                    return;
                }
                here.push_back(boxes.size());
                boxes.push_back(box);
            };
            int open = 0;
            bool differing = false;
            // Between two edges both rows look the same throughout; the
            // runs that hold x are found walking along with it. A look is
            // 0 (nothing), 1 (the tint) or the ink, which is opaque.
            const ShapeRun* at_a = a0;
            const ShapeRun* at_b = b0;
            auto look = [](const ShapeRun*& at, const ShapeRun* end, int left, std::uint32_t ink, int x) {
                while (at != end && left + at->last < x) ++at;
                if (at == end || left + at->first > x) return 0u;
                return at->part == ShapePart::fill ? 1u : ink;
            };
            for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
                const int x = edges[i];
                const bool differs = look(at_a, a1, left_a, ink_a, x) != look(at_b, b1, left_b, ink_b, x);
                if (differs && !differing) open = x;
                if (!differs && differing) add(open, x);
                differing = differs;
            }
            if (differing) add(open, edges.back());
        }
        above.swap(here);
        y = until;
    }
    // The arcs of an outline give boxes within or beside others.
    join_close(boxes);
    return boxes;
}

EditorScene::EditorScene(std::shared_ptr<const ScenePixels> shade, std::shared_ptr<const ScenePixels> tint)
    : shade_(std::move(shade)), tint_(std::move(tint)) {
    shape_handles();
}

void EditorScene::shape_handles() {
    const int r = content_.handle_radius;
    const double outer = (r + 0.5) * (r + 0.5), inner = (r - 0.5) * (r - 0.5);
    handle_rows_.clear();
    for (int dy = -r - 1; dy <= r + 1; ++dy) handle_rows_.push_back({reach(outer, dy), reach(inner, dy)});
}

PixelBox EditorScene::clip(PixelBox box) const { return intersect(box, {0, 0, width(), height()}); }

std::vector<PixelBox> EditorScene::update(SceneContent next) {
    std::vector<PixelBox> dirty;
    dirty.reserve(16);
    const SceneContent& old = content_;
    const std::size_t zones = std::max(old.zones.size(), next.zones.size());
    for (std::size_t i = 0; i < zones; ++i) {
        const ZonePatch* before = i < old.zones.size() ? old.zones[i].get() : nullptr;
        const ZonePatch* after = i < next.zones.size() ? next.zones[i].get() : nullptr;
        if (before == after || (before && after && before->key == after->key)) continue;
        if (before && after) {
            for (const PixelBox& b : patch_change(*before, *after)) dirty.push_back(b);
            continue;
        }
        if (before) dirty.push_back(before->key.box);
        if (after) dirty.push_back(after->key.box);
    }
    changed_items(old.labels, next.labels, label_box, dirty);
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
    const bool new_radius = old.handle_radius != next.handle_radius;
    content_ = std::move(next);
    if (new_radius) shape_handles();
    std::vector<PixelBox> clipped;
    clipped.reserve(dirty.size());
    for (const PixelBox& b : dirty)
        if (PixelBox c = clip(b); !empty(c)) clipped.push_back(c);
    // A moved handle overlaps the corner it sits on: drawn once.
    join_close(clipped);
    return clipped;
}

void EditorScene::render(PixelBox region, std::uint32_t* target, int stride) const {
    region = clip(region);
    if (empty(region)) return;
    auto row = [&](int y) { return target + static_cast<std::size_t>(y) * stride; };

    // The shade and the zones, band by band of rows that take their pixels
    // from the same layers: each pixel is written once. A drag step renders
    // a few boxes of a few bands each: the working lists live on the stack.
    std::array<std::byte, 4096> stack;
    std::pmr::monotonic_buffer_resource memory(stack.data(), stack.size());
    std::pmr::vector<RowRuns> zones(&memory);
    zones.reserve(content_.zones.size());
    for (const auto& patch : content_.zones)
        if (patch && !empty(intersect(patch->key.box, region))) zones.emplace_back(*patch);
    std::pmr::vector<Piece> pieces(&memory), scratch(&memory);
    pieces.reserve(8 + 4 * zones.size());
    scratch.reserve(pieces.capacity());
    std::pmr::vector<Op> ops(&memory);
    ops.reserve(pieces.capacity() + 4);
    for (int y = region.top; y < region.bottom;) {
        int until = region.bottom;
        pieces.assign(1, Piece{region.left, region.right, shade_.get(), 0});
        for (RowRuns& zone : zones) {
            int next = 0;
            const auto [first, last] = zone.at(y, next);
            until = std::min(until, next);
            const PixelBox& box = zone.patch().key.box;
            const std::uint32_t ink = pack_pixel(zone.patch().key.ink);
            // Over the shade alone (the lowest zone here) the runs, which
            // are in order, make the pieces with the gaps between them.
            const bool on_shade = pieces.size() == 1 && pieces[0].layer == shade_.get();
            int shade_from = region.left;
            for (const ShapeRun* run = first; run != last; ++run) {
                const int x0 = std::max(region.left, box.left + run->first);
                const int x1 = std::min(region.right, box.left + run->last + 1);
                if (x0 >= x1) continue;
                const Piece piece{x0, x1, run->part == ShapePart::fill ? tint_.get() : nullptr, ink};
                if (!on_shade) {
                    lay(pieces, scratch, piece);
                    continue;
                }
                if (shade_from == region.left) pieces.clear();
                if (x0 > shade_from) pieces.push_back({shade_from, x0, shade_.get(), 0});
                pieces.push_back(piece);
                shade_from = x1;
            }
            if (on_shade && pieces.back().right < region.right)
                pieces.push_back({pieces.back().right, region.right, shade_.get(), 0});
        }
        // The band's copies and fills, each within a column of its layer;
        // then row by row, so each line of the canvas is fetched once.
        ops.clear();
        for (const Piece& p : pieces) {
            if (!p.layer) {
                ops.push_back({p.left, p.right - p.left, nullptr, p.ink});
                continue;
            }
            for (int x = p.left; x < p.right;) {
                const int end = std::min(p.right, (x / ScenePixels::kColumn + 1) * ScenePixels::kColumn);
                ops.push_back({x, end - x, p.layer->pixels.data() + p.layer->index(x, y), 0});
                x = end;
            }
        }
        for (; y < until; ++y) {
            std::uint32_t* out = row(y);
            for (Op& op : ops) {
                if (op.from) {
                    // A narrow strip reads a new line of the layer each row.
                    __builtin_prefetch(op.from + 8 * ScenePixels::kColumn);
                    copy_pixels(op.from, out + op.x, op.n);
                    op.from += ScenePixels::kColumn;
                } else {
                    fill_pixels(out + op.x, op.n, op.ink);
                }
            }
        }
        y = until;
    }

    for (const SceneLabel& label : content_.labels) {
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
    // A disc of the fill ringed in black: per row, black out to the outer
    // circle and the fill within the inner one.
    for (const SceneHandle& handle : content_.handles) {
        const PixelBox area = intersect(handle_box(handle, r), region);
        if (empty(area)) continue;
        auto span = [&](std::uint32_t* out, int from, int to, std::uint32_t value) {
            from = std::max(from, area.left);
            to = std::min(to, area.right);
            if (from < to) std::fill(out + from, out + to, value);
        };
        for (int y = area.top; y < area.bottom; ++y) {
            const auto [ring, disc] = handle_rows_[static_cast<std::size_t>(y - handle.y + r + 1)];
            if (ring < 0) continue;
            std::uint32_t* out = row(y);
            span(out, handle.x - ring, handle.x - disc, black);
            span(out, handle.x - disc, handle.x + disc + 1, handle_fill);
            span(out, handle.x + disc + 1, handle.x + ring + 1, black);
        }
    }

    const std::uint32_t guide = pack_pixel(content_.guide_ink);
    for (const SceneGuide& g : content_.guides) {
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
                if (s.a == 255)
                    row(y)[x] = pack_pixel(s.rgb());
                else if (s.a)
                    row(y)[x] = mix(row(y)[x], s.rgb(), s.a);
            }
    }
}

}  // namespace tessiva
