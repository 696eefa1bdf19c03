// orv-tle's --illumination, --sun, --frequency and --passes --visible, run
// as a program: the cells against the host library's C functions on the
// command's own TEME rows, the visible rows against
// Orv_tools_find_visible_passes, and the options that cannot go together.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "orv_tle_sun.h"

namespace {

// The command takes the observer's latitude and longitude in degrees, the library in radians, so
// the tests scale 48.85 and 2.35 by this factor; the third value, 35, passes unchanged.
const double k_deg = 3.141592653589793 / 180.0;
const std::string k_catalogue = std::string(ORV_TLE_EXAMPLES) + "/catalogue.tle";

using Table = std::vector<std::vector<std::string>>;

// Searches the header row, so the table must hold at least one row. A missing name records a
// failure without stopping the test, which goes on with column 0.
std::size_t column_of(const Table& t, const char* name)
{
    for (std::size_t k = 0; k < t[0].size(); ++k)
        if (t[0][k] == name) return k;
    ADD_FAILURE() << "no column " << name;
    return 0;
}

// An empty cell reads as 0.0 without complaint, so a caller that must tell a blank from a zero
// looks at the text first.
double cell_number(const std::string& cell) { return std::strtod(cell.c_str(), nullptr); }

// Library rows hold the day as a double, hence the cast. Using the library's own formatter lets
// the test compare time cells as text.
std::string utc_text(double day, double second)
{
    char text[ORV_TOOLS_UTC_SIZE];
    EXPECT_EQ(Orv_tools_format_utc(static_cast<int64_t>(day), second, text, sizeof text),
              ORV_TOOLS_OK);
    return text;
}

TEST(SunCommand, CellsAreTheHostLibrarysOnTheTemeRows)
{
    // One day at nine minutes is 1440 / 9 = 160 steps. The frequency and the observer given here
    // must stay equal to the values handed to the library in the loop below.
    const std::string args = "--start 2026-12-21T06:00:00Z --stop 2026-12-22T06:00:00Z --step PT9M "
                             "--observer=48.85,2.35,35 --sun --frequency 437.1e6 --illumination \"" +
                             k_catalogue + "\"";
    const CommandRun r = run(args);
    ASSERT_EQ(r.exit_status, 0) << r.err;
    const Table t = csv_rows(r.out);
    ASSERT_GT(t.size(), 100u);
    // The header is the first line, so the offset of status_text in the whole output is also its
    // offset within that line.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')).substr(r.out.find("status_text")),
              "status_text,az,el,range,range_rate,sun_el,doppler,sun_fraction,illumination");
    // Only x is looked up by name; y and z are read as the two columns that follow it.
    const std::size_t utc = column_of(t, "utc"), x = column_of(t, "x");
    const std::size_t fraction = column_of(t, "sun_fraction"), state = column_of(t, "illumination");
    const std::size_t sun_el = column_of(t, "sun_el"), doppler = column_of(t, "doppler");
    const std::size_t range_rate = column_of(t, "range_rate");
    const char* const words[] = {"sunlit", "penumbra", "umbra"};
    const double observer[3] = {48.85 * k_deg, 2.35 * k_deg, 35.0};
    int seen[3] = {0, 0, 0};
    for (std::size_t row = 1; row < t.size(); ++row) {
        // A row without a position can have no illumination either. Its blank cells would read as
        // 0.0, so it is left out of the numeric comparisons.
        if (t[row][x].empty()) {
            EXPECT_EQ(t[row][fraction], "");
            EXPECT_EQ(t[row][state], "");
            continue;
        }
        int64_t day = 0;
        double second = 0.0;
        // Time and position are read back from the printed cells. The exact comparisons below
        // therefore need the text to carry enough digits for the library to arrive at the same
        // double.
        ASSERT_EQ(Orv_tools_parse_utc(t[row][utc].c_str(), &day, &second), ORV_TOOLS_OK);
        const double d = static_cast<double>(day);
        const double pos[3] = {cell_number(t[row][x]), cell_number(t[row][x + 1]),
                               cell_number(t[row][x + 2])};
        const int32_t one = 1, geometric = 0, degrees = ORV_TOOLS_ANGLE_DEGREES;
        double f = 0.0, el = 0.0, hz = 0.0, frequency = 437.1e6;
        const double rate = cell_number(t[row][range_rate]);
        // With s at -1, a call that never wrote the state would fail the range check below instead
        // of passing as sunlit.
        int32_t s = -1, status = -1;
        Orv_tools_sunlight(&one, &d, &second, pos, &f, &s, &status);
        ASSERT_EQ(status, ORV_TOOLS_OK);
        EXPECT_EQ(cell_number(t[row][fraction]), f) << row;
        // Stops the test before s indexes words and seen outside their three entries.
        ASSERT_TRUE(s >= 0 && s <= 2);
        EXPECT_EQ(t[row][state], words[s]) << row;
        ++seen[s];
        // The elevation comes back in radians; the next call turns it into degrees in place, with
        // el as both input and output.
        Orv_tools_sun_elevation(observer, &geometric, &one, &d, &second, nullptr, nullptr, nullptr,
                                nullptr, &el, &status);
        Orv_tools_angles(&degrees, &one, &el, &el, &status);
        EXPECT_EQ(cell_number(t[row][sun_el]), el) << row;
        Orv_tools_doppler(&one, &frequency, &rate, &hz, &status);
        EXPECT_EQ(cell_number(t[row][doppler]), hz) << row;
    }
    // Both extremes must turn up, or the comparison of words would prove little. Penumbra is not
    // demanded, as a short crossing can fall between two rows nine minutes apart.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[2], 0);

