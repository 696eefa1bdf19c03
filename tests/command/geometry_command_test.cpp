// orv-tle's geometry options, run as a program: the frame's states, the
// ground point and the observer's columns against the host library's C
// interface on the command's own TEME rows; passes against
// Orv_tools_find_passes; ephemeris messages read back; Earth orientation
// outside its file; options that cannot go together.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(ORV_TLE_TEST_WITH_PUGIXML)
#include <pugixml.hpp>
#endif
#if defined(ORV_TLE_TEST_WITH_JSON)
#include <nlohmann/json.hpp>
#endif

#include "command_run.h"
#include "orv_tle_geometry.h"

namespace {

// The library takes and returns angles in radians, while the command's options and columns are in
// degrees. Multiplying by k_deg prepares an argument for the library, and dividing by it turns a
// library result into the unit of a cell.
const double k_deg = 3.141592653589793 / 180.0;
const std::string k_catalogue = std::string(ORV_TLE_EXAMPLES) + "/catalogue.tle";
const std::string k_finals = std::string(ORV_TLE_GEOMETRY_DATA) + "/finals2000A_leap_2016.txt";

using Table = std::vector<std::vector<std::string>>;

// Reads an empty or non-numeric cell as 0 without any failure, so callers have to deal with empty
// cells before they compare numbers.
double number(const std::string& cell) { return std::strtod(cell.c_str(), nullptr); }

// Finds a column by its header in row 0, so the table must have at least one row. An unknown name
// is recorded as a failure, but the test goes on with index 0, and further mismatches after that
// message follow from it.
std::size_t column(const Table& t, const char* name)
{
    for (std::size_t k = 0; k < t[0].size(); ++k)
        if (t[0][k] == name) return k;
    ADD_FAILURE() << "no column " << name;
    return 0;
}

// A day since 1950 and a second of an ISO 8601 UTC cell.
void instant(const std::string& cell, double& day, double& second)
{
    int64_t d = 0;
    // A fatal assertion leaves only this helper, not the test that called it, and it needs a
    // function returning void. That is why the results come back through references, and why the
    // callers set them to 0 first.
    ASSERT_EQ(Orv_tools_parse_utc(cell.c_str(), &d, &second), ORV_TOOLS_OK) << cell;
    day = static_cast<double>(d);
}

TEST(GeometryCommand, ColumnsAreTheHostLibrarysOnTheTemeRows)
{
    // Two days are long enough for the decaying set to lose its state, which the count at the end
    // of this test relies on. The trailing blank separates the grid from whatever option or file
    // name is appended.
    const std::string grid = "--start 2026-12-21T06:00:00Z --stop 2026-12-23T06:00:00Z --step PT2H ";
    const CommandRun teme = run(grid + "\"" + k_catalogue + "\"");
    // The observer is joined to its option with = here and given as a separate argument in the
    // passes test, so a value starting with a minus sign is tried in both spellings.
    const CommandRun itrf = run(grid + "--frame itrf --geodetic --observer=-33.9,151.2,40 \"" +
                                k_catalogue + "\"");
    const CommandRun j2000 = run(grid + "--frame j2000 \"" + k_catalogue + "\"");
    ASSERT_EQ(teme.exit_status, 0) << teme.err;
    ASSERT_EQ(itrf.exit_status, 0) << itrf.err;
    ASSERT_EQ(j2000.exit_status, 0) << j2000.err;
    const Table t = csv_rows(teme.out), f = csv_rows(itrf.out), j = csv_rows(j2000.out);
    // Equal row counts let one index r address the same set and instant in all three tables, and
    // keep the loop below from reading past the shorter ones.
    ASSERT_EQ(f.size(), t.size());
    ASSERT_EQ(j.size(), t.size());
    // Another frame changes the numbers in the state columns but not the header.
    EXPECT_EQ(j[0], t[0]);
    // The columns of --geodetic come first and those of --observer after them, all behind the
    // columns of the plain run. Extra column k is therefore at t[0].size() + k.
    const std::vector<std::string> extra = {"lat", "lon", "height", "az", "el", "range",
                                            "range_rate"};
    ASSERT_EQ(f[0].size(), t[0].size() + extra.size());
    for (std::size_t k = 0; k < extra.size(); ++k) EXPECT_EQ(f[0][t[0].size() + k], extra[k]);

    // Indices found in the TEME header serve the other two tables as well, because added columns
    // are appended at the end and shift nothing.
    const std::size_t x = column(t, "x"), utc = column(t, "utc"), status = column(t, "status");
    const double observer[3] = {-33.9 * k_deg, 151.2 * k_deg, 40.0};
    std::size_t without_state = 0;
    for (std::size_t r = 1; r < t.size(); ++r) {
        // Only statuses 1 to 4 mean a row without a state. A row with any other status goes on to
        // the numeric comparison.
        const int s = std::atoi(t[r][status].c_str());
        if (s >= 1 && s <= 4) {
            // No state: the state and every added cell empty.
            ++without_state;
            for (std::size_t k = x; k < x + 6; ++k) EXPECT_EQ(f[r][k], "");
            for (std::size_t k = t[0].size(); k < f[r].size(); ++k) EXPECT_EQ(f[r][k], "");
            continue;
        }
        double day = 0, second = 0;
        instant(t[r][utc], day, second);
        double state[6];
        // The position and velocity cells are six neighbouring columns from x on, so state holds
        // the position in elements 0 to 2 and the velocity from state + 3.
        for (int k = 0; k < 6; ++k) state[k] = number(t[r][x + k]);
        // The interface takes its codes and counts by address, so each constant needs a variable
        // of its own.
        const int32_t teme_code = ORV_TOOLS_FRAME_TEME, itrf_code = ORV_TOOLS_FRAME_ITRF,
                      j2000_code = ORV_TOOLS_FRAME_J2000, one = 1;
        double r_itrf[3], v_itrf[3], r_j[3], v_j[3];
        int32_t done = -1;
        // The four null pointers stand where the next test passes ut1, xp, yp and lod. This
        // conversion thus runs without Earth orientation values, like the command when --eop is
        // not given.
        Orv_tools_convert_frame(&teme_code, &itrf_code, &one, &one, &day, &second, nullptr,
                                nullptr, nullptr, nullptr, state, state + 3, r_itrf, v_itrf,
                                &done);
        Orv_tools_convert_frame(&teme_code, &j2000_code, &one, &one, &day, &second, nullptr,
                                nullptr, nullptr, nullptr, state, state + 3, r_j, v_j, &done);
        // Exact equality is intended: the TEME cells must read back to the very doubles the
        // command converted, and the converted cells must lose no digits either. A shorter number
        // format in the CSV output would fail here.
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(number(f[r][x + k]), r_itrf[k]) << r;
            EXPECT_EQ(number(f[r][x + 3 + k]), v_itrf[k]) << r;
            EXPECT_EQ(number(j[r][x + k]), r_j[k]) << r;
            EXPECT_EQ(number(j[r][x + 3 + k]), v_j[k]) << r;
        }
        double lat, lon, height, az, el, range, rate;
        Orv_tools_geodetic(&one, r_itrf, &lat, &lon, &height, &done);
        // The look angles start from the ITRF state the library has just computed, not from the
        // command's cells.
        Orv_tools_look_angles(observer, &one, r_itrf, v_itrf, &az, &el, &range, &rate, &done);
        const std::size_t e = t[0].size();
        // Angles get a tolerance because the conversion to degrees may round differently here and
        // in the command. Doubles near 360 are about 5.7e-14 apart, so 1e-12 covers a few
        // roundings. Height, range and range rate need no conversion and must match exactly.
        EXPECT_NEAR(number(f[r][e]), lat / k_deg, 1e-12);
        EXPECT_NEAR(number(f[r][e + 1]), lon / k_deg, 1e-12);
        EXPECT_EQ(number(f[r][e + 2]), height);
        EXPECT_NEAR(number(f[r][e + 3]), az / k_deg, 1e-12);
        EXPECT_NEAR(number(f[r][e + 4]), el / k_deg, 1e-12);
        EXPECT_EQ(number(f[r][e + 5]), range);
        EXPECT_EQ(number(f[r][e + 6]), rate);
        // Each interval is closed at one end only, so every direction has a single value: a
        // longitude of 180 is allowed and -180 is not, an azimuth of 0 is allowed and 360 is not.
        EXPECT_GT(number(f[r][e + 1]), -180.0);
        EXPECT_LE(number(f[r][e + 1]), 180.0);
        EXPECT_GE(number(f[r][e + 3]), 0.0);
        EXPECT_LT(number(f[r][e + 3]), 360.0);
    }
    // Without this check the test could pass with the empty-cell branch never entered.
    EXPECT_GT(without_state, 0u) << "the decaying set has points without a state";
}

