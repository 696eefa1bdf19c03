// Host-level tests of the orv-tle command: it is run as a program on small
// element files, and its rows are checked against direct calls of the
// library (loaded by file name, called by address).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_run.h"
#include "orv_library.h"


namespace {

// Checks the command from outside: each test but the first runs it on a file, or on arguments
// alone, and judges its exit status, standard error and standard output. Rows are found by
// position, so the tests share two assumptions: cells follow the column order of this header, and
// rows run set by set in file order, each set by rising time. The model tests compute the same
// points through propagate and compare cell by cell. The parameterised tests take their cases from
// tables further down, where each expected text belongs to one exact input.
const std::string k_header =
    "catalog,name,minutes,utc,x,y,z,vx,vy,vz,a,e,i,argp,raan,m,status,status_text";

// The low orbit of the bundled catalogue, and variants of it written with
// their own checksums.
const char* const k_leo1 = "1 90001U 26001A   26355.25000000  .00002182  00000-0  10270-3 0  9993";
// Both lines are 69 characters long with the checksum digit last. Cases below derive from them by
// changing single columns, so an edit here shifts the sums and columns that the expected messages
// quote.
const char* const k_leo2 = "2 90001  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391 12345";

// Data rows of a CSV output, each split into its 18 cells.
std::vector<std::vector<std::string>> rows_of(const std::string& out)
{
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string> lines = lines_of(out);
    // Starts at 1 to skip the header line; output with no lines at all gives no rows.
    for (std::size_t k = 1; k < lines.size(); ++k) rows.push_back(split(lines[k], ','));
    return rows;
}

// One element set as written in a file, in its own units.
struct Written {
    long catalog;
    const char* name;
    double epoch;  // days since 1950 January 1, 0 h
    double ecc, incl_deg, raan_deg, argp_deg, m_deg, revs_per_day, bstar;
};

// examples/catalogue.tle, read by eye: 26355.25 is 2026 December 21, 6 h,
// 28113.25 days after 1950 January 1, 0 h.
const Written k_catalogue[] = {
    {90001, "ORV-LEO 1", 28113.25, 0.0006703, 51.6416, 247.4627, 130.5360, 325.0288, 15.72125391,
     0.10270e-3},
    {90002, "ORV-DECAY 2", 28113.25, 0.0185, 65.1, 120.25, 45.0, 315.0, 16.05, 0.5e-2},
    {90003, "ORV-HEO 3", 28113.25, 0.7, 63.4, 300.0, 270.0, 10.0, 2.006, 0.2e-4},
    {90004, "ORV-GEO 4", 28113.25, 0.0002, 0.05, 95.0, 180.0, 270.0, 1.00272, 0.0},
};

struct Direct {
    std::vector<double> pos, vel, el;
    std::vector<int32_t> status;
};

// Computes the reference states for one set. Angles go from degrees to radians and mean motion
// from revolutions per day to radians per second, so 15.72125391 becomes about 0.0011433. Times
// are seconds from the epoch, whereas the command's grid is in minutes.
Direct propagate(const Written& w, const std::vector<double>& seconds, int32_t gravity,
                 int32_t mode)
{
    const double deg = std::acos(-1.0) / 180.0;
    const double incl = w.incl_deg * deg, raan = w.raan_deg * deg, argp = w.argp_deg * deg,
                 m = w.m_deg * deg, n = w.revs_per_day * 2.0 * std::acos(-1.0) / 86400.0;
    const int32_t init_mode = 1, count = static_cast<int32_t>(seconds.size());
    Direct d;
    // The library writes into these arrays, so they need their full size before the call: three
    // values per point for position and velocity, six for elements. Point k starts at 3k or 6k.
    d.pos.assign(3 * seconds.size(), 0.0);
    d.vel.assign(3 * seconds.size(), 0.0);
    d.el.assign(6 * seconds.size(), 0.0);
    // The odd starting values here and in status below match no expected code, so an output that
    // the call leaves unwritten shows up as a failure.
    d.status.assign(seconds.size(), 12345);
    int32_t status = 99;
    // Every argument goes by address. The argument of perigee comes before the node here, the
    // reverse of the order in Written; swapping them would still compile and give wrong states.
    orv_library().sgp4(&init_mode, &w.epoch, &w.ecc, &incl, &argp, &raan, &m, &n, &w.bstar,
                       &gravity, &mode, seconds.data(), &count, d.pos.data(), d.vel.data(),
                       d.el.data(), d.status.data(), &status);
    EXPECT_EQ(status, 0);
    return d;
}

// Relative agreement: the command and the test convert the written values
// independently, which may differ in the last bits.
void expect_close(const std::string& cell, double expected, const std::string& what)
{
    // An empty cell would read as 0 and could pass for a value near zero, so it is refused first.
    // The assertion leaves only this helper; the calling test goes on to its next cell.
    ASSERT_FALSE(cell.empty()) << what;
    const double got = std::strtod(cell.c_str(), nullptr);
    // The relative part covers large values, the absolute part values at or near zero: 7000 may
    // differ by about 7.001e-6, and 0 by 1e-9.
    EXPECT_NEAR(got, expected, 1e-9 * std::fabs(expected) + 1e-9) << what;
}

// Gives the wording expected in the status_text column. A code without a wording here, such as 5,
// gives "?", so a new code needs its text added before rows that carry it can match.
std::string status_words(int32_t status)
{
    switch (status) {
    case 0: return "success";
    case 1: return "mean eccentricity out of range";
    case 2: return "mean motion not positive";
    case 3: return "perturbed eccentricity out of range";
    case 4: return "semi-latus rectum negative";
    case 6: return "decayed";
    case -999: return "osculating elements not defined";
    }
    return "?";
}

std::string examples_catalogue() { return std::string(ORV_TLE_EXAMPLES) + "/catalogue.tle"; }

TEST(OrvTleCommand, LibraryLoads)
{
    ASSERT_NE(orv_library().sgp4, nullptr);
}

// The options and the two codes must name the same model, since args goes to the command and the
// codes go to the direct library call.
struct ModelOption {
    const char* args;
    int32_t gravity, mode;
};

class BundledCatalogue : public ::testing::TestWithParam<ModelOption> {};

TEST_P(BundledCatalogue, RowsMatchDirectLibraryCalls)
{
    const ModelOption& p = GetParam();
    const CommandRun r = run(std::string(p.args) + " \"" + examples_catalogue() + "\"");
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(lines_of(r.out).at(0), k_header);
    const auto rows = rows_of(r.out);
    // Four sets of 25 points make 100 rows. The fatal assertion matters because the loop below
    // indexes rows without a further check.
    ASSERT_EQ(rows.size(), 4u * 25u);  // default grid 0, 60, ..., 1440 minutes

    std::vector<double> seconds;
    // Hourly points in seconds, equal to the command's default 60-minute step: k = 24 is 86400 s,
    // or minute 1440.
    for (int k = 0; k <= 24; ++k) seconds.push_back(k * 3600.0);
    int failing_points = 0;
    for (std::size_t s = 0; s < 4; ++s) {
        const Written& w = k_catalogue[s];
        const Direct d = propagate(w, seconds, p.gravity, p.mode);
        for (std::size_t k = 0; k < seconds.size(); ++k) {
            // Set s starts at row 25s, so point 3 of the third set (s = 2) is row 53, at minute
            // 180.
            const auto& row = rows[s * 25 + k];
            const std::string what = std::string(w.name) + " point " + std::to_string(k);
            ASSERT_EQ(row.size(), 18u) << what;
            EXPECT_EQ(row[0], std::to_string(w.catalog)) << what;
            EXPECT_EQ(row[1], w.name) << what;
            EXPECT_EQ(std::strtod(row[2].c_str(), nullptr), 60.0 * k) << what;
            EXPECT_EQ(row[16], std::to_string(d.status[k])) << what;
            // Codes 1 to 4 leave no state, so cells 4 to 15, from x to m, must be empty while the
            // time and status cells stay filled. Other codes, 6 among them, still have their
            // numbers compared.
            if (d.status[k] >= 1 && d.status[k] <= 4) {
                ++failing_points;
                for (int c = 4; c < 16; ++c) EXPECT_EQ(row[c], "") << what << " cell " << c;
                EXPECT_EQ(row[17], status_words(d.status[k])) << what;
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                expect_close(row[4 + c], d.pos[3 * k + c], what + " position");
                expect_close(row[7 + c], d.vel[3 * k + c], what + " velocity");
            }
            // Cells 10 to 15 are a, e, i, argp, raan and m, in the order in which the library
            // returns its six elements.
            for (int c = 0; c < 6; ++c) expect_close(row[10 + c], d.el[6 * k + c], what + " elements");
            EXPECT_EQ(row[17], status_words(d.status[k])) << what;
        }
    }
    // The decaying set leaves the model's range within the day.
    EXPECT_GT(failing_points, 0);
    // Rows 0 to 24 belong to the first set, whose epoch is at 6 h. Row 18 is 18 hours later and
    // checks the change of date at midnight.
    EXPECT_EQ(rows[0][3], "2026-12-21T06:00:00.000Z");
    EXPECT_EQ(rows[18][3], "2026-12-22T00:00:00.000Z");
    EXPECT_EQ(rows[24][3], "2026-12-22T06:00:00.000Z");
}

// The empty option string pins the defaults to gravity code 72 and mode code 1. The other two
// cases also cover both spellings of an option, with a space and with an equals sign.
INSTANTIATE_TEST_SUITE_P(Models, BundledCatalogue,
                         ::testing::Values(ModelOption{"", 72, 1},
                                           ModelOption{"--gravity wgs84 --mode a", 84, 0},
                                           ModelOption{"--gravity=wgs72old", 721, 1}));

// A malformed element set, then a good one.
struct Malformed {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* label;
    std::string content;   // the malformed part
    // Starts with the line number within the file; the test puts the path and a colon in front.
    const char* message;   // expected on standard error
};

const std::string k_good = std::string("GOOD\n") + k_leo1 + "\n" + k_leo2 + "\n";

// Both tests below run on every case of the table, once with the default handling and once with
// --strict.
class Validation : public ::testing::TestWithParam<Malformed> {};

// By default the malformed set is reported, the good one still propagated,
// and the exit status is 1.
TEST_P(Validation, ReportsTheSetAndGoesOn)
{
    const Malformed& p = GetParam();
    const std::string path = write_file("bad.tle", p.content + k_good);
    const CommandRun r = run("--stop 60 \"" + path + "\"");
    EXPECT_EQ(r.exit_status, 1);
    const std::vector<std::string> messages = lines_of(r.err);
    // Exactly one message: the reader must find its place again at the GOOD name line, without
    // reporting leftovers of the bad set as further errors.
    ASSERT_EQ(messages.size(), 1u) << r.err;
    EXPECT_EQ(messages[0], path + ":" + p.message);
    const auto rows = rows_of(r.out);
    // With --stop 60 and the default step, the good set gives two points, at 0 and 60 minutes.
    ASSERT_EQ(rows.size(), 2u) << r.out;
    EXPECT_EQ(rows[0][1], "GOOD");
    EXPECT_EQ(rows[1][16], "0");
}

// --strict stops at the first rejected set: nothing after it is written.
TEST_P(Validation, StrictStopsAtTheFirst)
{
    const Malformed& p = GetParam();
    const std::string path = write_file("bad.tle", p.content + k_good);
    const CommandRun r = run("--strict --stop 60 \"" + path + "\"");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
    // The malformed set comes first in the file, so the good one is never reached; the header is
    // still written.
    EXPECT_EQ(r.out, k_header + "\n");
}

// Overwrites characters from a column counted from 1, as in the messages, and keeps the line's
// length. The checksum digit is not recomputed: with(k_leo2, 60, "4") turns a 5 into a 4, so the
// line sums to 4 while its last digit stays 5.
std::string with(const std::string& line, std::size_t column, const std::string& text)
{
    std::string s = line;
    s.replace(column - 1, text.size(), text);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, Validation,
    ::testing::Values(
        Malformed{"long_line", "X\n" + std::string(k_leo1) + "7\n" + k_leo2 + "\n",
                  "2: line length: 70 characters, expected 69"},
        Malformed{"short_line", "X\n" + std::string(k_leo1) + "\n" + std::string(k_leo2).substr(0, 60) + "\n",
                  "3: line length: 60 characters, expected 69"},
        Malformed{"line_number_2", "X\n" + std::string(k_leo1) + "\n" + with(k_leo2, 1, "3") + "\n",
                  "3: line number: expected 2, found '3'"},
        Malformed{"line_number_1", "X\n" + with(k_leo1, 1, "3") + "\n" + k_leo2 + "\n",
                  "2: line number: expected 1 after the name line, found '3'"},
        Malformed{"line_number_1_two_line_form", with(k_leo1, 1, "3") + "\n" + k_leo2 + "\n",
                  "1: line number: expected 1, found '3'"},
        Malformed{"checksum", "X\n" + with(k_leo1, 69, "4") + "\n" + k_leo2 + "\n",
                  "2: checksum (column 69): the line sums to 3, column 69 holds 4"},
        Malformed{"checksum_line_2", "X\n" + std::string(k_leo1) + "\n" + with(k_leo2, 60, "4") + "\n",
                  "3: checksum (column 69): the line sums to 4, column 69 holds 5"},
        Malformed{"catalogue_numbers_differ",
                  "X\n" + std::string(k_leo1) + "\n" +
                      "2 90005  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391 12349\n",
                  "3: catalogue number: 90001 on line 1, 90005 on line 2"},
        Malformed{"bstar_not_a_number",
                  "X\n1 90001U 26001A   26355.25000000  .00002182  00000-0  1x270-3 0  9993\n" +
                      std::string(k_leo2) + "\n",
                  "2: B* (columns 54-61): ' 1x270-3' is not a number"},
        Malformed{"eccentricity_not_a_number",
                  "X\n" + std::string(k_leo1) +
                      "\n2 90001  51.6416 247.4627 0006a03 130.5360 325.0288 15.72125391 12348\n",
                  "3: eccentricity (columns 27-33): '0006a03' is not a number"},
        Malformed{"mean_motion_not_a_number",
                  "X\n" + std::string(k_leo1) +
                      "\n2 90001  51.6416 247.4627 0006703 130.5360 325.0288 15.72l25391 12344\n",
                  "3: mean motion (columns 53-63): '15.72l25391' is not a number"},
        Malformed{"day_not_in_year",
                  "X\n1 90001U 26001A   25366.00000000  .00002182  00000-0  10270-3 0  9997\n" +
                      std::string(k_leo2) + "\n",
                  "2: epoch day (columns 21-32): day 366 is not in year 2025"},
        Malformed{"line_2_without_line_1", std::string(k_leo2) + "\n",
                  "1: line number: expected 1, found 2 (a line 2 without its line 1)"}),
    [](const ::testing::TestParamInfo<Malformed>& info) { return std::string(info.param.label); });

TEST(OrvTleCommand, MissingSecondLineAtTheEnd)
{
    const std::string path = write_file("end.tle", k_good + "LAST\n" + k_leo1 + "\n");
    const CommandRun r = run("--stop 0 \"" + path + "\"");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.err, path + ":6: line 2: missing at the end of the input\n");
    EXPECT_EQ(rows_of(r.out).size(), 1u);
}

