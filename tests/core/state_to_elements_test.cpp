// state_to_elements: the quoted states, and the states it refuses.
#include "near_records.h"

#include "api/state_to_elements.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {


constexpr double k_mu = 398600.8;
constexpr double k_pi = 3.141592653589793;

struct Quoted {
    const char* name;
    double r[3], v[3];
    // Quoted elements and half a unit of their last quoted digit.
    double sma, sma_tol, ecc, ecc_tol, incl, incl_tol, argp, argp_tol, raan, raan_tol, ma,
        ma_tol;
};

class StateToElementsQuoted : public testing::TestWithParam<Quoted> {};

TEST_P(StateToElementsQuoted, GivesTheQuotedElements)
{
    const Quoted& q = GetParam();
    OsculatingElements el{};
    ASSERT_EQ(state_to_elements(q.r, q.v, k_mu, el), 0);
    EXPECT_NEAR(el.sma, q.sma, q.sma_tol);
    EXPECT_NEAR(el.ecc, q.ecc, q.ecc_tol);
    EXPECT_NEAR(el.incl, q.incl, q.incl_tol);
    EXPECT_NEAR(el.argp, q.argp, q.argp_tol);
    EXPECT_NEAR(el.raan, q.raan, q.raan_tol);
    EXPECT_NEAR(el.mean_anomaly, q.ma, q.ma_tol);
}

// Negative angles stay negative, angles above pi stay above pi; equatorial
// states at apogee have node 0 and argument of perigee -pi, not pi. The
// equatorial axis and eccentricity are those of vis-viva at apogee.
constexpr double k_apo_sma = 7000.0 / (2.0 - 7.5 * 7000.0 * 7.5 / k_mu);
constexpr double k_apo_ecc = 7000.0 / k_apo_sma - 1.0;

INSTANTIATE_TEST_SUITE_P(
    States, StateToElementsQuoted,
    testing::Values(
        Quoted{"inclined", {7000, -1200, 2500}, {1.2, 7.0, 1.5}, 7493.8705023, 0.5e-7,
               0.068775896912, 0.5e-12, 0.38953228949, 0.5e-11, -0.64396955891, 0.5e-11,
               -1.2001551005, 0.5e-10, 1.5709329191, 0.5e-10},
        Quoted{"reversed", {7000, -1200, 2500}, {-1.2, -7.0, -1.5}, 7493.8705023, 0.5e-7,
               0.068775896912, 0.5e-12, 2.7520603641, 0.5e-10, 3.7855622125, 0.5e-10,
               1.9414375531, 0.5e-10, -1.5709329191, 0.5e-10},
        Quoted{"equatorial", {7000, 0, 0}, {0, 7.5, 0}, k_apo_sma, 1e-9, k_apo_ecc, 1e-12,
               0.0, 0.0, -k_pi, 1e-12, 0.0, 0.0, k_pi, 1e-12},
        Quoted{"retrograde", {7000, 0, 0}, {0, -7.5, 0}, k_apo_sma, 1e-9, k_apo_ecc, 1e-12,
               k_pi, 1e-15, -k_pi, 1e-12, 0.0, 0.0, k_pi, 1e-12}),
    [](const testing::TestParamInfo<Quoted>& info) { return std::string(info.param.name); });

struct Refused {
    const char* name;
    double r[3], v[3];
};
class StateToElementsRefused : public testing::TestWithParam<Refused> {};

TEST_P(StateToElementsRefused, ReturnsMinusOneAndLeavesTheElements)
{
    const Refused& c = GetParam();
    const double s = -31.5;
    OsculatingElements el{s, s, s, s, s, s};
    EXPECT_EQ(state_to_elements(c.r, c.v, k_mu, el), -1);
    for (double x : {el.sma, el.ecc, el.incl, el.argp, el.raan, el.mean_anomaly})
        EXPECT_EQ(bits(x), bits(s));
}

INSTANTIATE_TEST_SUITE_P(
    States, StateToElementsRefused,
    testing::Values(Refused{"parallel", {7000, 0, 0}, {1, 0, 0}},
                    Refused{"escape", {7000, 0, 0}, {0, 20, 0}},
                    Refused{"zero_position", {0, 0, 0}, {1.2, 7.0, 1.5}},
                    Refused{"zero_velocity", {7000, -1200, 2500}, {0, 0, 0}},
                    // Bound, but with an eccentricity of about 0.994.
                    Refused{"eccentric", {7000, 0, 0}, {0, 0.6, 0}}),
    [](const testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

}  // namespace
