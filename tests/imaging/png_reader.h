/*
 * Turns the bytes of a PNG back into raw pixels, so that tests can compare an encoder's output
 * with its input. decode_png walks the chunks and collects the IDAT data, then inflates it in one
 * go and undoes the filters row by row from the top. Any fault it detects is thrown as a
 * std::runtime_error, which fails the calling test.
 */
#pragma once
// A minimal PNG reader for the tests: checks the signature and every chunk's
// CRC, inflates IDAT with zlib and undoes the row filters.

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessiva::testing {

// The chunk types are kept in file order, so a test can check the sequence as well. The colour
// type stays -1 until an IHDR chunk is read.
struct DecodedPng {
    int width = 0, height = 0, color_type = -1, bit_depth = 0;
    std::vector<std::string> chunk_types;
    std::vector<std::uint8_t> pixels;  // unfiltered, bytes per pixel by colour type
};

// The bytes are widened before shifting, because a byte of 0x80 or more shifted by 24 would not
// fit a signed int. The caller must make sure that four bytes are there.
inline std::uint32_t read_be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

inline DecodedPng decode_png(const std::vector<std::uint8_t>& bytes) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 || !std::equal(signature, signature + 8, bytes.begin())) throw std::runtime_error("signature");
    DecodedPng png;
    std::vector<std::uint8_t> idat;
    std::size_t at = 8;
    // 12 bytes is the smallest chunk: length, type and CRC of four bytes each, with no data.
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = read_be32(&bytes[at]);
        if (at + 12 + length > bytes.size()) throw std::runtime_error("truncated chunk");
        const std::string type(bytes.begin() + at + 4, bytes.begin() + at + 8);
        const std::uint8_t* data = &bytes[at + 8];
        // The CRC covers the type and the data but not the length field, hence the start at + 4.
        const uLong crc = crc32(0L, &bytes[at + 4], 4 + length);
        if (crc != read_be32(data + length)) throw std::runtime_error("bad CRC in " + type);
        png.chunk_types.push_back(type);
        if (type == "IHDR") {
            png.width = static_cast<int>(read_be32(data));
            png.height = static_cast<int>(read_be32(data + 4));
            png.bit_depth = data[8];
            png.color_type = data[9];
        } else if (type == "IDAT") {
            // IDAT chunks form a single zlib stream, so they are joined before inflating.
            idat.insert(idat.end(), data, data + length);
        }
        at += 12 + length;
    }
    if (at != bytes.size()) throw std::runtime_error("trailing bytes");
    const int bpp = png.color_type == 6 ? 4 : 1;
    const std::size_t stride = static_cast<std::size_t>(png.width) * bpp;
    // Each row is preceded by one byte that names its filter.
    std::vector<std::uint8_t> raw((stride + 1) * png.height);
    uLongf raw_size = static_cast<uLongf>(raw.size());
    // raw_size goes in as the buffer's capacity and comes back as the inflated length, which must
    // match exactly.
    if (uncompress(raw.data(), &raw_size, idat.data(), static_cast<uLong>(idat.size())) != Z_OK ||
        raw_size != raw.size()) {
        throw std::runtime_error("inflate");
    }
    png.pixels.assign(stride * png.height, 0);
    for (int y = 0; y < png.height; ++y) {
        const std::uint8_t filter = raw[y * (stride + 1)];
        const std::uint8_t* in = &raw[y * (stride + 1) + 1];
        std::uint8_t* out = &png.pixels[y * stride];
        const std::uint8_t* up = y > 0 ? out - stride : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            // a, b and c are the left, upper and upper left bytes, taken from the output already
            // rebuilt; this is why rows and bytes must go in order. Neighbours outside the picture
            // count as 0.
            const int a = i >= static_cast<std::size_t>(bpp) ? out[i - bpp] : 0;
            const int b = up ? up[i] : 0;
            const int c = (up && i >= static_cast<std::size_t>(bpp)) ? up[i - bpp] : 0;
            int pred = 0;
            switch (filter) {
                case 0: break;
                case 1: pred = a; break;
                case 2: pred = b; break;
                case 3: pred = (a + b) / 2; break;
                case 4: {
                    // Picks the neighbour nearest to a + b - c, with ties going to a, then b. For
                    // a = 10, b = 20, c = 15 the estimate is 15, so c wins.
                    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                    break;
                }
                default: throw std::runtime_error("bad filter type");
            }
            // The sum wraps at 256, as the filters require: 200 + 100 gives 44.
            out[i] = static_cast<std::uint8_t>(in[i] + pred);
        }
    }
    return png;
}

}  // namespace tessiva::testing
