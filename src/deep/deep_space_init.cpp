/*
 * Chooses the resonance kind of a record, sums the solar and lunar terms into secular rates, and
 * prepares the resonance integration where one is needed. It needs the body terms from
 * deep_space_common and a record that already holds its epoch elements, mean motion, sidereal
 * angle and the secular rates xmdot, omgdot and xnodot. The new rates are formed before the
 * resonance part, because the drift term xfact is built from them. The helpers fill one of two
 * coefficient sets, according to the kind.
 */
#include "deep_space.h"

#include "../core/fmod_two_pi.h"
#include "../core/model_constants.h"

#include <cmath>

namespace {

constexpr double k_sun_rate = 1.19459e-5;         // nS, rad/min
constexpr double k_moon_rate = 0.00015835218;     // nM, rad/min

// Inclination range, rad, in which the lunar-solar node terms are kept.
constexpr double k_node_incl_low = 0.052359877;          // 3 degrees
// An inclination exactly on either limit keeps its node terms, since the test that drops them is
// strict.
constexpr double k_node_incl_high = 3.0892327765897933;  // pi - 0.052359877

// Resonance windows on the Brouwer mean motion, rad/min.
constexpr double k_one_day_low = 0.0034906585;    // 0.8 rev/day, excluded
constexpr double k_one_day_high = 0.0052359877;   // 1.2 rev/day, excluded
// In revolutions per day the window runs from about 1.893 to 2.118.
constexpr double k_half_day_low = 0.00826;        // included
constexpr double k_half_day_high = 0.00924;       // included
constexpr double k_half_day_min_ecc = 0.5;        // included

// Half-day resonance strength constants.
constexpr double k_k22 = 1.7891679e-6;
constexpr double k_k32 = 3.7393792e-7;
constexpr double k_k44 = 7.3636953e-9;
constexpr double k_k52 = 1.1428639e-7;
constexpr double k_k54 = 2.1765803e-9;

// One-day resonance strength constants.
constexpr double k_q22 = 1.7891679e-6;
constexpr double k_q31 = 2.1460748e-6;
constexpr double k_q33 = 2.2123015e-7;

// The caller supplies e2 and e3 as the square and cube of e. The brackets fix the order of the
// additions; regrouping them can change the last digits.
double cubic(double k0, double k1, double k2, double k3, double e, double e2, double e3)
{
    return ((k0 + k1 * e) + k2 * e2) + k3 * e3;
}

double quadratic(double k0, double k1, double k2, double e, double e2)
{
    return (k0 + k1 * e) + k2 * e2;
}

// Half-day resonance coefficients d2201 .. d5433.
void half_day_coefficients(SatelliteRecord& rec, double n, double alpha, double s, double c)
{
    // Eccentricity functions.
    const double e = rec.ecc0;
    const double e2 = e * e;
    const double e3 = e * e2;
    const double g201 = -0.306 - (e - 0.64) * 0.44;
    double g211, g310, g322, g410, g422, g520;
    // The fits switch at different eccentricities, and each limit belongs to one side: 0.65 itself
    // uses this branch. Since irez 2 requires an eccentricity of at least 0.5, smaller values do
    // not get here.
    if (e <= 0.65) {
        g211 = quadratic(3.616, -13.247, 16.29, e, e2);
        g310 = cubic(-19.302, 117.39, -228.419, 156.591, e, e2, e3);
        g322 = cubic(-18.9068, 109.7927, -214.6334, 146.5816, e, e2, e3);
        g410 = cubic(-41.122, 242.694, -471.094, 313.953, e, e2, e3);
        g422 = cubic(-146.407, 841.88, -1629.014, 1083.435, e, e2, e3);
        g520 = cubic(-532.114, 3017.977, -5740.032, 3708.276, e, e2, e3);
    } else {
        g211 = cubic(-72.099, 331.819, -508.738, 266.724, e, e2, e3);
        g310 = cubic(-346.844, 1582.851, -2415.925, 1246.113, e, e2, e3);
        g322 = cubic(-342.585, 1554.908, -2366.899, 1215.972, e, e2, e3);
        g410 = cubic(-1052.797, 4758.686, -7193.992, 3651.957, e, e2, e3);
        g422 = cubic(-3581.69, 16178.11, -24462.77, 12422.52, e, e2, e3);
        // g520 has three ranges: at 0.68 the quadratic applies, at 0.72 the cubic, and 0.715
        // itself still takes the quadratic.
        g520 = e > 0.715 ? cubic(-5149.66, 29936.92, -54087.36, 31324.56, e, e2, e3)
                         : quadratic(1464.74, -4664.75, 3763.64, e, e2);
    }
    double g533, g521, g532;
    // A separate split at 0.7, which itself belongs to the upper fit. At 0.68 the functions above
    // use their upper set while these three still use the lower one.
    if (e < 0.7) {
        g533 = cubic(-919.2277, 4988.61, -9064.77, 5542.21, e, e2, e3);
        g521 = cubic(-822.71072, 4568.6173, -8491.4146, 5337.524, e, e2, e3);
        g532 = cubic(-853.666, 4690.25, -8624.77, 5341.4, e, e2, e3);
    } else {
        g533 = cubic(-37995.78, 161616.52, -229838.2, 109377.94, e, e2, e3);
        g521 = cubic(-51752.104, 218913.95, -309468.16, 146349.42, e, e2, e3);
        g532 = cubic(-40023.88, 170470.89, -242699.48, 115605.82, e, e2, e3);
    }

    // Inclination functions; 0.33333333, 4.92187512 and 6.56250012 are the
    // model's stored values.
    const double c2 = c * c;
    const double s2 = s * s;
    const double f220 = 0.75 * ((2.0 * c + 1.0) + c2);
    const double f221 = 1.5 * s2;
    const double f321 = 1.875 * s * ((1.0 - 2.0 * c) - 3.0 * c2);
    const double f322 = -1.875 * s * ((2.0 * c + 1.0) - 3.0 * c2);
    const double f441 = 35.0 * s2 * f220;
    const double f442 = 39.375 * s2 * s2;
    const double f522 = 9.84375 * s * (0.33333333 * (6.0 * c2 + (4.0 * c - 2.0))
                                       + s2 * ((1.0 - 2.0 * c) - 5.0 * c2));
    const double f523 = s * (4.92187512 * s2 * (10.0 * c2 - (4.0 * c + 2.0))
                             + 6.56250012 * ((2.0 * c + 1.0) - 3.0 * c2));
    const double f542 = 29.53125 * s * (c2 * ((8.0 * c - 12.0) + 10.0 * c2) + (2.0 - 8.0 * c));
    const double f543 = 29.53125 * s * (c2 * ((8.0 * c + 12.0) - 10.0 * c2) - (8.0 * c + 2.0));

    // Radius factors.
    const double r = ((n * n) * 3.0) * (alpha * alpha);
    // r is 3 n^2 alpha^2, with alpha the reciprocal semi-major axis. The first digit of each name
    // is the total power of alpha, so r32 carries alpha^3 and both r52 and r54 carry alpha^5; the
    // two names ending in 4 also take a factor 2.
    const double r22 = r * k_k22;
    const double r32 = (r * alpha) * k_k32;
    const double r44 = (((r * alpha) * alpha) * 2.0) * k_k44;
    const double r52 = (((r * alpha) * alpha) * alpha) * k_k52;
    const double r54 = ((((r * alpha) * alpha) * alpha) * 2.0) * k_k54;

    // The four digits select the factors: dabcd is fabc times rab times gacd. d5232 thus takes
    // f523, r52 and g532, which is why the digits of f and g differ on many lines.
    rec.d2201 = (f220 * r22) * g201;
    rec.d2211 = (f221 * r22) * g211;
    rec.d3210 = (f321 * r32) * g310;
    rec.d3222 = (f322 * r32) * g322;
    rec.d4410 = (f441 * r44) * g410;
    rec.d4422 = (f442 * r44) * g422;
    rec.d5220 = (f522 * r52) * g520;
    rec.d5232 = (f523 * r52) * g532;
    rec.d5421 = (f542 * r54) * g521;
    rec.d5433 = (f543 * r54) * g533;
}

// One-day resonance coefficients del1 .. del3.
void one_day_coefficients(SatelliteRecord& rec, double n, double alpha, double s,
                          double c, double e2)
{
    const double r1 = (((n * 3.0) * n) * alpha) * alpha;
    // The three eccentricity functions equal 1 for a circular orbit, leaving the inclination
    // functions to set the size.
    const double e200 = 1.0 + e2 * (-2.5 + 0.8125 * e2);
    const double e310 = 1.0 + 2.0 * e2;
    const double e300 = 1.0 + e2 * (-6.0 + 6.60937 * e2);
    // Over the equator (s = 0, c = 1) f220 is 3, f311 is -1.5 and f330 is 15.
    const double f220 = 0.75 * (1.0 + c) * (1.0 + c);
    const double f311 = 0.9375 * s * s * (1.0 + 3.0 * c) - 0.75 * (1.0 + c);
    const double f330 = 1.875 * (1.0 + c) * (1.0 + c) * (1.0 + c);
    // del2 and del3 carry the factors 2 and 3, and del1 and del3 one more power of alpha than
    // del2.
    rec.del2 = 2.0 * r1 * f220 * e200 * k_q22;
    rec.del3 = 3.0 * r1 * f330 * e300 * k_q33 * alpha;
    rec.del1 = r1 * f311 * e310 * k_q31 * alpha;
}

}  // namespace

