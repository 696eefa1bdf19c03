// Tests of the host library's by-address forms of epochs, UTC instants and
// passes (include/orv_tle_geometry.h): Orv_tools_read_epochs against
// Orv_tools_sets_epochs, the date-time lines against Orv_tools_parse_utc
// and Orv_tools_format_utc, Orv_tools_passes_split_epoch against
// Orv_tools_passes and Orv_tools_find_passes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bits.h"
#include "orv_tle_geometry.h"
#include "orv_tle_tools.h"

namespace {

// A low orbit whose epoch fraction, 0.12345678, is no double: its sum
// with the day rounds, so that the split as read differs from the one
// taken from the sum. Then a geostationary set.
const char* const k_split_epochs =
    "ORV-LEO 5\n"
    "1 90005U 26005A   26355.12345678  .00002182  00000-0  10270-3 0  9990\n"
    "2 90005  97.6416 247.4627 0006703 130.5360 325.0288 15.22125391 12344\n"
    "ORV-GEO 6\n"
    "1 90006U 26006A   26355.50000000 -.00000150  00000-0  00000-0 0  9969\n"
    "2 90006   0.0500  95.0000 0002000 180.0000 270.0000  1.00272000  3214\n";

// Fills the output arrays before each call. None of the days or seconds these tests expect equals
// it, so finding it afterwards shows that the call left the array alone.
constexpr double k_marker = -12345.0;
constexpr double k_pi = 3.14159265358979323846;

// Files of the running test, named after it: CTest runs tests in parallel.
std::string write_file(const std::string& name, const char* text)
{
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string prefix = std::string(t->test_suite_name()) + "." + t->name();
    // Value-parameterized tests carry a '/' in their names, which would turn the file name into a
    // path through directories that do not exist.
    for (char& c : prefix)
        if (c == '/') c = '_';
    const std::string path = std::string(ORV_TLE_TEST_TMP) + "/" + prefix + "." + name;
    // The unnamed stream is destroyed at the end of this statement, so the text is flushed and the
    // file closed before the caller reads it. Binary mode keeps the line ends as written.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

struct Epochs {
    // Starting at -7 makes an output that the call never sets show up in the comparisons.
    int32_t count = -7, status = -7;
    std::vector<double> day, fraction;
    std::string message;
};

Epochs read_epochs(const std::string& path, int32_t capacity)
{
    Epochs e;
    // At least one element even for a capacity of 0, so that a test can look at day[0] after any
    // call. The callee still gets the capacity as asked.
    e.day.assign(static_cast<size_t>(capacity > 0 ? capacity : 1), k_marker);
    e.fraction = e.day;
    const int32_t format = ORV_TOOLS_FORMAT_AUTO, strict = 0;
    char message[512];
    const int32_t message_size = sizeof message;
    Orv_tools_read_epochs(path.c_str(), &format, &strict, &capacity, &e.count, e.day.data(),
                          e.fraction.data(), &e.status, message, &message_size);
    // The buffer is not initialized, so this copy relies on the call leaving a terminated string
    // on success too. The tests expect an empty one then.
    e.message = message;
    return e;
}

TEST(ByAddressEpochs, EpochsAreThoseOfTheHandleForms)
{
    // The second file has a fraction that changes when it is added to its day and taken out again,
    // so a reader that went through the sum would fail the bit comparison below.
    const std::string paths[] = {ORV_TLE_EXAMPLES "/catalogue.tle",
                                 write_file("by_address_split.tle", k_split_epochs)};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Orv_tools_sets* sets = nullptr;
        ASSERT_EQ(Orv_tools_read_file(path.c_str(), ORV_TOOLS_FORMAT_AUTO, 0, &sets, nullptr, 0),
                  ORV_TOOLS_OK);
        const int64_t n = Orv_tools_sets_count(sets);
        std::vector<int64_t> day(static_cast<size_t>(n));
        std::vector<double> fraction(static_cast<size_t>(n));
        Orv_tools_sets_epochs(sets, day.data(), fraction.data());
        Orv_tools_sets_free(sets);

        // The capacity is exactly the number of sets: just enough room has to be accepted.
        const Epochs e = read_epochs(path, static_cast<int32_t>(n));
        EXPECT_EQ(e.status, ORV_TOOLS_OK);
        EXPECT_EQ(e.message, "");
        // Fatal, because the loop below is only meaningful when all n elements were written.
        ASSERT_EQ(e.count, n);
        for (int64_t k = 0; k < n; ++k) {
            EXPECT_EQ(e.day[k], static_cast<double>(day[k])) << "set " << k;
            EXPECT_EQ(bits(e.fraction[k]), bits(fraction[k])) << "set " << k;
        }
    }
}

TEST(ByAddressEpochs, SplitAsReadIsNotTheSplitOfTheSum)
{
    const std::string path = write_file("by_address_split_sum.tle", k_split_epochs);
    const Epochs e = read_epochs(path, 2);
    ASSERT_EQ(e.status, ORV_TOOLS_OK);
    // 2026 day 355 is 28113 days after 1950 January 1 (day 0).
    EXPECT_EQ(e.day[0], 28113.0);
    EXPECT_EQ(e.fraction[0], 0.12345678);
    // Near 28113 doubles are 2^-38 apart, about 3.6e-12, while near 0.123 they are 2^-56 apart.
    // Adding the day therefore rounds away the low bits of the fraction, and subtracting it does
    // not bring them back.
    EXPECT_NE(e.fraction[0], (e.day[0] + e.fraction[0]) - e.day[0]);
}

TEST(ByAddressEpochs, TooLittleRoomOrNoFileWritesNothingButTheMessage)
{
    const Epochs small = read_epochs(ORV_TLE_EXAMPLES "/catalogue.tle", 3);
    EXPECT_EQ(small.status, ORV_TOOLS_FAILED);
    EXPECT_EQ(small.count, 0);
    // Three of the four sets would fit, yet none is stored: too little room fails the call as a
    // whole instead of giving a partial list.
    EXPECT_EQ(small.day[0], k_marker);
    EXPECT_EQ(small.message, ORV_TLE_EXAMPLES "/catalogue.tle: 4 element sets, room for 3");

    const Epochs none = read_epochs("/nonexistent/catalogue.tle", 4);
    EXPECT_EQ(none.status, ORV_TOOLS_FAILED);
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.day[0], k_marker);
    EXPECT_NE(none.message.find("/nonexistent/catalogue.tle"), std::string::npos);
}

