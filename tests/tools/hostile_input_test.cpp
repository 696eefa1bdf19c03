// Tests of the host library and the command on hostile input: the faults
// the fuzz targets of fuzz/ found, each as the smallest input that shows
// it, read through the C interface (Orv_tools_read_text); one table of the
// bounds of every read (devices without end, directories, long lines, large
// files, Earth orientation values) and of hostile C-interface arguments;
// one table of the same through the command, which also runs out of memory
// and is interrupted.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "command_run.h"
#include "orv_tle_geometry.h"
#include "orv_tle_tools.h"

namespace {

struct Read {
    int32_t status = -1;
    std::vector<std::string> names;
    std::vector<double> mean_motion;
    std::vector<std::string> errors;
};

Read read_text(const std::string& text, int32_t format)
{
    Read r;
    Orv_tools_sets* sets = nullptr;
    char message[512];
    r.status = Orv_tools_read_text(text.data(), text.size(), "hostile.in", format, 0, &sets,
                                   message, sizeof message);
    if (sets == nullptr) {
        r.errors.push_back(message);
        return r;
    }
    const int64_t n = Orv_tools_sets_count(sets);
    r.mean_motion.resize(static_cast<std::size_t>(n));
    Orv_tools_sets_elements(sets, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            r.mean_motion.data(), nullptr);
    for (int64_t k = 0; k < n; ++k) r.names.push_back(Orv_tools_sets_name(sets, k));
    for (int64_t k = 0; k < Orv_tools_sets_error_count(sets); ++k)
        r.errors.push_back(Orv_tools_sets_error(sets, k));
    Orv_tools_sets_free(sets);
    return r;
}

// One record of every required keyword, MEAN_MOTION as given, in each form.
std::string record(int32_t format, const std::string& mean_motion)
{
    const char* const keys[] = {"NORAD_CAT_ID", "EPOCH",          "MEAN_MOTION",
                                "ECCENTRICITY", "INCLINATION",    "RA_OF_ASC_NODE",
                                "ARG_OF_PERICENTER", "MEAN_ANOMALY", "BSTAR"};
    const std::string values[] = {"90001", "2026-12-21T06:00:00", mean_motion, "0.0006703",
                                  "51.6416", "247.4627", "130.536", "325.0288", "0.0001027"};
    std::string out;
    switch (format) {
    case ORV_TOOLS_FORMAT_JSON:
        out = "[{";
        for (int k = 0; k < 9; ++k)
            out += std::string(k ? "," : "") + "\"" + keys[k] + "\":" + (k == 1 ? "\"" + values[k] + "\"" : values[k]);
        return out + "}]\n";
    case ORV_TOOLS_FORMAT_CSV:
        for (int k = 0; k < 9; ++k) out += std::string(k ? "," : "") + keys[k];
        out += "\n";
        for (int k = 0; k < 9; ++k) out += (k ? "," : "") + values[k];
        return out + "\n";
    case ORV_TOOLS_FORMAT_XML:
        out = "<omm>";
        for (int k = 0; k < 9; ++k) out += std::string("<") + keys[k] + ">" + values[k] + "</" + keys[k] + ">";
        return out + "</omm>\n";
    default:
        out = "CCSDS_OMM_VERS = 2.0\n";
        for (int k = 0; k < 9; ++k) out += std::string(keys[k]) + " = " + values[k] + "\n";
        return out;
    }
}

const int32_t k_message_forms[] = {ORV_TOOLS_FORMAT_JSON, ORV_TOOLS_FORMAT_CSV,
                                   ORV_TOOLS_FORMAT_XML, ORV_TOOLS_FORMAT_KVN};

// Found by fuzz_read_json: a mean motion near the largest double is a
// number, but overflows on the way from revolutions per day to rad/s, and
// the reader handed on an infinite mean motion.
TEST(HostileInput, MeanMotionThatOverflowsInRadPerSecondIsRejected)
{
    for (int32_t format : k_message_forms) {
        SCOPED_TRACE(format);
        const Read r = read_text(record(format, "1e308"), format);
        EXPECT_EQ(r.status, ORV_TOOLS_REJECTED);
        EXPECT_TRUE(r.mean_motion.empty());
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_NE(r.errors[0].find("MEAN_MOTION: '1e308' revolutions per day is too large"),
                  std::string::npos)
            << r.errors[0];
        EXPECT_EQ(r.errors[0].compare(0, 11, "hostile.in:"), 0) << r.errors[0];
    }
}

// The largest mean motions that stay finite are still read.
TEST(HostileInput, LargeFiniteMeanMotionIsRead)
{
    for (int32_t format : k_message_forms) {
        SCOPED_TRACE(format);
        const Read r = read_text(record(format, "1e300"), format);
        EXPECT_EQ(r.status, ORV_TOOLS_OK) << (r.errors.empty() ? "" : r.errors[0]);
        ASSERT_EQ(r.mean_motion.size(), 1u);
        EXPECT_TRUE(std::isfinite(r.mean_motion[0]));
        EXPECT_GT(r.mean_motion[0], 1e295);
    }
}

// Found by reading a long cell followed by quotes: the CSV reader looked
// at the whole cell again at every quote, a time that grew with the square
// of the row. It now keeps track of whether the cell is blank; the cells it
// reads are the same: a quote opens a quoted cell only where the cell so
// far is blank, and stands for itself anywhere else.
TEST(HostileInput, CsvQuotesOpenACellOnlyAfterBlanks)
{
    struct Case {
        const char* cell;  // as written in the row
        const char* name;  // as read
    } const cases[] = {
        {"\"ORV, LEO\"", "ORV, LEO"},
        {" \t \"ORV, LEO\"", "ORV, LEO"},
        {"ORV \"LEO\" 1", "ORV \"LEO\" 1"},
        {"\"ORV \"\"1\"\"\"", "ORV \"1\""},
        {"\"\" \"ORV\"", "ORV"},
        {"\"ORV\"x\"y\"", "ORVx\"y\""},
        {"\"  \"\"ORV\"", "\"ORV"},
        {"ORV\"\"\"\"\"\"\"\"", "ORV\"\"\"\"\"\"\"\""},
    };
    const std::string base = record(ORV_TOOLS_FORMAT_CSV, "15.72125391");
    const std::size_t row = base.find('\n') + 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const std::string text = "OBJECT_NAME," + base.substr(0, row) + c.cell + "," + base.substr(row);
        const Read r = read_text(text, ORV_TOOLS_FORMAT_CSV);
        EXPECT_EQ(r.status, ORV_TOOLS_OK) << (r.errors.empty() ? "" : r.errors[0]);
        ASSERT_EQ(r.names.size(), 1u);
        EXPECT_EQ(r.names[0], c.name);
    }
}