void deep_space_init(GravityModel model, SatelliteRecord& rec,
                     const LunarSolarTerms& terms, double tc)
{
    // 1.
    const double xke = gravity_model_constants(model).xke;
    const double n = rec.xno;
    const double e2 = terms.ecc_sq;
    const double s = terms.sin_incl;
    const double c = terms.cos_incl;
    const BodyTerms& sun = terms.sun;
    const BodyTerms& moon = terms.moon;

    // 2. Resonance kind.
    rec.irez = 0;
    // The two windows do not overlap, so at most one of these assignments takes effect. One
    // revolution per day, n = 0.004363, gives 1; two per day, n = 0.008727, gives 2 at
    // eccentricity 0.7 but leaves 0 at 0.4.
    if (k_one_day_low < n && n < k_one_day_high) rec.irez = 1;
    if (k_half_day_low <= n && n <= k_half_day_high && rec.ecc0 >= k_half_day_min_ecc) rec.irez = 2;

    // The node terms vanish near the equatorial plane.
    const bool keep_node_terms = !(rec.incl0 < k_node_incl_low || rec.incl0 > k_node_incl_high);

    // 3. Solar contributions.
    const double es = (sun.s1 * k_sun_rate) * sun.s5;
    const double is = (sun.s2 * k_sun_rate) * (sun.z11 + sun.z13);
    const double ms = (-k_sun_rate * sun.s3) * (sun.z1 + sun.z3 - 14.0 - 6.0 * e2);
    const double ghs = (sun.s4 * k_sun_rate) * (sun.z31 + sun.z33 - 6.0);
    double hs = (-k_sun_rate * sun.s2) * (sun.z21 + sun.z23);
    // At 2 degrees (0.0349 rad) the term is dropped, so the perigee rate keeps only ghs and the
    // node rate gets no solar part.
    if (!keep_node_terms) hs = 0.0;
    // Skipping the division at zero sine avoids 0/0, whose NaN would spread into the perigee and
    // node rates.
    if (s != 0.0) hs = hs / s;
    // hs has already been divided by the sine here. The lunar hm below is not, so its division
    // appears at each use.
    const double gs = ghs - c * hs;

    // 4. Lunar contributions and the secular rates.
    rec.dedt = es + (moon.s1 * k_moon_rate) * moon.s5;
    rec.didt = is + (moon.s2 * k_moon_rate) * (moon.z11 + moon.z13);
    rec.dmdt = ms - (k_moon_rate * moon.s3) * (moon.z1 + moon.z3 - 14.0 - 6.0 * e2);
    const double ghm = (moon.s4 * k_moon_rate) * (moon.z31 + moon.z33 - 6.0);
    double hm = (-k_moon_rate * moon.s2) * (moon.z21 + moon.z23);
    if (!keep_node_terms) hm = 0.0;
    rec.domdt = gs + ghm;
    rec.dnodt = hs;
    if (s != 0.0) {
        rec.domdt = rec.domdt - (c / s) * hm;
        rec.dnodt = rec.dnodt + hm / s;
    }

    // 5. Sidereal angle at epoch + tc.
    const double theta = fmod_two_pi(rec.gst0 + tc * k_earth_rotation);

    // 6.
    if (rec.irez == 0) return;

    // 7. Reciprocal of the semi-major axis.
    const double alpha = std::pow(n / xke, k_two_thirds);

    // Records without resonance have returned by now, with their resonance coefficients and
    // integrator fields untouched, so the else branch means irez 1.
    if (rec.irez == 2) {
        // 8. Half-day resonance.
        half_day_coefficients(rec, n, alpha, s, c);
        // The resonance angle is mean anomaly plus twice the node minus twice the sidereal angle.
        rec.xlamo = fmod_two_pi((((rec.m0 + rec.node0) + rec.node0) - theta) - theta);
        // The rate of that same angle less n. The factor 2 has to match the one in xlamo, and the
        // perigee rate is absent because the angle contains no perigee.
        rec.xfact = (rec.xmdot + rec.dmdt) + 2.0 * ((rec.xnodot + rec.dnodt) - k_earth_rotation) - n;
    } else {
        // 9. One-day resonance.
        one_day_coefficients(rec, n, alpha, s, c, e2);
        // Here the angle is mean anomaly plus node plus perigee minus one sidereal angle, so xfact
        // sums all three rates and takes off one Earth rotation.
        rec.xlamo = fmod_two_pi(((rec.m0 + rec.node0) + rec.argp0) - theta);
        rec.xfact = (((((rec.xmdot + (rec.xnodot + rec.omgdot)) - k_earth_rotation) + rec.dmdt)
                      + rec.domdt) + rec.dnodt) - n;
    }

    // 10. Integrator at epoch.
    rec.xli = rec.xlamo;
    // Longitude, motion and time form one state: xli and xni hold the values belonging to atime 0
    // and must be reset together.
    rec.xni = n;
    rec.atime = 0.0;
}