TEST(GeometryCommand, EarthOrientationIsAppliedAndItsRangeChecked)
{
    const std::string eop = "--eop \"" + k_finals + "\" ";
    // The grid crosses the end of 2016, where a leap second was inserted. One day in steps of six
    // hours gives five instants per set, counting both ends.
    const std::string inside = "--start 2016-12-31T12:00:00Z --stop 2017-01-01T12:00:00Z --step PT6H ";
    const CommandRun with = run(inside + eop + "--frame itrf \"" + k_catalogue + "\"");
    // This run has no --eop: its TEME rows are the input from which the expected ITRF states are
    // computed below.
    const CommandRun teme = run(inside + "\"" + k_catalogue + "\"");
    ASSERT_EQ(with.exit_status, 0) << with.err;
    const Table w = csv_rows(with.out), t = csv_rows(teme.out);
    const std::size_t x = column(t, "x"), utc = column(t, "utc");
    Orv_tools_eop* table = nullptr;
    char message[256];
    // The table read here belongs to the test and is released with Orv_tools_eop_free once the
    // rows have been compared.
    ASSERT_EQ(Orv_tools_eop_read_file(k_finals.c_str(), &table, message, sizeof message),
              ORV_TOOLS_OK);
    // Row 0 is the header, so rows 1 to 5 are the five instants of the first set.
    for (std::size_t r = 1; r < 6; ++r) {
        double day = 0, second = 0;
        instant(t[r][utc], day, second);
        // The Earth orientation lookup takes the day as an integer and the frame conversion takes
        // it as a double. Both get the same day and second.
        const int64_t d = static_cast<int64_t>(day);
        double ut1, xp, yp, lod;
        ASSERT_EQ(Orv_tools_eop_values(table, 1, &d, &second, &ut1, &xp, &yp, &lod, message,
                                       sizeof message),
                  ORV_TOOLS_OK);
        double state[6], out[6];
        for (int k = 0; k < 6; ++k) state[k] = number(t[r][x + k]);
        const int32_t from = ORV_TOOLS_FRAME_TEME, to = ORV_TOOLS_FRAME_ITRF, one = 1;
        int32_t done = -1;
        // The looked-up values go in the order ut1, xp, yp, lod, in the places that were null in
        // the previous test.
        Orv_tools_convert_frame(&from, &to, &one, &one, &day, &second, &ut1, &xp, &yp, &lod, state,
                                state + 3, out, out + 3, &done);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(number(w[r][x + k]), out[k]) << r << " " << k;
    }
    Orv_tools_eop_free(table);

    // A grid that ends after the file's last day, and one in minutes since
    // epochs years after it.
    const CommandRun late = run("--start 2017-01-03T00:00:00Z --stop 2017-01-05T00:00:00Z " +
                                eop + "--frame itrf \"" + k_catalogue + "\"");
    EXPECT_EQ(late.exit_status, 2);
    EXPECT_NE(late.err.find("2017-01-05T00:00:00.000Z is outside the Earth orientation"),
              std::string::npos)
        << late.err;
    EXPECT_NE(late.err.find("2016-12-26 to 2017-01-04"), std::string::npos) << late.err;
    EXPECT_EQ(late.out, "");
    // No frame is asked for here: --geodetic alone makes the command need Earth orientation, and
    // the same range check applies.
    const CommandRun minutes = run(eop + "--geodetic \"" + k_catalogue + "\"");
    EXPECT_EQ(minutes.exit_status, 2);
    EXPECT_NE(minutes.err.find("is outside the Earth orientation"), std::string::npos)
        << minutes.err;
    // Nothing in this run needs Earth orientation, yet a file that cannot be read is still refused
    // with its path.
    const CommandRun missing = run("--eop /nonexistent/finals.all \"" + k_catalogue + "\"");
    EXPECT_EQ(missing.exit_status, 2);
    EXPECT_NE(missing.err.find("/nonexistent/finals.all"), std::string::npos);
}

