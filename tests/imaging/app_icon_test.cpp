/*
 * Checks sample pixels of icon(), then takes the bytes of ico_bytes() apart by hand: directory,
 * bitmap entries, masks and the PNG at the end. Directory entry i starts at byte 6 + 16 * i; le16
 * and le32 read its fields, and its offset and length lead to the picture data. icon() is the
 * reference for stored pixels, and ico_bytes() is the reference for what write_ico leaves on disk.
 */
#include "imaging/pictures/app_icon.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/common/errors.h"
#include "imaging/png_reader.h"

namespace tessiva {
namespace {

// Low byte first: 0x28 0x00 reads as 40. The index is unchecked, so at + 1 must lie inside b (at +
// 3 for le32).
std::uint32_t le16(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }

TEST(AppIcon, SizeIsTheIntegerPartAndAtLeastOne) {
    // 36.7 giving 36 tells truncation from rounding; 0.9 truncates to 0 and is then raised to 1,
    // as is -3.
    const std::vector<std::pair<double, int>> cases = {{0, 1}, {0.9, 1}, {-3, 1}, {36.7, 36}, {16, 16}};
    for (auto [argument, side] : cases) {
        const Image image = icon(argument);
        EXPECT_EQ(image.width(), side) << argument;
        EXPECT_EQ(image.height(), side) << argument;
    }
    // Too large a size is refused, not clamped.
    EXPECT_THROW(icon(5000), std::invalid_argument);
}

TEST(AppIcon, CornersTransparentTileBlackFramesWhiteCentresBlack) {
    for (int size : {32, 64, 256, 512}) {
        SCOPED_TRACE(size);
        const Image image = icon(size);
        const int last = size - 1;
        // Lanczos rings a little into the cut corners of strongly reduced
        // sizes; the icon file clears them (tested below).
        for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}}) EXPECT_LE(image.at(x, y).a, 8);
        // Sample points are given on a 64-unit grid, with u pixels to the unit. At size 32, u is
        // 0.5 and unit 17.5 becomes 8.75, which the cast cuts to pixel 8.
        const double u = size / 64.0;
        auto at = [&](double ux, double uy) { return image.at(static_cast<int>(ux * u), static_cast<int>(uy * u)); };
        // The tile between the frames (the gutter) and at the outer margin.
        EXPECT_EQ(at(32, 32), Rgba(0, 0, 0, 255));
        EXPECT_EQ(at(3, 32), Rgba(0, 0, 0, 255));
        // Top-left corners of the four frames. A frame is 22 units wide (5.5 pixels at size 16),
        // so the first ends at 29 and the next starts at 35; the gutter sample at 32 lies midway.
        for (auto [fx, fy] : {std::pair{7, 7}, {35, 7}, {7, 35}, {35, 35}}) {
            EXPECT_EQ(at(fx + 3, fy + 11), Rgba(255, 255, 255, 255));  // frame, left of the centre square
            EXPECT_EQ(at(fx + 10.5, fy + 10.5), Rgba(0, 0, 0, 255));   // the centre square
        }
    }
}

TEST(AppIcon, SixteenPixelIconStillShowsTheFourFrames) {
    const Image image = icon(16);
    // Each frame is 5.5 pixels wide at this size; its edge pixels stay bright.
    EXPECT_GT(image.at(2, 4).r, 150);
    // The point opposite (2, 4) through the centre, 15 - 2 and 15 - 4, so it falls in the
    // bottom-right frame.
    EXPECT_GT(image.at(13, 11).r, 150);
    EXPECT_LT(image.at(8, 8).r, 100);  // the gutter
}

