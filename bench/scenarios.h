// Inputs and outputs of the benchmark scenarios: one batch of the
// propagation export, of the Kozai conversion or of the constant query,
// in the units of the exported interface (m, s, rad, rad/s).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An orbit class of the scenarios.
enum class Orbit {
    near_full_drag,  // near-earth, perigee above 220 km (isimp 0)
    near_low,        // near-earth, perigee below 220 km (isimp 1)
    deep,            // deep space, no resonance (12 h, nearly circular)
    one_day,         // deep space, one-day resonance (geosynchronous)
    half_day,        // deep space, half-day resonance (12 h, eccentric)
};

// One batch of Orv_tle_sgp4 with its own output arrays.
struct Sgp4Batch {
    int32_t init_mode = 1;
    std::vector<double> epoch, ecc, incl, argp, raan, mean_anomaly, mean_motion, bstar;
    int32_t gravity_code = 72;
    int32_t mode_code = 1;
    std::vector<double> time;
    int32_t count = 0;
    std::vector<double> pos, vel, elements;
    std::vector<int32_t> point_status;
    int32_t status = 0;
};

// A batch of `count` points of one orbit class.
//   init_mode 1: element set 0 only; times (i mod 1000)/1000 of `span_days`,
//                or, with `ordered`, i/count of it (monotonic grid).
//   init_mode 2: a distinct element set at every point (the elements
//                drift a little from point to point), times as above.
Sgp4Batch make_sgp4_batch(Orbit orbit, int32_t init_mode, int32_t count,
                          double span_days, bool ordered);

// One batch of Orv_tle_unkozai.
struct UnkozaiBatch {
    std::vector<double> mean_motion, ecc, incl;
    int32_t gravity_code = 72;
    int32_t count = 0;
    std::vector<double> semi_major_axis, brouwer_mean_motion;
    int32_t status = 0;
};

UnkozaiBatch make_unkozai_batch(int32_t count);

const char* orbit_name(Orbit orbit);
