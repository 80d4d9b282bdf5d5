#include "core/settings/json_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tessiva {
namespace {

// The tree and its key order must be exactly those of the library's parser.
void expect_same_tree(const std::string& text) {
    const Json ours = parse_ordered_json(text).tree;
    const Json theirs = Json::parse(text);
    EXPECT_EQ(ours, theirs) << text;
    EXPECT_EQ(ours.dump(), theirs.dump()) << text;  // order and number kinds too
}

JsonStep key(std::string name) { return {std::move(name), std::nullopt}; }
JsonStep item(std::size_t index) { return {{}, index}; }

TEST(ParseOrderedJson, SameTreeAsTheLibraryParser) {
    for (const char* text : {
             "{}", "[]", "null", "true", "-0", "0.5", "18446744073709551615", "-9223372036854775808", "1e300",
             "\"\\u00e9t\\u00e9 \\ud83d\\ude00\"",
             R"({"b": 1, "a": [1, 2.0, {"z": null, "y": false}], "c": {"": "", "d": [[], {}]}})",
             // Repeated keys: first position, last value, also for containers.
             R"({"a": 1, "b": 2, "a": 3})",
             R"({"a": {"x": 1}, "b": [1], "a": [2, {"k": 1, "k": {"deep": true}}], "b": "last"})",
             // The same key in different objects is no repetition.
             R"({"a": {"a": 1}, "b": [{"a": 1}, {"a": 2}]})",
             // Escapes, raw UTF-8 of every length, and white space of every kind.
             "[\"q\\\"b\\\\s\\/n\\nr\\rt\\tb\\bf\\f\", \"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\x7F\"]",
             " \t\r\n{ \"k\" :\n[ 1 ,\t2 ] }\r\n",
             // Numbers: the integer kinds, the 18- and 19-digit limits, overflow into reals.
             "[0, -0, 7, -7, 123456789012345678, -123456789012345678, 1234567890123456789, -1234567890123456789,"
             " 18446744073709551616, -9223372036854775809, 0.1, -2.5e-7, 1E+2, 3e0, 4.0, 1.7976931348623157e308,"
             " 4.9e-324, 2.2250738585072011e-308, 0.30000000000000004]",
         }) {
        expect_same_tree(text);
    }
}

TEST(ParseOrderedJson, LargeObjectsKeepOrderAndRepeatedKeys) {
    // Past the size where keys are looked up through an index.
    std::string text = "{";
    for (int i = 0; i < 300; ++i) text += "\"k" + std::to_string((i * 7919) % 211) + "\": " + std::to_string(i) + ",";
    text += "\"k5\": {\"inner\": 1}, \"tail\": [1]}";
    expect_same_tree(text);
    // A \u escape sends the text through the library's event parser instead.
    std::string escaped = text;
    escaped.insert(1, "\"k\\u0031\": 0, ");
    expect_same_tree(escaped);
    const Json tree = parse_ordered_json(text).tree;
    EXPECT_EQ(tree.size(), 212u);
    EXPECT_EQ(tree.begin().key(), "k0");
    EXPECT_EQ(tree["k5"], Json({{"inner", 1}}));
}

TEST(ParseOrderedJson, ReportsTheFirstRepeatedKeyWithItsPlace) {
    std::string large = "{";
    for (int i = 0; i < 40; ++i) large += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    const std::string large_repeat = large + "\"k7\": 0}";
    const std::string large_unique = large + "\"k40\": 0}";
    struct Case {
        std::string text;
        std::optional<RepeatedKey> repeated;
    } cases[] = {
        {R"({"a": 1, "b": 2})", std::nullopt},
        {R"({"a": {"a": 1}, "b": [{"a": 1}, {"a": 2}]})", std::nullopt},
        {large_unique, std::nullopt},
        {R"({"a": 1, "b": 2, "a": 3})", RepeatedKey{{}, "a"}},
        {R"({"layouts": {"Work": {"gap": 1}, "Work": {"gap": 2}}})", RepeatedKey{{key("layouts")}, "Work"}},
        {R"({"layouts": {"Work": {"margins": {"left": 1, "top": 2, "left": 3}}}})",
         RepeatedKey{{key("layouts"), key("Work"), key("margins")}, "left"}},
        {R"({"program_rules": [{"program": "a"}, {"program": "b", "keep": true, "program": "c"}]})",
         RepeatedKey{{key("program_rules"), item(1)}, "program"}},
        {R"([[1], [2, {"x": [{}, {"y": 1, "y": 2}]}]])", RepeatedKey{{item(1), item(1), key("x"), item(1)}, "y"}},
        // Only the first in text order, even when a later one lies deeper.
        {R"({"a": {"b": 1, "b": 2}, "a": 3})", RepeatedKey{{key("a")}, "b"}},
        {R"({"a": {"b": 1}, "a": {"b": 2, "b": 3}})", RepeatedKey{{}, "a"}},
        // Past the size where keys are looked up through an index.
        {large_repeat, RepeatedKey{{}, "k7"}},
        // The same key spelt with an escape, which the library reads instead.
        {R"({"x": {"ab": 1, "a\u0062": 2}})", RepeatedKey{{key("x")}, "ab"}},
        {"{\"\xC3\xA9\": 1, \"\xC3\xA9\": 2}", RepeatedKey{{}, "\xC3\xA9"}},
    };
    for (const auto& c : cases) {
        const ParsedJson parsed = parse_ordered_json(c.text);
        EXPECT_EQ(parsed.repeated_key, c.repeated) << c.text;
        EXPECT_EQ(parsed.tree.dump(), Json::parse(c.text).dump()) << c.text;
    }
}

TEST(ParseOrderedJson, DeepNestingOnEitherSideOfTheDirectReadersLimit) {
    for (int depth : {500, 600}) expect_same_tree(std::string(depth, '[') + std::string(depth, ']'));
}

TEST(ParseOrderedJson, MalformedTextThrowsTheLibrarysError) {
    for (const char* text : {"", "{", "{\"a\" 1}", "[1,]", "{\"a\": 1} x", "\"\\x\"", "01", "[1 2]", "{1: 2}",
                             "\"\x01\"", "tru", "1e400", "-", "-x", "1.", "1e", "1e+", ".5", "[1.5.2]",
                             "\"\xC0\x80\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xE2\x82\"",
                             "\"\x80\"", "\"abc", "[\"a\\q\"]", "nul", "[true false]", "{\"a\": 1,}",
                             // Broken text is reported as such even when it also repeats a key.
                             "{\"a\": 1, \"a\": 2", "{\"a\": 1, \"a\": 2} x"}) {
        std::string ours, theirs;
        try {
            parse_ordered_json(text);
        } catch (const nlohmann::json::exception& error) {
            ours = error.what();
        }
        try {
            (void)Json::parse(text);
        } catch (const nlohmann::json::exception& error) {
            theirs = error.what();
        }
        EXPECT_FALSE(theirs.empty()) << text;
        EXPECT_EQ(ours, theirs) << text;
    }
}

}  // namespace
}  // namespace tessiva
