// The row builders the views use besides label and section: check boxes,
// captioned entries and sliders.
#include <cstdio>

#include "app/app.h"
#include "core/layout/geometry.h"

namespace tessiva {

CheckButton& App::check(Container& p, const std::string& text, bool value, std::function<void(bool)> command) {
    CheckButton& box = _check(p, text, value, std::move(command));
    p.column.add(box, Align::fill, _px(5), _px(5));
    return box;
}

RoundedEntry& App::field(Container& p, const std::string& caption, const std::string& value, int width) {
    auto row = std::make_unique<Row>();
    row->add(label(p, caption, "label", false, _px(320), Anchor::left), true);
    RoundedEntry& entry = _entry(p, value, width);
    row->add(entry, false, _px(8));
    p.column.add(std::move(row), _px(5), _px(5));
    return entry;
}

// "%g" keeps up to six significant digits and drops trailing zeros, so 12.0 with the suffix " px"
// reads "12 px" and 0.5 reads "0.5 px".
std::string App::slider_text(double value, const std::string& suffix) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer + suffix;
}

Slider& App::slider(Container& p, const std::string& caption, double value, double low, double high,
                    std::function<void(int)> command, const std::string& suffix) {
    auto row = std::make_unique<Row>();
    row->add(label(p, caption, "label", false, 0, Anchor::left), true);
    // This first text may carry a fraction, such as 2.5; once the slider's callback has run, the
    // text is a whole number.
    Label& shown = label(p, slider_text(value, suffix), "label", true, 0, Anchor::right);
    row->add(shown, false);
    p.column.add(std::move(row), _px(12), _px(4));
    // The callback outlives this call, so it copies suffix and command but holds shown by
    // reference: the label has to live as long as the slider can still report a position.
    Slider& scale = _scale(p, value, low, high, [this, &shown, suffix, command](double position) {
        // Rounded before the cast, which alone would cut 7.8 to 7 instead of giving 8.
        int whole = static_cast<int>(round_half_even(position));
        shown.set_text(std::to_string(whole) + suffix);
        // A longer value needs room the row did not give it.
        if (shown.natural(1 << 16).width > shown.width()) relayout();
        // The command may be left empty; calling an empty std::function would throw.
        if (command) command(whole);
    });
    p.column.add(scale, Align::fill);
    return scale;
}

}  // namespace tessiva
