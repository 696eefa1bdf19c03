// Throughput of the orv-tle command: rows per second of the whole program
// (reading, propagating, formatting, writing to /dev/null) on a generated
// catalogue of every orbit class over one day at one-minute steps, CSV and
// JSON, at 1, 2, 4, 8 and all threads; its peak resident memory; and, in the
// same run, the floor: the library's batch calls for the same points and
// the formatting of the same rows by the same formatter into memory, on one
// thread and, to show what the machine gives, on as many threads as the
// command. Then the reading of a catalogue of many sets at one point each.
//
// A figure to read, not a test: nothing is checked against a limit.
//
//   orv_tle_command_bench [--sets N] [--points P] [--repeat R] [--reading-sets N]
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "mixed_catalogue.h"
#include "propagate/library_loader.h"
#include "propagate/propagate_sets.h"
#include "read/input_source.h"
#include "read/read_element_sets.h"
#include "time/utc_time.h"
#include "write/row_format.h"

#ifndef ORV_TLE_COMMAND
#error "ORV_TLE_COMMAND must name the orv-tle program"
#endif

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Settings {
    int sets = 2000;
    int points = 1441;   // one day at one-minute steps
    int repeat = 3;      // best of
    int reading_sets = 20000;
};

double seconds_since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

struct ChildRun {
    double seconds = 0.0;
    double cpu_seconds = 0.0;  // user and system time of every thread
    long max_rss_kb = 0;
    int exit_status = -1;
};

// Spawns `program` with `argv`, standard output to `out`, and waits for it.
ChildRun spawn_and_wait(const char* program, char* const* argv, const char* out)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY, 0);
    ChildRun r;
    const Clock::time_point t0 = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        struct rusage usage;
        if (wait4(pid, &status, 0, &usage) == pid) {
            r.seconds = seconds_since(t0);
            r.max_rss_kb = usage.ru_maxrss;
            r.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                            1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
            r.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return r;
}

// The launcher: this program started afresh with k_launch, small, runs
// orv-tle with the rest of its arguments and writes what it measured. A
// child's peak memory counts that of the process it was spawned from, so
// orv-tle is never spawned from the benchmark's own large process.
constexpr const char* k_launch = "--launch";

int launch(int argc, char** argv)
{
    std::vector<char*> args(argv + 1, argv + argc);
    std::string program = ORV_TLE_COMMAND;
    args[0] = &program[0];
    args.push_back(nullptr);
    const ChildRun r = spawn_and_wait(program.c_str(), args.data(), "/dev/null");
    std::printf("%.9f %.6f %ld %d\n", r.seconds, r.cpu_seconds, r.max_rss_kb, r.exit_status);
    return 0;
}

// orv-tle with `args`, standard output to /dev/null, through the launcher.
ChildRun run_command(const std::vector<std::string>& args)
{
    const std::string report = std::string(ORV_TLE_BENCH_TMP) + "/command_bench_launch.txt";
    std::vector<std::string> copies = {"/proc/self/exe", k_launch};
    copies.insert(copies.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : copies) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    std::FILE* f = std::fopen(report.c_str(), "w");
    if (f != nullptr) std::fclose(f);
    ChildRun r;
    if (spawn_and_wait("/proc/self/exe", argv.data(), report.c_str()).exit_status != 0) return r;
    f = std::fopen(report.c_str(), "r");
    if (f == nullptr) return r;
    if (std::fscanf(f, "%lf %lf %ld %d", &r.seconds, &r.cpu_seconds, &r.max_rss_kb,
                    &r.exit_status) != 4)
        r.exit_status = -1;
    std::fclose(f);
    return r;
}

// Best of `repeat` runs; the memory is the largest seen.
ChildRun best_run(const std::vector<std::string>& args, int repeat)
{
    ChildRun best;
    for (int k = 0; k < repeat; ++k) {
        const ChildRun r = run_command(args);
        if (k == 0 || r.seconds < best.seconds) {
            const long rss = std::max(best.max_rss_kb, r.max_rss_kb);
            best = r;
            best.max_rss_kb = rss;
        } else {
            best.max_rss_kb = std::max(best.max_rss_kb, r.max_rss_kb);
        }
        if (r.exit_status != 0) best.exit_status = r.exit_status;
    }
    return best;
}

