/*
 * Turns a place into an observer's position and horizon axes once, then projects satellite states
 * onto those axes to get look angles, all in the Earth-fixed frame.
 */
#include "frames/look_angles.h"

#include <cmath>

#include <erfam.h>

namespace {

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace

bool make_observer(const Geodetic& place, Observer& observer)
{
    // Built in a local, so a refused place leaves the caller's observer untouched.
    Observer o;
    o.place = place;
    if (!itrf_from_geodetic(place, o.r)) return false;
    const double sl = std::sin(place.lat), cl = std::cos(place.lat);
    const double so = std::sin(place.lon), co = std::cos(place.lon);
    o.east[0] = -so;
    o.east[1] = co;
    o.east[2] = 0.0;
    o.north[0] = -sl * co;
    o.north[1] = -sl * so;
    o.north[2] = cl;
    o.up[0] = cl * co;
    o.up[1] = cl * so;
    o.up[2] = sl;
    observer = o;
    return true;
}

LookAngles look_angles(const Observer& observer, const double r[3], const double v[3])
{
    const double rho[3] = {r[0] - observer.r[0], r[1] - observer.r[1], r[2] - observer.r[2]};
    const double e = dot(rho, observer.east);
    const double n = dot(rho, observer.north);
    const double u = dot(rho, observer.up);
    LookAngles a;
    a.range = std::sqrt(dot(rho, rho));
    // Unlike asin(u / range), atan2 stays accurate near the zenith.
    a.el = std::atan2(u, std::sqrt(e * e + n * n));
    double az = std::atan2(e, n);
    // Due west, e = -1 and n = 0, gives -pi/2 and becomes 3 pi/2.
    if (az < 0.0) az += 2.0 * ERFA_DPI;
    // A tiny negative angle rounds to 2 pi; a negative zero is north too.
    a.az = az >= 2.0 * ERFA_DPI || az == 0.0 ? 0.0 : az;
    // The observer is at rest in this frame, so v is the relative velocity; zero range gives NaN.
    a.range_rate = dot(rho, v) / a.range;
    return a;
}
