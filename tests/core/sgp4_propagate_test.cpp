// sgp4_propagate on near-earth records: the tests on e, n, pL and the final
// radius at their exact boundaries, the damped Kepler iteration, the
// simplified drag model and backward propagation. Boundaries that elements
// cannot reach exactly are forced through the fields of an initialised
// record.
#include "near_records.h"

#include "core/sgp4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {


constexpr double k_sentinel = -5555.5;

SatelliteRecord base_record(double ecc = 0.001, double xno = 0.066, double bstar = 1e-4,
                            double incl = 0.9, double m0 = 0.5, double argp = 1.0,
                            double node = 2.0)
{
    SatelliteRecord rec;
    sgp4_init(wgs72, 'i', 1, 20000.5, bstar, ecc, argp, incl, m0, xno, node, rec);
    return rec;
}

// A record reduced to two-body motion: no secular rates, no drag (fa = 1,
// fe = bstar c4 t with bstar 1), no long- or short-period terms, equatorial,
// node, perigee and mean anomaly 0, and mean motion xke so that a = 1 Earth
// radius before the drag factor.
SatelliteRecord two_body(double ecc)
{
    SatelliteRecord rec = base_record();
    const double xke = near_test::constants(wgs72).xke;
    rec.isimp = 1;
    rec.method = 'n';
    rec.bstar = 1.0;
    rec.c1 = rec.c4 = rec.c5 = rec.t2cof = rec.xnodcf = 0.0;
    rec.xmdot = rec.omgdot = rec.xnodot = 0.0;
    rec.aycof = rec.xlcof = 0.0;
    rec.x3thm1 = rec.x1mth2 = rec.x7thm1 = 0.0;
    rec.m0 = rec.argp0 = rec.node0 = rec.incl0 = 0.0;
    rec.sin_incl0 = 0.0;
    rec.cos_incl0 = 1.0;
    rec.ecc0 = ecc;
    rec.xno = xke;
    return rec;
}

struct State {
    double r[3] = {k_sentinel, k_sentinel, k_sentinel};
    double v[3] = {k_sentinel, k_sentinel, k_sentinel};
    bool ok = false;
};

State propagate(SatelliteRecord& rec, double t)
{
    State s;
    s.ok = sgp4_propagate(wgs72, rec, t, s.r, s.v);
    return s;
}

void expect_untouched(const State& s)
{
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(bits(s.r[k]), bits(k_sentinel));
        EXPECT_EQ(bits(s.v[k]), bits(k_sentinel));
    }
}

void expect_same_state(const State& a, const State& b)
{
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(bits(a.r[k]), bits(b.r[k])) << k;
        EXPECT_EQ(bits(a.v[k]), bits(b.v[k])) << k;
    }
}

double norm(const double x[3]) { return std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]); }

// ------------------------------------------------------------ eccentricity

// e = 0.5 - (1 * -0.5) * 1 = 1.0 exactly after the drag decrement.
TEST(Eccentricity, ExactlyOneAfterDragFailsWithError1)
{
    SatelliteRecord rec = two_body(0.5);
    rec.c4 = -0.5;
    const State s = propagate(rec, 1.0);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(rec.error, 1);
    EXPECT_EQ(rec.t, 1.0);
    expect_untouched(s);
    // The record stays usable: at epoch the decrement is 0 (and the
    // perigee of this orbit lies inside the Earth).
    const State epoch = propagate(rec, 0.0);
    EXPECT_EQ(rec.error, 6);
    EXPECT_NE(bits(epoch.r[0]), bits(k_sentinel));
}

// e = -c4 at t = 1: -0.001 passes and, like every value up to 1e-6,
// continues as 1e-6; just below -0.001 fails.
TEST(Eccentricity, MinusOneThousandthPassesAsTheFloor)
{
    auto run = [](double c4) {
        SatelliteRecord rec = two_body(0.0);
        rec.xno = rec.xno / 8.0;  // a of about 4 Earth radii
        rec.c4 = c4;
        State s = propagate(rec, 1.0);
        EXPECT_EQ(rec.error, s.ok ? 0 : rec.error);
        return std::make_pair(s, rec.error);
    };
    const auto [at_limit, e1] = run(0.001);
    EXPECT_EQ(e1, 0);
    EXPECT_TRUE(at_limit.ok);
    const auto [zero, e2] = run(0.0);
    const auto [floor, e3] = run(-1.0e-6);
    EXPECT_EQ(e2, 0);
    EXPECT_EQ(e3, 0);
    expect_same_state(at_limit, zero);
    expect_same_state(at_limit, floor);
    const auto [beyond, e4] = run(std::nextafter(0.001, 1.0));
    EXPECT_EQ(e4, 1);
    EXPECT_FALSE(beyond.ok);
    expect_untouched(beyond);
}

// ------------------------------------------------------------ mean motion

class MeanMotion : public testing::TestWithParam<double> {};

TEST_P(MeanMotion, NotPositiveFailsWithError2)
{
    SatelliteRecord rec = base_record();
    rec.xno = GetParam();
    const State s = propagate(rec, 10.0);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(rec.error, 2);
    expect_untouched(s);
}

