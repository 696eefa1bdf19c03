/*
 * Stands in for six mathematics functions at link time and keeps or answers the calls made to
 * them. Each wrapper tests the playback pointer first, and otherwise calls the real function and,
 * while a recording is active, appends the arguments to that function's own list and the whole
 * call to `in_order`. Both modes share two plain file-level pointers with no locking. LibmReplay
 * calls the `__real_` functions directly, so a replay neither adds to a recording nor consumes a
 * playback.
 */
#include "libm_recorder.h"

#include <benchmark/benchmark.h>

// The real functions behind the link's --wrap options.
extern "C" {
double __real_sin(double);
double __real_cos(double);
void __real_sincos(double, double*, double*);
double __real_atan2(double, double);
double __real_pow(double, double);
double __real_fmod(double, double);
}

namespace {

LibmCalls* active = nullptr;
const LibmCall* playback = nullptr;  // the next call to answer

}  // namespace

void start_recording(LibmCalls& calls) { active = &calls; }
void stop_recording() { active = nullptr; }
// Keeps a bare pointer into `in_order`, so `calls` must stay alive and must not grow until
// stop_playback().
void start_playback(const LibmCalls& calls) { playback = calls.in_order.data(); }
void stop_playback() { playback = nullptr; }

extern "C" {

double __wrap_sin(double x)
{
    // The argument plays no part here: the position in the recording alone selects the answer.
    if (playback) return (playback++)->result;
    const double r = __real_sin(x);
    if (active) {
        active->sin.push_back(x);
        active->in_order.push_back({LibmFunction::sin, x, 0.0, r, 0.0});
    }
    return r;
}

double __wrap_cos(double x)
{
    if (playback) return (playback++)->result;
    const double r = __real_cos(x);
    if (active) {
        active->cos.push_back(x);
        active->in_order.push_back({LibmFunction::cos, x, 0.0, r, 0.0});
    }
    return r;
}

void __wrap_sincos(double x, double* s, double* c)
{
    if (playback) {
        *s = playback->result;
        *c = playback->cosine;
        // Advances only after both outputs are read, because sine and cosine come from one
        // recorded entry.
        ++playback;
        return;
    }
    __real_sincos(x, s, c);
    if (active) {
        active->sincos.push_back(x);
        active->in_order.push_back({LibmFunction::sincos, x, 0.0, *s, *c});
    }
}

double __wrap_atan2(double y, double x)
{
    if (playback) return (playback++)->result;
    const double r = __real_atan2(y, x);
    if (active) {
        active->atan2.emplace_back(y, x);
        active->in_order.push_back({LibmFunction::atan2, y, x, r, 0.0});
    }
    return r;
}

double __wrap_pow(double x, double y)
{
    if (playback) return (playback++)->result;
    const double r = __real_pow(x, y);
    if (active) {
        active->pow.emplace_back(x, y);
        active->in_order.push_back({LibmFunction::pow, x, y, r, 0.0});
    }
    return r;
}

double __wrap_fmod(double x, double y)
{
    if (playback) return (playback++)->result;
    const double r = __real_fmod(x, y);
    if (active) {
        active->fmod.emplace_back(x, y);
        active->in_order.push_back({LibmFunction::fmod, x, y, r, 0.0});
    }
    return r;
}

}  // extern "C"

// Two slots per call cover the worst case, where all are sincos, and the extra one keeps `sink`
// non-empty. Three sin and two sincos calls give 11 slots, of which 7 are written. `calls` is held
// by reference and must outlive the replay.
LibmReplay::LibmReplay(const LibmCalls& c) : calls(c), sink(2 * c.total() + 1, 0.0) {}

void LibmReplay::run()
{
    double* out = sink.data();
    for (const double x : calls.sin) *out++ = __real_sin(x);
    for (const double x : calls.cos) *out++ = __real_cos(x);
    for (const double x : calls.sincos) {
        __real_sincos(x, out, out + 1);
        out += 2;
    }
    for (const auto& a : calls.atan2) *out++ = __real_atan2(a.first, a.second);
    for (const auto& a : calls.pow) *out++ = __real_pow(a.first, a.second);
    for (const auto& a : calls.fmod) *out++ = __real_fmod(a.first, a.second);
    // Makes the compiler treat the stores into `sink` as observed, so the calls that produced them
    // are kept.
    benchmark::ClobberMemory();
}

void LibmReplay::run_in_order()
{
    double* out = sink.data();
    for (const LibmCall& c : calls.in_order) {
        switch (c.function) {
        case LibmFunction::sin: *out++ = __real_sin(c.x); break;
        case LibmFunction::cos: *out++ = __real_cos(c.x); break;
        case LibmFunction::sincos:
            __real_sincos(c.x, out, out + 1);
            out += 2;
            break;
        case LibmFunction::atan2: *out++ = __real_atan2(c.x, c.y); break;
        case LibmFunction::pow: *out++ = __real_pow(c.x, c.y); break;
        case LibmFunction::fmod: *out++ = __real_fmod(c.x, c.y); break;
        }
    }
    benchmark::ClobberMemory();
}
