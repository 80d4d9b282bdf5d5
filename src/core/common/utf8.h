#pragma once
// Well-formed UTF-8, as the settings file must hold it: no overlong forms,
// no surrogates, nothing above U+10FFFF.
#include <cstddef>

namespace tessiva {

// Length of the one UTF-8 sequence that starts at p (at most `available`
// bytes readable), or 0 when it is not well-formed.
inline std::size_t utf8_sequence_length(const char* p, std::size_t available) {
    const auto byte = [p](std::size_t k) { return static_cast<unsigned char>(p[k]); };
    if (available == 0) return 0;
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    char32_t value = 0, minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (available < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(k) & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) return 0;
    return length;
}

}  // namespace tessiva
