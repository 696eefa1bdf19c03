#include "orv_tle.h"

#include "../core/sgp4.h"
#include "../core/sgp4_pair.h"
#include "codes.h"
#include "state_to_elements.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace {

// The arguments of one call, as the points read them.
struct BatchArgs {
    GravityModel model;
    OperationMode mode;
    int32_t init;
    const double* epoch;
    const double* ecc;
    const double* incl;
    const double* argp;
    const double* raan;
    const double* mean_anomaly;
    const double* mean_motion;
    const double* bstar;
    const double* time;
    double mu;
    double* pos;
    double* vel;
    double* elements;
    int32_t* point_status;
};

// Initialises `record` from element set k. The point propagates the record
// at once, so initialisation's own propagation to epoch would change nothing
// the batch returns: it is left out.
void initialise(const BatchArgs& b, std::size_t k, SatelliteRecord& record)
{
    // Epoch from 1950 January 1.0 to January 0.0; mean motion to rad/min.
    sgp4_init_terms(b.model, b.mode, b.epoch[k] + 1.0, b.bstar[k], b.ecc[k], b.argp[k],
                    b.incl[k], b.mean_anomaly[k], b.mean_motion[k] * 60.0, b.raan[k], record);
}

// Initialisation reads nothing of the record it fills, so an element set
// equal bit for bit to the one before gives the record that one gave: a
// copy of it, kept from then, stands in for the initialisation. The copy
// is kept only when the next set is known to be equal.
struct FreshRecord {
    SatelliteRecord record;
    bool valid = false;  // record is set k - 1's, freshly initialised
};

bool same_bits(const double* values, std::size_t j, std::size_t k)
{
    return std::memcmp(values + j, values + k, sizeof(double)) == 0;
}

bool same_set(const BatchArgs& b, std::size_t j, std::size_t k)
{
    return same_bits(b.epoch, j, k) && same_bits(b.ecc, j, k) && same_bits(b.incl, j, k)
        && same_bits(b.argp, j, k) && same_bits(b.raan, j, k)
        && same_bits(b.mean_anomaly, j, k) && same_bits(b.mean_motion, j, k)
        && same_bits(b.bstar, j, k);
}

// The record of point k with init_mode 2. `next`: element set k + 1 exists
// and may be read already (no output overlaps it).
void initialise_point(const BatchArgs& b, std::size_t k, bool next, FreshRecord& fresh,
                      SatelliteRecord& record)
{
    if (fresh.valid && same_set(b, k - 1, k)) {
        record = fresh.record;
        return;
    }
    initialise(b, k, record);
    fresh.valid = next && same_set(b, k, k + 1);
    if (fresh.valid) fresh.record = record;
}

// With init_mode 2 a point reads nine input arrays. A point is long, so the
// loads of the next ones start late; asking early for the lines of a point
// further on keeps a large batch from waiting on memory at each new line.
constexpr std::size_t k_prefetch_ahead = 8;

void prefetch_point(const BatchArgs& b, std::size_t k)
{
#if defined(__GNUC__)
    for (const double* a : {b.epoch, b.ecc, b.incl, b.argp, b.raan, b.mean_anomaly,
                            b.mean_motion, b.bstar, b.time}) {
        __builtin_prefetch(a + k);
    }
#else
    (void)b;
    (void)k;
#endif
}

// Converts the call's buffers and writes point k.
void write_point(const BatchArgs& b, std::size_t k, const double r[3], const double v[3],
                 OsculatingElements& osc, int32_t error)
{
    const int converted = state_to_elements(r, v, b.mu, osc);
    for (std::size_t j = 0; j < 3; ++j) {
        b.pos[3 * k + j] = r[j] * 1000.0;
        b.vel[3 * k + j] = v[j] * 1000.0;
    }
    double* el = b.elements + 6 * k;
    el[0] = osc.sma * 1000.0;
    el[1] = osc.ecc;
    el[2] = osc.incl;
    el[3] = osc.argp;
    el[4] = osc.raan;
    el[5] = osc.mean_anomaly;
    b.point_status[k] = converted == -1 ? -999 : error;
}

bool overlap(const void* a, std::size_t a_bytes, const void* b, std::size_t b_bytes)
{
    const std::uintptr_t a0 = reinterpret_cast<std::uintptr_t>(a);
    const std::uintptr_t b0 = reinterpret_cast<std::uintptr_t>(b);
    return a0 < b0 + b_bytes && b0 < a0 + a_bytes;
}

