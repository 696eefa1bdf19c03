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

// Times the 720-minute steps cannot count to take no step at all: from a
// cache at 1440 minutes, a time on the same side continues without moving
// it, one on the other side restarts at epoch. A large time that can be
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
