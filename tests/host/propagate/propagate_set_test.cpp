// One set's propagation in calls of at most k_points_per_call points: the
// bits of one direct call of the library per point across the calls' seams,
// on a grid of minutes and one of UTC, NaN where a point has no state, and
// the library's refusal of the codes returned.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "propagate/library_loader.h"
#include "propagate/propagate_sets.h"

namespace {

ElementSet low_orbit()
{
    ElementSet set;
    set.epoch = 28113.25;
    set.epoch_day = 28113;
    set.epoch_fraction = 0.25;
    set.ecc = 0.0006703;
    set.incl = 0.9013;
    set.argp = 2.2783;
    set.raan = 4.3213;
    set.mean_anomaly = 5.6728;
    set.mean_motion = 0.0011433;
    set.bstar = 1.027e-4;
    return set;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class PropagateSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string loaded, error;
        ASSERT_TRUE(load_orv_library(ORV_TLE_LIBRARY_PATH, fn_, loaded, error)) << error;
    }

    // Point k of `times` by a direct call of the library for it alone.
    void expect_direct(const ElementSet& set, double seconds, const double* pos,
                       const double* vel, const double* elements, std::int32_t point_status)
    {
        const std::int32_t init = 1, one = 1, gravity = 72, mode = 1;
        double p[3], v[3], e[6];
        std::int32_t st = 0, status = 0;
        fn_.sgp4(&init, &set.epoch, &set.ecc, &set.incl, &set.argp, &set.raan,
                 &set.mean_anomaly, &set.mean_motion, &set.bstar, &gravity, &mode, &seconds,
                 &one, p, v, e, &st, &status);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(point_status, st) << seconds;
        const bool state = st < 1 || st > 4;
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(state ? same_bits(pos[k], p[k]) : std::isnan(pos[k])) << seconds;
            EXPECT_TRUE(state ? same_bits(vel[k], v[k]) : std::isnan(vel[k])) << seconds;
        }
        for (int k = 0; k < 6; ++k)
            EXPECT_TRUE(state && st != -999 ? same_bits(elements[k], e[k]) : std::isnan(elements[k]))
                << seconds;
    }

    OrvFunctions fn_;
};

TEST_F(PropagateSet, CallsOfAtMostAFewThousandPointsGiveTheBitsOfOneCallPerPoint)
{
    const ElementSet set = low_orbit();
    // Two calls and three points more, the last points far enough for the
    // orbit to have decayed.
    const std::int64_t n = 2 * k_points_per_call + 3;
    std::vector<double> minutes(n);
    std::vector<std::int64_t> day(n);
    std::vector<double> second(n);
    for (std::int64_t k = 0; k < n; ++k) {
        minutes[k] = -600.0 + 1e8 * static_cast<double>(k) / static_cast<double>(n - 1);
        day[k] = 28113 + k / 100;
        second[k] = static_cast<double>(k % 100) * 864.0;
    }
    for (const bool utc : {false, true}) {
        TimeList times;
        times.utc = utc;
        times.minutes = minutes.data();
        times.day = day.data();
        times.second = second.data();
        times.count = n;
        std::vector<double> pos(3 * n), vel(3 * n), elements(6 * n);
        std::vector<std::int32_t> point_status(n);
        ASSERT_EQ(propagate_set(fn_, set, 72, 1, times, pos.data(), vel.data(), elements.data(),
                                point_status.data()),
                  0);
        bool none = false;
        for (const std::int64_t k :
             {std::int64_t{0}, k_points_per_call - 1, k_points_per_call, 2 * k_points_per_call,
              n - 1}) {
            const double seconds =
                utc ? seconds_since_epoch(set, day[k], second[k]) : minutes[k] * 60.0;
            expect_direct(set, seconds, &pos[3 * k], &vel[3 * k], &elements[6 * k],
                          point_status[k]);
            none = none || (point_status[k] >= 1 && point_status[k] <= 4);
        }
        EXPECT_EQ(none, !utc) << "the grid of minutes reaches points without a state";
    }
}

TEST_F(PropagateSet, ARefusedCodeIsReturned)
{
    const ElementSet set = low_orbit();
    const double minutes[2] = {0.0, 60.0};
    TimeList times;
    times.minutes = minutes;
    times.count = 2;
    double pos[6], vel[6];
    std::int32_t point_status[2];
    EXPECT_NE(propagate_set(fn_, set, 73, 1, times, pos, vel, nullptr, point_status), 0);
    EXPECT_EQ(propagate_set(fn_, set, 84, 0, times, pos, vel, nullptr, point_status), 0);
}

}  // namespace