TEST(GeometryCommand, PassesAreThoseOfTheHostLibrary)
{
    // The window is 36 hours long. The direct search below has to use the same window, observer
    // and least elevation for its passes to be comparable.
    const CommandRun r = run("--start 2026-12-21T06:00:00Z --stop 2026-12-22T18:00:00Z --passes "
                             "--observer -33.9,151.2,40 --min-elevation 5 \"" + k_catalogue + "\"");
    ASSERT_EQ(r.exit_status, 0) << r.err;
    const Table t = csv_rows(r.out);
    ASSERT_EQ(t[0].size(), 11u);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "catalog,name,rise,rise_az,culmination,culmination_el,set,set_az,begins,ends,"
              "illumination");

    Orv_tools_library* library = nullptr;
    Orv_tools_sets* sets = nullptr;
    char message[512];
    ASSERT_EQ(Orv_tools_load(ORV_TLE_LIBRARY_PATH, &library, message, sizeof message),
              ORV_TOOLS_OK);
    ASSERT_EQ(Orv_tools_read_file(k_catalogue.c_str(), ORV_TOOLS_FORMAT_AUTO, 0, &sets, message,
                                  sizeof message),
              ORV_TOOLS_OK);
    int64_t start = 0;
    double start_second = 0;
    Orv_tools_parse_utc("2026-12-21T06:00:00Z", &start, &start_second);
    const double observer[3] = {-33.9 * k_deg, 151.2 * k_deg, 40.0};
    // The vector is sized from the count before the library fills it, one catalogue number per
    // set.
    std::vector<int64_t> catalogs(static_cast<std::size_t>(Orv_tools_sets_count(sets)));
    Orv_tools_sets_catalogs(sets, catalogs.data());
    // The row index runs on across sets, since the command lists the passes set by set in the
    // catalogue's order.
    std::size_t row = 1;
    for (int64_t s = 0; s < Orv_tools_sets_count(sets); ++s) {
        double passes[32 * ORV_TOOLS_PASS_FIELDS];
        int64_t found = 0;
        // The stop is given as a day and a second: 06:00 is second 21600, and 43200 more make
        // 64800, which is 18:00 on the day start + 1. The buffer has room for 32 passes of this
        // one set.
        ASSERT_EQ(Orv_tools_find_passes(library, sets, s, 72, 1, nullptr, observer, 5 * k_deg,
                                        start, start_second, start + 1, start_second + 43200.0,
                                        32, passes, &found, message, sizeof message),
                  ORV_TOOLS_OK);
        for (int64_t k = 0; k < found; ++k, ++row) {
            // Stops the test before it reads past the table when the command lists fewer passes
            // than the library finds.
            ASSERT_LT(row, t.size());
            const double* p = passes + k * ORV_TOOLS_PASS_FIELDS;
            EXPECT_EQ(t[row][0], std::to_string(catalogs[static_cast<std::size_t>(s)]));
            EXPECT_EQ(t[row][1], Orv_tools_sets_name(sets, s));
            // Each event takes three neighbouring fields: its day, its second and its angle in
            // radians. Knowing the index of the day is enough to reach the other two.
            const int fields[3] = {ORV_TOOLS_PASS_RISE_DAY, ORV_TOOLS_PASS_CULMINATION_DAY,
                                   ORV_TOOLS_PASS_SET_DAY};
            for (int e = 0; e < 3; ++e) {
                // Event e fills a pair of cells: columns 2 and 3 for the rise, 4 and 5 for the
                // culmination, 6 and 7 for the set.
                const std::string& when = t[row][2 + 2 * e];
                const std::string& angle = t[row][3 + 2 * e];
                // A day that is not a number marks an event the pass does not have, and both of
                // its cells must then be empty.
                if (std::isnan(p[fields[e]])) {
                    EXPECT_EQ(when, "");
                    EXPECT_EQ(angle, "");
                    continue;
                }
                char text[ORV_TOOLS_UTC_SIZE];
                Orv_tools_format_utc(static_cast<int64_t>(p[fields[e]]), p[fields[e] + 1], text,
                                     sizeof text);
                EXPECT_EQ(when, text);
                EXPECT_NEAR(number(angle), p[fields[e] + 2] / k_deg, 1e-12);
            }
            // The library's codes 0, 1 and 2 index these words, so their order here is part of
            // what is checked.
            const char* const begins[3] = {"rise", "window", "failure"};
            const char* const ends[3] = {"set", "window", "failure"};
            EXPECT_EQ(t[row][8], begins[static_cast<int>(p[ORV_TOOLS_PASS_BEGINS])]);
            EXPECT_EQ(t[row][9], ends[static_cast<int>(p[ORV_TOOLS_PASS_ENDS])]);
        }
    }
    // The index ends at the table's size only when the command lists no pass beyond those found.
    // The next check then asks for at least five passes, so that the comparison is not an empty
    // one.
    EXPECT_EQ(row, t.size());
    EXPECT_GT(row, 5u);
    Orv_tools_sets_free(sets);
    Orv_tools_library_free(library);
}

