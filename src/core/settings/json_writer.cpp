/*
 * Turns a Json tree into indented text by one recursive walk, and gives doubles their text form.
 * to_json_text starts write_value at depth 0; containers recurse one level deeper, strings and
 * keys pass through write_string, and reals through append_real. Every step appends to the same
 * output string, so nothing is joined or copied between levels. A value that cannot be written
 * throws in the middle of the walk, and the partial text is dropped with to_json_text's local
 * string. real_text uses the same formatter, so a number shown elsewhere matches its form in the
 * file.
 */
#include "core/settings/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "core/common/errors.h"
#include "core/common/utf8.h"

namespace tessiva {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// Checks that `text` is well-formed UTF-8 (no overlong forms or surrogates).
bool valid_utf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8_sequence_length(text.data() + i, text.size() - i);
        // Besides rejecting the text, this return keeps the loop finite, as a length of 0 would
        // never move i forward.
        if (length == 0) return false;
        i += length;
    }
    return true;
}

void write_string(const std::string& text, std::string& out) {
    if (!valid_utf8(text)) throw ConversionError("Text in the settings is not valid UTF-8.");
    out += '"';
    // Start of the run not yet copied. Runs that need no escape are appended in one piece: for
    // a"b, the quote at index 1 first flushes a, then plain_start becomes 2, and b is flushed
    // after the loop.
    std::size_t plain_start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto b = static_cast<unsigned char>(c);
        // The test uses the unsigned byte: where char is signed, bytes of non-ASCII text are
        // negative and would pass for control characters.
        if (b >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text, plain_start, i - plain_start);
        plain_start = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                out += "\\u00";
                out += kHex[b >> 4];
                out += kHex[b & 0xF];
        }
    }
    out.append(text, plain_start, std::string::npos);
    out += '"';
}

void newline(std::string& out, int depth) {
    out += '\n';
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void write_value(const Json& value, std::string& out, int depth) {
    switch (value.type()) {
        case Json::value_t::null: out += "null"; break;
        case Json::value_t::boolean: out += value.get<bool>() ? "true" : "false"; break;
        case Json::value_t::number_integer: out += std::to_string(value.get<std::int64_t>()); break;
        // Kept apart from the signed case so that values above the signed 64-bit maximum do not
        // turn negative.
        case Json::value_t::number_unsigned: out += std::to_string(value.get<std::uint64_t>()); break;
        case Json::value_t::number_float: {
            const double real = value.get<double>();
            // to_chars would write inf or nan here, which JSON has no form for.
            if (!std::isfinite(real)) {
                throw ConversionError("The settings contain a number that is not finite.");
            }
            append_real(real, out);
            break;
        }
        case Json::value_t::string: write_string(value.get_ref<const std::string&>(), out); break;
        case Json::value_t::array: {
            if (value.empty()) {
                out += "[]";
                break;
            }
            out += '[';
            bool first = true;
            for (const Json& element : value) {
                if (!first) out += ',';
                first = false;
                // Children sit one level deeper than the brackets, and the closing bracket returns
                // to this value's own depth. Empty containers were handled above, so no bracket
                // pair is split around an empty line.
                newline(out, depth + 1);
                write_value(element, out, depth + 1);
            }
            newline(out, depth);
            out += ']';
            break;
        }
        case Json::value_t::object: {
            if (value.empty()) {
                out += "{}";
                break;
            }
            out += '{';
            bool first = true;
            for (const auto& [key, element] : value.items()) {
                if (!first) out += ',';
                first = false;
                newline(out, depth + 1);
                write_string(key, out);
                out += ": ";
                write_value(element, out, depth + 1);
            }
            newline(out, depth);
            out += '}';
            break;
        }
        default: throw ConversionError("The settings contain a value that cannot be written as JSON.");
    }
}

}  // namespace

void append_real(double value, std::string& out) {
    // Shortest round-trip digits, then laid out in the file's own notation.
    char buffer[64];
    // Without a precision, to_chars gives the fewest digits that read back the same, at most 17
    // for a double. The scientific form has a single digit before the point and always an
    // exponent, which the parsing below relies on.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const char* p = buffer;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    const char* e_at = std::find(p, static_cast<const char*>(result.ptr), 'e');
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so a plus is stepped over: e+03 is read from
    // 03 and e-03 from -03.
    std::from_chars(e_at + 1 + (e_at[1] == '+' ? 1 : 0), result.ptr, exponent);
    // The digits without the decimal point.
    char digits[32];
    int count = 0;
    for (const char* d = p; d != e_at; ++d) {
        if (*d != '.') digits[count++] = *d;
    }
    const std::string_view all(digits, static_cast<std::size_t>(count));

    if (exponent >= -4 && exponent < 16) {
        // May be zero or negative for values below 1. For 1.25e+02 the digits are 125 and point is
        // 3.
        const int point = exponent + 1;  // digits before the decimal point
        if (point <= 0) {
            // 2.5e-03 has digits 25 and point -2, so two zeros follow the point: 0.0025.
            out += "0.";
            out.append(static_cast<std::size_t>(-point), '0');
            out += all;
        } else if (point >= count) {
            // 1.5e+03 has digits 15 and point 4, so two zeros are added: 1500.0. The ending makes
            // the value read back as a real and not as an integer. Zero comes out as 0.0.
            out += all;
            out.append(static_cast<std::size_t>(point - count), '0');
            out += ".0";
        } else {
            out += all.substr(0, static_cast<std::size_t>(point));
            out += '.';
            out += all.substr(static_cast<std::size_t>(point));
        }
    } else {
        // Exponent form, with at least two exponent digits and no ".0" for a single digit: 1e+16,
        // 1.5e-07.
        out += digits[0];
        if (count > 1) {
            out += '.';
            out += all.substr(1);
        }
        const int magnitude = exponent < 0 ? -exponent : exponent;
        out += exponent < 0 ? "e-" : "e+";
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    }
}

std::string real_text(double value) {
    std::string text;
    append_real(value, text);
    return text;
}

std::string to_json_text(const Json& document) {
    std::string out;
    out.reserve(1 << 16);
    write_value(document, out, 0);
    return out;
}

}  // namespace tessiva
