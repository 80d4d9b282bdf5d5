/*
 * Renders a message once into a rounded card bitmap and then animates only its opacity. show()
 * measures and draws the text, hands premultiplied pixels to the layered surface, places it and
 * starts the clock at zero. From there each timer callback runs step(), which asks
 * feedback_opacity() for the next alpha and either schedules another callback or ends in hide().
 * job_ holds the one pending callback, so whoever starts or stops the animation must cancel it
 * first.
 */
#include "ui/feedback/feedback_card.h"

#include <algorithm>
#include <cmath>

#include "core/platform/windows_text.h"
#include "imaging/raster/color.h"
#include "imaging/raster/layered_bgra.h"
#include "imaging/raster/shapes.h"
#include "ui/controls/control_factory.h"
#include "win/common/dib_section.h"

namespace tessiva {

// A piecewise ramp over the elapsed milliseconds: 75 gives 255 * 75 / 150 = 127.5, rounded to 128;
// 150 up to just below 1250 gives 255; 1425 is halfway out and gives 128 again; from 1600 on it is
// -1.
int feedback_opacity(double t) {
    using C = FeedbackCard;
    if (t < 0) return 0;
    if (t < C::FADE_IN_MS) return static_cast<int>(std::lround(255 * t / C::FADE_IN_MS));
    if (t < C::FADE_IN_MS + C::STAND_MS) return 255;
    const double out = t - C::FADE_IN_MS - C::STAND_MS;
    if (out < C::FADE_OUT_MS) return static_cast<int>(std::lround(255 * (1 - out / C::FADE_OUT_MS)));
    return -1;
}

FeedbackCard::FeedbackCard(FamilyControls& controls, TimerPort& timers) : controls_(controls), timers_(timers) {}

FeedbackCard::~FeedbackCard() {
    // The callback captures this, so it must not stay scheduled once the card is gone.
    if (job_) timers_.cancel(*job_);
}

void FeedbackCard::hide() {
    if (job_) timers_.cancel(*job_);
    job_.reset();
    if (surface_) surface_->hide();
    bounds_ = {};
}

void FeedbackCard::show(const std::string& text) {
    if (!surface_) surface_ = std::make_unique<LayeredSurface>("Tessiva feedback");
    text_ = text;
    const Palette& palette = controls_.palette_values();
    HFONT font = controls_.ui().font("body");
    const std::wstring wide = widen(text);

    // Measured wrapped at a width that keeps a long sentence on a few lines.
    const int pad_x = controls_._px(20), pad_y = controls_._px(12), wrap = controls_._px(420);
    RECT measure{0, 0, wrap, 0};
    {
        // A 1 x 1 bitmap is enough, as DT_CALCRECT only measures and needs a DC with the font
        // selected.
        DibSection probe(1, 1);
        HGDIOBJ old = SelectObject(probe.dc(), font);
        // The wrapping flags must match those of the drawing call below; otherwise lines could
        // break differently from the measured box.
        DrawTextW(probe.dc(), wide.c_str(), -1, &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_CENTER);
        SelectObject(probe.dc(), old);
    }
    const int width = measure.right + 2 * pad_x, height = measure.bottom + 2 * pad_y;

    // White text on black gives the glyphs' coverage; laid over the card in the text colour.
    DibSection glyphs(width, height);
    std::fill(glyphs.pixels(), glyphs.pixels() + width * height, 0u);
    HGDIOBJ old = SelectObject(glyphs.dc(), font);
    SetTextColor(glyphs.dc(), RGB(255, 255, 255));
    SetBkMode(glyphs.dc(), TRANSPARENT);
    RECT area{pad_x, pad_y, width - pad_x, height - pad_y};
    DrawTextW(glyphs.dc(), wide.c_str(), -1, &area, DT_WORDBREAK | DT_NOPREFIX | DT_CENTER);
    SelectObject(glyphs.dc(), old);

    Image card(width, height, Rgba(0, 0, 0, 0));
    ShapePaint<Rgba> paint;
    paint.fill = Rgba(parse_hex_color(palette.CARD), 245);
    paint.outline = Rgba(parse_hex_color(palette.BORDER), 255);
    paint.outline_width = std::max(1, controls_._px(1));
    draw_rounded_rectangle(card, Corners{0, 0, double(width - 1), double(height - 1)}, controls_._px(10), paint);
    const Rgb ink = parse_hex_color(palette.FG);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t g = glyphs.pixels()[y * width + x];
            // Smoothed text may give the three channels different values; the strongest one counts
            // as coverage.
            const int coverage = std::max({int(g >> 16 & 0xFF), int(g >> 8 & 0xFF), int(g & 0xFF)});
            if (coverage == 0) continue;
            Rgba& p = card.at(x, y);
            // Adding 127 before the division rounds to nearest: base 40, top 240 and coverage 128
            // give (5080 + 30720 + 127) / 255 = 140. The card's own alpha is kept.
            auto mix = [coverage](std::uint8_t base, std::uint8_t top) {
                return static_cast<std::uint8_t>((base * (255 - coverage) + top * coverage + 127) / 255);
            };
            p = Rgba(mix(p.r, ink.r), mix(p.g, ink.g), mix(p.b, ink.b), p.a);
        }
    const std::vector<std::uint8_t> bgra = premultiplied_bgra(card);
    surface_->set_image(bgra.data(), width, height);

    // At the bottom of the work area of the display under the pointer.
    POINT pointer{};
    GetCursorPos(&pointer);
    MONITORINFO info{};
    // GetMonitorInfoW fails unless the size is set beforehand.
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY), &info);
    const RECT& work = info.rcWork;
    const int x = work.left + (work.right - work.left - width) / 2;
    const int y = work.bottom - height - controls_._px(56);
    // step() shows the card at these stored coordinates, so it stays put when the pointer moves to
    // another display.
    bounds_ = {x, y, x + width, y + height};

    // A callback left from the previous text would run beside the new one and advance the fade
    // twice per step.
    if (job_) timers_.cancel(*job_);
    job_.reset();
    elapsed_ms_ = 0;
    surface_->show(x, y, 0);
    schedule();
}

void FeedbackCard::schedule() {
    // The id is dropped before step() runs, so hide() does not cancel a timer that has already
    // fired.
    job_ = timers_.schedule(STEP_MS, [this] {
        job_.reset();
        step();
    });
}

// Time is counted in nominal steps, not measured, so late timers stretch the fade. At 1590 the
// opacity is still 7; the next step, 1620, hides the card.
void FeedbackCard::step() {
    elapsed_ms_ += STEP_MS;
    const int opacity = feedback_opacity(elapsed_ms_);
    if (opacity < 0) {
        hide();
        return;
    }
    // The pixels stay; only the opacity changes.
    surface_->show(bounds_.left, bounds_.top, opacity);
    schedule();
}

}  // namespace tessiva