struct Floor {
    double library = 0.0;  // the batch calls alone, s
    double total = 0.0;    // the calls and the formatting, s
};

// The sets from `next` on, as orv-tle's grid of minutes since each set's
// epoch gives them, and the same rows, formatted into memory one set at a
// time; without the formatting when !format_too.
void floor_work(const OrvFunctions& orv, const std::vector<ElementSet>& sets, int points,
                const RowFormatter& formatter, bool format_too, std::atomic<std::size_t>& next,
                std::size_t& bytes)
{
    const std::size_t n = static_cast<std::size_t>(points);
    std::vector<double> seconds(n), pos(3 * n), vel(3 * n), el(6 * n);
    std::vector<UtcInstant> instants(n);
    std::vector<std::int32_t> point_status(n);
    const std::int32_t init_mode = 1, gravity = 72, mode = 1, count = points;
    std::string text;
    for (std::size_t s = next++; s < sets.size(); s = next++) {
        const ElementSet& set = sets[s];
        for (std::size_t k = 0; k < n; ++k) {
            seconds[k] = static_cast<double>(k) * 60.0;
            instants[k] = normalised(set.epoch_day, set.epoch_fraction * 86400.0 + seconds[k]);
        }
        std::int32_t status = 0;
        orv.sgp4(&init_mode, &set.epoch, &set.ecc, &set.incl, &set.argp, &set.raan,
                 &set.mean_anomaly, &set.mean_motion, &set.bstar, &gravity, &mode,
                 seconds.data(), &count, pos.data(), vel.data(), el.data(), point_status.data(),
                 &status);
        if (!format_too) continue;
        text.clear();
        PointRow row;
        row.set = &set;
        for (std::size_t k = 0; k < n; ++k) {
            row.minutes = seconds[k] / 60.0;
            row.utc = instants[k];
            row.pos = &pos[3 * k];
            row.vel = &vel[3 * k];
            row.elements = &el[6 * k];
            row.status = point_status[k];
            formatter.row(row, s == 0 && k == 0, text);
        }
        bytes += text.size();
    }
}

// The floor on `threads` threads sharing the sets, best of `repeat`; the
// library alone is measured on one thread only.
Floor measure_floor(const OrvFunctions& orv, const std::vector<ElementSet>& sets, int points,
                    RowFormat format, int threads, int repeat)
{
    const RowFormatter formatter(format);
    Floor best;
    for (int pass = 0; pass < 2 * repeat; ++pass) {
        const bool format_too = pass % 2 == 1;
        if (!format_too && threads > 1) continue;
        std::atomic<std::size_t> next(0);
        std::vector<std::size_t> bytes(static_cast<std::size_t>(threads), 0);
        const Clock::time_point t0 = Clock::now();
        std::vector<std::thread> pool;
        for (int k = 1; k < threads; ++k)
            pool.emplace_back(floor_work, std::cref(orv), std::cref(sets), points,
                              std::cref(formatter), format_too, std::ref(next),
                              std::ref(bytes[static_cast<std::size_t>(k)]));
        floor_work(orv, sets, points, formatter, format_too, next, bytes[0]);
        for (std::thread& t : pool) t.join();
        const double t = seconds_since(t0);
        double& slot = format_too ? best.total : best.library;
        if (pass < 2 || t < slot) slot = t;
        std::size_t formatted = 0;
        for (std::size_t b : bytes) formatted += b;
        if (format_too && formatted == 0) std::fprintf(stderr, "the floor formatted nothing\n");
    }
    return best;
}

bool parse_settings(int argc, char** argv, Settings& s)
{
    for (int k = 1; k + 1 < argc; k += 2) {
        const std::string name = argv[k];
        const int value = std::atoi(argv[k + 1]);
        if (value <= 0) return false;
        if (name == "--sets") s.sets = value;
        else if (name == "--points") s.points = value;
        else if (name == "--repeat") s.repeat = value;
        else if (name == "--reading-sets") s.reading_sets = value;
        else return false;
    }
    return argc % 2 == 1;
}