// Any bytes at all: reported, never a crash; blank lines, CR LF line ends
// and lines as long as the bound (4096 bytes) are accepted.
TEST(OrvTleCommand, SurvivesArbitraryInput)
{
    std::string junk;
    // A fixed formula rather than random bytes, so that a failure can be repeated.
    for (int k = 0; k < 5000; ++k) junk += static_cast<char>((k * 7919 + k / 13) % 256);
    // Adds a line of exactly 4096 bytes and two stubs that look like the starts of element lines.
    // None of them may swallow the good set that follows.
    junk += "\n" + std::string(4096, '1') + "\n2 \n1 \n\n";
    const std::string path = write_file("junk.tle", junk + "\r\n\r\n" + "GOOD\r\n" + k_leo1 +
                                                       "\r\n" + k_leo2 + "\r\n");
    const CommandRun r = run("--stop 0 \"" + path + "\"");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_NE(r.err, "");
    const auto rows = rows_of(r.out);
    ASSERT_EQ(rows.size(), 1u) << r.out;
    // A carriage return left on the name line would make this cell differ from GOOD.
    EXPECT_EQ(rows[0][1], "GOOD");
    EXPECT_EQ(rows[0][16], "0");
}

// A file without sets is not an error: the exit status is 0 and standard error stays empty.
TEST(OrvTleCommand, EmptyInputGivesTheHeaderOnly)
{
    const CommandRun r = run("--stop 0 \"" + write_file("empty.tle", "") + "\"");
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.out, k_header + "\n");
    EXPECT_EQ(r.err, "");
}

