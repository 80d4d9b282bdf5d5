#include "imaging/pictures/editor_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "imaging/raster/rounding.h"

namespace tessiva {

namespace {

std::array<std::uint8_t, 256> blend_table(std::uint8_t color, double weight) {
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        const double mixed = v * (1 - weight) + color * weight;
        table[v] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(std::lround(mixed)), 0, 255));
    }
    return table;
}

}  // namespace

ScenePixels blend_with_color(const std::uint8_t* rgb, int width, int height, Rgb color, double weight) {
    weight = std::clamp(weight, 0.0, 1.0);
    const auto red = blend_table(color.r, weight), green = blend_table(color.g, weight),
               blue = blend_table(color.b, weight);
    ScenePixels out;
    out.width = std::max(0, width);
    out.height = std::max(0, height);
    const std::size_t n = static_cast<std::size_t>(out.width) * out.height;
    out.pixels.resize(n);
    std::uint32_t* dst = out.pixels.data();
    for (std::size_t i = 0; i < n; ++i, rgb += 3)
        dst[i] = 0xFF000000u | (std::uint32_t{red[rgb[0]]} << 16) | (std::uint32_t{green[rgb[1]]} << 8) |
                 blue[rgb[2]];
    return out;
}

ShadeAndTint blend_shade_and_tint(const std::uint8_t* rgb, int width, int height, Rgb shade, double shade_weight,
                                  Rgb fill, double fill_weight) {
    shade_weight = std::clamp(shade_weight, 0.0, 1.0);
    fill_weight = std::clamp(fill_weight, 0.0, 1.0);
    const auto sr = blend_table(shade.r, shade_weight), sg = blend_table(shade.g, shade_weight),
               sb = blend_table(shade.b, shade_weight);
    const auto fr = blend_table(fill.r, fill_weight), fg = blend_table(fill.g, fill_weight),
               fb = blend_table(fill.b, fill_weight);
    ShadeAndTint out;
    for (ScenePixels* p : {&out.shade, &out.tint}) {
        p->width = std::max(0, width);
        p->height = std::max(0, height);
        p->pixels.resize(static_cast<std::size_t>(p->width) * p->height);
    }
    const std::size_t n = out.shade.pixels.size();
    std::uint32_t* s = out.shade.pixels.data();
    std::uint32_t* t = out.tint.pixels.data();
    for (std::size_t i = 0; i < n; ++i, rgb += 3) {
        const std::uint8_t r = rgb[0], g = rgb[1], b = rgb[2];
        s[i] = 0xFF000000u | (std::uint32_t{sr[r]} << 16) | (std::uint32_t{sg[g]} << 8) | sb[b];
        t[i] = 0xFF000000u | (std::uint32_t{fr[r]} << 16) | (std::uint32_t{fg[g]} << 8) | fb[b];
    }
    return out;
}

std::shared_ptr<const ZonePatch> zone_patch(const ZonePatchKey& key) {
    auto patch = std::make_shared<ZonePatch>();
    patch->key = key;
    const int w = key.box.width(), h = key.box.height();
    if (w <= 0 || h <= 0) return patch;
    const double limit = std::min((w - 1) / 2.0, (h - 1) / 2.0);
    patch->radius = std::max(0.0, std::min(round_even(key.radius), limit));
    const double border = std::max(1, round_even_int(key.border_width));
    patch->runs = rounded_rectangle_runs(w, h, Corners{0, 0, w - 1.0, h - 1.0}, patch->radius, true, true, border);
    return patch;
}

Image rounded_zone_patch(const ScenePixels& tint, PixelBox box, double radius, Rgb ink, double border_width) {
    const auto patch = zone_patch({box, radius, std::max(1, round_even_int(border_width)), ink});
    Image image(box.width(), box.height());
    for (const ShapeRun& run : patch->runs) {
        for (int x = run.first; x <= run.last; ++x) {
            const int sx = box.left + x, sy = box.top + run.y;
            Rgb c = ink;
            if (run.part == ShapePart::fill) {
                if (sx < 0 || sy < 0 || sx >= tint.width || sy >= tint.height) continue;
                c = unpack_pixel(tint.at(sx, sy));
            }
            image.at(x, run.y) = Rgba(c, 255);
        }
    }
    return image;
}

}  // namespace tessiva
