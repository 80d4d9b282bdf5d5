#pragma once
// Colours as the pictures take them: 8-bit RGB values with straight alpha.

#include <cstdint>
#include <string>
#include <string_view>

namespace tessiva {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
    friend constexpr auto operator<=>(const Rgb&, const Rgb&) = default;
};

// One pixel of an Image: straight (not premultiplied) alpha.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Rgba() = default;
    constexpr Rgba(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Rgba(Rgb c, std::uint8_t alpha) : r(c.r), g(c.g), b(c.b), a(alpha) {}

    constexpr Rgb rgb() const { return {r, g, b}; }
    friend constexpr bool operator==(const Rgba&, const Rgba&) = default;
};

// "#rrggbb" (either case) to a colour; ConversionError for any other form.
Rgb parse_hex_color(std::string_view text);
// "#rrggbb" in lower case.
std::string to_hex(Rgb c);
// A percentage 0-100 as 8-bit alpha: round(255 * p / 100), ties to even,
// clamped to 0-255.
std::uint8_t alpha_from_percent(double percent);

}  // namespace tessiva
