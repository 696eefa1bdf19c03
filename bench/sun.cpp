// Cost of the Sun and of the search for the parts of passes seen: the
// Sun's TEME position at instants a second apart (as a search or a grid of
// rows asks for them) and scattered over years (each its own ephemeris
// evaluation), and the visible-pass search (nautical twilight, over Paris)
// of a low orbit, a geostationary one and a 12-hour eccentric one for 1
// and 12 months, through the host library's C++ side with libOrv_tle
// loaded by file name. The counters give the microseconds per Sun and the
// seconds of computing per day of window, with the passes and parts found.
//
// A figure to read, not a test: nothing is checked against a limit.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frames/passes.h"
#include "frames/sun.h"
#include "frames/visible_passes.h"
#include "orv_tle_sun.h"
#include "pass_orbits.h"

namespace {

void sun_positions(benchmark::State& state, double spacing)
{
    SunEphemeris ephemeris;
    double r[3], sum = 0.0;
    std::int64_t k = 0;
    for (auto _ : state) {
        ephemeris.position(Frame::teme, normalised(28113, 21600.0 + spacing * static_cast<double>(k++)),
                           EopValues{}, r);
        sum += r[0];
    }
    benchmark::DoNotOptimize(sum);
    state.counters["us_per_sun"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 1e-6,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SunSecondsApart(benchmark::State& state) { sun_positions(state, 1.0); }
void BM_SunDaysApart(benchmark::State& state) { sun_positions(state, 86400.0 * 3.7); }
BENCHMARK(BM_SunSecondsApart);
BENCHMARK(BM_SunDaysApart);

void search_visible(benchmark::State& state, std::size_t which)
{
    static const PassOrbits f(48.85, 2.35, 35.0);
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
    std::vector<VisiblePart> parts;
    StateLoss loss;
    std::string error;
    for (auto _ : state) {
        if (!find_passes(search, f.sets[which], passes, loss, error) ||
            !find_visible_parts(search, f.sets[which], passes, ORV_TOOLS_TWILIGHT_NAUTICAL, parts,
                                error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["passes"] = static_cast<double>(passes.size());
    state.counters["parts"] = static_cast<double>(parts.size());
    state.counters["s_per_day"] = benchmark::Counter(
        days, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_VisibleLow(benchmark::State& state) { search_visible(state, 0); }
void BM_VisibleGeostationary(benchmark::State& state) { search_visible(state, 1); }
void BM_VisibleTwelveHourEccentric(benchmark::State& state) { search_visible(state, 2); }

#define ORV_VISIBLE_WINDOWS ->Arg(1)->Arg(12)->Iterations(1)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_VisibleLow) ORV_VISIBLE_WINDOWS;
BENCHMARK(BM_VisibleGeostationary) ORV_VISIBLE_WINDOWS;
BENCHMARK(BM_VisibleTwelveHourEccentric) ORV_VISIBLE_WINDOWS;

}  // namespace

BENCHMARK_MAIN();
