// Cost of large times in the resonance integrator, through the export: one
// point at time T from epoch, for a half-day and a one-day resonant set.
// The integrator takes |T| / 720 min steps; the counters give the steps per
// second and the seconds of |T| covered per second of computing.
#include "orbit_sets.h"
#include "orv_library.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

void propagate_once(benchmark::State& state, const OrbitSet& s)
{
    const OrvLibrary& lib = orv_library();
    if (lib.sgp4 == nullptr) {
        state.SkipWithError("library not loaded");
        return;
    }
    const double t = static_cast<double>(state.range(0));
    const int32_t init_mode = 1, gravity = 72, mode = 1, count = 1;
    double pos[3], vel[3], el[6];
    int32_t ps, status;
    for (auto _ : state) {
        lib.sgp4(&init_mode, &s.epoch, &s.ecc, &s.incl, &s.argp, &s.raan, &s.mean_anomaly,
                 &s.mean_motion, &s.bstar, &gravity, &mode, &t, &count, pos, vel, el, &ps, &status);
        benchmark::DoNotOptimize(pos);
    }
    const double steps = static_cast<double>(static_cast<int64_t>(t / 60.0 / 720.0));
    state.counters["steps"] = steps;
    state.counters["steps_per_s"] = benchmark::Counter(steps, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["t_s_per_s"] = benchmark::Counter(t, benchmark::Counter::kIsIterationInvariantRate);
}

const OrbitSet& find(const char* name)
{
    for (const OrbitSet& s : k_orbits)
        if (std::string(s.name) == name) return s;
    std::fprintf(stderr, "no set %s\n", name);
    return k_orbits[0];
}

void BM_HalfDayResonance(benchmark::State& state) { propagate_once(state, find("half_day_resonant")); }
void BM_OneDayResonance(benchmark::State& state) { propagate_once(state, find("geostationary")); }

// 1 day, 10^6 s, 10^8 s (about 3 years) and 10^9 s (about 32 years).
BENCHMARK(BM_HalfDayResonance)->Arg(86400)->Arg(1000000)->Arg(100000000)->Arg(1000000000);
BENCHMARK(BM_OneDayResonance)->Arg(86400)->Arg(1000000)->Arg(100000000)->Arg(1000000000);

}  // namespace

BENCHMARK_MAIN();
