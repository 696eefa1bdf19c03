// Deep-space secular update and resonance integration: the state at epoch,
// the 720-minute grid, the cache and its restarts.
#include "deep_records.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <limits>

namespace {

using namespace deep_test;

struct Secular {
    double ecc, argp, incl, m, raan, n;
};

// The working elements propagation hands in (their values do not matter
// for the resonance; distinct values make mix-ups show).
Secular run_secular(SatelliteRecord& rec, double t)
{
    Secular s{rec.ecc0, 0.7, rec.incl0, 0.3, 1.1, rec.xno};
    deep_space_secular(rec, t, s.ecc, s.argp, s.incl, s.m, s.raan, s.n);
    return s;
}

class ResonantRecord : public ::testing::TestWithParam<MeanElements> {
protected:
    void SetUp() override
    {
        fresh_ = init_record(GetParam());
        ASSERT_EQ(fresh_.method, 'd');
        ASSERT_EQ(fresh_.error, 0);
        ASSERT_NE(fresh_.irez, 0);
    }
    SatelliteRecord fresh_;
};

TEST_P(ResonantRecord, TimeZeroGivesTheResonanceMeanAnomalyOfEpoch)
{
    SatelliteRecord rec = fresh_;
    // A cached state far from epoch must not matter at t = 0.
    rec.atime = 1440.0;
    rec.xli = 5.0;
    rec.xni = 0.1;
    const Secular s = run_secular(rec, 0.0);
    const double expected = rec.irez == 1 ? ((rec.xlamo - 1.1) - 0.7) + rec.gst0
                                          : (rec.xlamo - 2.0 * 1.1) + 2.0 * rec.gst0;
    EXPECT_DOUBLE_EQ(s.m, expected);
    EXPECT_EQ(s.n, rec.xno);
    EXPECT_EQ(rec.atime, 0.0);
    EXPECT_EQ(rec.xli, rec.xlamo);
    EXPECT_EQ(rec.xni, rec.xno);
}

TEST_P(ResonantRecord, NoStepWithinOneStepOfEpoch)
{
    for (double t : {1.0, -1.0, std::nextafter(720.0, 0.0), -std::nextafter(720.0, 0.0)}) {
        SatelliteRecord rec = fresh_;
        run_secular(rec, t);
        EXPECT_EQ(rec.atime, 0.0) << t;
        EXPECT_EQ(rec.xli, rec.xlamo) << t;
        EXPECT_EQ(rec.xni, rec.xno) << t;
    }
}

TEST_P(ResonantRecord, StepsLandOnTheGridWithTheSignOfTime)
{
    struct Case {
        double t, atime;
    };
    for (const Case& c : {Case{720.0, 720.0}, Case{-720.0, -720.0}, Case{1439.0, 720.0},
                          Case{1440.0, 1440.0}, Case{2000.0, 1440.0}, Case{-2000.0, -1440.0},
                          Case{100000.0, 99360.0}}) {
        SatelliteRecord rec = fresh_;
        const Secular s = run_secular(rec, c.t);
        EXPECT_EQ(rec.atime, c.atime) << c.t;
        EXPECT_NE(rec.xni, rec.xno) << c.t;
        if (c.t == c.atime) {
            // No remainder: the Taylor step is the identity.
            EXPECT_EQ(s.n, rec.xni) << c.t;
        }
    }
}

// Poisoning the cached mean motion tells a continuation (the poison shows
// in the result) from a restart (the result is that of a fresh record).
TEST_P(ResonantRecord, CacheIsUsedOnlyFurtherFromEpochOnTheSameSide)
{
    struct Case {
        double cached_at, t;
        bool continues;
    };
    for (const Case& c : {Case{1440.0, 2000.0, true}, Case{1440.0, 1440.0, true},
                          Case{-1440.0, -5000.0, true}, Case{1440.0, 1000.0, false},
                          Case{1440.0, -10.0, false}, Case{1440.0, 0.0, false},
                          Case{-1440.0, 10.0, false}, Case{-1440.0, -1439.0, false}}) {
        SatelliteRecord rec = fresh_;
        run_secular(rec, c.cached_at);
        ASSERT_EQ(rec.atime, c.cached_at);
        rec.xni = rec.xni * (1.0 + 1.0e-6);
        const Secular cached = run_secular(rec, c.t);

        SatelliteRecord clean = fresh_;
        const Secular expected = run_secular(clean, c.t);
        if (c.continues) {
            EXPECT_NE(cached.n, expected.n) << c.cached_at << " -> " << c.t;
        } else {
            EXPECT_TRUE(same_bits(&cached.m, &expected.m, 1)) << c.cached_at << " -> " << c.t;
            EXPECT_TRUE(same_bits(&cached.n, &expected.n, 1)) << c.cached_at << " -> " << c.t;
            EXPECT_EQ(rec.atime, clean.atime);
        }
    }
}

// 1440, then 2000 (continues from atime 1440), then 1000 and -10 (restart
// from epoch): each state equals that of a freshly initialised record.
TEST_P(ResonantRecord, SequenceOfTimesMatchesFreshRecordsBitForBit)
{
    SatelliteRecord rec = fresh_;
    double r[3], v[3];
    for (double t : {1440.0, 2000.0, 1000.0, -10.0, 720.0, 14400.0, -14400.0, 0.0}) {
        ASSERT_TRUE(sgp4_propagate(wgs72, rec, t, r, v)) << t;
        if (t == 2000.0) EXPECT_EQ(rec.atime, 1440.0);
        SatelliteRecord fresh = fresh_;
        double rf[3], vf[3];
        ASSERT_TRUE(sgp4_propagate(wgs72, fresh, t, rf, vf)) << t;
        EXPECT_TRUE(same_bits(r, rf, 3)) << t;
        EXPECT_TRUE(same_bits(v, vf, 3)) << t;
        EXPECT_EQ(rec.atime, fresh.atime) << t;
    }
}

// The resonance rates at an integrator state, from the tables of the
// one-day and half-day terms.
struct Rates {
    double ndot, ldot, nddot;
};

Rates resonance_rates(const SatelliteRecord& r, double atime, double xli, double xni)
{
    Rates d;
    d.ldot = xni + r.xfact;
    if (r.irez == 1) {
        const double a1 = xli - 0.13130908, a2 = 2.0 * (xli - 2.8843198),
                     a3 = 3.0 * (xli - 0.37448087);
        d.ndot = r.del1 * std::sin(a1) + r.del2 * std::sin(a2) + r.del3 * std::sin(a3);
        d.nddot = (r.del1 * std::cos(a1) + 2.0 * r.del2 * std::cos(a2) +
                   3.0 * r.del3 * std::cos(a3)) * d.ldot;
        return d;
    }
    const double w = r.argp0 + r.omgdot * atime;
    const double x2 = xli + xli;
    const double c[10] = {r.d2201, r.d2211, r.d3210, r.d3222, r.d4410,
                          r.d4422, r.d5220, r.d5232, r.d5421, r.d5433};
    const double a[10] = {(xli + (w + w)) - 5.7686396, xli - 5.7686396, (xli + w) - 0.95240898,
                          (xli - w) - 0.95240898,      (x2 + (w + w)) - 1.8014998,
                          x2 - 1.8014998,              (xli + w) - 1.050833,
                          (xli - w) - 1.050833,        (x2 + w) - 4.4108898,
                          (x2 - w) - 4.4108898};
    d.ndot = 0.0;
    for (int k = 0; k < 10; ++k) d.ndot += c[k] * std::sin(a[k]);
    double weight1 = 0.0, weight2 = 0.0;
    for (int k : {0, 1, 2, 3, 6, 7}) weight1 += c[k] * std::cos(a[k]);
    for (int k : {4, 5, 8, 9}) weight2 += c[k] * std::cos(a[k]);
    d.nddot = (weight1 + 2.0 * weight2) * d.ldot;
    return d;
}

double rel(double actual, double expected) { return std::fabs(actual / expected - 1.0); }

// From the state at 720 minutes: the step to 1440 (where the argument of
// perigee of the half-day terms has moved on), and the Taylor step and the
// mean anomaly at 1000 minutes, with the sidereal angle at that time.
TEST_P(ResonantRecord, StepAndRemainderFollowTheResonanceRates)
{
    SatelliteRecord rec = fresh_;
    run_secular(rec, 720.0);
    ASSERT_EQ(rec.atime, 720.0);
    const double xli = rec.xli, xni = rec.xni;
    const Rates d = resonance_rates(rec, 720.0, xli, xni);

    SatelliteRecord at1000 = rec;
    const Secular s = run_secular(at1000, 1000.0);
    ASSERT_EQ(at1000.atime, 720.0);
    const double tau = 280.0;
    EXPECT_LT(rel(s.n, (xni + d.ndot * tau) + d.nddot * tau * tau * 0.5), 1e-13);
    const double lambda = (xli + d.ldot * tau) + d.ndot * tau * tau * 0.5;
    const double raan = 1.1 + rec.dnodt * 1000.0;
    const double argp = 0.7 + rec.domdt * 1000.0;
    const double theta = std::fmod(rec.gst0 + 0.0043752690880113 * 1000.0, k_two_pi);
    const double m = rec.irez == 1 ? ((lambda - raan) - argp) + theta
                                   : (lambda - 2.0 * raan) + 2.0 * theta;
    EXPECT_NEAR(s.m, m, 1e-12);

    run_secular(rec, 1440.0);
    ASSERT_EQ(rec.atime, 1440.0);
    EXPECT_LT(rel(rec.xli, (xli + d.ldot * 720.0) + d.ndot * 259200.0), 1e-13);
    EXPECT_LT(rel(rec.xni, (xni + d.ndot * 720.0) + d.nddot * 259200.0), 1e-13);
    // The step changes the mean motion by far more than the tolerance.
    EXPECT_GT(rel(rec.xni, xni), 1e-9);
}

// Times the 720-minute steps cannot count to take no step at all and leave
// the integrator at epoch, whatever it had cached. A large time that can be
// counted to still lands on the grid.
TEST_P(ResonantRecord, TimesBeyondCountingTakeNoStep)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double two_to_63 = 9223372036854775808.0;
    struct Case {
        double t, atime;
    };
    // A time that takes no step restarts from epoch, so the cache is reset.
    for (const Case& c : {Case{inf, 0.0}, Case{std::numeric_limits<double>::quiet_NaN(), 0.0},
                          Case{two_to_63, 0.0}, Case{1e23, 0.0}, Case{-inf, 0.0},
                          Case{-two_to_63, 0.0}, Case{1e8, 99999360.0}}) {
        SatelliteRecord rec = fresh_;
        run_secular(rec, 1440.0);
        auto call = std::async(std::launch::async, [&rec, &c] { run_secular(rec, c.t); });
        if (call.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            std::fprintf(stderr, "no return within 60 s for t = %g\n", c.t);
            std::_Exit(1);
        }
        EXPECT_EQ(rec.atime, c.atime) << c.t;
    }
}

INSTANTIATE_TEST_SUITE_P(DeepSecular, ResonantRecord, ::testing::Values(geo(), molniya()),
                         [](const ::testing::TestParamInfo<MeanElements>& i) {
                             return std::string(i.param.name);
                         });

TEST(DeepSecular, NonResonantRecordOnlyAddsTheRates)
{
    SatelliteRecord rec = init_record(slow_ellipse());
    ASSERT_EQ(rec.irez, 0);
    const double t = 5000.0;
    const Secular s = run_secular(rec, t);
    EXPECT_DOUBLE_EQ(s.ecc, rec.ecc0 + rec.dedt * t);
    EXPECT_DOUBLE_EQ(s.incl, rec.incl0 + rec.didt * t);
    EXPECT_DOUBLE_EQ(s.argp, 0.7 + rec.domdt * t);
    EXPECT_DOUBLE_EQ(s.raan, 1.1 + rec.dnodt * t);
    EXPECT_DOUBLE_EQ(s.m, 0.3 + rec.dmdt * t);
    EXPECT_EQ(s.n, rec.xno);
    EXPECT_EQ(rec.atime, 0.0);
}

}  // namespace
