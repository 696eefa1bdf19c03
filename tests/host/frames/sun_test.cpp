// The Sun, the Earth's shadow, visible passes and Doppler against
// independent computations: the shadow's fraction against rays traced to
// a grid of points of the Sun's disc past the WGS-84 ellipsoid itself;
// sunlit spans and visible passes against a scan of every second of the
// window through the same propagation and models; a geostationary
// satellite's eclipses at an equinox and at a solstice; the range rate and
// Doppler against the numerical derivative of the range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "frames/illumination.h"
#include "frames/look_angles.h"
#include "orv_tle_sun.h"
#include "frames/passes.h"
#include "frames/sun.h"
#include "c_api/tools_handles.h"
#include "time/utc_time.h"
#include "frames/visible_passes.h"
#include "frames/frames.h"

namespace {

const double k_deg = 3.141592653589793 / 180.0;
const std::string k_catalogue = std::string(ORV_TLE_EXAMPLES) + "/catalogue.tle";
enum CatalogueSet : int64_t { leo = 0, geo = 3 };

// The fraction of the Sun's disc seen from `r` (TEME, m), by rays to a
// grid of n x n points over the disc, each tested against the WGS-84
// ellipsoid (z along TEME's z).
double traced_fraction(const double r[3], const double sun[3], int n)
{
    const double a = 6378137.0, b = a * (1.0 - 1.0 / 298.257223563);
    double d[3] = {sun[0] - r[0], sun[1] - r[1], sun[2] - r[2]};
    const double dn = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (double& x : d) x /= dn;
    // Two axes across the disc.
    double u[3] = {-d[1], d[0], 0.0};
    const double un = std::sqrt(u[0] * u[0] + u[1] * u[1]);
    for (double& x : u) x /= un;
    const double w[3] = {d[1] * u[2] - d[2] * u[1], d[2] * u[0] - d[0] * u[2],
                         d[0] * u[1] - d[1] * u[0]};
    int inside = 0, seen = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const double x = (2.0 * (i + 0.5) / n - 1.0), y = (2.0 * (j + 0.5) / n - 1.0);
            if (x * x + y * y > 1.0) continue;
            ++inside;
            double q[3];
            for (int k = 0; k < 3; ++k)
                q[k] = sun[k] + k_sun_radius * (x * u[k] + y * w[k]) - r[k];
            // Does r + t q, t in (0, 1], meet the ellipsoid?
            const double A = (q[0] * q[0] + q[1] * q[1]) / (a * a) + q[2] * q[2] / (b * b);
            const double B = 2.0 * ((r[0] * q[0] + r[1] * q[1]) / (a * a) + r[2] * q[2] / (b * b));
            const double C = (r[0] * r[0] + r[1] * r[1]) / (a * a) + r[2] * r[2] / (b * b) - 1.0;
            const double disc = B * B - 4.0 * A * C;
            const bool blocked = disc >= 0.0 && (-B - std::sqrt(disc)) / (2.0 * A) > 0.0;
            if (!blocked) ++seen;
        }
    }
    return static_cast<double>(seen) / inside;
}