// Two-line and three-line forms, a "0 " name prefix, and the five-character
// catalogue numbers with a leading letter.
TEST(OrvTleCommand, FormsAndCatalogueNumbers)
{
    const std::string content =
        std::string(k_leo1) + "\n" + k_leo2 + "\n" +
        "0 ZERO PREFIX\n" + k_leo1 + "\n" + k_leo2 + "\n" +
        "ALPHA FIRST\n"
        "1 A0000U 26001A   26355.25000000  .00002182  00000-0  10270-3 0  9993\n"
        "2 A0000  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391 12345\n"
        "1 Z9999U 26001A   26355.25000000  .00002182  00000-0  10270-3 0  9999\n"
        "2 Z9999  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391 12341\n"
        "NAME, WITH \"QUOTES\"\n" + k_leo1 + "\n" + k_leo2 + "\n";
    const CommandRun r = run("--stop 0 \"" + write_file("forms.tle", content) + "\"");
    ASSERT_EQ(r.exit_status, 0) << r.err;
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 6u);
    // Cuts the raw line before its minutes cell, 0, and the start of the date. What remains is the
    // number and the name, even when a quoted name holds a comma of its own.
    const auto first_cells = [&](std::size_t k) {
        return lines[k].substr(0, lines[k].find(",0,2026-"));
    };
    EXPECT_EQ(first_cells(1), "90001,");
    EXPECT_EQ(first_cells(2), "90001,ZERO PREFIX");
    EXPECT_EQ(first_cells(3), "100000,ALPHA FIRST");
    EXPECT_EQ(first_cells(4), "339999,");
    EXPECT_EQ(first_cells(5), "90001,\"NAME, WITH \"\"QUOTES\"\"\"");
    // Same elements, same state, whatever the form.
    for (std::size_t k = 2; k <= 5; ++k)
        EXPECT_EQ(lines[k].substr(lines[k].find(",0,2026-")), lines[1].substr(lines[1].find(",0,2026-")));
}

