// The shared 32-bit DIB section: GDI drawing through its device context and
// the program's own reads and writes meet in the same pixels, and moving it
// hands the bitmap over without a copy.
#include <gtest/gtest.h>

#include <windows.h>

#include <utility>

#include "win/common/dib_section.h"

namespace tessiva {
namespace {

TEST(DibSection, GdiAndThePixelPointerShareTheTopDownPixels) {
    DibSection dib(4, 3);
    ASSERT_EQ(dib.width(), 4);
    ASSERT_EQ(dib.height(), 3);
    ASSERT_NE(dib.pixels(), nullptr);
    std::fill_n(dib.pixels(), 12, 0u);
    // GDI writes at (3, 2); the word is the last one: rows top first.
    ASSERT_NE(SetPixel(dib.dc(), 3, 2, RGB(0x12, 0x34, 0x56)), CLR_INVALID);
    GdiFlush();
    EXPECT_EQ(dib.pixels()[11] & 0xFFFFFFu, 0x123456u);
    EXPECT_EQ(dib.pixels()[0], 0u);
    // And the program's writes reach GDI: 0x..RRGGBB.
    dib.pixels()[1] = 0xFFABCDEFu;
    EXPECT_EQ(GetPixel(dib.dc(), 1, 0), RGB(0xAB, 0xCD, 0xEF));
}

TEST(DibSection, MovingKeepsThePixelsAndEmptiesTheSource) {
    DibSection first(2, 2);
    first.pixels()[3] = 0xFF010203u;
    std::uint32_t* bits = first.pixels();
    DibSection second(std::move(first));
    EXPECT_EQ(second.pixels(), bits);
    EXPECT_EQ(second.width(), 2);
    EXPECT_EQ(GetPixel(second.dc(), 1, 1), RGB(1, 2, 3));
    EXPECT_EQ(first.pixels(), nullptr);
    EXPECT_EQ(first.dc(), nullptr);
    DibSection third(1, 1);
    third = std::move(second);
    EXPECT_EQ(third.pixels(), bits);
    EXPECT_EQ(third.height(), 2);
    EXPECT_EQ(GetPixel(third.dc(), 1, 1), RGB(1, 2, 3));
}

TEST(DibSection, ASizeBelowOnePixelBecomesOnePixel) {
    DibSection dib(0, -5);
    EXPECT_EQ(dib.width(), 1);
    EXPECT_EQ(dib.height(), 1);
    EXPECT_NE(dib.pixels(), nullptr);
}

}  // namespace
}  // namespace tessiva
