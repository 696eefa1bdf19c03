// Benchmarks of libOrv_tle: the cost of one point of each path of the
// exports, against the floor of the mathematics calls that path makes.
//
// The library under measurement is the built shared library, loaded by file
// name and called by name like a host does. The floor of a scenario comes
// from one run of the same batch through this program's own copy of the
// library's routines, whose sin, cos, sincos, atan2, pow and fmod calls are
// wrapped and recorded with their arguments; "floor/..." replays those
// calls alone (sqrt is an instruction, not a call, and is left out).
//
// After the runs a summary in Markdown gives each scenario's ratio to its
// floor, the flatness of the per-point cost from 10 to 1,000,000 points,
// the cost of the resonance integrator over ordered grids of 1, 30 and 365
// days, and the throughput of T threads with their own batches.
#include "libm_recorder.h"
#include "orv_library.h"
#include "orv_tle.h"
#include "scenarios.h"

#include "core/sgp4.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using benchmark::Counter;

constexpr int32_t k_points = 1000;

enum class Export { sgp4, unkozai, getconst };

struct Scenario {
    std::string name;
    Export which = Export::sgp4;
    Sgp4Batch sgp4;
    UnkozaiBatch unkozai;
    int32_t points = 1;
    double target = 0.0;  // ratio to the floor not to exceed; 0: none stated
    std::string info;     // orbit class and point statuses of the recorded run
    LibmCalls calls;
};

const OrvLibrary& lib() { return orv_library(); }

void run_sgp4(Sgp4Fn f, Sgp4Batch& b)
{
    f(&b.init_mode, b.epoch.data(), b.ecc.data(), b.incl.data(), b.argp.data(),
      b.raan.data(), b.mean_anomaly.data(), b.mean_motion.data(), b.bstar.data(),
      &b.gravity_code, &b.mode_code, b.time.data(), &b.count, b.pos.data(),
      b.vel.data(), b.elements.data(), b.point_status.data(), &b.status);
}

void run_unkozai(UnkozaiFn f, UnkozaiBatch& b)
{
    f(b.mean_motion.data(), b.ecc.data(), b.incl.data(), &b.gravity_code, &b.count,
      b.semi_major_axis.data(), b.brouwer_mean_motion.data(), &b.status);
}

void run_getconst(GetconstFn f)
{
    const int32_t code = 72;
    double radius, mu, j2, j3, j4;
    int32_t status;
    f(&code, &radius, &mu, &j2, &j3, &j4, &status);
    benchmark::DoNotOptimize(radius);
    benchmark::DoNotOptimize(mu);
}

// The orbit class as initialisation sees it, and the statuses of a batch.
std::string describe(const Sgp4Batch& b)
{
    SatelliteRecord rec;
    sgp4_init(wgs72, 'i', 1, b.epoch[0] + 1.0, b.bstar[0], b.ecc[0], b.argp[0],
              b.incl[0], b.mean_anomaly[0], b.mean_motion[0] * 60.0, b.raan[0], rec);
    std::map<int32_t, int> statuses;
    for (const int32_t s : b.point_status) ++statuses[s];
    std::ostringstream out;
    out << "method " << rec.method << ", isimp " << rec.isimp << ", irez " << rec.irez
        << "; status";
    for (const auto& s : statuses) out << " " << s.first << ":" << s.second;
    return out.str();
}

bool same_outputs(const Sgp4Batch& a, const Sgp4Batch& b)
{
    return std::memcmp(a.pos.data(), b.pos.data(), a.pos.size() * 8) == 0
        && std::memcmp(a.vel.data(), b.vel.data(), a.vel.size() * 8) == 0
        && std::memcmp(a.elements.data(), b.elements.data(), a.elements.size() * 8) == 0
        && a.point_status == b.point_status;
}

bool same_outputs(const UnkozaiBatch& a, const UnkozaiBatch& b)
{
    return a.semi_major_axis == b.semi_major_axis
        && a.brouwer_mean_motion == b.brouwer_mean_motion;
}

// The library's own work alone: the batch through this program's copy of
// the routines, every mathematics call answered from the recording.
void run_own_work(const Scenario& s, Sgp4Batch& b, UnkozaiBatch& u)
{
    start_playback(s.calls);
    switch (s.which) {
    case Export::sgp4: run_sgp4(&Orv_tle_sgp4, b); break;
    case Export::unkozai: run_unkozai(&Orv_tle_unkozai, u); break;
    case Export::getconst: run_getconst(&Orv_tle_getconst); break;
    }
    stop_playback();
    benchmark::ClobberMemory();
}

