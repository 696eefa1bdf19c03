// Orbit ephemeris messages (CCSDS OEM 2.0, KVN and XML) read back: every
// value of every point written, one segment per set in input order, the
// points without a state left out, a set without any state left out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(ORV_TLE_TEST_WITH_PUGIXML)
#include <pugixml.hpp>
#endif

#include "orv_tle_geometry.h"

namespace {

// A named set with a designator, one without a name line, one whose
// designator columns are blank, and one more named set.
const char* const k_sets =
    "ORV-LEO 1\n"
    "1 90001U 26001A   26355.25000000  .00002182  00000-0  10270-3 0  9993\n"
    "2 90001  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391 12345\n"
    "1 90006U 98067A   26355.25000000  .00002182  00000-0  10270-3 0  9999\n"
    "2 90006  28.6416  47.4627 0006703 130.5360 325.0288 15.52125391 12340\n"
    "NO DESIGNATOR & <CO>\n"
    "1 90005U          26355.25000000  .00002182  00000-0  10270-3 0  9998\n"
    "2 90005  97.6416 247.4627 0010703 130.5360 325.0288 14.72125391 12343\n"
    "ORV-HEO 3\n"
    "1 90003U 26003A   26355.25000000  .00000120  00000-0  20000-4 0  9978\n"
    "2 90003  63.4000 300.0000 7000000 270.0000  10.0000  2.00600000  4560\n";

// A row of what the message must show for one set of k_sets. check() looks rows up by set index,
// so the rows must keep the order of the sets in the input.
struct Expected {
    const char* name;
    const char* id;
};
// The launch year of the designator is written in full: 26001A reads 2026-001A and 98067A reads
// 1998-067A. The catalogue number steps in for what a set lacks: 90006 for the missing name line,
// 90005 for the blank designator.
const Expected k_expected[] = {
    {"ORV-LEO 1", "2026-001A"},
    {"90006", "1998-067A"},
    {"NO DESIGNATOR & <CO>", "90005"},
    {"ORV-HEO 3", "2026-003A"},
};

// Must match both the sets in k_sets and the rows of k_expected, as check() indexes the rows by
// set number.
constexpr int64_t k_sets_count = 4;
// SetUp() marks points up to index 6 by number, so a smaller count would move those marks into the
// next set's row.
constexpr int64_t k_points = 7;

// One data line read back. The epoch stays text so that its written digits can be compared; the
// state is X, Y, Z in km, then their rates in km/s.
struct Point {
    std::string epoch;
    double state[6];
};

// The common form into which both the KVN and the XML are read, so that check() serves both. A
// field the message does not give stays empty and fails the comparison there.
struct Segment {
    std::string name, id, center, frame, time_system, start, stop;
    std::vector<Point> points;
};

// Holds the real states of the four sets at seven instants, with some statuses then overwritten to
// imitate points that have no state. The arrays run set by set: point t of set s is status_[s *
// k_points + t], and its vectors start at three times that index.
class OemOutput : public ::testing::Test {
protected:
    // A fatal assertion here ends the setup and keeps the test body from running, so the tests can
    // rely on loaded sets and full arrays.
    void SetUp() override
    {
        char message[512];
        ASSERT_EQ(Orv_tools_load(ORV_TLE_LIBRARY_PATH, &library_, message, sizeof message),
                  ORV_TOOLS_OK)
            << message;
        ASSERT_EQ(Orv_tools_read_text(k_sets, std::strlen(k_sets), "oem.tle",
                                      ORV_TOOLS_FORMAT_TLE, 0, &sets_, message, sizeof message),
                  ORV_TOOLS_OK)
            << message;
        ASSERT_EQ(Orv_tools_sets_count(sets_), k_sets_count);
        // Seven instants 17 min 0.000123 s apart, from a second fraction off
        // the millisecond, so that the epochs need their microseconds.
        int64_t day = 0;
        double second = 0.0;
        // 22:30:00.0005 is second 81000.0005 of the day. Six steps later the sum is 87120.001238,
        // past 86400, so the last instant falls on the next day at 720.001238 and the series
        // crosses midnight.
        ASSERT_EQ(Orv_tools_parse_utc("2026-12-21T22:30:00.0005Z", &day, &second), ORV_TOOLS_OK);
        for (int64_t t = 0; t < k_points; ++t) {
            const double s = second + static_cast<double>(t) * 1020.000123;
            // The floor carries whole days into the day number and the remainder below stays under
            // 86400. Both come from the same sum, so they cannot disagree at midnight.
            day_.push_back(day + static_cast<int64_t>(std::floor(s / 86400.0)));
            second_.push_back(std::fmod(s, 86400.0));
        }
        // 4 sets of 7 points make 28 statuses, and 84 numbers each for positions and velocities.
        const std::size_t n = static_cast<std::size_t>(k_sets_count * k_points);
        pos_.resize(3 * n);
        vel_.resize(3 * n);
        status_.resize(n);
        ASSERT_EQ(Orv_tools_propagate_utc(library_, sets_, 84, 1, day_.data(), second_.data(),
                                          k_points, 1, pos_.data(), vel_.data(), nullptr,
                                          status_.data(), message, sizeof message),
                  ORV_TOOLS_OK);
        // With each real status 0 at this point, the nonzero ones the tests meet are exactly those
        // set below, and the counts they expect hold.
        for (int32_t s : status_) ASSERT_EQ(s, 0);
        // Points of the first set without a state; no state at all for the second.
        status_[1] = 1;
        // The marks at points 1 and 6 leave the first set two runs, point 0 alone and points 2 to
        // 5. Statuses 1 and 4 are also the two ends of the range that check() takes as having no
        // state.
        status_[6] = 4;
        for (int64_t t = 0; t < k_points; ++t) status_[k_points + t] = 3;
        // Status 6 (decayed) keeps its state.
        status_[2 * k_points + 3] = 6;
    }
    // GoogleTest calls this even when SetUp() stopped at a failed assertion, so the handles may
    // still hold their initial null.
    void TearDown() override
    {
        Orv_tools_sets_free(sets_);
        Orv_tools_library_free(library_);
    }