class SunAndShadow : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string loaded, error;
        ASSERT_TRUE(load_orv_library(ORV_TLE_LIBRARY_PATH, fn_, loaded, error)) << error;
        char message[512];
        ASSERT_EQ(Orv_tools_load(ORV_TLE_LIBRARY_PATH, &library_, message, sizeof message),
                  ORV_TOOLS_OK);
        ASSERT_EQ(Orv_tools_read_file(k_catalogue.c_str(), ORV_TOOLS_FORMAT_AUTO, 0, &sets_,
                                      message, sizeof message),
                  ORV_TOOLS_OK)
            << message;
    }
    static void TearDownTestSuite()
    {
        Orv_tools_sets_free(sets_);
        Orv_tools_library_free(library_);
    }

    static const ElementSet& set(int64_t k) { return sets_->list.sets[static_cast<std::size_t>(k)]; }

    static UtcInstant at(const char* iso)
    {
        UtcInstant t;
        EXPECT_EQ(Orv_tools_parse_utc(iso, &t.day, &t.second), ORV_TOOLS_OK);
        return t;
    }

    static PassSearch search(const UtcInstant& start, const UtcInstant& stop, double lat,
                             double lon)
    {
        PassSearch s;
        s.fn = &fn_;
        s.start = start;
        s.stop = stop;
        Geodetic place;
        place.lat = lat * k_deg;
        place.lon = lon * k_deg;
        place.height = 35.0;
        EXPECT_TRUE(make_observer(place, s.observer));
        return s;
    }

    // Every second of [start, start + seconds]: the TEME states of `k`.
    struct Scan {
        std::vector<UtcInstant> t;
        std::vector<double> pos, vel;
        std::vector<int32_t> status;
    };
    static Scan scan(int64_t k, const UtcInstant& start, double seconds, double step = 1.0)
    {
        Scan s;
        const std::size_t n = static_cast<std::size_t>(seconds / step) + 1;
        std::vector<int64_t> day(n);
        std::vector<double> second(n);
        for (std::size_t i = 0; i < n; ++i) {
            s.t.push_back(normalised(start.day, start.second + step * static_cast<double>(i)));
            day[i] = s.t[i].day;
            second[i] = s.t[i].second;
        }
        Orv_tools_sets* one = nullptr;
        EXPECT_EQ(Orv_tools_sets_select(sets_, &k, 1, &one), ORV_TOOLS_OK);
        s.pos.resize(3 * n);
        s.vel.resize(3 * n);
        s.status.resize(n);
        char message[256];
        EXPECT_EQ(Orv_tools_propagate_utc(library_, one, 72, 1, day.data(), second.data(),
                                          static_cast<int64_t>(n), 0, s.pos.data(), s.vel.data(),
                                          nullptr, s.status.data(), message, sizeof message),
                  ORV_TOOLS_OK)
            << message;
        Orv_tools_sets_free(one);
        return s;
    }

    static double seconds_between(const UtcInstant& a, const UtcInstant& b)
    {
        return static_cast<double>(b.day - a.day) * 86400.0 + (b.second - a.second);
    }

    // The edges (changes of truth) of a scan's condition, as the seconds
    // after `start` of the last sample before each.
    static std::vector<double> edges(const std::vector<bool>& truth)
    {
        std::vector<double> out;
        for (std::size_t i = 1; i < truth.size(); ++i)
            if (truth[i] != truth[i - 1]) out.push_back(static_cast<double>(i - 1));
        return out;
    }

    static OrvFunctions fn_;
    static Orv_tools_library* library_;
    static Orv_tools_sets* sets_;
};

OrvFunctions SunAndShadow::fn_;
Orv_tools_library* SunAndShadow::library_ = nullptr;
Orv_tools_sets* SunAndShadow::sets_ = nullptr;

TEST_F(SunAndShadow, TheFractionIsThatOfRaysTracedPastTheEllipsoid)
{
    // The Sun along +x, or over the pole, where the ellipsoid's flattening
    // moves the shadow's edge by 21 km; satellites across the penumbra.
    const double au = 1.495978707e11;
    const double along_x[3] = {au, 0.0, 0.0};
    const double tilted[3] = {au * std::cos(23.0 * k_deg), 0.0, au * std::sin(23.0 * k_deg)};
    struct Case {
        const double* sun;
        double r[3];
    };
    std::vector<Case> cases;
    for (double y = 6.30e6; y <= 6.46e6; y += 0.02e6) cases.push_back({along_x, {-7.0e6, y, 0.0}});
    for (double z = 6.26e6; z <= 6.44e6; z += 0.02e6)
        cases.push_back({along_x, {-7.0e6, 0.0, z}});
    for (double z = 3.0e6; z <= 4.6e6; z += 0.2e6)
        cases.push_back({tilted, {-4.0e7 * std::cos(23.0 * k_deg), 0.0, z}});
    int penumbra = 0;
    for (const Case& c : cases) {
        const Sunlight light = sunlight(c.r, c.sun);
        const double traced = traced_fraction(c.r, c.sun, 400);
        EXPECT_NEAR(light.fraction, traced, 0.005)
            << "r = " << c.r[0] << ", " << c.r[1] << ", " << c.r[2];
        EXPECT_EQ(light.state, light.fraction == 1.0   ? Illumination::sunlit
                               : light.fraction == 0.0 ? Illumination::umbra
                                                       : Illumination::penumbra);
        EXPECT_EQ(light.margin > 0.0, light.fraction > 0.0);
        penumbra += light.state == Illumination::penumbra;
    }
    EXPECT_GE(penumbra, 6);
    // The Sun behind the satellite, and a satellite within the Earth.
    const double day_side[3] = {7.0e6, 0.0, 0.0}, below[3] = {-6.0e6, 0.0, 0.0};
    EXPECT_EQ(sunlight(day_side, along_x).fraction, 1.0);
    EXPECT_EQ(sunlight(below, along_x).state, Illumination::umbra);
    const double nan_r[3] = {NAN, 0.0, 0.0};
    EXPECT_TRUE(std::isnan(sunlight(nan_r, along_x).fraction));
}

