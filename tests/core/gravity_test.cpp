// gravity_constants: the three models bit for bit, and the message for a
// model outside them.
#include "near_records.h"

#include <gtest/gtest.h>

#include <string>

namespace {


struct ModelRow {
    GravityModel model;
    GravityConstants expected;  // tumin, mu, radius_earth, xke, j2, j3, j4, j3oj2
};

class GravityTable : public testing::TestWithParam<ModelRow> {};

// Stored values and quotients and square roots of stored values: correctly
// rounded arithmetic only, so every member is compared bit for bit.
TEST_P(GravityTable, WritesTheEightConstantsBitForBit)
{
    const ModelRow& row = GetParam();
    const GravityConstants g = near_test::constants(row.model);
    const GravityConstants& x = row.expected;
    EXPECT_EQ(bits(g.tumin), bits(x.tumin)) << g.tumin;
    EXPECT_EQ(bits(g.mu), bits(x.mu)) << g.mu;
    EXPECT_EQ(bits(g.radius_earth), bits(x.radius_earth)) << g.radius_earth;
    EXPECT_EQ(bits(g.xke), bits(x.xke)) << g.xke;
    EXPECT_EQ(bits(g.j2), bits(x.j2)) << g.j2;
    EXPECT_EQ(bits(g.j3), bits(x.j3)) << g.j3;
    EXPECT_EQ(bits(g.j4), bits(x.j4)) << g.j4;
    EXPECT_EQ(bits(g.j3oj2), bits(x.j3oj2)) << g.j3oj2;
    // The derived members are what their definitions say, at each call.
    EXPECT_EQ(bits(g.j3oj2), bits(g.j3 / g.j2));
    if (row.model != wgs72old) {
        EXPECT_EQ(bits(g.tumin), bits(1.0 / g.xke));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Models, GravityTable,
    testing::Values(
        ModelRow{wgs72old, {13.446839702957643, 398600.79964, 6378.135, 0.0743669161,
                            0.001082616, -2.53881e-06, -1.65597e-06, -0.002345069720011528}},
        ModelRow{wgs72, {13.446839696959309, 398600.8, 6378.135, 0.07436691613317342,
                         0.001082616, -2.53881e-06, -1.65597e-06, -0.002345069720011528}},
        ModelRow{wgs84, {13.446851082044981, 398600.5, 6378.137, 0.07436685316871385,
                         0.00108262998905, -2.53215306e-06, -1.61098761e-06,
                         -0.0023388905587420003}}),
    [](const testing::TestParamInfo<ModelRow>& info) {
        return std::to_string(static_cast<int>(info.param.model));
    });

// The legacy model's xke is stored: not the value its own mu would give.
TEST(Gravity, LegacyXkeIsStoredNotDerived)
{
    const GravityConstants old = near_test::constants(wgs72old);
    EXPECT_NE(bits(old.xke), bits(0.07436691609959083));
    EXPECT_NE(bits(old.xke), bits(near_test::constants(wgs72).xke));
}

class GravityUnknown : public testing::TestWithParam<int32_t> {};

TEST_P(GravityUnknown, WritesTheMessageAndLeavesTheOutputs)
{
    const int32_t value = GetParam();
    const double s = -777.25;
    double tumin = s, mu = s, radius = s, xke = s, j2 = s, j3 = s, j4 = s, j3oj2 = s;
    testing::internal::CaptureStderr();
    gravity_constants(static_cast<GravityModel>(value), tumin, mu, radius, xke, j2, j3, j4,
                      j3oj2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "unknown gravity option (" + std::to_string(value) + ")\n");
    for (double out : {tumin, mu, radius, xke, j2, j3, j4, j3oj2}) EXPECT_EQ(bits(out), bits(s));
}

INSTANTIATE_TEST_SUITE_P(Values, GravityUnknown, testing::Values(3, -1));

// The three valid models print nothing.
TEST(Gravity, ValidModelsAreSilent)
{
    testing::internal::CaptureStderr();
    for (GravityModel m : {wgs72old, wgs72, wgs84}) near_test::constants(m);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
