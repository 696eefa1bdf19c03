// Records the mathematics calls that the benchmark program's own copy of
// the library's routines makes (the link wraps sin, cos, sincos, atan2,
// pow and fmod), and replays them alone on the real functions: the floor
// of a scenario, the cost of the calls its path cannot avoid. Played back,
// the recording answers the copy's calls in their order, so that the copy
// runs the library's own work alone.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

enum class LibmFunction : unsigned char { sin, cos, sincos, atan2, pow, fmod };

struct LibmCall {
    LibmFunction function;
    double x, y;            // arguments in the order of the call (atan2: y, x)
    double result, cosine;  // what the call returned (sincos: sine, cosine)
};

struct LibmCalls {
    std::vector<double> sin, cos, sincos;
    std::vector<std::pair<double, double>> atan2, pow, fmod;  // (y, x), (x, y), (x, y)
    std::vector<LibmCall> in_order;  // the same calls in the order they were made

    std::size_t total() const
    {
        return sin.size() + cos.size() + sincos.size() + atan2.size() + pow.size() + fmod.size();
    }
};

// While a recording is active every wrapped call appends its arguments to
// `calls` (one recording at a time, on one thread).
void start_recording(LibmCalls& calls);
void stop_recording();

// While a playback is active every wrapped call returns the result of the
// next call of `calls.in_order`, without computing anything: the copy must
// make the recorded calls in the recorded order (the same batch does).
void start_playback(const LibmCalls& calls);
void stop_playback();

// Calls every recorded function once on its recorded arguments, the results
// kept in `sink` so that no call can be dropped: independent calls, a
// throughput figure. run() groups the calls by function (the floor);
// run_in_order() makes them in the recorded order, as the library mixes them.
struct LibmReplay {
    explicit LibmReplay(const LibmCalls& calls);
    void run();
    void run_in_order();

    const LibmCalls& calls;
    std::vector<double> sink;
};
