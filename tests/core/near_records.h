// Field lists of SatelliteRecord and helpers for the core-level tests of the
// near-earth propagator.
#pragma once

#include "../exports/bits.h"
#include "core/gravity.h"
#include "core/satellite_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace near_test {

// The double fields of the near-earth coefficient group.
#define NEAR_COEFFICIENT_FIELDS(X)                                                   \
    X(aycof) X(x3thm1) X(c1) X(c4) X(c5) X(d2) X(d3) X(d4) X(delmo) X(eta) X(omgdot) \
    X(omgcof) X(sinmo) X(t) X(t2cof) X(t3cof) X(t4cof) X(t5cof) X(x1mth2) X(x7thm1)  \
    X(xmdot) X(xnodot) X(xlcof) X(xmcof) X(xnodcf) X(sin_incl0) X(cos_incl0)

// The double fields of the deep-space group, gst0 excluded.
#define DEEP_FIELDS_BUT_GST0(X)                                                    \
    X(d2201) X(d2211) X(d3210) X(d3222) X(d4410) X(d4422) X(d5220) X(d5232)        \
    X(d5421) X(d5433) X(dedt) X(del1) X(del2) X(del3) X(didt) X(dmdt) X(dnodt)     \
    X(domdt) X(e3) X(ee2) X(se2) X(se3) X(sgh2) X(sgh3) X(sgh4) X(sh2) X(sh3)      \
    X(si2) X(si3) X(sl2) X(sl3) X(sl4) X(xfact) X(xgh2) X(xgh3) X(xgh4) X(xh2)     \
    X(xh3) X(xi2) X(xi3) X(xl2) X(xl3) X(xl4) X(xlamo) X(zmol) X(zmos) X(atime)    \
    X(xli) X(xni)

#define MEAN_ELEMENT_FIELDS(X) X(bstar) X(incl0) X(node0) X(ecc0) X(argp0) X(m0) X(xno)

// Every field of two records equal, doubles bit for bit.
inline void expect_same_record(const SatelliteRecord& a, const SatelliteRecord& b)
{
    EXPECT_EQ(a.error, b.error);
    EXPECT_EQ(a.operation_mode, b.operation_mode);
    EXPECT_EQ(a.method, b.method);
    EXPECT_EQ(a.isimp, b.isimp);
    EXPECT_EQ(a.irez, b.irez);
#define NEAR_TEST_SAME(f) EXPECT_EQ(bits(a.f), bits(b.f)) << #f;
    NEAR_COEFFICIENT_FIELDS(NEAR_TEST_SAME)
    DEEP_FIELDS_BUT_GST0(NEAR_TEST_SAME)
    MEAN_ELEMENT_FIELDS(NEAR_TEST_SAME)
    NEAR_TEST_SAME(gst0)
#undef NEAR_TEST_SAME
}

inline GravityConstants constants(GravityModel model)
{
    GravityConstants g{};
    gravity_constants(model, g.tumin, g.mu, g.radius_earth, g.xke, g.j2, g.j3, g.j4,
                      g.j3oj2);
    return g;
}

}  // namespace near_test
