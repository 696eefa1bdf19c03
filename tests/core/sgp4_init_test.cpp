// sgp4_init on near-earth element sets: the drag density branches of the
// perigee height, the simplified-drag threshold, the eccentricity tests, the
// guard, a polar-retrograde inclination, and what the record holds after it.
#include "near_records.h"

#include "core/kozai_to_brouwer.h"
#include "core/sgp4.h"
#include "core/sgp4_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {


constexpr double k_pi = 3.141592653589793;

struct Set {
    double ecc = 0.001, incl = 0.9, xno = 0.066, bstar = 1.0e-4, argp = 1.0, m0 = 0.5,
           node = 2.0, epoch = 20000.5;
};

SatelliteRecord init(const Set& s, GravityModel model = wgs72, int32_t satnum = 1)
{
    SatelliteRecord rec;
    std::memset(&rec, 0xA5, sizeof rec);  // contents before the call are not read
    EXPECT_TRUE(sgp4_init(model, 'i', satnum, s.epoch, s.bstar, s.ecc, s.argp, s.incl, s.m0,
                          s.xno, s.node, rec));
    return rec;
}

double a0_of(const Set& s, GravityModel model)
{
    const GravityConstants g = near_test::constants(model);
    return kozai_to_brouwer(g.xke, g.j2, s.xno, s.ecc, s.incl).a0;
}

// Kozai mean motion whose Brouwer axis is as close to `a0` as bisection gets.
double kozai_for_a0(Set s, GravityModel model, double a0)
{
    double lo = 0.01, hi = 0.2;  // rad/min; the axis falls as the mean motion rises
    for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (lo + hi);
        s.xno = mid;
        if (a0_of(s, model) > a0) lo = mid; else hi = mid;
    }
    return lo;
}

// ------------------------------------------------------------ perigee branches

// With e0 = 0 the perigee is the axis and eta = 0, so the drag coefficient
// reduces to c1 = B* Phi n (a0 + 3 j2 xi x3thm1) with, for perigee height h:
//   h >= 156 km:      s = 78/R + 1, xi = R/(h - 78), Phi = (42/(h - 78))^4;
//   98 <= h < 156:    s = (h - 78)/R + 1, xi = R/78, Phi = ((198 - h)/78)^4;
//   h < 98:           s = 20/R + 1, xi = R/(h - 20), Phi = (100/(h - 20))^4.
// The branches meet at 98 and 156 km, so the boundary cases hold either way.
class PerigeeBranches : public testing::TestWithParam<double> {};

