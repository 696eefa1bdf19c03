// Conjunction screening of a generated catalogue shaped like the public one
// (tests/command/screening_catalogue.h), through the host library: the wall
// time of each stage, the events found and the peak memory of the process.
//
//   orv_tle_conjunctions_bench [--benchmark_filter=...]
//
// Each benchmark screens n sets all against all at 5 km over one day (or
// seven, or an hour) from 2026-12-21T00:00Z on every processor the process
// may use; its counters are the stages' wall seconds, the counts of kept
// steps, runs, events and stopped sets, the processor seconds of all its
// threads, and the process's peak memory so far (the benchmarks run in
// order of size).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/resource.h>
#endif

#include "propagate/library_loader.h"
#include "read/read_element_sets.h"
#include "screen/conjunctions.h"
#include "screening_catalogue.h"

namespace {

const OrvFunctions& library()
{
    static OrvFunctions fn;
    static bool loaded = [] {
        std::string path, error;
        return load_orv_library(ORV_TLE_LIBRARY_PATH, fn, path, error);
    }();
    if (!loaded) std::abort();
    return fn;
}

std::vector<ElementSet> catalogue(int n)
{
    const std::string text = screening_json(public_catalogue(n));
    InputSource in(text);
    ElementSetList list;
    std::string failure;
    read_element_sets(in, "public", false, InputFormat::json, false, list, failure);
    return list.sets;
}

// Processor seconds of every thread of the process so far.
double processor_seconds()
{
#if defined(__linux__)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
#else
    return 0.0;
#endif
}

double peak_megabytes()
{
#if defined(__linux__)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
#else
    return 0.0;
#endif
}

void screen(benchmark::State& state, int sets, double days, double threshold)
{
    const std::vector<ElementSet> list = catalogue(sets);
    ScreeningRequest request;
    request.start = {k_screening_day, 0.0};
    request.duration = days * 86400.0;
    request.threshold = threshold;
    Screening result;
    std::string error;
    const double processor_before = processor_seconds();
    for (auto _ : state) {
        if (!screen_conjunctions(library(), list, nullptr, request, result, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["processor_s"] = processor_seconds() - processor_before;
    state.counters["sampling_s"] = result.cost.sampling;
    state.counters["filtering_s"] = result.cost.filtering;
    state.counters["refining_s"] = result.cost.refining;
    state.counters["candidates"] = static_cast<double>(result.cost.candidates);
    state.counters["spans"] = static_cast<double>(result.cost.spans);
    state.counters["events"] = static_cast<double>(result.events.size());
    state.counters["stops"] = static_cast<double>(result.stops.size());
    state.counters["peak_MB"] = peak_megabytes();
}

}  // namespace

// A short run that scripts/stages/bench.sh makes, to show that it runs.
BENCHMARK_CAPTURE(screen, sets_1000_1_hour_5km, 1000, 1.0 / 24.0, 5000.0)
    ->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(screen, sets_10000_1_day_5km, 10000, 1.0, 5000.0)
    ->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(screen, sets_30000_1_day_5km, 30000, 1.0, 5000.0)
    ->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(screen, sets_60000_1_day_5km, 60000, 1.0, 5000.0)
    ->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(screen, sets_30000_7_days_5km, 30000, 7.0, 5000.0)
    ->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