INSTANTIATE_TEST_SUITE_P(Values, MeanMotion, testing::Values(0.0, -0.0, -0.01));

// ------------------------------------------------------------ semi-latus rectum

// a = 1 and the eccentricity e along x, so eL2 = e^2 + (q aycof)^2 with
// q = 1/(1 - e^2). An e and the aycof that make eL2 exactly 1 (pL = 0), and
// the next aycof up (pL < 0).
struct PlZero {
    double ecc, at, beyond;
};

bool find_pl_zero(PlZero& out)
{
    for (double e : {0.75, 0.375, 0.625, 0.875, 0.125}) {
        const double q = 1.0 / (1.0 * (1.0 - e * e));
        double y = std::sqrt(1.0 - e * e) / q;
        for (int k = 0; k < 256; ++k) y = std::nextafter(y, 0.0);
        for (int k = 0; k < 512; ++k, y = std::nextafter(y, 1.0)) {
            const double ayn = 0.0 * e + q * y;
            if (e * e + ayn * ayn != 1.0) continue;
            double beyond = y;
            double b;
            do {
                beyond = std::nextafter(beyond, 1.0);
                b = q * beyond;
            } while (!(e * e + b * b > 1.0));
            out = {e, y, beyond};
            return true;
        }
    }
    return false;
}

TEST(SemiLatusRectum, ZeroPassesNegativeFailsWithError4)
{
    PlZero pl{};
    ASSERT_TRUE(find_pl_zero(pl));
    SatelliteRecord rec = two_body(pl.ecc);
    rec.aycof = pl.at;
    const State zero = propagate(rec, 0.0);
    EXPECT_NE(rec.error, 4);
    EXPECT_NE(bits(zero.r[0]), bits(k_sentinel));  // the state is written

    rec.aycof = pl.beyond;
    const State negative = propagate(rec, 0.0);
    EXPECT_FALSE(negative.ok);
    EXPECT_EQ(rec.error, 4);
    expect_untouched(negative);
}

// ------------------------------------------------------------ decay

// fa = 1 - (-1) * 1 = 2 makes a = 4; e = 0.75 at perigee gives
// rL = 4 * 0.25 = 1 exactly, and with no short-period terms rk = rL.
TEST(Decay, RadiusExactlyOneSucceedsBelowOneGivesError6WithState)
{
    const double radius = near_test::constants(wgs72).radius_earth;
    SatelliteRecord rec = two_body(0.75);
    rec.c1 = -1.0;
    const State at = propagate(rec, 1.0);
    EXPECT_TRUE(at.ok);
    EXPECT_EQ(rec.error, 0);
    EXPECT_EQ(at.r[0], radius);
    EXPECT_EQ(at.r[1], 0.0);

    rec.ecc0 = std::nextafter(0.75, 1.0);
    const State below = propagate(rec, 1.0);
    EXPECT_FALSE(below.ok);
    EXPECT_EQ(rec.error, 6);
    EXPECT_LT(norm(below.r), radius);
    EXPECT_GT(norm(below.r), 0.999 * radius);
    EXPECT_GT(norm(below.v), 0.0);
    EXPECT_TRUE(std::isfinite(norm(below.v)));
}

// ------------------------------------------------------------ Kepler

// Eccentric anomaly by bisection, independent of the Newton iteration.
double kepler(double m, double e)
{
    const double two_pi = 6.283185307179586;
    const double turns = std::floor(m / two_pi);
    const double mr = m - turns * two_pi;
    double lo = 0.0, hi = two_pi;
    for (int k = 0; k < 200; ++k) {
        const double mid = 0.5 * (lo + hi);
        if (mid - e * std::sin(mid) < mr) lo = mid; else hi = mid;
    }
    return 0.5 * (lo + hi) + turns * two_pi;
}

struct KeplerCase {
    double ecc, m;
};
class KeplerLimit : public testing::TestWithParam<KeplerCase> {};

