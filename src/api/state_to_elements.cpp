#include "state_to_elements.h"

#include "../core/lanes.h"

#include <cmath>

namespace {

// Reference pole from which the node vector is formed.
constexpr double k_pole[3] = {0.0, 0.0, 1.0};

}  // namespace

// Every step runs for every state still converting before the next step;
// a refused state leaves the remaining steps. A state takes the same
// compiled steps alone or among others.
void state_to_elements_points(double mu, ConversionPoint* points, int count)
{
    Lanes x, y, z, vx, vy, vz;
    LaneMask going;
    for (int l = 0; l < k_lanes; ++l) {
        const ConversionPoint& p = points[l < count ? l : 0];
        x[l] = p.r[0];
        y[l] = p.r[1];
        z[l] = p.r[2];
        vx[l] = p.v[0];
        vy[l] = p.v[1];
        vz[l] = p.v[2];
        going.on[l] = l < count;
    }

    // 1. Lengths.
    const Lanes rmag = sqrt((x * x + y * y) + z * z);
    const Lanes vmag = sqrt((vx * vx + vy * vy) + vz * vz);

    // 2. Angular momentum h = r x v.
    const Lanes hx = y * vz - z * vy;
    const Lanes hy = z * vx - x * vz;
    const Lanes hz = x * vy - y * vx;
    const Lanes hxy_sq = hy * hy + hx * hx;
    const Lanes h = sqrt(hz * hz + hxy_sq);

    // 3. Radial product r . v.
    const Lanes s = (x * vx + y * vy) + z * vz;

    // 5. Semi-major axis.
    const Lanes a = rmag / (2.0 - vmag * rmag * vmag / mu);

    // 6. Energy and eccentricity.
    const Lanes energy = vmag * vmag * 0.5 - mu / rmag;
    const Lanes e = sqrt(fabs(1.0 + 2.0 * h * h * energy / (mu * mu)));

    // 4. Degenerate states; 7. near-parabolic and open orbits fail (tested
    // together, once every lane has its eccentricity).
    for (int l = 0; l < k_lanes; ++l) {
        if (rmag[l] == 0.0 || vmag[l] == 0.0 || h[l] == 0.0 || e[l] > 0.99) going.on[l] = false;
    }

    // 8. Inclination.
    const Lanes incl = atan2(going, sqrt(hxy_sq), hz);

    // 9. Node vector n = K x h; 10. the x axis for an equatorial orbit.
    const double kx = k_pole[0], ky = k_pole[1], kz = k_pole[2];
    Lanes nx = ky * hz - kz * hy;
    Lanes ny = kz * hx - kx * hz;
    Lanes nz = kx * hy - ky * hx;
    const Lanes sin_incl = sin(going, incl);
    for (int l = 0; l < k_lanes; ++l) {
        if (sin_incl[l] < 1e-10) {
            nx[l] = 1.0;
            ny[l] = 0.0;
            nz[l] = 0.0;
        }
    }

    // 11. Node.
    const Lanes raan = atan2(going, ny, nx);

    // 12. Eccentric anomaly; 13. mean anomaly.
    const Lanes esin_e = s / sqrt(a * mu);
    const Lanes ecos_e = vmag * vmag * rmag / mu - 1.0;
    const Lanes ecc_anomaly = atan2(going, esin_e, ecos_e);
    Lanes mean_anomaly = ecc_anomaly - esin_e;

    // 14. Argument of latitude from the node in the direction of motion;
    // both atan2 arguments carry the length of n.
    const Lanes hnx = hy * nz - hz * ny;
    const Lanes hny = hz * nx - hx * nz;
    const Lanes hnz = hx * ny - hy * nx;
    const Lanes u = atan2(going, (x * hnx + y * hny + z * hnz) / h, x * nx + y * ny + z * nz);

    // 15. True anomaly; 16. argument of perigee.
    const Lanes b = e / (sqrt(1.0 - e * e) + 1.0);
    Lanes sin_e, cos_e;
    sin_cos(going, ecc_anomaly, sin_e, cos_e);
    const Lanes nu = ecc_anomaly + 2.0 * atan2(going, b * sin_e, 1.0 - b * cos_e);
    Lanes argp = u - nu;

    // 17. Circular orbit: the angle is carried by the mean anomaly.
    for (int l = 0; l < k_lanes; ++l) {
        if (e[l] < 1e-10) {
            mean_anomaly[l] = mean_anomaly[l] + argp[l];
            argp[l] = 0.0;
        }
    }

    // 18.
    for (int l = 0; l < count; ++l) {
        points[l].result = going.on[l] ? 0 : -1;
        if (!going.on[l]) continue;
        OsculatingElements& el = *points[l].elements;
        el.sma = a[l];
        el.ecc = e[l];
        el.incl = incl[l];
        el.argp = argp[l];
        el.raan = raan[l];
        el.mean_anomaly = mean_anomaly[l];
    }
}

int state_to_elements(const double r[3], const double v[3], double mu,
                      OsculatingElements& elements)
{
    ConversionPoint point{r, v, &elements, 0};
    state_to_elements_points(mu, &point, 1);
    return point.result;
}