struct Parsed {
    // On success line is 0. On failure it is the number, counted from 1, of the first line that is
    // wrong, missing or in excess.
    int32_t line = -7, status = -7;
    std::vector<double> day, second;
};

Parsed parse_lines(const char* text, int32_t count)
{
    Parsed p;
    p.day.assign(static_cast<size_t>(count > 0 ? count : 1), k_marker);
    p.second = p.day;
    Orv_tools_parse_utc_lines(text, &count, p.day.data(), p.second.data(), &p.line, &p.status);
    return p;
}

TEST(ByAddressUtc, LinesParseAsOrvToolsParseUtc)
{
    const char* const texts[] = {"2026-12-21T06:00:00Z", "2026-12-21T06:00:00.125+01:30",
                                 "1950-01-01", "2016-12-31T23:59:59.999Z", "1949-12-31T12:00"};
    std::string joined;
    // Newlines go between the lines and not after the last one, since a trailing newline counts as
    // the start of one more line and fails the parse.
    for (const char* t : texts) joined += (joined.empty() ? "" : "\n") + std::string(t);
    const Parsed p = parse_lines(joined.c_str(), 5);
    ASSERT_EQ(p.status, ORV_TOOLS_OK);
    EXPECT_EQ(p.line, 0);
    for (int k = 0; k < 5; ++k) {
        int64_t day = 0;
        double second = 0;
        ASSERT_EQ(Orv_tools_parse_utc(texts[k], &day, &second), ORV_TOOLS_OK) << texts[k];
        EXPECT_EQ(p.day[k], static_cast<double>(day)) << texts[k];
        EXPECT_EQ(bits(p.second[k]), bits(second)) << texts[k];
    }
    // Before 1950 the day is rounded down and the second still counts forward from midnight: noon
    // on 1949 December 31 is day -1, second 43200, not day 0 with a negative second.
    EXPECT_EQ(p.day[4], -1.0);
    EXPECT_EQ(p.second[4], 43200.0);
}