// Two-digit years: 57 to 99 are 19xx, 00 to 56 are 20xx; the day of year
// counts from 1 with its fraction.
struct EpochCase {
    const char* line1;
    const char* utc;
};

class EpochYears : public ::testing::TestWithParam<EpochCase> {};

// The second line stays the same in every case, so each line1 must keep catalogue number 90001 and
// carry its own valid checksum.
TEST_P(EpochYears, UtcOfTheEpoch)
{
    const std::string path =
        write_file("epoch.tle", std::string(GetParam().line1) + "\n" + k_leo2 + "\n");
    const CommandRun r = run("--stop 0 \"" + path + "\"");
    ASSERT_EQ(r.exit_status, 0) << r.err;
    const auto rows = rows_of(r.out);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][3], GetParam().utc);
}

// The cases sit at the edges of the rules: 57 is the first year of the 1900s and 56 the last of
// the 2000s. Day 366.5 of leap year 2056 is December 31 at 12 h, and day 60.75 of 2000 is February
// 29 at 18 h.
INSTANTIATE_TEST_SUITE_P(
    Years, EpochYears,
    ::testing::Values(
        EpochCase{"1 90001U 26001A   57001.00000000  .00002182  00000-0  10270-3 0  9998",
                  "1957-01-01T00:00:00.000Z"},
        EpochCase{"1 90001U 26001A   56366.50000000  .00002182  00000-0  10270-3 0  9996",
                  "2056-12-31T12:00:00.000Z"},
        EpochCase{"1 90001U 26001A   00060.75000000  .00002182  00000-0  10270-3 0  9993",
                  "2000-02-29T18:00:00.000Z"},
        EpochCase{"1 90001U 26001A   99365.00000000  .00002182  00000-0  10270-3 0  9997",
                  "1999-12-31T00:00:00.000Z"}));