TEST(IconFile, DirectoryAndEntriesFollowTheLayout) {
    const auto bytes = ico_bytes();
    // 6 header bytes and ten entries of 16 make 166. Without this much data the directory reads
    // below would run past the end.
    ASSERT_GT(bytes.size(), 166u);
    EXPECT_EQ(le16(bytes, 0), 0u);
    EXPECT_EQ(le16(bytes, 2), 1u);
    EXPECT_EQ(le16(bytes, 4), 10u);
    // The first picture follows the directory directly. Adding each length gives the next expected
    // offset, so a gap or an overlap between pictures fails here.
    std::uint32_t expected_offset = 166;
    for (std::size_t i = 0; i < ICON_SIZES.size(); ++i) {
        SCOPED_TRACE(ICON_SIZES[i]);
        const std::size_t e = 6 + 16 * i;
        const int size = ICON_SIZES[i];
        // The side is a single byte, which cannot hold 256; that size is stored as 0.
        EXPECT_EQ(bytes[e], size % 256);
        EXPECT_EQ(bytes[e + 1], size % 256);
        EXPECT_EQ(bytes[e + 2], 0);
        EXPECT_EQ(bytes[e + 3], 0);
        EXPECT_EQ(le16(bytes, e + 4), 1u);
        EXPECT_EQ(le16(bytes, e + 6), 32u);
        const std::uint32_t length = le32(bytes, e + 8);
        EXPECT_EQ(le32(bytes, e + 12), expected_offset);
        // The 256 entry holds a PNG, so it has no bitmap header or mask to check.
        if (size != 256) {
            // One bit per pixel, rows padded to 4 bytes: size 16 gives 47 / 32 * 4 = 4, size 48
            // gives 79 / 32 * 4 = 8.
            const std::uint32_t mask_stride = (size + 31) / 32 * 4;
            EXPECT_EQ(length, 40 + size * size * 4 + mask_stride * size);
            const std::size_t h = expected_offset;
            EXPECT_EQ(le32(bytes, h), 40u);
            EXPECT_EQ(le32(bytes, h + 4), static_cast<std::uint32_t>(size));
            // The header's height counts the colour rows and the mask rows together: 32 for a
            // 16-pixel icon.
            EXPECT_EQ(le32(bytes, h + 8), static_cast<std::uint32_t>(2 * size));
            EXPECT_EQ(le16(bytes, h + 12), 1u);
            EXPECT_EQ(le16(bytes, h + 14), 32u);
            EXPECT_EQ(le32(bytes, h + 16), 0u);
            EXPECT_EQ(le32(bytes, h + 20), length - 40);
            for (std::size_t k = 24; k < 40; k += 4) EXPECT_EQ(le32(bytes, h + k), 0u);
        }
        expected_offset += length;
    }
    // The last picture must end exactly where the file does.
    EXPECT_EQ(expected_offset, bytes.size());
    // Worked by hand, independent of the formula above: 40 + 1024 + 64 = 1128 for 16 pixels, and
    // 40 + 65536 + 2048 = 67624 for 128.
    EXPECT_EQ(le32(bytes, 6 + 16 * 0 + 8), 1128u);
    EXPECT_EQ(le32(bytes, 6 + 16 * 8 + 8), 67624u);
}

TEST(IconFile, EveryBitmapEntryHasTransparentCornersAndMaskBits) {
    const auto bytes = ico_bytes();
    // Stops before the last entry, whose PNG data has no pixels or mask at these offsets.
    for (std::size_t i = 0; i + 1 < ICON_SIZES.size(); ++i) {
        const int size = ICON_SIZES[i];
        SCOPED_TRACE(size);
        const std::size_t pixels = le32(bytes, 6 + 16 * i + 12) + 40;
        const std::size_t mask = pixels + static_cast<std::size_t>(size) * size * 4;
        const std::size_t stride = (size + 31) / 32 * 4;
        for (int row : {0, size - 1}) {
            for (int x : {0, size - 1}) {
                EXPECT_EQ(bytes[pixels + (static_cast<std::size_t>(row) * size + x) * 4 + 3], 0);
                // The highest bit is the leftmost pixel: x = 0 tests 0x80 of byte 0, x = 15 tests
                // 0x01 of byte 1. A set bit means transparent.
                EXPECT_TRUE(bytes[mask + row * stride + x / 8] & (128 >> (x % 8)));
            }
            EXPECT_FALSE(bytes[mask + (size / 2) * stride + (size / 2) / 8] & (128 >> ((size / 2) % 8)));
        }
    }
}