// A file of `size` bytes that takes no room on the disk: zeros, read as
// any other file.
std::string sparse_file(const std::string& name, long long size)
{
    const std::string path = write_file(name, "");
    EXPECT_EQ(truncate(path.c_str(), size), 0);
    return path;
}

// A row of a finals file with the Bulletin A values as written.
std::string eop_row(const std::string& mjd, const std::string& x, const std::string& y,
                    const std::string& ut1)
{
    return "170101 " + mjd + " I " + x + " 0.000030 " + y + " 0.000030  I" + ut1 +
           " 0.0000080  1.4400 0.0060\n";
}
const std::string k_row1 = eop_row("57754.00", " 0.039620", " 0.277980", " 0.4072700");
const std::string k_row2 = eop_row("57755.00", " 0.041140", " 0.278960", " 0.4058300");

// Status and message of one C-interface call.
struct Answer {
    int32_t status;
    std::string message;
};

Answer read_file(const std::string& path, int32_t format)
{
    Orv_tools_sets* sets = nullptr;
    char message[512] = "";
    const int32_t status = Orv_tools_read_file(path.c_str(), format, 0, &sets, message, sizeof message);
    Orv_tools_sets_free(sets);
    return {status, message};
}

// The by-address count of a file, as Scilab reads.
Answer read_count(const std::string& path)
{
    const int32_t format = ORV_TOOLS_FORMAT_AUTO, strict = 0, size = 512;
    int32_t count = -1, errors = -1, names = -1, messages = -1, status = -1;
    char message[512] = "";
    Orv_tools_read_count(path.c_str(), &format, &strict, &count, &errors, &names, &messages,
                         &status, message, &size);
    return {status, message};
}