// High eccentricities and small mean anomalies make the first Newton
// corrections 0.95 or larger, which are limited with their sign; the
// iteration still ends on the two-body state of the ellipse.
TEST_P(KeplerLimit, LimitedCorrectionsReachTheTwoBodyState)
{
    const KeplerCase& c = GetParam();
    const GravityConstants g = near_test::constants(wgs72);
    SatelliteRecord rec = two_body(c.ecc);
    rec.xno = g.xke / 8.0;
    rec.m0 = c.m;
    const State s = propagate(rec, 0.0);
    ASSERT_TRUE(rec.error == 0 || rec.error == 6) << rec.error;

    // The short-period node term turns this equatorial orbit in its plane,
    // so compare what a rotation about z keeps: radius, speed, r.v.
    const double a = std::pow(8.0, 2.0 / 3.0);
    const double e_anom = kepler(c.m, c.ecc);
    const double r = a * (1.0 - c.ecc * std::cos(e_anom));    // Earth radii
    const double speed = std::sqrt(2.0 / r - 1.0 / a);          // unit time 1/xke min
    const double rv = std::sqrt(a) * c.ecc * std::sin(e_anom);  // r dr/dt
    const double vkm = g.radius_earth * g.xke / 60.0;
    EXPECT_NEAR(norm(s.r), r * g.radius_earth, 1e-9 * a * g.radius_earth);
    EXPECT_NEAR(norm(s.v), speed * vkm, 1e-9 * speed * vkm);
    const double dot = s.r[0] * s.v[0] + s.r[1] * s.v[1] + s.r[2] * s.v[2];
    EXPECT_NEAR(dot, rv * g.radius_earth * vkm, 1e-9 * a * g.radius_earth * vkm);
    EXPECT_EQ(s.r[2], 0.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeplerLimit,
                         testing::Values(KeplerCase{0.9, 0.2}, KeplerCase{0.99, 0.05},
                                         KeplerCase{0.99, -0.05}, KeplerCase{0.99, 0.3},
                                         KeplerCase{0.99, 6.2}, KeplerCase{0.999, 0.01},
                                         KeplerCase{0.5, 3.0}, KeplerCase{0.99, -6.0}),
                         [](const testing::TestParamInfo<KeplerCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

// e = 1 - 1e-9 and a mean anomaly of 1e-9: after the first limited step the
// iteration creeps towards the root and stops at ten passes unconverged; it
// still yields a finite state on the ellipse.
TEST(KeplerLimit, TenPassesStillGiveAResult)
{
    const GravityConstants g = near_test::constants(wgs72);
    SatelliteRecord rec = two_body(1.0 - 1.0e-9);
    rec.xno = g.xke / 8.0;
    rec.m0 = 1.0e-9;
    const State s = propagate(rec, 0.0);
    EXPECT_EQ(rec.error, 6);  // within 1 Earth radius of the centre near perigee
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(std::isfinite(s.r[k]));
        EXPECT_TRUE(std::isfinite(s.v[k]));
    }
    // Unconverged, but still a point of the ellipse with its vis-viva speed.
    const double a = std::pow(8.0, 2.0 / 3.0);
    const double vkm = g.radius_earth * g.xke / 60.0;
    const double r = norm(s.r) / g.radius_earth;
    EXPECT_LE(r, 2.0 * a);
    EXPECT_NEAR(norm(s.v), std::sqrt(2.0 / r - 1.0 / a) * vkm, 1e-6 * norm(s.v));
    // Far from the root (E near 1.8e-3) that a converged iteration finds.
    EXPECT_GT(r, 1e-3);
}

// ------------------------------------------------------------ drag model

// A low-perigee record (isimp 1) reads none of the further drag terms.
TEST(Drag, SimplifiedModelUsesOnlyTheFirstTerms)
{
    SatelliteRecord rec = base_record(0.001, 0.0712, 5e-4);  // perigee about 190 km
    ASSERT_EQ(rec.isimp, 1);
    SatelliteRecord dirty = rec;
    dirty.d2 = dirty.d3 = dirty.d4 = 1e-3;
    dirty.t3cof = dirty.t4cof = dirty.t5cof = 1e-3;
    dirty.xmcof = dirty.omgcof = dirty.c5 = 1e-3;
    dirty.delmo = 7.0;
    for (double t : {-720.0, 100.0, 1440.0}) {
        const State a = propagate(rec, t);
        const State b = propagate(dirty, t);
        EXPECT_EQ(rec.error, dirty.error);
        expect_same_state(a, b);
    }
    // The same fields are live in the full model.
    SatelliteRecord full = base_record();
    ASSERT_EQ(full.isimp, 0);
    const State before = propagate(full, 1440.0);
    full.d2 = full.d2 * 2.0;
    const State after = propagate(full, 1440.0);
    EXPECT_NE(bits(before.r[0]), bits(after.r[0]));
}

// ------------------------------------------------------------ time

// Drag-free equatorial orbit with node, perigee and mean anomaly 0: going
// backwards mirrors the path in the x axis, r(-t) = (x, -y), v(-t) = (-vx,
// vy); the time is stored unchanged.
TEST(Time, NegativeTimePropagatesBackwards)
{
    SatelliteRecord rec = base_record(0.01, 0.066, 0.0, 0.0, 0.0, 0.0, 0.0);
    for (double t : {35.0, 600.0, 5000.0}) {
        const State fwd = propagate(rec, t);
        ASSERT_TRUE(fwd.ok);
        const State back = propagate(rec, -t);
        ASSERT_TRUE(back.ok);
        EXPECT_EQ(rec.t, -t);
        const double rn = norm(fwd.r), vn = norm(fwd.v);
        EXPECT_NEAR(back.r[0], fwd.r[0], 1e-12 * rn);
        EXPECT_NEAR(back.r[1], -fwd.r[1], 1e-12 * rn);
        EXPECT_NEAR(back.v[0], -fwd.v[0], 1e-12 * vn);
        EXPECT_NEAR(back.v[1], fwd.v[1], 1e-12 * vn);
        EXPECT_NEAR(back.r[2], 0.0, 1e-12 * rn);
        // Not the trivial answer: the satellite has moved off the x axis.
        EXPECT_GT(std::fabs(fwd.r[1]), 1.0);
    }
}

}  // namespace
