#include "deep_space.h"

#include "../core/model_constants.h"

#include <cmath>

namespace {

constexpr double k_day_offset = 18261.5;      // days from 1900 Jan 0.5 to 1950 Jan 0.0
constexpr double k_minutes_per_day = 1440.0;

// Lunar orbit: node, inclination, perigee and mean longitude.
constexpr double k_moon_node_epoch = 4.523602;         // rad at day 0
constexpr double k_moon_node_rate = 0.00092422029;     // rad/day (regressing)
constexpr double k_moon_cos_incl_mean = 0.91375164;
constexpr double k_moon_cos_incl_node = 0.03568096;    // factor of cos of the node
constexpr double k_moon_sin_incl_ecliptic = 0.089683511;
constexpr double k_moon_perigee_epoch = 5.8351514;     // rad at day 0
constexpr double k_moon_perigee_rate = 0.001944368;    // rad/day
constexpr double k_moon_longitude_epoch = 4.7199672;   // rad at day 0
constexpr double k_moon_longitude_rate = 0.2299715;    // rad/day

// Apparent solar orbit.
constexpr double k_sun_anomaly_epoch = 6.2565837;      // rad at day 0
constexpr double k_sun_anomaly_rate = 0.017201977;     // rad/day
constexpr double k_sin_obliquity = 0.39785416;
constexpr double k_cos_obliquity = 0.91744867;
constexpr double k_sun_cos_perigee = 0.1945905;
constexpr double k_sun_sin_perigee = -0.98088458;

// Strength constants and orbital eccentricities of the two bodies.
constexpr double k_sun_strength = 2.9864797e-6;
constexpr double k_moon_strength = 4.7968065e-7;
constexpr double k_sun_ecc = 0.01675;
constexpr double k_moon_ecc = 0.0549;

// The satellite quantities both passes share.
struct SatelliteGeometry {
    double sin_incl, cos_incl;
    double sin_argp, cos_argp;
    double ecc, ecc_sq, beta_sq, beta;
    double inv_n;  // 1/n
};

// One pass for a body whose orbit has orientation (cg, sg, ci, si, ch, sh)
// relative to the satellite's mean orbit, and strength constant `strength`.
BodyTerms body_pass(const SatelliteGeometry& sat, double cg, double sg, double ci,
                    double si, double ch, double sh, double strength)
{
    const double cosi = sat.cos_incl, sini = sat.sin_incl;
    const double cosw = sat.cos_argp, sinw = sat.sin_argp;
    const double e2 = sat.ecc_sq;

    // Direction cosines of the body's orbit in the satellite's orbit frame.
    const double a1 = cg * ch + sg * ci * sh;
    const double a3 = -sg * ch + cg * ci * sh;
    const double a7 = -cg * sh + sg * ci * ch;
    const double a8 = sg * si;
    const double a9 = sg * sh + cg * ci * ch;
    const double a10 = cg * si;
    const double a2 = cosi * a7 + sini * a8;
    const double a4 = cosi * a9 + sini * a10;
    const double a5 = -sini * a7 + cosi * a8;
    const double a6 = -sini * a9 + cosi * a10;

    // The same referred to the perigee.
    const double x1 = a1 * cosw + a2 * sinw;
    const double x2 = a3 * cosw + a4 * sinw;
    const double x3 = -a1 * sinw + a2 * cosw;
    const double x4 = -a3 * sinw + a4 * cosw;
    const double x5 = a5 * sinw;
    const double x6 = a6 * sinw;
    const double x7 = a5 * cosw;
    const double x8 = a6 * cosw;

    BodyTerms b;
    // Second-order geometric coefficients.
    b.z31 = 12.0 * x1 * x1 - 3.0 * x3 * x3;
    b.z32 = 24.0 * x1 * x2 - 6.0 * x3 * x4;
    b.z33 = 12.0 * x2 * x2 - 3.0 * x4 * x4;
    b.z1 = 3.0 * (a1 * a1 + a2 * a2) + b.z31 * e2;
    b.z2 = 6.0 * (a1 * a3 + a2 * a4) + b.z32 * e2;
    b.z3 = 3.0 * (a3 * a3 + a4 * a4) + b.z33 * e2;
    b.z11 = -6.0 * a1 * a5 + e2 * (-24.0 * x1 * x7 - 6.0 * x3 * x5);
    b.z12 = -6.0 * (a1 * a6 + a3 * a5)
          + e2 * (-24.0 * (x2 * x7 + x1 * x8) - 6.0 * (x3 * x6 + x4 * x5));
    b.z13 = -6.0 * a3 * a6 + e2 * (-24.0 * x2 * x8 - 6.0 * x4 * x6);
    b.z21 = 6.0 * a2 * a5 + e2 * (24.0 * x1 * x5 - 6.0 * x3 * x7);
    b.z22 = 6.0 * (a4 * a5 + a2 * a6)
          + e2 * (24.0 * (x2 * x5 + x1 * x6) - 6.0 * (x4 * x7 + x3 * x8));
    b.z23 = 6.0 * a4 * a6 + e2 * (24.0 * x2 * x6 - 6.0 * x4 * x8);
    b.z1 = 2.0 * b.z1 + sat.beta_sq * b.z31;
    b.z2 = 2.0 * b.z2 + sat.beta_sq * b.z32;
    b.z3 = 2.0 * b.z3 + sat.beta_sq * b.z33;

    // Strength factors.
    b.s3 = sat.inv_n * strength;
    b.s2 = (b.s3 * -0.5) / sat.beta;
    b.s4 = b.s3 * sat.beta;
    b.s1 = (sat.ecc * -15.0) * b.s4;

    // Bilinear combinations of the direction terms.
    b.s5 = x1 * x3 + x2 * x4;
    b.s6 = x2 * x3 + x1 * x4;
    b.s7 = x2 * x4 - x1 * x3;
    return b;
}

// Periodic coefficients of one body, with its orbital eccentricity zeta.
struct PeriodicCoefficients {
    double e2, e3, i2, i3, l2, l3, l4, gh2, gh3, gh4, h2, h3;
};

PeriodicCoefficients periodic_coefficients(const BodyTerms& b, double ecc_sq, double zeta)
{
    PeriodicCoefficients p;
    p.e2 = 2.0 * b.s1 * b.s6;
    p.e3 = 2.0 * b.s1 * b.s7;
    p.i2 = 2.0 * b.s2 * b.z12;
    p.i3 = 2.0 * b.s2 * (b.z13 - b.z11);
    p.l2 = -2.0 * b.s3 * b.z2;
    p.l3 = -2.0 * b.s3 * (b.z3 - b.z1);
    p.l4 = (-2.0 * b.s3) * (-21.0 - 9.0 * ecc_sq) * zeta;
    p.gh2 = 2.0 * b.s4 * b.z32;
    p.gh3 = 2.0 * b.s4 * (b.z33 - b.z31);
    p.gh4 = (-18.0 * b.s4) * zeta;
    p.h2 = -2.0 * b.s2 * b.z22;
    p.h3 = -2.0 * b.s2 * (b.z23 - b.z21);
    return p;
}

}  // namespace

