/*
 * Turns the mean orbits of several satellites, one per lane, into solar and lunar perturbation
 * terms. The satellite geometry is worked out once, the moon's orbit is placed for the day in
 * question, and the same body pass then runs for the sun and for the moon. Both results feed the
 * periodic coefficients, which go into the records with the two mean anomalies, while the body
 * terms themselves return to the caller. The single-satellite entry takes the same path with one
 * lane switched on.
 */
#include "deep_space.h"

#include "../core/fmod_two_pi.h"
#include "../core/model_constants.h"

#include <cmath>

namespace {

// Epoch 0 with tc 0 therefore gives day 18261.5, the argument of all the linear lunar and solar
// angles below.
constexpr double k_day_offset = 18261.5;      // days from 1900 Jan 0.5 to 1950 Jan 0.0
constexpr double k_minutes_per_day = 1440.0;

// Lunar orbit: node, inclination, perigee and mean longitude.
constexpr double k_moon_node_epoch = 4.523602;         // rad at day 0
// Kept positive and subtracted where it is used, which is what makes the node run backwards.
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
    Lanes sin_incl, cos_incl;
    Lanes sin_argp, cos_argp;
    // beta is sqrt(1 - ecc^2): ecc 0.6 gives beta_sq 0.64 and beta 0.8. body_pass divides by beta,
    // so ecc has to stay below 1.
    Lanes ecc, ecc_sq, beta_sq, beta;
    Lanes inv_n;  // 1/n
};

// One pass for a body whose orbit has orientation (cg, sg, ci, si, ch, sh)
// relative to the satellite's mean orbit, and strength constant `strength`.
BodyTermsOf<Lanes> body_pass(const SatelliteGeometry& sat, const Lanes& cg, const Lanes& sg,
                             const Lanes& ci, const Lanes& si, const Lanes& ch, const Lanes& sh,
                             double strength)
{
    const Lanes& cosi = sat.cos_incl;
    const Lanes& sini = sat.sin_incl;
    const Lanes& cosw = sat.cos_argp;
    const Lanes& sinw = sat.sin_argp;
    const Lanes& e2 = sat.ecc_sq;

    // Direction cosines of the body's orbit in the satellite's orbit frame.
    const Lanes a1 = cg * ch + sg * ci * sh;
    const Lanes a3 = -sg * ch + cg * ci * sh;
    const Lanes a7 = -cg * sh + sg * ci * ch;
    const Lanes a8 = sg * si;
    const Lanes a9 = sg * sh + cg * ci * ch;
    const Lanes a10 = cg * si;
    // a2, a4, a5 and a6 turn the pairs (a7, a8) and (a9, a10) through the satellite's inclination,
    // so those four must exist first, whatever the numbering suggests.
    const Lanes a2 = cosi * a7 + sini * a8;
    const Lanes a4 = cosi * a9 + sini * a10;
    const Lanes a5 = -sini * a7 + cosi * a8;
    const Lanes a6 = -sini * a9 + cosi * a10;

    // The same referred to the perigee.
    const Lanes x1 = a1 * cosw + a2 * sinw;
    const Lanes x2 = a3 * cosw + a4 * sinw;
    const Lanes x3 = -a1 * sinw + a2 * cosw;
    const Lanes x4 = -a3 * sinw + a4 * cosw;
    const Lanes x5 = a5 * sinw;
    const Lanes x6 = a6 * sinw;
    const Lanes x7 = a5 * cosw;
    const Lanes x8 = a6 * cosw;

    BodyTermsOf<Lanes> b;
    // Second-order geometric coefficients.
    b.z31 = 12.0 * x1 * x1 - 3.0 * x3 * x3;
    b.z32 = 24.0 * x1 * x2 - 6.0 * x3 * x4;
    b.z33 = 12.0 * x2 * x2 - 3.0 * x4 * x4;
    // A first stage of z1 to z3 only. It reads z31 to z33, which is why the perigee coefficients
    // are set before everything else.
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
    // Completes z1 to z3 in place. With beta_sq = 1 - e2, z1 ends as 6 (a1^2 + a2^2) + (1 + e2)
    // z31; the update is not repeatable, since a second run would double the value again.
    b.z1 = 2.0 * b.z1 + sat.beta_sq * b.z31;
    b.z2 = 2.0 * b.z2 + sat.beta_sq * b.z32;
    b.z3 = 2.0 * b.z3 + sat.beta_sq * b.z33;

    // Strength factors.
    b.s3 = sat.inv_n * strength;
    // The other strengths are all scaled from s3, so it comes first and s4 precedes s1. For ecc
    // 0.6 (beta 0.8) they are s2 = -0.625 s3, s4 = 0.8 s3 and s1 = -7.2 s3.
    b.s2 = (b.s3 * -0.5) / sat.beta;
    b.s4 = b.s3 * sat.beta;
    b.s1 = (sat.ecc * -15.0) * b.s4;

    // Bilinear combinations of the direction terms.
    b.s5 = x1 * x3 + x2 * x4;
    // s6 and s7 shape the periodic change of eccentricity, while s5 enters only its secular rate
    // in deep_space_init.
    b.s6 = x2 * x3 + x1 * x4;
    b.s7 = x2 * x4 - x1 * x3;
    return b;
}

