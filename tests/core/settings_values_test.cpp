/*
 * Checks the small converters that turn single JSON values into settings: numbers, colours, target
 * points, key codes and truth values. Two kinds of failure are kept apart: ValidationError for a
 * value that is refused, and ConversionError for one that cannot be read as a number. Tests name
 * the expected kind through message_of and compare the sentence it returns.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/common/errors.h"
#include "core/settings/settings_document.h"

namespace tessiva {
namespace {

// Error is named by the caller and F is deduced. A wrong kind of exception, or none, comes back as
// text that matches no expected sentence, so the comparison fails and shows what happened.
template <class Error, class F>
std::string message_of(F&& f) {
    try {
        f();
    } catch (const Error& error) {
        return error.what();
    } catch (const std::exception& other) {
        return std::string("wrong error kind: ") + other.what();
    }
    return "no error";
}

struct NumberCase {
    Json value;
    double expected;
};

class NumberAccepts : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberAccepts, ConvertsToAReal) {
    EXPECT_EQ(number(GetParam().value, 0, 200, "Window gap"), GetParam().expected) << GetParam().value.dump();
}

// Both ends of 0 to 200 are accepted. Booleans count as 1 and 0, text may have spaces around it,
// and "1e-400", too small for a double, becomes 0 and not an error.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberAccepts,
    ::testing::Values(NumberCase{10, 10}, NumberCase{10.5, 10.5}, NumberCase{0, 0}, NumberCase{200, 200},
                      NumberCase{true, 1}, NumberCase{false, 0}, NumberCase{"12.5", 12.5}, NumberCase{" 7 ", 7},
                      NumberCase{"1e2", 100}, NumberCase{"+3", 3}, NumberCase{".5", 0.5}, NumberCase{"5.", 5},
                      NumberCase{"-0", 0}, NumberCase{"1e-400", 0}));

TEST(Number, OutOfRangeNamesTheValueAndIntegerBounds) {
    const auto range = [](Json value, double low, double high, const char* name) {
        return message_of<ValidationError>([&] { number(value, low, high, name); });
    };
    // The bounds are passed as doubles but have to appear without decimals.
    EXPECT_EQ(range(201, 0, 200, "Window gap"), "Window gap must be between 0 and 200.");
    EXPECT_EQ(range(-0.5, 0, 95, "Left margin"), "Left margin must be between 0 and 95.");
    EXPECT_EQ(range(1.5, 0, 1, "Zone coordinate"), "Zone coordinate must be between 0 and 1.");
    EXPECT_EQ(range("300", 0, 200, "Window gap"), "Window gap must be between 0 and 200.");
    EXPECT_EQ(range("inf", 0, 200, "Window gap"), "Window gap must be between 0 and 200.");
    // NaN compares false with both bounds, so a check for "below low or above high" would let it
    // through.
    EXPECT_EQ(range("nan", 0, 200, "Window gap"), "Window gap must be between 0 and 200.");
    EXPECT_EQ(range("1e400", 0, 200, "Window gap"), "Window gap must be between 0 and 200.");
    EXPECT_EQ(range(true, 2, 5, "Spread"), "Spread must be between 2 and 5.");
}

TEST(Number, ImpossibleKindsAreConversionErrors) {
    for (const Json& value : {Json(nullptr), Json::object(), Json::array({1}), Json("ten"), Json(""), Json("1,5"),
                              Json("0x10"), Json("1e"), Json("."), Json("- 1")}) {
        const std::string message = message_of<ConversionError>([&] { number(value, 0, 200, "Window gap"); });
        // Searching backwards from position 0 tests for a prefix only, which leaves the rest of
        // the sentence free.
        EXPECT_EQ(message.rfind("Window gap must be a number", 0), 0u) << value.dump() << ": " << message;
    }
}

TEST(Color, AcceptsSixHexDigitsAndStoresLowerCase) {
    EXPECT_EQ(color("#ffb300"), "#ffb300");
    EXPECT_EQ(color("  #FFB300 \t"), "#ffb300");
    EXPECT_EQ(color("#AbCdEf"), "#abcdef");
    // "# ffb30" has the right length of seven, so counting characters is not enough.
    for (const Json& bad : {Json("#fff"), Json("ffb300"), Json("#ffb3000"), Json("#ggb300"), Json("# ffb30"),
                            Json(0xffb300), Json(nullptr), Json::array(), Json("")}) {
        EXPECT_EQ(message_of<ValidationError>([&] { color(bad); }), "Enter a six-digit HEX colour, such as #000000.")
            << bad.dump();
    }
}

TEST(TargetPoint, NeedsTwoNumbersWithinTheUnitSquare) {
    const Json point = target_point(Json::array({0, "0.75"}));
    EXPECT_TRUE(point[0].is_number_float());
    EXPECT_EQ(point, Json::array({0.0, 0.75}));
    // Shape is checked before the contents: a wrong count or kind asks for a zone, while two
    // entries go on to the number rules.
    for (const Json& bad : {Json::array({0.5}), Json::array({0.5, 0.5, 0.5}), Json(nullptr), Json("0.5,0.5"),
                            Json::object({{"x", 0.5}, {"y", 0.5}}), Json::array()}) {
        EXPECT_EQ(message_of<ValidationError>([&] { target_point(bad); }), "Choose a destination zone.") << bad.dump();
    }
    EXPECT_EQ(message_of<ValidationError>([&] { target_point(Json::array({0.5, 1.5})); }),
              "Zone destination must be between 0 and 1.");
    EXPECT_THROW(target_point(Json::array({0.5, Json::object()})), ConversionError);
}

TEST(VirtualKey, AcceptsIntegerCodesFrom8To254Only) {
    EXPECT_EQ(virtual_key(16), 16);
    EXPECT_EQ(virtual_key(8), 8);
    EXPECT_EQ(virtual_key(254), 254);
    // Parsed text gives an unsigned number where Json(16) gives a signed one, and both have to be
    // accepted.
    EXPECT_EQ(virtual_key(Json::parse("18")), 18);
    // The largest unsigned value would turn into -1 if narrowed before the range check.
    for (const Json& bad : {Json(7), Json(255), Json(-16), Json(16.0), Json(true), Json("16"), Json(nullptr),
                            Json::parse("18446744073709551615")}) {
        EXPECT_EQ(message_of<ValidationError>([&] { virtual_key(bad); }), "Choose a keyboard key.") << bad.dump();
    }
}

TEST(Truthiness, FalseOnlyForEmptyAndZeroValues) {
    for (const Json& falsy : {Json(false), Json(nullptr), Json(0), Json(0.0), Json(-0.0), Json(""), Json::array(),
                              Json::object(), Json::parse("0")}) {
        EXPECT_FALSE(truthy(falsy)) << falsy.dump();
    }
    // Text counts by its length, so "false" and "0" are true. An array holding only 0 is not
    // empty, and NaN is not equal to zero.
    for (const Json& value : {Json(true), Json(1), Json(-1), Json(0.1), Json("false"), Json("0"), Json::array({0}),
                              Json::object({{"a", false}}), Json(std::nan(""))}) {
        EXPECT_TRUE(truthy(value)) << value.dump();
    }
}

TEST(Constants, VersionAndPresetCount) {
    EXPECT_EQ(VERSION, "1.0.0");
    EXPECT_EQ(MAX_PRESETS, 9);
}

}  // namespace
}  // namespace tessiva