    // Asks twice: a one-byte buffer must be refused but still yield the length needed, then a
    // buffer of that size must succeed. The times are shared by the sets, and `left` receives the
    // number of points left out. The checks are EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    std::string text(int32_t form, int32_t frame, int64_t* left)
    {
        size_t length = 0;
        char message[256];
        std::vector<char> buffer(1);
        EXPECT_EQ(Orv_tools_oem_text(buffer.data(), buffer.size(), &length, form, frame, sets_,
                                     k_points, 0, day_.data(), second_.data(), pos_.data(),
                                     vel_.data(), status_.data(), nullptr, day_[0], 0.0, left,
                                     message, sizeof message),
                  ORV_TOOLS_FAILED);
        // One byte more than the reported length, which counts the text alone; the string returned
        // below takes only `length` characters.
        buffer.resize(length + 1);
        EXPECT_EQ(Orv_tools_oem_text(buffer.data(), buffer.size(), &length, form, frame, sets_,
                                     k_points, 0, day_.data(), second_.data(), pos_.data(),
                                     vel_.data(), status_.data(), nullptr, day_[0], 0.0, left,
                                     message, sizeof message),
                  ORV_TOOLS_OK)
            << message;
        // Built from the length and not as a C string, so a NUL inside the text would stay visible
        // to the tests.
        return std::string(buffer.data(), length);
    }