#if defined(ORV_TLE_TEST_WITH_JSON)
TEST(GeometryCommand, PassesInJsonAreOneArrayEvenWhenTheFirstSetsHaveNone)
{
    // Eight geostationary sets that stay below this observer's horizon come
    // first: more than a batch of searches without a row.
    std::ifstream file(k_catalogue);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    std::string text;
    for (int k = 0; k < 8; ++k) text += lines[9] + "\n" + lines[10] + "\n" + lines[11] + "\n";
    // The low orbit comes last and is the only one expected to give passes, hence the single
    // catalogue number in the loop below.
    text += lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n";
    const std::string path = write_file("geo_first.tle", text);
    const CommandRun r = run("--start 2026-12-21T06:00:00Z --passes --observer=0,-95,0 "
                             "--format json --jobs 3 \"" + path + "\"");
    ASSERT_EQ(r.exit_status, 0) << r.err;
    // The parser throws on a leading comma or on a second array after the first, so parsing the
    // output is itself the check that the parts were joined properly.
    const nlohmann::json passes = nlohmann::json::parse(r.out);
    ASSERT_TRUE(passes.is_array());
    ASSERT_GT(passes.size(), 0u);
    for (const auto& p : passes) {
        EXPECT_EQ(p["catalog"], 90001);
        // A null rise is the JSON counterpart of the empty cell in CSV, for a pass that does not
        // rise within the window.
        EXPECT_TRUE(p["rise"].is_string() || p["rise"].is_null());
        EXPECT_TRUE(p["culmination_el"].is_number());
    }
}
#endif

