#include "orv_tle.h"

#include "../core/kozai_to_brouwer.h"
#include "codes.h"

#include <cstddef>

void Orv_tle_unkozai(const double* mean_motion, const double* ecc,
                     const double* incl, const int32_t* gravity_code,
                     const int32_t* count, double* semi_major_axis,
                     double* brouwer_mean_motion, int32_t* status)
{
    *status = 0;
    GravityModel model;
    if (!gravity_for_code(*gravity_code, model)) {
        *status = -1;
        return;
    }
    const GravityConstants g = gravity_model_constants(model);

    // count is read again before every entry, as the calling frame says.
    for (int32_t i = 0; i < *count; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const BrouwerMeanMotion b = kozai_to_brouwer(g.xke, g.j2, mean_motion[k] * 60.0,
                                                     ecc[k], incl[k]);
        semi_major_axis[k] = b.a0 * g.radius_earth * 1000.0;
        brouwer_mean_motion[k] = b.xno / 60.0;
    }
}
