#include "state_to_elements.h"

#include <cmath>

namespace {

// Reference pole from which the node vector is formed.
constexpr double k_pole[3] = {0.0, 0.0, 1.0};

// One conversion between its steps. The steps come in three groups, each
// ending at the mathematics calls the next one waits for, so that the calls
// of several conversions come side by side and overlap.
struct Conversion {
    double x, y, z, vx, vy, vz;
    double mu;
    double rmag, vmag;
    double hx, hy, hz, h;
    double a, e, incl;
    double esin_e, ecc_anomaly;
    double nx, ny, nz;
    double sin_incl, sin_ecc_anomaly, cos_ecc_anomaly;
    int result;  // 0 while the steps go on, -1 when refused
};

// Steps 1 to 8, and the eccentric anomaly of step 12.
[[gnu::noinline]] void lengths_and_energy(Conversion& c)
{
    const double x = c.x, y = c.y, z = c.z;
    const double vx = c.vx, vy = c.vy, vz = c.vz;
    const double mu = c.mu;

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
    if (rmag == 0.0 || vmag == 0.0 || h == 0.0) {
        c.result = -1;
        return;
    }

    // 5. Semi-major axis.
    const double a = rmag / (2.0 - vmag * rmag * vmag / mu);

    // 6. Energy and eccentricity; 7. near-parabolic and open orbits fail.
    const double energy = vmag * vmag * 0.5 - mu / rmag;
    const double e = std::sqrt(std::fabs(1.0 + 2.0 * h * h * energy / (mu * mu)));
    if (e > 0.99) {
        c.result = -1;
        return;
    }

    // 8. Inclination.
    c.incl = std::atan2(std::sqrt(hxy_sq), hz);

    // 12. Eccentric anomaly (the mean anomaly follows in the last group).
    c.esin_e = s / std::sqrt(a * mu);
    const double ecos_e = vmag * vmag * rmag / mu - 1.0;
    c.ecc_anomaly = std::atan2(c.esin_e, ecos_e);

    c.rmag = rmag;
    c.vmag = vmag;
    c.hx = hx;
    c.hy = hy;
    c.hz = hz;
    c.h = h;
    c.a = a;
    c.e = e;
}

// The sines and cosine that steps 10 and 15 test and divide.
[[gnu::noinline]] void inclination_and_anomaly_functions(Conversion& c)
{
    c.sin_incl = std::sin(c.incl);
    c.sin_ecc_anomaly = std::sin(c.ecc_anomaly);
    c.cos_ecc_anomaly = std::cos(c.ecc_anomaly);
}

// Steps 9 to 18.
[[gnu::noinline]] void angles(Conversion& c, OsculatingElements& elements)
{
    const double x = c.x, y = c.y, z = c.z;
    const double hx = c.hx, hy = c.hy, hz = c.hz;
    const double e = c.e;

    // 9. Node vector n = K x h; 10. the x axis for an equatorial orbit.
    const double kx = k_pole[0], ky = k_pole[1], kz = k_pole[2];
    double nx = ky * hz - kz * hy;
    double ny = kz * hx - kx * hz;
    double nz = kx * hy - ky * hx;
    if (c.sin_incl < 1e-10) {
        nx = 1.0;
        ny = 0.0;
        nz = 0.0;
    }

    // 11. Node.
    const double raan = std::atan2(ny, nx);

    // 13. Mean anomaly.
    double mean_anomaly = c.ecc_anomaly - c.esin_e;

    // 14. Argument of latitude from the node in the direction of motion;
    // both atan2 arguments carry the length of n.
    const double hnx = hy * nz - hz * ny;
    const double hny = hz * nx - hx * nz;
    const double hnz = hx * ny - hy * nx;
    const double u = std::atan2((x * hnx + y * hny + z * hnz) / c.h,
                                x * nx + y * ny + z * nz);

    // 15. True anomaly; 16. argument of perigee.
    const double b = e / (std::sqrt(1.0 - e * e) + 1.0);
    const double nu = c.ecc_anomaly + 2.0 * std::atan2(b * c.sin_ecc_anomaly,
                                                       1.0 - b * c.cos_ecc_anomaly);
    double argp = u - nu;

    // 17. Circular orbit: the angle is carried by the mean anomaly.
    if (e < 1e-10) {
        mean_anomaly = mean_anomaly + argp;
        argp = 0.0;
    }

    // 18.
    elements.sma = c.a;
    elements.ecc = e;
    elements.incl = c.incl;
    elements.argp = argp;
    elements.raan = raan;
    elements.mean_anomaly = mean_anomaly;
}

}  // namespace

void state_to_elements_points(double mu, ConversionPoint* points, int count)
{
    Conversion c[k_max_conversion_points];
    for (int l = 0; l < count; ++l) {
        const double* r = points[l].r;
        const double* v = points[l].v;
        c[l].x = r[0];
        c[l].y = r[1];
        c[l].z = r[2];
        c[l].vx = v[0];
        c[l].vy = v[1];
        c[l].vz = v[2];
        c[l].mu = mu;
        c[l].result = 0;
        lengths_and_energy(c[l]);
    }
    for (int l = 0; l < count; ++l) {
        if (c[l].result == 0) inclination_and_anomaly_functions(c[l]);
    }
    for (int l = 0; l < count; ++l) {
        if (c[l].result == 0) angles(c[l], *points[l].elements);
        points[l].result = c[l].result;
    }
}

int state_to_elements(const double r[3], const double v[3], double mu,
                      OsculatingElements& elements)
{
    ConversionPoint point{r, v, &elements, 0};
    state_to_elements_points(mu, &point, 1);
    return point.result;
}