    // Every segment against the states: for each set in input order, a
    // segment per run of consecutive points with a state (the first set
    // has two, split where its point 1 has none; the second none).
    void check(const std::vector<Segment>& segments, const char* frame)
    {
        // Points first up to but not including end, all of one set: points 2 to 5 are {0, 2, 6}.
        struct Run {
            int64_t set, first, end;
        };
        std::vector<Run> runs;
        for (int64_t s = 0; s < k_sets_count; ++s) {
            for (int64_t t = 0; t < k_points; ++t) {
                const int32_t st = status_[s * k_points + t];
                // Statuses 1 to 4 mean that the point has no state. 0 and 6 lie outside the range,
                // so the decayed point of the third set is expected in its segment and does not
                // split it.
                const bool kept = st < 1 || st > 4;
                if (!kept) continue;
                // A point extends the last run only if it belongs to the same set and follows
                // directly. In the first set the run of point 0 ends at 1, so point 2 finds 1
                // instead of 2 and opens a new run.
                if (runs.empty() || runs.back().set != s || runs.back().end != t)
                    runs.push_back({s, t, t + 1});
                else
                    ++runs.back().end;
            }
        }
        // Two runs from the first set, none from the second and one each from the last two. This
        // guards the expectation itself, so that a changed fixture cannot quietly weaken the
        // comparison.
        ASSERT_EQ(runs.size(), 4u);
        ASSERT_EQ(segments.size(), runs.size());
        for (std::size_t k = 0; k < segments.size(); ++k) {
            // The segment number is not the set number: segments 0 and 1 both belong to set 0 and
            // must repeat its name and identifier.
            const int64_t s = runs[k].set;
            const Segment& g = segments[k];
            EXPECT_EQ(g.name, k_expected[s].name);
            EXPECT_EQ(g.id, k_expected[s].id);
            EXPECT_EQ(g.center, "EARTH");
            EXPECT_EQ(g.frame, frame);
            EXPECT_EQ(g.time_system, "UTC");
            std::vector<int64_t> kept;
            for (int64_t t = runs[k].first; t < runs[k].end; ++t) kept.push_back(t);
            // Fatal, because front(), back() and the indexing below need the points to be there; a
            // run holds at least one point, so equal sizes also rule out an empty segment.
            ASSERT_EQ(g.points.size(), kept.size());
            EXPECT_EQ(g.start, g.points.front().epoch);
            EXPECT_EQ(g.stop, g.points.back().epoch);
            for (std::size_t i = 0; i < kept.size(); ++i) {
                const int64_t t = kept[i];
                // Index of the x component: point 3 of set 2 starts at 3 * (2 * 7 + 3) = 51.
                const std::size_t at = static_cast<std::size_t>(3 * (s * k_points + t));
                char epoch[ORV_TOOLS_UTC_SIZE];
                ASSERT_EQ(Orv_tools_format_utc(day_[t], second_[t], epoch, sizeof epoch),
                          ORV_TOOLS_OK);
                // To the second as the library formats it, then the seconds to
                // the microsecond.
                EXPECT_EQ(g.points[i].epoch.substr(0, 19), std::string(epoch, 19));
                // Character 17 is where the seconds start in 2026-12-21T22:30:00.000500, so this
                // reads 00.000500.
                const double seconds_in_text = std::atof(g.points[i].epoch.substr(17).c_str());
                // Half a microsecond is the most that rounding to six decimals can move the value.
                EXPECT_NEAR(seconds_in_text, std::fmod(second_[t], 60.0), 0.5e-6);
                // The library's metres are divided by 1000 to compare with the kilometres of the
                // message. The tolerance is half of the last written digit plus a sliver for
                // floating-point error.
                for (int c = 0; c < 3; ++c) {
                    // Rounded to 1 mm and 1 um/s, in km and km/s.
                    EXPECT_NEAR(g.points[i].state[c], pos_[at + c] / 1000.0, 0.5e-6 + 1e-12);
                    EXPECT_NEAR(g.points[i].state[3 + c], vel_[at + c] / 1000.0, 0.5e-9 + 1e-15);
                }
            }
        }
    }

