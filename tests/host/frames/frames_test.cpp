// Frames, leap seconds and the ground point through the C interface
// (orv_tle_geometry.h), against published numbers, ERFA's own documented
// results for the conversions that are one ERFA routine, physics that
// needs no library, and round trips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "orv_tle_geometry.h"

namespace {

const double k_pi = 3.141592653589793;
const double k_arcsec = k_pi / 648000.0;

struct State {
    double r[3];
    double v[3];
};

// One state converted at one instant, through the by-address function.
State convert(int32_t from, int32_t to, double day, double second, const State& in,
              double ut1_utc = 0.0, double xp = 0.0, double yp = 0.0, double lod = 0.0)
{
    const int32_t one = 1;
    State out{};
    int32_t status = -1;
    Orv_tools_convert_frame(&from, &to, &one, &one, &day, &second, &ut1_utc, &xp, &yp, &lod,
                            in.r, in.v, out.r, out.v, &status);
    EXPECT_EQ(status, ORV_TOOLS_OK);
    return out;
}

// Days since 1950 January 1 of a Modified Julian Date.
double day_of_mjd(double mjd) { return mjd - 33282.0; }

// The published example of TEME -> PEF -> ITRF and TEME -> J2000 in the
// literature on the model's frame: 2004 April 6, 07:51:28.386009 UTC,
// UT1 - UTC = -0.4399619 s, x = -0.140682", y = 0.333309", LOD 1.5563 ms.
const double k_day = day_of_mjd(53101.0);
const double k_second = 7 * 3600 + 51 * 60 + 28.386009;
const State k_teme = {{5094180.16210, 6127644.65950, 6380344.53270},
                      {-4746.131487, 785.818041, 5531.931288}};

TEST(Frames, TemeToItrfMatchesThePublishedExample)
{
    const State itrf = convert(ORV_TOOLS_FRAME_TEME, ORV_TOOLS_FRAME_ITRF, k_day, k_second,
                               k_teme, -0.4399619, -0.140682 * k_arcsec, 0.333309 * k_arcsec,
                               0.0015563);
    // Published to 0.1 mm and 1 um/s; the published sidereal angle differs
    // from ERFA's GMST by 1e-9 rad: 1 cm at this radius, 3 um/s.
    const double r[3] = {-1033479.3830, 7901295.2754, 6380356.5958};
    const double v[3] = {-3225.636520, -2872.451450, 5531.924446};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(itrf.r[k], r[k], 0.02) << k;
        EXPECT_NEAR(itrf.v[k], v[k], 1e-5) << k;
    }
}

TEST(Frames, TemeToJ2000MatchesThePublishedExample)
{
    // The same example without the IERS corrections to the 1980 nutation,
    // published to 0.1 m (0.01 m in y); the velocity with them, which move
    // it by under 1 mm/s.
    const State j2000 =
        convert(ORV_TOOLS_FRAME_TEME, ORV_TOOLS_FRAME_J2000, k_day, k_second, k_teme);
    EXPECT_NEAR(j2000.r[0], 5102509.6, 0.05);
    EXPECT_NEAR(j2000.r[1], 6123011.52, 0.005);
    EXPECT_NEAR(j2000.r[2], 6378136.3, 0.05);
    const double v[3] = {-4743.220157, 790.536497, 5533.755727};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(j2000.v[k], v[k], 1e-3) << k;
}