// A UTC grid gives the states of the equivalent grid in minutes, and the
// same absolute times for sets of different epochs.
TEST(OrvTleCommand, UtcGridEqualsMinutesGrid)
{
    const std::string path = write_file("one.tle", std::string(k_leo1) + "\n" + k_leo2 + "\n");
    // The epoch is at 6 h, so minutes 60 to 180 are 7 h to 9 h UTC, and 8 h at offset +01:00 is
    // again 7 h. A step of 30 gives five points and, with the header, six lines.
    const CommandRun minutes = run("--start 60 --stop 180 --step 30 \"" + path + "\"");
    const CommandRun utc = run("--start 2026-12-21T07:00:00Z --stop 2026-12-21T09:00:00Z --step PT30M \"" +
                        path + "\"");
    const CommandRun offset = run("--start 2026-12-21T08:00:00+01:00 --stop 2026-12-21T09:00:00Z "
                           "--step 30 \"" + path + "\"");
    ASSERT_EQ(minutes.exit_status, 0) << minutes.err;
    ASSERT_EQ(utc.exit_status, 0) << utc.err;
    ASSERT_EQ(lines_of(minutes.out).size(), 6u);
    // Both grids hand the library the same times, so the rows are identical.
    EXPECT_EQ(utc.out, minutes.out);
    EXPECT_EQ(offset.out, minutes.out);
    EXPECT_EQ(rows_of(utc.out)[4][3], "2026-12-21T09:00:00.000Z");

    const std::string later =
        "1 90001U 26001A   26355.50000000  .00002182  00000-0  10270-3 0  9991\n" +
        std::string(k_leo2) + "\n";
    const std::string both = write_file("two.tle", std::string(k_leo1) + "\n" + k_leo2 + "\n" + later);
    // Equal start and stop give one point per set. The second epoch, day 355.5, is at 12 h, the
    // very time asked for.
    const CommandRun r = run("--start 2026-12-21T12:00:00Z --stop 2026-12-21T12:00:00Z \"" + both + "\"");
    ASSERT_EQ(r.exit_status, 0) << r.err;
    const auto rows = rows_of(r.out);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][2], "360");  // 6 h after an epoch at 6 h
    EXPECT_EQ(rows[1][2], "0");    // the epoch of the second set
    EXPECT_EQ(rows[0][3], rows[1][3]);
}

