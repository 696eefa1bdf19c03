/*
 * Converts between radians and degrees, with the signed range built on the 0 to 360 one.
 */
#include "frames/angles.h"

#include <cmath>

namespace {

const double k_degrees_per_radian = 57.295779513082320876798;
const double k_radians_per_degree = 0.017453292519943295769237;

}  // namespace

double degrees(double rad) { return rad * k_degrees_per_radian; }

double degrees_0_360(double rad)
{
    double deg = std::fmod(rad * k_degrees_per_radian, 360.0);
    if (deg < 0.0) deg += 360.0;
    // Adding 360 to a tiny negative such as -1e-20 rounds to exactly 360.0, which must become 0.
    return deg >= 360.0 ? 0.0 : deg;
}

double degrees_180(double rad)
{
    const double deg = degrees_0_360(rad);
    return deg > 180.0 ? deg - 360.0 : deg;
}

double radians(double deg) { return deg * k_radians_per_degree; }
