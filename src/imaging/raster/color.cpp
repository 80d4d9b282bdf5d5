/*
 * Converts colours between hex text and 8-bit channels, and percentages to alpha bytes.
 */
#include "imaging/raster/color.h"

#include <algorithm>
#include <cmath>

#include "core/common/errors.h"

namespace tessiva {

namespace {

// Returns -1 for a character that is not a hex digit, which parse_hex_color turns into its error.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Rgb parse_hex_color(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') {
        throw ConversionError("not a colour of the form #rrggbb: " + std::string(text));
    }
    std::uint8_t channel[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = hex_digit(text[1 + 2 * i]);
        const int lo = hex_digit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) {
            throw ConversionError("not a colour of the form #rrggbb: " + std::string(text));
        }
        // Both digits are known to be 0-15 here, so the sum fits a byte: "b3" gives 11 * 16 + 3 =
        // 179.
        channel[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return {channel[0], channel[1], channel[2]};
}

std::string to_hex(Rgb c) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out = "#";
    for (std::uint8_t v : {c.r, c.g, c.b}) {
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

std::uint8_t alpha_from_percent(double percent) {
    // nearbyint follows the default rounding mode: nearest, ties to even.
    const double v = std::nearbyint(255.0 * percent / 100.0);
    // Clamping has to come before the cast, since converting an out-of-range double to a byte is
    // undefined: 150 percent gives 382, then 255.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

}  // namespace tessiva
