// The host library's pictures without a browser: text made safe for XML,
// the lines of a ground track (broken at points without a ground point and
// at the 180 deg meridian), and the shores of its C interface. The
// pictures rendered and looked at are tests/pictures/ (a stage).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "orv_tle_pictures.h"
#include "svg_map.h"
#include "svg_text.h"

namespace {

const std::string k_fffd = "\xEF\xBF\xBD";

TEST(SvgText, EscapesMarkupAndReplacesWhatXmlCannotHold)
{
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"ORV-LEO 1", "ORV-LEO 1"},
        {"a&b<c>\"d'", "a&amp;b&lt;c&gt;&quot;d&apos;"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9B\xB0", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9B\xB0"},
        {std::string("a\0b", 3), "a" + k_fffd + "b"},          // NUL
        {"\x01\x1F\x7F", k_fffd + k_fffd + k_fffd},            // controls
        {"\xC2\x85", k_fffd + k_fffd},                          // C1 control U+0085
        {"\xFF", k_fffd},                                       // never in UTF-8
        {"\xC3(", k_fffd + "("},                                // cut sequence
        {"\xE2\x82", k_fffd + k_fffd},                          // cut at the end
        {"\xC0\xAF", k_fffd + k_fffd},                          // overlong
        {"\xED\xA0\x80", k_fffd + k_fffd + k_fffd},             // surrogate
        {"\xEF\xBF\xBE", k_fffd + k_fffd + k_fffd},             // U+FFFE
        {"\xF4\x90\x80\x80", k_fffd + k_fffd + k_fffd + k_fffd}, // beyond U+10FFFF
        {"\x80x", k_fffd + "x"},                                // stray continuation
    };
    for (const Case& c : cases) EXPECT_EQ(xml_text(c.in), c.out) << c.in;
}

TEST(SvgText, PlacesNameTheirHemispheres)
{
    EXPECT_EQ(place_text(48.85, 2.35, 35), "48.85° N, 2.35° E, 35 m");
    EXPECT_EQ(place_text(-33.9, -70.5, -2.5), "33.9° S, 70.5° W, -2.5 m");
    EXPECT_EQ(place_text(0, 180, 0), "0° N, 180° E, 0 m");
}

// The subpaths of a path of M and L commands, as lists of (x, y).
std::vector<std::vector<std::pair<double, double>>> subpaths(const std::string& d)
{
    std::vector<std::vector<std::pair<double, double>>> out;
    std::size_t k = 0;
    while (k < d.size()) {
        const char command = d[k++];
        if (command == 'h') {  // h0: a dot
            k = d.find_first_of("ML", k);
            if (k == std::string::npos) break;
            continue;
        }
        std::size_t used = 0;
        const double x = std::stod(d.substr(k), &used);
        k += used;
        const double y = std::stod(d.substr(k), &used);
        k += used;
        if (command == 'M') out.emplace_back();
        out.back().emplace_back(x, y);
    }
    return out;
}

std::string track_d(const std::vector<double>& lat, const std::vector<double>& lon)
{
    GroundTrack t;
    t.catalog = 1;
    t.lat = lat;
    t.lon = lon;
    t.times.resize(lat.size());
    const std::string svg = ground_track_svg({t}, "", nullptr);
    const std::size_t at = svg.find(" d=\"", svg.find("id=\"track-0\"")) + 4;
    return svg.substr(at, svg.find('"', at) - at);
}

double x_of(double lon) { return k_map_left + (lon + 180.0) * k_map_scale; }
double y_of(double lat) { return k_map_top + (90.0 - lat) * k_map_scale; }