    // JSON writes the state as a word.
    const CommandRun json = run("--format json " + args);
    ASSERT_EQ(json.exit_status, 0) << json.err;
    EXPECT_NE(json.out.find("\"illumination\":\"sunlit\""), std::string::npos);
    EXPECT_NE(json.out.find("\"illumination\":\"umbra\""), std::string::npos);
}

TEST(SunCommand, VisibleRowsAreThoseOfTheHostLibrary)
{
    // These two days must match the library call below, which searches from start to start + 2 at
    // the same second of day.
    const std::string window = "--start 2026-12-21T06:00:00Z --stop 2026-12-23T06:00:00Z ";
    const CommandRun r = run(window + "--passes --visible=civil --observer=48.85,2.35,35 \"" +
                             k_catalogue + "\"");
    ASSERT_EQ(r.exit_status, 0) << r.err;
    const Table t = csv_rows(r.out);
    // The loop below reads cells by fixed index, which this column order justifies: 2 is rise, 6
    // is set, and 11 to 14 are the visible columns.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "catalog,name,rise,rise_az,culmination,culmination_el,set,set_az,begins,ends,"
              "illumination,visible_start,visible_end,visible_el,visible_az");

    Orv_tools_library* library = nullptr;
    Orv_tools_sets* sets = nullptr;
    char message[512];
    ASSERT_EQ(Orv_tools_load(ORV_TLE_LIBRARY_PATH, &library, message, sizeof message), ORV_TOOLS_OK);
    ASSERT_EQ(Orv_tools_read_file(k_catalogue.c_str(), ORV_TOOLS_FORMAT_AUTO, 0, &sets, message,
                                  sizeof message),
              ORV_TOOLS_OK);
    int64_t start = 0;
    double second = 0.0;
    ASSERT_EQ(Orv_tools_parse_utc("2026-12-21T06:00:00Z", &start, &second), ORV_TOOLS_OK);
    const double observer[3] = {48.85 * k_deg, 2.35 * k_deg, 35.0};
    // Starts past the header and runs on across the sets, so the command must list its rows in
    // catalogue order, with none missing or added between sets.
    std::size_t row = 1;
    for (int64_t s = 0; s < Orv_tools_sets_count(sets); ++s) {
        // The 64 here is also the capacity passed to the search, so the two must change together.
        std::vector<double> rows(64 * ORV_TOOLS_VISIBLE_FIELDS);
        int64_t found = 0;
        ASSERT_EQ(Orv_tools_find_visible_passes(library, sets, s, 72, 1, nullptr, observer, 0.0,
                                                ORV_TOOLS_TWILIGHT_CIVIL, start, second, start + 2,
                                                second, 64, rows.data(), &found, message,
                                                sizeof message),
                  ORV_TOOLS_OK)
            << message;
        for (int64_t k = 0; k < found; ++k, ++row) {
            ASSERT_LT(row, t.size());
            // Rows lie end to end in one flat array: row k starts at k * ORV_TOOLS_VISIBLE_FIELDS.
            const double* p = &rows[static_cast<std::size_t>(k) * ORV_TOOLS_VISIBLE_FIELDS];
            EXPECT_EQ(t[row][11], utc_text(p[ORV_TOOLS_VISIBLE_START_DAY],
                                           p[ORV_TOOLS_VISIBLE_START_SECOND]));
            EXPECT_EQ(t[row][12], utc_text(p[ORV_TOOLS_VISIBLE_END_DAY],
                                           p[ORV_TOOLS_VISIBLE_END_SECOND]));
            double top[2] = {p[ORV_TOOLS_VISIBLE_TOP_EL], p[ORV_TOOLS_VISIBLE_TOP_AZ]};
            const int32_t one = 1, degrees = ORV_TOOLS_ANGLE_DEGREES, azimuth = ORV_TOOLS_ANGLE_AZIMUTH;
            int32_t status = -1;
            Orv_tools_angles(&degrees, &one, &top[0], &top[0], &status);
            Orv_tools_angles(&azimuth, &one, &top[1], &top[1], &status);
            EXPECT_EQ(cell_number(t[row][13]), top[0]);
            EXPECT_EQ(cell_number(t[row][14]), top[1]);
            // A part lies within its pass.
            if (!t[row][2].empty()) EXPECT_GE(t[row][11], t[row][2]);
            // Comparing text works because UTC strings written year first, at a fixed width, sort
            // in time order. A blank set time is skipped, since an empty string sorts before every
            // time and would fail.
            if (!t[row][6].empty()) EXPECT_LE(t[row][12], t[row][6]);
        }
    }
    // Catches surplus rows from the command, which the loop alone would not see. The next check
    // asks for at least two parts besides the header, so the loop cannot pass by comparing
    // nothing.
    EXPECT_EQ(row, t.size());
    EXPECT_GT(t.size(), 2u);
    Orv_tools_sets_free(sets);
    Orv_tools_library_free(library);

    // The darker the twilight, the fewer the parts seen.
    const CommandRun nautical = run(window + "--passes --visible --observer=48.85,2.35,35 \"" +
                                    k_catalogue + "\"");
    const CommandRun astronomical = run(window + "--passes --visible=astronomical "
                                        "--observer=48.85,2.35,35 \"" + k_catalogue + "\"");
    ASSERT_EQ(nautical.exit_status, 0);
    ASSERT_EQ(astronomical.exit_status, 0);
    // Both tables count one header row, so comparing sizes compares numbers of parts. Equal counts
    // are allowed, as a darker limit need not remove a part.
    EXPECT_LE(csv_rows(nautical.out).size(), t.size());
    EXPECT_LE(csv_rows(astronomical.out).size(), csv_rows(nautical.out).size());
}