// Periodic coefficients of one body, with its orbital eccentricity zeta.
struct PeriodicCoefficients {
    Lanes e2, e3, i2, i3, l2, l3, l4, gh2, gh3, gh4, h2, h3;
};

// Each element gets a pair of coefficients, suffixes 2 and 3, for the two double-angle shape
// functions in body_series. Suffix 4 marks an extra term proportional to zeta that multiplies the
// sine of the body's true anomaly. Here e2 and e3 are coefficients of the eccentricity series, not
// powers of the eccentricity.
PeriodicCoefficients periodic_coefficients(const BodyTermsOf<Lanes>& b, const Lanes& ecc_sq,
                                           double zeta)
{
    PeriodicCoefficients p;
    p.e2 = 2.0 * b.s1 * b.s6;
    p.e3 = 2.0 * b.s1 * b.s7;
    p.i2 = 2.0 * b.s2 * b.z12;
    p.i3 = 2.0 * b.s2 * (b.z13 - b.z11);
    p.l2 = -2.0 * b.s3 * b.z2;
    p.l3 = -2.0 * b.s3 * (b.z3 - b.z1);
    // The two minus signs cancel: for a circular satellite orbit this is 42 zeta s3, or 0.7035 s3
    // for the sun.
    p.l4 = (-2.0 * b.s3) * (-21.0 - 9.0 * ecc_sq) * zeta;
    p.gh2 = 2.0 * b.s4 * b.z32;
    p.gh3 = 2.0 * b.s4 * (b.z33 - b.z31);
    p.gh4 = (-18.0 * b.s4) * zeta;
    // The node pair is stored without the division by the sine of the inclination; the periodics
    // apply it later, or work around it near i = 0.
    p.h2 = -2.0 * b.s2 * b.z22;
    p.h3 = -2.0 * b.s2 * (b.z23 - b.z21);
    return p;
}

}  // namespace

// l is used as an index without a range check.
LunarSolarTerms lane_terms(const LunarSolarTermsOf<Lanes>& terms, int l)
{
    LunarSolarTerms t;
    t.sin_incl = terms.sin_incl[l];
    t.cos_incl = terms.cos_incl[l];
    t.ecc_sq = terms.ecc_sq[l];
// Expands to one solar and one lunar assignment for each name in BODY_TERMS_FIELDS. A member added
// to BodyTermsOf but not to that list would stay uninitialised in the returned copy.
#define DEEP_LANE_FIELD(f)          \
    t.sun.f = terms.sun.f[l];       \
    t.moon.f = terms.moon.f[l];
    BODY_TERMS_FIELDS(DEEP_LANE_FIELD)
#undef DEEP_LANE_FIELD
    return t;
}

