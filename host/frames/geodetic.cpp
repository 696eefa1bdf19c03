/*
 * Converts points between Earth-fixed Cartesian and geodetic coordinates with ERFA; each direction
 * screens its input first, and short-circuiting skips the library call when the screen fails.
 */
#include "frames/geodetic.h"

#include <cmath>
#include <limits>

#include <erfa.h>
#include <erfam.h>

namespace {

const double k_nan = std::numeric_limits<double>::quiet_NaN();

}  // namespace

bool geodetic_from_itrf(const double r[3], Geodetic& g)
{
    // eraGc2gd takes a non-const array, so the const input is copied.
    double xyz[3] = {r[0], r[1], r[2]};
    double lon = 0.0, lat = 0.0, height = 0.0;
    if (!(std::isfinite(xyz[0]) && std::isfinite(xyz[1]) && std::isfinite(xyz[2])) ||
        (xyz[0] == 0.0 && xyz[1] == 0.0 && xyz[2] == 0.0) ||
        eraGc2gd(ERFA_WGS84, xyz, &lon, &lat, &height) != 0) {
        g.lat = g.lon = g.height = k_nan;
        return false;
    }
    // atan2 gives -pi for a negative zero y; the range is (-pi, pi].
    g.lon = lon == -ERFA_DPI ? ERFA_DPI : lon;
    g.lat = lat;
    g.height = height;
    return true;
}

bool itrf_from_geodetic(const Geodetic& g, double r[3])
{
    // A latitude of exactly pi/2 passes, so the poles are valid places.
    if (!(std::isfinite(g.lat) && std::isfinite(g.lon) && std::isfinite(g.height)) ||
        std::fabs(g.lat) > ERFA_DPI / 2.0 ||
        eraGd2gc(ERFA_WGS84, g.lon, g.lat, g.height, r) != 0) {
        r[0] = r[1] = r[2] = k_nan;
        return false;
    }
    return true;
}
