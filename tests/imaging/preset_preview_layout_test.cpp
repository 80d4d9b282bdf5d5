// The home preview drawn straight from a layout record on a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/common/errors.h"
#include "core/layout/geometry.h"
#include "imaging/pictures/preset_preview.h"

namespace tessiva {
namespace {

const char* const kTooSmall = "This layout leaves a window too small. Reduce margins/gaps or use fewer zones.";

Json zone(double x, double y, double w, double h) { return Rect{x, y, w, h}.to_json(); }

Json layout(Json zones, double left, double right, double top, double bottom, double gap, bool expand_outer,
            bool expand_inner) {
    return Json{{"name", "Test"},
                {"zones", std::move(zones)},
                {"margins", {{"left", left}, {"right", right}, {"top", top}, {"bottom", bottom}}},
                {"gap", gap},
                {"monitor", ""},
                {"expand_outer", expand_outer},
                {"expand_inner", expand_inner}};
}

Json quadrants() {
    return Json::array({zone(0, 0, 0.5, 0.5), zone(0.5, 0, 0.5, 0.5), zone(0, 0.5, 0.5, 0.5), zone(0.5, 0.5, 0.5, 0.5)});
}

// The default preset's spacing, with both expand flags set so that drawing
// the expanded targets by mistake would drop the margins and the gap.
Json default_spacing(Json zones) { return layout(std::move(zones), 7, 7, 6, 10, 10, true, true); }

DisplayRecord display(Rect screen, Rect work, double scale) { return {"\\\\.\\DISPLAY1", work, screen, false, scale}; }

// A second display to the right of and below the primary, taskbar at its
// top, at 150 %.
const DisplayRecord kOffsetDisplay = display({2560, 360, 1920, 1080}, {2560, 400, 1920, 1040}, 1.5);

// Colours that differ from the defaults, so that a style dropped on the way
// shows in the pixels.
OverlayStyle test_style() {
    OverlayStyle style;
    style.fill = {200, 40, 90};
    style.fill_opacity = 50;
    style.border = {20, 160, 255};
    style.corner_radius = 12;
    return style;
}

bool same_labels(const std::vector<ZoneLabel>& a, const std::vector<ZoneLabel>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ZoneLabel& p, const ZoneLabel& q) {
        return p.x == q.x && p.y == q.y && p.number == q.number;
    });
}

int distance(Rgba p, Rgb c) { return std::abs(p.r - c.r) + std::abs(p.g - c.g) + std::abs(p.b - c.b); }

struct LayoutCase {
    std::string name;
    DisplayRecord display;
    Json layout;
};

TEST(PresetPreviewOfLayout, DrawsTheRectanglePictureOfItsTargets) {
    const Json thirds = Json::array({zone(0, 0, 1.0 / 3, 1), zone(1.0 / 3, 0, 1.0 / 3, 1), zone(2.0 / 3, 0, 1.0 / 3, 1)});
    const std::vector<LayoutCase> cases = {
        {"primary at 100 %", display({0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1), default_spacing(quadrants())},
        {"offset at 150 %", kOffsetDisplay, default_spacing(quadrants())},
        {"left of primary at 125 %", display({-2560, -200, 2560, 1440}, {-2560, -200, 2560, 1392}, 1.25),
         layout(thirds, 2, 3, 1, 4, 9, true, true)},
        {"odd gap, no margins", display({0, 0, 1280, 1024}, {0, 0, 1280, 984}, 1),
         layout(quadrants(), 0, 0, 0, 0, 7, false, false)},
    };
    const OverlayStyle style = test_style();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto zones = targets(c.display.work, c.layout, false, c.display.scale);
        const auto expected = preset_preview(460, 150, c.display.screen, zones, style);
        const auto actual = preset_preview(460, 150, c.display, c.layout, style);
        ASSERT_TRUE(expected);
        ASSERT_TRUE(actual);
        EXPECT_TRUE(actual->picture == expected->picture);
        EXPECT_TRUE(same_labels(actual->labels, expected->labels));
        EXPECT_EQ(actual->labels.size(), zones.size());
    }
}