TEST_F(SunAndShadow, SunlitSpansOfALowOrbitAreThoseOfAScan)
{
    const UtcInstant start = at("2026-12-21T06:00:00Z");
    const double seconds = 86400.0;
    const Scan s = scan(leo, start, seconds);
    std::vector<bool> lit;
    SunEphemeris ephemeris;
    for (std::size_t i = 0; i < s.t.size(); ++i) {
        double sun[3];
        ephemeris.position(Frame::teme, s.t[i], EopValues{}, sun);
        lit.push_back(sunlight(&s.pos[3 * i], sun).margin > 0.0);
    }
    const std::vector<double> scanned = edges(lit);
    ASSERT_GE(scanned.size(), 28u);  // some 15 eclipses a day

    std::vector<SunlitSpan> spans;
    std::string error;
    PassSearch p = search(start, normalised(start.day, start.second + seconds), 0.0, 0.0);
    ASSERT_TRUE(find_sunlit_spans(p, set(leo), spans, error)) << error;
    std::vector<double> found;
    for (const SunlitSpan& span : spans) {
        if (!span.from_start) found.push_back(seconds_between(start, span.start));
        if (!span.to_stop) found.push_back(seconds_between(start, span.end));
    }
    ASSERT_EQ(found.size(), scanned.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        // Within the scan's bracket, and to 1 ms: the margin changes sign
        // within 1 ms of the edge.
        EXPECT_GE(found[i], scanned[i] - 1e-3);
        EXPECT_LE(found[i], scanned[i] + 1.0 + 1e-3);
        const Scan near = scan(leo, normalised(start.day, start.second + found[i] - 1e-3), 2e-3, 2e-3);
        bool sides[2];
        for (int k = 0; k < 2; ++k) {
            double sun[3];
            sun_position(Frame::teme, near.t[static_cast<std::size_t>(k)], EopValues{}, sun);
            sides[k] = sunlight(&near.pos[3 * static_cast<std::size_t>(k)], sun).margin > 0.0;
        }
        EXPECT_NE(sides[0], sides[1]) << "edge " << i << " at " << found[i] << " s";
    }
    // The penumbra lasts seconds at low orbit: entering it, the fraction
    // falls from 1 to 0 in 5 to 15 s.
    const SunlitSpan& first = spans[spans[0].from_start ? 0 : 1];
    const double entry = seconds_between(start, first.end);
    const std::size_t k = static_cast<std::size_t>(entry);
    int partial = 0;
    for (std::size_t i = k - 30; i <= k + 1; ++i) {
        double sun[3];
        ephemeris.position(Frame::teme, s.t[i], EopValues{}, sun);
        partial += sunlight(&s.pos[3 * i], sun).state == Illumination::penumbra;
    }
    EXPECT_GE(partial, 5);
    EXPECT_LE(partial, 15);
}

TEST_F(SunAndShadow, AGeostationarySatelliteIsEclipsedDailyAtAnEquinoxOnlyThen)
{
    std::string error;
    std::vector<SunlitSpan> spans;
    // Five days about the March equinox: an eclipse a night, of some 70 min.
    const UtcInstant march = at("2027-03-18T00:00:00Z");
    ASSERT_TRUE(find_sunlit_spans(search(march, normalised(march.day + 5, march.second), 0, 0),
                                  set(geo), spans, error))
        << error;
    std::size_t entries = 0;
    for (const SunlitSpan& span : spans) entries += !span.to_stop;
    EXPECT_EQ(entries, 5u);
    ASSERT_GE(spans.size(), 5u);
    for (std::size_t k = 0; k + 1 < spans.size(); ++k) {
        const double eclipse = seconds_between(spans[k].end, spans[k + 1].start);
        EXPECT_GT(eclipse, 65 * 60.0);
        EXPECT_LT(eclipse, 73 * 60.0);
    }
    // Five days about the December solstice: sunlit throughout.
    const UtcInstant december = at("2026-12-21T06:00:00Z");
    ASSERT_TRUE(find_sunlit_spans(
        search(december, normalised(december.day + 5, december.second), 0, 0), set(geo), spans,
        error))
        << error;
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_TRUE(spans[0].from_start && spans[0].to_stop);
}

// The visible parts of the low orbit's passes against a scan of every
// second: above the horizon, at least partly sunlit, the Sun below -12 deg.
struct Observing {
    const char* name;
    double lat, lon;
    const char* start;
    double days;
    bool any;  // whether the satellite is ever seen
};

class VisiblePasses : public SunAndShadow, public ::testing::WithParamInterface<Observing> {};

