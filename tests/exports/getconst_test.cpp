// Orv_installed and Orv_tle_getconst through the loaded library.
#include "bits.h"
#include "orv_library.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// Calls two exports of the loaded library and checks what they write through their pointer
// arguments. The tests share the one OrvLibrary that orv_library() keeps for the program; lib()
// only records a failed load and goes on, so a test asserts a function pointer before calling
// through it. Known codes are compared with a table bit for bit, while refused codes must leave
// sentinel values in place.
const OrvLibrary& lib()
{
    const OrvLibrary& l = orv_library();
    EXPECT_NE(l.handle, nullptr) << "cannot load " << ORV_TLE_LIBRARY_PATH;
    return l;
}

TEST(Installed, LoadsAndCanBeCalledRepeatedly)
{
    const OrvLibrary& l = lib();
    ASSERT_NE(l.installed, nullptr);
    for (int i = 0; i < 3; ++i) l.installed();
    // Still answering normally afterwards.
    const int32_t code = 72;
    double radius = 0, mu = 0, j2 = 0, j3 = 0, j4 = 0;
    // Starts non-zero, so the 0 expected below must have been written by the call.
    int32_t status = 5;
    l.getconst(&code, &radius, &mu, &j2, &j3, &j4, &status);
    EXPECT_EQ(status, 0);
}

struct ConstRow {
    int32_t code;
    double radius, mu, j2, j3, j4;
};

class GetconstTable : public testing::TestWithParam<ConstRow> {};

// Stored constants times exact scale factors: pure IEEE arithmetic, so the
// results are checked bit for bit.
TEST_P(GetconstTable, ReturnsTheModelConstantsInSiUnitsBitForBit)
{
    const OrvLibrary& l = lib();
    ASSERT_NE(l.getconst, nullptr);
    const ConstRow& row = GetParam();
    // No row expects -1 in any column, so an output the call leaves alone fails its comparison.
    double radius = -1, mu = -1, j2 = -1, j3 = -1, j4 = -1;
    int32_t status = 17;  // reset to 0 by a successful call
    l.getconst(&row.code, &radius, &mu, &j2, &j3, &j4, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(bits(radius), bits(row.radius)) << radius;
    EXPECT_EQ(bits(mu), bits(row.mu)) << mu;
    EXPECT_EQ(bits(j2), bits(row.j2)) << j2;
    EXPECT_EQ(bits(j3), bits(row.j3)) << j3;
    EXPECT_EQ(bits(j4), bits(row.j4)) << j4;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, GetconstTable,
    testing::Values(
        ConstRow{72, 6378135.0, 398600800000000.0, 0.001082616, -2.53881e-06, -1.65597e-06},
        ConstRow{84, 6378137.0, 398600500000000.0, 0.00108262998905, -2.53215306e-06,
                 -1.61098761e-06},
        ConstRow{721, 6378135.0, 398600799640000.0, 0.001082616, -2.53881e-06,
                 -1.65597e-06}),
    [](const testing::TestParamInfo<ConstRow>& info) {
        // Gives names such as code72; a negative code would put a minus sign into the name, which
        // GoogleTest does not accept.
        return "code" + std::to_string(info.param.code);
    });

class GetconstInvalid : public testing::TestWithParam<int32_t> {};

// The internal model numbers 0, 1, 2 are not external codes.
TEST_P(GetconstInvalid, SetsMinusOneAndWritesNothingElse)
{
    const OrvLibrary& l = lib();
    ASSERT_NE(l.getconst, nullptr);
    const int32_t code = GetParam();
    const double sentinel = -12345.678;
    double radius = sentinel, mu = sentinel, j2 = sentinel, j3 = sentinel, j4 = sentinel;
    // Starts at the success value, so -1 can only come from the call.
    int32_t status = 0;
    l.getconst(&code, &radius, &mu, &j2, &j3, &j4, &status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(bits(radius), bits(sentinel));
    EXPECT_EQ(bits(mu), bits(sentinel));
    EXPECT_EQ(bits(j2), bits(sentinel));
    EXPECT_EQ(bits(j3), bits(sentinel));
    EXPECT_EQ(bits(j4), bits(sentinel));
}

// 73 and 720 are neighbours of the valid 72 and 721, and -72 differs from a valid code only in
// sign.
INSTANTIATE_TEST_SUITE_P(Codes, GetconstInvalid, testing::Values(0, 1, 2, 73, -72, 720));

}  // namespace