TEST(ByAddressUtc, FailingLinesAreNamedAndNothingIsWritten)
{
    struct Case {
        const char* text;
        int32_t count;
        int32_t line;
    };
    // In the last three cases an empty text has no valid first line when one is asked for, a
    // single line is one too many for a count of 0, and an hour of 24 is refused.
    const Case cases[] = {
        {"2026-12-21\n2026-13-01\n2026-12-22", 3, 2},  // a month beyond December
        {"2026-12-21\n2026-12-22", 3, 3},              // a line short
        {"2026-12-21\n2026-12-22", 1, 2},              // a line more
        {"2026-12-21\n", 1, 2},                        // a newline after the last
        {"", 1, 1},
        {"2026-12-21", 0, 1},
        {"2026-12-21T24:00", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\", count " + std::to_string(c.count));
        const Parsed p = parse_lines(c.text, c.count);
        EXPECT_EQ(p.status, ORV_TOOLS_FAILED);
        EXPECT_EQ(p.line, c.line);
        EXPECT_EQ(p.day[0], k_marker);
        EXPECT_EQ(p.second[0], k_marker);
    }
    // Empty text is right for a count of 0, although the same text fails for a count of 1 above.
    const Parsed empty = parse_lines("", 0);
    EXPECT_EQ(empty.status, ORV_TOOLS_OK);
    EXPECT_EQ(empty.line, 0);

    int32_t count = 1, line = -7, status = -7;
    // Null result arrays with a count of 1 must be reported through status.
    Orv_tools_parse_utc_lines("2026-12-21", &count, nullptr, nullptr, &line, &status);
    EXPECT_EQ(status, ORV_TOOLS_FAILED);
}

struct Formatted {
    int32_t status = -7;
    std::string text;
};

// Both vectors need the same length, as the count is taken from day alone. text_size is handed
// over as given, while the buffer itself never has less than one character.
Formatted format_lines(const std::vector<double>& day, const std::vector<double>& second,
                       int32_t text_size)
{
    Formatted f;
    // The fill holds no terminator, so an empty result proves that the call wrote one at the very
    // start. Without any terminator, strnlen stops at the buffer's end and the '#' characters show
    // in the text.
    std::vector<char> text(static_cast<size_t>(text_size > 0 ? text_size : 1), '#');
    const int32_t count = static_cast<int32_t>(day.size());
    Orv_tools_format_utc_lines(&count, day.data(), second.data(), text.data(), &text_size,
                               &f.status);
    f.text.assign(text.data(), strnlen(text.data(), text.size()));
    return f;
}

TEST(ByAddressUtc, LinesFormatAsOrvToolsFormatUtc)
{
    // Besides plain instants, these cover a second that rounds up to the next day, a day before
    // 1950, a second beyond 86400 and a day with a fraction.
    const std::vector<double> day = {28113, 28113, -1, 0, 28113.25};
    const std::vector<double> second = {21600.0, 86399.9996, 43200.0, 90000.5, 1.5};
    const Formatted f = format_lines(day, second, 5 * ORV_TOOLS_UTC_SIZE);
    ASSERT_EQ(f.status, ORV_TOOLS_OK);
    std::string expected;
    // Only the first four go through the single-instant form, which takes a whole day. The cast
    // would cut 28113.25 to 28113 and lose 0.25 * 86400 = 21600 s, the six hours in the line
    // written out below.
    for (int k = 0; k < 4; ++k) {
        char one[ORV_TOOLS_UTC_SIZE];
        ASSERT_EQ(Orv_tools_format_utc(static_cast<int64_t>(day[k]), second[k], one, sizeof one),
                  ORV_TOOLS_OK);
        expected += one + std::string("\n");
    }
    // A fraction of the day is carried into the second.
    expected += "2026-12-21T06:00:01.500Z";
    EXPECT_EQ(f.text, expected);
    // A line has 24 characters and a newline, so the second starts at offset 25. Its 86399.9996 s
    // round to 86400.000, which must carry into the date and not print as second 60.
    EXPECT_EQ(f.text.substr(25, 24), "2026-12-22T00:00:00.000Z") << "rounded to the millisecond";
}

