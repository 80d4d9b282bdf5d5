#include "imaging/pictures/editor_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "imaging/raster/bands.h"
#include "imaging/raster/resample.h"
#include "imaging/raster/rounding.h"

namespace tessiva {

namespace {

// Mixing depends only on the channel value, so 256 results serve the whole picture. With color 0
// and weight 0.25, the value 200 becomes 150.
std::array<std::uint8_t, 256> blend_table(std::uint8_t color, double weight) {
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        const double mixed = v * (1 - weight) + color * weight;
        table[v] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(std::lround(mixed)), 0, 255));
    }
    return table;
}

// Calls write(x, n, pixels) for the pieces of row y that lie in one column
// each, left to right, and clears the padding after the last.
template <class Write>
void for_each_column_run(ScenePixels& out, int y, Write&& write) {
    for (int x = 0; x < out.width; x += ScenePixels::kColumn) {
        const int n = std::min(ScenePixels::kColumn, out.width - x);
        std::uint32_t* dst = out.pixels.data() + out.index(x, y);
        write(x, n, dst);
        std::fill(dst + n, dst + ScenePixels::kColumn, 0u);
    }
}

}  // namespace

ScenePixels blend_with_color(const std::uint8_t* rgb, int width, int height, Rgb color, double weight) {
    weight = std::clamp(weight, 0.0, 1.0);
    const auto red = blend_table(color.r, weight), green = blend_table(color.g, weight),
               blue = blend_table(color.b, weight);
    ScenePixels out;
    out.width = std::max(0, width);
    out.height = std::max(0, height);
    out.pixels.resize(ScenePixels::size_for(out.width, out.height));
    for (int y = 0; y < out.height; ++y)
        for_each_column_run(out, y, [&](int x, int n, std::uint32_t* dst) {
            const std::uint8_t* p = rgb + (static_cast<std::size_t>(y) * out.width + x) * 3;
            for (int i = 0; i < n; ++i, p += 3)
                dst[i] = 0xFF000000u | (std::uint32_t{red[p[0]]} << 16) | (std::uint32_t{green[p[1]]} << 8) | blue[p[2]];
        });
    return out;
}

namespace {

// One channel's blend, already shifted to its place in the pixel word.
struct PackedTables {
    std::array<std::uint32_t, 256> r, g, b;
    PackedTables(Rgb color, double weight) {
        const auto red = blend_table(color.r, weight), green = blend_table(color.g, weight),
                   blue = blend_table(color.b, weight);
        for (int v = 0; v < 256; ++v) {
            // Only the red table carries the opaque alpha, so or-ing one entry from each table
            // yields a complete pixel.
            r[v] = 0xFF000000u | (std::uint32_t{red[v]} << 16);
            g[v] = std::uint32_t{green[v]} << 8;
            b[v] = blue[v];
        }
    }
    std::uint32_t operator()(unsigned red, unsigned green, unsigned blue) const { return r[red] | g[green] | b[blue]; }
};

// Both blends in one pass; channels(row, x) gives the screenshot's red,
// green and blue at that place.
template <class Channels>
ShadeAndTint blend_both(int width, int height, Rgb shade, double shade_weight, Rgb fill, double fill_weight,
                        Channels channels) {
    const PackedTables s(shade, std::clamp(shade_weight, 0.0, 1.0)), t(fill, std::clamp(fill_weight, 0.0, 1.0));
    ShadeAndTint out;
    for (ScenePixels* p : {&out.shade, &out.tint}) {
        p->width = std::max(0, width);
        p->height = std::max(0, height);
        p->pixels.resize(ScenePixels::size_for(p->width, p->height));
    }
    std::uint32_t* tint_pixels = out.tint.pixels.data();
    in_bands(out.shade.height, out.shade.pixels.size(), [&](int first, int last) {
        for (int y = first; y < last; ++y)
            for_each_column_run(out.shade, y, [&](int x, int n, std::uint32_t* so) {
                // Both pictures have the same layout.
                std::uint32_t* to = tint_pixels + (so - out.shade.pixels.data());
                for (int i = 0; i < n; ++i) {
                    const auto [r, g, b] = channels(y, x + i);
                    so[i] = s(r, g, b);
                    to[i] = t(r, g, b);
                }
                std::fill(to + n, to + ScenePixels::kColumn, 0u);
            });
    });
    return out;
}

// blend_both unpacks this by position, so the members must stay in red, green, blue order.
struct Channels {
    unsigned r, g, b;
};

}  // namespace

