/*
 * Pins the exact text that to_json_text and real_text produce, and checks that this text parses
 * back to what was written. The layout, escape and number tests compare whole strings, so one
 * changed space or digit fails them. real_text gets its own parameterised table of doubles, while
 * to_json_text is also fed infinities, NaN and broken UTF-8, which must end in ConversionError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/common/errors.h"
#include "core/settings/json_writer.h"

namespace tessiva {
namespace {

TEST(JsonWriter, WritesTheSettingsLayout) {
    // Keys must come out in the order they were parsed, not sorted. The sample also mixes 1.0 with
    // 10, because a real keeps its ".0" and an integer must not gain one.
    const Json document = Json::parse(R"({"schema":3,"name":"Büro – Ωmega 漢字","slots":["A",null],
        "empty_list":[],"empty_object":{},"nested":{"zones":[{"x":0.5,"w":1.0}],"on":true,"off":false},
        "gap":10,"big":-12345678901234})");
    const std::string expected =
        "{\n"
        "  \"schema\": 3,\n"
        "  \"name\": \"Büro – Ωmega 漢字\",\n"
        "  \"slots\": [\n"
        "    \"A\",\n"
        "    null\n"
        "  ],\n"
        "  \"empty_list\": [],\n"
        "  \"empty_object\": {},\n"
        "  \"nested\": {\n"
        "    \"zones\": [\n"
        "      {\n"
        "        \"x\": 0.5,\n"
        "        \"w\": 1.0\n"
        "      }\n"
        "    ],\n"
        "    \"on\": true,\n"
        "    \"off\": false\n"
        "  },\n"
        "  \"gap\": 10,\n"
        "  \"big\": -12345678901234\n"
        "}";
    EXPECT_EQ(to_json_text(document), expected);
}

TEST(JsonWriter, EscapesQuotesBackslashesAndControlCharacters) {
    const Json text = std::string("a\"b\\c\nd\te\r\b\f") + '\x01' + "\x1f" + "\x7f" + "/";
    EXPECT_EQ(to_json_text(text), R"("a\"b\\c\nd\te\r\b\f\u0001\u001f)" "\x7f" R"(/")");
    EXPECT_EQ(to_json_text(Json("C:\\Apps\\Tool.exe")), R"("C:\\Apps\\Tool.exe")");
}

TEST(JsonWriter, ScalarsAtTheTopLevelHaveNoNewline) {
    EXPECT_EQ(to_json_text(Json::array()), "[]");
    EXPECT_EQ(to_json_text(Json::object()), "{}");
    EXPECT_EQ(to_json_text(Json(nullptr)), "null");
    // This is 2^64 - 1; a detour through double would round it to 2^64 and change the digits.
    EXPECT_EQ(to_json_text(Json(18446744073709551615ull)), "18446744073709551615");
}

struct RealCase {
    double value;
    const char* text;
};

class RealText : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealText, IsShortestAndReadsBack) {
    const RealCase& c = GetParam();
    // The text check is what tells -0.0 from 0.0, since the two compare equal as doubles on the
    // next line.
    EXPECT_EQ(real_text(c.value), c.text);
    EXPECT_EQ(Json::parse(c.text).get<double>(), c.value);
    // "10" would read back as an integer, so whole reals need the ".0".
    EXPECT_TRUE(Json::parse(c.text).is_number_float());
}

// The neighbours mark where the notation switches: 0.0001 is written out but 1e-05 is not, and
// 1e15 is written out but 1e16 is not.
INSTANTIATE_TEST_SUITE_P(
    Reals, RealText,
    ::testing::Values(RealCase{10.0, "10.0"}, RealCase{0.0, "0.0"}, RealCase{-0.0, "-0.0"}, RealCase{7.0, "7.0"},
                      RealCase{0.5, "0.5"}, RealCase{0.25, "0.25"}, RealCase{0.1, "0.1"},
                      RealCase{1.0 / 3.0, "0.3333333333333333"}, RealCase{0.1 + 0.2, "0.30000000000000004"},
                      RealCase{-2.5, "-2.5"}, RealCase{1e-07, "1e-07"}, RealCase{0.0001, "0.0001"},
                      RealCase{0.00012, "0.00012"}, RealCase{1e-05, "1e-05"}, RealCase{1.5e-10, "1.5e-10"},
                      RealCase{1e15, "1000000000000000.0"}, RealCase{1e16, "1e+16"},
                      RealCase{1.2345678901234568e+17, "1.2345678901234568e+17"}, RealCase{1e100, "1e+100"},
                      RealCase{123456.789, "123456.789"}, RealCase{1.0000001, "1.0000001"},
                      RealCase{5e-324, "5e-324"}, RealCase{1.7976931348623157e308, "1.7976931348623157e+308"}));

TEST(JsonWriter, RefusesNonFiniteNumbers) {
    for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
        Json document = {{"layouts", {{"gap", bad}}}};
        EXPECT_THROW(to_json_text(document), ConversionError);
    }
}

TEST(JsonWriter, RefusesTextThatIsNotUtf8) {
    EXPECT_THROW(to_json_text(Json(std::string("bad \xC3"))), ConversionError);
    // Here the broken byte is in an object key, so checking string values alone is not enough.
    EXPECT_THROW(to_json_text(Json{{std::string("\xFF"), 1}}), ConversionError);
    EXPECT_THROW(to_json_text(Json(std::string("\xED\xA0\x80"))), ConversionError);  // a surrogate
}

TEST(JsonWriter, ReadsBackToTheSameDocument) {
    const Json document = Json::parse(R"({"b":[1,2.5,{"c":"ü"}],"a":{"z":null,"y":[[]]},"n":1e-07})");
    const Json again = Json::parse(to_json_text(document));
    // Equality treats 1 and 1.0 as the same number, so the dumps are compared as well.
    EXPECT_EQ(again, document);
    EXPECT_EQ(again.dump(), document.dump());  // same key order and number kinds
}

}  // namespace
}  // namespace tessiva
