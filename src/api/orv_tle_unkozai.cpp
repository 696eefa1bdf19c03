/*
 * Converts arrays of Kozai mean motions in rad/s, with eccentricities and inclinations, to
 * semi-major axes in metres and Brouwer mean motions in rad/s. The gravity code is resolved once,
 * then the entries pass through kozai_to_brouwer in blocks of up to k_lanes. Where an output
 * shares memory with an input or with count, a block shrinks to one entry, so its writes land
 * before the next entry is read.
 */
#include "orv_tle.h"

#include "../core/kozai_to_brouwer.h"
#include "codes.h"
#include "outputs.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

void Orv_tle_unkozai(const double* mean_motion, const double* ecc,
                     const double* incl, const int32_t* gravity_code,
                     const int32_t* count, double* semi_major_axis,
                     double* brouwer_mean_motion, int32_t* status)
{
    *status = 0;
    GravityModel model;
    // A rejected code leaves both output arrays unwritten; a count of zero or less also writes no
    // entry but keeps status 0.
    if (!gravity_for_code(*gravity_code, model)) {
        *status = -1;
        return;
    }
    if (*count <= 0) return;
    const GravityConstants g = gravity_model_constants(model);

    // Entries go side by side when writing one cannot change what a later
    // one reads: neither output overlaps count or an input array.
    const std::size_t bytes = static_cast<std::size_t>(*count) * sizeof(double);
    bool apart = true;
    for (const double* out : {semi_major_axis, brouwer_mean_motion}) {
        apart = apart && !overlap(out, bytes, count, sizeof(int32_t));
        for (const double* in : {mean_motion, ecc, incl}) {
            apart = apart && !overlap(out, bytes, in, bytes);
        }
    }

    // count is read again before every block; without `apart` a block is
    // one entry.
    for (int32_t i = 0; i < *count;) {
        const std::size_t k = static_cast<std::size_t>(i);
        const int lanes = apart ? static_cast<int>(std::min<int32_t>(k_lanes, *count - i)) : 1;
        Lanes xno_kozai, e, inc;
        for (int l = 0; l < k_lanes; ++l) {
            // Spare lanes repeat the block's first entry, which keeps reads inside the arrays:
            // with 5 entries the second block reads index 4 four times.
            const std::size_t kl = k + static_cast<std::size_t>(l < lanes ? l : 0);
            xno_kozai[l] = mean_motion[kl] * 60.0;
            e[l] = ecc[kl];
            inc[l] = incl[kl];
        }
        const LaneMask active = first_lanes(lanes);
        const BrouwerLanes b =
            kozai_to_brouwer(active, g.xke, g.j2, xno_kozai, e, cos(active, inc));
        for (int l = 0; l < lanes; ++l) {
            const std::size_t kl = k + static_cast<std::size_t>(l);
            // Earth radii to kilometres, then to metres.
            semi_major_axis[kl] = canonical(b.a0[l] * g.radius_earth * 1000.0);
            brouwer_mean_motion[kl] = canonical(b.xno[l] / 60.0);
        }
        i += lanes;
    }
}
