#pragma once
// The editor's four value fields speak percent of the workspace: what each is
// called, which values it takes on its own, and the sentences that say so.
// Whether the zone they make fits with the others is checked afterwards.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessiva {

// The captions in field order x, y, w, h.
inline constexpr std::array<std::string_view, 4> VALUE_CAPTIONS{"Left %", "Top %", "Width %", "Height %"};

// A zone is at least 1 % wide and high, so it starts at most at 99 %.
struct ValueBounds {
    int low = 0;
    int high = 0;
};
inline constexpr std::array<ValueBounds, 4> VALUE_BOUNDS{{{0, 99}, {0, 99}, {1, 100}, {1, 100}}};

// The percent a field's text holds (white space and a leading + allowed).
// Throws ValidationError naming the field when the text is not a number or
// lies outside the field's bounds.
double field_percent(std::size_t field, const std::string& text);

// The first field whose text is refused on its own, or absent.
std::optional<std::size_t> refused_field(const std::array<std::string, 4>& texts);

// A normalised coordinate as its field shows it: percent with three decimals.
std::string field_text(double fraction);

}  // namespace tessiva
