// Lunar-solar periodics: the switch between the direct and the
// low-inclination form, and the node handling of the two operation modes.
//
// The records here carry a single node coefficient and nothing else, with
// both epoch mean anomalies at 0 and t = 0: the series then reduce to
// Dh = -0.25 * sh2 and every other correction to zero. The direct form adds
// Dh/sin i to the node; the low-inclination form turns the node vector
// (sin i sin node, sin i cos node) by Dh, that is, it adds atan(Dh/sin i).
#include "deep_records.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace deep_test;

SatelliteRecord node_only_record(double dh)
{
    SatelliteRecord rec{};
    rec.method = 'd';
    rec.zmos = 0.0;
    rec.zmol = 0.0;
    rec.sh2 = -4.0 * dh;
    return rec;
}

struct Elements {
    double ecc, incl, raan, argp, m;
};

Elements apply(const SatelliteRecord& rec, char mode, Elements in)
{
    deep_space_periodics(rec, 0.0, mode, in.ecc, in.incl, in.raan, in.argp, in.m);
    return in;
}

double wrap_pi(double a) { return std::remainder(a, k_two_pi); }

TEST(DeepPeriodics, SeriesReduceToTheNodeTermAlone)
{
    const SatelliteRecord rec = node_only_record(0.02);
    const Elements out = apply(rec, 'i', {0.1, 1.0, 1.0, 0.5, 2.0});
    EXPECT_EQ(out.ecc, 0.1);
    EXPECT_EQ(out.incl, 1.0);
    EXPECT_EQ(out.m, 2.0);
    EXPECT_NEAR(out.raan, 1.0 + 0.02 / std::sin(1.0), 1e-15);
}

TEST(DeepPeriodics, InclinationOfExactlyPointTwoTakesTheDirectForm)
{
    const double dh = 0.02;
    const SatelliteRecord rec = node_only_record(dh);
    const double si = std::sin(0.2);
    const double ci = std::cos(0.2);
    for (char mode : {'a', 'i'}) {
        const Elements out = apply(rec, mode, {0.1, 0.2, 1.0, 0.5, 2.0});
        EXPECT_NEAR(out.raan, 1.0 + dh / si, 1e-14) << mode;
        EXPECT_NEAR(out.argp, 0.5 - ci * (dh / si), 1e-14) << mode;
        EXPECT_EQ(out.m, 2.0) << mode;
        EXPECT_EQ(out.incl, 0.2) << mode;
    }
}

TEST(DeepPeriodics, InclinationJustBelowPointTwoTakesTheLowInclinationForm)
{
    const double dh = 0.02;
    const SatelliteRecord rec = node_only_record(dh);
    const double incl = std::nextafter(0.2, 0.0);
    const double si = std::sin(incl);
    const double ci = std::cos(incl);
    // atan(x) and x differ by about x^3/3 = 3.4e-4 here.
    const double turned = 1.0 + std::atan(dh / si);
    for (char mode : {'a', 'i'}) {
        const Elements out = apply(rec, mode, {0.1, incl, 1.0, 0.5, 2.0});
        EXPECT_NEAR(out.raan, turned, 1e-13) << mode;
        // The longitude of perigee argp + cos i * node is what the form keeps.
        EXPECT_NEAR(out.argp, 0.5 + ci * (1.0 - turned), 1e-13) << mode;
        EXPECT_EQ(out.m, 2.0) << mode;
        EXPECT_EQ(out.incl, incl) << mode;
    }
}

TEST(DeepPeriodics, ZeroInclinationGivesAFiniteNode)
{
    const SatelliteRecord rec = node_only_record(1.0e-4);
    for (char mode : {'a', 'i'}) {
        const Elements out = apply(rec, mode, {0.1, 0.0, 1.0, 0.5, 2.0});
        EXPECT_TRUE(std::isfinite(out.raan)) << mode;
        EXPECT_TRUE(std::isfinite(out.argp)) << mode;
        // The node vector is Dh times (cos node, -sin node): node + pi/2.
        EXPECT_NEAR(wrap_pi(out.raan - (1.0 + k_pi / 2.0)), 0.0, 1e-12) << mode;
    }
}

// Node 0.1 rad turned to -0.083 rad: mode 'a' wraps atan2's -0.083 to
// 2 pi - 0.083, which is more than pi from 0.1, so the continuity step
// brings it back to -0.083. Mode 'i' never wraps and also ends at -0.083.
TEST(DeepPeriodics, LegacyModeNodeWrapComesBackBelowZero)
{
    const double incl = 0.1;
    const double dh = std::sin(incl) * std::tan(-0.183);
    const SatelliteRecord rec = node_only_record(dh);
    for (char mode : {'a', 'i'}) {
        const Elements out = apply(rec, mode, {0.1, incl, 0.1, 0.5, 2.0});
        EXPECT_NEAR(out.raan, -0.083, 1e-12) << mode;
        EXPECT_NEAR(out.argp, 0.5 + std::cos(incl) * 0.183, 1e-12) << mode;
    }
}

// A negative incoming node: mode 'i' keeps fmod's sign and stays within pi
// of it; mode 'a' moves both the reduced node and the result into [0, 2 pi).
// The argument of perigee is the same in both modes.
TEST(DeepPeriodics, NegativeNodeStaysNegativeInImprovedMode)
{
    const double incl = 0.1;
    const double turn = 0.1;
    const SatelliteRecord rec = node_only_record(std::sin(incl) * std::tan(turn));
    const double ci = std::cos(incl);
    for (double node : {-0.5, -7.0}) {
        const double reduced = std::fmod(node, k_two_pi);
        const Elements improved = apply(rec, 'i', {0.1, incl, node, 0.5, 2.0});
        EXPECT_NEAR(improved.raan, reduced + turn, 1e-12) << node;
        EXPECT_LT(improved.raan, 0.0) << node;
        EXPECT_NEAR(improved.argp, 0.5 - ci * turn, 1e-12) << node;

        const Elements legacy = apply(rec, 'a', {0.1, incl, node, 0.5, 2.0});
        EXPECT_NEAR(legacy.raan, reduced + turn + k_two_pi, 1e-12) << node;
        EXPECT_NEAR(legacy.argp, 0.5 - ci * turn, 1e-12) << node;
    }
}

// The legacy wrap of atan2's node shows only where that node lies exactly
// pi from the incoming one, which signed zeros give exactly: node +0, a
// negative inclination and zero corrections (whose series are -0) make the
// node vector (-0, sin i < 0), so atan2 gives -pi. Mode 'a' wraps it to pi
// and keeps it (a difference of exactly pi is not moved); mode 'i' keeps -pi.
TEST(DeepPeriodics, LegacyModeWrapsAtan2NodeIntoZeroToTwoPi)
{
    SatelliteRecord rec = node_only_record(0.0);
    rec.sh2 = 0.0;  // +0: every series term is then -0
    EXPECT_EQ(apply(rec, 'a', {0.1, -0.1, 0.0, 0.5, 2.0}).raan, k_pi);
    EXPECT_EQ(apply(rec, 'i', {0.1, -0.1, 0.0, 0.5, 2.0}).raan, -k_pi);
}

}  // namespace