TEST(Frames, RoundTripsHoldToRounding)
{
    const double ut1_utc = 0.3, xp = 0.2 * k_arcsec, yp = 0.4 * k_arcsec, lod = 0.0012;
    const State states[] = {
        k_teme,
        {{-42164000.0, 1200.0, -3000.0}, {-0.5, -3074.6, 2.0}},
        {{0.0, 0.0, 6356752.3}, {7500.0, 0.0, 0.0}},
    };
    for (int32_t frame : {ORV_TOOLS_FRAME_ITRF, ORV_TOOLS_FRAME_J2000}) {
        for (const State& s : states) {
            const State there =
                convert(ORV_TOOLS_FRAME_TEME, frame, 20000.0, 43200.25, s, ut1_utc, xp, yp, lod);
            const State back =
                convert(frame, ORV_TOOLS_FRAME_TEME, 20000.0, 43200.25, there, ut1_utc, xp, yp, lod);
            const State again =
                convert(ORV_TOOLS_FRAME_TEME, frame, 20000.0, 43200.25, back, ut1_utc, xp, yp, lod);
            for (int k = 0; k < 3; ++k) {
                // Rotations of 1e-16 relative error at up to 4e7 m and 8e3 m/s.
                EXPECT_NEAR(back.r[k], s.r[k], 1e-7) << frame << " r" << k;
                EXPECT_NEAR(back.v[k], s.v[k], 1e-10) << frame << " v" << k;
                EXPECT_NEAR(again.r[k], there.r[k], 1e-7) << frame << " r" << k;
            }
        }
    }
    // Through every pair at once: ITRF -> J2000 is ITRF -> TEME -> J2000.
    const State itrf = convert(ORV_TOOLS_FRAME_TEME, ORV_TOOLS_FRAME_ITRF, 20000.0, 43200.25,
                               k_teme, ut1_utc, xp, yp, lod);
    const State direct = convert(ORV_TOOLS_FRAME_ITRF, ORV_TOOLS_FRAME_J2000, 20000.0, 43200.25,
                                 itrf, ut1_utc, xp, yp, lod);
    const State via = convert(ORV_TOOLS_FRAME_TEME, ORV_TOOLS_FRAME_J2000, 20000.0, 43200.25,
                              k_teme);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(direct.r[k], via.r[k], 1e-7);
}

TEST(Frames, AGroundPointMovesWithTheEarthsRotationInTeme)
{
    // A point at rest on the equator: in TEME it moves east at omega * a,
    // and one more second of UT1 turns it further east by that much.
    const double a = 6378137.0, omega = 7.292115146706979e-5;
    const State ground = {{a, 0.0, 0.0}, {0.0, 0.0, 0.0}};
    const State teme = convert(ORV_TOOLS_FRAME_ITRF, ORV_TOOLS_FRAME_TEME, 25000.0, 1000.0, ground);
    const double speed = std::sqrt(teme.v[0] * teme.v[0] + teme.v[1] * teme.v[1]);
    EXPECT_NEAR(speed, omega * a, 1e-9);
    EXPECT_NEAR(teme.r[0] * teme.v[0] + teme.r[1] * teme.v[1], 0.0, 1e-3);
    // Without Earth orientation UT1 is taken as UTC: up to 0.9 s off, some
    // 420 m on the equator (the sidereal angle runs 1.0027 times as fast).
    const State later =
        convert(ORV_TOOLS_FRAME_ITRF, ORV_TOOLS_FRAME_TEME, 25000.0, 1000.0, ground, 0.9);
    const double dx = later.r[0] - teme.r[0], dy = later.r[1] - teme.r[1];
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 0.9 * 1.00273790935 * (2 * k_pi / 86400) * a,
                0.01);
    EXPECT_GT(dx * teme.v[0] + dy * teme.v[1], 0.0) << "UT1 later: the point further east";
    // The pole's 0.3" of x moves the point on the axis by 9.3 m.
    const State pole = {{0.0, 0.0, a}, {0.0, 0.0, 0.0}};
    const State tilted =
        convert(ORV_TOOLS_FRAME_TEME, ORV_TOOLS_FRAME_ITRF, 25000.0, 1000.0, pole, 0.0,
                0.3 * k_arcsec);
    EXPECT_NEAR(std::hypot(tilted.r[0], tilted.r[1]), 0.3 * k_arcsec * a, 1e-3);
}

TEST(Frames, RefusesCodesOutsideTheTable)
{
    const int32_t teme = ORV_TOOLS_FRAME_TEME, bad = 3, one = 1;
    const double day = 0.0, second = 0.0;
    double r[3] = {1, 2, 3}, v[3] = {4, 5, 6};
    int32_t status = ORV_TOOLS_OK;
    Orv_tools_convert_frame(&teme, &bad, &one, &one, &day, &second, nullptr, nullptr, nullptr,
                            nullptr, r, v, r, v, &status);
    EXPECT_EQ(status, ORV_TOOLS_FAILED);
    EXPECT_EQ(r[0], 1.0);
}

// TAI - UTC of ERFA's table at instants around its steps.
struct LeapCase {
    int year, month, day;
    double second;
    double tai_utc;
};

