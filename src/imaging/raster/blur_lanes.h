#pragma once
// The blur's lanes: kLanes signals stored position-major ([position][lane]),
// so the filters' inner loops run across lanes and vectorise; the values at
// one position as one LaneSet; and the moves of rows in and out of lanes and
// back to bytes. On x86 the moves go 4 x 4 floats at a time through SSE2
// registers (every x64 processor has it); elsewhere one float at a time.

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define TESSIVA_BLUR_SSE2 1
#endif

#include "imaging/raster/rounding.h"

namespace tessiva {

inline constexpr int kLanes = 16;
static_assert(kLanes == 16, "load_byte_lanes converts one 16-byte load");

// The kLanes values at one position as one value, so that running sums stay
// in registers: quads of floats, which every processor we build for holds in
// one vector register. Arithmetic on it is lane by lane, in the order
// written, as with single floats.
typedef float Quad __attribute__((vector_size(4 * sizeof(float))));

struct LaneSet {
    Quad quad[kLanes / 4];
};

#define TESSIVA_LANE_OP(op)                                              \
    inline LaneSet operator op(LaneSet a, const LaneSet& b) {             \
        for (int i = 0; i < kLanes / 4; ++i) a.quad[i] = a.quad[i] op b.quad[i]; \
        return a;                                                        \
    }
TESSIVA_LANE_OP(+)
TESSIVA_LANE_OP(-)
#undef TESSIVA_LANE_OP

inline LaneSet operator*(float f, LaneSet a) {
    for (int i = 0; i < kLanes / 4; ++i) a.quad[i] = f * a.quad[i];
    return a;
}
inline LaneSet operator*(LaneSet a, float f) {
    for (int i = 0; i < kLanes / 4; ++i) a.quad[i] = a.quad[i] * f;
    return a;
}
inline LaneSet& operator+=(LaneSet& a, const LaneSet& b) { return a = a + b; }

// Quad by quad, so that the compiler keeps each in a register.
inline LaneSet load_lanes(const float* from) {
    LaneSet v;
    for (int i = 0; i < kLanes / 4; ++i) __builtin_memcpy(&v.quad[i], from + 4 * i, sizeof(Quad));
    return v;
}

inline void store_lanes(float* to, const LaneSet& v) {
    for (int i = 0; i < kLanes / 4; ++i) __builtin_memcpy(to + 4 * i, &v.quad[i], sizeof(Quad));
}

// kLanes bytes from consecutive pixels, as floats.
inline LaneSet load_byte_lanes(const std::uint8_t* from) {
    LaneSet v;
#ifdef TESSIVA_BLUR_SSE2
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), zero = _mm_setzero_si128();
    const __m128i low = _mm_unpacklo_epi8(bytes, zero), high = _mm_unpackhi_epi8(bytes, zero);
    const __m128i words[4] = {_mm_unpacklo_epi16(low, zero), _mm_unpackhi_epi16(low, zero),
                              _mm_unpacklo_epi16(high, zero), _mm_unpackhi_epi16(high, zero)};
    for (int i = 0; i < 4; ++i) v.quad[i] = reinterpret_cast<Quad>(_mm_cvtepi32_ps(words[i]));
#else
    for (int l = 0; l < kLanes; ++l) v.quad[l / 4][l % 4] = from[l];
#endif
    return v;
}

// lanes[x * kLanes + l] = rows[l][x] for x < count.
inline void interleave(const float* const* rows, int count, float* lanes) {
    int x = 0;
#ifdef TESSIVA_BLUR_SSE2
    for (; x + 4 <= count; x += 4) {
        float* out = lanes + static_cast<std::size_t>(x) * kLanes;
        for (int l = 0; l < kLanes; l += 4) {
            __m128 a = _mm_loadu_ps(rows[l] + x), b = _mm_loadu_ps(rows[l + 1] + x);
            __m128 c = _mm_loadu_ps(rows[l + 2] + x), d = _mm_loadu_ps(rows[l + 3] + x);
            _MM_TRANSPOSE4_PS(a, b, c, d);
            _mm_storeu_ps(out + l, a);
            _mm_storeu_ps(out + kLanes + l, b);
            _mm_storeu_ps(out + 2 * kLanes + l, c);
            _mm_storeu_ps(out + 3 * kLanes + l, d);
        }
    }
#endif
    for (; x < count; ++x)
        for (int l = 0; l < kLanes; ++l) lanes[static_cast<std::size_t>(x) * kLanes + l] = rows[l][x];
}

