/*
 * Supplies the constants of one Earth model, by reference or as a record. The record form fills
 * its members with NaN first and lets gravity_constants overwrite them, so a model the switch does
 * not know leaves the NaNs standing.
 */
#include "gravity.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// WGS-72 and WGS-84 radius cubed, held as the stored double products.
constexpr double k_wgs72_radius_cubed = 259466397448.73962;  // 6378.135^3 km^3
constexpr double k_wgs84_radius_cubed = 259466641532.45258;  // 6378.137^3 km^3

}  // namespace

void gravity_constants(GravityModel model, double& tumin, double& mu,
                       double& radius_earth, double& xke, double& j2,
                       double& j3, double& j4, double& j3oj2)
{
    switch (model) {
    case wgs72old:
        mu = 398600.79964;
        radius_earth = 6378.135;
        xke = 0.0743669161;          // stored, not derived from mu
        tumin = 13.446839702957643;  // nearest double to 1/0.0743669161
        j2 = 0.001082616;
        j3 = -2.53881e-06;
        j4 = -1.65597e-06;
        break;
    case wgs72:
        mu = 398600.8;
        radius_earth = 6378.135;
        // sqrt(radius^3 / mu) is the canonical time unit in seconds, here about 806.81, which
        // makes xke about 0.074367 and tumin about 13.4468 minutes.
        xke = 60.0 / std::sqrt(k_wgs72_radius_cubed / mu);
        tumin = 1.0 / xke;
        j2 = 0.001082616;
        j3 = -2.53881e-06;
        j4 = -1.65597e-06;
        break;
    case wgs84:
        mu = 398600.5;
        radius_earth = 6378.137;
        xke = 60.0 / std::sqrt(k_wgs84_radius_cubed / mu);
        tumin = 1.0 / xke;
        j2 = 0.00108262998905;
        j3 = -2.53215306e-06;
        j4 = -1.61098761e-06;
        break;
    default:
        std::fprintf(stderr, "unknown gravity option (%d)\n", static_cast<int>(model));
        return;
    }
    // The default case has already returned, so j2 and j3 are set here; for wgs72 the ratio is
    // about -0.002345.
    j3oj2 = j3 / j2;
}

GravityConstants gravity_model_constants(GravityModel model)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    GravityConstants g{nan, nan, nan, nan, nan, nan, nan, nan};
    gravity_constants(model, g.tumin, g.mu, g.radius_earth, g.xke, g.j2, g.j3,
                      g.j4, g.j3oj2);
    return g;
}