ShadeAndTint blend_shade_and_tint(const std::uint8_t* rgb, int width, int height, Rgb shade, double shade_weight,
                                  Rgb fill, double fill_weight) {
    // Rows are taken as tightly packed, with no padding between them.
    const std::size_t row = static_cast<std::size_t>(std::max(0, width)) * 3;
    return blend_both(width, height, shade, shade_weight, fill, fill_weight, [rgb, row](int y, int x) {
        const std::uint8_t* p = rgb + y * row + static_cast<std::size_t>(x) * 3;
        return Channels{p[0], p[1], p[2]};
    });
}

ShadeAndTint blend_shade_and_tint(const std::uint32_t* words, int stride, int width, int height, Rgb shade,
                                  double shade_weight, Rgb fill, double fill_weight) {
    return blend_both(width, height, shade, shade_weight, fill, fill_weight, [words, stride](int y, int x) {
        // Rows advance by stride, not width, so any extra words at the end of a row are skipped.
        const std::uint32_t p = words[static_cast<std::size_t>(y) * stride + x];
        return Channels{(p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu};
    });
}

std::shared_ptr<const ZonePatch> zone_patch(const ZonePatchKey& key) {
    auto patch = std::make_shared<ZonePatch>();
    patch->key = key;
    const int w = key.box.width(), h = key.box.height();
    if (w <= 0 || h <= 0) return patch;
    const double limit = std::min((w - 1) / 2.0, (h - 1) / 2.0);
    patch->radius = std::max(0.0, std::min(round_even(key.radius), limit));
    const double border = std::max(1, round_even_int(key.border_width));
    // Below its corners and its outline's inner corners every row is alike:
    // the runs of a box `edge` rows high at the top and the bottom with one
    // row between them stand for the whole box.
    const int edge = static_cast<int>(std::ceil(std::max(patch->radius, border))) + 1;
    const int drawn = std::min(h, 2 * edge + 1);
    const std::vector<ShapeRun> runs =
        rounded_rectangle_runs(w, drawn, Corners{0, 0, w - 1.0, drawn - 1.0}, patch->radius, true, true, border);
    auto rows_of = [&](int y) -> std::pair<int, int> {
        if (drawn == h || y < edge) return {y, y + 1};
        if (y == edge) return {edge, h - edge};
        return {y + h - drawn, y + h - drawn + 1};
    };
    patch->runs.reserve(runs.size());
    for (std::size_t i = 0; i < runs.size();) {
        const int y = runs[i].y;
        std::size_t end = i;
        while (end < runs.size() && runs[end].y == y) ++end;
        const auto [top, bottom] = rows_of(y);
        const std::size_t first = patch->runs.size();
        for (std::size_t j = i; j < end; ++j) patch->runs.push_back({top, runs[j].first, runs[j].last, runs[j].part});
        std::sort(patch->runs.begin() + static_cast<std::ptrdiff_t>(first), patch->runs.end(),
                  [](const ShapeRun& a, const ShapeRun& b) { return a.first < b.first; });
        i = end;
        // A row like the band above it joins that band.
        if (!patch->bands.empty()) {
            PatchBand& last = patch->bands.back();
            const bool same =
                last.bottom == top && last.end_run - last.first_run == patch->runs.size() - first &&
                std::equal(patch->runs.begin() + static_cast<std::ptrdiff_t>(last.first_run),
                           patch->runs.begin() + static_cast<std::ptrdiff_t>(last.end_run),
                           patch->runs.begin() + static_cast<std::ptrdiff_t>(first), [](const ShapeRun& a, const ShapeRun& b) {
                               return a.first == b.first && a.last == b.last && a.part == b.part;
                           });
            if (same) {
                last.bottom = bottom;
                patch->runs.resize(first);
                continue;
            }
        }
        patch->bands.push_back({top, bottom, first, patch->runs.size()});
    }
    return patch;
}

namespace {

// Rows and columns from the top and left edges within which a patch of this
// rounding and outline can differ from its neighbours.
int corner_extent(double radius, int border) {
    return static_cast<int>(std::ceil(std::max(round_even(std::max(0.0, radius)), double(std::max(1, border))))) + 1;
}

}  // namespace

std::shared_ptr<const ZonePatch> stretched_patch(const ZonePatch& shape, const ZonePatchKey& key) {
    const int edge = corner_extent(key.radius, key.border_width);
    // Each box at least two corners and a middle row and column: its radius
    // is not limited, each row's runs start within the left corner and end
    // within the right one, and the bottom corner's rows follow the middle.
    const int least = 2 * edge + 2;
    const int w = key.box.width(), h = key.box.height();
    const int sw = shape.key.box.width(), sh = shape.key.box.height();
    if (w < least || h < least || sw < least || sh < least) return nullptr;
    if (shape.key.radius != key.radius || shape.key.border_width != key.border_width) return nullptr;
    auto patch = std::make_shared<ZonePatch>();
    patch->key = key;
    patch->radius = shape.radius;
    patch->runs.reserve(shape.runs.size());
    patch->bands.reserve(shape.bands.size());
    const int dx = w - sw, dy = h - sh, half_w = sw / 2, half_h = sh / 2;
    auto x_of = [&](int x) { return x < half_w ? x : x + dx; };
    auto y_of = [&](int y) { return y < half_h ? y : y + dy; };
    for (const PatchBand& band : shape.bands) {
        // The middle band spans both halves: its top stays, its bottom moves.
        const PatchBand moved{y_of(band.top), band.bottom - 1 < half_h ? band.bottom : band.bottom + dy, patch->runs.size(),
                              0};
        for (std::size_t i = band.first_run; i < band.end_run; ++i) {
            const ShapeRun& run = shape.runs[i];
            patch->runs.push_back({moved.top, x_of(run.first), x_of(run.last), run.part});
        }
        patch->bands.push_back({moved.top, moved.bottom, moved.first_run, patch->runs.size()});
    }
    return patch;
}

Image rounded_zone_patch(const ScenePixels& tint, PixelBox box, double radius, Rgb ink, double border_width) {
    const auto patch = zone_patch({box, radius, std::max(1, round_even_int(border_width)), ink});
    Image image(box.width(), box.height());
    for (const PatchBand& band : patch->bands)
        for (int y = band.top; y < band.bottom; ++y)
            for (std::size_t i = band.first_run; i < band.end_run; ++i) {
                const ShapeRun& run = patch->runs[i];
                for (int x = run.first; x <= run.last; ++x) {
                    const int sx = box.left + x, sy = box.top + y;
                    Rgb c = ink;
                    if (run.part == ShapePart::fill) {
                        if (sx < 0 || sy < 0 || sx >= tint.width || sy >= tint.height) continue;
                        c = unpack_pixel(tint.at(sx, sy));
                    }
                    image.at(x, y) = Rgba(c, 255);
                }
            }
    return image;
}

Image focus_ring(int width, int height, double radius, int gap, int thickness, Rgb ink) {
    const int grow = std::max(0, gap) + std::max(1, thickness);
    const int w = std::max(1, width) + 2 * grow, h = std::max(1, height) + 2 * grow;
    // Drawn at three times the size and reduced, for smooth corners; the
    // transparent pixels carry the ink too, so the reduction leaves no dark fringe.
    constexpr int k = 3;
    Image big(k * w, k * h, Rgba(ink, 0));
    ShapePaint<Rgba> paint;
    paint.outline = Rgba(ink, 255);
    paint.outline_width = k * std::max(1, thickness);
    draw_rounded_rectangle(big, Corners{0, 0, k * w - 1.0, k * h - 1.0}, k * (std::max(0.0, radius) + grow), paint);
    return resize(big, w, h, Filter::box);
}

}  // namespace tessiva
