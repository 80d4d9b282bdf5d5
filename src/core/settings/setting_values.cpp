// Conversions of single settings values: numbers, colours, destination
// points, virtual-key codes and truthiness.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

#include "core/common/errors.h"
#include "core/settings/json_writer.h"
#include "core/settings/settings_document.h"
#include "core/settings/setting_values.h"
#include "core/common/text_trim.h"

namespace tessiva {
namespace {

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    // The cast is needed because std::tolower is undefined for a negative char, which a byte of
    // non-ASCII text can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Plain decimal notation: sign, digits with an optional fraction (either
// side of the point may be empty, not both), optional exponent.
bool spells_decimal(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && is_digit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i])) ++i, ++digits;
    }
    // A lone sign or point has no digits and is refused, while "5." and ".5" each count one digit
    // and pass.
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        while (i < text.size() && is_digit(text[i])) ++i, ++exponent_digits;
        if (exponent_digits == 0) return false;
    }
    return i == text.size();
}

// Text that spells a number; infinities and "nan" convert too, and then
// fail the range check like any other number out of bounds.
double number_from_text(const std::string& original, std::string_view name) {
    std::string_view text = trim_white_space(original);
    const std::string lowered = lower_ascii(text);
    std::string_view word = lowered;
    const bool negative = !word.empty() && word.front() == '-';
    if (!word.empty() && (word.front() == '-' || word.front() == '+')) word.remove_prefix(1);
    if (word == "inf" || word == "infinity") return negative ? -HUGE_VAL : HUGE_VAL;
    if (word == "nan") return std::nan("");
    // This check also refuses empty text, so the calls to front() below have a character to read.
    if (!spells_decimal(text)) {
        throw ConversionError(std::string(name) + " must be a number, not the text \"" + original + "\".");
    }
    // std::from_chars accepts a leading minus but not a plus.
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // std::from_chars leaves `value` untouched when the number is out of range, so the result is
    // chosen here from the sign of the exponent.
    if (error == std::errc::result_out_of_range) {
        // Too large in magnitude is infinite; too small is zero.
        const auto e_at = lowered.find('e');
        // The search for the minus starts at the 'e' so that the number's own sign is not taken
        // for the exponent's: "-1e400" becomes minus infinity, "-1e-400" minus zero.
        const bool tiny = e_at != std::string::npos && lowered.find('-', e_at) != std::string::npos;
        const bool minus = text.front() == '-';
        if (tiny) return minus ? -0.0 : 0.0;
        return minus ? -HUGE_VAL : HUGE_VAL;
    }
    if (error != std::errc() || end != text.data() + text.size()) {
        throw ConversionError(std::string(name) + " must be a number, not the text \"" + original + "\".");
    }
    return value;
}

const char* kind_name(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "nothing";
        case Json::value_t::object: return "a record";
        case Json::value_t::array: return "a list";
        default: return "a value of another kind";
    }
}

}  // namespace

std::string bound_text(double bound) {
    // The size limit keeps the cast within long long and sends infinities to real_text, since they
    // too equal their own truncation. A bound of 10.0 prints as "10", while 0.25 goes to
    // real_text.
    if (std::trunc(bound) == bound && std::fabs(bound) < 1e15) {
        return std::to_string(static_cast<long long>(bound));
    }
    return real_text(bound);
}

// A Boolean counts as 1 or 0 and a string is parsed. Null, lists and records throw
// ConversionError, whereas a converted value outside the bounds throws ValidationError, so a
// caller can tell the two apart.
double number(const Json& value, double low, double high, std::string_view name) {
    double converted = 0;
    switch (value.type()) {
        case Json::value_t::boolean: converted = value.get<bool>() ? 1 : 0; break;
        case Json::value_t::number_integer: converted = static_cast<double>(value.get<std::int64_t>()); break;
        case Json::value_t::number_unsigned: converted = static_cast<double>(value.get<std::uint64_t>()); break;
        case Json::value_t::number_float: converted = value.get<double>(); break;
        case Json::value_t::string: converted = number_from_text(value.get_ref<const std::string&>(), name); break;
        default: throw ConversionError(std::string(name) + " must be a number, not " + kind_name(value) + ".");
    }
    // NaN compares false with both bounds, so without the finiteness test it would pass.
    if (!std::isfinite(converted) || converted < low || converted > high) {
        throw ValidationError(std::string(name) + " must be between " + bound_text(low) + " and " +
                              bound_text(high) + ".");
    }
    return converted;
}