// Collects the values of one keyword in the order they appear, one per segment for the metadata
// keywords. The key must start the line: for OBJECT_NAME, 11 + 3 characters are cut from
// "OBJECT_NAME = ORV-LEO 1", leaving "ORV-LEO 1".
std::vector<std::string> values_of(const std::string& text, const std::string& key)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + " = ", 0) == 0) out.push_back(line.substr(key.size() + 3));
    return out;
}

TEST(GeometryCommand, EphemerisMessagesHaveASegmentPerSetWithAState)
{
    // Over two days the decaying set loses its state: those points are left
    // out and named on standard error; the exit status stays 0.
    const std::string grid = "--start 2026-12-21T06:00:00Z --stop 2026-12-23T06:00:00Z --step PT1H ";
    // The message is written with two jobs, and the line-by-line comparison below holds only if
    // the segments still come in the catalogue's order.
    const CommandRun kvn = run(grid + "--format oem --frame itrf --jobs 2 \"" + k_catalogue + "\"");
    const CommandRun rows = run(grid + "--frame itrf \"" + k_catalogue + "\"");
    ASSERT_EQ(kvn.exit_status, 0) << kvn.err;
    EXPECT_EQ(kvn.out.rfind("CCSDS_OEM_VERS = 2.0\n", 0), 0u);
    EXPECT_EQ(values_of(kvn.out, "OBJECT_NAME"),
              (std::vector<std::string>{"ORV-LEO 1", "ORV-DECAY 2", "ORV-HEO 3", "ORV-GEO 4"}));
    EXPECT_EQ(values_of(kvn.out, "OBJECT_ID"),
              (std::vector<std::string>{"2026-001A", "2026-002A", "2026-003A", "2026-004A"}));
    EXPECT_EQ(values_of(kvn.out, "REF_FRAME"), std::vector<std::string>(4, "ITRF"));
    EXPECT_NE(kvn.err.find("orv-tle: 90002 ORV-DECAY 2: "), std::string::npos) << kvn.err;
    EXPECT_NE(kvn.err.find("points without a state left out of the ephemeris"),
              std::string::npos);

    // Every data line is a row with a state, in km and km/s.
    const Table t = csv_rows(rows.out);
    const std::size_t x = column(t, "x"), status = column(t, "status");
    std::vector<std::vector<double>> states;
    for (std::size_t r = 1; r < t.size(); ++r) {
        const int s = std::atoi(t[r][status].c_str());
        if (s >= 1 && s <= 4) continue;
        std::vector<double> v;
        // The CSV states are in metres and metres per second, the message's in kilometres.
        for (int k = 0; k < 6; ++k) v.push_back(number(t[r][x + k]) / 1000.0);
        states.push_back(v);
    }
    std::vector<std::vector<double>> lines;
    std::istringstream in(kvn.out);
    for (std::string line; std::getline(in, line);) {
        // A data line is known by its shape, a date-time at its start, and keyword lines are
        // excluded by their equals sign. An epoch with six decimals is 26 characters long, so the
        // numbers are read from character 27 on.
        if (line.size() < 27 || line[4] != '-' || line[10] != 'T' || line.find(" = ") != std::string::npos)
            continue;
        std::istringstream fields(line.substr(27));
        std::vector<double> v(6);
        for (double& value : v) fields >> value;
        lines.push_back(v);
    }
    ASSERT_EQ(lines.size(), states.size());
    // At least one row must have been without a state, or leaving points out would not have been
    // tested.
    ASSERT_LT(states.size(), t.size() - 1);
    // The tolerance is half a unit of the last printed digit, 0.5e-6 km for positions and 0.5e-9
    // km/s for velocities, plus a little for the rounding of the division by 1000.
    for (std::size_t k = 0; k < lines.size(); ++k)
        for (int c = 0; c < 6; ++c)
            EXPECT_NEAR(lines[k][c], states[k][c], c < 3 ? 0.5e-6 + 1e-9 : 0.5e-9 + 1e-12);

#if defined(ORV_TLE_TEST_WITH_PUGIXML)
    const CommandRun xml = run(grid + "--format oem-xml \"" + k_catalogue + "\"");
    ASSERT_EQ(xml.exit_status, 0);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.out.c_str()));
    std::size_t segments = 0, vectors = 0;
    for (const pugi::xml_node s : doc.child("oem").child("body").children("segment")) {
        ++segments;
        EXPECT_STREQ(s.child("metadata").child_value("REF_FRAME"), "TEME");
        for (const pugi::xml_node v : s.child("data").children("stateVector")) {
            (void)v;
            ++vectors;
        }
    }
    EXPECT_EQ(segments, 4u);
    // The frame differs from that of the CSV run, but it has no influence on which points have a
    // state, so the counts must agree.
    EXPECT_EQ(vectors, states.size());
