// The long-period coefficients of the mean longitude (xlcof) and of the y
// component of the eccentricity vector (aycof), from the sine and cosine of
// the inclination: at initialisation for the mean inclination, in deep
// space again for the perturbed one.
#pragma once

#include "lanes.h"

#include <cmath>

inline Lanes long_period_aycof(double j3oj2, const Lanes& sin_incl)
{
    return -0.5 * j3oj2 * sin_incl;
}

// 1 + cos i is held off zero at 1.5e-12 (orbits near 180 degrees).
inline Lanes long_period_xlcof(double j3oj2, const Lanes& sin_incl, const Lanes& cos_incl)
{
    const Lanes num = -0.25 * j3oj2 * sin_incl * (3.0 + 5.0 * cos_incl);
    const LaneMask apart_from_180 =
        where([&](int l) { return std::fabs(1.0 + cos_incl[l]) > 1.5e-12; });
    return select(apart_from_180, num / (1.0 + cos_incl), num / 1.5e-12);
}