TEST(ByAddressUtc, InstantsThatCannotBeFormattedFail)
{
    const double nan = std::nan("");
    struct Case {
        double day, second;
        int32_t text_size;
    };
    const Case cases[] = {{28113, nan, 2 * ORV_TOOLS_UTC_SIZE},
                          {nan, 0, 2 * ORV_TOOLS_UTC_SIZE},
                          {3e6, 0, 2 * ORV_TOOLS_UTC_SIZE},  // the year 10163
                          {28113, 0, 2 * ORV_TOOLS_UTC_SIZE - 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + ", " + std::to_string(c.second) + ", " +
                     std::to_string(c.text_size));
        // A valid instant comes first, so the empty text expected below shows that a failure on
        // the second line leaves nothing of the first. In the last case both instants are valid
        // and the buffer is one character short.
        const Formatted f = format_lines({0, c.day}, {0, c.second}, c.text_size);
        EXPECT_EQ(f.status, ORV_TOOLS_FAILED);
        EXPECT_EQ(f.text, "");
    }
    // The data pointers of empty vectors may be null, which a count of 0 has to allow. One
    // character is enough for the terminator.
    const Formatted none = format_lines({}, {}, 1);
    EXPECT_EQ(none.status, ORV_TOOLS_OK);
    EXPECT_EQ(none.text, "");
}

#if defined(ORV_TLE_WITH_ERFA)

// An observer at 45 deg N, 7 deg E, 300 m, and a day from 2026 December
// 21, 0 h UTC.
const double k_observer[3] = {45.0 * k_pi / 180.0, 7.0 * k_pi / 180.0, 300.0};
const double k_start[2] = {28113.0, 0.0};
const double k_stop[2] = {28114.0, 0.0};

// rows is flat, ORV_TOOLS_PASS_FIELDS doubles for each pass. found counts the passes in the
// window, which can be more than the rows that had room, and keeps its -7 when the call is
// refused.
struct Passes {
    int32_t found = -7, status = -7;
    std::vector<double> rows;
    std::string message;
};

// Orv_tools_passes_split_epoch, or Orv_tools_passes when `split` is null.
Passes passes_by_address(const double elements[8], const double* split, int32_t capacity,
                         const char* eop_path = "", double min_elevation = 0.0)
{
    Passes p;
    p.rows.assign(static_cast<size_t>(capacity > 0 ? capacity : 1) * ORV_TOOLS_PASS_FIELDS,
                  k_marker);
    // The same values as the direct Orv_tools_find_passes call in the first pass test; a
    // difference here would break its bit-for-bit comparison.
    const int32_t gravity = 72, mode = 1;
    char message[4096];
    const int32_t message_size = sizeof message;
    if (split != nullptr)
        Orv_tools_passes_split_epoch("", elements, split, &gravity, &mode, eop_path, k_observer,
                                     &min_elevation, k_start, k_stop, &capacity, &p.found,
                                     p.rows.data(), &p.status, message, &message_size);
    else
        Orv_tools_passes("", elements, &gravity, &mode, eop_path, k_observer, &min_elevation,
                         k_start, k_stop, &capacity, &p.found, p.rows.data(), &p.status, message,
                         &message_size);
    p.message = message;
    return p;
}

// Compares only the leading passes, so the arrays may differ in length, but each must hold at
// least `rows` passes.
void expect_same_rows(const std::vector<double>& a, const std::vector<double>& b, size_t rows)
{
    for (size_t k = 0; k < rows * ORV_TOOLS_PASS_FIELDS; ++k)
        EXPECT_EQ(bits(a[k]), bits(b[k])) << "pass " << k / ORV_TOOLS_PASS_FIELDS << ", field "
                                          << k % ORV_TOOLS_PASS_FIELDS;
}