#endif
}

TEST(GeometryCommand, PassesSayWhereASetStopsGivingStates)
{
    // The decaying set leaves the model's range on its first day: standard
    // error names it and the instant, the exit status stays 0, and the
    // other sets' passes are all there.
    const std::string window = "--start 2026-12-21T06:00:00Z --stop 2026-12-23T06:00:00Z ";
    const CommandRun r = run(window + "--passes --observer=60,-20,0 \"" + k_catalogue + "\"");
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_NE(r.err.find("orv-tle: 90002 ORV-DECAY 2: no state at 2026-12-21T"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("(mean eccentricity out of range)"), std::string::npos) << r.err;
    // Only the set that fails may be named on standard error.
    EXPECT_EQ(r.err.find("ORV-LEO"), std::string::npos) << r.err;
    const Table t = csv_rows(r.out);
    ASSERT_GT(t.size(), 1u);
    for (std::size_t row = 1; row < t.size(); ++row) {
        ASSERT_EQ(t[row].size(), 11u);
        EXPECT_TRUE(t[row][8] == "rise" || t[row][8] == "window" || t[row][8] == "failure");
        EXPECT_TRUE(t[row][10] == "sunlit" || t[row][10] == "penumbra" || t[row][10] == "umbra");
        EXPECT_TRUE(t[row][9] == "set" || t[row][9] == "window" || t[row][9] == "failure");
        // The rise (set) cells are there exactly when it rises (sets).
        EXPECT_EQ(t[row][2].empty(), t[row][8] != "rise");
        EXPECT_EQ(t[row][6].empty(), t[row][9] != "set");
    }
    // A window longer than a search takes is refused, naming the limit.
    const CommandRun too_long = run("--start 2026-12-21T06:00:00Z --stop 2127-01-01T00:00:00Z "
                                    "--passes --observer=60,-20,0 \"" + k_catalogue + "\"");
    EXPECT_EQ(too_long.exit_status, 2);
    EXPECT_NE(too_long.err.find("36525 days (100 years)"), std::string::npos) << too_long.err;
}

TEST(GeometryCommand, OptionsThatCannotGoTogetherAreRefused)
{
    // The message is a fragment looked for anywhere in standard error, so a case need not spell
    // out the whole line.
    struct Case {
        std::string args;
        const char* message;
    };
    // Besides options that contradict each other, the list has values out of range or incomplete:
    // a latitude of 91 degrees, an observer without a height and a least elevation of 95 degrees.
    const Case cases[] = {
        {"--passes", "--passes needs --observer"},
        {"--passes --observer=1,2,3 --format oem", "--passes lists passes"},
        {"--passes --observer=1,2,3 --frame itrf", "--passes lists passes"},
        {"--format oem-xml --geodetic", "--format oem holds states only"},
        {"--min-elevation 10", "--min-elevation applies to --passes only"},
        {"--observer=91,0,0", "--observer 91,0,0: expected LAT,LON,HEIGHT"},
        {"--observer=10,20", "--observer 10,20: expected"},
        {"--frame gcrf", "--frame gcrf: expected teme, itrf or j2000"},
        {"--passes --observer=1,2,3 --min-elevation 95", "--min-elevation 95"},
        {"--format kvn", "expected csv, json, oem, oem-xml or svg"},
        {"--format svg --frame itrf", "--format svg draws ground tracks or sky charts"},
    };
    for (const Case& c : cases) {
        const CommandRun r = run(c.args + " \"" + k_catalogue + "\"");
        EXPECT_EQ(r.exit_status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        // Nothing may reach standard output before the options have been checked.
        EXPECT_EQ(r.out, "") << c.args;
    }
}

}  // namespace
