// The reduction of angles by 2pi against the standard library's fmod. fmod
// is exact, so the two must agree in every bit, on any platform.
#include "core/fmod_two_pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

std::uint64_t bits(double x)
{
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// fmod's value, NaN for NaN.
void expect_fmod(double x, double got)
{
    const double want = std::fmod(x, k_two_pi);
    if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << std::hexfloat << x;
    } else {
        EXPECT_EQ(bits(got), bits(want)) << std::hexfloat << x << ": " << got << " against " << want;
    }
}

// Arguments where a reduction goes wrong first: either side of whole and
// half turns (the quotient's rounding), of the grid changes at 2, 4 and 8,
// of the direct range's end, and the values without a finite result.
std::vector<double> hard_arguments()
{
    std::vector<double> xs = {0.0, -0.0, 5e-324, -5e-324, 2.2250738585072014e-308, 1e-300,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300, 6.5e6,
                              -6.5e6, 6.6e6, 1e9, 2.0, 4.0, 8.0, k_pi, 3.0 * k_pi};
    auto around = [&](double c) {
        double below = c, above = c;
        for (int j = 0; j < 3; ++j) {
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, 1e300);
            for (double x : {below, above, -below, -above}) xs.push_back(x);
        }
        xs.push_back(c);
        xs.push_back(-c);
    };
    for (double c : {2.0, 4.0, 8.0, k_pi, 6.5e6}) around(c);
    for (int k = 1; k <= 1100000; k = k < 64 ? k + 1 : k + k / 8) {
        around(k * k_two_pi);
        around((k + 0.5) * k_two_pi);
    }
    return xs;
}

TEST(FmodTwoPi, EqualsTheStandardRemainderInEveryBit)
{
    std::vector<double> xs = hard_arguments();
    std::mt19937_64 gen(20261221);
    std::uniform_real_distribution<double> exponent(-40.0, 40.0);
    for (int i = 0; i < 200000; ++i) {
        const double x = std::exp2(exponent(gen));
        xs.push_back(i % 2 ? -x : x);
    }
    for (double x : xs) expect_fmod(x, fmod_two_pi(x));

    // The same in every lane position, beside arguments of every kind.
    for (std::size_t i = 0; i + k_lanes <= xs.size(); ++i) {
        Lanes x;
        for (int l = 0; l < k_lanes; ++l) x[l] = xs[i + l];
        const Lanes r = fmod_two_pi(first_lanes(k_lanes), x);
        for (int l = 0; l < k_lanes; ++l) expect_fmod(x[l], r[l]);
    }
}

TEST(FmodTwoPi, LanesOutsideTheMaskAreZero)
{
    const Lanes x = {{7.0, 1e300, -20.0, std::numeric_limits<double>::quiet_NaN()}};
    const LaneMask m = where([](int l) { return l == 1 || l == 2; });
    const Lanes r = fmod_two_pi(m, x);
    EXPECT_EQ(bits(r[0]), bits(0.0));
    expect_fmod(x[1], r[1]);
    expect_fmod(x[2], r[2]);
    EXPECT_EQ(bits(r[3]), bits(0.0));
}

}  // namespace
