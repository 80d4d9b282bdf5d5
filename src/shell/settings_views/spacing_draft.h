#pragma once
// The spacing view's working values and what "Save spacing" does with them:
// a candidate preset built from the texts, checked the way every stored
// preset is, and its zone targets on the chosen display.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/common/desktop_types.h"
#include "core/common/json.h"

namespace tessiva {

// Margin sides in the order the fields show them.
enum MarginSide { left_side = 0, right_side = 1, top_side = 2, bottom_side = 3 };

struct SpacingValues {
    std::string monitor;              // id of the chosen display
    std::array<std::string, 4> margins;  // texts, left, right, top, bottom
    std::string gap;
    bool protect = true;
    bool together = false;
    bool expand_outer = true;
    bool expand_inner = false;
};

// General number format: at most six significant digits, no trailing zeros.
std::string general_number(double value);

// The working values of a stored preset shown on `display_id`.
SpacingValues spacing_values(const Json& preset, const std::string& display_id);

// The default preset's values for each reset button of the view.
std::array<std::string, 4> default_margin_texts();
std::string default_gap_text();

// "Display {n} — {width} × {height}" for each display, in order.
std::vector<std::string> display_choices(const std::vector<DisplayRecord>& displays);

// The stored preset with the working values, validated and checked against
// the display's work area. Throws ValidationError (or ConversionError for a
// text that is not a number) and leaves `stored` as it is.
Json checked_spacing(const Json& stored, const SpacingValues& values, const DisplayRecord& display);

// "Link all sides": while linked, a change of one side is copied to the
// other three; the copies themselves are not copied again.
class LinkedSides {
public:
    explicit LinkedSides(std::function<void(int side, const std::string& text)> write_side)
        : write_side_(std::move(write_side)) {}

    bool linked() const { return linked_; }
    void set_linked(bool linked) { linked_ = linked; }
    // A side's text changed (by the user, or by a copy).
    void changed(int side, const std::string& text);
    // Writes each side its own text (the reset to defaults); linked or not,
    // these writes are not copied to the other sides.
    void write_all(const std::array<std::string, 4>& texts);

private:
    std::function<void(int, const std::string&)> write_side_;
    bool linked_ = false;
    bool copying_ = false;
};

}  // namespace tessiva
