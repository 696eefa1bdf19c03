#include "state_to_elements.h"

#include <cmath>

namespace {

// Reference pole from which the node vector is formed.
constexpr double k_pole[3] = {0.0, 0.0, 1.0};

}  // namespace

int state_to_elements(const double r[3], const double v[3], double mu,
                      OsculatingElements& elements)
{
    const double x = r[0], y = r[1], z = r[2];
    const double vx = v[0], vy = v[1], vz = v[2];

    // 1. Lengths.
    const double rmag = std::sqrt((x * x + y * y) + z * z);
    const double vmag = std::sqrt((vx * vx + vy * vy) + vz * vz);

    // 2. Angular momentum h = r x v.
    const double hx = y * vz - z * vy;
    const double hy = z * vx - x * vz;
    const double hz = x * vy - y * vx;
    const double hxy_sq = hy * hy + hx * hx;
    const double h = std::sqrt(hz * hz + hxy_sq);

    // 3. Radial product r . v.
    const double s = (x * vx + y * vy) + z * vz;

    // 4. Degenerate states.
    if (rmag == 0.0 || vmag == 0.0 || h == 0.0) return -1;

    // 5. Semi-major axis.
    const double a = rmag / (2.0 - vmag * rmag * vmag / mu);

    // 6. Energy and eccentricity; 7. near-parabolic and open orbits fail.
    const double energy = vmag * vmag * 0.5 - mu / rmag;
    const double e = std::sqrt(std::fabs(1.0 + 2.0 * h * h * energy / (mu * mu)));
    if (e > 0.99) return -1;

    // 8. Inclination.
    const double incl = std::atan2(std::sqrt(hxy_sq), hz);

    // 9. Node vector n = K x h; 10. the x axis for an equatorial orbit.
    const double kx = k_pole[0], ky = k_pole[1], kz = k_pole[2];
    double nx = ky * hz - kz * hy;
    double ny = kz * hx - kx * hz;
    double nz = kx * hy - ky * hx;
    if (std::sin(incl) < 1e-10) {
        nx = 1.0;
        ny = 0.0;
        nz = 0.0;
    }

    // 11. Node.
    const double raan = std::atan2(ny, nx);

    // 12. Eccentric anomaly; 13. mean anomaly.
    const double esin_e = s / std::sqrt(a * mu);
    const double ecos_e = vmag * vmag * rmag / mu - 1.0;
    const double ecc_anomaly = std::atan2(esin_e, ecos_e);
    double mean_anomaly = ecc_anomaly - esin_e;

    // 14. Argument of latitude from the node in the direction of motion;
    // both atan2 arguments carry the length of n.
    const double hnx = hy * nz - hz * ny;
    const double hny = hz * nx - hx * nz;
    const double hnz = hx * ny - hy * nx;
    const double u = std::atan2((x * hnx + y * hny + z * hnz) / h,
                                x * nx + y * ny + z * nz);

    // 15. True anomaly; 16. argument of perigee.
    const double b = e / (std::sqrt(1.0 - e * e) + 1.0);
    const double nu = ecc_anomaly + 2.0 * std::atan2(b * std::sin(ecc_anomaly),
                                                     1.0 - b * std::cos(ecc_anomaly));
    double argp = u - nu;

    // 17. Circular orbit: the angle is carried by the mean anomaly.
    if (e < 1e-10) {
        mean_anomaly = mean_anomaly + argp;
        argp = 0.0;
    }

    // 18.
    elements.sma = a;
    elements.ecc = e;
    elements.incl = incl;
    elements.argp = argp;
    elements.raan = raan;
    elements.mean_anomaly = mean_anomaly;
    return 0;
}
