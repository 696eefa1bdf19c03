// Benchmark of orv-tle on a large orbit mean-element message: a generated
// JSON array of 20,000 records (low orbits of varied elements) read and
// propagated over one point, by the command itself, output discarded.
#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#ifndef ORV_TLE_COMMAND
#error "ORV_TLE_COMMAND must name the orv-tle program"
#endif

namespace {

constexpr int k_records = 20000;

std::string make_catalogue()
{
    const std::string path = std::string(ORV_TLE_BENCH_TMP) + "/omm_bench_20000.json";
    std::ofstream f(path, std::ios::binary);
    f << "[\n";
    char buffer[768];
    for (int k = 0; k < k_records; ++k) {
        // The remainders keep each field in range while the records differ. Days stay within 1 to
        // 28, mean motion within 14.00 to 15.99 and eccentricity within 0.0001 to 0.0193. Record
        // 1, for example, has the epoch 2026-12-02T01:01:07.007919 and a mean motion of 14.01. The
        // comma leads every record but the first, so none trails before the closing bracket.
        std::snprintf(buffer, sizeof buffer,
                      "%s{\"OBJECT_NAME\":\"ORV-BENCH %d\",\"OBJECT_ID\":\"2026-%03dA\","
                      "\"EPOCH\":\"2026-12-%02dT%02d:%02d:%02d.%06d\",\"MEAN_MOTION\":%.8f,"
                      "\"ECCENTRICITY\":%.7f,\"INCLINATION\":%.4f,\"RA_OF_ASC_NODE\":%.4f,"
                      "\"ARG_OF_PERICENTER\":%.4f,\"MEAN_ANOMALY\":%.4f,\"EPHEMERIS_TYPE\":0,"
                      "\"CLASSIFICATION_TYPE\":\"U\",\"NORAD_CAT_ID\":%d,\"ELEMENT_SET_NO\":999,"
                      "\"REV_AT_EPOCH\":%d,\"BSTAR\":%.5e,\"MEAN_MOTION_DOT\":1.2e-5,"
                      "\"MEAN_MOTION_DDOT\":0}\n",
                      k ? "," : "", k, k % 365 + 1, k % 28 + 1, k % 24, k % 60, (k * 7) % 60,
                      (k * 7919) % 1000000, 14.0 + (k % 200) * 0.01, 0.0001 + (k % 97) * 0.0002,
                      (k % 180) * 0.5 + 0.1, (k * 13) % 360 + 0.25, (k * 17) % 360 + 0.5,
                      (k * 19) % 360 + 0.75, 100000 + k, k % 99999, 1e-5 + (k % 50) * 1e-6);
        f << buffer;
    }
    f << "]\n";
    return path;
}

void OmmJson20000OnePoint(benchmark::State& state)
{
    // Static, so the file is written once and outside the timed loop; the stream closes when
    // make_catalogue() returns, before the command reads it.
    static const std::string path = make_catalogue();
    const std::string command =
        std::string("\"") + ORV_TLE_COMMAND + "\" --stop 0 \"" + path + "\" >/dev/null";
    for (auto _ : state) {
        // The time taken includes starting the shell and the program. The work happens in a child
        // process, hence UseRealTime() below: this process's own processor time would miss it.
        const int raw = std::system(command.c_str());
        if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) {
            state.SkipWithError("orv-tle failed");
            break;
        }
    }
    // The library multiplies this count by the iterations and divides by the elapsed time: five
    // runs taking 2 s in total give 50,000 records/s.
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(k_records), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(OmmJson20000OnePoint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