    // Both handles are created in SetUp() and freed in TearDown(); tests borrow them and must not
    // free them.
    Orv_tools_library* library_ = nullptr;
    Orv_tools_sets* sets_ = nullptr;
    // One day and second of day per instant, shared by the sets; a test that needs times per set
    // builds its own repeated copy.
    std::vector<int64_t> day_;
    std::vector<double> second_;
    // Metres and metres per second, x, y, z of each point side by side.
    std::vector<double> pos_, vel_;
    std::vector<int32_t> status_;
};

// Splits at the first " = " only, so a value that itself contains one comes back whole, as the
// forged name "X?REF_FRAME = ITRF?..." needs. A line without the separator gives an empty value.
std::string value_of(const std::string& line)
{
    const std::size_t eq = line.find(" = ");
    return eq == std::string::npos ? std::string() : line.substr(eq + 3);
}

// Sorts lines by where they stand: before the first META_START they are header, between META_START
// and META_STOP metadata, and after that data of the latest segment. Lines are added to `header`,
// so the caller passes it in empty.
std::vector<Segment> read_kvn(const std::string& text, std::string& header)
{
    std::vector<Segment> segments;
    std::istringstream in(text);
    std::string line;
    bool in_meta = false;
    while (std::getline(in, line)) {
        // Blank lines are skipped wherever they stand, so the tests do not pin down the spacing of
        // the message.
        if (line.empty()) continue;
        if (line == "META_START") {
            segments.emplace_back();
            in_meta = true;
        } else if (line == "META_STOP") {
            in_meta = false;
        } else if (segments.empty()) {
            header += line + "\n";
        } else if (in_meta) {
            Segment& g = segments.back();
            // Without a separator the whole line becomes the key and ends in the unknown keyword
            // failure, which is how a stray line inside the metadata is caught.
            const std::string key = line.substr(0, line.find(" = "));
            const std::string v = value_of(line);
            // A repeated keyword overwrites the earlier value, so a second REF_FRAME slipped in
            // after the real one would show in the frame comparison.
            if (key == "OBJECT_NAME") g.name = v;
            else if (key == "OBJECT_ID") g.id = v;
            else if (key == "CENTER_NAME") g.center = v;
            else if (key == "REF_FRAME") g.frame = v;
            else if (key == "TIME_SYSTEM") g.time_system = v;
            else if (key == "START_TIME") g.start = v;
            else if (key == "STOP_TIME") g.stop = v;
            else ADD_FAILURE() << "unknown keyword " << key;
        } else {
            std::istringstream fields(line);
            Point p;
            fields >> p.epoch;
            for (double& x : p.state) fields >> x;
            // The stream is good only if an epoch and six numbers were read, and at its end only
            // if nothing follows the sixth, not even a space.
            EXPECT_TRUE(fields && fields.eof()) << line;
            segments.back().points.push_back(p);
        }
    }
    return segments;
}

TEST_F(OemOutput, KvnReadsBackWithEveryValueInInputOrder)
{
    // Starts at a value no count can take, so a call that never writes it is noticed.
    int64_t left = -1;
    const std::string kvn = text(ORV_TOOLS_OEM_KVN, ORV_TOOLS_FRAME_ITRF, &left);
    // Two points of the first set and all seven of the second.
    EXPECT_EQ(left, 9);
    std::string header;
    const std::vector<Segment> segments = read_kvn(kvn, header);
    char creation[ORV_TOOLS_UTC_SIZE];
    Orv_tools_format_utc(day_[0], 0.0, creation, sizeof creation);
    // The null originator passed by text() must come out as the library's own name, and the
    // creation date is midnight of the first instant's day with six decimals.
    EXPECT_EQ(header, "CCSDS_OEM_VERS = 2.0\nCREATION_DATE = " + std::string(creation, 19) +
                          ".000000\nORIGINATOR = libOrv_tle\n");
    check(segments, "ITRF");
}

TEST_F(OemOutput, TheFileHoldsTheText)
{
    const std::string path = std::string(ORV_TLE_TEST_TMP) + "/oem_test.oem";
    char message[256];
    int64_t left = -1;
    ASSERT_EQ(Orv_tools_oem_file(path.c_str(), ORV_TOOLS_OEM_KVN, ORV_TOOLS_FRAME_J2000, sets_,
                                 k_points, 0, day_.data(), second_.data(), pos_.data(),
                                 vel_.data(), status_.data(), nullptr, day_[0], 0.0, &left,
                                 message, sizeof message),
              ORV_TOOLS_OK)
        << message;
    // Binary, so that no line-end translation hides a difference from the text in memory.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream file;
    file << in.rdbuf();
    int64_t text_left = -1;
    EXPECT_EQ(file.str(), text(ORV_TOOLS_OEM_KVN, ORV_TOOLS_FRAME_J2000, &text_left));
    EXPECT_EQ(left, text_left);
    std::remove(path.c_str());
    // The directory does not exist, so the file cannot be opened, and the message must name the
    // path that failed.
    EXPECT_EQ(Orv_tools_oem_file("/nonexistent/dir/x.oem", ORV_TOOLS_OEM_KVN,
                                 ORV_TOOLS_FRAME_TEME, sets_, k_points, 0, day_.data(),
                                 second_.data(), pos_.data(), vel_.data(), status_.data(),
                                 nullptr, day_[0], 0.0, &left, message, sizeof message),
              ORV_TOOLS_FAILED);
    EXPECT_NE(std::string(message).find("/nonexistent/dir/x.oem"), std::string::npos);
    // A form number of 2 must be refused even though the path itself is writable.
    EXPECT_EQ(Orv_tools_oem_file(path.c_str(), 2, ORV_TOOLS_FRAME_TEME, sets_, k_points, 0,
                                 day_.data(), second_.data(), pos_.data(), vel_.data(),
                                 status_.data(), nullptr, day_[0], 0.0, &left, message,
                                 sizeof message),
              ORV_TOOLS_FAILED);
}

TEST_F(OemOutput, PerSetTimesAreReadSetBySet)
{
    // The same instants given once per set give the same message.
    std::vector<int64_t> days;
    std::vector<double> seconds;
    // Four copies of the seven instants, in the same set-by-set order as the statuses.
    for (int64_t s = 0; s < k_sets_count; ++s) {
        days.insert(days.end(), day_.begin(), day_.end());
        seconds.insert(seconds.end(), second_.begin(), second_.end());
    }
    size_t length = 0;
    std::vector<char> buffer(1 << 16);
    char message[256];
    // The 1 after k_points says that the times are given per set. The count of points left out is
    // not wanted here, so null stands in its place.
    ASSERT_EQ(Orv_tools_oem_text(buffer.data(), buffer.size(), &length, ORV_TOOLS_OEM_XML,
                                 ORV_TOOLS_FRAME_TEME, sets_, k_points, 1, days.data(),
                                 seconds.data(), pos_.data(), vel_.data(), status_.data(),
                                 nullptr, day_[0], 0.0, nullptr, message, sizeof message),
              ORV_TOOLS_OK)
        << message;
    int64_t left = 0;
    EXPECT_EQ(std::string(buffer.data(), length),
              text(ORV_TOOLS_OEM_XML, ORV_TOOLS_FRAME_TEME, &left));
}

// The message of `sets` at the fixture's instants, all points with a state.
std::string message_of(Orv_tools_library* library, Orv_tools_sets* sets, int32_t form,
                       const std::vector<int64_t>& day, const std::vector<double>& second)
{
    const int64_t n = Orv_tools_sets_count(sets);
    const int64_t points = static_cast<int64_t>(day.size());
    // `vel` may take its size from `pos` because declarators in one declaration are initialised
    // from left to right.
    std::vector<double> pos(static_cast<std::size_t>(3 * n * points)), vel(pos.size());
    std::vector<int32_t> status(static_cast<std::size_t>(n * points));
    char message[256];
    EXPECT_EQ(Orv_tools_propagate_utc(library, sets, 72, 1, day.data(), second.data(), points, 0,
                                      pos.data(), vel.data(), nullptr, status.data(), message,
                                      sizeof message),
              ORV_TOOLS_OK);
    std::vector<char> buffer(1 << 16);
    size_t length = 0;
    // The originator carries a line break on purpose: each message made here also tests that this
    // argument cannot start a new line.
    EXPECT_EQ(Orv_tools_oem_text(buffer.data(), buffer.size(), &length, form,
                                 ORV_TOOLS_FRAME_TEME, sets, points, 0, day.data(), second.data(),
                                 pos.data(), vel.data(), status.data(), "ORIGIN\nATOR", day[0],
                                 0.0, nullptr, message, sizeof message),
              ORV_TOOLS_OK)
        << message;
    return std::string(buffer.data(), length);
}

TEST_F(OemOutput, NamesAndIdentifiersCannotForgeStructure)
{
    // Line breaks that would write a data line and a second REF_FRAME, a
    // NUL, other control characters, Latin-1 (not UTF-8) bytes and the
    // characters XML reserves.
    const std::string tle =
        std::string("CAF\xe9 <&> \x01\x7f\n") +
        "1 90001U 26001A   26355.25000000  .00002182  00000-0  10270-3 0  9993\n"
        "2 90001  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391 12345\n";
    // The doubled backslashes leave the escapes for the JSON reader to decode, so the line breaks
    // and the NUL arise inside the library's strings and not in the input text.
    const std::string json =
        "[{\"OBJECT_NAME\": \"X\\nREF_FRAME = ITRF\\n2026-12-21T23:00:00.000000 1 2 3 4 5 6\","
        " \"OBJECT_ID\": \"ID\\r\\u0000Z\\t\", \"EPOCH\": \"2026-12-21T06:00:00\","
        " \"MEAN_MOTION\": 15.72125391, \"ECCENTRICITY\": 0.0006703, \"INCLINATION\": 51.6416,"
        " \"RA_OF_ASC_NODE\": 247.4627, \"ARG_OF_PERICENTER\": 130.536, \"MEAN_ANOMALY\": 325.0288,"
        " \"NORAD_CAT_ID\": 90001, \"BSTAR\": 1.027e-4}]";
    // The strings are pointed to, not copied, so they must outlive the table. The expected texts
    // show one question mark for each replaced byte, while the tab at the end of the JSON
    // identifier leaves no trace.
    struct Case {
        const std::string* text;
        int32_t format;
        const char* kvn_name;
        const char* kvn_id;
    };
    const Case cases[] = {
        {&tle, ORV_TOOLS_FORMAT_TLE, "CAF? <&> ??", "2026-001A"},
        {&json, ORV_TOOLS_FORMAT_JSON, "X?REF_FRAME = ITRF?2026-12-21T23:00:00.000000 1 2 3 4 5 6",
         "ID??Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kvn_name);
        Orv_tools_sets* sets = nullptr;
        char message[256];
        if (Orv_tools_read_text(c.text->data(), c.text->size(), "names", c.format, 0, &sets,
                                message, sizeof message) != ORV_TOOLS_OK) {
            // A build that reads no JSON.
            EXPECT_EQ(c.format, ORV_TOOLS_FORMAT_JSON) << message;
            continue;
        }
        const std::string kvn = message_of(library_, sets, ORV_TOOLS_OEM_KVN, day_, second_);
        // The line feed is the only control character let through. Bytes from 0x80 up fail whether
        // char is signed (they are negative) or unsigned (they exceed 0x7E).
        for (char ch : kvn) EXPECT_TRUE(ch == '\n' || (ch >= 0x20 && ch <= 0x7E)) << int(ch);
        std::string header;
        const std::vector<Segment> segments = read_kvn(kvn, header);
        EXPECT_EQ(header, "CCSDS_OEM_VERS = 2.0\nCREATION_DATE = 2026-12-21T00:00:00.000000\n"
                          "ORIGINATOR = ORIGIN?ATOR\n");
        // One set with a state at each instant gives one unbroken segment, so a second one could
        // only come from forged structure.
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0].name, c.kvn_name);
        EXPECT_EQ(segments[0].id, c.kvn_id);
        EXPECT_EQ(segments[0].frame, "TEME");
        EXPECT_EQ(segments[0].points.size(), day_.size());
#if defined(ORV_TLE_TEST_WITH_PUGIXML)
        const std::string xml = message_of(library_, sets, ORV_TOOLS_OEM_XML, day_, second_);
        pugi::xml_document doc;
        // load_string reads up to the first NUL, so a successful parse alone would not prove that
        // the whole message was read; the length comparison below does.
        ASSERT_TRUE(doc.load_string(xml.c_str())) << xml;
        // The whole message is there: no NUL cut it short.
        EXPECT_EQ(std::strlen(xml.c_str()), xml.size());
        const pugi::xml_node m =
            doc.child("oem").child("body").child("segment").child("metadata");
        const std::string name = m.child_value("OBJECT_NAME");
        EXPECT_EQ(name.find('\n'), std::string::npos);
        // In XML the replacement is U+FFFD, written as these three UTF-8 bytes, where KVN has a
        // question mark. Both inputs contain something to replace, so it must occur in either.
        EXPECT_NE(name.find("\xEF\xBF\xBD"), std::string::npos) << name;
        if (c.format == ORV_TOOLS_FORMAT_TLE) EXPECT_EQ(name, "CAF\xEF\xBF\xBD <&> \xEF\xBF\xBD\xEF\xBF\xBD");
        EXPECT_EQ(std::string(m.child_value("REF_FRAME")), "TEME");
#endif
        Orv_tools_sets_free(sets);
    }
}