// Counts objects by their opening key rather than parsing the JSON; four sets of 25 points make
// 100. Each search resumes one character after the last match so that it moves on.
TEST(OrvTleCommand, JsonHasOneObjectPerPoint)
{
    const CommandRun r = run("--format json \"" + examples_catalogue() + "\"");
    ASSERT_EQ(r.exit_status, 0) << r.err;
    // The check of the last two characters below needs at least this length.
    ASSERT_GE(r.out.size(), 2u);
    EXPECT_EQ(r.out.front(), '[');
    EXPECT_EQ(r.out.substr(r.out.size() - 2), "]\n");
    std::size_t objects = 0, nulls = 0;
    for (std::size_t p = r.out.find("{\"catalog\":"); p != std::string::npos;
         p = r.out.find("{\"catalog\":", p + 1))
        ++objects;
    for (std::size_t p = r.out.find("\"x\":null"); p != std::string::npos; p = r.out.find("\"x\":null", p + 1))
        ++nulls;
    EXPECT_EQ(objects, 100u);
    EXPECT_GT(nulls, 0u);  // the decayed points have no state
    EXPECT_NE(r.out.find("{\"catalog\":90001,\"name\":\"ORV-LEO 1\",\"minutes\":0,"
                         "\"utc\":\"2026-12-21T06:00:00.000Z\",\"x\":"),
              std::string::npos);
}

TEST(OrvTleCommand, HelpAndUsageErrors)
{
    const CommandRun help = run("--help");
    EXPECT_EQ(help.exit_status, 0);
    // Besides the options, the help must show two defaults in brackets, wgs72 and 1440.
    for (const char* option : {"--start", "--stop", "--step", "--gravity", "--mode", "--format",
                               "--strict", "--library", "[wgs72]", "[1440]", "Example:"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    // Each of these ends with status 2 and a reason on standard error, unlike a rejected element
    // set, which gives 1. Among them are a step of 0, a stop before the start, month 13, and a UTC
    // start with a stop in minutes.
    for (const char* args : {"--gravity wgs73", "--mode x", "--format xml", "--step 0",
                             "--start 10 --stop 5", "--start 2026-13-01T00:00:00Z",
                             "--start 2026-12-21T06:00:00Z --stop 100", "--no-such-option",
                             "--library /nonexistent/libOrv_tle.so", "/nonexistent/file.tle"}) {
        const CommandRun r = run(args);
        EXPECT_EQ(r.exit_status, 2) << args;
        EXPECT_NE(r.err, "") << args;
    }
}

}  // namespace
