#include "imaging/raster/run_rows.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tessiva {

namespace {

// std::fill of 4-byte words compiles to one store per word; blocks of 16
// copied whole become wide stores.
void fill_words(std::uint8_t* out, int count, std::uint32_t word) {
    int x = 0;
    if (count >= 16) {  // made only for runs that use it: most are an outline's few pixels
        std::array<std::uint32_t, 16> block;
        block.fill(word);
        for (; x + 16 <= count; x += 16, out += sizeof block) std::memcpy(out, block.data(), sizeof block);
    }
    for (; x < count; ++x, out += 4) std::memcpy(out, &word, 4);
}

void fill_row(std::uint8_t* out, const RunLengthImage::Row& runs, int width, PixelWord word) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const int end = i + 1 < runs.size() ? runs[i + 1].first : width;
        fill_words(out + 4 * static_cast<std::size_t>(runs[i].first), end - runs[i].first, word(runs[i].pixel));
    }
}

}  // namespace

void write_run_rows(const RunLengthImage& picture, int first, int last, std::uint8_t* out, PixelWord word) {
    const std::size_t stride = 4 * static_cast<std::size_t>(picture.width());
    if (stride == 0) return;
    const int most = static_cast<int>(std::max<std::size_t>(1, kRowCopyBytes / stride));
    for (int y = first; y < last;) {
        int end = y + 1;
        while (end < last && picture.same_as_above(end)) ++end;
        std::uint8_t* row = out + static_cast<std::size_t>(y - first) * stride;
        fill_row(row, picture.row(y), picture.width(), word);
        // Doubling from the one row filled, then blocks of recent rows, from
        // a few rows further back where the nearest would copy slowly.
        for (int done = 1; done < end - y;) {
            const int n = std::min({done, end - y - done, most});
            int back = n;
            for (int b = n; b <= std::min(done, n + 16); ++b)
                if (copy_distance_is_fast(static_cast<std::size_t>(b) * stride)) {
                    back = b;
                    break;
                }
            std::memcpy(row + static_cast<std::size_t>(done) * stride,
                        row + static_cast<std::size_t>(done - back) * stride, static_cast<std::size_t>(n) * stride);
            done += n;
        }
        y = end;
    }
}

}  // namespace tessiva