TEST_F(OemOutput, XmlReplacesWhatXmlCannotHoldOneReplacementPerByteAsThePicturesDo)
{
    // A C1 control (U+0085) and a non-character (U+FFFE), each well-formed
    // UTF-8: every byte of them becomes U+FFFD, the rule of the SVG text.
    const std::string tle =
        "A\xC2\x85" "B\xEF\xBF\xBE" "C\n"
        "1 90001U 26001A   26355.25000000  .00002182  00000-0  10270-3 0  9993\n"
        "2 90001  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391 12345\n";
    Orv_tools_sets* sets = nullptr;
    char message[256];
    ASSERT_EQ(Orv_tools_read_text(tle.data(), tle.size(), "names", ORV_TOOLS_FORMAT_TLE, 0, &sets,
                                  message, sizeof message),
              ORV_TOOLS_OK)
        << message;
    // The message is a copy of its own, so the sets can be freed before the check.
    const std::string xml = message_of(library_, sets, ORV_TOOLS_OEM_XML, day_, second_);
    Orv_tools_sets_free(sets);
    const std::string fffd = "\xEF\xBF\xBD";
    // U+0085 is two bytes long and gives two replacements, U+FFFE is three and gives three; A, B
    // and C around them show that no neighbour is swallowed.
    EXPECT_NE(xml.find("<OBJECT_NAME>A" + fffd + fffd + "B" + fffd + fffd + fffd +
                       "C</OBJECT_NAME>"),
              std::string::npos)
        << xml;
}