TEST(LeapSeconds, TaiMinusUtcStepsWhereThePublishedTableSays)
{
    const LeapCase cases[] = {
        {1959, 12, 31, 0.0, 0.0},            // before the table
        {1965, 1, 1, 0.0, 3.5401300},        // the drift of 1965: 3.54013 s + 0.001296 s/day
        {1965, 1, 11, 0.0, 3.5401300 + 10 * 0.001296},
        {1972, 1, 1, 0.0, 10.0},
        {1998, 12, 31, 86399.0, 31.0},
        {1999, 1, 1, 0.0, 32.0},
        {2016, 12, 31, 86399.999, 36.0},
        {2017, 1, 1, 0.0, 37.0},
        {2026, 12, 21, 0.0, 37.0},
    };
    for (const LeapCase& c : cases) {
        // Days since 1950 from the date, through the host library's parser.
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.year, c.month, c.day);
        int64_t day = 0;
        double zero = 0.0;
        ASSERT_EQ(Orv_tools_parse_utc(text, &day, &zero), ORV_TOOLS_OK);
        const double d = static_cast<double>(day);
        const int32_t one = 1;
        double tai_utc = -1.0;
        int32_t status = -1;
        Orv_tools_tai_minus_utc(&one, &d, &c.second, &tai_utc, &status);
        ASSERT_EQ(status, ORV_TOOLS_OK);
        EXPECT_NEAR(tai_utc, c.tai_utc, 1e-9) << text;
    }
}

TEST(Geodetic, MatchesErfasDocumentedResults)
{
    // eraGc2gd's and eraGd2gc's documented test values on WGS-84.
    const int32_t one = 1;
    const double pos[3] = {2e6, 3e6, 5.244e6};
    double lat = 0, lon = 0, height = 0;
    int32_t status = -1;
    Orv_tools_geodetic(&one, pos, &lat, &lon, &height, &status);
    ASSERT_EQ(status, ORV_TOOLS_OK);
    EXPECT_NEAR(lon, 0.9827937232473290680, 1e-14);
    EXPECT_NEAR(lat, 0.97160184819075459, 1e-14);
    EXPECT_NEAR(height, 331.4172461426059892, 1e-8);

    const double e = 3.1, p = -0.5, h = 2500.0;
    double xyz[3];
    Orv_tools_geodetic_position(&one, &p, &e, &h, xyz, &status);
    ASSERT_EQ(status, ORV_TOOLS_OK);
    EXPECT_NEAR(xyz[0], -5599000.5577049947, 1e-7);
    EXPECT_NEAR(xyz[1], 233011.67223479203, 1e-7);
    EXPECT_NEAR(xyz[2], -3040909.4706983363, 1e-7);
}

TEST(Geodetic, RoundTripsAndRanges)
{
    // Places over the whole ellipsoid, poles, the antimeridian, below the
    // surface and at geostationary height, with the angle ERFA's
    // closed-form inversion holds there: 1e-14 rad is a tenth of a
    // nanometre on the ground, 2e-12 rad a tenth of a millimetre at 42,000 km.
    struct Place {
        double lat, lon, height, angle_tolerance;
    };
    const Place places[] = {
        {0.0, 0.0, 0.0, 1e-14},          {0.7, 2.5, 1500.0, 1e-14},
        {-1.2, -3.0, -400.0, 1e-14},     {k_pi / 2, 0.0, 100.0, 1e-14},
        {-k_pi / 2, 1.0, 0.0, 1e-14},    {0.3, k_pi, 35786000.0, 2e-12},
        {1.5707, -0.5, 8e5, 1e-14},      {-0.01, -k_pi / 2, 1e-3, 1e-14},
    };
    const int32_t n = static_cast<int32_t>(sizeof places / sizeof places[0]);
    std::vector<double> lat, lon, height;
    for (const Place& p : places) {
        lat.push_back(p.lat);
        lon.push_back(p.lon);
        height.push_back(p.height);
    }
    std::vector<double> pos(3 * n), lat2(n), lon2(n), h2(n);
    int32_t status = -1;
    Orv_tools_geodetic_position(&n, lat.data(), lon.data(), height.data(), pos.data(), &status);
    ASSERT_EQ(status, ORV_TOOLS_OK);
    Orv_tools_geodetic(&n, pos.data(), lat2.data(), lon2.data(), h2.data(), &status);
    ASSERT_EQ(status, ORV_TOOLS_OK);
    for (int32_t k = 0; k < n; ++k) {
        EXPECT_NEAR(lat2[k], lat[k], places[k].angle_tolerance) << k;
        EXPECT_NEAR(h2[k], height[k], 1e-6) << k;
        if (std::fabs(lat[k]) < k_pi / 2)
            EXPECT_NEAR(lon2[k], lon[k], places[k].angle_tolerance) << k;
        EXPECT_GT(lon2[k], -k_pi) << k;
        EXPECT_LE(lon2[k], k_pi) << k;
    }
    // Due west of the centre, with a negative zero y: the longitude is +pi.
    const int32_t one = 1;
    const double west[3] = {-6378137.0, -0.0, 0.0};
    double la = 0, lo = 0, hh = 0;
    Orv_tools_geodetic(&one, west, &la, &lo, &hh, &status);
    EXPECT_EQ(lo, k_pi);
    // A position without a state gives NaN, and the others are still converted.
    const double nan = std::nan("");
    const double mixed[6] = {nan, nan, nan, 6378137.0, 0.0, 0.0};
    const int32_t two = 2;
    double las[2], los[2], hs[2];
    Orv_tools_geodetic(&two, mixed, las, los, hs, &status);
    EXPECT_EQ(status, ORV_TOOLS_OK);
    EXPECT_TRUE(std::isnan(las[0]) && std::isnan(los[0]) && std::isnan(hs[0]));
    EXPECT_NEAR(hs[1], 0.0, 1e-6);
}

