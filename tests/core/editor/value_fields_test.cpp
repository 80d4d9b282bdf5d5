// The value fields on their own: numbers in percent within each field's
// bounds, and the sentence that names the field when a value is refused.
#include <gtest/gtest.h>

#include <variant>

#include "core/common/errors.h"
#include "core/editor/value_fields.h"

namespace tessiva {
namespace {

// Checks the value fields without an editor model: text goes in, and a percent, a refusal
// sentence, the index of a refused field or formatted text comes out. Fields are numbered left,
// top, width, height, and that number picks both the bounds and the name in the message. A single
// field is judged on its own text, so whether four values make a usable zone is not decided here.
TEST(ValueFields, TakeNumbersWithinTheFieldsBoundsAndNameTheFieldOtherwise) {
    struct Case {
        std::size_t field;
        const char* text;
        std::variant<double, const char*> result;  // the percent, or the refusal
    };
    // The bounds are inclusive: 0 to 99 for a position, 1 to 100 for a size. Values that overflow,
    // such as 1e999, and nan count as no number at all, not as out of range.
    const Case cases[] = {
        {0, "0", 0.0},
        {0, "99", 99.0},
        {0, " +12.5 ", 12.5},
        {0, "99.5", "Left % must be between 0 and 99."},
        {0, "-1", "Left % must be between 0 and 99."},
        {1, "100", "Top % must be between 0 and 99."},
        {1, "-0.001", "Top % must be between 0 and 99."},
        {2, "1", 1.0},
        {2, "100", 100.0},
        {2, "150", "Width % must be between 1 and 100."},
        {2, "0.5", "Width % must be between 1 and 100."},
        {2, "0", "Width % must be between 1 and 100."},
        {3, "100.001", "Height % must be between 1 and 100."},
        {3, "abc", "Height % must be a number, such as 25.5."},
        {3, "", "Height % must be a number, such as 25.5."},
        {3, "1e999", "Height % must be a number, such as 25.5."},
        {3, "nan", "Height % must be a number, such as 25.5."},
        {1, "12 %", "Top % must be a number, such as 25.5."},
    };
    for (const Case& c : cases) {
        std::string refusal;
        // No field accepts -1, so an unexpected refusal cannot pass as a valid percent.
        double value = -1;
        try {
            value = field_percent(c.field, c.text);
        } catch (const ValidationError& e) {
            refusal = e.what();
        }
        if (const double* expected = std::get_if<double>(&c.result)) {
            EXPECT_EQ(refusal, "") << c.field << " '" << c.text << "'";
            EXPECT_DOUBLE_EQ(value, *expected) << c.field << " '" << c.text << "'";
        } else {
            EXPECT_EQ(refusal, std::get<const char*>(c.result)) << c.field << " '" << c.text << "'";
        }
    }
}

TEST(ValueFields, TheFirstFieldRefusedOnItsOwnIsNamed) {
    struct Case {
        std::array<std::string, 4> texts;
        std::optional<std::size_t> field;
    };
    // The third case has two bad fields, and the earlier one, index 1, is reported. An empty
    // result means that each field passes alone.
    const Case cases[] = {
        {{"10", "10", "50", "50"}, std::nullopt},
        {{"60", "0", "50", "100"}, std::nullopt},  // refused only as a zone: it does not fit
        {{"10", "x", "500", "50"}, 1},
        {{"10", "10", "500", "0"}, 2},
        {{"10", "10", "50", "0"}, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(refused_field(c.texts), c.field) << c.texts[0] << " " << c.texts[1];
}

TEST(ValueFields, ShowPercentWithThreeDecimals) {
    EXPECT_EQ(field_text(0.255), "25.500");
    // The input is a fraction, so 1 means 100 %.
    EXPECT_EQ(field_text(1), "100.000");
    EXPECT_EQ(field_text(1 / 3.0), "33.333");
}

}  // namespace
}  // namespace tessiva
