/*
 * Converts percent text to checked numbers and fractions back to text, with parsing and refusal in
 * one function that throws, whose ValidationError the check over the four fields turns into an
 * index.
 */
#include "core/editor/value_fields.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/common/errors.h"
#include "core/common/text_trim.h"

namespace tessiva {

double field_percent(std::size_t field, const std::string& original) {
    const std::string caption(VALUE_CAPTIONS.at(field));
    std::string_view text = trim_white_space(original);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    // from_chars takes no leading plus, which is why one was cut off above. It stops at the first
    // character it cannot use, so end must reach the end of the text: 25.5x is refused. The words
    // inf and nan parse without error and fall to isfinite.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw ValidationError(caption + " must be a number, such as 25.5.");
    const ValueBounds bounds = VALUE_BOUNDS.at(field);
    if (value < bounds.low || value > bounds.high)
        throw ValidationError(caption + " must be between " + std::to_string(bounds.low) + " and " +
                              std::to_string(bounds.high) + ".");
    return value;
}

std::optional<std::size_t> refused_field(const std::array<std::string, 4>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        try {
            field_percent(i, texts[i]);
        } catch (const ValidationError&) {
            return i;
        }
    }
    return std::nullopt;
}

std::string field_text(double fraction) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", fraction * 100);
    return buffer;
}

}  // namespace tessiva