Answer read_text_as(const std::string& text, int32_t format)
{
    Orv_tools_sets* sets = nullptr;
    char message[512] = "";
    const int32_t status = Orv_tools_read_text(text.data(), text.size(), "hostile.in", format, 0,
                                               &sets, message, sizeof message);
    Orv_tools_sets_free(sets);
    return {status, message};
}

Answer eop_file(const std::string& path)
{
    Orv_tools_eop* eop = nullptr;
    char message[512] = "";
    const int32_t status = Orv_tools_eop_read_file(path.c_str(), &eop, message, sizeof message);
    Orv_tools_eop_free(eop);
    return {status, message};
}

Answer eop_text(const std::string& text)
{
    Orv_tools_eop* eop = nullptr;
    char message[512] = "";
    const int32_t status =
        Orv_tools_eop_read_text(text.data(), text.size(), "t.txt", &eop, message, sizeof message);
    Orv_tools_eop_free(eop);
    return {status, message};
}

// One set and the library, for the propagation calls of the table.
struct Loaded {
    Orv_tools_library* library = nullptr;
    Orv_tools_sets* sets = nullptr;
    Loaded()
    {
        char message[512];
        Orv_tools_load(ORV_TLE_LIBRARY_PATH, &library, message, sizeof message);
        const std::string text = record(ORV_TOOLS_FORMAT_KVN, "15.72125391");
        Orv_tools_read_text(text.data(), text.size(), "one.kvn", ORV_TOOLS_FORMAT_KVN, 0, &sets,
                            message, sizeof message);
    }
    ~Loaded()
    {
        Orv_tools_sets_free(sets);
        Orv_tools_library_free(library);
    }
};

Answer propagate_minutes(const Loaded& l, const double* minutes, int64_t count)
{
    double pos[9], vel[9];
    int32_t point_status[3] = {-7, -7, -7};
    char message[512] = "";
    const int32_t status = Orv_tools_propagate_minutes(l.library, l.sets, 72, 1, minutes, count, 1,
                                                       pos, vel, nullptr, point_status, message,
                                                       sizeof message);
    return {status, message};
}

Answer propagate_utc(const Loaded& l, int64_t day)
{
    const double second = 0.0;
    double pos[3], vel[3];
    int32_t point_status = -7;
    char message[512] = "";
    const int32_t status = Orv_tools_propagate_utc(l.library, l.sets, 72, 1, &day, &second, 1, 1,
                                                   pos, vel, nullptr, &point_status, message,
                                                   sizeof message);
    return {status, message};
}

Answer seconds_since_epoch(const Loaded& l, int64_t day)
{
    const double second = 0.0;
    double seconds = 0.0;
    return {Orv_tools_seconds_since_epoch(l.sets, 0, &day, &second, 1, &seconds), ""};
}

