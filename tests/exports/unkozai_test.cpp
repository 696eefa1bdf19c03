// Orv_tle_unkozai through the loaded library.
#include "bits.h"
#include "orv_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Calls the unkozai export with arrays of mean motion, eccentricity and inclination, and checks
// the semi-major axis and Brouwer mean motion it writes. One quoted entry per gravity code fixes
// the values; the array tests then compare calls with each other bit for bit: together or alone,
// separate or overlapping arrays. The remaining tests pass counts or codes for which no output may
// be touched. All of them get the function through lib(), which records a failed load without
// stopping the test.
const OrvLibrary& lib()
{
    const OrvLibrary& l = orv_library();
    EXPECT_NE(l.handle, nullptr) << "cannot load " << ORV_TLE_LIBRARY_PATH;
    EXPECT_NE(l.unkozai, nullptr);
    return l;
}

// Fills outputs before a call and is compared by bits afterwards, which shows whether an element
// was written at all.
constexpr double k_sentinel = -4242.4242;

struct KozaiCase {
    int32_t code;
    double sma;       // m, quoted to 1e-3
    double brouwer;   // rad/s, quoted to 1e-14
};

class UnkozaiQuoted : public testing::TestWithParam<KozaiCase> {};

TEST_P(UnkozaiQuoted, MatchesTheQuotedSemiMajorAxisAndMeanMotion)
{
    const OrvLibrary& l = lib();
    ASSERT_NE(l.unkozai, nullptr);
    const KozaiCase& c = GetParam();
    // Here 3 cos^2 i is about 1.159, above 1, so the Brouwer motion comes out below the 0.0011
    // given, as in both rows of the table.
    const double n = 0.0011, e = 0.001, i = 0.9;
    const int32_t count = 1;
    double sma = k_sentinel, nb = k_sentinel;
    int32_t status = 3;
    l.unkozai(&n, &e, &i, &c.code, &count, &sma, &nb, &status);
    EXPECT_EQ(status, 0);
    // Half a unit of the last quoted digit: the axis is quoted to 1e-3 m and the motion to 1e-14
    // rad/s.
    EXPECT_NEAR(sma, c.sma, 0.5e-3);
    EXPECT_NEAR(nb, c.brouwer, 0.5e-14);
}

// The two axes differ by 1.726 m, thousands of times the tolerance, so taking one code's constants
// for the other fails.
INSTANTIATE_TEST_SUITE_P(Codes, UnkozaiQuoted,
                         testing::Values(KozaiCase{72, 6906894.963, 0.00109987873565},
                                         KozaiCase{84, 6906893.237, 0.00109987873395}));