// Points may go in pairs, and an element set may be read before the point
// ahead of it is written, only when writing a point cannot change what a
// later point reads: no output array overlaps `count`, `time` or the
// element arrays that the points read.
bool outputs_apart_from_inputs(const BatchArgs& b, const int32_t* count)
{
    const std::size_t n = static_cast<std::size_t>(*count);
    const std::size_t sets = b.init == 2 ? n : 0;
    const void* outputs[4] = {b.pos, b.vel, b.elements, b.point_status};
    const std::size_t output_bytes[4] = {3 * n * sizeof(double), 3 * n * sizeof(double),
                                         6 * n * sizeof(double), n * sizeof(int32_t)};
    const void* inputs[10] = {count, b.time, b.epoch, b.ecc, b.incl, b.argp,
                              b.raan, b.mean_anomaly, b.mean_motion, b.bstar};
    for (int o = 0; o < 4; ++o) {
        for (int i = 0; i < 10; ++i) {
            const std::size_t bytes = i == 0 ? sizeof(int32_t) : i == 1 ? n * sizeof(double)
                                                                      : sets * sizeof(double);
            if (overlap(outputs[o], output_bytes[o], inputs[i], bytes)) return false;
        }
    }
    return true;
}

}  // namespace

void Orv_tle_sgp4(const int32_t* init_mode, const double* epoch,
                  const double* ecc, const double* incl, const double* argp,
                  const double* raan, const double* mean_anomaly,
                  const double* mean_motion, const double* bstar,
                  const int32_t* gravity_code, const int32_t* mode_code,
                  const double* time, const int32_t* count, double* pos,
                  double* vel, double* elements, int32_t* point_status,
                  int32_t* status)
{
    *status = 0;
    GravityModel model;
    OperationMode mode;
    if (!gravity_for_code(*gravity_code, model) || !mode_for_code(*mode_code, mode)) {
        *status = -1;
        return;
    }
    // Any other init_mode would propagate a record that was never initialised.
    const int32_t init = *init_mode;
    if (init != 1 && init != 2) {
        *status = -1;
        return;
    }
    if (*count <= 0) return;

    // The gravity constants serve every point of the call.
    const GravityConstants g = gravity_model_constants(model);
    const BatchArgs b{model, mode, init, epoch, ecc, incl, argp, raan, mean_anomaly,
                      mean_motion, bstar, time, g.mu, pos, vel, elements, point_status};

    // The call's state. A failing point repeats what the buffers last held;
    // before any point has written them that is a quiet NaN.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    SatelliteRecord record;
    SatelliteRecord second_record;
    FreshRecord fresh;
    double r[3] = {nan, nan, nan};
    double v[3] = {nan, nan, nan};
    OsculatingElements osc{nan, nan, nan, nan, nan, nan};

    // Two points at a time through the propagation, their independent work
    // overlapping; the second writes its vectors to the buffers only after
    // the first point is written, as one point after the other would.
    const bool apart = outputs_apart_from_inputs(b, count);

    // count is read again before every point, as the calling frame says.
    for (int32_t i = 0; i < *count;) {
        const std::size_t k = static_cast<std::size_t>(i);
        if (apart && init == 2 && k + k_prefetch_ahead + 1 < static_cast<std::size_t>(*count)) {
            prefetch_point(b, k + k_prefetch_ahead);
            prefetch_point(b, k + k_prefetch_ahead + 1);
        }
        if (apart && i + 1 < *count) {
            if (init == 2) {
                initialise_point(b, k, true, fresh, record);
                initialise_point(b, k + 1, i + 2 < *count, fresh, second_record);
            } else if (i == 0) {
                initialise(b, 0, record);
            }
            double r2[3];
            double v2[3];
            PropagationPoint first{&record, time[k] / 60.0, r, v, 0};
            PropagationPoint second{init == 2 ? &second_record : &record, time[k + 1] / 60.0,
                                    r2, v2, 0};
            sgp4_propagate_pair(g, first, second);
            write_point(b, k, r, v, osc, first.error);
            // The vectors are written on success and with decay (error 6).
            if (second.error == 0 || second.error == 6) {
                for (std::size_t j = 0; j < 3; ++j) {
                    r[j] = r2[j];
                    v[j] = v2[j];
                }
            }
            write_point(b, k + 1, r, v, osc, second.error);
            i += 2;
            continue;
        }
        if (init == 2) {
            initialise_point(b, k, apart && i + 1 < *count, fresh, record);
        } else if (i == 0) {
            initialise(b, 0, record);
        }
        sgp4_propagate(g, record, time[k] / 60.0, r, v);
        write_point(b, k, r, v, osc, record.error);
        ++i;
    }
}
