// The writer lays out reals straight into the output buffer; this holds it to
// the plain construction of the same notation.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "core/settings/json_writer.h"

namespace tessiva {
namespace {

// The notation built step by step from the scientific form with plain
// strings: the writer appends the same text without them.
std::string reference_real_text(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string scientific(buffer, result.ptr), sign;
    if (scientific.front() == '-') sign = "-", scientific.erase(0, 1);
    const std::size_t e_at = scientific.find('e');
    const int exponent = std::stoi(scientific.substr(e_at + 1));
    std::string digits = scientific.substr(0, e_at);
    if (digits.size() > 1) digits.erase(1, 1);
    const int count = static_cast<int>(digits.size());
    std::string text;
    if (exponent >= -4 && exponent < 16) {
        const int point = exponent + 1;
        if (point <= 0) {
            text = "0." + std::string(-point, '0') + digits;
        } else if (point >= count) {
            text = digits + std::string(point - count, '0') + ".0";
        } else {
            text = digits.substr(0, point) + "." + digits.substr(point);
        }
    } else {
        text = digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "");
        const int magnitude = std::abs(exponent);
        text += (exponent < 0 ? "e-" : "e+") + std::string(magnitude < 10 ? "0" : "") + std::to_string(magnitude);
    }
    return sign + text;
}

TEST(SettingsRealText, RandomNumbersMatchTheReference) {
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> power(-30, 30);
    for (int i = 0; i < 20000; ++i) {
        // Every bit pattern half the time (all magnitudes), ordinary values otherwise.
        double value;
        if (i % 2 == 0) {
            const std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value)) continue;
        } else {
            value = std::round(unit(random) * 1e6) * std::pow(10.0, power(random));
        }
        EXPECT_EQ(real_text(value), reference_real_text(value)) << value;
        std::string appended = "x";
        append_real(value, appended);
        EXPECT_EQ(appended, "x" + reference_real_text(value));
    }
}

}  // namespace
}  // namespace tessiva
