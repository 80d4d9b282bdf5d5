/*
 * Encodes images and masks as PNG bytes in memory and writes byte buffers to disk. Both encode_png
 * overloads hand their raw pixels to encode, which filters the rows, compresses them with zlib as
 * a single IDAT chunk and frames everything with put_chunk. write_file is separate and knows
 * nothing of the format.
 */
#include "imaging/raster/png.h"

#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "core/common/errors.h"

namespace tessiva {

namespace {

// PNG stores integers with the highest byte first; shifting gives that order on any host.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void put_chunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the type and the data but not the length, which is why start is taken
    // after the length is written.
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    put_u32(out, static_cast<std::uint32_t>(crc));
}

// Picks whichever neighbour (a left, b above, c above left) lies closest to a + b - c. For 10, 20,
// 15 the estimate is 15, so c wins. Ties must go to a, then b, because decoders repeat the same
// choice.
std::uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Each row gets the filter whose output has the smallest sum of magnitudes,
// the usual heuristic for good compression.
std::vector<std::uint8_t> filtered_rows(const std::uint8_t* pixels, int width, int height, int bpp) {
    const std::size_t stride = static_cast<std::size_t>(width) * bpp;
    std::vector<std::uint8_t> out;
    out.reserve((stride + 1) * height);
    std::vector<std::uint8_t> zero(stride, 0), candidate(stride), best(stride);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels + y * stride;
        // The first row has nothing above it, so it is predicted from zeros, as decoders assume.
        const std::uint8_t* up = y > 0 ? row - stride : zero.data();
        long best_cost = -1;
        std::uint8_t best_type = 0;
        for (std::uint8_t type = 0; type < 5; ++type) {
            long cost = 0;
            for (std::size_t i = 0; i < stride; ++i) {
                // Steps back a whole pixel to compare the same channel; bytes of the first pixel
                // see 0.
                const int a = i >= static_cast<std::size_t>(bpp) ? row[i - bpp] : 0;
                const int b = up[i];
                const int c = i >= static_cast<std::size_t>(bpp) ? up[i - bpp] : 0;
                int predicted = 0;
                switch (type) {
                    case 1: predicted = a; break;
                    case 2: predicted = b; break;
                    case 3: predicted = (a + b) / 2; break;
                    case 4: predicted = paeth(a, b, c); break;
                    default: break;
                }
                // The difference wraps modulo 256 and decoding wraps it back. A byte of 5
                // predicted as 10 is stored as 251, which the cost below counts as 5.
                const auto v = static_cast<std::uint8_t>(row[i] - predicted);
                candidate[i] = v;
                cost += v < 128 ? v : 256 - v;
            }
            // A negative best_cost means no filter has been tried for this row. The strict
            // comparison leaves ties with the lower filter type.
            if (best_cost < 0 || cost < best_cost) {
                best_cost = cost;
                best_type = type;
                // The swap avoids a copy; the old best becomes scratch space that the next filter
                // overwrites completely.
                best.swap(candidate);
            }
        }
        out.push_back(best_type);
        out.insert(out.end(), best.begin(), best.end());
    }
    return out;
}

std::vector<std::uint8_t> encode(const std::uint8_t* pixels, int width, int height, int bpp, std::uint8_t color_type) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    put_u32(header, static_cast<std::uint32_t>(width));
    put_u32(header, static_cast<std::uint32_t>(height));
    // Bit depth 8, the colour type, then the standard compression and filter methods and no
    // interlacing.
    header.insert(header.end(), {8, color_type, 0, 0, 0});
    put_chunk(out, "IHDR", header);

    const auto raw = filtered_rows(pixels, width, height, bpp);
    // The bound is the worst-case size, so the output buffer cannot be too small. compress2
    // replaces packed_size with the real length, and the buffer is cut to it afterwards.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
        throw std::runtime_error("PNG compression failed");
    }
    packed.resize(packed_size);
    put_chunk(out, "IDAT", packed);
    put_chunk(out, "IEND", {});
    return out;
}

}  // namespace

std::vector<std::uint8_t> encode_png(const Image& image) {
    if (image.empty()) throw std::invalid_argument("an empty image has no PNG form");
    static_assert(sizeof(Rgba) == 4);
    // Reading the pixels as bytes relies on Rgba being exactly r, g, b, a without padding. Colour
    // type 6 is RGB with alpha.
    return encode(reinterpret_cast<const std::uint8_t*>(image.pixels().data()), image.width(), image.height(), 4, 6);
}

std::vector<std::uint8_t> encode_png(const Mask& mask) {
    if (mask.empty()) throw std::invalid_argument("an empty mask has no PNG form");
    // Colour type 0 is greyscale, one byte per pixel.
    return encode(mask.pixels().data(), mask.width(), mask.height(), 1, 0);
}

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    // Cleared so that an error left by an earlier call is not reported for this file. If the
    // stream fails without setting errno, EIO stands in.
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so a late failure such as a full disk is caught by the check
    // below. Opening has already truncated the file, so its former content is gone by then.
    if (file) file.close();
    if (!file) {
        const int code = errno != 0 ? errno : EIO;
        throw OsError(static_cast<std::uint32_t>(code), std::strerror(code) + std::string(": ") + path.string());
    }
}

}  // namespace tessiva