TEST(PresetPreviewOfLayout, OffsetDisplayAtScaleOneAndAHalf) {
    // The default preset's targets at 150 % (gap 15: 7 near, 8 far), moved to
    // the display's work area; zone positions are relative to its screen.
    const std::vector<Rect> zones = {
        {2694, 462, 818, 429}, {3527, 462, 819, 429}, {2694, 906, 818, 430}, {3527, 906, 819, 430}};
    const OverlayStyle style = test_style();
    const auto preview = preset_preview(460, 150, kOffsetDisplay, default_spacing(quadrants()), style);
    ASSERT_TRUE(preview);
    const auto drawn_from_rects = preset_preview(460, 150, kOffsetDisplay.screen, zones, style);
    ASSERT_TRUE(drawn_from_rects);
    EXPECT_TRUE(preview->picture == drawn_from_rects->picture);

    const Rect& s = kOffsetDisplay.screen;
    const double scale = std::min(444 / s.w, 134 / s.h);
    const double ox = (460 - s.w * scale) / 2, oy = (150 - s.h * scale) / 2;
    ASSERT_EQ(preview->labels.size(), zones.size());
    for (std::size_t i = 0; i < zones.size(); ++i) {
        SCOPED_TRACE(i);
        const ZoneLabel& label = preview->labels[i];
        EXPECT_EQ(label.number, static_cast<int>(i) + 1);
        EXPECT_NEAR(label.x, ox + (zones[i].x - s.x + zones[i].w / 2) * scale, 1e-9);
        EXPECT_NEAR(label.y, oy + (zones[i].y - s.y + zones[i].h / 2) * scale, 1e-9);
        const Rgba centre = preview->picture.at(static_cast<int>(label.x), static_cast<int>(label.y));
        EXPECT_LE(distance(centre, preview_fill_color(style)), 3);
    }
    // The taskbar strip above the work area and the top margin stay black.
    EXPECT_EQ(preview->picture.at(230, static_cast<int>(oy + 40 * scale) + 1), Rgba(0, 0, 0, 255));
    EXPECT_EQ(preview->picture.at(230, static_cast<int>(oy + 2)), Rgba(0, 0, 0, 255));
}

TEST(PresetPreviewOfLayout, NumbersFollowZoneOrder) {
    const Json q = quadrants();
    // Bottom right, top left, bottom left, top right.
    const Json shuffled = Json::array({q[3], q[0], q[2], q[1]});
    const DisplayRecord primary = display({0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1);
    const auto in_order = preset_preview(400, 150, primary, default_spacing(q), OverlayStyle{});
    const auto reordered = preset_preview(400, 150, primary, default_spacing(shuffled), OverlayStyle{});
    ASSERT_TRUE(in_order);
    ASSERT_TRUE(reordered);
    // The zones do not overlap, so their order changes the numbers only.
    EXPECT_TRUE(reordered->picture == in_order->picture);

    const int source_of[] = {3, 0, 2, 1};
    ASSERT_EQ(reordered->labels.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const ZoneLabel& label = reordered->labels[i];
        const ZoneLabel& same_zone = in_order->labels[source_of[i]];
        EXPECT_EQ(label.number, i + 1);
        EXPECT_EQ(label.x, same_zone.x);
        EXPECT_EQ(label.y, same_zone.y);
    }
    // Zone 1 is the bottom-right one.
    EXPECT_GT(reordered->labels[0].x, 200);
    EXPECT_GT(reordered->labels[0].y, 75);
}

TEST(PresetPreviewOfLayout, TooSmallZoneRaisesTheLayoutError) {
    const OverlayStyle style;
    // 0.01 of 1920 is 19 pixels, less the far half gap, beside a large zone.
    const Json sliver = layout(Json::array({zone(0, 0, 0.01, 1), zone(0.01, 0, 0.99, 1)}), 0, 0, 0, 0, 10, true, false);
    // 40 pixels less half of gap 12: 34 at 100 %, but 40 - 9 = 31 at 150 %.
    const Json narrow = layout(Json::array({zone(0, 0, 0.04, 1), zone(0.04, 0, 0.96, 1)}), 0, 0, 0, 0, 12, true, false);
    const DisplayRecord wide = display({0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1);
    const DisplayRecord small_100 = display({100, 50, 1000, 600}, {100, 50, 1000, 600}, 1);
    const DisplayRecord small_150 = display({100, 50, 1000, 600}, {100, 50, 1000, 600}, 1.5);

    const struct {
        std::string name;
        DisplayRecord display;
        const Json& layout;
    } failing[] = {{"sliver", wide, sliver}, {"gap grown by the display scale", small_150, narrow}};
    for (const auto& c : failing) {
        SCOPED_TRACE(c.name);
        try {
            (void)preset_preview(400, 150, c.display, c.layout, style);
            ADD_FAILURE() << "no error";
        } catch (const ValidationError& e) {
            EXPECT_STREQ(e.what(), kTooSmall);
        }
    }
    EXPECT_TRUE(preset_preview(400, 150, small_100, narrow, style));
    // A canvas too small to draw on is left alone before any target is computed.
    EXPECT_FALSE(preset_preview(19, 150, wide, sliver, style));
    EXPECT_FALSE(preset_preview(400, 19, small_150, narrow, style));
}

}  // namespace
}  // namespace tessiva