// One run through this program's copy of the routines, recorded; then the
// same batch through the shared library and played back through the copy,
// both of which must give the same bits.
void record(Scenario& s)
{
    bool same = true;
    if (s.which == Export::sgp4) {
        Sgp4Batch copy = s.sgp4;
        start_recording(s.calls);
        run_sgp4(&Orv_tle_sgp4, copy);
        stop_recording();
        Sgp4Batch measured = s.sgp4;
        run_sgp4(lib().sgp4, measured);
        Sgp4Batch played = s.sgp4;
        UnkozaiBatch unused = s.unkozai;
        run_own_work(s, played, unused);
        same = same_outputs(copy, measured) && same_outputs(copy, played);
        s.info = describe(copy);
    } else if (s.which == Export::unkozai) {
        UnkozaiBatch copy = s.unkozai;
        start_recording(s.calls);
        run_unkozai(&Orv_tle_unkozai, copy);
        stop_recording();
        UnkozaiBatch measured = s.unkozai;
        run_unkozai(lib().unkozai, measured);
        UnkozaiBatch played = s.unkozai;
        Sgp4Batch unused = s.sgp4;
        run_own_work(s, unused, played);
        same = same_outputs(copy, measured) && same_outputs(copy, played);
    } else {
        start_recording(s.calls);
        run_getconst(&Orv_tle_getconst);
        stop_recording();
    }
    if (!same) {
        std::fprintf(stderr, "%s: the recorded copy and the shared library disagree\n",
                     s.name.c_str());
    }
}

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void run_scenario(Scenario& s, Sgp4Batch& b, UnkozaiBatch& u)
{
    switch (s.which) {
    case Export::sgp4: run_sgp4(lib().sgp4, b); break;
    case Export::unkozai: run_unkozai(lib().unkozai, u); break;
    case Export::getconst:
        for (int32_t i = 0; i < s.points; ++i) run_getconst(lib().getconst);
        break;
    }
    benchmark::ClobberMemory();
}

// Each iteration runs the batch through the shared library three times, then
// the floor, the recorded mathematics calls alone, three times grouped and
// three times in call order, then the library's own work alone three times:
// the first run after the switch warms caches and branch predictors for the
// other kind of work, the repeats run warm. Other work on the machine only
// ever adds time, so each figure is the fastest run's (the reported Time
// column is the mean of the batch).
void scenario_bench(benchmark::State& state, Scenario* s)
{
    constexpr int k_repeats = 3;
    Sgp4Batch b = s->sgp4;
    UnkozaiBatch u = s->unkozai;
    LibmReplay replay(s->calls);
    double best = std::numeric_limits<double>::infinity();
    double best_floor = best;
    double best_in_order = best;
    double best_own = best;
    for (auto _ : state) {
        double total = 0.0;
        for (int rep = 0; rep < k_repeats; ++rep) {
            const Clock::time_point start = Clock::now();
            run_scenario(*s, b, u);
            const double elapsed = seconds_since(start);
            best = std::min(best, elapsed);
            total += elapsed;
        }
        for (int rep = 0; rep < k_repeats; ++rep) {
            const Clock::time_point start = Clock::now();
            replay.run();
            best_floor = std::min(best_floor, seconds_since(start));
        }
        for (int rep = 0; rep < k_repeats; ++rep) {
            const Clock::time_point start = Clock::now();
            replay.run_in_order();
            best_in_order = std::min(best_in_order, seconds_since(start));
        }
        for (int rep = 0; rep < k_repeats; ++rep) {
            const Clock::time_point start = Clock::now();
            run_own_work(*s, b, u);
            best_own = std::min(best_own, seconds_since(start));
        }
        state.SetIterationTime(total / k_repeats);
    }
    const double per_point = 1e9 / s->points;
    state.counters["ns_per_point"] = best * per_point;
    state.counters["floor_ns_per_point"] = best_floor * per_point;
    state.counters["in_order_ns_per_point"] = best_in_order * per_point;
    state.counters["own_ns_per_point"] = best_own * per_point;
    state.counters["ratio"] = s->calls.total() > 0 ? best / best_floor : 0.0;
    state.counters["libm_calls_per_point"] =
        static_cast<double>(s->calls.total()) / s->points;
    state.SetLabel(s->info);
}

