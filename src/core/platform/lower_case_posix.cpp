// Lower-casing for the portable build: the simple one-to-one case mapping of
// the scripts that file names on Windows commonly use (Latin, Greek, Cyrillic,
// Armenian, full-width Latin). It gives the same results as the invariant
// locale's lower-case mapping on Windows for these letters, which leaves the
// title-case digraphs (such as U+01C5) and U+03F4 as they are; code points
// outside the table, and bytes that are not valid UTF-8, pass unchanged.

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/placement/program_key.h"

namespace tessiva {
namespace {

// Upper-case code points first..last (every `stride`-th one) map to
// code point + delta.
struct CaseRun {
    // Both ends are inclusive, and last must itself lie on the stride counted from first.
    char32_t first;
    char32_t last;
    // Signed, because some lower-case letters come earlier: 0x0178 with -121 gives 0x00FF.
    int delta;
    // A stride of 2 suits blocks where upper and lower case alternate, such as 0x0100 and 0x0101.
    // For a run of one code point the stride has no effect.
    int stride;
};

// Must stay in ascending order without overlaps, because the lookup is a binary search that
// examines a single run. Gaps are deliberate exclusions: 0x00D7, the multiplication sign, lies
// between the first two runs and has no lower case.
constexpr CaseRun kRuns[] = {
    {0x00C0, 0x00D6, 32, 1},
    {0x00D8, 0x00DE, 32, 1},
    {0x0100, 0x012E, 1, 2},
    {0x0132, 0x0136, 1, 2},
    {0x0139, 0x0147, 1, 2},
    {0x014A, 0x0176, 1, 2},
    {0x0178, 0x0178, -121, 2},
    {0x0179, 0x017D, 1, 2},
    {0x0181, 0x0181, 210, 2},
    {0x0182, 0x0184, 1, 2},
    {0x0186, 0x0186, 206, 2},
    {0x0187, 0x0187, 1, 2},
    {0x0189, 0x018A, 205, 1},
    {0x018B, 0x018B, 1, 2},
    {0x018E, 0x018E, 79, 2},
    {0x018F, 0x018F, 202, 2},
    {0x0190, 0x0190, 203, 2},
    {0x0191, 0x0191, 1, 2},
    {0x0193, 0x0193, 205, 2},
    {0x0194, 0x0194, 207, 2},
    {0x0196, 0x0196, 211, 2},
    {0x0197, 0x0197, 209, 2},
    {0x0198, 0x0198, 1, 2},
    {0x019C, 0x019C, 211, 2},
    {0x019D, 0x019D, 213, 2},
    {0x019F, 0x019F, 214, 2},
    {0x01A0, 0x01A4, 1, 2},
    {0x01A6, 0x01A6, 218, 2},
    {0x01A7, 0x01A7, 1, 2},
    {0x01A9, 0x01A9, 218, 2},
    {0x01AC, 0x01AC, 1, 2},
    {0x01AE, 0x01AE, 218, 2},
    {0x01AF, 0x01AF, 1, 2},
    {0x01B1, 0x01B2, 217, 1},
    {0x01B3, 0x01B5, 1, 2},
    {0x01B7, 0x01B7, 219, 2},
    {0x01B8, 0x01B8, 1, 2},
    {0x01BC, 0x01BC, 1, 2},
    {0x01C4, 0x01C4, 2, 2},
    {0x01C7, 0x01C7, 2, 2},
    {0x01CA, 0x01CA, 2, 2},
    {0x01CD, 0x01DB, 1, 2},
    {0x01DE, 0x01EE, 1, 2},
    {0x01F1, 0x01F1, 2, 2},
    {0x01F4, 0x01F4, 1, 2},
    {0x01F6, 0x01F6, -97, 2},
    {0x01F7, 0x01F7, -56, 2},
    {0x01F8, 0x021E, 1, 2},
    {0x0220, 0x0220, -130, 2},
    {0x0222, 0x0232, 1, 2},
    {0x023A, 0x023A, 10795, 2},
    {0x023B, 0x023B, 1, 2},
    {0x023D, 0x023D, -163, 2},
    {0x023E, 0x023E, 10792, 2},
    {0x0241, 0x0241, 1, 2},
    {0x0243, 0x0243, -195, 2},
    {0x0244, 0x0244, 69, 2},
    {0x0245, 0x0245, 71, 2},
    {0x0246, 0x024E, 1, 2},
    {0x0370, 0x0372, 1, 2},
    {0x0376, 0x0376, 1, 2},
    {0x037F, 0x037F, 116, 2},
    {0x0386, 0x0386, 38, 2},
    {0x0388, 0x038A, 37, 1},
    {0x038C, 0x038C, 64, 2},
    {0x038E, 0x038F, 63, 1},
    {0x0391, 0x03A1, 32, 1},
    {0x03A3, 0x03AB, 32, 1},
    {0x03CF, 0x03CF, 8, 2},
    {0x03D8, 0x03EE, 1, 2},
    {0x03F7, 0x03F7, 1, 2},
    {0x03F9, 0x03F9, -7, 2},
    {0x03FA, 0x03FA, 1, 2},
    {0x03FD, 0x03FF, -130, 1},
    {0x0400, 0x040F, 80, 1},
    {0x0410, 0x042F, 32, 1},
    {0x0460, 0x0480, 1, 2},
    {0x048A, 0x04BE, 1, 2},
    {0x04C0, 0x04C0, 15, 2},
    {0x04C1, 0x04CD, 1, 2},
    {0x04D0, 0x052E, 1, 2},
    {0x0531, 0x0556, 48, 1},
    {0x1E00, 0x1E94, 1, 2},
    {0x1EA0, 0x1EFE, 1, 2},
    {0x1F08, 0x1F0F, -8, 1},
    {0x1F18, 0x1F1D, -8, 1},
    {0x1F28, 0x1F2F, -8, 1},
    {0x1F38, 0x1F3F, -8, 1},
    {0x1F48, 0x1F4D, -8, 1},
    {0x1F59, 0x1F5F, -8, 2},
    {0x1F68, 0x1F6F, -8, 1},
    {0x1F88, 0x1F8F, -8, 1},
    {0x1F98, 0x1F9F, -8, 1},
    {0x1FA8, 0x1FAF, -8, 1},
    {0x1FB8, 0x1FB9, -8, 1},
    {0x1FBA, 0x1FBB, -74, 1},
    {0x1FBC, 0x1FBC, -9, 2},
    {0x1FC8, 0x1FCB, -86, 1},
    {0x1FCC, 0x1FCC, -9, 2},
    {0x1FD8, 0x1FD9, -8, 1},
    {0x1FDA, 0x1FDB, -100, 1},
    {0x1FE8, 0x1FE9, -8, 1},
    {0x1FEA, 0x1FEB, -112, 1},
    {0x1FEC, 0x1FEC, -7, 2},
    {0x1FF8, 0x1FF9, -128, 1},
    {0x1FFA, 0x1FFB, -126, 1},
    {0x1FFC, 0x1FFC, -9, 2},
    {0xFF21, 0xFF3A, 32, 1},
};

char32_t lower_code_point(char32_t c) {
    // ASCII is settled here because the table starts at 0x00C0; without this line A to Z would
    // stay unchanged.
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
    // Runs are sorted by their first code point.
    const CaseRun* end = std::end(kRuns);
    // Finds the first run that starts after c, so the run before it is the only one that can
    // contain c. For 0x0102 the search stops at the run starting at 0x0132, and the step back
    // reaches the one starting at 0x0100.
    const CaseRun* run = std::upper_bound(std::begin(kRuns), end, c,
                                          [](char32_t v, const CaseRun& r) { return v < r.first; });
    if (run == std::begin(kRuns)) return c;
    --run;
    // Rejects gaps between runs and the letters that are already lower case: 0x0102 is at offset 2
    // and maps to 0x0103, while 0x0103 is at the odd offset 3 and stays.
    if (c > run->last || (c - run->first) % run->stride != 0) return c;
    return static_cast<char32_t>(static_cast<std::int64_t>(c) + run->delta);
}

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when the
// bytes there are not a valid sequence.
std::size_t decode(std::string_view text, std::size_t i, char32_t& out) {
    // char may be signed, so bytes from 0x80 up are read as unsigned before they are compared and
    // shifted.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        out = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // The lead byte gives the length and the top bits of the value; minimum is the smallest
        // code point that really needs that length.
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Checked before the continuation bytes are read, so a sequence cut off at the end of the text
    // never reads past it.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: 0xC3 0x89 starts with 3 and becomes (3 << 6) | 9 =
        // 0xC9.
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    // Refuses overlong forms, surrogates and values above the Unicode range. Without the minimum
    // test 0xC0 0xAF would decode to 0x2F and be written back as a plain slash, making two
    // different byte strings equal.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) return 0;
    out = value;
    return length;
}

// Does not check its argument: it relies on decode having refused surrogates and values that are
// too large. The branches use the same length limits as decode, so an unmapped code point gets its
// original bytes back.
void encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // The reverse of the split in decode: 0xE9, the lower case of 0xC9, becomes 0xC0 | 3 and
        // 0x80 | 0x29, that is 0xC3 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string lower_invariant(std::string_view utf8) {
    std::string out;
    // Only an estimate, as a mapping can change the encoded length: 0x023A takes two bytes and its
    // lower case 0x2C65 takes three.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = 0;
        const std::size_t length = decode(utf8, i, c);
        if (length == 0) {
            // Copies a single byte and tries again at the next one, so one bad byte does not hide
            // valid text after it: 0xC3 followed by 'A' comes out as 0xC3 followed by 'a'.
            out += utf8[i];
            ++i;
            continue;
        }
        encode(lower_code_point(c), out);
        // Advances by the length read from the input, which may differ from the length just
        // written.
        i += length;
    }
    return out;
}

}  // namespace tessiva