TEST_P(VisiblePasses, AreThoseOfAScan)
{
    const Observing o = GetParam();
    const UtcInstant start = at(o.start);
    const double seconds = o.days * 86400.0;
    const Scan s = scan(leo, start, seconds);
    PassSearch p = search(start, normalised(start.day, start.second + seconds), o.lat, o.lon);
    std::vector<bool> seen;
    std::vector<double> el(s.t.size());
    std::size_t up = 0;
    SunEphemeris ephemeris;
    for (std::size_t i = 0; i < s.t.size(); ++i) {
        double sun[3], r[3], v[3];
        ephemeris.position(Frame::teme, s.t[i], EopValues{}, sun);
        const FrameRotation itrf = frame_rotation(Frame::itrf, s.t[i], EopValues{});
        from_teme(itrf, &s.pos[3 * i], &s.vel[3 * i], r, v);
        el[i] = look_angles(p.observer, r, v).el;
        up += el[i] > 0.0;
        seen.push_back(el[i] > 0.0 && sunlight(&s.pos[3 * i], sun).margin > 0.0 &&
                       sun_elevation(p.observer, itrf, sun) < -12.0 * k_deg);
    }
    EXPECT_GT(up, 0u);
    const std::vector<double> scanned = edges(seen);

    // Through the C interface.
    const int64_t k = leo;
    const double observer[3] = {o.lat * k_deg, o.lon * k_deg, 35.0};
    std::vector<double> rows(64 * ORV_TOOLS_VISIBLE_FIELDS);
    int64_t found = 0;
    char message[256];
    const UtcInstant stop = normalised(start.day, start.second + seconds);
    ASSERT_EQ(Orv_tools_find_visible_passes(library_, sets_, k, 72, 1, nullptr, observer, 0.0,
                                            ORV_TOOLS_TWILIGHT_NAUTICAL, start.day, start.second,
                                            stop.day, stop.second, 64, rows.data(), &found,
                                            message, sizeof message),
              ORV_TOOLS_OK)
        << message;
    ASSERT_EQ(found > 0, o.any);
    ASSERT_EQ(static_cast<std::size_t>(2 * found), scanned.size());
    for (int64_t i = 0; i < found; ++i) {
        const double* row = &rows[static_cast<std::size_t>(i) * ORV_TOOLS_VISIBLE_FIELDS];
        const double ends[2] = {
            seconds_between(start, UtcInstant{static_cast<int64_t>(row[ORV_TOOLS_VISIBLE_START_DAY]),
                                              row[ORV_TOOLS_VISIBLE_START_SECOND]}),
            seconds_between(start, UtcInstant{static_cast<int64_t>(row[ORV_TOOLS_VISIBLE_END_DAY]),
                                              row[ORV_TOOLS_VISIBLE_END_SECOND]})};
        for (int e = 0; e < 2; ++e) {
            const double b = scanned[static_cast<std::size_t>(2 * i + e)];
            EXPECT_GE(ends[e], b - 1e-3) << o.name << " part " << i;
            EXPECT_LE(ends[e], b + 1.0 + 1e-3) << o.name << " part " << i;
        }
        // The highest point: no second of the part is higher, and it is
        // no higher than the elevation moves in a second.
        double highest = -1.0, step = 0.0;
        for (std::size_t j = static_cast<std::size_t>(std::ceil(ends[0]));
             j <= static_cast<std::size_t>(ends[1]); ++j) {
            highest = std::max(highest, el[j]);
            step = std::max({step, std::fabs(el[j + 1] - el[j]), std::fabs(el[j] - el[j - 1])});
        }
        EXPECT_GE(row[ORV_TOOLS_VISIBLE_TOP_EL], highest - 1e-9) << o.name << " part " << i;
        EXPECT_LE(row[ORV_TOOLS_VISIBLE_TOP_EL], highest + step) << o.name << " part " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    WinterAndSummer, VisiblePasses,
    ::testing::Values(Observing{"Paris in winter", 48.85, 2.35, "2026-12-21T06:00:00Z", 2.0, true},
                      Observing{"70 N in summer", 70.0, 20.0, "2027-06-20T00:00:00Z", 1.0, false}));

TEST_F(SunAndShadow, RangeRateAndDopplerAreTheDerivativeOfTheRange)
{
    // Around a pass over Paris: the range at t -+ 5 ms, central differences.
    const UtcInstant start = at("2026-12-21T15:00:00Z");
    const double h = 5e-3;
    Geodetic place;
    place.lat = 48.85 * k_deg;
    place.lon = 2.35 * k_deg;
    place.height = 35.0;
    Observer observer;
    ASSERT_TRUE(make_observer(place, observer));
    for (double t = 0.0; t <= 600.0; t += 60.0) {
        const Scan s = scan(leo, normalised(start.day, start.second + t - h), 2 * h, h);
        LookAngles a[3];
        for (std::size_t i = 0; i < 3; ++i) {
            double r[3], v[3];
            teme_to_itrf(s.t[i], EopValues{}, &s.pos[3 * i], &s.vel[3 * i], r, v);
            a[i] = look_angles(observer, r, v);
        }
        const double derivative = (a[2].range - a[0].range) / (2 * h);
        // The model's velocity is not quite the derivative of its position
        // (by up to some 2 cm/s at low orbit): the range rate is off the
        // range's derivative by no more than that.
        double model = 0.0;
        for (int i = 0; i < 3; ++i) {
            const double d = s.vel[3 + i] - (s.pos[6 + i] - s.pos[i]) / (2 * h);
            model += d * d;
        }
        model = std::sqrt(model);
        EXPECT_LT(model, 0.05) << t;
        EXPECT_NEAR(a[1].range_rate, derivative, model + 1e-4) << t;
        const int32_t one = 1;
        const double frequency = 437.1e6;
        double doppler = 0.0;
        int32_t status = -1;
        Orv_tools_doppler(&one, &frequency, &a[1].range_rate, &doppler, &status);
        ASSERT_EQ(status, ORV_TOOLS_OK);
        EXPECT_NEAR(doppler, -frequency * derivative / 299792458.0,
                    frequency * (model + 1e-4) / 299792458.0)
            << t;
        // Approaching raises the frequency.
        EXPECT_EQ(doppler > 0.0, derivative < 0.0);
    }
}

TEST_F(SunAndShadow, TheCFunctionsRefuseWhatIsWrong)
{
    const int32_t one = 1, negative = -1, frame = ORV_TOOLS_FRAME_ITRF, bad_frame = 7;
    const double day = 27747.0, second = 0.0, bad_day = 1e300, r[3] = {7e6, 0, 0};
    double out[3], fraction = 0.0;
    int32_t state = 0, status = -1;
    Orv_tools_sun(&frame, &one, &day, &second, nullptr, nullptr, nullptr, nullptr, out, &status);
    EXPECT_EQ(status, ORV_TOOLS_OK);
    Orv_tools_sun(&bad_frame, &one, &day, &second, nullptr, nullptr, nullptr, nullptr, out,
                  &status);
    EXPECT_EQ(status, ORV_TOOLS_FAILED);
    Orv_tools_sunlight(&negative, &day, &second, r, &fraction, &state, &status);
    EXPECT_EQ(status, ORV_TOOLS_FAILED);
    Orv_tools_sunlight(&one, &bad_day, &second, r, &fraction, &state, &status);
    EXPECT_EQ(status, ORV_TOOLS_FAILED);
    const double beyond_pole[3] = {2.0, 0.0, 0.0};
    const int32_t geometric = 0;
    Orv_tools_sun_elevation(beyond_pole, &geometric, &one, &day, &second, nullptr, nullptr,
                            nullptr, nullptr, out, &status);
    EXPECT_EQ(status, ORV_TOOLS_FAILED);
    int64_t found = 0;
    char message[256] = "";
    const double observer[3] = {0.8, 0.0, 0.0};
    EXPECT_EQ(Orv_tools_find_visible_passes(library_, sets_, leo, 72, 1, nullptr, observer, 0.0,
                                            2.0, 27747, 0.0, 27748, 0.0, 0, nullptr, &found,
                                            message, sizeof message),
              ORV_TOOLS_FAILED);
    EXPECT_NE(std::string(message).find("Sun's elevation limit"), std::string::npos) << message;
}

TEST(Sun, RefractionLiftsTheHorizonByHalfADegreeAndVanishesBelow)
{
    EXPECT_NEAR(refracted_elevation(0.0) / k_deg, 29.0 / 60.0, 0.5 / 60.0);
    EXPECT_NEAR(refracted_elevation(45 * k_deg) / k_deg - 45.0, 1.0 / 60.0, 0.1 / 60.0);
    EXPECT_EQ(refracted_elevation(-3 * k_deg), -3 * k_deg);
    // Continuous where the taper begins and ends.
    EXPECT_NEAR(refracted_elevation(-1.0 * k_deg - 1e-9), refracted_elevation(-1.0 * k_deg), 1e-8);
    EXPECT_NEAR(refracted_elevation(-2.0 * k_deg + 1e-9), -2.0 * k_deg, 1e-8);
}

}  // namespace