TEST(SvgMap, TrackBreaksAtPointsWithoutGroundPointAndAtTheWrap)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A gap: two lines, nothing joins the points on either side of it.
    auto p = subpaths(track_d({0, 0, nan, 0, 0}, {0, 1, nan, 3, 4}));
    ASSERT_EQ(p.size(), 2u);
    EXPECT_DOUBLE_EQ(p[0].back().first, x_of(1));
    EXPECT_DOUBLE_EQ(p[1].front().first, x_of(3));

    // Eastward across 180 deg: to the east edge at the middle latitude, on
    // from the west edge.
    p = subpaths(track_d({0, 2}, {179, -179}));
    ASSERT_EQ(p.size(), 2u);
    EXPECT_DOUBLE_EQ(p[0].back().first, x_of(180));
    EXPECT_DOUBLE_EQ(p[0].back().second, y_of(1));
    EXPECT_DOUBLE_EQ(p[1].front().first, x_of(-180));
    EXPECT_DOUBLE_EQ(p[1].front().second, y_of(1));
    EXPECT_DOUBLE_EQ(p[1].back().first, x_of(-179));

    // Westward, and a non-finite longitude breaks it as a NaN does.
    const double inf = std::numeric_limits<double>::infinity();
    p = subpaths(track_d({-10, -10, 5, 5}, {-178, 176, inf, 1}));
    ASSERT_EQ(p.size(), 3u);
    EXPECT_DOUBLE_EQ(p[0].back().first, x_of(-180));
    EXPECT_DOUBLE_EQ(p[1].front().first, x_of(180));
    EXPECT_EQ(p[2].size(), 1u);  // the last point alone, drawn as a dot
    EXPECT_NE(track_d({5}, {1}).find("h0"), std::string::npos);

    // No segment of a long track spans half the map.
    std::vector<double> lat, lon;
    for (int k = 0; k < 3000; ++k) {
        lat.push_back(50.0 * std::sin(k * 0.01));
        lon.push_back(std::remainder(k * 0.9, 360.0));
    }
    for (const auto& line : subpaths(track_d(lat, lon)))
        for (std::size_t k = 1; k < line.size(); ++k)
            EXPECT_LT(std::fabs(line[k].first - line[k - 1].first), 180.0 * k_map_scale);
}

TEST(SvgMap, EmptyTrackAndNoSetsStillMakeADocument)
{
    GroundTrack none;
    none.catalog = 7;
    none.lat = {std::numeric_limits<double>::quiet_NaN()};
    none.lon = none.lat;
    none.times.resize(1);
    const std::string svg = ground_track_svg({none}, "x", nullptr);
    EXPECT_EQ(svg.find("id=\"track-0\""), std::string::npos);
    EXPECT_NE(svg.find("7: no point with a ground point"), std::string::npos);
    EXPECT_NE(ground_track_svg({}, "", nullptr).find("</svg>"), std::string::npos);
}

TEST(Coastlines, CInterfaceGivesLinesSeparatedByNaN)
{
    const int64_t n = Orv_tools_coastline_points(nullptr, nullptr, 0);
    const std::string source = Orv_tools_coastline_source();
    EXPECT_EQ(n > 0, !source.empty());
    std::vector<double> lon(static_cast<std::size_t>(n) + 1, 99.0), lat = lon;
    EXPECT_EQ(Orv_tools_coastline_points(lon.data(), lat.data(), n), n);
    EXPECT_EQ(lon[static_cast<std::size_t>(n)], 99.0);  // nothing past capacity
    for (int64_t k = 0; k < n; ++k) {
        EXPECT_EQ(std::isnan(lon[k]), std::isnan(lat[k]));
        if (std::isnan(lon[k])) {
            EXPECT_TRUE(k > 0 && k + 1 < n && !std::isnan(lon[k - 1]) && !std::isnan(lon[k + 1]));
            continue;
        }
        EXPECT_TRUE(lon[k] >= -180.0 && lon[k] <= 180.0 && lat[k] >= -90.0 && lat[k] <= 90.0);
    }
    // A short buffer gets its first slots only.
    if (n > 2) {
        std::vector<double> a(2, 0.0), b(2, 0.0);
        EXPECT_EQ(Orv_tools_coastline_points(a.data(), b.data(), 2), n);
        EXPECT_EQ(a[0], lon[0]);
        EXPECT_EQ(b[1], lat[1]);
    }
}

}  // namespace
