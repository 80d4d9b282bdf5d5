// Writes a PNG of every picture the program draws into the folder named on
// the command line, so they can be looked at.
#include <cstdio>
#include <filesystem>
#include <string>

#include "imaging/pictures/preset_preview.h"
#include "imaging/pictures/app_icon.h"
#include "imaging/pictures/zone_overlay_pictures.h"
#include "imaging/pictures/control_pictures.h"
#include "imaging/pictures/rounded_surface.h"
#include "imaging/raster/png.h"
#include "imaging/raster/raster_ops.h"
#include "imaging/raster/resample.h"
#include "imaging/pictures/highlight_frame.h"

namespace {

using namespace tessiva;

// Pictures with transparency are shown over a checkerboard as well.
Image on_checkerboard(const Image& image) {
    // The board is opaque and has the size of the picture, so the result is opaque too. Integer
    // division by 8 makes squares of 8 pixels.
    Image board(image.width(), image.height());
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x)
            board.at(x, y) = ((x / 8 + y / 8) % 2) ? Rgba(200, 200, 200, 255) : Rgba(120, 120, 120, 255);
    alpha_composite(board, image);
    return board;
}

// Enlarges small pictures so their pixels can be seen.
Image magnified(const Image& image, int factor) {
    // Nearest with a whole factor turns each pixel into an even square; a smoothing filter would
    // blur the pixels that are to be inspected.
    return resize(image, image.width() * factor, image.height() * factor, Filter::nearest);
}

}  // namespace

