// Deep-space set-up: resonance windows, the half-day eccentricity
// polynomials, the inclination limits of the node terms, the equatorial
// case, and what a record holds when initialisation returns.
#include "deep_records.h"

#include "core/gravity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace deep_test;

// The expected rates are compared within four units in the last place, so these two factors must
// agree with the set-up's own to the last digit.
constexpr double k_sun_rate = 1.19459e-5;
constexpr double k_moon_rate = 0.00015835218;

// Steps to the adjacent double, the smallest change that can tell < from <=. For example,
// below(0.5) is 0.5 - 2^-54, about 0.49999999999999994.
double below(double x) { return std::nextafter(x, -1.0e300); }
double above(double x) { return std::nextafter(x, 1.0e300); }

// ---------------------------------------------------------------------------
// Resonance kind at the ends of the two windows (Brouwer mean motion as the
// record holds it).

struct WindowCase {
    // Becomes part of the test's name, so it must be unique in the list and use only letters,
    // digits and underscores.
    const char* name;
    double xno;
    double ecc;
    int irez;
};

class ResonanceWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ResonanceWindow, KindAtTheEnds)
{
    const WindowCase& c = GetParam();
    // The record is first set up normally from geo(), then the set-up is repeated with the case's
    // own mean motion and eccentricity. A case at a window's end depends on the last bit of xno,
    // so the value is passed directly.
    SatelliteRecord rec = init_record(geo());
    redo_setup(rec, c.xno, c.ecc, rec.incl0);
    EXPECT_EQ(rec.irez, c.irez) << "xno " << c.xno << " ecc " << c.ecc;
}

