#pragma once
// Timing a benchmark against its floor: the least the same result could
// cost on this machine (writing its bytes), measured in the same run and
// printed beside the figure as floor_ms or floor_us and x_floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace tessiva::bench {

inline double milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Best of a few runs of `work`, in milliseconds.
template <class Work>
double best_of(int runs, Work&& work) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, milliseconds(std::chrono::steady_clock::now() - start));
    }
    return best;
}

// Times the loop itself, so the figure and its floor can be set side by
// side; the floor is shown in milliseconds or, for kMicrosecond, in
// microseconds.
template <class Body>
void timed_against_floor(benchmark::State& state, double floor_ms, Body&& body,
                         benchmark::TimeUnit unit = benchmark::kMillisecond) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) body();
    const double per_step = milliseconds(std::chrono::steady_clock::now() - start) / static_cast<double>(state.iterations());
    if (unit == benchmark::kMicrosecond)
        state.counters["floor_us"] = floor_ms * 1000;
    else
        state.counters["floor_ms"] = floor_ms;
    state.counters["x_floor"] = per_step / floor_ms;
}

// A memset of n bytes into a buffer already touched: the least any picture
// of n bytes can cost.
inline double memset_floor(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes, 1);
    return best_of(20, [&] {
        std::memset(buffer.data(), 0x5a, bytes);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    });
}

}  // namespace tessiva::bench