void deep_space_common(double epoch, double ecc, double argp, double tc,
                       double incl, double raan, double mean_motion,
                       SatelliteRecord& record, LunarSolarTerms& terms)
{
    // 1.-2. The satellite's orbit.
    const double sin_node = std::sin(raan);
    const double cos_node = std::cos(raan);
    SatelliteGeometry sat;
    sat.sin_argp = std::sin(argp);
    sat.cos_argp = std::cos(argp);
    sat.sin_incl = std::sin(incl);
    sat.cos_incl = std::cos(incl);
    sat.ecc = ecc;
    sat.ecc_sq = ecc * ecc;
    sat.beta_sq = 1.0 - sat.ecc_sq;
    sat.beta = std::sqrt(sat.beta_sq);
    terms.sin_incl = sat.sin_incl;
    terms.cos_incl = sat.cos_incl;
    terms.ecc_sq = sat.ecc_sq;

    // 3. Days since 1900 January 0.5.
    const double day = (epoch + k_day_offset) + tc / k_minutes_per_day;

    // 4.-6. Lunar node, and the lunar orbit's inclination to the equator.
    const double node_moon = std::fmod(k_moon_node_epoch - day * k_moon_node_rate, k_two_pi);
    const double sin_node_moon = std::sin(node_moon);
    const double cos_node_moon = std::cos(node_moon);
    const double cil = k_moon_cos_incl_mean - cos_node_moon * k_moon_cos_incl_node;
    const double sil = std::sqrt(1.0 - cil * cil);
    const double shl = (sin_node_moon * k_moon_sin_incl_ecliptic) / sil;
    const double chl = std::sqrt(1.0 - shl * shl);

    // 7.-9. Longitude of the lunar perigee and the lunar argument of perigee.
    const double perigee_moon = day * k_moon_perigee_rate + k_moon_perigee_epoch;
    double gl = std::atan2((sin_node_moon * k_sin_obliquity) / sil,
                           (shl * k_cos_obliquity) * sin_node_moon + chl * cos_node_moon);
    gl = (gl + perigee_moon) - node_moon;
    const double cgl = std::cos(gl);
    const double sgl = std::sin(gl);

    // 10.
    sat.inv_n = 1.0 / mean_motion;

    // The two passes, sun first.
    terms.sun = body_pass(sat, k_sun_cos_perigee, k_sun_sin_perigee, k_cos_obliquity,
                          k_sin_obliquity, cos_node, sin_node, k_sun_strength);
    terms.moon = body_pass(sat, cgl, sgl, cil, sil, chl * cos_node + shl * sin_node,
                           sin_node * chl - cos_node * shl, k_moon_strength);

    // Mean anomalies of the moon and the sun at epoch + tc.
    record.zmol = std::fmod((day * k_moon_longitude_rate + k_moon_longitude_epoch) - perigee_moon,
                            k_two_pi);
    record.zmos = std::fmod(day * k_sun_anomaly_rate + k_sun_anomaly_epoch, k_two_pi);

    // Periodic coefficients.
    const PeriodicCoefficients s = periodic_coefficients(terms.sun, sat.ecc_sq, k_sun_ecc);
    record.se2 = s.e2;
    record.se3 = s.e3;
    record.si2 = s.i2;
    record.si3 = s.i3;
    record.sl2 = s.l2;
    record.sl3 = s.l3;
    record.sl4 = s.l4;
    record.sgh2 = s.gh2;
    record.sgh3 = s.gh3;
    record.sgh4 = s.gh4;
    record.sh2 = s.h2;
    record.sh3 = s.h3;
    const PeriodicCoefficients m = periodic_coefficients(terms.moon, sat.ecc_sq, k_moon_ecc);
    record.ee2 = m.e2;
    record.e3 = m.e3;
    record.xi2 = m.i2;
    record.xi3 = m.i3;
    record.xl2 = m.l2;
    record.xl3 = m.l3;
    record.xl4 = m.l4;
    record.xgh2 = m.gh2;
    record.xgh3 = m.gh3;
    record.xgh4 = m.gh4;
    record.xh2 = m.h2;
    record.xh3 = m.h3;
}
