/*
 * Checks the PNG encoder by decoding its output with the tests' own reader and comparing the
 * pixels, for colour and for grey pictures. A further test compares the premultiplied
 * blue-green-red-alpha bytes with values worked out by hand.
 */
#include "imaging/raster/png.h"

#include <gtest/gtest.h>

#include <cstring>

#include "imaging/raster/layered_bgra.h"
#include "imaging/png_reader.h"

namespace tessiva {
namespace {

// Each channel follows its own formula, so swapped channels or swapped axes would show up in the
// comparison.
Image gradient_image(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.at(x, y) = Rgba(static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 13),
                                  static_cast<std::uint8_t>((x * y) % 251), static_cast<std::uint8_t>(255 - x - y));
    return image;
}

TEST(Png, RgbaRoundTripsThroughInflate) {
    const Image image = gradient_image(37, 19);
    const auto decoded = testing::decode_png(encode_png(image));
    EXPECT_EQ(decoded.width, 37);
    EXPECT_EQ(decoded.height, 19);
    EXPECT_EQ(decoded.color_type, 6);
    EXPECT_EQ(decoded.bit_depth, 8);
    EXPECT_EQ(decoded.chunk_types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    // The sizes must agree before memcmp reads both buffers. The comparison relies on a pixel
    // being four bytes in the order red, green, blue, alpha.
    ASSERT_EQ(decoded.pixels.size(), image.pixels().size() * 4);
    EXPECT_EQ(std::memcmp(decoded.pixels.data(), image.pixels().data(), decoded.pixels.size()), 0);
}

TEST(Png, GreyRoundTripsThroughInflate) {
    Mask mask(5, 300);
    // The value wraps at 256, so the grey picture takes in the whole range of a byte.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 5; ++x) mask.at(x, y) = static_cast<std::uint8_t>(y + x * 40);
    const auto decoded = testing::decode_png(encode_png(mask));
    EXPECT_EQ(decoded.color_type, 0);
    EXPECT_EQ(decoded.width, 5);
    EXPECT_EQ(decoded.height, 300);
    EXPECT_EQ(decoded.pixels, mask.pixels());
}

TEST(Png, OnePixelImage) {
    const Image image(1, 1, Rgba(1, 2, 3, 4));
    const auto decoded = testing::decode_png(encode_png(image));
    EXPECT_EQ(decoded.pixels, (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST(Png, EmptyImageIsRefused) {
    EXPECT_THROW(encode_png(Image()), std::invalid_argument);
}

TEST(LayeredBgra, PremultipliesAndSwapsToBlueGreenRedAlpha) {
    Image image(3, 2);
    image.at(0, 0) = Rgba(255, 0, 0, 128);
    image.at(1, 0) = Rgba(10, 20, 30, 255);
    // With alpha 0 the colour is lost, and all four bytes become 0.
    image.at(2, 0) = Rgba(200, 100, 50, 0);
    // The smallest alpha above 0: 255 * 1 / 255 = 1 in each channel.
    image.at(0, 1) = Rgba(255, 255, 255, 1);
    // Pixel 1, 1 is left unset and is expected as four zero bytes.
    image.at(2, 1) = Rgba(101, 0, 0, 254);
    const auto bytes = premultiplied_bgra(image);
    ASSERT_EQ(bytes.size(), 24u);
    const std::vector<std::uint8_t> expected = {
        0, 0, 128, 128,  30, 20, 10, 255,  0, 0, 0, 0,     // top row first
        1, 1, 1, 1,      0, 0, 0, 0,       0, 0, 100, 254  // 101 * 254 / 255 = 100.6, rounded down
    };
    EXPECT_EQ(bytes, expected);
}

}  // namespace
}  // namespace tessiva