// The bounds of every read and the checks of the C interface's arguments:
// each case the status and (part of) the message it must give. Each of
// them was answered otherwise before: a directory or a cut field read as
// nothing or as a number, /dev/zero read for ever or to the end of memory,
// nan taken as a value, a NULL or negative count taken as no time, a day
// of INT64_MIN overflowing.
TEST(HostileInput, BoundsAndArgumentsTable)
{
    const std::string dir = ORV_TLE_TEST_TMP;
    const std::string long_name = std::string(4097, 'N') + "\n";
    const std::string big = sparse_file("big.tle", (1LL << 29) + 1);
    const std::string big_eop = sparse_file("big.eop", (1LL << 24) + 1);
    const std::string nan_eop = write_file("nan.eop", k_row1 + eop_row("57755.00", " 0.041140", " 0.278960", "       nan"));
    const Loaded l;
    ASSERT_NE(l.library, nullptr);
    ASSERT_NE(l.sets, nullptr);
    const double minutes[3] = {0.0, 1.0, 2.0};
    struct Case {
        const char* label;
        std::function<Answer()> call;
        int32_t status;
        std::string message;  // found in the message
    };
    std::vector<Case> cases = {
        // Readers of element sets, every form.
        {"directory, every form", [&] { return read_file(dir, ORV_TOOLS_FORMAT_AUTO); }, ORV_TOOLS_FAILED, dir + ": Is a directory"},
        {"directory as JSON", [&] { return read_file(dir, ORV_TOOLS_FORMAT_JSON); }, ORV_TOOLS_FAILED, dir + ": Is a directory"},
        {"directory as KVN", [&] { return read_file(dir, ORV_TOOLS_FORMAT_KVN); }, ORV_TOOLS_FAILED, dir + ": Is a directory"},
        {"directory by address", [&] { return read_count(dir); }, ORV_TOOLS_FAILED, dir + ": Is a directory"},
        {"/dev/zero by address", [&] { return read_count("/dev/zero"); }, ORV_TOOLS_FAILED, "/dev/zero:1: line longer than 4096 bytes"},
        {"/dev/zero recognised", [&] { return read_file("/dev/zero", ORV_TOOLS_FORMAT_AUTO); }, ORV_TOOLS_FAILED, "/dev/zero:1: line longer than 4096 bytes"},
        {"/dev/zero as TLE", [&] { return read_file("/dev/zero", ORV_TOOLS_FORMAT_TLE); }, ORV_TOOLS_FAILED, "/dev/zero:1: line longer than 4096 bytes"},
        {"/dev/zero as CSV", [&] { return read_file("/dev/zero", ORV_TOOLS_FORMAT_CSV); }, ORV_TOOLS_FAILED, "/dev/zero:1: line longer than 4096 bytes"},
        {"/dev/zero as KVN", [&] { return read_file("/dev/zero", ORV_TOOLS_FORMAT_KVN); }, ORV_TOOLS_FAILED, "/dev/zero:1: line longer than 4096 bytes"},
        {"/dev/zero as JSON", [&] { return read_file("/dev/zero", ORV_TOOLS_FORMAT_JSON); }, ORV_TOOLS_FAILED, "/dev/zero:1: a NUL byte: not a text file"},
        {"/dev/zero as XML", [&] { return read_file("/dev/zero", ORV_TOOLS_FORMAT_XML); }, ORV_TOOLS_FAILED, "/dev/zero:1: a NUL byte: not a text file"},
        {"file over the limit", [&] { return read_file(big, ORV_TOOLS_FORMAT_TLE); }, ORV_TOOLS_FAILED, big + ": 536870913 bytes, larger than the limit of 536870912 bytes"},
        {"TLE line over the bound", [&] { return read_text_as("\n" + long_name, ORV_TOOLS_FORMAT_TLE); }, ORV_TOOLS_FAILED, "hostile.in:2: line longer than 4096 bytes"},
        {"TLE line at the bound", [&] { return read_text_as(std::string(4096, 'N'), ORV_TOOLS_FORMAT_TLE); }, ORV_TOOLS_REJECTED, "hostile.in:2: line 1: missing"},
        {"KVN line over the bound", [&] { return read_text_as("COMMENT " + long_name, ORV_TOOLS_FORMAT_KVN); }, ORV_TOOLS_FAILED, "hostile.in:1: line longer than 4096 bytes"},
        {"CSV row over the bound", [&] { return read_text_as("EPOCH\n\"" + long_name + "\"\n", ORV_TOOLS_FORMAT_CSV); }, ORV_TOOLS_FAILED, "hostile.in:2: line longer than 4096 bytes"},
        {"NUL in JSON", [&] { return read_text_as("[\n" + std::string(1, '\0') + "]", ORV_TOOLS_FORMAT_JSON); }, ORV_TOOLS_FAILED, "hostile.in:2: a NUL byte: not a text file"},
        {"NUL in XML", [&] { return read_text_as(std::string("<omm>\n\n<a>\0</a>", 16), ORV_TOOLS_FORMAT_XML); }, ORV_TOOLS_FAILED, "hostile.in:3: a NUL byte: not a text file"},
        // Earth orientation.
        {"EOP /dev/zero", [&] { return eop_file("/dev/zero"); }, ORV_TOOLS_FAILED, "/dev/zero:1: line longer than 4096 bytes"},
        {"EOP directory", [&] { return eop_file(dir); }, ORV_TOOLS_FAILED, dir + ": Is a directory"},
        {"EOP file over the limit", [&] { return eop_file(big_eop); }, ORV_TOOLS_FAILED, big_eop + ": 16777217 bytes, larger than the limit of 16777216 bytes"},
        {"EOP nan in a file", [&] { return eop_file(nan_eop); }, ORV_TOOLS_FAILED, nan_eop + ":2: UT1-UTC (columns 59-68): '       nan' is not a number"},
        {"EOP inf", [&] { return eop_text(k_row1 + eop_row("57755.00", "      inf", " 0.278960", " 0.4058300")); }, ORV_TOOLS_FAILED, "t.txt:2: pole x (columns 19-27): '      inf' is not a number"},
        {"EOP -infinity", [&] { return eop_text(eop_row("57754.00", " 0.039620", "-infinity", " 0.4072700")); }, ORV_TOOLS_FAILED, "t.txt:1: pole y (columns 38-46): '-infinity' is not a number"},
        {"EOP UT1-UTC of 5 s", [&] { return eop_text(k_row1 + eop_row("57755.00", " 0.041140", " 0.278960", " 5.0000000")); }, ORV_TOOLS_FAILED, "t.txt:2: UT1-UTC (columns 59-68): 5.0000000 s is not between -1 and 1 s"},
        {"EOP pole of 99 arcsec", [&] { return eop_text(eop_row("57754.00", "99.000000", " 0.277980", " 0.4072700")); }, ORV_TOOLS_FAILED, "t.txt:1: pole x (columns 19-27): 99.000000 arcsec is not between -1 and 1 arcsec"},
        {"EOP field cut short", [&] { return eop_text(k_row1 + k_row2.substr(0, 62) + "\n"); }, ORV_TOOLS_FAILED, "t.txt:2: UT1-UTC (columns 59-68): cut short: the row ends at column 62"},
        {"EOP field of too few decimals", [&] { return eop_text(eop_row("57754.00", " 0.039620", " 0.277980", " 0.4      ")); }, ORV_TOOLS_FAILED, "t.txt:1: UT1-UTC (columns 59-68): ' 0.4      ' is not a number"},
        {"EOP field of other decimals", [&] { return eop_text(eop_row("57754.00", "   0.0396", " 0.277980", " 0.4072700")); }, ORV_TOOLS_FAILED, "t.txt:1: pole x (columns 19-27): '   0.0396' has 4 decimals, the files write 6"},
        {"EOP row cut after pole x", [&] { return eop_text(k_row1 + k_row2.substr(0, 30) + "\n" + eop_row("57756.00", " 0.041140", " 0.278960", " 0.4058300")); }, ORV_TOOLS_FAILED, "t.txt:2: pole y (columns 38-46): blank where the row has other values"},
        {"EOP blank line between rows", [&] { return eop_text(k_row1 + "   \n" + k_row2); }, ORV_TOOLS_FAILED, "t.txt:2: a blank line among the rows"},
        {"EOP date alone between rows", [&] { return eop_text(k_row1 + "170102 57755.00\n" + eop_row("57756.00", " 0.041140", " 0.278960", " 0.4058300")); }, ORV_TOOLS_FAILED, "t.txt:2: a row without values among the rows with values"},
        {"EOP control byte in a field", [&] { return eop_text(eop_row("5775\x14.00", " 0.039620", " 0.277980", " 0.4072700")); }, ORV_TOOLS_FAILED, "t.txt:1: not a row of an IERS finals file: no whole MJD in columns 8-15 ('5775\\x14.00' is not a number)"},
        {"EOP good rows", [&] { return eop_text(k_row1 + k_row2 + "170103 57756.00\n\n"); }, ORV_TOOLS_OK, ""},
        // The C interface's arguments.
        {"minutes NULL", [&] { return propagate_minutes(l, nullptr, 3); }, ORV_TOOLS_FAILED, "minutes is NULL with count 3"},
        {"count negative", [&] { return propagate_minutes(l, minutes, -1); }, ORV_TOOLS_FAILED, "count -1 is negative"},
        {"count of none", [&] { return propagate_minutes(l, nullptr, 0); }, ORV_TOOLS_OK, ""},
        {"UTC day INT64_MIN", [&] { return propagate_utc(l, INT64_MIN); }, ORV_TOOLS_FAILED, "utc_day[0] = -9223372036854775808 is outside the days of the years 0 to 9999 (-712223 to 2940201)"},
        {"UTC day INT64_MAX", [&] { return propagate_utc(l, INT64_MAX); }, ORV_TOOLS_FAILED, "utc_day[0] = 9223372036854775807 is outside"},
        {"UTC day before year 0", [&] { return propagate_utc(l, -712224); }, ORV_TOOLS_FAILED, "utc_day[0] = -712224 is outside"},
        {"UTC day 0000-01-01", [&] { return propagate_utc(l, -712223); }, ORV_TOOLS_OK, ""},
        {"UTC day 9999-12-31", [&] { return propagate_utc(l, 2940201); }, ORV_TOOLS_OK, ""},
        {"seconds since epoch, INT64_MIN", [&] { return seconds_since_epoch(l, INT64_MIN); }, ORV_TOOLS_FAILED, ""},
        {"seconds since epoch, INT64_MAX", [&] { return seconds_since_epoch(l, INT64_MAX); }, ORV_TOOLS_FAILED, ""},
        {"seconds since epoch, 9999-12-31", [&] { return seconds_since_epoch(l, 2940201); }, ORV_TOOLS_OK, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto begin = std::chrono::steady_clock::now();
        const Answer a = c.call();
        EXPECT_EQ(a.status, c.status) << a.message;
        EXPECT_NE(a.message.find(c.message), std::string::npos) << a.message;
        if (c.status == ORV_TOOLS_OK) EXPECT_EQ(a.message, "");
        // No case reads more than its bound: far below a second each.
        EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(5));
    }
    // The two ends of the accepted days are the years 0 and 9999.
    char text[ORV_TOOLS_UTC_SIZE];
    ASSERT_EQ(Orv_tools_format_utc(-712223, 0.0, text, sizeof text), ORV_TOOLS_OK);
    EXPECT_STREQ(text, "0000-01-01T00:00:00.000Z");
    ASSERT_EQ(Orv_tools_format_utc(2940201, 0.0, text, sizeof text), ORV_TOOLS_OK);
    EXPECT_STREQ(text, "9999-12-31T00:00:00.000Z");
}