// Per-point cost against batch size; the times repeat every 1000 points, so
// every size does the same work per point.
// The batch sizes of the flatness figures.
constexpr int32_t k_flat_sizes[] = {10, 100, 1000, 10000, 100000, 1000000};
constexpr int k_flat_rounds = 6;

// Every iteration is a round through all sizes, each size timed over at
// least 100,000 points; a size's figure is its fastest call over the rounds.
// Going round the sizes, rather than one size after the other, lets the
// other work on the machine, which comes and goes over seconds, fall on
// every size alike.
void flatness_bench(benchmark::State& state, Orbit orbit, int32_t init_mode)
{
    std::vector<Sgp4Batch> batches;
    for (const int32_t n : k_flat_sizes) batches.push_back(make_sgp4_batch(orbit, init_mode, n, 1.0, false));
    std::vector<double> best(batches.size(), std::numeric_limits<double>::infinity());
    for (auto _ : state) {
        double round = 0.0;
        for (std::size_t k = 0; k < batches.size(); ++k) {
            const int32_t n = k_flat_sizes[k];
            for (int r = 0; r < std::max(1, 100000 / n); ++r) {
                const Clock::time_point start = Clock::now();
                run_sgp4(lib().sgp4, batches[k]);
                benchmark::ClobberMemory();
                const double elapsed = seconds_since(start);
                best[k] = std::min(best[k], elapsed);
                round += elapsed;
            }
        }
        state.SetIterationTime(round);
    }
    for (std::size_t k = 0; k < batches.size(); ++k) {
        state.counters["ns_per_point_" + std::to_string(k_flat_sizes[k])] =
            best[k] * 1e9 / k_flat_sizes[k];
    }
}

// T threads, each with its own batch and outputs.
void threads_bench(benchmark::State& state, Orbit orbit, int32_t init_mode)
{
    Sgp4Batch b = make_sgp4_batch(orbit, init_mode, k_points, 1.0, false);
    for (auto _ : state) {
        run_sgp4(lib().sgp4, b);
        benchmark::ClobberMemory();
    }
    // Summed over the threads, so the figure is the throughput of all T.
    state.counters["points_per_s"] =
        Counter(k_points, Counter::kIsIterationInvariantRate | Counter::kAvgThreads);
}

std::vector<std::unique_ptr<Scenario>>& scenarios()
{
    static std::vector<std::unique_ptr<Scenario>> all;
    return all;
}

Scenario& add_sgp4(const std::string& name, Orbit orbit, int32_t init_mode, double span_days,
                   bool ordered, double target)
{
    auto s = std::make_unique<Scenario>();
    s->name = name;
    s->sgp4 = make_sgp4_batch(orbit, init_mode, k_points, span_days, ordered);
    s->points = k_points;
    s->target = target;
    scenarios().push_back(std::move(s));
    return *scenarios().back();
}

void make_scenarios()
{
    const double near = 1.15;
    const double deep = 1.25;
    add_sgp4("near_isimp0/init1", Orbit::near_full_drag, 1, 1.0, false, near);
    add_sgp4("near_isimp0/init2", Orbit::near_full_drag, 2, 1.0, false, near);
    // init_mode 2 with one element set repeated at every point.
    Sgp4Batch& same = add_sgp4("near_isimp0/init2_same_set", Orbit::near_full_drag, 2, 1.0,
                               false, near).sgp4;
    for (std::vector<double>* a : {&same.epoch, &same.ecc, &same.incl, &same.argp, &same.raan,
                                   &same.mean_anomaly, &same.mean_motion, &same.bstar}) {
        a->assign(a->size(), a->front());
    }
    add_sgp4("near_isimp1/init1", Orbit::near_low, 1, 1.0, false, near);
    add_sgp4("near_isimp1/init2", Orbit::near_low, 2, 1.0, false, near);
    add_sgp4("deep_nonresonant/init1", Orbit::deep, 1, 7.0, false, deep);
    add_sgp4("deep_nonresonant/init2", Orbit::deep, 2, 7.0, false, deep);
    for (const Orbit orbit : {Orbit::one_day, Orbit::half_day}) {
        const std::string base = orbit_name(orbit);
        for (const int days : {1, 30, 365}) {
            add_sgp4(base + "/init1_grid" + std::to_string(days) + "d", orbit, 1, days, true, deep);
        }
        add_sgp4(base + "/init2_growing30d", orbit, 2, 30.0, true, deep);
    }

    auto u = std::make_unique<Scenario>();
    u->name = "unkozai";
    u->which = Export::unkozai;
    u->unkozai = make_unkozai_batch(k_points);
    u->points = k_points;
    scenarios().push_back(std::move(u));

    auto g = std::make_unique<Scenario>();
    g->name = "getconst";
    g->which = Export::getconst;
    g->points = k_points;  // calls per timed run
    scenarios().push_back(std::move(g));
}