TEST(LookAngles, ElementaryGeometry)
{
    // An observer on the equator at longitude 0, at sea level.
    const double observer[3] = {0.0, 0.0, 0.0};
    const double a = 6378137.0;
    struct Case {
        double r[3];
        double v[3];
        double az, el, range, range_rate;
    };
    const double d = 1e6;
    const Case cases[] = {
        // Straight up, receding at 10 m/s.
        {{a + d, 0, 0}, {10, 0, 0}, 0.0, k_pi / 2, d, 10.0},
        // Due north and up at 45 degrees, moving east (no range rate).
        {{a + d, 0, d}, {0, 7000, 0}, 0.0, k_pi / 4, d * std::sqrt(2.0), 0.0},
        // Due east on the horizon, approaching.
        {{a, d, 0}, {0, -50, 0}, k_pi / 2, 0.0, d, -50.0},
        // South-west, 30 degrees up.
        {{a + d * 0.5, -d * std::cos(k_pi / 6) * std::sqrt(0.5),
          -d * std::cos(k_pi / 6) * std::sqrt(0.5)},
         {0, 0, 0}, 1.25 * k_pi, k_pi / 6, d, 0.0},
        // Over the north pole, seen from the equator: due north, below the horizon.
        {{0, 0, 7e6}, {0, 0, 0}, 0.0, std::atan2(-a, 7e6), std::hypot(a, 7e6), 0.0},
    };
    for (const Case& c : cases) {
        const int32_t one = 1;
        double az, el, range, rate;
        int32_t status = -1;
        Orv_tools_look_angles(observer, &one, c.r, c.v, &az, &el, &range, &rate, &status);
        ASSERT_EQ(status, ORV_TOOLS_OK);
        EXPECT_NEAR(az, c.az, 1e-12);
        EXPECT_NEAR(el, c.el, 1e-12);
        EXPECT_NEAR(range, c.range, 1e-6);
        EXPECT_NEAR(rate, c.range_rate, 1e-9);
        EXPECT_GE(az, 0.0);
        EXPECT_LT(az, 2 * k_pi);
    }
}

TEST(LookAngles, FollowTheEllipsoidsNormal)
{
    // At geodetic latitude 45 deg the zenith is the ellipsoid's normal, not
    // the geocentric direction: a point 1000 km along that normal is at
    // 90 deg, whatever the longitude.
    const int32_t one = 1;
    const double lat = k_pi / 4, lon = 2.0, h = 1e6, zero = 0.0;
    double below[3], above[3];
    int32_t status = -1;
    Orv_tools_geodetic_position(&one, &lat, &lon, &zero, below, &status);
    Orv_tools_geodetic_position(&one, &lat, &lon, &h, above, &status);
    const double observer[3] = {lat, lon, 0.0};
    const double v[3] = {0, 0, 0};
    double az, el, range, rate;
    Orv_tools_look_angles(observer, &one, above, v, &az, &el, &range, &rate, &status);
    ASSERT_EQ(status, ORV_TOOLS_OK);
    EXPECT_NEAR(el, k_pi / 2, 1e-9);
    EXPECT_NEAR(range, h, 1e-6);
    const double beyond_pole[3] = {2.0, 0.0, 0.0};
    Orv_tools_look_angles(beyond_pole, &one, above, v, &az, &el, &range, &rate, &status);
    EXPECT_EQ(status, ORV_TOOLS_FAILED);
}

}  // namespace
