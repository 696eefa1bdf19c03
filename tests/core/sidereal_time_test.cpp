// The two models of the Greenwich sidereal angle at epoch, directly and as
// initialisation selects them.
#include "near_records.h"

#include "core/sgp4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {


// Arithmetic, floor and fmod only: the quoted values hold to their last
// digit (a tolerance of half a unit there).
TEST(SiderealTime, QuotedValues)
{
    EXPECT_NEAR(sidereal_time(2451545.0), 4.894961212823059, 0.5e-15);
    EXPECT_NEAR(sidereal_time(2433281.5), 1.7294474749091577, 0.5e-16);
    EXPECT_NEAR(legacy_sidereal_time(18263.5), 4.894961212835241, 0.5e-15);
    EXPECT_NEAR(legacy_sidereal_time(0.0), 1.7294474749034663, 0.5e-16);
    // 1970 January 0.0: D = N = F = 0, the stored angle itself.
    EXPECT_EQ(bits(legacy_sidereal_time(7305.0)), bits(1.7321343856509375));
}

// An epoch 5e-9 day before midnight counts as the following day (N = 0)
// with a slightly negative fraction, not as the day before (N = -1).
TEST(SiderealTime, LegacyEpochJustBeforeMidnightCountsAsTheNextDay)
{
    const double g = legacy_sidereal_time(7305.0 - 5.0e-9);
    EXPECT_NEAR(g, 1.7321343856509375 - 5.0e-9 * 6.300388098873657, 1e-11);
    EXPECT_LT(g, 1.7321343856509375);
}

TEST(SiderealTime, ResultsLieInZeroToTwoPi)
{
    for (double jd = 2433000.5; jd < 2470000.0; jd += 1234.567) {
        const double g = sidereal_time(jd);
        EXPECT_GE(g, 0.0) << jd;
        EXPECT_LT(g, 6.283185307179586) << jd;
        const double l = legacy_sidereal_time(jd - 2433281.5);
        EXPECT_GE(l, 0.0) << jd;
        EXPECT_LT(l, 6.283185307179586) << jd;
        // Two models of one angle: close to each other.
        EXPECT_LT(std::fabs(std::remainder(g - l, 6.283185307179586)), 1e-6) << jd;
    }
}

struct EpochCase {
    char mode;
    double epoch;
    double gst0;
    double tolerance;
};
class InitSidereal : public testing::TestWithParam<EpochCase> {};

// Initialisation stores the angle of the model its operation mode selects;
// every character other than 'a' selects the current model.
TEST_P(InitSidereal, RecordGst0)
{
    const EpochCase& c = GetParam();
    SatelliteRecord rec;
    sgp4_init(wgs72, c.mode, 1, c.epoch, 1e-4, 0.001, 1.0, 0.9, 0.5, 0.066, 2.0, rec);
    EXPECT_NEAR(rec.gst0, c.gst0, c.tolerance);
    EXPECT_EQ(rec.operation_mode, c.mode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InitSidereal,
    testing::Values(EpochCase{'a', 7305.0, 1.7321343856509375, 0.0},
                    EpochCase{'a', 0.0, 1.7294474749034663, 0.5e-16},
                    EpochCase{'i', 0.0, 1.7294474749091577, 0.5e-16},
                    EpochCase{'a', 18263.5, 4.894961212835241, 0.5e-15},
                    EpochCase{'i', 18263.5, 4.894961212823059, 0.5e-15},
                    EpochCase{'x', 18263.5, 4.894961212823059, 0.5e-15}));

}  // namespace
