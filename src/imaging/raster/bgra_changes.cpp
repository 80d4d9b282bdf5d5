#include "imaging/raster/bgra_changes.h"

#include <algorithm>
#include <cstring>

#include "imaging/raster/layered_bgra.h"

namespace tessiva {

std::vector<ColumnSpan> changed_columns(const RunLengthImage::Row& before, const RunLengthImage::Row& after,
                                        int width) {
    std::vector<ColumnSpan> spans;
    std::size_t i = 0, j = 0;
    int x = 0;
    while (x < width && i < before.size() && j < after.size()) {
        const int end_before = i + 1 < before.size() ? before[i + 1].first : width;
        const int end_after = j + 1 < after.size() ? after[j + 1].first : width;
        const int end = std::min(end_before, end_after);
        if (before[i].pixel != after[j].pixel) {
            if (!spans.empty() && spans.back().end == x)
                spans.back().end = end;
            else
                spans.push_back({x, end});
        }
        x = end;
        if (end_before == end) ++i;
        if (end_after == end) ++j;
    }
    return spans;
}

namespace {

// Columns [first, end) of row y set to colour number `colour`, or copied
// from the row above.
struct Fill {
    int y = 0, first = 0, end = 0;
    int colour = -1;  // -1: copied from row y - 1
};

// From an eighth of the pixels changed on, the whole picture is written
// again: that is done in bands on several threads.
constexpr std::size_t kWholeWriteFrom = 8;

}  // namespace

long long write_bgra_changes(const RunLengthImage& before, const RunLengthImage& after, std::uint8_t* out) {
    const int width = after.width(), height = after.height();
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<Fill> fills;
    std::vector<Rgba> colours;  // each converted once, in one call
    std::vector<ColumnSpan> spans, above;
    std::size_t changed = 0;
    for (int y = 0; y < height; ++y) {
        const RunLengthImage::Row& row = after.row(y);
        // A row like the one above in both pictures changes where that one
        // does, to the same pixels, which were just written there.
        if (y > 0 && row == after.row(y - 1) && before.row(y) == before.row(y - 1)) {
            for (const ColumnSpan& s : above) fills.push_back({y, s.first, s.end, -1});
        } else {
            spans = changed_columns(before.row(y), row, width);
            for (const ColumnSpan& s : spans) {
                // The runs of the new row over the span.
                auto run = std::upper_bound(row.begin(), row.end(), s.first,
                                            [](int x, const RunLengthImage::Run& r) { return x < r.first; }) -
                           1;  // rows start at column 0
                for (; run != row.end() && run->first < s.end; ++run) {
                    const int end = run + 1 != row.end() ? std::min(s.end, (run + 1)->first) : s.end;
                    auto known = std::find(colours.begin(), colours.end(), run->pixel);
                    if (known == colours.end()) known = colours.insert(colours.end(), run->pixel);
                    fills.push_back({y, std::max(s.first, run->first), end, static_cast<int>(known - colours.begin())});
                }
            }
            above = spans;
        }
        for (const ColumnSpan& s : above) changed += static_cast<std::size_t>(s.end - s.first);
    }
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (changed * kWholeWriteFrom >= pixels) {
        write_premultiplied_bgra(after, out);
        return static_cast<long long>(pixels);
    }
    // The colours as one row of one-pixel runs: their bytes exactly as a
    // whole write makes them.
    RunLengthImage::Row palette_row;
    for (std::size_t i = 0; i < colours.size(); ++i) palette_row.push_back({static_cast<int>(i), colours[i]});
    std::vector<std::uint8_t> palette(colours.size() * 4);
    if (!colours.empty())
        write_premultiplied_bgra(RunLengthImage(static_cast<int>(colours.size()), {std::move(palette_row)}),
                                 palette.data());
    for (const Fill& f : fills) {
        std::uint8_t* at = out + f.y * stride + 4 * static_cast<std::size_t>(f.first);
        const std::size_t bytes = 4 * static_cast<std::size_t>(f.end - f.first);
        if (f.colour < 0) {
            std::memcpy(at, at - stride, bytes);
        } else {
            const std::uint8_t* word = palette.data() + 4 * static_cast<std::size_t>(f.colour);
            for (std::size_t b = 0; b < bytes; b += 4) std::memcpy(at + b, word, 4);
        }
    }
    return static_cast<long long>(changed);
}

}  // namespace tessiva
