// Deep-space element sets through Orv_tle_sgp4: physically sane states for
// every kind of deep-space orbit, init_mode 1 (the resonance integrator
// continues from its cache) against init_mode 2 (every point from epoch),
// and times the integrator cannot count to.
#include "orv_library.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double k_two_pi = 6.283185307179586;
// Metres throughout: positions from the library are compared with axes derived from this value, so
// it has to match the default gravity_code of 72 and stay in m^3/s^2, not km.
constexpr double k_mu = 398600.8e9;  // WGS-72, m^3/s^2
constexpr double k_day = 86400.0;
// 2020 January 1, 0 h, in days since 1950 January 1, 0 h.
constexpr double k_epoch_2020 = 25567.0;

// Converts to the rad/s that the mean_motion field holds: 1.00273 rev/day becomes about 7.2921e-5
// rad/s.
constexpr double rev_per_day(double n) { return n * k_two_pi / 86400.0; }

// Angles are in radians. The sets below are built by position, so reordering the fields would
// silently swap values of the same type.
struct ElementSet {
    const char* name;
    double ecc, incl, argp, raan, mean_anomaly;
    double mean_motion;  // Kozai, rad/s
};

const ElementSet k_geo = {"geo", 0.0002, 0.0009, 1.2, 1.4, 3.0, rev_per_day(1.00273)};
const ElementSet k_molniya = {"molniya", 0.74, 1.1065, 4.71, 2.0, 0.5, rev_per_day(2.0061)};

// SGP4 switches to its deep-space model at periods of 225 minutes, about 6.4 rev/day. These sets
// lie between 0.5 and 2.0061 rev/day, that is periods of 2880 down to about 718 minutes.
const ElementSet k_deep_sets[] = {
    k_geo,
    k_molniya,
    {"gps_like", 0.01, 0.96, 0.5, 1.0, 2.0, rev_per_day(2.00565)},
    {"slow_ellipse", 0.3, 0.9, 0.4, 2.2, 1.0, rev_per_day(0.5)},
    {"long_period_circular", 0.001, 0.5, 0.0, 0.3, 0.0, rev_per_day(1.5)},
    {"equatorial_geo", 0.0001, 0.0, 0.0, 0.0, 0.0, rev_per_day(1.00273)},
    {"retrograde_half_day", 0.6, 2.5, 1.0, 4.0, 3.0, rev_per_day(2.0)},
    {"retrograde_geo", 0.0005, 3.1, 0.2, 0.7, 1.5, rev_per_day(1.0027)},
};

// Per time there are three doubles in pos, three in vel and six in el, stored consecutively, so
// point i starts at 3 * i or 6 * i.
struct Batch {
    std::vector<double> pos, vel, el;
    std::vector<int32_t> point_status;
    int32_t status = 12345;
};

// One call; the element arrays hold the same set at every index.
Batch propagate(int32_t init_mode, const ElementSet& s, const std::vector<double>& times,
                int32_t mode_code = 1, int32_t gravity_code = 72)
{
    const OrvLibrary& lib = orv_library();
    const std::size_t n = times.size();
    // The zero bstar removes drag, which is what lets the tests compare axis and eccentricity with
    // their starting values even a month later.
    const std::vector<double> epoch(n, k_epoch_2020), ecc(n, s.ecc), incl(n, s.incl),
        argp(n, s.argp), raan(n, s.raan), ma(n, s.mean_anomaly), mm(n, s.mean_motion),
        bstar(n, 0.0);
    const int32_t count = static_cast<int32_t>(n);
    Batch b;
    // Outputs start from recognisable fillers. A status the library never wrote stays 12345 and so
    // fails the comparisons with 0.
    b.pos.assign(3 * n, -1.0);
    b.vel.assign(3 * n, -1.0);
    b.el.assign(6 * n, -1.0);
    b.point_status.assign(n, 12345);
    lib.sgp4(&init_mode, epoch.data(), ecc.data(), incl.data(), argp.data(), raan.data(),
             ma.data(), mm.data(), bstar.data(), &gravity_code, &mode_code, times.data(), &count,
             b.pos.data(), b.vel.data(), b.el.data(), b.point_status.data(), &b.status);
    return b;
}