TEST_F(OemOutput, TimesThatCannotBeASegmentsAreRefused)
{
    // A change to the last instant and the refusal it must bring. The message is matched as a
    // part, so the library may say more around it.
    struct Case {
        const char* what;
        int64_t day_change;     // added to the last instant's day
        double second_change;   // and second
        const char* message;    // empty: accepted
    };
    // 9999-12-31 is day 2940201 since 1950 January 1.
    const int64_t last_day_of_9999 = 2940201 - day_.back();
    // The last step is 1020.000123 s, so taking that off repeats the instant before, and 4e-7 s
    // more is still less than the microsecond written. 86399.9999996 s rounds to 86400.000000,
    // which carries the last day of 9999 into the next year.
    const Case cases[] = {
        {"decreasing", 0, -2000.0, "does not come after the one before it"},
        {"repeated", 0, -1020.000123, "does not come after the one before it"},
        {"within a microsecond", 0, -1020.000123 + 4e-7, "does not come after"},
        {"in 10000", last_day_of_9999 + 1, 0.0, "in the year 10000"},
        {"rounding into 10000", last_day_of_9999, 86399.9999996 - second_.back(),
         "in the year 10000"},
        {"in 9999", last_day_of_9999, 0.0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int64_t> day = day_;
        std::vector<double> second = second_;
        // The sums are not brought back into the day: 720.001238 - 2000 leaves a negative second,
        // so order has to be judged on day and second together. The first two sets have no state
        // at this last point, but the last two do, so the changed instant still belongs to a
        // segment.
        day.back() += c.day_change;
        second.back() += c.second_change;
        std::vector<char> buffer(1 << 16);
        size_t length = 0;
        char message[256] = "";
        // Each change is tried with shared times and with times per set, and the outcome must be
        // the same.
        for (int32_t per_set = 0; per_set < 2; ++per_set) {
            std::vector<int64_t> days = day;
            std::vector<double> seconds = second;
            if (per_set != 0) {
                // Starts at 1 because `days` and `seconds` already hold the first set's copy.
                for (int64_t s = 1; s < k_sets_count; ++s) {
                    days.insert(days.end(), day.begin(), day.end());
                    seconds.insert(seconds.end(), second.begin(), second.end());
                }
            }
            const int32_t status = Orv_tools_oem_text(
                buffer.data(), buffer.size(), &length, ORV_TOOLS_OEM_KVN, ORV_TOOLS_FRAME_TEME,
                sets_, k_points, per_set, days.data(), seconds.data(), pos_.data(), vel_.data(),
                status_.data(), nullptr, day_[0], 0.0, nullptr, message, sizeof message);
            // The accepted case shows that the limit is not drawn too early: the last day of 9999
            // itself still passes.
            if (*c.message == '\0') {
                EXPECT_EQ(status, ORV_TOOLS_OK) << message;
                continue;
            }
            EXPECT_EQ(status, ORV_TOOLS_FAILED);
            EXPECT_NE(std::string(message).find(c.message), std::string::npos) << message;
        }
    }
    // A creation date past 9999.
    std::vector<char> buffer(1 << 16);
    size_t length = 0;
    char message[256] = "";
    // Day 2940202 is the day after 9999-12-31. The instants are the fixture's unchanged ones, so
    // only the creation date can be the cause.
    EXPECT_EQ(Orv_tools_oem_text(buffer.data(), buffer.size(), &length, ORV_TOOLS_OEM_KVN,
                                 ORV_TOOLS_FRAME_TEME, sets_, k_points, 0, day_.data(),
                                 second_.data(), pos_.data(), vel_.data(), status_.data(),
                                 nullptr, 2940202, 0.0, nullptr, message, sizeof message),
              ORV_TOOLS_FAILED);
    EXPECT_NE(std::string(message).find("creation date"), std::string::npos) << message;
}

#if defined(ORV_TLE_TEST_WITH_PUGIXML)
// Built only where pugixml is available. It reads the elements into the same Segment form as
// read_kvn(), so one check() holds both notations to the same values.
TEST_F(OemOutput, XmlReadsBackWithEveryValueInInputOrder)
{
    int64_t left = -1;
    const std::string xml = text(ORV_TOOLS_OEM_XML, ORV_TOOLS_FRAME_TEME, &left);
    EXPECT_EQ(left, 9);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    const pugi::xml_node oem = doc.child("oem");
    EXPECT_STREQ(oem.attribute("id").value(), "CCSDS_OEM_VERS");
    EXPECT_STREQ(oem.attribute("version").value(), "2.0");
    EXPECT_STREQ(oem.child("header").child_value("ORIGINATOR"), "libOrv_tle");
    std::vector<Segment> segments;
    // Children come in document order, which lets check() compare the segments with the sets'
    // input order.
    for (const pugi::xml_node s : oem.child("body").children("segment")) {
        const pugi::xml_node m = s.child("metadata");
        Segment g;
        // child_value gives an empty string for a missing element, so an absent field fails in
        // check() instead of crashing here.
        g.name = m.child_value("OBJECT_NAME");
        g.id = m.child_value("OBJECT_ID");
        g.center = m.child_value("CENTER_NAME");
        g.frame = m.child_value("REF_FRAME");
        g.time_system = m.child_value("TIME_SYSTEM");
        g.start = m.child_value("START_TIME");
        g.stop = m.child_value("STOP_TIME");
        for (const pugi::xml_node v : s.child("data").children("stateVector")) {
            Point p;
            p.epoch = v.child_value("EPOCH");
            // The order must follow Point::state, positions first and then rates, because check()
            // finds them by index.
            const char* tags[6] = {"X", "Y", "Z", "X_DOT", "Y_DOT", "Z_DOT"};
            for (int c = 0; c < 6; ++c) p.state[c] = std::atof(v.child_value(tags[c]));
            g.points.push_back(p);
        }
        segments.push_back(g);
    }
    check(segments, "TEME");
}
#endif

}  // namespace