void register_benchmarks()
{
    for (auto& s : scenarios()) {
        benchmark::RegisterBenchmark(s->name.c_str(), scenario_bench, s.get())->UseManualTime();
    }
    for (const int32_t init_mode : {1, 2}) {
        const std::string name = std::string("flat/near_isimp0/init") + std::to_string(init_mode);
        benchmark::RegisterBenchmark(name.c_str(), flatness_bench, Orbit::near_full_drag, init_mode)
            ->Iterations(k_flat_rounds)
            ->UseManualTime();
    }
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<int> counts;
    for (int t = 1; t < cores; t *= 2) counts.push_back(t);
    counts.push_back(cores);
    for (const int32_t init_mode : {1, 2}) {
        const std::string name = std::string("threads/near_isimp0/init") + std::to_string(init_mode);
        auto* b = benchmark::RegisterBenchmark(name.c_str(), threads_bench, Orbit::near_full_drag,
                                               init_mode);
        for (const int t : counts) b->Threads(t);
        b->UseRealTime();
    }
}

// Prints the usual console rows, keeps every row, and closes with the
// summary tables.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    explicit SummaryReporter(bool color)
        : ConsoleReporter(color ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            rows_[r.benchmark_name()] = r;
        }
    }

    void Finalize() override
    {
        std::ostream& out = GetOutputStream();
        out << "\n" << summary();
        ConsoleReporter::Finalize();
    }