Json whole_number(const Json& value, double low, double high, std::string_view name) {
    // The range is checked before truncation: with bounds 0 to 10, 9.9 becomes 9, but 10.4 and
    // -0.5 are refused rather than cut to 10 and 0. The bounds must themselves fit in std::int64_t
    // for the cast to be defined.
    return static_cast<std::int64_t>(std::trunc(number(value, low, high, name)));
}

std::string color(const Json& value) {
    static const std::string kMessage = "Enter a six-digit HEX colour, such as #000000.";
    if (!value.is_string()) throw ValidationError(kMessage);
    const std::string_view text = trim_white_space(value.get_ref<const std::string&>());
    // The length test comes first, so front() and begin() + 1 are reached only when seven
    // characters are present. "#FFB300" passes and is returned as "#ffb300".
    if (text.size() != 7 || text.front() != '#' ||
        !std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
        throw ValidationError(kMessage);
    }
    return lower_ascii(text);
}

Json target_point(const Json& value) {
    if (!value.is_array() || value.size() != 2) throw ValidationError("Choose a destination zone.");
    // The coordinates follow the rules of number(), so [true, "0.25"] is accepted and becomes the
    // reals [1.0, 0.25].
    return Json::array({number(value[0], 0, 1, "Zone destination"), number(value[1], 0, 1, "Zone destination")});
}

int virtual_key(const Json& value) {
    // is_number_integer is false for Booleans and reals.
    if (value.is_number_integer()) {
        // nlohmann's parser stores non-negative integers as unsigned, while a document built in
        // code from int literals holds signed ones, so both are handled. Reading each in its own
        // type and testing the range before the cast to int keeps a huge value from wrapping into
        // 8..254.
        if (value.is_number_unsigned()) {
            const auto code = value.get<std::uint64_t>();
            if (code >= 8 && code <= 254) return static_cast<int>(code);
        } else {
            const auto code = value.get<std::int64_t>();
            if (code >= 8 && code <= 254) return static_cast<int>(code);
        }
    }
    // Numeric strings such as "16" also end here, unlike in number().
    throw ValidationError("Choose a keyboard key.");
}

bool truthy(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return false;
        case Json::value_t::boolean: return value.get<bool>();
        case Json::value_t::number_integer: return value.get<std::int64_t>() != 0;
        case Json::value_t::number_unsigned: return value.get<std::uint64_t>() != 0;
        case Json::value_t::number_float: return value.get<double>() != 0;
        // Only emptiness counts, so the strings "false" and "0" are true.
        case Json::value_t::string: return !value.get_ref<const std::string&>().empty();
        case Json::value_t::array:
        case Json::value_t::object: return !value.empty();
        default: return true;
    }
}

std::string text_form(const Json& value, std::string_view what) {
    switch (value.type()) {
        case Json::value_t::null: return "";
        case Json::value_t::string: return value.get<std::string>();
        case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer: return std::to_string(value.get<std::int64_t>());
        case Json::value_t::number_unsigned: return std::to_string(value.get<std::uint64_t>());
        case Json::value_t::number_float: {
            const double real = value.get<double>();
            // An infinity or NaN leaves the switch and reaches the throw below, as JSON has no
            // text for it.
            if (!std::isfinite(real)) break;
            return real_text(real);
        }
        default: break;
    }
    throw ConversionError(std::string(what) + " must be text, not " + kind_name(value) + ".");
}

}  // namespace tessiva
