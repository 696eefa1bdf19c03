#include "sgp4.h"

#include "fmod_two_pi.h"
#include "model_constants.h"

#include <cmath>

double sidereal_time(double jd_ut1)
{
    // Julian centuries from 2000 January 1, 12 h.
    const double tut1 = (jd_ut1 - 2451545.0) / 36525.0;

    // Sidereal time in seconds; 3164400184.812866 = 876600 h * 3600 + 8640184.812866.
    const double seconds = 0.093104 * tut1 * tut1 - 6.2e-6 * tut1 * tut1 * tut1
                         + 3164400184.812866 * tut1 + 67310.54841;

    // Seconds of time to degrees (1/240), degrees to radians.
    double g = fmod_two_pi(seconds * k_deg_to_rad / 240.0);
    if (g < 0.0) g = g + k_two_pi;
    return g;
}

double legacy_sidereal_time(double epoch)
{
    // Days since 1970 January 0.0, 0 h; an epoch within 1.0e-8 day before
    // midnight counts as the following day.
    const double d = epoch - 7305.0;
    const double whole = std::floor(d + 1.0e-8);
    const double fraction = d - whole;

    // Angle at 1970, daily advance beyond whole turns, that advance plus
    // 2pi for the fraction of the day, and the quadratic term.
    double g = fmod_two_pi(1.7321343856509375 + 0.017202791694070362 * whole
                           + 6.300388098873657 * fraction + d * d * 5.075514194322695e-15);
    if (g < 0.0) g = g + k_two_pi;
    return g;
}