private:
    double counter(const std::string& name, const char* key, bool* found = nullptr) const
    {
        const auto it = rows_.find(name);
        if (found) *found = it != rows_.end();
        if (it == rows_.end()) return 0.0;
        const auto c = it->second.counters.find(key);
        return c == it->second.counters.end() ? 0.0 : c->second.value;
    }

    std::string summary() const
    {
        char line[512];
        std::string s;
        s += "| scenario | ns per point | floor ns per point | ratio | target | libm calls per point "
             "| same calls in call order, ns per point | ratio to that "
             "| own work alone, ns per point |\n";
        s += "|---|---:|---:|---:|---|---:|---:|---:|---:|\n";
        for (const auto& sc : scenarios()) {
            const std::string row = sc->name + "/manual_time";
            bool have = false;
            const double ns = counter(row, "ns_per_point", &have);
            if (!have) continue;
            const double fl = counter(row, "floor_ns_per_point");
            const double in_order = counter(row, "in_order_ns_per_point");
            const double own = counter(row, "own_ns_per_point");
            const double calls = static_cast<double>(sc->calls.total()) / sc->points;
            std::string ratio = "-";
            std::string target = "-";
            if (sc->calls.total() > 0) {
                std::snprintf(line, sizeof line, "%.2f", ns / fl);
                ratio = line;
            }
            if (sc->target > 0.0) {
                std::snprintf(line, sizeof line, "<= %.2f %s", sc->target,
                              ns / fl <= sc->target ? "met" : "NOT met");
                target = line;
            }
            std::string ratio_in_order = "-";
            if (sc->calls.total() > 0) {
                std::snprintf(line, sizeof line, "%.2f", ns / in_order);
                ratio_in_order = line;
            }
            std::snprintf(line, sizeof line,
                          "| %s | %.1f | %.1f | %s | %s | %.1f | %.1f | %s | %.1f |\n",
                          sc->name.c_str(), ns, fl, ratio.c_str(), target.c_str(), calls, in_order,
                          ratio_in_order.c_str(), own);
            s += line;
        }

        // Flatness from 10 to 1,000,000 points.
        for (const int init_mode : {1, 2}) {
            const std::string row_name = "flat/near_isimp0/init" + std::to_string(init_mode) +
                                         "/iterations:" + std::to_string(k_flat_rounds) +
                                         "/manual_time";
            double lo = 0.0, hi = 0.0;
            std::string row;
            for (const int32_t n : k_flat_sizes) {
                bool have = false;
                const double ns =
                    counter(row_name, ("ns_per_point_" + std::to_string(n)).c_str(), &have);
                if (!have) continue;
                lo = lo == 0.0 ? ns : std::min(lo, ns);
                hi = std::max(hi, ns);
                std::snprintf(line, sizeof line, " %d: %.1f |", n, ns);
                row += line;
            }
            if (row.empty()) continue;
            std::snprintf(line, sizeof line,
                          "\nflatness near_isimp0/init%d (points: ns per point) |%s spread max/min %.3f\n",
                          init_mode, row.c_str(), hi / lo);
            s += line;
        }

        // Resonance integrator over ordered grids: cost per batch against
        // the number of 720-minute steps in the span, and the recorded
        // mathematics calls per step (the integrator's sines and cosines).
        for (const char* orbit : {"resonant_one_day", "resonant_half_day"}) {
            struct GridRow {
                double steps, ns_batch, calls;
            };
            std::vector<GridRow> rows;
            for (const int days : {1, 30, 365}) {
                const std::string name = std::string(orbit) + "/init1_grid" + std::to_string(days) + "d";
                bool have = false;
                const double ns = counter(name + "/manual_time", "ns_per_point", &have);
                if (!have) continue;
                double calls = 0.0;
                for (const auto& sc : scenarios()) {
                    if (sc->name == name) calls = static_cast<double>(sc->calls.total());
                }
                rows.push_back({std::floor(days * 1440.0 / 720.0), ns * k_points, calls});
            }
            if (rows.size() < 2) continue;
            const GridRow& first = rows.front();
            const GridRow& last = rows.back();
            const double step_ns = (last.ns_batch - first.ns_batch) / (last.steps - first.steps);
            const double point_ns = (first.ns_batch - step_ns * first.steps) / k_points;
            const double calls_per_step = (last.calls - first.calls) / (last.steps - first.steps);
            std::snprintf(line, sizeof line,
                          "\ngrid %s, %d ordered points, init_mode 1: %.0f ns per step + %.1f ns "
                          "per point (line through the end points); %.2f recorded calls per step\n",
                          orbit, k_points, step_ns, point_ns, calls_per_step);
            s += line;
            s += "| span steps | us per batch | line | libm calls per batch |\n|---:|---:|---:|---:|\n";
            for (const GridRow& r : rows) {
                std::snprintf(line, sizeof line, "| %g | %.1f | %.1f | %.0f |\n", r.steps,
                              r.ns_batch / 1e3, (step_ns * r.steps + point_ns * k_points) / 1e3,
                              r.calls);
                s += line;
            }
        }

        // Threads: throughput against T.
        for (const int init_mode : {1, 2}) {
            const std::string base = "threads/near_isimp0/init" + std::to_string(init_mode);
            double one = 0.0;
            std::string row;
            const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
            for (int t = 1; t <= cores; t = t * 2 > cores && t != cores ? cores : t * 2) {
                bool have = false;
                const double rate = counter(base + "/real_time/threads:" + std::to_string(t),
                                            "points_per_s", &have);
                if (have) {
                    if (t == 1) one = rate;
                    std::snprintf(line, sizeof line, " T=%d: %.2f Mpoints/s (x%.2f per thread) |", t,
                                  rate / 1e6, one > 0.0 ? rate / one / t : 0.0);
                    row += line;
                }
                if (t == cores) break;
            }
            if (!row.empty()) {
                s += "\nthreads near_isimp0/init" + std::to_string(init_mode) + " |" + row + "\n";
            }
        }
        return s;
    }

    std::map<std::string, Run> rows_;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (lib().sgp4 == nullptr || lib().unkozai == nullptr || lib().getconst == nullptr) {
        std::fprintf(stderr, "cannot load %s\n", ORV_TLE_LIBRARY_PATH);
        return 1;
    }
    make_scenarios();
    for (auto& s : scenarios()) record(*s);
    register_benchmarks();
    SummaryReporter reporter(isatty(STDOUT_FILENO) != 0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
