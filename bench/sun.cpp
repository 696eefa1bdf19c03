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

#include "c_api/tools_handles.h"
#include "frames/look_angles.h"
#include "frames/passes.h"
#include "frames/sun.h"
#include "frames/visible_passes.h"
#include "orv_tle_sun.h"
#include "orv_tle_tools.h"
#include "propagate/library_loader.h"

namespace {

const char* const k_sets =
    "ORV-LEO 1\n"
    "1 90001U 26001A   26355.25000000  .00002182  00000-0  10270-3 0  9993\n"
    "2 90001  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391 12345\n"
    "ORV-GEO 4\n"
    "1 90004U 26004A   26355.25000000 -.00000150  00000-0  00000-0 0  9967\n"
    "2 90004   0.0500  95.0000 0002000 180.0000 270.0000  1.00272000  3212\n"
    "ORV-HEO 3\n"
    "1 90003U 26003A   26355.25000000  .00000120  00000-0  20000-4 0  9978\n"
    "2 90003  63.4000 300.0000 7000000 270.0000  10.0000  2.00600000  4560\n";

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

struct Fixture {
    OrvFunctions fn;
    std::vector<ElementSet> sets;
    Observer observer;
    std::string error;

    Fixture()
    {
        std::string loaded;
        if (!load_orv_library(ORV_TLE_LIBRARY_PATH, fn, loaded, error)) return;
        Orv_tools_sets* read = nullptr;
        char message[256] = "";
        const std::string text = k_sets;
        if (Orv_tools_read_text(text.data(), text.size(), "bench.tle", ORV_TOOLS_FORMAT_TLE, 1,
                                &read, message, sizeof message) != ORV_TOOLS_OK) {
            error = message;
            return;
        }
        sets = read->list.sets;
        Orv_tools_sets_free(read);
        Geodetic paris;
        paris.lat = 48.85 * 3.141592653589793 / 180.0;
        paris.lon = 2.35 * 3.141592653589793 / 180.0;
        paris.height = 35.0;
        make_observer(paris, observer);
    }
};

void search_visible(benchmark::State& state, std::size_t which)
{
    static const Fixture f;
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
