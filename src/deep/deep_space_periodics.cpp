#include "deep_space.h"

#include "../core/model_constants.h"

#include <cmath>

namespace {

constexpr double k_sun_anomaly_rate = 1.19459e-5;       // rad/min
constexpr double k_moon_anomaly_rate = 0.00015835218;   // rad/min
constexpr double k_sun_two_ecc = 0.0335;                // 2 x 0.01675
constexpr double k_moon_two_ecc = 0.1098;               // 2 x 0.0549
constexpr double k_direct_min_incl = 0.2;               // rad

// Corrections of one body's series to e, i, mean longitude, perigee term
// and node term.
struct BodyCorrections {
    double e, i, l, g, h;
};

// The body's mean anomaly with the first-order equation of the centre gives
// the two shape functions of its series.
BodyCorrections body_series(double anomaly, double two_ecc, double e2, double e3,
                            double i2, double i3, double l2, double l3, double l4,
                            double gh2, double gh3, double gh4, double h2, double h3)
{
    const double nu = anomaly + two_ecc * std::sin(anomaly);
    const double sin_nu = std::sin(nu);
    const double f2 = 0.5 * sin_nu * sin_nu - 0.25;
    const double f3 = -0.5 * sin_nu * std::cos(nu);
    BodyCorrections c;
    c.e = e2 * f2 + e3 * f3;
    c.i = i2 * f2 + i3 * f3;
    c.l = l2 * f2 + l3 * f3 + l4 * sin_nu;
    c.g = gh2 * f2 + gh3 * f3 + gh4 * sin_nu;
    c.h = h2 * f2 + h3 * f3;
    return c;
}

}  // namespace

void deep_space_periodics(const SatelliteRecord& rec, double t, OperationMode mode,
                          double& ecc, double& incl, double& raan, double& argp,
                          double& mean_anomaly)
{
    // 1.-2. Solar and lunar series at time t.
    const BodyCorrections sun = body_series(
        rec.zmos + k_sun_anomaly_rate * t, k_sun_two_ecc, rec.se2, rec.se3, rec.si2,
        rec.si3, rec.sl2, rec.sl3, rec.sl4, rec.sgh2, rec.sgh3, rec.sgh4, rec.sh2, rec.sh3);
    const BodyCorrections moon = body_series(
        rec.zmol + k_moon_anomaly_rate * t, k_moon_two_ecc, rec.ee2, rec.e3, rec.xi2,
        rec.xi3, rec.xl2, rec.xl3, rec.xl4, rec.xgh2, rec.xgh3, rec.xgh4, rec.xh2, rec.xh3);

    // 3. Totals.
    const double de = sun.e + moon.e;
    const double di = sun.i + moon.i;
    const double dl = sun.l + moon.l;
    const double dg = sun.g + moon.g;
    double dh = sun.h + moon.h;

    // 4. Eccentricity and inclination.
    incl = incl + di;
    ecc = ecc + de;
    const double si = std::sin(incl);
    const double ci = std::cos(incl);

    // 5.-6. Direct form at and above 0.2 rad of corrected inclination.
    if (incl >= k_direct_min_incl) {
        dh = dh / si;
        argp = argp + (dg - ci * dh);
        raan = raan + dh;
        mean_anomaly = mean_anomaly + dl;
        return;
    }

    // 7. Low-inclination form: node and inclination corrections through the
    // node vector (sin i sin node, sin i cos node), regular at i = 0.
    const double so = std::sin(raan);
    const double co = std::cos(raan);
    const double ns = si * so + (dh * co + di * ci * so);
    const double nc = si * co + (di * ci * co - dh * so);
    double node0 = std::fmod(raan, k_two_pi);
    if (mode == 'a' && node0 < 0.0) node0 = node0 + k_two_pi;
    const double lambda = (mean_anomaly + argp + ci * node0) + (dl + dg - di * node0 * si);
    raan = std::atan2(ns, nc);
    if (mode == 'a' && raan < 0.0) raan = raan + k_two_pi;
    // Keep the node within pi of the incoming one.
    if (std::fabs(node0 - raan) > k_pi) raan = raan < node0 ? raan + k_two_pi : raan - k_two_pi;
    mean_anomaly = mean_anomaly + dl;
    argp = lambda - mean_anomaly - ci * raan;
}
