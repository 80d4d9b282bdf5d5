#pragma once
// Filling runs of equal 4-byte pixels. Blocks of 16 pixels copied whole
// become wide stores; a picture far larger than the caches is better written
// with streaming stores, which skip reading each line before it is
// overwritten (half the memory traffic of plain stores).

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessiva {

// From this many bytes a picture is written with streaming stores: beyond
// the last-level cache of most machines, so nothing of it would stay cached
// for the push that reads it next anyway.
inline constexpr std::size_t kStreamingFillBytes = std::size_t{24} << 20;

// Sets count pixels of 4 bytes at out to `pixel` (its 4 bytes in memory
// order). With `streaming`, call end_streaming_fill on the same thread before
// another thread reads what was written.
inline void fill_pixel_bytes(std::uint8_t* out, std::size_t count, const std::uint8_t (&pixel)[4], bool streaming) {
    std::size_t x = 0;
#if defined(__SSE2__)
    if (streaming && count >= 16) {
        // Plain stores up to the first 16-byte boundary (rows start on 4-byte ones).
        for (; x < count && reinterpret_cast<std::uintptr_t>(out + 4 * x) % 16 != 0; ++x)
            std::memcpy(out + 4 * x, pixel, 4);
        int word;
        std::memcpy(&word, pixel, 4);
        const __m128i four = _mm_set1_epi32(word);
        for (; x + 4 <= count; x += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(out + 4 * x), four);
    }
#else
    (void)streaming;
#endif
    std::array<std::uint8_t, 64> block;
    for (std::size_t k = 0; k < block.size(); ++k) block[k] = pixel[k % 4];
    for (; x + 16 <= count; x += 16) std::memcpy(out + 4 * x, block.data(), block.size());
    for (; x < count; ++x) std::memcpy(out + 4 * x, pixel, 4);
}

// Orders this thread's streaming stores before whatever it does next.
inline void end_streaming_fill() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

}  // namespace tessiva