TEST(IconFile, SixteenPixelEntryIsBottomUpWithMatchingMask) {
    const auto bytes = ico_bytes();
    const std::size_t start = le32(bytes, 6 + 12);
    const Image expected = icon(16);
    // Pixel data: first stored row is the picture's bottom row, BGRA, straight alpha.
    const std::size_t pixels = start + 40;
    const Rgba mid = expected.at(3, 15 - 2);  // picture row 13 is stored third
    const std::size_t p = pixels + (2 * 16 + 3) * 4;
    EXPECT_EQ(bytes[p], mid.b);
    EXPECT_EQ(bytes[p + 1], mid.g);
    EXPECT_EQ(bytes[p + 2], mid.r);
    EXPECT_EQ(bytes[p + 3], mid.a);
    // Extreme corners are forced transparent.
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(bytes[pixels + k], 0);
    const std::size_t mask = pixels + 16 * 16 * 4;
    EXPECT_EQ(bytes[mask] & 0x80, 0x80);  // bottom-left corner transparent
    for (int row = 0; row < 16; ++row) {
        const int y = 15 - row;
        for (int x = 0; x < 16; ++x) {
            const std::uint8_t alpha = bytes[pixels + (row * 16 + x) * 4 + 3];
            const bool bit = bytes[mask + row * 4 + x / 8] & (128 >> (x % 8));
            // The bit is set only for alpha 0; a pixel with alpha 1 must have it clear.
            EXPECT_EQ(bit, alpha == 0) << x << "," << y;
        }
        EXPECT_EQ(bytes[mask + row * 4 + 2], 0);  // spare bytes of the 4-byte row
        EXPECT_EQ(bytes[mask + row * 4 + 3], 0);
    }
}

TEST(IconFile, LargestEntryIsAPngOfTheFrame) {
    const auto bytes = ico_bytes();
    const std::size_t e = 6 + 16 * 9;
    EXPECT_EQ(bytes[e], 0);
    EXPECT_EQ(bytes[e + 1], 0);
    const std::size_t start = le32(bytes, e + 12), length = le32(bytes, e + 8);
    // The PNG is the last picture, so the copy below may run to the end of the bytes.
    ASSERT_EQ(start + length, bytes.size());
    const std::vector<std::uint8_t> png(bytes.begin() + start, bytes.end());
    const auto decoded = testing::decode_png(png);
    EXPECT_EQ(decoded.width, 256);
    // Type 6 is colour with alpha, which the four bytes per pixel in the indices below depend on.
    EXPECT_EQ(decoded.color_type, 6);
    const Image expected = icon(256);
    EXPECT_EQ(decoded.pixels[(128 * 256 + 128) * 4 + 3], expected.at(128, 128).a);
    // Exactly 0 here, where icon(256) itself may leave an alpha of up to 8.
    EXPECT_EQ(decoded.pixels[(255 * 256 + 255) * 4 + 3], 0);
}

TEST(IconFile, WriteReplacesTheFileAndReportsFailures) {
    const auto path = std::filesystem::temp_directory_path() / "tessiva-icon-test.ico";
    {
        std::ofstream old(path, std::ios::binary);
        old << std::string(300000, 'x');  // longer than the icon: must not leave a tail
    }
    write_ico(path);
    // A second call, so the comparison also relies on ico_bytes() giving the same bytes each time.
    const auto expected = ico_bytes();
    EXPECT_EQ(std::filesystem::file_size(path), expected.size());
    std::vector<std::uint8_t> written;
    {
        std::ifstream in(path, std::ios::binary);  // closed before the removal (Windows refuses open files)
        written.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(written, expected);
    std::filesystem::remove(path);

    // Two levels of folders are absent; write_ico must report that and not create them.
    const auto missing = std::filesystem::temp_directory_path() / "tessiva-no-such-folder" / "x" / "tessiva.ico";
    EXPECT_THROW(write_ico(missing), OsError);
}

}  // namespace
}  // namespace tessiva
