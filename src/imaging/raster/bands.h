#pragma once
// Work over the rows of a large picture split into bands of rows, the first
// band on the calling thread and each other on a thread of its own. Writing
// a display-sized picture is bound by memory bandwidth and, for memory just
// allocated, by page faults; several cores take both faster than one.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

namespace tessiva {

// A band is worth a thread from this many pixels on.
inline constexpr std::size_t kPixelsPerBand = std::size_t{1} << 19;
inline constexpr std::size_t kMostBands = 4;

inline int band_count(std::size_t pixels) {
    const std::size_t wanted = pixels / kPixelsPerBand;
    // The cores are asked only when there is a choice: the question costs
    // about 50 us under some systems, more than a small picture's writing.
    if (wanted < 2) return 1;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<int>(std::clamp<std::size_t>(wanted, 1, std::min(kMostBands, cores)));
}

// Calls rows(first, last) for bands [first, last) covering [0, height) once
// each. Exceptions of any band reach the caller after every band has ended.
template <class Rows>
void in_bands(int height, std::size_t pixels, const Rows& rows) {
    const int bands = std::min(band_count(pixels), std::max(1, height));
    std::vector<std::future<void>> others;
    others.reserve(static_cast<std::size_t>(bands));
    for (int b = 1; b < bands; ++b) {
        const int first = height * b / bands, last = height * (b + 1) / bands;
        try {
            others.push_back(std::async(std::launch::async, [&rows, first, last] { rows(first, last); }));
        } catch (const std::system_error&) {
            rows(first, last);  // no thread to be had: this one does it
        }
    }
    std::exception_ptr failure;
    try {
        rows(0, height / bands);
    } catch (...) {
        failure = std::current_exception();
    }
    for (auto& band : others) {
        try {
            band.get();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace tessiva
