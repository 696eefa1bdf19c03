// Tests of the host library's row formatting: the shortest decimal of a
// double against the C library's own conversions, the quoting of text
// cells, and whole rows in both formats.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "write/row_format.h"

namespace {

// The string is built from the start of the buffer and what the writer returns, so the text need
// not end in a null.
std::string shortest(double v)
{
    // The writer is passed no size, so the buffer has to have the length its header sets.
    char text[k_number_text_size];
    return std::string(text, write_shortest(v, text));
}

// printf's %g at 15, 16, then 17 digits, the first that reads back: the
// decimal a reader expects of a double.
std::string printf_shortest(double v)
{
    char text[40];
    // Fifteen digits are tried first because 17 are always enough to identify a finite double; if
    // neither 15 nor 16 reads back, the loop ends with the 17-digit text in place. 0.1 stops at
    // once, 1.0 / 3.0 needs 16.
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, v);
        if (std::strtod(text, nullptr) == v) break;
    }
    return text;
}

// Unlike ==, this tells -0.0 from 0.0, so a lost sign of zero counts as a difference.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct NumberCase {
    double value;
    const char* text;
};

class ShortestText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ShortestText, IsTheExpectedText)
{
    EXPECT_EQ(shortest(GetParam().value), GetParam().text);
}

// The fixed form from 1e-4 up to the exponent 14 (or up to the number of
// digits, when there are more), the exponent form with two digits at least
// beyond; the cases where to_chars alone would choose otherwise (0.0001,
// integers ending in zeros, exponents 15 and 16) are among them.
INSTANTIATE_TEST_SUITE_P(
    Layout, ShortestText,
    ::testing::Values(NumberCase{0.0, "0"}, NumberCase{-0.0, "-0"}, NumberCase{1440.0, "1440"},
                      NumberCase{0.1, "0.1"}, NumberCase{1.0 / 3.0, "0.3333333333333333"},
                      NumberCase{6778137.5, "6778137.5"}, NumberCase{0.0001, "0.0001"},
                      NumberCase{-0.0005, "-0.0005"}, NumberCase{0.00012345, "0.00012345"},
                      NumberCase{0.001, "0.001"}, NumberCase{1e-5, "1e-05"},
                      NumberCase{-1.2345e-7, "-1.2345e-07"}, NumberCase{100000.0, "100000"},
                      NumberCase{1e14, "100000000000000"}, NumberCase{1e15, "1e+15"},
                      NumberCase{1.5e16, "1.5e+16"},
                      NumberCase{1234567890123456.0, "1234567890123456"},
                      NumberCase{12345678901234568.0, "12345678901234568"},
                      NumberCase{1e22, "1e+22"}, NumberCase{1e100, "1e+100"},
                      NumberCase{-2.5e-300, "-2.5e-300"},
                      NumberCase{5e-324, "5e-324"},
                      NumberCase{std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
                      NumberCase{std::numeric_limits<double>::quiet_NaN(), "nan"},
                      NumberCase{-std::numeric_limits<double>::quiet_NaN(), "nan"},
                      NumberCase{std::numeric_limits<double>::infinity(), "inf"},
                      NumberCase{-std::numeric_limits<double>::infinity(), "-inf"}));

// Doubles of every exponent: each text reads back as the same bits, and is
// printf's text but for powers of two and subnormal numbers, where printf's
// rounding to 15 or 16 digits misses a shorter decimal (the text is then
// no longer than printf's).
TEST(WriteShortest, ReadsBackAndAgreesWithPrintf)
{
    // The fixed seed makes the engine give the same numbers in every run, so a failing value comes
    // up again with the same build.
    std::mt19937_64 random(20261221);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int compared = 0;
    for (int k = 0; k < 400000; ++k) {
        double v;
        // Even steps take raw 64-bit patterns, which spread over all exponents; odd steps take
        // magnitudes up to 1e19, nearer to those of real cells.
        if (k % 2 == 0) {
            const std::uint64_t bits = random();
            std::memcpy(&v, &bits, sizeof v);
            // Patterns with all exponent bits set, about one in 2048, are NaN or infinite; a NaN's
            // payload would not survive the trip through text.
            if (!std::isfinite(v)) continue;
        } else {
            // The remainder is cast to int before 20 is subtracted, since the unsigned type would
            // wrap below zero; the powers run from -20 to 19.
            v = unit(random) * std::pow(10.0, static_cast<int>(random() % 40) - 20);
        }
        const std::string text = shortest(v);
        char* end = nullptr;
        const double back = std::strtod(text.c_str(), &end);
        // strtod stops at the first character it cannot use, so reaching the terminator proves
        // that the whole text is one number.
        ASSERT_EQ(*end, '\0') << text;
        ASSERT_TRUE(same_bits(back, v)) << text;
        int exponent = 0;
        // frexp returns a fraction from 0.5 up to but not including 1, so exactly 0.5 marks a
        // power of two: 8 is 0.5 times 2 to the 4th. fabs covers the negative ones.
        const bool power_of_two = std::fabs(std::frexp(v, &exponent)) == 0.5;
        const std::string reference = printf_shortest(v);
        // min() is the smallest positive normal double, not the most negative value, so zero and
        // subnormal numbers go to the weaker check below.
        if (std::fabs(v) >= std::numeric_limits<double>::min() && !power_of_two) {
            ASSERT_EQ(text, reference);
            ++compared;
        } else {
            ASSERT_LE(text.size(), reference.size()) << text << " " << reference;
        }
    }
    // Keeps the test from passing with few exact comparisons: nearly all of the 400000 steps
    // should reach the strict branch.
    EXPECT_GT(compared, 300000);
}

struct TextCase {
    const char* text;
    const char* csv;
    const char* json;
};

class TextCells : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextCells, QuotedAsEachFormatWants)
{
    const std::string text = GetParam().text;
    std::string room(6 * text.size() + 2, '\0');
    // Both formats share the buffer; each result is copied into its own string before the next
    // call overwrites it.
    EXPECT_EQ(std::string(&room[0], write_csv_text(text, &room[0])), GetParam().csv);
    EXPECT_EQ(std::string(&room[0], write_json_text(text, &room[0])), GetParam().json);
}