TEST(SunCommand, OptionsThatCannotGoTogether)
{
    const std::string file = " \"" + k_catalogue + "\"";
    // Each message is a fragment searched for in stderr, so wording around it may change freely.
    // The nan case matters because nan <= 0 is false: a test for values at or below zero would let
    // it through.
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--sun", "need --observer"},
        {"--frequency 1e9", "need --observer"},
        {"--observer=0,0,0 --frequency 0", "--frequency 0: expected a frequency in Hz above 0"},
        {"--observer=0,0,0 --frequency nan", "expected a frequency"},
        {"--observer=0,0,0 --sun=apparent", "--sun=apparent: expected geometric or refracted"},
        {"--visible", "--visible applies to --passes only"},
        {"--passes --observer=0,0,0 --visible=dusk", "expected civil, nautical or astronomical"},
        {"--passes --observer=0,0,0 --illumination", "its rows have an illumination column"},
        {"--passes --observer=0,0,0 --sun", "do not apply"},
        {"--format oem --illumination", "--illumination do not apply"},
        {"--format svg --illumination", "--sun and --frequency do not apply"},
        {"--format svg --passes --observer=0,0,0 --visible", "--visible, --illumination"},
        {"--format svg --observer=0,0,0 --frequency 1e9", "draws ground tracks or sky charts"},
        {"--conjunctions --illumination", "--passes and --illumination do not apply"},
    };
    // A refused command must exit with 2 and leave stdout empty, so the options have to be checked
    // before any row is written.
    for (const auto& c : cases) {
        const CommandRun r = run(std::string(c.args) + file);
        EXPECT_EQ(r.exit_status, 2) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.args;
    }
    const CommandRun help = run("--help");
    for (const char* option : {"--visible[=T]", "--illumination", "--sun[=M]", "--frequency HZ"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

}  // namespace