std::string write_catalogue(const std::string& path, int sets)
{
    std::ofstream f(path, std::ios::binary);
    f << mixed_catalogue_json(sets);
    return path;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], k_launch) == 0) return launch(argc, argv);
    Settings s;
    if (!parse_settings(argc, argv, s)) {
        std::fprintf(stderr,
                     "usage: %s [--sets N] [--points P] [--repeat R] [--reading-sets N]\n",
                     argv[0]);
        return 2;
    }
    const std::string dir = ORV_TLE_BENCH_TMP;
    const std::string catalogue = write_catalogue(dir + "/command_bench_catalogue.json", s.sets);

    OrvFunctions orv;
    std::string loaded, error;
    if (!load_orv_library(ORV_TLE_LIBRARY_PATH, orv, loaded, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::FILE* in = std::fopen(catalogue.c_str(), "rb");
    InputSource bytes(in);
    ElementSetList list;
    std::string failure;
    read_element_sets(bytes, catalogue, true, InputFormat::tle, false, list, failure);
    std::fclose(in);

    const int all = usable_processors();
    std::vector<int> threads = {1, 2, 4, 8};
    if (std::find(threads.begin(), threads.end(), all) == threads.end()) threads.push_back(all);
    const double rows = static_cast<double>(list.sets.size()) * s.points;
    const std::string stop = std::to_string(s.points - 1);

    std::printf("orv-tle throughput: %zu element sets of every orbit class x %d points "
                "(minutes 0 to %s), %.0f rows; output to /dev/null; best of %d runs; "
                "%d processors usable\n\n",
                list.sets.size(), s.points, stop.c_str(), rows, s.repeat, all);
    bool failed = false;
    for (const RowFormat format : {RowFormat::csv, RowFormat::json}) {
        const char* name = format == RowFormat::csv ? "csv" : "json";
        const Floor floor = measure_floor(orv, list.sets, s.points, format, 1, s.repeat);
        std::printf("%s: floor on one thread (library calls %.3f s + formatting into memory "
                    "%.3f s) = %.3f s, %.3f Mrows/s\n",
                    name, floor.library, floor.total - floor.library, floor.total,
                    rows / floor.total / 1e6);
        std::printf("  threads   time s    CPU s   Mrows/s   x floor   speed-up   per thread"
                    "   floor s   floor speed-up   max RSS MB\n");
        double one = 0.0;
        for (const int n : threads) {
            const double floor_n =
                n == 1 ? floor.total : measure_floor(orv, list.sets, s.points, format, n, s.repeat).total;
            const ChildRun r = best_run({"--step", "1", "--stop", stop, "--jobs", std::to_string(n),
                                         "--format", name, "--library", ORV_TLE_LIBRARY_PATH,
                                         catalogue},
                                        s.repeat);
            if (r.exit_status != 0) failed = true;
            if (n == 1) one = r.seconds;
            std::printf("  %7d  %7.3f  %7.3f  %8.3f  %8.2f  %9.2f  %11.2f  %8.3f  %15.2f  %11.1f\n",
                        n, r.seconds, r.cpu_seconds, rows / r.seconds / 1e6, r.seconds / floor_n, one / r.seconds,
                        one / r.seconds / n, floor_n, floor.total / floor_n,
                        static_cast<double>(r.max_rss_kb) / 1024.0);
        }
        std::printf("\n");
    }

    // Reading: many sets, one point each.
    const std::string many = write_catalogue(dir + "/command_bench_reading.json", s.reading_sets);
    std::printf("reading: %d element sets (JSON), one point each, csv\n", s.reading_sets);
    std::printf("  threads   time s   ksets/s   max RSS MB\n");
    for (const int n : {1, all}) {
        const ChildRun r = best_run({"--stop", "0", "--jobs", std::to_string(n), "--library",
                                     ORV_TLE_LIBRARY_PATH, many},
                                    s.repeat);
        if (r.exit_status != 0) failed = true;
        std::printf("  %7d  %7.3f  %8.1f  %11.1f\n", n, r.seconds, s.reading_sets / r.seconds / 1e3,
                    static_cast<double>(r.max_rss_kb) / 1024.0);
    }
    if (failed) std::printf("\norv-tle exited with a status other than 0 in some run\n");
    return failed ? 1 : 0;
}