// One call, several entries: each output belongs to its own input, and the
// sign of the J2 correction follows 3 cos^2 i - 1.
TEST(Unkozai, EntriesAreIndependentAndFollowTheSignOfTheCorrection)
{
    const OrvLibrary& l = lib();
    ASSERT_NE(l.unkozai, nullptr);
    const double critical = std::acos(std::sqrt(1.0 / 3.0));  // 3 cos^2 i = 1
    const double n[4] = {0.0011, 0.0011, 0.0011, 0.0011};
    const double e[4] = {0.001, 0.001, 0.001, 0.001};
    // 3 cos^2 i is about 1.159, 1, 2.738 and 0.520 for the four entries; only the inclination
    // varies, so differences between the results come from it alone.
    const double incl[4] = {0.9, critical, 0.3, 2.0};
    const int32_t code = 72;
    const int32_t count = 4;
    // One element more than count, so a write past the end lands on a sentinel that is checked
    // last.
    double sma[5], nb[5];
    for (int k = 0; k < 5; ++k) sma[k] = nb[k] = k_sentinel;
    int32_t status = 3;
    l.unkozai(n, e, incl, &code, &count, sma, nb, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(sma[0], 6906894.963, 0.5e-3);
    EXPECT_NEAR(nb[0], 0.00109987873565, 0.5e-14);
    // Not an exact comparison: critical is itself rounded, so 3 cos^2 i - 1 need not be exactly
    // zero.
    EXPECT_NEAR(nb[1], 0.0011, 0.0011 * 1e-14);  // correction vanishes
    EXPECT_LT(nb[2], 0.0011);                     // 3 cos^2 i > 1: slower
    EXPECT_GT(nb[3], 0.0011);                     // 3 cos^2 i < 1: faster
    // Larger mean motion -> smaller axis, and both axes about 6900 km.
    EXPECT_GT(sma[2], sma[3]);
    EXPECT_NEAR(sma[2], 6.907e6, 2e4);
    // Nothing beyond count.
    EXPECT_EQ(bits(sma[4]), bits(k_sentinel));
    EXPECT_EQ(bits(nb[4]), bits(k_sentinel));
}

// Entries in one call give what each gives alone, bit for bit, wherever it
// stands; a NaN entry (from NaN, infinite or meaningless inputs) is the one
// positive quiet NaN.
TEST(Unkozai, EntriesTogetherGiveWhatEachGivesAlone)
{
    const OrvLibrary& l = lib();
    ASSERT_NE(l.unkozai, nullptr);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double n[11] = {0.0011, -nan, 0.0012, 0.0011, 0.0, 0.0011, -0.0011, 0.00007, inf, 0.0013, 0.0011};
    const double e[11] = {0.001, 0.001, 1.5, nan, 0.01, -nan, 0.001, 0.7, 0.001, 0.0, 0.99};
    const double incl[11] = {0.9, 0.9, 0.9, 0.9, 1.0, 0.2, 0.9, 1.1, 0.9, 3.0, 0.5};
    const int32_t code = 84;
    const int32_t count = 11;
    double sma[11], nb[11];
    int32_t status = 3;
    l.unkozai(n, e, incl, &code, &count, sma, nb, &status);
    EXPECT_EQ(status, 0);
    const int32_t one = 1;
    int nans = 0;
    for (int k = 0; k < count; ++k) {
        double sma_alone = k_sentinel, nb_alone = k_sentinel;
        // Points at element k of the same arrays with a count of one, so the inputs are the very
        // same bits as in the joint call.
        l.unkozai(&n[k], &e[k], &incl[k], &code, &one, &sma_alone, &nb_alone, &status);
        EXPECT_EQ(bits(sma[k]), bits(sma_alone)) << k;
        EXPECT_EQ(bits(nb[k]), bits(nb_alone)) << k;
        for (const double x : {sma[k], nb[k]}) {
            // Only a NaN differs from itself. Its bits are compared because a NaN is unequal to
            // every value, and because some inputs are negative NaNs whose sign must not reach the
            // output.
            if (x != x) {
                ++nans;
                EXPECT_EQ(bits(x), bits(nan)) << k;
            }
        }
    }
    // Both outputs of an entry are counted, so four entries with two NaN results reach 8. Without
    // this floor the NaN check above could pass by never running.
    EXPECT_GE(nans, 8);
}

// Outputs written over the inputs (the Brouwer mean motion over the Kozai
// one, the axis over the inclinations) give what separate arrays give.
TEST(Unkozai, OutputsOverTheInputsGiveWhatSeparateArraysGive)
{
    const OrvLibrary& l = lib();
    ASSERT_NE(l.unkozai, nullptr);
    const double n[6] = {0.0011, 0.0012, 0.0013, 0.0009, 0.00007, 0.0011};
    const double e[6] = {0.001, 0.01, 0.0, 0.2, 0.7, 0.001};
    const double incl[6] = {0.9, 0.3, 2.0, 1.1, 0.5, 0.1};
    const int32_t code = 72;
    const int32_t count = 6;
    double sma[6], nb[6];
    int32_t status = 3;
    l.unkozai(n, e, incl, &code, &count, sma, nb, &status);
    double n_then_nb[6], incl_then_sma[6];
    // The copies are made after the separate-array call, which leaves n and incl as they were, so
    // both calls start from equal inputs.
    std::memcpy(n_then_nb, n, sizeof n);
    std::memcpy(incl_then_sma, incl, sizeof incl);
    // The overlap is crosswise: the first output lies over the third input and the second over the
    // first. Each input must therefore be read before either result replaces it.
    l.unkozai(n_then_nb, e, incl_then_sma, &code, &count, incl_then_sma, n_then_nb, &status);
    EXPECT_EQ(status, 0);
    for (int k = 0; k < count; ++k) {
        EXPECT_EQ(bits(incl_then_sma[k]), bits(sma[k])) << k;
        EXPECT_EQ(bits(n_then_nb[k]), bits(nb[k])) << k;
    }
}

class UnkozaiCount : public testing::TestWithParam<int32_t> {};

TEST_P(UnkozaiCount, NonPositiveCountOnlySetsStatus)
{
    const OrvLibrary& l = lib();
    ASSERT_NE(l.unkozai, nullptr);
    const double n = 0.0011, e = 0.001, i = 0.9;
    const int32_t code = 84;
    const int32_t count = GetParam();
    double sma = k_sentinel, nb = k_sentinel;
    // Neither 0 nor -1, so the 0 expected below shows that status is set even when there is
    // nothing to compute.
    int32_t status = 9;
    l.unkozai(&n, &e, &i, &code, &count, &sma, &nb, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(bits(sma), bits(k_sentinel));
    EXPECT_EQ(bits(nb), bits(k_sentinel));
}

// INT32_MIN has no positive counterpart in int32_t, so it also covers arithmetic on the count that
// would overflow.
INSTANTIATE_TEST_SUITE_P(Counts, UnkozaiCount, testing::Values(0, -1, INT32_MIN));

class UnkozaiInvalid : public testing::TestWithParam<int32_t> {};

TEST_P(UnkozaiInvalid, InvalidCodeSetsMinusOneAndWritesNothing)
{
    const OrvLibrary& l = lib();
    ASSERT_NE(l.unkozai, nullptr);
    // Two entries, so that a refused code is seen to leave the whole of both outputs alone and not
    // just the first element.
    const double n[2] = {0.0011, 0.0012}, e[2] = {0.001, 0.002}, i[2] = {0.9, 1.0};
    const int32_t code = GetParam();
    const int32_t count = 2;
    double sma[2] = {k_sentinel, k_sentinel}, nb[2] = {k_sentinel, k_sentinel};
    int32_t status = 0;
    l.unkozai(n, e, i, &code, &count, sma, nb, &status);
    EXPECT_EQ(status, -1);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(bits(sma[k]), bits(k_sentinel));
        EXPECT_EQ(bits(nb[k]), bits(k_sentinel));
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, UnkozaiInvalid, testing::Values(0, 1, 2, 73));

}  // namespace
