// Tests of the host library's readers on hostile files: the faults the
// fuzz targets of fuzz/ found, each as the smallest input that shows it,
// read through the C interface (Orv_tools_read_text).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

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

}  // namespace
