/*
 * Returns one gravity model's constants, lengths scaled from kilometres to metres; mu carries
 * length cubed, hence 1000 * 1000 * 1000 = 1.0e9.
 */
#include "orv_tle.h"

#include "codes.h"

void Orv_tle_getconst(const int32_t* gravity_code, double* radius, double* mu,
                      double* j2, double* j3, double* j4, int32_t* status)
{
    *status = 0;
    GravityModel model;
    if (!gravity_for_code(*gravity_code, model)) {
        *status = -1;
        // The five constants stay unwritten here, so callers must check status first.
        return;
    }
    const GravityConstants g = gravity_model_constants(model);
    *radius = g.radius_earth * 1000.0;
    *mu = g.mu * 1.0e9;
    *j2 = g.j2;
    *j3 = g.j3;
    *j4 = g.j4;
}