TEST_P(PerigeeBranches, DragCoefficientFollowsTheDensityModel)
{
    const GravityConstants g = near_test::constants(wgs72);
    const double radius = g.radius_earth;
    Set s;
    s.ecc = 0.0;
    s.xno = kozai_for_a0(s, wgs72, 1.0 + GetParam() / radius);
    const SatelliteRecord rec = init(s);
    const double a0 = a0_of(s, wgs72);
    const double h = (a0 - 1.0) * radius;
    ASSERT_NEAR(h, GetParam(), 1e-6);

    double xi, phi;
    if (h >= 156.0) {
        xi = radius / (h - 78.0);
        phi = std::pow(42.0 / (h - 78.0), 4);
    } else if (h >= 98.0) {
        xi = radius / 78.0;
        phi = std::pow((198.0 - h) / 78.0, 4);
    } else {
        xi = radius / (h - 20.0);
        phi = std::pow(100.0 / (h - 20.0), 4);
    }
    const double c1 = s.bstar * phi * rec.xno * (a0 + 3.0 * g.j2 * xi * rec.x3thm1);
    EXPECT_EQ(rec.eta, 0.0);
    EXPECT_NEAR(rec.c1, c1, 1e-9 * std::fabs(c1)) << "h = " << h;
    EXPECT_EQ(rec.isimp, h < 220.0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(HeightsKm, PerigeeBranches,
                         testing::Values(-30.0, 50.0, 97.99, 98.0, 98.01, 120.0, 155.99,
                                         156.0, 156.01, 219.0, 221.0, 400.0, 1200.0));

// ------------------------------------------------------------ isimp threshold

// Kozai mean motions around the one whose perigee radius (e0 = 0: the axis)
// is exactly 220/R + 1: the exact one and the largest below it.
struct Threshold {
    double at, below;
};

bool find_threshold(Set s, Threshold& out)
{
    const double radius = near_test::constants(wgs72).radius_earth;
    const double target = 220.0 / radius + 1.0;
    for (double incl : {0.9, 0.5, 1.3, 2.0, 0.1}) {
        s.incl = incl;
        double x = kozai_for_a0(s, wgs72, target);
        for (int k = 0; k < 64; ++k) x = std::nextafter(x, 0.0);
        for (int k = 0; k < 128; ++k, x = std::nextafter(x, 1.0)) {
            s.xno = x;
            if (a0_of(s, wgs72) != target) continue;
            double y = x;
            do {
                y = std::nextafter(y, 1.0);
                s.xno = y;
            } while (a0_of(s, wgs72) >= target);
            out = {x, y};
            return true;
        }
    }
    return false;
}

TEST(Isimp, PerigeeExactlyAtThresholdUsesTheFullDragModel)
{
    Set s;
    s.ecc = 0.0;
    Threshold th{};
    ASSERT_TRUE(find_threshold(s, th)) << "no mean motion gives the threshold exactly";
    s.xno = th.at;
    const SatelliteRecord at = init(s);
    EXPECT_EQ(at.isimp, 0);
    for (double c : {at.d2, at.d3, at.d4, at.t3cof, at.t4cof, at.t5cof}) {
        EXPECT_NE(c, 0.0);
        EXPECT_TRUE(std::isfinite(c));
    }
    s.xno = th.below;
    const SatelliteRecord below = init(s);
    EXPECT_EQ(below.isimp, 1);
    for (double c : {below.d2, below.d3, below.d4, below.t3cof, below.t4cof, below.t5cof})
        EXPECT_EQ(bits(c), bits(0.0));
    // Everything else barely moves across the threshold.
    EXPECT_NEAR(below.c1, at.c1, 1e-9 * at.c1);
}

// ------------------------------------------------------------ eccentricity

TEST(Eccentricity, ThresholdOfTheDragCorrectionTerms)
{
    Set s;
    s.ecc = 1.0e-4;
    const SatelliteRecord at = init(s);
    EXPECT_EQ(bits(at.omgcof), bits(0.0));
    EXPECT_EQ(bits(at.xmcof), bits(0.0));
    EXPECT_NE(at.c1, 0.0);
    s.ecc = std::nextafter(1.0e-4, 1.0);
    const SatelliteRecord above = init(s);
    EXPECT_NE(above.omgcof, 0.0);
    EXPECT_NE(above.xmcof, 0.0);
    EXPECT_TRUE(std::isfinite(above.omgcof));
    EXPECT_TRUE(std::isfinite(above.xmcof));
}

#define NEAR_TEST_FINITE(f) EXPECT_TRUE(std::isfinite(rec.f)) << #f;

TEST(Eccentricity, ZeroDividesByNothing)
{
    Set s;
    s.ecc = 0.0;
    const SatelliteRecord rec = init(s);
    EXPECT_EQ(rec.error, 0);
    EXPECT_EQ(bits(rec.eta), bits(0.0));
    EXPECT_EQ(bits(rec.omgcof), bits(0.0));
    EXPECT_EQ(bits(rec.xmcof), bits(0.0));
    NEAR_COEFFICIENT_FIELDS(NEAR_TEST_FINITE)
}

// e0^2 > 1 fails the guard: no coefficient, near-earth method even for a
// one-day period, and error 1 from the propagation to epoch.
TEST(Eccentricity, AboveOneSkipsTheCoefficients)
{
    Set s;
    s.ecc = 1.5;
    s.xno = 0.0044;  // about one revolution a day
    const SatelliteRecord rec = init(s);
    EXPECT_EQ(rec.error, 1);
    EXPECT_EQ(rec.method, 'n');
    EXPECT_EQ(rec.isimp, 0);
    EXPECT_EQ(rec.irez, 0);
    EXPECT_TRUE(std::isnan(rec.xno));
    EXPECT_NEAR(rec.x3thm1, 3.0 * std::cos(0.9) * std::cos(0.9) - 1.0, 1e-15);
    EXPECT_GT(rec.gst0, 0.0);
#define NEAR_TEST_ZERO_BUT_X3THM1(f)                \
    if (std::strcmp(#f, "x3thm1") != 0) {           \
        EXPECT_EQ(bits(rec.f), bits(0.0)) << #f;    \
    }
    NEAR_COEFFICIENT_FIELDS(NEAR_TEST_ZERO_BUT_X3THM1)
    DEEP_FIELDS_BUT_GST0(NEAR_TEST_ZERO_BUT_X3THM1)
#undef NEAR_TEST_ZERO_BUT_X3THM1
}

// ------------------------------------------------------------ inclination

// cos(pi) = -1: the long-period coefficient is divided by 1.5e-12 instead of
// by zero, and the record propagates to finite states.
TEST(Inclination, PiGivesFiniteLongPeriodCoefficient)
{
    Set s;
    s.incl = k_pi;
    SatelliteRecord rec = init(s);
    EXPECT_EQ(rec.error, 0);
    const double j3oj2 = near_test::constants(wgs72).j3oj2;
    // sin(pi) is a last-bits value: take it from the run time's sin, as the
    // library does, not from the compiler's constant folding.
    volatile double incl = k_pi;
    const double numerator = -0.25 * j3oj2 * std::sin(incl) * (3.0 + 5.0 * std::cos(incl));
    EXPECT_TRUE(std::isfinite(rec.xlcof));
    EXPECT_NEAR(rec.xlcof, numerator / 1.5e-12, 1e-12 * std::fabs(numerator / 1.5e-12));
    NEAR_COEFFICIENT_FIELDS(NEAR_TEST_FINITE)
    double r[3], v[3];
    EXPECT_TRUE(sgp4_propagate(wgs72, rec, 100.0, r, v));
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(std::isfinite(r[k]));
        EXPECT_TRUE(std::isfinite(v[k]));
    }
}

TEST(Inclination, BrouwerMeanMotionFollowsTheSignOfTheCorrection)
{
    Set s;
    s.incl = 0.3;  // 3 cos^2 i > 1
    EXPECT_LT(init(s).xno, s.xno);
    s.incl = 1.4;  // 3 cos^2 i < 1
    EXPECT_GT(init(s).xno, s.xno);
}

// Near-earth points take sin i and cos i of the epoch inclination from the
// record: they must be the run time's sine and cosine of incl0, bit for bit.
TEST(Inclination, RecordKeepsTheRunTimesSineAndCosine)
{
    for (const double incl : {0.0, 1e-9, 0.9, k_pi / 2.0, 2.5, k_pi}) {
        Set s;
        s.incl = incl;
        const SatelliteRecord rec = init(s);
        volatile double x = rec.incl0;
        EXPECT_EQ(bits(rec.sin_incl0), bits(std::sin(x))) << incl;
        EXPECT_EQ(bits(rec.cos_incl0), bits(std::cos(x))) << incl;
    }
}

#undef NEAR_TEST_FINITE

// ------------------------------------------------------------ the record

TEST(Record, NearEarthRecordKeepsTheDeepSpaceFieldsZero)
{
    const SatelliteRecord rec = init(Set{});
    EXPECT_EQ(rec.method, 'n');
    EXPECT_EQ(rec.irez, 0);
    EXPECT_EQ(rec.error, 0);
    EXPECT_EQ(bits(rec.t), bits(0.0));
#define NEAR_TEST_ZERO(f) EXPECT_EQ(bits(rec.f), bits(0.0)) << #f;
    DEEP_FIELDS_BUT_GST0(NEAR_TEST_ZERO)
#undef NEAR_TEST_ZERO
    EXPECT_GT(rec.gst0, 0.0);
    EXPECT_LT(rec.gst0, 6.283185307179586);
}

// A record that held a deep-space orbit, then is initialised again with a
// near-earth set and another satellite number, equals a fresh record.
TEST(Record, ReinitialisationClearsEverythingAndIgnoresSatnum)
{
    const Set near;
    const SatelliteRecord fresh = init(near, wgs84, 1);
    Set deep;
    deep.xno = 0.0044;
    deep.ecc = 0.3;
    SatelliteRecord reused = init(deep, wgs84, 5);
    ASSERT_EQ(reused.method, 'd');
    ASSERT_TRUE(sgp4_init(wgs84, 'i', 99999, near.epoch, near.bstar, near.ecc, near.argp,
                          near.incl, near.m0, near.xno, near.node, reused));
    near_test::expect_same_record(fresh, reused);
    near_test::expect_same_record(fresh, init(near, wgs84, -7));
}

// Propagating a fresh record to time 0 repeats what initialisation did.
TEST(Record, PropagationToEpochLeavesTheRecordAsInitialisationLeftIt)
{
    const SatelliteRecord fresh = init(Set{});
    SatelliteRecord rec = fresh;
    double r[3], v[3];
    EXPECT_TRUE(sgp4_propagate(wgs72, rec, 0.0, r, v));
    near_test::expect_same_record(fresh, rec);
}

// ------------------------------------------------------------ side by side

// A NaN's sign and payload carry nothing: the NaN fields made one.
SatelliteRecord nans_made_one(SatelliteRecord rec)
{
#define NEAR_TEST_ONE_NAN(f) \
    if (std::isnan(rec.f)) rec.f = std::numeric_limits<double>::quiet_NaN();
    NEAR_COEFFICIENT_FIELDS(NEAR_TEST_ONE_NAN)
    DEEP_FIELDS_BUT_GST0(NEAR_TEST_ONE_NAN)
    MEAN_ELEMENT_FIELDS(NEAR_TEST_ONE_NAN)
    NEAR_TEST_ONE_NAN(gst0)
#undef NEAR_TEST_ONE_NAN
    return rec;
}

// Initialisations side by side give in every lane the record that lane's set
// gives alone: sets of every branch (both low-perigee density models,
// simplified drag, the eccentricity threshold, deep space with and without
// resonance, failing guards, a retrograde equatorial orbit) in every lane
// position and block size, in both operation modes.
TEST(SideBySide, EveryLaneGivesTheRecordOfItsSetAlone)
{
    const double radius = near_test::constants(wgs72).radius_earth;
    std::vector<Set> sets(10);
    sets[1].ecc = 0.0;
    sets[1].xno = kozai_for_a0(sets[1], wgs72, 1.0 + 120.0 / radius);
    sets[2].ecc = 0.0;
    sets[2].xno = kozai_for_a0(sets[2], wgs72, 1.0 + 90.0 / radius);
    sets[3].ecc = 1.0e-4;
    sets[4].xno = 0.0044;
    sets[4].ecc = 0.3;
    sets[5].xno = 1.0027 * 2.0 * k_pi / 1440.0;
    sets[5].ecc = 3.0e-4;
    sets[5].incl = 0.03;
    sets[6].ecc = 1.5;
    sets[7].ecc = std::numeric_limits<double>::quiet_NaN();
    sets[8].incl = k_pi;
    sets[9].xno = -0.066;
    const int n = static_cast<int>(sets.size());
    for (const char mode : {'i', 'a'}) {
        for (int count = 1; count <= k_lanes; ++count) {
            for (int first = 0; first < n; ++first) {
                SatelliteRecord side_by_side[k_lanes];
                InitPoint points[k_lanes];
                for (int l = 0; l < count; ++l) {
                    const Set& s = sets[(first + l) % n];
                    points[l] = {s.epoch, s.bstar, s.ecc, s.argp, s.incl, s.m0, s.xno, s.node,
                                 &side_by_side[l]};
                }
                sgp4_init_terms_points(wgs72, mode, points, count);
                for (int l = 0; l < count; ++l) {
                    const Set& s = sets[(first + l) % n];
                    SatelliteRecord alone;
                    sgp4_init_terms(wgs72, mode, s.epoch, s.bstar, s.ecc, s.argp, s.incl, s.m0,
                                    s.xno, s.node, alone);
                    SCOPED_TRACE(std::string("mode ") + mode + ", count " +
                                 std::to_string(count) + ", set " +
                                 std::to_string((first + l) % n) + " in lane " +
                                 std::to_string(l));
                    near_test::expect_same_record(nans_made_one(side_by_side[l]),
                                                  nans_made_one(alone));
                }
            }
        }
    }
}

}  // namespace
