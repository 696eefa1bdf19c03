#include "orv_tle.h"

#include "../core/sgp4.h"
#include "codes.h"
#include "state_to_elements.h"

#include <cstddef>
#include <limits>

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
    const double mu = gravity_model_constants(model).mu;

    // The call's state. A failing point repeats what the buffers last held;
    // before any point has written them that is a quiet NaN.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    SatelliteRecord record;
    double r[3] = {nan, nan, nan};
    double v[3] = {nan, nan, nan};
    OsculatingElements osc{nan, nan, nan, nan, nan, nan};

    // count is read again before every point, as the calling frame says.
    for (int32_t i = 0; i < *count; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        if (init == 2 || i == 0) {
            // Epoch from 1950 January 1.0 to January 0.0; mean motion to rad/min.
            sgp4_init(model, mode, 1, epoch[k] + 1.0, bstar[k], ecc[k], argp[k],
                      incl[k], mean_anomaly[k], mean_motion[k] * 60.0, raan[k], record);
        }
        sgp4_propagate(model, record, time[k] / 60.0, r, v);
        const int converted = state_to_elements(r, v, mu, osc);

        for (std::size_t j = 0; j < 3; ++j) {
            pos[3 * k + j] = r[j] * 1000.0;
            vel[3 * k + j] = v[j] * 1000.0;
        }
        double* el = elements + 6 * k;
        el[0] = osc.sma * 1000.0;
        el[1] = osc.ecc;
        el[2] = osc.incl;
        el[3] = osc.argp;
        el[4] = osc.raan;
        el[5] = osc.mean_anomaly;
        point_status[k] = converted == -1 ? -999 : record.error;
    }
}
