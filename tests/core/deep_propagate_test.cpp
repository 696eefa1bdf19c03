// Propagation of deep-space records: the perturbed eccentricity test
// (error 3) and the turn of a negative perturbed inclination.
#include "deep_records.h"

#include "api/state_to_elements.h"
#include "core/gravity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace deep_test;

// A deep-space record whose only periodic correction is De = -0.25 * se2 at
// t = 0 (epoch mean anomalies 0, every other coefficient 0) and whose
// secular rates vanish.
SatelliteRecord eccentricity_record(double ecc0, double de)
{
    MeanElements el = geo();
    el.ecc = ecc0;
    SatelliteRecord rec = init_record(el);
    rec.se2 = rec.se3 = rec.si2 = rec.si3 = rec.sl2 = rec.sl3 = rec.sl4 = 0.0;
    rec.sgh2 = rec.sgh3 = rec.sgh4 = rec.sh2 = rec.sh3 = 0.0;
    rec.ee2 = rec.e3 = rec.xi2 = rec.xi3 = rec.xl2 = rec.xl3 = rec.xl4 = 0.0;
    rec.xgh2 = rec.xgh3 = rec.xgh4 = rec.xh2 = rec.xh3 = 0.0;
    rec.zmos = rec.zmol = 0.0;
    rec.dedt = rec.didt = rec.dmdt = rec.dnodt = rec.domdt = 0.0;
    rec.se2 = -4.0 * de;
    return rec;
}

struct EccentricityCase {
    const char* name;
    double ecc0;
    double de;
    bool error3;
};

class PerturbedEccentricity : public ::testing::TestWithParam<EccentricityCase> {};

TEST_P(PerturbedEccentricity, OutsideZeroToOneIsError3WithNothingWritten)
{
    const EccentricityCase& c = GetParam();
    SatelliteRecord rec = eccentricity_record(c.ecc0, c.de);
    const double sentinel = -12345.0;
    double r[3] = {sentinel, sentinel, sentinel};
    double v[3] = {sentinel, sentinel, sentinel};
    const bool ok = sgp4_propagate(wgs72, rec, 0.0, r, v);
    if (c.error3) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(rec.error, 3);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(r[k], sentinel);
            EXPECT_EQ(v[k], sentinel);
        }
    } else {
        EXPECT_NE(rec.error, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    DeepPropagate, PerturbedEccentricity,
    ::testing::Values(
        EccentricityCase{"zero_passes", 0.5, -0.5, false},
        EccentricityCase{"just_below_zero", std::nextafter(0.5, 0.0), -0.5, true},
        EccentricityCase{"negative", 0.001, -0.0025, true},
        EccentricityCase{"one_passes", 0.5, 0.5, false},
        // 0.5 + 2^-52: the sum is the double just above 1 exactly.
        EccentricityCase{"just_above_one", std::nextafter(1.0, 2.0) - 0.5, 0.5, true},
        EccentricityCase{"above_one", 0.999, 0.0025, true},
        EccentricityCase{"inside", 0.3, 0.01, false}),
    [](const ::testing::TestParamInfo<EccentricityCase>& i) {
        return std::string(i.param.name);
    });

TEST(DeepPropagate, RecordIsUsableAfterError3)
{
    SatelliteRecord rec = eccentricity_record(0.001, -0.0025);
    double r[3], v[3];
    EXPECT_FALSE(sgp4_propagate(wgs72, rec, 0.0, r, v));
    ASSERT_EQ(rec.error, 3);
    rec.se2 = 0.0;
    EXPECT_TRUE(sgp4_propagate(wgs72, rec, 0.0, r, v));
    EXPECT_EQ(rec.error, 0);
}

// An inclination of -0.01 rad stays negative through the periodics of a
// geostationary record, so every propagation turns it: the inclination used
// afterwards is +0.01 with the node advanced and the perigee moved back by
// pi, which the long-period coefficient shows (j3/j2 < 0, so -0.5 j3/j2
// sin i > 0 only for a positive inclination). The low-inclination form has
// already turned the node vector of the negative inclination by pi, so the
// state that comes out has its ascending node near the given 1.0 rad and an
// inclination near 0.01 rad.
TEST(DeepPropagate, NegativePerturbedInclinationIsTurnedPositive)
{
    MeanElements el = geo();
    el.incl = -0.01;
    el.raan = 1.0;
    el.ecc = 0.001;
    SatelliteRecord rec = init_record(el);
    ASSERT_EQ(rec.method, 'd');
    const GravityConstants g = gravity_model_constants(wgs72);
    const double aycof_of_positive = -0.5 * g.j3oj2 * std::sin(0.01);
    ASSERT_GT(aycof_of_positive, 0.0);

    double r[3], v[3];
    for (double t : {0.0, 700.0, 1440.0, 10000.0, -3000.0}) {
        ASSERT_TRUE(sgp4_propagate(wgs72, rec, t, r, v)) << t;
        // The secular rate changes the inclination by a few per cent here.
        EXPECT_NEAR(rec.aycof / aycof_of_positive, 1.0, 0.2) << t;
        OsculatingElements osc;
        ASSERT_EQ(state_to_elements(r, v, g.mu, osc), 0) << t;
        EXPECT_NEAR(osc.incl, 0.01, 0.002) << t;
        EXPECT_NEAR(std::remainder(osc.raan - 1.0, k_two_pi), 0.0, 0.05) << t;
    }
}

}  // namespace
