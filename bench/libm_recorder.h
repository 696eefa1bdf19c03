// Records the mathematics calls that the benchmark program's own copy of
// the library's routines makes (the link wraps sin, cos, sincos, atan2,
// pow and fmod), and replays them alone on the real functions: the floor
// of a scenario, the cost of the calls its path cannot avoid.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

struct LibmCalls {
    std::vector<double> sin, cos, sincos;
    std::vector<std::pair<double, double>> atan2, pow, fmod;  // (y, x), (x, y), (x, y)

    std::size_t total() const
    {
        return sin.size() + cos.size() + sincos.size() + atan2.size() + pow.size() + fmod.size();
    }
};

// While a recording is active every wrapped call appends its arguments to
// `calls` (one recording at a time, on one thread).
void start_recording(LibmCalls& calls);
void stop_recording();

// Calls every recorded function once on its recorded arguments, the results
// kept in `sink` so that no call can be dropped. Independent calls, grouped
// by function: a throughput figure.
struct LibmReplay {
    explicit LibmReplay(const LibmCalls& calls);
    void run();

    const LibmCalls& calls;
    std::vector<double> sink;
};
