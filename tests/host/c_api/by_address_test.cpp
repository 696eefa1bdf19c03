// Tests of the host library's by-address forms of reading
// (Orv_tools_read_count, Orv_tools_read_arrays): their values, names and
// messages against those of Orv_tools_read_file and its accessors for the
// same file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bits.h"
#include "orv_tle_tools.h"

namespace {

// A set without a name line, a set whose checksum is wrong, a named set,
// then a set whose second line is cut short.
const char* const k_mixed =
    "1 90001U 26001A   26355.25000000  .00002182  00000-0  10270-3 0  9993\n"
    "2 90001  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391 12345\n"
    "BROKEN\n"
    "1 90002U 26002A   26355.25000000  .01250000  12345-4  50000-2 0  9981\n"
    "2 90002  65.1000 120.2500 0185000  45.0000 315.0000 16.05000000  8120\n"
    "ORV-HEO 3\n"
    "1 90003U 26003A   26355.25000000  .00000120  00000-0  20000-4 0  9978\n"
    "2 90003  63.4000 300.0000 7000000 270.0000  10.0000  2.00600000  4560\n"
    "SHORT\n"
    "1 90004U 26004A   26355.25000000 -.00000150  00000-0  00000-0 0  9967\n"
    "2 90004   0.0500  95.0000 0002000 180.0000 270.0000  1.002720\n";

// An orbit mean-element message whose name holds a line break.
const char* const k_json_name =
    "[{\"OBJECT_NAME\":\"TWO\\nLINES\",\"OBJECT_ID\":\"2026-001A\",\"NORAD_CAT_ID\":90001,"
    "\"EPOCH\":\"2026-12-21T06:00:00\",\"MEAN_MOTION\":15.72125391,\"ECCENTRICITY\":0.0006703,"
    "\"INCLINATION\":51.6416,\"RA_OF_ASC_NODE\":247.4627,\"ARG_OF_PERICENTER\":130.5360,"
    "\"MEAN_ANOMALY\":325.0288,\"BSTAR\":0.10270e-3}]";

// Files of the running test, named after it: CTest runs tests in parallel.
std::string write_file(const std::string& name, const char* text)
{
    // The running test supplies the prefix, so this helper works only from within a test body or
    // fixture. A name containing '/', as parameterized tests have, would otherwise point into a
    // directory.
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string prefix = std::string(t->test_suite_name()) + "." + t->name();
    for (char& c : prefix)
        if (c == '/') c = '_';
    const std::string path = std::string(ORV_TLE_TEST_TMP) + "/" + prefix + "." + name;
    // Binary mode keeps the line ends exactly as in the text. The stream is a temporary, so it is
    // flushed and closed at the end of this statement, before a reader opens the path.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// What the handle forms give for a file.
struct HandleRead {
    int32_t status = -1;
    // The catalogue number is held as a double here, although the handle accessor gives int64_t,
    // so that all nine arrays can be compared with the by-address ones in a single loop.
    std::vector<double> v[9];  // the eight elements in header order, then the catalogue number
    std::string names;         // one a line
    std::string messages;      // one a line
};

// Reads the file through a handle and copies out what the by-address forms are compared with.
// After a failed read the arrays stay empty and messages holds the failure text; after a rejected
// read the good sets and the per-record messages are both collected.
HandleRead read_with_handle(const std::string& path, int32_t format, int32_t strict)
{
    HandleRead r;
    Orv_tools_sets* sets = nullptr;
    char failure[512];
    r.status = Orv_tools_read_file(path.c_str(), format, strict, &sets, failure, sizeof failure);
    // Only ORV_TOOLS_FAILED ends here. ORV_TOOLS_REJECTED carries on, since the accessors still
    // give the sets that were accepted.
    if (r.status == ORV_TOOLS_FAILED) {
        r.messages = failure;
        return r;
    }
    const int64_t n = Orv_tools_sets_count(sets);
    // The arrays need their final size before data() is taken below, because the accessor writes
    // through plain pointers.
    for (auto& a : r.v) a.resize(static_cast<size_t>(n));
    Orv_tools_sets_elements(sets, r.v[0].data(), r.v[1].data(), r.v[2].data(), r.v[3].data(),
                            r.v[4].data(), r.v[5].data(), r.v[6].data(), r.v[7].data());
    std::vector<int64_t> catalog(static_cast<size_t>(n));
    Orv_tools_sets_catalogs(sets, catalog.data());
    for (int64_t k = 0; k < n; ++k) {
        r.v[8][k] = static_cast<double>(catalog[k]);
        // The line break goes between names, not after the last one. An unnamed first set followed
        // by "ORV-HEO 3" therefore gives "\nORV-HEO 3", the layout expected from the by-address
        // form.
        r.names += (k > 0 ? "\n" : "") + std::string(Orv_tools_sets_name(sets, k));
    }
    for (int64_t k = 0; k < Orv_tools_sets_error_count(sets); ++k)
        r.messages += (k > 0 ? "\n" : "") + std::string(Orv_tools_sets_error(sets, k));
    // Names and messages have been copied into strings by now, so nothing in the result refers to
    // the handle.
    Orv_tools_sets_free(sets);
    return r;
}

// What the by-address forms give for a file, each output filled with a
// marker beforehand so that what is not written shows.
struct AddressRead {
    // The value -7 is a marker that no test expects from a call, so a field still holding it was
    // not written.
    int32_t count = -7, error_count = -7, names_size = -7, messages_size = -7;
    int32_t count_status = -7;
    std::string count_message;
    int32_t written = -7;  // count of Orv_tools_read_arrays
    int32_t status = -7;
    std::vector<double> v[9];
    std::string names;
    std::string message;
};

constexpr double k_marker = -12345.0;

// Calls Orv_tools_read_arrays with the given sizes and keeps the outputs in r, without judging
// them. Callers may pass sizes that are too small on purpose; the sizes reach the call unchanged,
// whatever was allocated here.
void read_arrays(const std::string& path, int32_t format, int32_t strict, int32_t capacity,
                 int32_t names_size, int32_t message_size, AddressRead& r)
{
    // At least one element is allocated even for a capacity of 0, so data() points at real storage
    // and the marker in element 0 can be examined afterwards.
    for (auto& a : r.v) a.assign(static_cast<size_t>(capacity > 0 ? capacity : 1), k_marker);
    std::vector<char> names(static_cast<size_t>(names_size > 0 ? names_size : 1), '#');
    std::vector<char> message(static_cast<size_t>(message_size > 0 ? message_size : 1), '#');
    Orv_tools_read_arrays(path.c_str(), &format, &strict, &capacity, &r.written, r.v[0].data(),
                          r.v[1].data(), r.v[2].data(), r.v[3].data(), r.v[4].data(),
                          r.v[5].data(), r.v[6].data(), r.v[7].data(), r.v[8].data(),
                          names.data(), &names_size, &r.status, message.data(), &message_size);
    // strnlen bounds the search to the buffer. When the call leaves the names alone there is no
    // terminator, and the string comes out as the '#' filling, which the test of too little room
    // looks for.
    r.names.assign(names.data(), strnlen(names.data(), names.size()));
    r.message.assign(message.data(), strnlen(message.data(), message.size()));
}

// Sizes from Orv_tools_read_count, then the arrays read with exactly them.
AddressRead read_by_address(const std::string& path, int32_t format, int32_t strict)
{
    AddressRead r;
    char message[512];
    // The by-address forms take even their inputs through pointers, so the size has to be a
    // variable and not an expression in the call.
    const int32_t message_size = sizeof message;
    Orv_tools_read_count(path.c_str(), &format, &strict, &r.count, &r.error_count,
                         &r.names_size, &r.messages_size, &r.count_status, message,
                         &message_size);
    r.count_message = message;
    // After a failed count there are no sizes to allocate with, so the arrays call is skipped and
    // written and status keep their -7. Tests of a failing arrays call use read_arrays directly.
    if (r.count_status != ORV_TOOLS_FAILED)
        read_arrays(path, format, strict, r.count, r.names_size, r.messages_size, r);
    return r;
}

// Compares sets and names but leaves statuses and messages to the caller, since these differ from
// test to test.
void expect_same_sets(const HandleRead& h, const AddressRead& a)
{
    // This has to be fatal, as the loops below index a.v by the handle form's size. It ends only
    // this helper; the calling test goes on.
    ASSERT_EQ(a.written, static_cast<int32_t>(h.v[0].size()));
    for (int k = 0; k < 9; ++k)
        for (size_t s = 0; s < h.v[k].size(); ++s)
            EXPECT_EQ(bits(a.v[k][s]), bits(h.v[k][s])) << "array " << k << ", set " << s;
    EXPECT_EQ(a.names, h.names);
}

TEST(ByAddressRead, CatalogueGivesTheValuesOfTheHandleForms)
{
    const std::string path = ORV_TLE_EXAMPLES "/catalogue.tle";
    const HandleRead h = read_with_handle(path, ORV_TOOLS_FORMAT_AUTO, 0);
    ASSERT_EQ(h.status, ORV_TOOLS_OK);
    const AddressRead a = read_by_address(path, ORV_TOOLS_FORMAT_AUTO, 0);
    EXPECT_EQ(a.count_status, ORV_TOOLS_OK);
    EXPECT_EQ(a.count, 4);
    EXPECT_EQ(a.error_count, 0);
    // The size counts the terminator: the four names take 9 + 11 + 9 + 9 = 38 characters, three
    // line breaks make 41, and the terminator makes 42.
    EXPECT_EQ(a.names_size, static_cast<int32_t>(h.names.size() + 1));
    // With no messages the text is empty, and the one byte is its terminator.
    EXPECT_EQ(a.messages_size, 1);
    EXPECT_EQ(a.count_message, "");
    EXPECT_EQ(a.status, ORV_TOOLS_OK);
    EXPECT_EQ(a.message, "");
    expect_same_sets(h, a);
    EXPECT_EQ(a.names, "ORV-LEO 1\nORV-DECAY 2\nORV-HEO 3\nORV-GEO 4");
    EXPECT_EQ(a.v[8][3], 90004.0);
}

TEST(ByAddressRead, RejectedRecordsGiveEveryMessageAndTheGoodSets)
{
    const std::string path = write_file("by_address_mixed.tle", k_mixed);
    const HandleRead h = read_with_handle(path, ORV_TOOLS_FORMAT_TLE, 0);
    ASSERT_EQ(h.status, ORV_TOOLS_REJECTED);
    const AddressRead a = read_by_address(path, ORV_TOOLS_FORMAT_TLE, 0);
    EXPECT_EQ(a.count_status, ORV_TOOLS_REJECTED);
    EXPECT_EQ(a.count, 2);
    EXPECT_EQ(a.error_count, 2);
    EXPECT_EQ(a.status, ORV_TOOLS_REJECTED);
    EXPECT_EQ(a.message, h.messages);
    // The count call already returns the joined messages, but into the 512 bytes of
    // read_by_address. The equality can hold only while both messages, each with the full path,
    // fit in them.
    EXPECT_EQ(a.count_message, h.messages);
    EXPECT_EQ(a.messages_size, static_cast<int32_t>(h.messages.size() + 1));
    // One line per record, each naming the file and the line.
    EXPECT_EQ(a.message.rfind(path + ":4: ", 0), 0u) << a.message;
    // The leading line break shows that the second message starts a line of its own instead of
    // merely occurring somewhere in the text.
    EXPECT_NE(a.message.find("\n" + path + ":11: "), std::string::npos) << a.message;
    expect_same_sets(h, a);
    EXPECT_EQ(a.names, "\nORV-HEO 3") << "a set without a name has an empty line";
}

TEST(ByAddressRead, StrictStopsAtTheFirstRejectedRecord)
{
    const std::string path = write_file("by_address_strict.tle", k_mixed);
    const HandleRead h = read_with_handle(path, ORV_TOOLS_FORMAT_AUTO, 1);
    const AddressRead a = read_by_address(path, ORV_TOOLS_FORMAT_AUTO, 1);
    EXPECT_EQ(a.status, ORV_TOOLS_REJECTED);
    // The first set of k_mixed is good and the second is rejected, so reading ends with one of
    // each. The good ORV-HEO 3 set further down is not reached, whereas the lenient read of the
    // same text gives two sets and two errors.
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(a.error_count, 1);
    EXPECT_EQ(a.message, h.messages);
    expect_same_sets(h, a);
}

TEST(ByAddressRead, LineBreakInANameBecomesASpace)
{
    const std::string path = write_file("by_address_name.json", k_json_name);
    const HandleRead h = read_with_handle(path, ORV_TOOLS_FORMAT_AUTO, 0);
    // A failed handle read is taken to mean that JSON is not available, and the test is skipped
    // with the reason shown.
    if (h.status == ORV_TOOLS_FAILED) GTEST_SKIP() << "no JSON reader in this build: " << h.messages;
    // The handle form keeps the break in the name, so expect_same_sets cannot be used here: the
    // two forms differ by design.
    ASSERT_EQ(h.names, "TWO\nLINES");
    const AddressRead a = read_by_address(path, ORV_TOOLS_FORMAT_AUTO, 0);
    EXPECT_EQ(a.status, ORV_TOOLS_OK);
    // Line breaks separate the names in the by-address text, so one kept inside a name would make
    // this single set look like two.
    EXPECT_EQ(a.names, "TWO LINES");
    // Nine characters and the terminator: the space takes the place of the break, so the length
    // does not change.
    EXPECT_EQ(a.names_size, 10);
}

TEST(ByAddressRead, FailuresWriteZeroCountsAndTheReason)
{
    struct Case {
        const char* path;
        int32_t format;
    };
    // The second case stores good.c_str(), so this string must outlive the array and stay
    // unmodified.
    const std::string good = ORV_TLE_EXAMPLES "/catalogue.tle";
    const Case cases[] = {{"/nonexistent/catalogue.tle", ORV_TOOLS_FORMAT_AUTO},
                          {good.c_str(), 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + ", format " + std::to_string(c.format));
        const HandleRead h = read_with_handle(c.path, c.format, 0);
        ASSERT_EQ(h.status, ORV_TOOLS_FAILED);
        const AddressRead a = read_by_address(c.path, c.format, 0);
        EXPECT_EQ(a.count_status, ORV_TOOLS_FAILED);
        EXPECT_EQ(a.count, 0);
        EXPECT_EQ(a.error_count, 0);
        EXPECT_EQ(a.names_size, 0);
        EXPECT_EQ(a.messages_size, 0);
        EXPECT_EQ(a.count_message, h.messages);
        AddressRead r;
        // Called directly because read_by_address stops after a failed count. Room for 4 sets, 64
        // bytes of names and 512 of message rules out lack of space as the cause of the failure.
        read_arrays(c.path, c.format, 0, 4, 64, 512, r);
        EXPECT_EQ(r.status, ORV_TOOLS_FAILED);
        EXPECT_EQ(r.written, 0);
        EXPECT_EQ(r.message, h.messages);
        // The marker must survive: a failed read leaves the array as the caller had it, not
        // zeroed.
        EXPECT_EQ(r.v[0][0], k_marker);
    }
}

TEST(ByAddressRead, TooLittleRoomWritesNothingButTheMessage)
{
    const std::string path = ORV_TLE_EXAMPLES "/catalogue.tle";
    const AddressRead sizes = read_by_address(path, ORV_TOOLS_FORMAT_AUTO, 0);
    struct Case {
        int32_t capacity, names_size;
    };
    // Each case is short by exactly one while the other size is just enough: capacity 3 with 42
    // bytes of names, then capacity 4 with 41 bytes. This pins the limit itself and shows that the
    // two sizes are checked separately.
    const Case cases[] = {{sizes.count - 1, sizes.names_size},
                          {sizes.count, sizes.names_size - 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("capacity " + std::to_string(c.capacity) + ", names size " +
                     std::to_string(c.names_size));
        AddressRead r;
        read_arrays(path, ORV_TOOLS_FORMAT_AUTO, 0, c.capacity, c.names_size, 512, r);
        EXPECT_EQ(r.status, ORV_TOOLS_FAILED);
        EXPECT_EQ(r.written, 0);
        for (const auto& a : r.v) EXPECT_EQ(a[0], k_marker);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the buffer still begins with its '#' filling.
        EXPECT_EQ(r.names.rfind("###", 0), 0u);
        EXPECT_EQ(r.message.rfind(path + ": 4 element sets", 0), 0u) << r.message;
    }
}

TEST(ByAddressRead, MessageIsCutToItsSize)
{
    const std::string path = write_file("by_address_cut.tle", k_mixed);
    const HandleRead h = read_with_handle(path, ORV_TOOLS_FORMAT_AUTO, 0);
    AddressRead r;
    read_arrays(path, ORV_TOOLS_FORMAT_AUTO, 0, 4, 64, 10, r);
    EXPECT_EQ(r.status, ORV_TOOLS_REJECTED);
    // A size of 10 leaves 9 characters and the terminator. Cutting the message does not turn the
    // status into a failure; it still reports the rejected records.
    EXPECT_EQ(r.message, h.messages.substr(0, 9));

    // No room at all: the message is left as it was.
    char untouched[4] = "abc";
    // The zero is passed through a valid pointer, so this is a size of nothing and not a missing
    // argument. The status must still be delivered.
    const int32_t format = ORV_TOOLS_FORMAT_AUTO, strict = 0, none = 0;
    int32_t count, error_count, names_size, messages_size, status;
    Orv_tools_read_count(path.c_str(), &format, &strict, &count, &error_count, &names_size,
                         &messages_size, &status, untouched, &none);
    EXPECT_EQ(status, ORV_TOOLS_REJECTED);
    EXPECT_STREQ(untouched, "abc");
}

TEST(ByAddressRead, MissingArgumentsFailWithAStatus)
{
    const int32_t format = ORV_TOOLS_FORMAT_AUTO, strict = 0, size = 128;
    int32_t count = -7, error_count, names_size, messages_size, status = -7;
    char message[128];
    Orv_tools_read_count(nullptr, &format, &strict, &count, &error_count, &names_size,
                         &messages_size, &status, message, &size);
    EXPECT_EQ(status, ORV_TOOLS_FAILED);
    EXPECT_EQ(count, 0);
    EXPECT_STRNE(message, "");

    // Reset, so that the ORV_TOOLS_FAILED left by the call above cannot satisfy the next check.
    status = -7;
    // The path is good this time; the capacity, the nine arrays, the names and their size are what
    // is missing. The refusal has to come back through the status and message pointers, which are
    // given.
    Orv_tools_read_arrays(ORV_TLE_EXAMPLES "/catalogue.tle", &format, &strict, nullptr, &count,
                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, &status, message, &size);
    EXPECT_EQ(status, ORV_TOOLS_FAILED);
    EXPECT_STRNE(message, "");
}

}  // namespace

// Orv_tools_propagate_split_epoch: the catalogue given by its numbers and
// epochs as read gives the bits of the handle forms for the sets read from
// the file, on a grid of minutes and one of UTC instants.
class ByAddressPropagate : public ::testing::Test {
protected:
    // Must equal the number of sets in catalogue.tle. SetUp asserts it before filling local and
    // member arrays of this fixed size.
    static constexpr int32_t k_sets = 4;
    static constexpr int32_t k_times = 5;

    // Reads the catalogue through a handle, then rearranges its numbers for the by-address call,
    // so both forms start from the same values. A failed assertion here keeps the test body from
    // running.
    void SetUp() override
    {
        const std::string path = ORV_TLE_EXAMPLES "/catalogue.tle";
        ASSERT_EQ(Orv_tools_read_file(path.c_str(), ORV_TOOLS_FORMAT_AUTO, 0, &sets_, nullptr, 0),
                  ORV_TOOLS_OK);
        ASSERT_EQ(Orv_tools_sets_count(sets_), k_sets);
        double v[8][k_sets];
        Orv_tools_sets_elements(sets_, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        int64_t day[k_sets];
        double fraction[k_sets];
        Orv_tools_sets_epochs(sets_, day, fraction);
        for (int s = 0; s < k_sets; ++s) {
            // The accessor gives one array per element, while the by-address call takes the eight
            // elements of a set side by side. Element 3 of set 2, both from 0, goes to 8 * 2 + 3 =
            // 19.
            for (int k = 0; k < 8; ++k) elements_[8 * s + k] = v[k][s];
            // Day and fraction alternate, two entries per set, so set 2 has its day at index 4 and
            // its fraction at index 5.
            split_[2 * s] = static_cast<double>(day[s]);
            split_[2 * s + 1] = fraction[s];
        }
        ASSERT_EQ(Orv_tools_load("", &library_, nullptr, 0), ORV_TOOLS_OK);
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so either handle may still
        // be null here.
        Orv_tools_sets_free(sets_);
        Orv_tools_library_free(library_);
    }

    struct States {
        std::vector<double> pos, vel;
        std::vector<int32_t> status;
        int32_t call_status = -1;
        std::string message;
    };

    // Runs the by-address propagation for the fixture's sets. Kind 0 is used with minutes in times
    // and no seconds, kind 1 with days in times and seconds beside them. A null split means the
    // epochs read from the file; a test passes its own to have them refused.
    States by_address(int32_t kind, const double* times, const double* seconds,
                      const double* split = nullptr, const char* library = "")
    {
        States r;
        // Three components for each of 4 sets at 5 times, 60 in all, filled with -1 so that a
        // refused call can be seen to have written nothing.
        r.pos.assign(3 * k_sets * k_times, -1.0);
        r.vel.assign(3 * k_sets * k_times, -1.0);
        r.status.assign(k_sets * k_times, -1);
        // Gravity 72 and mode 1 repeat the literals in with_handles and must change together with
        // them. The jobs differ, 2 here against 1 there, so the comparison also shows that the
        // number of jobs does not alter the results.
        const int32_t sets = k_sets, count = k_times, gravity = 72, mode = 1, jobs = 2;
        char message[512] = "unset";
        const int32_t message_size = sizeof message;
        Orv_tools_propagate_split_epoch(library, &sets, elements_, split ? split : split_,
                                        &gravity, &mode, &kind, &count, times, seconds, &jobs,
                                        r.pos.data(), r.vel.data(), r.status.data(),
                                        &r.call_status, message, &message_size);
        r.message = message;
        return r;
    }

    static void expect_same(const States& a, const States& h)
    {
        // The reason is printed on failure. Stopping here avoids a long list of mismatches against
        // the -1 filling.
        ASSERT_EQ(a.call_status, ORV_TOOLS_OK) << a.message;
        for (size_t k = 0; k < a.pos.size(); ++k) {
            EXPECT_EQ(bits(a.pos[k]), bits(h.pos[k])) << "pos " << k;
            EXPECT_EQ(bits(a.vel[k]), bits(h.vel[k])) << "vel " << k;
        }
        // Statuses are compared as well, so a set that fails at some time has to fail at the same
        // place in both forms.
        EXPECT_EQ(a.status, h.status);
    }

    // Gives the reference states. Non-null minutes select the minutes form and the other two
    // arguments are ignored; otherwise days and seconds must both hold k_times entries.
    States with_handles(const double* minutes, const int64_t* days, const double* seconds)
    {
        States h;
        h.pos.resize(3 * k_sets * k_times);
        h.vel.resize(3 * k_sets * k_times);
        h.status.resize(k_sets * k_times);
        h.call_status =
            minutes ? Orv_tools_propagate_minutes(library_, sets_, 72, 1, minutes, k_times, 1,
                                                  h.pos.data(), h.vel.data(), nullptr,
                                                  h.status.data(), nullptr, 0)
                    : Orv_tools_propagate_utc(library_, sets_, 72, 1, days, seconds, k_times, 1,
                                              h.pos.data(), h.vel.data(), nullptr,
                                              h.status.data(), nullptr, 0);
        return h;
    }

    Orv_tools_sets* sets_ = nullptr;
    Orv_tools_library* library_ = nullptr;
    double elements_[8 * k_sets];
    double split_[2 * k_sets];
};

TEST_F(ByAddressPropagate, MinutesGiveTheValuesOfTheHandleForm)
{
    // The decaying set fails within the fortnight: statuses beyond 0 too.
    const double minutes[k_times] = {-90.0, 0.0, 1.5, 1440.0, 20160.0};
    const States h = with_handles(minutes, nullptr, nullptr);
    ASSERT_EQ(h.call_status, ORV_TOOLS_OK);
    // Times run within a set, so index 5 + 4 = 9 is the second set at the fifth time, 20160
    // minutes. Without this check the test could pass with no failing state to compare.
    EXPECT_EQ(h.status[k_times + 4], 1);
    expect_same(by_address(0, minutes, nullptr), h);
}

TEST_F(ByAddressPropagate, UtcInstantsGiveTheValuesOfTheHandleFormWithDaysCarried)
{
    const int64_t days[k_times] = {28113, 28113, 28114, 28120, 28127};
    const double seconds[k_times] = {0.0, 21600.0, 43200.25, 86399.5, 3600.0};
    const States h = with_handles(nullptr, days, seconds);
    ASSERT_EQ(h.call_status, ORV_TOOLS_OK);
    // The by-address form takes days as doubles, hence the copies. They also let single instants
    // be rewritten below while h stays the reference for both comparisons.
    double d[k_times], s[k_times];
    for (int k = 0; k < k_times; ++k) {
        d[k] = static_cast<double>(days[k]);
        s[k] = seconds[k];
    }
    expect_same(by_address(1, d, s), h);
    // A day with a fraction, or seconds beyond the day, are the same instants.
    d[1] = 28113.25;
    s[1] = 0.0;
    // Day 28114 with 43200.25 s becomes day 28113 with 129600.25 s, and above, 21600 s becomes
    // 0.25 of a day. These values are exact in binary, so rounding in the inputs cannot disturb
    // the bitwise comparison.
    d[2] = 28113.0;
    s[2] = 86400.0 + 43200.25;
    expect_same(by_address(1, d, s), h);
}

TEST_F(ByAddressPropagate, RefusalsGiveTheirReasonAndAStatus)
{
    const double minutes[k_times] = {0, 1, 2, 3, 4};
    double split[2 * k_sets];
    // Altered in a copy, because the later calls in this test pass no split and so depend on
    // split_ being intact.
    std::memcpy(split, split_, sizeof split);
    // Index 5 is the fraction of the set at index 2, which the message counts from 1 as element
    // set 3. One whole day more no longer agrees with the epoch in elements_.
    split[5] += 1.0;
    States r = by_address(0, minutes, nullptr, split);
    EXPECT_EQ(r.call_status, ORV_TOOLS_FAILED);
    EXPECT_EQ(r.message, "element set 3: the epoch's day and fraction do not make up its epoch");
    // The filling is still there, so the refusal came before any state was written.
    EXPECT_EQ(r.pos[0], -1.0);
    r = by_address(2, minutes, nullptr);
    EXPECT_EQ(r.call_status, ORV_TOOLS_FAILED);
    EXPECT_NE(r.message.find("time kind"), std::string::npos);
    // Kind 1 needs seconds beside the days, and by_address passes the null on as it is.
    r = by_address(1, minutes, nullptr);
    EXPECT_EQ(r.call_status, ORV_TOOLS_FAILED);
    EXPECT_EQ(r.message, "a missing array");
    // Only the entry at index 2 is out of range, so the message must name instant 3, counted from
    // 1.
    const double huge[k_times] = {0, 0, 2e9, 0, 0};
    r = by_address(1, huge, minutes);
    EXPECT_EQ(r.call_status, ORV_TOOLS_FAILED);
    EXPECT_EQ(r.message, "instant 3 is not a date");
    r = by_address(0, minutes, nullptr, nullptr, "/nonexistent/libOrv_tle.so");
    EXPECT_EQ(r.call_status, ORV_TOOLS_FAILED);
    EXPECT_NE(r.message.find("/nonexistent/libOrv_tle.so"), std::string::npos);
    // A library that cannot be loaded also leaves the per-state statuses untouched; the reason
    // comes through call_status and the message alone.
    EXPECT_EQ(r.status[0], -1);
}