// The same bounds through the command: exit status 2 and one line naming
// the file and what is wrong, at once.
TEST(HostileCommand, BoundsTable)
{
    const std::string dir = ORV_TLE_TEST_TMP;
    const std::string catalogue = std::string(ORV_TLE_EXAMPLES) + "/catalogue.tle";
    const std::string big = sparse_file("big.tle", (1LL << 29) + 1);
    const std::string nan_eop = write_file("nan.eop", k_row1 + eop_row("57755.00", " 0.041140", " 0.278960", "       nan"));
    const std::string long_line = write_file("long.tle", "\n\n" + std::string(5000, 'x') + "\n");
    // Empty records, 12 MB of them: more than a document may hold.
    std::string empty_records = "[{}";
    for (int k = 0; k < 4000000; ++k) empty_records += ",{}";
    const std::string many = write_file("many.json", empty_records + "]");
    struct Case {
        std::string args;
        std::string message;  // standard error, whole
    } const cases[] = {
        {"/dev/zero", "orv-tle: /dev/zero:1: line longer than 4096 bytes"},
        {"--input-format json /dev/zero", "orv-tle: /dev/zero:1: a NUL byte: not a text file"},
        {"--input-format xml /dev/zero", "orv-tle: /dev/zero:1: a NUL byte: not a text file"},
        {"--input-format kvn /dev/zero", "orv-tle: /dev/zero:1: line longer than 4096 bytes"},
        {"--input-format csv /dev/zero", "orv-tle: /dev/zero:1: line longer than 4096 bytes"},
        {"\"" + dir + "\"", "orv-tle: " + dir + ": Is a directory"},
        {"--input-format json \"" + dir + "\"", "orv-tle: " + dir + ": Is a directory"},
        {"\"" + long_line + "\"", "orv-tle: " + long_line + ":3: line longer than 4096 bytes"},
        {"\"" + big + "\"", "orv-tle: " + big + ": 536870913 bytes, larger than the limit of 536870912 bytes"},
        {"\"" + many + "\"", "orv-tle: " + many + ": more than 4000000 records in one document"},
        {"--frame itrf --eop /dev/zero \"" + catalogue + "\"", "orv-tle: /dev/zero:1: line longer than 4096 bytes"},
        {"--frame itrf --eop \"" + dir + "\" \"" + catalogue + "\"", "orv-tle: " + dir + ": Is a directory"},
        {"--frame itrf --eop \"" + nan_eop + "\" \"" + catalogue + "\"", "orv-tle: " + nan_eop + ":2: UT1-UTC (columns 59-68): '       nan' is not a number"},
        {"--passes --observer=0,0,0 --stop 1e15 \"" + catalogue + "\"", "orv-tle: --stop 1e15: minutes from the epoch beyond the span of the years 0 to 9999 (5259492000 minutes)"},
        {"--start -6e9 \"" + catalogue + "\"", "orv-tle: --start -6e9: minutes from the epoch beyond the span of the years 0 to 9999 (5259492000 minutes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CommandRun r = run("--stop 0 " + c.args);
        EXPECT_EQ(r.exit_status, 2);
        EXPECT_EQ(r.err, c.message + "\n");
    }
}

#if defined(__SANITIZE_ADDRESS__)
#define ORV_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORV_UNDER_ASAN 1
#endif
#endif

// A run that needs more memory than it may have: exit 2 and one line, not
// an abort. The address space is limited by ulimit -v, which the
// AddressSanitizer's shadow memory cannot live with: skipped under it.
TEST(HostileCommand, OutOfMemoryEndsTheRunWithStatus2)
{
#if defined(ORV_UNDER_ASAN)
    GTEST_SKIP() << "ulimit -v leaves no room for AddressSanitizer";
#else
    // 60 000 records of JSON, some 28 MB, which its reader holds whole: the
    // run needs some 150 MB of address space, and starts in 10 MB.
    std::string json = "[";
    const std::string one =
        "{\"OBJECT_NAME\":\"X\",\"NORAD_CAT_ID\":90001,\"EPOCH\":\"2026-12-21T06:00:00\","
        "\"MEAN_MOTION\":15.5,\"ECCENTRICITY\":0.0006,\"INCLINATION\":51.6,"
        "\"RA_OF_ASC_NODE\":247.4,\"ARG_OF_PERICENTER\":130.5,\"MEAN_ANOMALY\":325.0,"
        "\"BSTAR\":0.0001,\"PAD\":\"" + std::string(250, 'y') + "\"}";
    for (int k = 0; k < 60000; ++k) json += (k ? "," : "") + one;
    const std::string path = write_file("big.json", json + "]\n");
    const std::string out = temp_path("oom.out"), err = temp_path("oom.err");
    const std::string command = "ulimit -v 50000; exec \"" + std::string(ORV_TLE_COMMAND) +
                                "\" --jobs 1 --stop 0 \"" + path + "\" >\"" + out + "\" 2>\"" +
                                err + "\"";
    const int raw = std::system(("/bin/sh -c '" + command + "'").c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_EQ(slurp(err), "orv-tle: " + path + ": out of memory while reading it\n");
#endif
}

// SIGINT ends a long run on every thread at once, as its default action
// does: the status of a process killed by SIGINT. The bound is generous:
// it is no timing, only the proof that the run does not go on.
TEST(HostileCommand, SigintStopsALongRunOnThreads)
{
    const std::string catalogue = std::string(ORV_TLE_EXAMPLES) + "/catalogue.tle";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As from a terminal: SIGINT at its default, whatever the test was given.
        signal(SIGINT, SIG_DFL);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        // Some 10^9 rows: hours of work.
        execl(ORV_TLE_COMMAND, ORV_TLE_COMMAND, "--jobs", "4", "--stop", "1e9", "--step", "1",
              catalogue.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(kill(child, SIGINT), 0);
    int raw = 0;
    pid_t done = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((done = waitpid(child, &raw, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &raw, 0);
        FAIL() << "orv-tle still ran 10 s after SIGINT";
    }
    ASSERT_TRUE(WIFSIGNALED(raw)) << "exit status " << WEXITSTATUS(raw);
    EXPECT_EQ(WTERMSIG(raw), SIGINT);
}

}  // namespace