// CSV quotes a cell for a comma, a quote, a line break or a space at either end, and leaves tabs,
// backslashes and high bytes alone. JSON escapes byte by byte, so the two UTF-8 bytes of the
// accented letter become two escapes.
INSTANTIATE_TEST_SUITE_P(
    Cells, TextCells,
    ::testing::Values(TextCase{"", "", "\"\""}, TextCase{"ORV-LEO 1", "ORV-LEO 1", "\"ORV-LEO 1\""},
                      TextCase{"A, B", "\"A, B\"", "\"A, B\""},
                      TextCase{"say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \\\"hi\\\"\""},
                      TextCase{" lead", "\" lead\"", "\" lead\""},
                      TextCase{"trail ", "\"trail \"", "\"trail \""},
                      TextCase{"two\nlines\r", "\"two\nlines\r\"", "\"two\\u000alines\\u000d\""},
                      TextCase{"back\\slash\t", "back\\slash\t", "\"back\\\\slash\\u0009\""},
                      TextCase{"caf\xc3\xa9\x7f", "caf\xc3\xa9\x7f", "\"caf\\u00c3\\u00a9\\u007f\""}));

// A point of each kind, formatted whole.
struct RowCase {
    // Becomes the test's name, so it must be unique and hold only letters, digits and underscores.
    const char* label;
    // Decides which cells are filled: 0 and 6 fill all the numbers, -999 blanks the six elements,
    // and 3 also blanks position, velocity and the extra columns.
    std::int32_t status;
    double x;  // the first position cell
    const char* csv;
    const char* json;
};

class Rows : public ::testing::TestWithParam<RowCase> {};