bool same_bits(const Batch& a, const Batch& b)
{
    auto eq = [](const auto& x, const auto& y) {
        // The size test comes first so that memcmp never reads past the shorter vector. Comparing
        // bytes tells 0.0 from -0.0 and accepts NaNs with identical bits, which == would not.
        return x.size() == y.size() &&
               std::memcmp(x.data(), y.data(), x.size() * sizeof(x[0])) == 0;
    };
    return a.status == b.status && eq(a.pos, b.pos) && eq(a.vel, b.vel) && eq(a.el, b.el) &&
           eq(a.point_status, b.point_status);
}

class DeepBatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the null function
        // pointer is never called.
        ASSERT_NE(orv_library().sgp4, nullptr) << "cannot load " << ORV_TLE_LIBRARY_PATH;
    }
};

// ---------------------------------------------------------------------------

class DeepElementSet : public DeepBatch, public ::testing::WithParamInterface<ElementSet> {};

TEST_P(DeepElementSet, PropagatesWithSaneStatesOverAMonth)
{
    const ElementSet& s = GetParam();
    std::vector<double> times;
    // Quarter-day steps from one day before epoch to 30 days after it, 125 points, so the series
    // passes through t = 0.
    for (int i = -4; i <= 120; ++i) times.push_back(i * 0.25 * k_day);
    // Mean semi-major axis from the mean motion.
    const double a_mean = std::cbrt(k_mu / (s.mean_motion * s.mean_motion));

    for (int32_t mode_code : {0, 1}) {
        const Batch b = propagate(1, s, times, mode_code);
        ASSERT_EQ(b.status, 0);
        for (std::size_t i = 0; i < times.size(); ++i) {
            const std::string at = std::string(s.name) + " mode " + std::to_string(mode_code) +
                                   " t=" + std::to_string(times[i]);
            // Fatal, because the geometry checks below mean nothing for a point without a valid
            // state.
            ASSERT_EQ(b.point_status[i], 0) << at;
            const double* p = &b.pos[3 * i];
            const double* el = &b.el[6 * i];
            const double r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            const double a = el[0];
            const double e = el[1];
            // The radius lies between the osculating perigee and apogee.
            EXPECT_GE(r, a * (1.0 - e) * (1.0 - 1e-9)) << at;
            EXPECT_LE(r, a * (1.0 + e) * (1.0 + 1e-9)) << at;
            // Lunar-solar and short-period terms move the orbit only a little.
            EXPECT_NEAR(a / a_mean, 1.0, 0.01) << at;
            EXPECT_NEAR(e, s.ecc, 0.02) << at;
            EXPECT_NEAR(el[2], s.incl, 0.02) << at;
            // The eccentricity of 0.0002 alone moves the radius by about 8 km either way; the rest
            // of the 100 km is room for perturbations.
            if (std::string(s.name) == "geo") EXPECT_NEAR(r, 42164.2e3, 100.0e3) << at;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DeepBatch, DeepElementSet, ::testing::ValuesIn(k_deep_sets),
                         [](const ::testing::TestParamInfo<ElementSet>& i) {
                             return std::string(i.param.name);
                         });

// ---------------------------------------------------------------------------

class ResonantSet : public DeepBatch, public ::testing::WithParamInterface<ElementSet> {};

// Ordered grids make init_mode 1 continue from the cached integrator state;
// the mixed grid makes it restart. Either way every point must be what a
// freshly initialised record gives.
TEST_P(ResonantSet, InitModeOneMatchesInitModeTwoBitForBit)
{
    // 43200 s is 720 minutes, exactly one integrator step, and 43200.5 falls just past it. The
    // last grid also changes sign, repeats a time and returns to epoch.
    const std::vector<std::vector<double>> grids = {
        {0.0, 30.0, 43200.0, 43200.5, k_day, 100000.0, 10 * k_day, 10 * k_day + 1.0,
         100 * k_day, 365.25 * k_day, 3000 * k_day},
        {-30.0, -43200.0, -k_day, -10 * k_day, -100 * k_day, -365.25 * k_day},
        {5 * k_day, 43200.0, -43200.0, 20 * k_day, 20 * k_day, 0.0, -3 * k_day, 30 * k_day}};
    for (int32_t mode_code : {0, 1}) {
        for (const std::vector<double>& times : grids) {
            const Batch once = propagate(1, GetParam(), times, mode_code);
            const Batch every = propagate(2, GetParam(), times, mode_code);
            ASSERT_EQ(once.status, 0);
            // Needed beside the bit comparison, since two batches that failed in the same way
            // would also compare equal.
            for (int32_t st : once.point_status) EXPECT_EQ(st, 0);
            EXPECT_TRUE(same_bits(once, every)) << GetParam().name << " mode " << mode_code
                                                << " grid starting " << times.front();
        }
    }
}

// +-inf, NaN and 1e25 s (beyond 2^63 minutes) are times the 720-minute
// steps cannot count to. The call must return, with statuses from the
// table, and leave the ordinary points of the same batch as they are.
TEST_P(ResonantSet, TimesBeyondCountingReturnAndLeaveOrdinaryTimesAlone)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An ordinary time follows each extreme one, so integrator state spoilt by the extreme time
    // would show in the next point.
    const std::vector<double> times = {k_day,      inf,   2 * k_day, -inf,      3 * k_day, nan,
                                       4 * k_day,  1e25,  5 * k_day, -1e25,     -k_day,    inf,
                                       -2 * k_day, 1e25,  6 * k_day};
    const ElementSet s = GetParam();

    // The explicit async policy forces a separate thread; a deferred task would not start until
    // get(), and the timed wait could not guard it.
    auto call = std::async(std::launch::async, [s, times] { return propagate(1, s, times); });
    if (call.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        std::fprintf(stderr, "Orv_tle_sgp4 did not return within 60 s for %s\n", s.name);
        // Returning or failing normally would not help here: the destructor of a future from
        // std::async waits for its thread, so a hung call would block the test anyway. Ending the
        // process also drops the remaining tests.
        std::_Exit(1);
    }
    const Batch b = call.get();
    ASSERT_EQ(b.status, 0);

    // The filler 12345 is not in this set, so the check also proves that a status was written for
    // the point.
    const std::set<int32_t> allowed = {0, 1, 2, 3, 4, 6, -999};
    for (std::size_t i = 0; i < times.size(); ++i) {
        EXPECT_EQ(allowed.count(b.point_status[i]), 1u) << "t=" << times[i];
        // For the extreme times only the status is checked; their states are not compared with
        // anything.
        if (!std::isfinite(times[i]) || std::fabs(times[i]) >= 1e25) continue;
        // The reference is a batch of one, initialised afresh, so no neighbouring time can have
        // influenced it.
        const Batch alone = propagate(2, s, {times[i]});
        EXPECT_EQ(b.point_status[i], 0) << "t=" << times[i];
        EXPECT_EQ(std::memcmp(&b.pos[3 * i], alone.pos.data(), 3 * sizeof(double)), 0)
            << "t=" << times[i];
        EXPECT_EQ(std::memcmp(&b.vel[3 * i], alone.vel.data(), 3 * sizeof(double)), 0)
            << "t=" << times[i];
    }
}

// One set for each resonance, one-day and half-day, since only resonant orbits use the numerical
// integrator whose cache is under test.
INSTANTIATE_TEST_SUITE_P(DeepBatch, ResonantSet, ::testing::Values(k_geo, k_molniya),
                         [](const ::testing::TestParamInfo<ElementSet>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
