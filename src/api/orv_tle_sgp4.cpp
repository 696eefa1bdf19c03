#include "orv_tle.h"

#include "../core/sgp4.h"
#include "../core/sgp4_points.h"
#include "codes.h"
#include "outputs.h"
#include "state_to_elements.h"

#include <algorithm>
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

// The initialisation of `record` from element set k: epoch from 1950
// January 1.0 to January 0.0, mean motion to rad/min. The point propagates
// the record at once, so initialisation's own propagation to epoch would
// change nothing the batch returns: it is left out.
InitPoint init_point(const BatchArgs& b, std::size_t k, SatelliteRecord& record)
{
    return {b.epoch[k] + 1.0, b.bstar[k], b.ecc[k],
            b.argp[k], b.incl[k], b.mean_anomaly[k],
            b.mean_motion[k] * 60.0, b.raan[k], &record};
}

// Initialisation reads nothing of the record it fills, so an element set
// equal bit for bit to the one before gives the record that one gave: a
// copy of it, fresh (not yet propagated), stands in for the initialisation.
// Across blocks the copy is kept only when the next set is known to be equal.
struct FreshRecord {
    SatelliteRecord record;
    bool valid = false;  // record is the last set's, freshly initialised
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

// init_mode 2: the records of points k to k + lanes - 1, the distinct sets
// initialised side by side. `next`: element set k + lanes exists and may be
// read already (no output overlaps it).
void initialise_block(const BatchArgs& b, std::size_t k, int lanes, bool next,
                      FreshRecord& fresh, SatelliteRecord* records)
{
    InitPoint distinct[k_lanes];
    bool repeat[k_lanes];
    int initialising = 0;
    for (int l = 0; l < lanes; ++l) {
        const std::size_t kl = k + static_cast<std::size_t>(l);
        // The first set of a block repeats the last of the block before
        // exactly when a fresh copy of that one was kept.
        repeat[l] = l > 0 ? same_set(b, kl - 1, kl) : fresh.valid;
        if (!repeat[l]) distinct[initialising++] = init_point(b, kl, records[l]);
    }
    if (initialising > 0) sgp4_init_terms_points(b.model, b.mode, distinct, initialising);
    for (int l = 0; l < lanes; ++l) {
        if (repeat[l]) records[l] = l > 0 ? records[l - 1] : fresh.record;
    }
    const std::size_t last = k + static_cast<std::size_t>(lanes - 1);
    fresh.valid = next && same_set(b, last, last + 1);
    if (fresh.valid) fresh.record = records[lanes - 1];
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

// The buffers a failing point repeats: the vectors and elements the last
// point that had them left, and what converting those vectors returns
// (converting them again gives the same result and the same elements).
constexpr int k_not_converted = 1;

struct Buffers {
    double r[3];
    double v[3];
    OsculatingElements osc;
    int converted;  // state_to_elements of r and v, or k_not_converted
};

bool finite(double x) { return x - x == 0.0; }

// The status an element set gives before any propagation, 0 when it lies
// in the model's domain: a mean motion that is not a positive finite number
// (2) or a mean eccentricity outside [0, 1) (1), which the model would
// otherwise carry into a state of NaN; then any other element that is not
// finite (-999).
int32_t set_domain_status(const BatchArgs& b, std::size_t set)
{
    const double n = b.mean_motion[set], e = b.ecc[set];
    if (!(n > 0.0 && finite(n))) return 2;
    if (!(e >= 0.0 && e < 1.0)) return 1;
    const bool finite_set = finite(b.epoch[set]) && finite(b.incl[set]) && finite(b.argp[set])
        && finite(b.raan[set]) && finite(b.mean_anomaly[set]) && finite(b.bstar[set]);
    return finite_set ? 0 : -999;
}

// A point's: its set's, or -999 for a time that is not finite.
int32_t domain_status(int32_t set_status, double time)
{
    return set_status != 0 ? set_status : finite(time) ? 0 : -999;
}

// Whether a point's propagation wrote its vectors (success, or decay with
// the state still computed).
bool has_vectors(int32_t error) { return error == 0 || error == 6; }

// Writes points k to k + lanes - 1 of a block, propagated into `vectors`
// (r then v of each), in their order; `domain` holds each point's
// domain_status, `error` that or, in the domain, its propagation's. The points
// with vectors of their own are converted side by side; a point that failed
// has the conversion of the buffers it repeats, as it would one point after
// the other. A point outside the domain in mean motion or eccentricity
// fails as the propagation fails; one with other inputs not finite gets NaN
// slots and leaves the buffers as they were. Without elements wanted nothing
// is converted.
void write_points(const BatchArgs& b, std::size_t k, int lanes, const int32_t* domain,
                  const int32_t* error, double (*vectors)[6], Buffers& buf)
{
    ConversionPoint conversion[k_lanes];
    OsculatingElements osc[k_lanes];
    int converting = 0;
    const bool wanted = b.elements != nullptr;
    for (int l = 0; l < lanes; ++l) {
        if (wanted && has_vectors(error[l])) {
            conversion[converting++] = {vectors[l], vectors[l] + 3, &osc[l], 0};
        }
    }
    if (converting > 0) state_to_elements_points(b.mu, conversion, converting);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    int next_conversion = 0;
    for (int l = 0; l < lanes; ++l) {
        const std::size_t i = k + static_cast<std::size_t>(l);
        double* el = wanted ? b.elements + 6 * i : nullptr;
        if (domain[l] == -999) {
            std::fill(b.pos + 3 * i, b.pos + 3 * i + 3, nan);
            std::fill(b.vel + 3 * i, b.vel + 3 * i + 3, nan);
            if (wanted) std::fill(el, el + 6, nan);
            b.point_status[i] = -999;
            continue;
        }
        bool state_finite = true;
        if (has_vectors(error[l])) {
            for (std::size_t j = 0; j < 3; ++j) {
                buf.r[j] = vectors[l][j];
                buf.v[j] = vectors[l][3 + j];
                state_finite = state_finite && finite(buf.r[j]) && finite(buf.v[j]);
            }
            // A state that is not finite forms no elements: they repeat.
            if (wanted) {
                buf.converted = conversion[next_conversion++].result;
                if (buf.converted == 0 && state_finite) buf.osc = osc[l];
            }
        } else if (wanted && buf.converted == k_not_converted) {
            buf.converted = state_to_elements(buf.r, buf.v, b.mu, buf.osc);
        }
        for (std::size_t j = 0; j < 3; ++j) {
            b.pos[3 * i + j] = canonical(buf.r[j] * 1000.0);
            b.vel[3 * i + j] = canonical(buf.v[j] * 1000.0);
        }
        if (wanted) {
            el[0] = canonical(buf.osc.sma * 1000.0);
            el[1] = canonical(buf.osc.ecc);
            el[2] = canonical(buf.osc.incl);
            el[3] = canonical(buf.osc.argp);
            el[4] = canonical(buf.osc.raan);
            el[5] = canonical(buf.osc.mean_anomaly);
        }
        // A state that is not finite is no success, nor a computed decay;
        // inputs outside the domain are said whatever the buffers hold.
        const bool not_converted = wanted && buf.converted == -1;
        const bool stateless = has_vectors(error[l]) && !state_finite;
        b.point_status[i] = domain[l] != 0 ? domain[l]
                          : not_converted || stateless ? -999 : error[l];
    }
}

// Points may go in blocks, and an element set may be read before the point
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
    SatelliteRecord records[k_lanes];
    FreshRecord fresh;
    Buffers buf{{nan, nan, nan}, {nan, nan, nan}, {nan, nan, nan, nan, nan, nan}, k_not_converted};
    LaneRecords lane_records;  // init_mode 1: gathered once, for every block

    // Points go side by side, their independent work overlapping, when
    // writing one cannot change what a later one reads; else one by one.
    const bool apart = outputs_apart_from_inputs(b, count);

    // init_mode 1: element set 0, read before any point is written, serves
    // every point; its domain is checked once, as it is initialised once.
    const int32_t set_status = init == 1 ? set_domain_status(b, 0) : 0;

    // count is read again before every block, as the calling frame says;
    // without `apart` a block is one point.
    for (int32_t i = 0; i < *count;) {
        const std::size_t k = static_cast<std::size_t>(i);
        const int32_t left = *count - i;
        const int lanes = apart ? static_cast<int>(std::min<int32_t>(k_lanes, left)) : 1;
        PropagationPoint points[k_lanes];
        double vectors[k_lanes][6];
        SatelliteRecord* block_records[k_lanes];
        if (init == 2) {
            const std::size_t end = k + static_cast<std::size_t>(lanes);
            const bool next = apart && end < static_cast<std::size_t>(*count);
            initialise_block(b, k, lanes, next, fresh, records);
        } else if (k == 0) {
            const InitPoint set = init_point(b, 0, records[0]);
            sgp4_init_terms_points(model, mode, &set, 1);
        }
        // Only the points whose inputs lie in the domain propagate: a time
        // that is not finite would otherwise leave its mark on a record
        // that later points of init_mode 1 carry on from.
        int32_t domain[k_lanes];
        int propagating = 0;
        for (int l = 0; l < lanes; ++l) {
            const std::size_t kl = k + static_cast<std::size_t>(l);
            if (init == 2 && apart && kl + k_prefetch_ahead < static_cast<std::size_t>(*count)) {
                prefetch_point(b, kl + k_prefetch_ahead);
            }
            domain[l] = domain_status(init == 2 ? set_domain_status(b, kl) : set_status, time[kl]);
            if (domain[l] != 0) continue;
            block_records[propagating] = &records[init == 2 ? l : 0];
            points[propagating++] = {time[kl] / 60.0, vectors[l], vectors[l] + 3, 0};
        }
        if (init == 2 && propagating > 0) gather_records(lane_records, block_records, propagating);
        if (init == 1 && k == 0) {
            SatelliteRecord* record = &records[0];
            gather_records(lane_records, &record, 1);
        }
        if (propagating > 0) sgp4_propagate_points(g, lane_records, points, propagating);
        int32_t error[k_lanes];
        for (int l = 0, p = 0; l < lanes; ++l) error[l] = domain[l] != 0 ? domain[l] : points[p++].error;
        write_points(b, k, lanes, domain, error, vectors, buf);
        i += lanes;
    }
}
