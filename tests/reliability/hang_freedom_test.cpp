// Resonant orbits propagated to infinite, NaN and astronomically large times
// return (the integrator takes no step there) with non-finite results, and
// such times leave the results at ordinary times of the same batch alone.
#include "orbit_sets.h"
#include "orv_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace {

constexpr double k_inf = std::numeric_limits<double>::infinity();
const double k_nan = std::numeric_limits<double>::quiet_NaN();
// 2^63 minutes in seconds: from here on a 720-minute step no longer
// changes the integrator's time.
constexpr double k_no_step_seconds = 9223372036854775808.0 * 60.0;

std::vector<OrbitSet> resonant_sets()
{
    std::vector<OrbitSet> sets;
    for (const OrbitSet& s : k_orbits) {
        const std::string name = s.name;
        if (name == "half_day_resonant" || name == "geostationary" || name == "equatorial_geo")
            sets.push_back(s);
    }
    return sets;
}

struct Point {
    double pos[3], vel[3], el[6];
    int32_t status;
};

// init_mode 1 over `times` from one element set.
std::vector<Point> propagate(const OrbitSet& s, int32_t gravity, int32_t mode,
                             const std::vector<double>& times, int32_t& status)
{
    const OrvLibrary& lib = orv_library();
    const int32_t init_mode = 1;
    const int32_t n = static_cast<int32_t>(times.size());
    std::vector<double> pos(3 * times.size()), vel(3 * times.size()), el(6 * times.size());
    std::vector<int32_t> ps(times.size());
    lib.sgp4(&init_mode, &s.epoch, &s.ecc, &s.incl, &s.argp, &s.raan, &s.mean_anomaly,
             &s.mean_motion, &s.bstar, &gravity, &mode, times.data(), &n, pos.data(), vel.data(),
             el.data(), ps.data(), &status);
    std::vector<Point> points(times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        std::memcpy(points[i].pos, &pos[3 * i], sizeof points[i].pos);
        std::memcpy(points[i].vel, &vel[3 * i], sizeof points[i].vel);
        std::memcpy(points[i].el, &el[6 * i], sizeof points[i].el);
        points[i].status = ps[i];
    }
    return points;
}

class HangFreedom : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(orv_library().sgp4, nullptr) << "library not loaded: " << ORV_TLE_LIBRARY_PATH;
#if !defined(_WIN32)
        // A call that never returns ends the program after a minute.
        alarm(60);
#endif
        ASSERT_EQ(resonant_sets().size(), 3u);
    }
    void TearDown() override
    {
#if !defined(_WIN32)
        alarm(0);
#endif
    }
};

TEST_F(HangFreedom, NonFiniteAndHugeTimesReturnNonFiniteResults)
{
    const std::set<int32_t> allowed = {0, 1, 2, 3, 4, 6, -999};
    const double times[] = {k_inf, -k_inf, k_nan, 1.0e25, -1.0e25, k_no_step_seconds,
                            -k_no_step_seconds, 1.0e300};
    for (const OrbitSet& s : resonant_sets())
        for (int32_t gravity : {72, 84, 721})
            for (int32_t mode : {0, 1})
                for (double t : times) {
                    int32_t status = 12345;
                    const Point p = propagate(s, gravity, mode, {t}, status)[0];
                    ASSERT_EQ(status, 0);
                    EXPECT_EQ(allowed.count(p.status), 1u) << p.status;
                    for (int k = 0; k < 3; ++k) {
                        EXPECT_FALSE(std::isfinite(p.pos[k])) << s.name << " t=" << t;
                        EXPECT_FALSE(std::isfinite(p.vel[k])) << s.name << " t=" << t;
                    }
                }
}

// With init_mode 1 the integrator's state carries from point to point;
// non-finite and huge times between ordinary ones must change nothing at the
// ordinary ones, bit for bit against each time propagated alone.
TEST_F(HangFreedom, OrdinaryTimesAmongThemAreUnaffected)
{
    const std::vector<double> times = {86400.0, k_inf, 172800.0, k_nan, 259200.0, 1.0e25,
                                       -86400.0, -k_inf, 3.0e6, -1.0e25, 3.1e6, k_no_step_seconds,
                                       0.0};
    for (const OrbitSet& s : resonant_sets())
        for (int32_t mode : {0, 1}) {
            int32_t status = 12345;
            const std::vector<Point> batch = propagate(s, 72, mode, times, status);
            ASSERT_EQ(status, 0);
            for (std::size_t i = 0; i < times.size(); ++i) {
                if (!std::isfinite(times[i]) || std::fabs(times[i]) >= k_no_step_seconds) continue;
                const Point alone = propagate(s, 72, mode, {times[i]}, status)[0];
                EXPECT_EQ(alone.status, 0) << s.name << " t=" << times[i];
                EXPECT_EQ(batch[i].status, alone.status) << s.name << " t=" << times[i];
                EXPECT_EQ(std::memcmp(batch[i].pos, alone.pos, sizeof alone.pos), 0)
                    << s.name << " t=" << times[i];
                EXPECT_EQ(std::memcmp(batch[i].vel, alone.vel, sizeof alone.vel), 0)
                    << s.name << " t=" << times[i];
                EXPECT_EQ(std::memcmp(batch[i].el, alone.el, sizeof alone.el), 0)
                    << s.name << " t=" << times[i];
            }
        }
}

// A time that takes no step must not depend on where an earlier point of
// the batch left the integrator: after a long time on the same side of
// epoch, the point's status equals that of the time alone.
TEST_F(HangFreedom, NoStepTimesDoNotDependOnTheIntegratorsState)
{
    for (const OrbitSet& s : resonant_sets())
        for (double sign : {1.0, -1.0})
            for (double huge : {1.0e25, k_no_step_seconds, 1.0e300, k_inf}) {
                const std::vector<double> times = {sign * 1.5576e8, sign * huge};
                int32_t status = 12345;
                const Point batch = propagate(s, 72, 1, times, status)[1];
                const Point alone = propagate(s, 72, 1, {times[1]}, status)[0];
                EXPECT_EQ(batch.status, alone.status) << s.name << " t=" << times[1];
            }
}

}  // namespace