// The e = 0.6 case shows that the one-day window sets no upper limit on eccentricity at 0.5, where
// the half-day one begins. At 0.00826 the kind is 2 for e = 0.5 and 0 one step below it.
INSTANTIATE_TEST_SUITE_P(
    DeepInit, ResonanceWindow,
    ::testing::Values(
        // One day: both ends excluded.
        WindowCase{"one_day_low_end", 0.0034906585, 0.001, 0},
        WindowCase{"one_day_just_above_low", above(0.0034906585), 0.001, 1},
        WindowCase{"one_day_high_end", 0.0052359877, 0.001, 0},
        WindowCase{"one_day_just_below_high", below(0.0052359877), 0.001, 1},
        WindowCase{"one_day_middle_high_ecc", 0.0043752690880113, 0.6, 1},
        // Half day: both ends and e = 0.5 included.
        WindowCase{"half_day_low_end", 0.00826, 0.5, 2},
        WindowCase{"half_day_high_end", 0.00924, 0.5, 2},
        WindowCase{"half_day_just_below_low", below(0.00826), 0.5, 0},
        WindowCase{"half_day_just_above_high", above(0.00924), 0.5, 0},
        WindowCase{"half_day_low_end_ecc_below", 0.00826, below(0.5), 0},
        WindowCase{"half_day_high_end_ecc_below", 0.00924, below(0.5), 0},
        WindowCase{"between_windows", 0.007, 0.7, 0}),
    [](const ::testing::TestParamInfo<WindowCase>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Half-day eccentricity functions, as the table gives them. At each
// boundary the two neighbouring polynomials differ by 1e-5 or more
// relative, far above the tolerances below, so the wrong side shows.

struct Poly {
    // Coefficients of 1, e, e^2 and e^3, in that order; a quadratic has k3 = 0.
    double k0, k1, k2, k3;
};

// The sum runs from the constant upwards in a fixed grouping because large terms cancel. In g533
// at e = 0.7 the upper polynomial has terms up to about 113132 that leave about 31.70, so another
// order of rounding could disturb the last digits.
double eval(const Poly& p, double e)
{
    const double e2 = e * e;
    const double e3 = e * e2;
    return ((p.k0 + p.k1 * e) + p.k2 * e2) + p.k3 * e3;
}

double g201(double e) { return -0.306 - (e - 0.64) * 0.44; }
// The boundary 0.65 belongs to the lower range, here and in g310, g322, g410, g422 and g520. At
// 0.65 the lower polynomial gives 1.88798 and the upper 1.89062, so a wrong choice is off by about
// 0.14 percent.
double g211(double e)
{
    return e <= 0.65 ? eval({3.616, -13.247, 16.29, 0.0}, e)
                     : eval({-72.099, 331.819, -508.738, 266.724}, e);
}
double g310(double e)
{
    return e <= 0.65 ? eval({-19.302, 117.39, -228.419, 156.591}, e)
                     : eval({-346.844, 1582.851, -2415.925, 1246.113}, e);
}
double g322(double e)
{
    return e <= 0.65 ? eval({-18.9068, 109.7927, -214.6334, 146.5816}, e)
                     : eval({-342.585, 1554.908, -2366.899, 1215.972}, e);
}
double g410(double e)
{
    return e <= 0.65 ? eval({-41.122, 242.694, -471.094, 313.953}, e)
                     : eval({-1052.797, 4758.686, -7193.992, 3651.957}, e);
}
double g422(double e)
{
    return e <= 0.65 ? eval({-146.407, 841.88, -1629.014, 1083.435}, e)
                     : eval({-3581.69, 16178.11, -24462.77, 12422.52}, e);
}
// Has three ranges, the middle one quadratic, and 0.715 belongs to the middle. There the middle
// polynomial gives about 53.51 and the last one about 54.36.
double g520(double e)
{
    if (e <= 0.65) return eval({-532.114, 3017.977, -5740.032, 3708.276}, e);
    if (e <= 0.715) return eval({1464.74, -4664.75, 3763.64, 0.0}, e);
    return eval({-5149.66, 29936.92, -54087.36, 31324.56}, e);
}
// Unlike at 0.65, the comparison is strict: e = 0.7 itself takes the upper polynomial, here and in
// g521 and g532. The lower one would give about 32.04 instead of 31.70.
double g533(double e)
{
    return e < 0.7 ? eval({-919.2277, 4988.61, -9064.77, 5542.21}, e)
                   : eval({-37995.78, 161616.52, -229838.2, 109377.94}, e);
}
double g521(double e)
{
    return e < 0.7 ? eval({-822.71072, 4568.6173, -8491.4146, 5337.524}, e)
                   : eval({-51752.104, 218913.95, -309468.16, 146349.42}, e);
}
double g532(double e)
{
    return e < 0.7 ? eval({-853.666, 4690.25, -8624.77, 5341.4}, e)
                   : eval({-40023.88, 170470.89, -242699.48, 115605.82}, e);
}

// Every half-day coefficient from its formula, (F*R)*G, at the boundaries,
// each side of them and inside every range, at several inclinations.
struct HalfDayCase {
    double ecc, incl;
};

class HalfDayCoefficients : public ::testing::TestWithParam<HalfDayCase> {};

TEST_P(HalfDayCoefficients, FollowTheirFormulas)
{
    const HalfDayCase& hc = GetParam();
    SatelliteRecord rec = init_record(molniya());
    const double n = rec.xno;
    const LunarSolarTerms terms = redo_setup(rec, n, hc.ecc, hc.incl);
    // All the cases have e >= 0.5 and keep the record's own mean motion, so the half-day window
    // must apply; otherwise the coefficients below would have nothing to check.
    ASSERT_EQ(rec.irez, 2);

    const double e = hc.ecc;
    // Sine and cosine come from the terms the set-up returned, so both sides start from identical
    // values and only the formulas are compared.
    const double s = terms.sin_incl;
    const double c = terms.cos_incl;
    const double c2 = c * c;
    const double s2 = s * s;
    const double f220 = 0.75 * ((2.0 * c + 1.0) + c2);
    const double f221 = 1.5 * s2;
    const double f321 = 1.875 * s * ((1.0 - 2.0 * c) - 3.0 * c2);
    const double f322 = -1.875 * s * ((2.0 * c + 1.0) - 3.0 * c2);
    const double f441 = 35.0 * s2 * f220;
    const double f442 = 39.375 * s2 * s2;
    // The rounded constants here and in f523 must stay as written. Replacing 0.33333333 by 1.0 /
    // 3.0 changes it by a relative 1e-8, far beyond the 1e-13 allowed below.
    const double f522 =
        9.84375 * s * (0.33333333 * (6.0 * c2 + (4.0 * c - 2.0)) + s2 * ((1.0 - 2.0 * c) - 5.0 * c2));
    const double f523 =
        s * (4.92187512 * s2 * (10.0 * c2 - (4.0 * c + 2.0)) + 6.56250012 * ((2.0 * c + 1.0) - 3.0 * c2));
    const double f542 = 29.53125 * s * (c2 * ((8.0 * c - 12.0) + 10.0 * c2) + (2.0 - 8.0 * c));
    const double f543 = 29.53125 * s * (c2 * ((8.0 * c + 12.0) - 10.0 * c2) - (8.0 * c + 2.0));

    // By Kepler's third law this is the inverse of the semi-major axis in Earth radii. The r
    // factors grow in powers of it: alpha^2 in r22, alpha^3 in r32, alpha^4 in r44, and alpha^5 in
    // both r52 and r54.
    const double alpha = std::pow(n / gravity_model_constants(wgs72).xke, 0.6666666666666666);
    const double r = ((n * n) * 3.0) * (alpha * alpha);
    const double r22 = r * 1.7891679e-6;
    const double r32 = (r * alpha) * 3.7393792e-7;
    const double r44 = (((r * alpha) * alpha) * 2.0) * 7.3636953e-9;
    const double r52 = (((r * alpha) * alpha) * alpha) * 1.1428639e-7;
    const double r54 = ((((r * alpha) * alpha) * alpha) * 2.0) * 2.1765803e-9;

    struct Row {
        const char* name;
        double actual, expected;
    };
    // The digits of a name tell its factors: the first three pick f, the first two r, and the
    // first, third and fourth g. So d5232 is f523 * r52 * g532, and d5421 is f542 * r54 * g521.
    const Row rows[] = {{"d2201", rec.d2201, (f220 * r22) * g201(e)},
                        {"d2211", rec.d2211, (f221 * r22) * g211(e)},
                        {"d3210", rec.d3210, (f321 * r32) * g310(e)},
                        {"d3222", rec.d3222, (f322 * r32) * g322(e)},
                        {"d4410", rec.d4410, (f441 * r44) * g410(e)},
                        {"d4422", rec.d4422, (f442 * r44) * g422(e)},
                        {"d5220", rec.d5220, (f522 * r52) * g520(e)},
                        {"d5232", rec.d5232, (f523 * r52) * g532(e)},
                        {"d5421", rec.d5421, (f542 * r54) * g521(e)},
                        {"d5433", rec.d5433, (f543 * r54) * g533(e)}};
    for (const Row& row : rows) {
        // Protects the division that follows. The ratio is compared because the coefficients
        // differ widely in size, and one absolute tolerance would not suit them all.
        ASSERT_NE(row.expected, 0.0) << row.name;
        EXPECT_NEAR(row.actual / row.expected, 1.0, 1e-13)
            << row.name << " at e = " << e << ", i = " << hc.incl;
    }
}

// Crosses 4 inclinations with 14 eccentricities, 56 cases in all. Both sides of 0.65, 0.7 and
// 0.715 are covered, and 2.5 rad is a retrograde orbit, where the cosine is negative.
std::vector<HalfDayCase> half_day_cases()
{
    std::vector<HalfDayCase> cases;
    for (double incl : {0.3, 0.9, 1.1065, 2.5}) {
        for (double e : {0.5, 0.6, 0.64, 0.65, above(0.65), 0.68, below(0.7), 0.7, 0.71, 0.715,
                         above(0.715), 0.75, 0.85, 0.95}) {
            cases.push_back({e, incl});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(DeepInit, HalfDayCoefficients, ::testing::ValuesIn(half_day_cases()));

// The one-day coefficients from their formulas.
TEST(DeepInit, OneDayCoefficientsFollowTheirFormulas)
{
    // The outer inclinations lie close to 0 and to pi, where 1 + c runs from nearly 2 down to
    // about 0.00086. f330 then falls from about 15 to 1.2e-9, which is why the checks below use
    // ratios.
    for (double incl : {0.0009, 1.0, 2.5, 3.1}) {
        for (double e : {0.0, 0.1, 0.5}) {
            SatelliteRecord rec = init_record(geo());
            const double n = rec.xno;
            const LunarSolarTerms terms = redo_setup(rec, n, e, incl);
            ASSERT_EQ(rec.irez, 1);
            const double e2 = terms.ecc_sq;
            const double s = terms.sin_incl;
            const double c = terms.cos_incl;
            const double alpha =
                std::pow(n / gravity_model_constants(wgs72).xke, 0.6666666666666666);
            const double r1 = (((n * 3.0) * n) * alpha) * alpha;
            // These three are single polynomials in e^2 without ranges, and each is exactly 1 at e
            // = 0, so that case checks the inclination part alone.
            const double e200 = 1.0 + e2 * (-2.5 + 0.8125 * e2);
            const double e310 = 1.0 + 2.0 * e2;
            const double e300 = 1.0 + e2 * (-6.0 + 6.60937 * e2);
            const double f220 = 0.75 * (1.0 + c) * (1.0 + c);
            const double f311 = 0.9375 * s * s * (1.0 + 3.0 * c) - 0.75 * (1.0 + c);
            const double f330 = 1.875 * (1.0 + c) * (1.0 + c) * (1.0 + c);
            const std::string at = "e = " + std::to_string(e) + ", i = " + std::to_string(incl);
            EXPECT_NEAR(rec.del2 / (2.0 * r1 * f220 * e200 * 1.7891679e-6), 1.0, 1e-13) << at;
            // del3 and del1 carry one more power of alpha than del2. The leading factors are 3 for
            // del3, 2 for del2 and 1 for del1.
            EXPECT_NEAR(rec.del3 / (3.0 * r1 * f330 * e300 * 2.2123015e-7 * alpha), 1.0, 1e-13)
                << at;
            EXPECT_NEAR(rec.del1 / (r1 * f311 * e310 * 2.1460748e-6 * alpha), 1.0, 1e-13) << at;
        }
    }
}

// ---------------------------------------------------------------------------
// Node terms of the secular rates and the inclination limits.

// The rates' ingredients, evaluated from the terms as the table writes them.
struct NodeTerms {
    double hs, hm, ghs, ghm;
};

// hs and hm are returned before division by the sine of the inclination, and ghs and ghm without
// their node part; the tests apply both steps themselves. The values fill the struct by position,
// so their order must follow its declaration.
NodeTerms node_terms(const LunarSolarTerms& t)
{
    const BodyTerms& s = t.sun;
    const BodyTerms& m = t.moon;
    return {(-k_sun_rate * s.s2) * (s.z21 + s.z23), (-k_moon_rate * m.s2) * (m.z21 + m.z23),
            (s.s4 * k_sun_rate) * (s.z31 + s.z33 - 6.0),
            (m.s4 * k_moon_rate) * (m.z31 + m.z33 - 6.0)};
}

struct LimitCase {
    const char* name;
    double incl;
    bool keeps_node_terms;
};

class NodeTermLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(NodeTermLimits, KeptInsideAndAtTheLimitsZeroedOutside)
{
    const LimitCase& c = GetParam();
    SatelliteRecord rec = init_record(geo());
    // Only the inclination changes; mean motion and eccentricity stay those of the record.
    const LunarSolarTerms terms = redo_setup(rec, rec.xno, rec.ecc0, c.incl);
    const NodeTerms n = node_terms(terms);
    const double s = terms.sin_incl;
    const double co = terms.cos_incl;
    // A non-zero sine ensures that a zero node rate below comes from the inclination limits and
    // not from the separate guard for s = 0.
    ASSERT_NE(s, 0.0);

    if (c.keeps_node_terms) {
        // The sun's term is divided once and the quotient reused, while the moon's is divided
        // separately in each rate. Regrouping could shift the last digits, and EXPECT_DOUBLE_EQ
        // allows only four units there.
        const double hs = n.hs / s;
        EXPECT_DOUBLE_EQ(rec.dnodt, hs + n.hm / s);
        EXPECT_DOUBLE_EQ(rec.domdt, ((n.ghs - co * hs) + n.ghm) - (co / s) * n.hm);
        EXPECT_NE(rec.dnodt, 0.0);
    } else {
        // Outside the limits both node terms are dropped, so the node rate is exactly zero and the
        // perigee rate loses its cos i part as well.
        EXPECT_EQ(rec.dnodt, 0.0);
        EXPECT_DOUBLE_EQ(rec.domdt, n.ghs + n.ghm);
    }
}

INSTANTIATE_TEST_SUITE_P(
    DeepInit, NodeTermLimits,
    ::testing::Values(LimitCase{"low_limit", 0.052359877, true},
                      LimitCase{"just_below_low_limit", below(0.052359877), false},
                      LimitCase{"high_limit", 3.0892327765897933, true},
                      LimitCase{"just_above_high_limit", above(3.0892327765897933), false},
                      LimitCase{"inclined", 1.0, true},
                      LimitCase{"retrograde_equatorial", k_pi, false}),
    [](const ::testing::TestParamInfo<LimitCase>& i) { return std::string(i.param.name); });

// An equatorial orbit has s = 0 exactly: no division, finite rates.
TEST(DeepInit, EquatorialOrbitHasFiniteRatesAndNoNodeRate)
{
    MeanElements el = geo();
    el.incl = 0.0;
    SatelliteRecord rec = init_record(el);
    ASSERT_EQ(rec.method, 'd');
    ASSERT_EQ(rec.error, 0);
    EXPECT_EQ(rec.dnodt, 0.0);
    for (double rate : {rec.dedt, rec.didt, rec.dmdt, rec.dnodt, rec.domdt}) {
        EXPECT_TRUE(std::isfinite(rate));
    }
    // Non-zero rates here show that the set-up really ran and that the zero node rate is not just
    // an untouched field.
    EXPECT_NE(rec.domdt, 0.0);
    EXPECT_NE(rec.dmdt, 0.0);
}

// The s = 0 guard on its own: with the node terms kept (an inclination
// inside the limits) and s forced to zero, hS and hM are used undivided.
TEST(DeepInit, ZeroSineSkipsEveryDivisionBySine)
{
    SatelliteRecord rec = init_record(geo());
    LunarSolarTerms terms = redo_setup(rec, rec.xno, rec.ecc0, 1.0);
    // The cosine stays that of 1.0 rad, a pair no real orbit has. deep_space_init is then called
    // directly with these terms, because repeating redo_setup would give new terms with the true
    // sine.
    terms.sin_incl = 0.0;
    deep_space_init(wgs72, rec, terms, 0.0);
    const NodeTerms n = node_terms(terms);
    // With s = 0 only hs reaches the two rates; hm adds nothing to either.
    EXPECT_DOUBLE_EQ(rec.dnodt, n.hs);
    EXPECT_DOUBLE_EQ(rec.domdt, (n.ghs - terms.cos_incl * n.hs) + n.ghm);
    EXPECT_TRUE(std::isfinite(rec.dnodt));
    EXPECT_TRUE(std::isfinite(rec.domdt));
    EXPECT_NE(rec.dnodt, 0.0);
}

// ---------------------------------------------------------------------------
// What initialisation leaves in the resonance fields.

TEST(DeepInit, NonResonantRecordHasRatesButNoResonanceState)
{
    SatelliteRecord rec = init_record(slow_ellipse());
    ASSERT_EQ(rec.method, 'd');
    ASSERT_EQ(rec.error, 0);
    EXPECT_EQ(rec.irez, 0);
    // Exact zeros are expected, since a record with irez 0 should have none of these fields
    // written.
    const double resonance[] = {rec.del1,  rec.del2,  rec.del3,  rec.d2201, rec.d2211,
                                rec.d3210, rec.d3222, rec.d4410, rec.d4422, rec.d5220,
                                rec.d5232, rec.d5421, rec.d5433, rec.xlamo, rec.xfact,
                                rec.xli,   rec.xni,   rec.atime};
    for (double v : resonance) EXPECT_EQ(v, 0.0);
    for (double rate : {rec.dedt, rec.didt, rec.dmdt, rec.dnodt, rec.domdt}) {
        EXPECT_NE(rate, 0.0);
        EXPECT_TRUE(std::isfinite(rate));
    }

    // Propagation never touches the integrator state of such a record.
    double r[3], v[3];
    // The times go forward, far forward and then back before epoch on the same record, so state
    // left behind by an earlier call would show in a later one.
    for (double t : {1440.0, 100000.0, -5000.0}) {
        ASSERT_TRUE(sgp4_propagate(wgs72, rec, t, r, v));
        EXPECT_EQ(rec.atime, 0.0);
        EXPECT_EQ(rec.xli, 0.0);
        EXPECT_EQ(rec.xni, 0.0);
    }
}

TEST(DeepInit, OneDayRecordStartsAtTheResonanceLongitudeOfEpoch)
{
    // m0 + node0 + argp0 = 0.6 < gst0: the longitude comes out negative.
    MeanElements el = geo();
    el.m0 = 0.1;
    el.raan = 0.2;
    el.argp = 0.3;
    SatelliteRecord rec = init_record(el);
    // The set-up itself must place the integrator at epoch.
    rec.atime = rec.xli = rec.xni = 7.0;
    redo_setup(rec, rec.xno, rec.ecc0, rec.incl0);
    ASSERT_EQ(rec.irez, 1);
    // Guards the premise of the case: only with gst0 above the sum of 0.6 is the longitude
    // negative.
    ASSERT_GT(rec.gst0, 0.6);
    // fmod keeps the sign of its first argument, so the longitude is not moved into 0 to 2 pi.
    // With gst0 = 1.0, for instance, it would be -0.4.
    EXPECT_DOUBLE_EQ(rec.xlamo, std::fmod(((0.1 + 0.2) + 0.3) - rec.gst0, k_two_pi));
    EXPECT_LT(rec.xlamo, 0.0);
    // At epoch the integrator starts from the stored longitude and mean motion with its clock at
    // zero, replacing the 7.0 written above.
    EXPECT_EQ(rec.xli, rec.xlamo);
    EXPECT_EQ(rec.xni, rec.xno);
    EXPECT_EQ(rec.atime, 0.0);
    EXPECT_NE(rec.del1, 0.0);
    EXPECT_NE(rec.del2, 0.0);
    EXPECT_NE(rec.del3, 0.0);
    // One-day and half-day coefficients exclude each other; one of the half-day set stands for the
    // rest.
    EXPECT_EQ(rec.d2201, 0.0);
}

TEST(DeepInit, HalfDayRecordStartsAtTheResonanceLongitudeOfEpoch)
{
    const MeanElements el = molniya();
    SatelliteRecord rec = init_record(el);
    rec.atime = rec.xli = rec.xni = 7.0;
    redo_setup(rec, rec.xno, rec.ecc0, rec.incl0);
    ASSERT_EQ(rec.irez, 2);
    // The half-day longitude counts node and sidereal angle twice and leaves out the argument of
    // perigee. Adding and subtracting them one at a time fixes the order of rounding.
    EXPECT_DOUBLE_EQ(rec.xlamo,
                     std::fmod((((el.m0 + el.raan) + el.raan) - rec.gst0) - rec.gst0, k_two_pi));
    EXPECT_EQ(rec.xli, rec.xlamo);
    EXPECT_EQ(rec.xni, rec.xno);
    EXPECT_EQ(rec.atime, 0.0);
    EXPECT_EQ(rec.del1, 0.0);
}

}  // namespace