TEST_P(Rows, EveryCell)
{
    const RowCase& c = GetParam();
    ElementSet set;
    set.catalog_number = 90001;
    // Status 6 doubles as the case without a name, which is an empty CSV cell but null in JSON;
    // the other name needs quoting in both.
    set.name = c.status == 6 ? "" : "ORV, \"1\"";
    const double pos[3] = {c.x, -2.5, 3e-7}, vel[3] = {1.0, 2.0, 0.5};
    const double el[6] = {6.7e6, 0.001, 1.0, -2.0, 3.0, 1e20};
    const double extra[2] = {45.5, -0.0};
    PointRow row;
    // The row is given the addresses of these locals, which must outlive both row calls.
    row.set = &set;
    row.minutes = 90.5;
    // Day 28113 counted from 1950 January 1 is 2026 December 21; 21600 s plus 5430 s is 27030 s,
    // or 07:30:30.
    row.utc = normalised(28113, 21600.0 + 90.5 * 60.0);
    row.pos = pos;
    row.vel = vel;
    row.elements = el;
    row.extra = extra;
    row.status = c.status;
    const RowFormatter csv(RowFormat::csv, {"lat", "lon"});
    const RowFormatter json(RowFormat::json, {"lat", "lon"});
    // The text already in the string must survive, which shows that a row is appended.
    std::string a = "before\n", b;
    csv.row(row, true, a);
    // The flag tells whether this is the first row. A CSV row ends its own line, while a later
    // JSON row puts the comma and line break in front of itself and ends without one.
    json.row(row, false, b);
    EXPECT_EQ(a, std::string("before\n") + c.csv + "\n");
    EXPECT_EQ(b, std::string(",\n") + c.json);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Rows,
    ::testing::Values(
        RowCase{"success", 0, 4083902.5,
                "90001,\"ORV, \"\"1\"\"\",90.5,2026-12-21T07:30:30.000Z,4083902.5,-2.5,3e-07,1,2,0.5,"
                "6700000,0.001,1,-2,3,1e+20,0,success,45.5,-0",
                "{\"catalog\":90001,\"name\":\"ORV, \\\"1\\\"\",\"minutes\":90.5,\"utc\":"
                "\"2026-12-21T07:30:30.000Z\",\"x\":4083902.5,\"y\":-2.5,\"z\":3e-07,\"vx\":1,"
                "\"vy\":2,\"vz\":0.5,\"a\":6700000,\"e\":0.001,\"i\":1,\"argp\":-2,\"raan\":3,"
                "\"m\":1e+20,\"status\":0,\"status_text\":\"success\",\"lat\":45.5,\"lon\":-0}"},
        RowCase{"decayed_without_name", 6, std::nan(""),
                "90001,,90.5,2026-12-21T07:30:30.000Z,nan,-2.5,3e-07,1,2,0.5,6700000,0.001,1,-2,3,"
                "1e+20,6,decayed,45.5,-0",
                "{\"catalog\":90001,\"name\":null,\"minutes\":90.5,\"utc\":"
                "\"2026-12-21T07:30:30.000Z\",\"x\":null,\"y\":-2.5,\"z\":3e-07,\"vx\":1,"
                "\"vy\":2,\"vz\":0.5,\"a\":6700000,\"e\":0.001,\"i\":1,\"argp\":-2,\"raan\":3,"
                "\"m\":1e+20,\"status\":6,\"status_text\":\"decayed\",\"lat\":45.5,\"lon\":-0}"},
        RowCase{"no_elements", -999, 1.0,
                "90001,\"ORV, \"\"1\"\"\",90.5,2026-12-21T07:30:30.000Z,1,-2.5,3e-07,1,2,0.5,,,,,,,"
                "-999,osculating elements not defined,45.5,-0",
                "{\"catalog\":90001,\"name\":\"ORV, \\\"1\\\"\",\"minutes\":90.5,\"utc\":"
                "\"2026-12-21T07:30:30.000Z\",\"x\":1,\"y\":-2.5,\"z\":3e-07,\"vx\":1,\"vy\":2,"
                "\"vz\":0.5,\"a\":null,\"e\":null,\"i\":null,\"argp\":null,\"raan\":null,"
                "\"m\":null,\"status\":-999,\"status_text\":\"osculating elements not defined\","
                "\"lat\":45.5,\"lon\":-0}"},
        RowCase{"no_state", 3, 1.0,
                "90001,\"ORV, \"\"1\"\"\",90.5,2026-12-21T07:30:30.000Z,,,,,,,,,,,,,3,"
                "perturbed eccentricity out of range,,",
                "{\"catalog\":90001,\"name\":\"ORV, \\\"1\\\"\",\"minutes\":90.5,\"utc\":"
                "\"2026-12-21T07:30:30.000Z\",\"x\":null,\"y\":null,\"z\":null,\"vx\":null,"
                "\"vy\":null,\"vz\":null,\"a\":null,\"e\":null,\"i\":null,\"argp\":null,"
                "\"raan\":null,\"m\":null,\"status\":3,\"status_text\":"
                "\"perturbed eccentricity out of range\",\"lat\":null,\"lon\":null}"}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.label); });

TEST(RowFormatter, DocumentAroundTheRows)
{
    const RowFormatter csv(RowFormat::csv), json(RowFormat::json), wider(RowFormat::csv, {"az"});
    EXPECT_EQ(csv.columns(),
              "catalog,name,minutes,utc,x,y,z,vx,vy,vz,a,e,i,argp,raan,m,status,status_text");
    // Extra columns come after status_text, the same place as their cells in a row.
    EXPECT_EQ(wider.columns(), csv.columns() + ",az");
    std::string text;
    csv.begin(text);
    csv.end(true, text);
    EXPECT_EQ(text, csv.columns() + "\n");
    text.clear();
    json.begin(text);
    json.end(false, text);
    EXPECT_EQ(text, "[]\n");
    text.clear();
    // With true, the closing bracket gets a line break before it, because the last JSON row has
    // not ended its line; with false, the array closes as [] on one line.
    json.end(true, text);
    EXPECT_EQ(text, "\n]\n");
}

// A date outside the years 0 to 9999 leaves the UTC cell empty.
TEST(RowFormatter, UtcOutsideTheCalendarIsEmpty)
{
    ElementSet set;
    set.catalog_number = 5;
    const double zeros[6] = {0, 0, 0, 0, 0, 0};
    PointRow row;
    row.set = &set;
    row.minutes = 1e12;
    // 1e12 minutes is nearly two million years, far past the year 9999; the minutes cell still
    // prints in full, as its exponent of 12 is within the fixed form.
    row.utc = normalised(0, 1e12 * 60.0);
    // One array of six zeros serves all three, position and velocity having only three cells each.
    row.pos = row.vel = row.elements = zeros;
    std::string text;
    RowFormatter(RowFormat::csv).row(row, true, text);
    EXPECT_EQ(text, "5,,1000000000000,,0,0,0,0,0,0,0,0,0,0,0,0,0,success\n");
}

}  // namespace