int main(int argc, char** argv) {
    // argc counts the program name too, so exactly one argument is accepted. Misuse returns 2, a
    // finished run 0.
    if (argc != 2) {
        std::fprintf(stderr, "usage: imaging_gallery FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Must come before the first save. Missing parent folders are created as well, and a folder
    // that already exists is no error.
    std::filesystem::create_directories(folder);
    // The name becomes the file name, so it has to be unique over the whole run; the loops below
    // add theme, palette or scale to it for that reason.
    auto save = [&](const std::string& name, const Image& image) {
        write_file(folder / (name + ".png"), encode_png(image));
    };

    for (int size : {16, 32, 256}) {
        const Image art = icon(size);
        // Sizes 16 and 32 are enlarged to 128 and 256 before the board goes underneath, which
        // keeps the board's squares at 8 pixels.
        save("icon-" + std::to_string(size), on_checkerboard(size < 64 ? magnified(art, 8) : art));
    }
    write_ico(folder / "tessiva.ico");

    // The colours are given by position and must follow the order of the fields in ControlColors.
    const ControlColors light{{250, 250, 248}, {236, 236, 232}, {24, 24, 27}, {113, 113, 122}, {212, 212, 216}};
    const ControlColors dark{{18, 18, 20}, {36, 36, 40}, {240, 240, 240}, {150, 150, 160}, {64, 64, 72}};
    const char* themes[] = {"light", "light-gray", "gray", "black"};
    for (const auto& [palette_name, colors] : {std::pair{"light", light}, {"dark", dark}}) {
        for (double scale : {1.0, 2.0}) {
            // The scale is cut to a whole number, which suits 1 and 2. A scale of 1.5 would also
            // give "x1" and clash with the files of scale 1.
            const std::string suffix = std::string(palette_name) + "-x" + std::to_string(static_cast<int>(scale));
            Image pill = theme_pill(4, scale, colors.page, colors);
            // Stays free of glyphs while pill is painted on, so every slot's backdrop shows the
            // bare pill.
            const Image plain_pill = pill;
            for (int i = 0; i < 4; ++i) {
                const PixelBox slot = theme_picker_slot(i, scale);
                const Image backdrop = crop(plain_pill, slot);
                // The slot that was cropped for the backdrop also gives the position, so the glyph
                // lands on the very pixels it was drawn against. In the strip the second theme is
                // shown as selected.
                paste(pill, _theme_image(themes[i], i == 1, &backdrop, colors, scale), slot.left, slot.top);
                // Single glyphs are drawn without a backdrop, here unselected and below selected.
                save(std::string("glyph-") + themes[i] + "-" + suffix,
                     magnified(_theme_image(themes[i], false, nullptr, colors, scale), 4));
                save(std::string("glyph-") + themes[i] + "-selected-" + suffix,
                     magnified(_theme_image(themes[i], true, nullptr, colors, scale), 4));
            }
            save("theme-picker-" + suffix, magnified(pill, 4));
            const auto boxes = check_box_pictures(scale, colors.card, colors);
            save("check-unchecked-" + suffix, magnified(boxes.unchecked, 6));
            save("check-checked-" + suffix, magnified(boxes.checked, 6));
            const auto slider = slider_pictures(scale, colors.card, colors);
            save("slider-thumb-" + suffix, magnified(slider.thumb, 6));
            save("slider-thumb-focused-" + suffix, magnified(slider.thumb_focused, 6));
            save("slider-track-" + suffix, magnified(slider.track, 6));
        }
    }

    SurfaceCache cache;
    const Rgb card{236, 236, 232}, page{250, 250, 248}, border{212, 212, 216}, text{24, 24, 27};
    save("surface-button", magnified(*rounded_surface(cache, 120, 36, 10, card, page, border), 4));
    // Focus shows in two ways: the edge takes the text colour and the outline is two pixels wide
    // instead of one.
    save("surface-button-focused", magnified(*rounded_surface(cache, 120, 36, 10, card, page, text, true), 4));
    save("surface-no-backdrop", on_checkerboard(magnified(*rounded_surface(cache, 120, 36, 10, card, std::nullopt, border), 4)));
    // Half the inner height of 18 limits the radius to 9, so the 50 asked for gives round ends.
    save("surface-pill-40x20-r50", magnified(*rounded_surface(cache, 40, 20, 50, card, page, border), 8));
    save("surface-card", *rounded_surface(cache, 600, 300, 16, card, page, border));

    const Rgb blue{0, 120, 215};
    save("highlight-default", on_checkerboard(magnified(highlight_template(13, 3, 1, 0, 8, blue, 100), 8)));
    save("highlight-glow", on_checkerboard(magnified(highlight_template(61, 27, 1, 12, 8, blue, 65), 3)));
    save("highlight-glow-thick", on_checkerboard(magnified(highlight_template(98, 46, 6, 20, 12, blue, 100), 2)));
    save("highlight-square", on_checkerboard(magnified(highlight_template(13, 3, 2, 0, 0, blue, 100), 8)));

    for (double scale : {1.0, 1.5}) {
        DisplayRecord display;
        display.screen = Rect{0, 0, 1280 * scale, 720 * scale};
        // The gap is g around the screen and between zones. At scale 1 the left zone is 640 - 12 =
        // 628 wide and ends at 636, and the right ones start at 644, 8 pixels further on.
        const double g = 8 * scale;
        const double w = display.screen.w, h = display.screen.h;
        const std::vector<Rect> zones = {{g, g, w / 2 - 1.5 * g, h - 2 * g},
                                         {w / 2 + g / 2, g, w / 2 - 1.5 * g, h / 2 - 1.5 * g},
                                         {w / 2 + g / 2, h / 2 + g / 2, w / 2 - 1.5 * g, h / 2 - 1.5 * g}};
        const OverlayStyle style;
        Image desktop(static_cast<int>(w), static_cast<int>(h));
        for (int y = 0; y < desktop.height(); ++y)
            for (int x = 0; x < desktop.width(); ++x)
                desktop.at(x, y) = Rgba(static_cast<std::uint8_t>(40 + x * 100 / desktop.width()), 90,
                                        static_cast<std::uint8_t>(140 + y * 80 / desktop.height()), 255);
        alpha_composite(desktop, overlay_base_image(display, zones, style, scale));
        const Rect& hovered = zones[1];
        // Goes on after the base so that it lies on top. The zone's position can be used as the
        // offset directly because the screen starts at (0, 0).
        alpha_composite(desktop, overlay_hover_image(hovered, style, scale), static_cast<int>(hovered.x),
                        static_cast<int>(hovered.y));
        // std::to_string gives "1.500000", of which the first three characters, "1.5", are kept.
        save("overlay-x" + std::to_string(scale).substr(0, 3), desktop);
    }

    const OverlayStyle style;
    const Rect screen{0, 0, 2560, 1440};
    // Columns end at 1270 and start again at 1290, and the right one is split at 690 and 710. The
    // lowest 50 rows of the screen stay uncovered.
    const std::vector<Rect> zones = {{10, 10, 1260, 1380}, {1290, 10, 1260, 680}, {1290, 710, 1260, 680}};
    // The preview is optional, so no file is written when nothing could be drawn.
    if (const auto preview = preset_preview(460, 150, screen, zones, style)) {
        save("preview", magnified(preview->picture, 2));
    }
    std::printf("gallery written to %s\n", folder.string().c_str());
    return 0;
}