// lanes[x * kLanes + l] = rows[l][x] for x < kLanes: a square block.
inline void interleave_block(const float* const* rows, float* lanes) {
#ifdef TESSIVA_BLUR_SSE2
    for (int l = 0; l < kLanes; l += 4) {
        for (int x = 0; x < kLanes; x += 4) {
            __m128 a = _mm_loadu_ps(rows[l] + x), b = _mm_loadu_ps(rows[l + 1] + x);
            __m128 c = _mm_loadu_ps(rows[l + 2] + x), d = _mm_loadu_ps(rows[l + 3] + x);
            _MM_TRANSPOSE4_PS(a, b, c, d);
            float* out = lanes + static_cast<std::size_t>(x) * kLanes + l;
            _mm_storeu_ps(out, a);
            _mm_storeu_ps(out + kLanes, b);
            _mm_storeu_ps(out + 2 * kLanes, c);
            _mm_storeu_ps(out + 3 * kLanes, d);
        }
    }
#else
    for (int x = 0; x < kLanes; ++x)
        for (int l = 0; l < kLanes; ++l) lanes[x * kLanes + l] = rows[l][x];
#endif
}

// rows[l][x] = lanes[x * kLanes + l] for x < count.
inline void deinterleave(const float* lanes, int count, float* const* rows) {
    int x = 0;
#ifdef TESSIVA_BLUR_SSE2
    for (; x + 4 <= count; x += 4) {
        const float* in = lanes + static_cast<std::size_t>(x) * kLanes;
        for (int l = 0; l < kLanes; l += 4) {
            __m128 a = _mm_loadu_ps(in + l), b = _mm_loadu_ps(in + kLanes + l);
            __m128 c = _mm_loadu_ps(in + 2 * kLanes + l), d = _mm_loadu_ps(in + 3 * kLanes + l);
            _MM_TRANSPOSE4_PS(a, b, c, d);
            _mm_storeu_ps(rows[l] + x, a);
            _mm_storeu_ps(rows[l + 1] + x, b);
            _mm_storeu_ps(rows[l + 2] + x, c);
            _mm_storeu_ps(rows[l + 3] + x, d);
        }
    }
#endif
    for (; x < count; ++x)
        for (int l = 0; l < kLanes; ++l) rows[l][x] = lanes[static_cast<std::size_t>(x) * kLanes + l];
}

// out[x] = to_byte(in[x]) for x < count. The packing instructions saturate,
// which clamps to 0-255 exactly as to_byte does for any value a blur makes.
inline void floats_to_bytes(const float* in, int count, std::uint8_t* out) {
    int x = 0;
#ifdef TESSIVA_BLUR_SSE2
    const __m128 half = _mm_set1_ps(0.5f);
    for (; x + 16 <= count; x += 16) {
        const __m128i a = _mm_cvttps_epi32(_mm_add_ps(_mm_loadu_ps(in + x), half));
        const __m128i b = _mm_cvttps_epi32(_mm_add_ps(_mm_loadu_ps(in + x + 4), half));
        const __m128i c = _mm_cvttps_epi32(_mm_add_ps(_mm_loadu_ps(in + x + 8), half));
        const __m128i d = _mm_cvttps_epi32(_mm_add_ps(_mm_loadu_ps(in + x + 12), half));
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), bytes);
    }
#endif
    for (; x < count; ++x) out[x] = to_byte(in[x]);
}

// out[x] = to_byte(base[x] + factor * in[x]), or to_byte(factor * in[x])
// without a base, for x < count.
inline void scaled_to_bytes(const float* base, float factor, const float* in, int count, std::uint8_t* out) {
    int x = 0;
#ifdef TESSIVA_BLUR_SSE2
    const __m128 half = _mm_set1_ps(0.5f), scale = _mm_set1_ps(factor);
    auto value = [&](int at) {
        __m128 v = _mm_mul_ps(scale, _mm_loadu_ps(in + at));
        if (base != nullptr) v = _mm_add_ps(_mm_loadu_ps(base + at), v);
        return _mm_cvttps_epi32(_mm_add_ps(v, half));
    };
    for (; x + 16 <= count; x += 16) {
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(value(x), value(x + 4)),
                                               _mm_packs_epi32(value(x + 8), value(x + 12)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), bytes);
    }
#endif
    for (; x < count; ++x) out[x] = to_byte(base != nullptr ? base[x] + factor * in[x] : factor * in[x]);
}

}  // namespace tessiva