class ByAddressPasses : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = write_file("by_address_passes.tle", k_split_epochs);
        ASSERT_EQ(Orv_tools_read_file(path_.c_str(), ORV_TOOLS_FORMAT_AUTO, 0, &sets_, nullptr, 0),
                  ORV_TOOLS_OK);
        // Two columns because the file holds two sets: the call fills each array with one value
        // per set, and column 0 is the low orbit.
        double v[8][2];  // each element of both sets
        Orv_tools_sets_elements(sets_, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        for (int k = 0; k < 8; ++k) elements_[k] = v[k][0];
        int64_t day[2];
        double fraction[2];
        Orv_tools_sets_epochs(sets_, day, fraction);
        split_[0] = static_cast<double>(day[0]);
        split_[1] = fraction[0];
    }
    void TearDown() override { Orv_tools_sets_free(sets_); }

    std::string path_;
    Orv_tools_sets* sets_ = nullptr;
    // Element 0 is the epoch as a single double, the day and fraction already summed and rounded.
    // split_ keeps the two parts that this sum cannot give back.
    double elements_[8] = {};  // of the first set, the low orbit
    double split_[2] = {};     // its epoch as read
};

TEST_F(ByAddressPasses, EpochAsReadGivesThePassesOfTheSetRead)
{
    Orv_tools_library* library = nullptr;
    ASSERT_EQ(Orv_tools_load("", &library, nullptr, 0), ORV_TOOLS_OK);
    std::vector<double> rows(32 * ORV_TOOLS_PASS_FIELDS);
    int64_t found = -7;
    ASSERT_EQ(Orv_tools_find_passes(library, sets_, 0, 72, 1, nullptr, k_observer, 0.0, 28113,
                                    k_start[1], 28114, k_stop[1], 32, rows.data(), &found,
                                    nullptr, 0),
              ORV_TOOLS_OK);
    Orv_tools_library_free(library);
    // Also keeps the comparison below from succeeding on an empty list.
    ASSERT_GE(found, 3) << "a sun-synchronous orbit passes a mid-latitude observer daily";

    const Passes p = passes_by_address(elements_, split_, 32);
    ASSERT_EQ(p.status, ORV_TOOLS_OK) << p.message;
    EXPECT_EQ(p.found, found);
    expect_same_rows(p.rows, rows, static_cast<size_t>(found));
}

TEST_F(ByAddressPasses, EpochSplitFromTheSumGivesThePassesOfOrvToolsPasses)
{
    // Taking the floor off is exact in floating point, so these two parts add up to precisely the
    // epoch in the elements.
    const double split[2] = {std::floor(elements_[0]), elements_[0] - std::floor(elements_[0])};
    ASSERT_NE(split[1], split_[1]) << "the fixture's fraction as read is not the sum's";
    const Passes by_numbers = passes_by_address(elements_, nullptr, 32);
    ASSERT_EQ(by_numbers.status, ORV_TOOLS_OK) << by_numbers.message;
    const Passes p = passes_by_address(elements_, split, 32);
    ASSERT_EQ(p.status, ORV_TOOLS_OK) << p.message;
    EXPECT_EQ(p.found, by_numbers.found);
    expect_same_rows(p.rows, by_numbers.rows, static_cast<size_t>(p.found));

    // The split as read moves the times since the epoch by some 1e-7 s:
    // the same passes, not the same bits.
    const Passes as_read = passes_by_address(elements_, split_, 32);
    ASSERT_EQ(as_read.found, p.found);
    size_t differing = 0;
    for (size_t k = 0; k < static_cast<size_t>(p.found) * ORV_TOOLS_PASS_FIELDS; ++k)
        if (bits(as_read.rows[k]) != bits(p.rows[k])) {
            ++differing;
            EXPECT_NEAR(as_read.rows[k], p.rows[k], 1e-3) << "field " << k;
        }
    // Some field has to change, or the split would have had no effect and the passes would have
    // come from the summed epoch.
    EXPECT_GT(differing, 0u);
}