// `terms` is assigned in full, but only lanes switched on reach a record. Values in the other
// lanes of `terms` should not be relied on.
void deep_space_common_points(const LaneMask& lanes, const Lanes& epoch, const Lanes& ecc,
                              const Lanes& argp, double tc, const Lanes& incl,
                              const Lanes& raan, const Lanes& mean_motion,
                              SatelliteRecord* const* records, LunarSolarTermsOf<Lanes>& terms)
{
    // 1.-2. The satellite's orbit.
    Lanes sin_node, cos_node;
    sin_cos(lanes, raan, sin_node, cos_node);
    SatelliteGeometry sat;
    sin_cos(lanes, argp, sat.sin_argp, sat.cos_argp);
    sin_cos(lanes, incl, sat.sin_incl, sat.cos_incl);
    sat.ecc = ecc;
    sat.ecc_sq = ecc * ecc;
    sat.beta_sq = 1.0 - sat.ecc_sq;
    sat.beta = sqrt(sat.beta_sq);
    terms.sin_incl = sat.sin_incl;
    terms.cos_incl = sat.cos_incl;
    terms.ecc_sq = sat.ecc_sq;

    // 3. Days since 1900 January 0.5.
    const Lanes day = (epoch + k_day_offset) + tc / k_minutes_per_day;

    // 4.-6. Lunar node, and the lunar orbit's inclination to the equator.
    const Lanes node_moon = fmod_two_pi(lanes, k_moon_node_epoch - day * k_moon_node_rate);
    Lanes sin_node_moon, cos_node_moon;
    sin_cos(lanes, node_moon, sin_node_moon, cos_node_moon);
    // The cosine runs from about 0.878 to 0.949 as the node turns, so sil stays between about 0.31
    // and 0.48 and the divisions by it below never meet zero.
    const Lanes cil = k_moon_cos_incl_mean - cos_node_moon * k_moon_cos_incl_node;
    const Lanes sil = sqrt(1.0 - cil * cil);
    const Lanes shl = (sin_node_moon * k_moon_sin_incl_ecliptic) / sil;
    const Lanes chl = sqrt(1.0 - shl * shl);

    // 7.-9. Longitude of the lunar perigee and the lunar argument of perigee.
    const Lanes perigee_moon = day * k_moon_perigee_rate + k_moon_perigee_epoch;
    // The arc from the moon's equator crossing to its ecliptic node. Both arguments are needed to
    // land in the right quadrant.
    Lanes gl = atan2(lanes, (sin_node_moon * k_sin_obliquity) / sil,
                     (shl * k_cos_obliquity) * sin_node_moon + chl * cos_node_moon);
    // Perigee longitude minus node is the perigee measured from the ecliptic node; adding the arc
    // moves the origin to the equator crossing. The sum is not reduced, as only its sine and
    // cosine are used.
    gl = (gl + perigee_moon) - node_moon;
    Lanes sgl, cgl;
    sin_cos(lanes, gl, sgl, cgl);

    // 10.
    sat.inv_n = 1.0 / mean_motion;

    // The two passes, sun first.
    terms.sun = body_pass(sat, broadcast(k_sun_cos_perigee), broadcast(k_sun_sin_perigee),
                          broadcast(k_cos_obliquity), broadcast(k_sin_obliquity), cos_node,
                          sin_node, k_sun_strength);
    // These are the cosine and sine of the satellite's node minus the moon's equatorial node. The
    // sun pass takes the satellite's node as it is.
    terms.moon = body_pass(sat, cgl, sgl, cil, sil, chl * cos_node + shl * sin_node,
                           sin_node * chl - cos_node * shl, k_moon_strength);

    // Mean anomalies of the moon and the sun at epoch + tc.
    const Lanes zmol =
        fmod_two_pi(lanes, (day * k_moon_longitude_rate + k_moon_longitude_epoch) - perigee_moon);
    const Lanes zmos = fmod_two_pi(lanes, day * k_sun_anomaly_rate + k_sun_anomaly_epoch);

    // Periodic coefficients.
    const PeriodicCoefficients s = periodic_coefficients(terms.sun, sat.ecc_sq, k_sun_ecc);
    const PeriodicCoefficients m = periodic_coefficients(terms.moon, sat.ecc_sq, k_moon_ecc);
    // The mask is tested before records[l] is dereferenced, so pointers of lanes that are off are
    // never followed here.
    for (int l = 0; l < k_lanes; ++l) {
        if (!lanes.on[l]) continue;
        SatelliteRecord& record = *records[l];
        record.zmol = zmol[l];
        record.zmos = zmos[l];
        record.se2 = s.e2[l];
        record.se3 = s.e3[l];
        record.si2 = s.i2[l];
        record.si3 = s.i3[l];
        record.sl2 = s.l2[l];
        record.sl3 = s.l3[l];
        record.sl4 = s.l4[l];
        record.sgh2 = s.gh2[l];
        record.sgh3 = s.gh3[l];
        record.sgh4 = s.gh4[l];
        record.sh2 = s.h2[l];
        record.sh3 = s.h3[l];
        // From here on the fields are lunar, including ee2 and e3, whose names lack the x of the
        // others.
        record.ee2 = m.e2[l];
        record.e3 = m.e3[l];
        record.xi2 = m.i2[l];
        record.xi3 = m.i3[l];
        record.xl2 = m.l2[l];
        record.xl3 = m.l3[l];
        record.xl4 = m.l4[l];
        record.xgh2 = m.gh2[l];
        record.xgh3 = m.gh3[l];
        record.xgh4 = m.gh4[l];
        record.xh2 = m.h2[l];
        record.xh3 = m.h3[l];
    }
}

void deep_space_common(double epoch, double ecc, double argp, double tc,
                       double incl, double raan, double mean_motion,
                       SatelliteRecord& record, LunarSolarTerms& terms)
{
    // Every slot names the same record, yet only one lane is on, so it is written once.
    SatelliteRecord* records[k_lanes];
    for (SatelliteRecord*& r : records) r = &record;
    LunarSolarTermsOf<Lanes> lanes_terms;
    deep_space_common_points(first_lanes(1), broadcast(epoch), broadcast(ecc), broadcast(argp),
                             tc, broadcast(incl), broadcast(raan), broadcast(mean_motion),
                             records, lanes_terms);
    terms = lane_terms(lanes_terms, 0);
}
