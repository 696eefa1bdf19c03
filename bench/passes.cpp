// Cost of the pass search against the length of its window: 1, 3, 12 and
// 120 months of a low orbit, a geostationary one and a 12-hour eccentric
// (resonant) one, seen from one observer, through the host library's
// search with libOrv_tle loaded by file name. The counters give the
// seconds of computing per day of window (flat when the cost is in
// proportion to the window), the passes found, and the peak of the heap
// the search holds at once above what it returns (flat when the scratch
// memory does not grow with the window).
//
// A figure to read, not a test: nothing is checked against a limit.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "frames/passes.h"
#include "pass_orbits.h"

namespace {

std::atomic<std::size_t> g_live{0}, g_peak{0};

void note_allocation(void* p)
{
    const std::size_t live = g_live += malloc_usable_size(p);
    std::size_t peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
}

}  // namespace

// Every allocation of the process, the host library's included, is counted.
void* operator new(std::size_t size)
{
    void* p = std::malloc(size != 0 ? size : 1);
    if (p == nullptr) throw std::bad_alloc();
    note_allocation(p);
    return p;
}

void operator delete(void* p) noexcept
{
    if (p == nullptr) return;
    g_live -= malloc_usable_size(p);
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

const PassOrbits& fixture()
{
    static const PassOrbits f(40.0, 90.0, 100.0);
    return f;
}

void search_passes(benchmark::State& state, std::size_t which)
{
    const PassOrbits& f = fixture();
    if (f.sets.size() != 3) {
        state.SkipWithError(("no sets: " + f.error).c_str());
        return;
    }
    const double days = 30.4375 * static_cast<double>(state.range(0));
    PassSearch search;
    search.fn = &f.fn;
    search.observer = f.observer;
    search.start = {28113, 21600.0};  // the sets' epoch
    search.stop = normalised(search.start.day, search.start.second + days * 86400.0);
    std::vector<Pass> passes;
    StateLoss loss;
    std::string error;
    std::size_t scratch = 0;
    for (auto _ : state) {
        passes = std::vector<Pass>();
        const std::size_t before = g_live.load();
        g_peak = before;
        if (!find_passes(search, f.sets[which], passes, loss, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const std::size_t returned = passes.capacity() * sizeof(Pass);
        scratch = g_peak.load() - before - std::min(returned, g_peak.load() - before);
    }
    state.counters["days"] = days;
    state.counters["passes"] = static_cast<double>(passes.size());
    state.counters["s_per_day"] = benchmark::Counter(
        days, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_scratch_MiB"] = static_cast<double>(scratch) / (1024.0 * 1024.0);
}

void BM_PassesLow(benchmark::State& state) { search_passes(state, 0); }
void BM_PassesGeostationary(benchmark::State& state) { search_passes(state, 1); }
void BM_PassesTwelveHourEccentric(benchmark::State& state) { search_passes(state, 2); }

// Months of window; one search each, the longest taking seconds.
#define ORV_PASS_WINDOWS ->Arg(1)->Arg(3)->Arg(12)->Arg(120)->Iterations(1)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_PassesLow) ORV_PASS_WINDOWS;
BENCHMARK(BM_PassesGeostationary) ORV_PASS_WINDOWS;
BENCHMARK(BM_PassesTwelveHourEccentric) ORV_PASS_WINDOWS;

}  // namespace

BENCHMARK_MAIN();
