// Tests of the host library's angle conversions by address
// (Orv_tools_angles): the ranges at their edges, NaN, conversion in place,
// and arguments refused with nothing written. Every expected value is an
// exact product or remainder, so they are compared exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "orv_tle_geometry.h"

namespace {

// Calls Orv_tools_angles with single angles, an array, an empty count and bad arguments, and
// checks the status and what was written. Two parameterized suites draw their rows from the tables
// instantiated below them; three plain tests cover the rest. The tests share only constants, so
// they can run in any order.
const double k_pi = 3.14159265358979323846;
const double k_nan = std::numeric_limits<double>::quiet_NaN();

// For ORV_TOOLS_ANGLE_RADIANS the input is in degrees and the output in radians; for the other
// conversions it is the reverse.
struct AngleCase {
    int32_t conversion;
    double in;
    double out;
};

class AnglesTable : public ::testing::TestWithParam<AngleCase> {
};

TEST_P(AnglesTable, ConvertsToTheValueInRange)
{
    const AngleCase c = GetParam();
    const int32_t count = 1;
    // No row expects 12345, so an output left unwritten fails the comparison.
    double out = 12345.0;
    int32_t status = -1;
    Orv_tools_angles(&c.conversion, &count, &c.in, &out, &status);
    ASSERT_EQ(status, ORV_TOOLS_OK);
    // There is no tolerance here, but negative zero compares equal to 0.0 and would pass.
    EXPECT_EQ(out, c.out) << "conversion " << c.conversion << " of " << c.in;
}

// The rows fix the ranges: degrees are not wrapped (2 pi stays 360), azimuth runs from 0 up to but
// not including 360, and longitude runs from above -180 through 180. So -pi gives 180 in both
// wrapped ranges, while -pi/2 gives 270 as azimuth and -90 as longitude.
INSTANTIATE_TEST_SUITE_P(
    Edges, AnglesTable,
    ::testing::Values(
        AngleCase{ORV_TOOLS_ANGLE_DEGREES, 0.0, 0.0},
        AngleCase{ORV_TOOLS_ANGLE_DEGREES, k_pi, 180.0},
        AngleCase{ORV_TOOLS_ANGLE_DEGREES, -k_pi, -180.0},
        AngleCase{ORV_TOOLS_ANGLE_DEGREES, 2.0 * k_pi, 360.0},
        AngleCase{ORV_TOOLS_ANGLE_AZIMUTH, 0.0, 0.0},
        AngleCase{ORV_TOOLS_ANGLE_AZIMUTH, k_pi, 180.0},
        AngleCase{ORV_TOOLS_ANGLE_AZIMUTH, -k_pi, 180.0},
        AngleCase{ORV_TOOLS_ANGLE_AZIMUTH, -k_pi / 2.0, 270.0},
        AngleCase{ORV_TOOLS_ANGLE_AZIMUTH, 2.0 * k_pi, 0.0},
        AngleCase{ORV_TOOLS_ANGLE_AZIMUTH, 3.0 * k_pi, 180.0},
        // -5.7e-16 deg: 360 after the rounding of the sum, so 0.
        AngleCase{ORV_TOOLS_ANGLE_AZIMUTH, -1e-17, 0.0},
        AngleCase{ORV_TOOLS_ANGLE_LONGITUDE, 0.0, 0.0},
        AngleCase{ORV_TOOLS_ANGLE_LONGITUDE, k_pi, 180.0},
        AngleCase{ORV_TOOLS_ANGLE_LONGITUDE, -k_pi, 180.0},
        AngleCase{ORV_TOOLS_ANGLE_LONGITUDE, -k_pi / 2.0, -90.0},
        AngleCase{ORV_TOOLS_ANGLE_LONGITUDE, 1.5 * k_pi, -90.0},
        AngleCase{ORV_TOOLS_ANGLE_LONGITUDE, 2.0 * k_pi, 0.0},
        AngleCase{ORV_TOOLS_ANGLE_LONGITUDE, -1e-17, 0.0},
        AngleCase{ORV_TOOLS_ANGLE_RADIANS, 0.0, 0.0},
        AngleCase{ORV_TOOLS_ANGLE_RADIANS, 180.0, k_pi},
        AngleCase{ORV_TOOLS_ANGLE_RADIANS, -180.0, -k_pi},
        AngleCase{ORV_TOOLS_ANGLE_RADIANS, 90.0, k_pi / 2.0}));

TEST(Angles, NanPassesThroughEveryConversion)
{
    const int32_t count = 1;
    for (const int32_t conversion : {ORV_TOOLS_ANGLE_DEGREES, ORV_TOOLS_ANGLE_AZIMUTH,
                                     ORV_TOOLS_ANGLE_LONGITUDE, ORV_TOOLS_ANGLE_RADIANS}) {
        // Starts as an ordinary number, so the NaN found afterwards must have been written by the
        // call.
        double out = 0.0;
        int32_t status = -1;
        Orv_tools_angles(&conversion, &count, &k_nan, &out, &status);
        EXPECT_EQ(status, ORV_TOOLS_OK) << conversion;
        // NaN compares unequal even to itself, so equality could not test this.
        EXPECT_TRUE(std::isnan(out)) << conversion;
    }
}

TEST(Angles, ConvertsInPlace)
{
    const int32_t conversion = ORV_TOOLS_ANGLE_AZIMUTH;
    std::vector<double> a = {-k_pi / 2.0, k_pi, 2.0 * k_pi};
    const int32_t count = static_cast<int32_t>(a.size());
    int32_t status = -1;
    // Input and output are the same array, so each angle has to be read before its slot is
    // overwritten.
    Orv_tools_angles(&conversion, &count, a.data(), a.data(), &status);
    ASSERT_EQ(status, ORV_TOOLS_OK);
    EXPECT_EQ(a, (std::vector<double>{270.0, 180.0, 0.0}));
}

TEST(Angles, NoAngleIsNoWork)
{
    const int32_t conversion = ORV_TOOLS_ANGLE_DEGREES;
    const int32_t count = 0;
    int32_t status = -1;
    // Null arrays are accepted because the count is 0; with a count of 2, the refused cases below
    // expect failure for either one.
    Orv_tools_angles(&conversion, &count, nullptr, nullptr, &status);
    EXPECT_EQ(status, ORV_TOOLS_OK);
}

// Each row spoils one argument and keeps the others valid, so a failure points to a single check.
struct RefusedCase {
    const char* what;
    int32_t conversion;
    int32_t count;
    bool null_in;
    bool null_out;
};

class AnglesRefused : public ::testing::TestWithParam<RefusedCase> {
};

TEST_P(AnglesRefused, WritesNothingButTheStatus)
{
    const RefusedCase c = GetParam();
    const double in[2] = {k_pi, k_pi};
    // Converting pi to degrees would give 180, so -7 surviving in both elements shows that nothing
    // was written.
    double out[2] = {-7.0, -7.0};
    int32_t status = -1;
    // When null_out is set the function never receives out, so the status alone decides that row.
    Orv_tools_angles(&c.conversion, &c.count, c.null_in ? nullptr : in,
                     c.null_out ? nullptr : out, &status);
    EXPECT_EQ(status, ORV_TOOLS_FAILED) << c.what;
    EXPECT_EQ(out[0], -7.0) << c.what;
    EXPECT_EQ(out[1], -7.0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, AnglesRefused,
    ::testing::Values(RefusedCase{"code after the last", 4, 2, false, false},
                      RefusedCase{"negative code", -1, 2, false, false},
                      RefusedCase{"negative count", ORV_TOOLS_ANGLE_DEGREES, -1, false, false},
                      RefusedCase{"no input", ORV_TOOLS_ANGLE_DEGREES, 2, true, false},
                      RefusedCase{"no output", ORV_TOOLS_ANGLE_DEGREES, 2, false, true}));

}  // namespace