TEST_F(ByAddressPasses, FewerRowsThanPassesGiveTheFirstAndTheCount)
{
    const Passes all = passes_by_address(elements_, split_, 32);
    ASSERT_EQ(all.status, ORV_TOOLS_OK) << all.message;
    const Passes two = passes_by_address(elements_, split_, 2);
    EXPECT_EQ(two.status, ORV_TOOLS_OK);
    EXPECT_EQ(two.found, all.found);
    expect_same_rows(two.rows, all.rows, 2);
    // A capacity of 0 is a plain query for the number of passes, which a caller can use to size
    // its array.
    const Passes none = passes_by_address(elements_, split_, 0);
    EXPECT_EQ(none.status, ORV_TOOLS_OK);
    EXPECT_EQ(none.found, all.found);
}

TEST_F(ByAddressPasses, RefusalsGiveTheirReason)
{
    struct Case {
        const char* what;
        double split_day, split_fraction;
        const char* eop_path;
        double min_elevation;
        const char* message;  // its start
    };
    // The third case still adds up to the epoch, as 28113.5 - 0.37654322 = 28113.12345678, so it
    // is refused for the form of its parts and not for their sum.
    const Case cases[] = {
        {"a day off", split_[0] + 1, split_[1], "", 0.0,
         "the epoch's day and fraction do not make up its epoch"},
        {"a fraction of 1", split_[0] - 1, 1.0, "", 0.0,
         "the epoch's day and fraction do not make up its epoch"},
        {"a day not whole", split_[0] + 0.5, split_[1] - 0.5, "", 0.0,
         "the epoch's day and fraction do not make up its epoch"},
        {"a day not finite", std::nan(""), 0.0, "", 0.0, "the window or the epoch is not a date"},
        {"no finals file", split_[0], split_[1], "/nonexistent/finals.all", 0.0,
         "/nonexistent/finals.all"},
        {"an elevation not finite", split_[0], split_[1], "", std::nan(""),
         "the minimum elevation is not finite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double split[2] = {c.split_day, c.split_fraction};
        const Passes p = passes_by_address(elements_, split, 4, c.eop_path, c.min_elevation);
        EXPECT_EQ(p.status, ORV_TOOLS_FAILED);
        // Unlike the count of Orv_tools_read_epochs, which a failure sets to 0, found is left
        // untouched by a refusal.
        EXPECT_EQ(p.found, -7);
        EXPECT_EQ(p.rows[0], k_marker);
        // rfind with position 0 can match only at the start, so this tests a prefix and leaves the
        // rest of the message free.
        EXPECT_EQ(p.message.rfind(c.message, 0), 0u) << p.message;
    }

    int32_t status = -7;
    // The split, the settings and the other outputs are all null; status alone is given, and it
    // must carry the failure with no message buffer to write to.
    Orv_tools_passes_split_epoch("", elements_, nullptr, nullptr, nullptr, "", k_observer,
                                 nullptr, k_start, k_stop, nullptr, nullptr, nullptr, &status,
                                 nullptr, nullptr);
    EXPECT_EQ(status, ORV_TOOLS_FAILED);
}

TEST_F(ByAddressPasses, LibraryThatCannotBeLoadedIsNamed)
{
    double passes[ORV_TOOLS_PASS_FIELDS];
    const int32_t gravity = 72, mode = 1, capacity = 1, message_size = 4096;
    const double min_elevation = 0.0;
    int32_t found = -7, status = -7;
    std::vector<char> message(static_cast<size_t>(message_size));
    // The first argument names the library to load, where the other tests pass an empty string.
    // The failure must come back through status and the message, with the path in it.
    Orv_tools_passes_split_epoch("/nonexistent/libOrv_tle.so", elements_, split_, &gravity,
                                 &mode, "", k_observer, &min_elevation, k_start, k_stop,
                                 &capacity, &found, passes, &status, message.data(),
                                 &message_size);
    EXPECT_EQ(status, ORV_TOOLS_FAILED);
    EXPECT_NE(std::string(message.data()).find("/nonexistent/libOrv_tle.so"), std::string::npos)
        << message.data();
}

#endif  // ORV_TLE_WITH_ERFA

}  // namespace
