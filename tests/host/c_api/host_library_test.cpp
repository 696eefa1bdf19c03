// Tests of the host library's C interface (orv_tle_tools.h): reading,
// propagating a catalogue, UTC text. Propagated values are compared with
// direct calls of libOrv_tle, loaded by file name and called by address.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "bits.h"
#include "orv_library.h"
#include "orv_tle_geometry.h"
#include "orv_tle_tools.h"

namespace {

// Converts degrees, as element sets write their angles, to radians, as the library returns them:
// 51.6416 degrees becomes about 0.9013.
const double k_deg = 3.141592653589793 / 180.0;

// The low orbit of the bundled catalogue written in three forms, then a
// set whose checksum is wrong, then a good set again.
const char* const k_tle =
    "ORV-LEO 1\n"
    "1 90001U 26001A   26355.25000000  .00002182  00000-0  10270-3 0  9993\n"
    "2 90001  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391 12345\n"
    "BROKEN\n"
    "1 90002U 26002A   26355.25000000  .01250000  12345-4  50000-2 0  9981\n"
    "2 90002  65.1000 120.2500 0185000  45.0000 315.0000 16.05000000  8120\n"
    "ORV-HEO 3\n"
    "1 90003U 26003A   26355.25000000  .00000120  00000-0  20000-4 0  9978\n"
    "2 90003  63.4000 300.0000 7000000 270.0000  10.0000  2.00600000  4560\n";

// The first set of k_tle with the same digits in each element, so that a reader of either form has
// to reach the same doubles. The epoch is a calendar date here: day 355 of 2026, a year without a
// leap day, is December 21, and the .25 of a day is 06:00.
const char* const k_json =
    "[{\"OBJECT_NAME\":\"ORV-LEO 1\",\"OBJECT_ID\":\"2026-001A\",\"NORAD_CAT_ID\":90001,"
    "\"EPOCH\":\"2026-12-21T06:00:00\",\"MEAN_MOTION\":15.72125391,\"ECCENTRICITY\":0.0006703,"
    "\"INCLINATION\":51.6416,\"RA_OF_ASC_NODE\":247.4627,\"ARG_OF_PERICENTER\":130.5360,"
    "\"MEAN_ANOMALY\":325.0288,\"BSTAR\":0.10270e-3}]";

// The same set once more, with its epoch as year and day of year and some numbers without a digit
// before the point. The designator is written in full, while the two-line form has 26001A, and
// both must come out as 2026-001A.
const char* const k_kvn =
    "CCSDS_OMM_VERS = 2.0\n"
    "OBJECT_NAME = ORV-LEO 1\n"
    "OBJECT_ID = 2026-001A\n"
    "EPOCH = 2026-355T06:00:00.000\n"
    "MEAN_MOTION = 15.72125391\n"
    "ECCENTRICITY = .0006703\n"
    "INCLINATION = 51.6416\n"
    "RA_OF_ASC_NODE = 247.4627\n"
    "ARG_OF_PERICENTER = 130.5360\n"
    "MEAN_ANOMALY = 325.0288\n"
    "NORAD_CAT_ID = 90001\n"
    "BSTAR = .10270E-3\n";

// Eight parallel arrays with one entry per set, in the argument order of Orv_tools_sets_elements,
// which puts argp before raan. The epoch is in days from 1950 January 1, the angles are in radians
// and n is in radians per second.
struct Elements {
    std::vector<double> v[8];  // epoch, ecc, incl, argp, raan, m, n, bstar
};

// Copies the elements of a handle into arrays of its own, so the result outlives the handle. The
// arrays are given their size before their addresses are taken, because the call receives bare
// pointers without a length.
Elements elements_of(const Orv_tools_sets* sets)
{
    Elements e;
    const std::size_t n = static_cast<std::size_t>(Orv_tools_sets_count(sets));
    for (auto& a : e.v) a.resize(n);
    Orv_tools_sets_elements(sets, e.v[0].data(), e.v[1].data(), e.v[2].data(), e.v[3].data(),
                            e.v[4].data(), e.v[5].data(), e.v[6].data(), e.v[7].data());
    return e;
}

Orv_tools_sets* parse(const char* text, int32_t format, int32_t strict, int32_t expected_status,
                      std::string* first_message = nullptr)
{
    Orv_tools_sets* sets = nullptr;
    char message[512];
    const int32_t status = Orv_tools_read_text(text, std::strlen(text), "t.txt", format, strict,
                                               &sets, message, sizeof message);
    EXPECT_EQ(status, expected_status) << message;
    if (first_message != nullptr) *first_message = message;
    return sets;
}

// ORV_TOOLS_REJECTED is a partial result: the handle is still made and holds the good sets. Index
// 1 is therefore the third set of the text, 90003, since the rejected 90002 takes no place among
// the sets.
TEST(HostLibraryRead, KeepsGoodSetsAndEveryMessageOfTheRejected)
{
    std::string first;
    Orv_tools_sets* sets = parse(k_tle, ORV_TOOLS_FORMAT_AUTO, 0, ORV_TOOLS_REJECTED, &first);
    ASSERT_NE(sets, nullptr);
    ASSERT_EQ(Orv_tools_sets_count(sets), 2);
    int64_t catalog[2];
    Orv_tools_sets_catalogs(sets, catalog);
    EXPECT_EQ(catalog[0], 90001);
    EXPECT_EQ(catalog[1], 90003);
    EXPECT_STREQ(Orv_tools_sets_name(sets, 1), "ORV-HEO 3");
    EXPECT_STREQ(Orv_tools_sets_designator(sets, 0), "2026-001A");
    EXPECT_EQ(Orv_tools_sets_line(sets, 1), 8);
    ASSERT_EQ(Orv_tools_sets_error_count(sets), 1);
    const std::string message = Orv_tools_sets_error(sets, 0);
    // With a start position of 0, rfind can only match at the beginning, so this asks whether the
    // message starts with the source name and line.
    EXPECT_EQ(message.rfind("t.txt:5: ", 0), 0u) << message;
    EXPECT_NE(message.find("checksum"), std::string::npos) << message;
    // The message buffer of the read call holds the first rejection, the same text that the handle
    // keeps at index 0.
    EXPECT_EQ(first, message);
    // Out of range: empty text, no crash.
    EXPECT_STREQ(Orv_tools_sets_name(sets, 2), "");
    EXPECT_STREQ(Orv_tools_sets_error(sets, -1), "");
    Orv_tools_sets_free(sets);

    sets = parse(k_tle, ORV_TOOLS_FORMAT_TLE, 1, ORV_TOOLS_REJECTED);
    // The set before the broken one is kept, but the good set after it is not reached. Without
    // strict the same text gives 2.
    EXPECT_EQ(Orv_tools_sets_count(sets), 1) << "strict stops at the first rejected set";
    Orv_tools_sets_free(sets);
}

// Reads one orbit from three notations and compares bits instead of allowing a tolerance, so two
// readers that round a decimal differently fail here. The two-line text reports a rejection
// because of its second set; only index 0 is compared.
TEST(HostLibraryRead, EveryFormGivesTheSameDoubles)
{
    Orv_tools_sets* tle = parse(k_tle, ORV_TOOLS_FORMAT_AUTO, 0, ORV_TOOLS_REJECTED);
    Orv_tools_sets* json = parse(k_json, ORV_TOOLS_FORMAT_AUTO, 0, ORV_TOOLS_OK);
    Orv_tools_sets* kvn = parse(k_kvn, ORV_TOOLS_FORMAT_AUTO, 0, ORV_TOOLS_OK);
    const Elements a = elements_of(tle), b = elements_of(json), c = elements_of(kvn);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(bits(a.v[k][0]), bits(b.v[k][0])) << "element " << k;
        EXPECT_EQ(bits(a.v[k][0]), bits(c.v[k][0])) << "element " << k;
    }
    // 2026 December 21, 6 h is 28113.25 days after 1950 January 1.
    EXPECT_EQ(a.v[0][0], 28113.25);
    EXPECT_NEAR(a.v[2][0], 51.6416 * k_deg, 1e-15);
    // Mean motion goes from revolutions per day to radians per second: 15.72125391 times 2 pi over
    // 86400 is about 0.001143. Doubles of that size lie about 2e-19 apart, so the tolerance of
    // 1e-18 leaves room for a few rounding steps and no more.
    EXPECT_NEAR(a.v[6][0], 15.72125391 * 2.0 * 3.141592653589793 / 86400.0, 1e-18);
    int64_t day = 0;
    double fraction = 0.0;
    // The epoch is also available as a whole day and a fraction of a day. Their sum is the single
    // epoch value, 28113 + 0.25 = 28113.25, but the pair leaves the fraction its full precision.
    Orv_tools_sets_epochs(json, &day, &fraction);
    EXPECT_EQ(day, 28113);
    EXPECT_EQ(fraction, 0.25);
    EXPECT_STREQ(Orv_tools_sets_designator(kvn, 0), "2026-001A");
    Orv_tools_sets_free(tle);
    Orv_tools_sets_free(json);
    Orv_tools_sets_free(kvn);
}

// A selection may repeat and reorder sets: indices 1, 0, 1 give three sets from a handle of two.
// Names and source lines go with the sets, while the error messages of the source do not.
TEST(HostLibraryRead, SelectionHoldsTheChosenSetsInOrder)
{
    Orv_tools_sets* sets = parse(k_tle, ORV_TOOLS_FORMAT_AUTO, 0, ORV_TOOLS_REJECTED);
    const int64_t index[3] = {1, 0, 1};
    Orv_tools_sets* selected = nullptr;
    ASSERT_EQ(Orv_tools_sets_select(sets, index, 3, &selected), ORV_TOOLS_OK);
    ASSERT_EQ(Orv_tools_sets_count(selected), 3);
    int64_t catalog[3];
    Orv_tools_sets_catalogs(selected, catalog);
    EXPECT_EQ(catalog[0], 90003);
    EXPECT_EQ(catalog[1], 90001);
    EXPECT_EQ(catalog[2], 90003);
    EXPECT_STREQ(Orv_tools_sets_name(selected, 0), "ORV-HEO 3");
    EXPECT_EQ(Orv_tools_sets_line(selected, 0), 8);
    EXPECT_EQ(Orv_tools_sets_error_count(selected), 0);
    Orv_tools_sets_free(selected);

    // Indices count from 0, so 2 is one past the end of two sets. One bad index fails the whole
    // selection, although index 0 is good.
    const int64_t outside[2] = {0, 2};
    // The handle starts as a non-null address that is never used as sets. The null found after the
    // call was therefore written by the call, and is not left over from before.
    selected = reinterpret_cast<Orv_tools_sets*>(&selected);
    EXPECT_EQ(Orv_tools_sets_select(sets, outside, 2, &selected), ORV_TOOLS_FAILED);
    EXPECT_EQ(selected, nullptr);
    EXPECT_EQ(Orv_tools_sets_select(sets, index, -1, &selected), ORV_TOOLS_FAILED);
    Orv_tools_sets_free(sets);
}

// Takes a handle apart into plain arrays and builds a second one from them, which must agree bit
// for bit. The source handle is freed last because the name and designator pointers come from it
// and are still needed by the make call.
TEST(HostLibraryRead, SetsMadeFromTheirValuesAreTheSetsRead)
{
    Orv_tools_sets* sets = parse(k_tle, ORV_TOOLS_FORMAT_AUTO, 0, ORV_TOOLS_REJECTED);
    const int64_t n = Orv_tools_sets_count(sets);
    const Elements e = elements_of(sets);
    std::vector<int64_t> catalog(n), day(n), line(n);
    std::vector<double> fraction(n);
    std::vector<const char*> name(n), designator(n);
    Orv_tools_sets_catalogs(sets, catalog.data());
    Orv_tools_sets_epochs(sets, day.data(), fraction.data());
    for (int64_t k = 0; k < n; ++k) {
        name[k] = Orv_tools_sets_name(sets, k);
        designator[k] = Orv_tools_sets_designator(sets, k);
        line[k] = Orv_tools_sets_line(sets, k);
    }
    char message[256];
    Orv_tools_sets* made = nullptr;
    // The epoch goes in as day and fraction; e.v[0], the single value, is not passed. The
    // comparison below starts at element 0, so it also checks that the new handle forms 28113.25
    // from 28113 and 0.25 as the reader does.
    ASSERT_EQ(Orv_tools_sets_make(n, catalog.data(), name.data(), designator.data(), day.data(),
                                  fraction.data(), e.v[1].data(), e.v[2].data(), e.v[3].data(),
                                  e.v[4].data(), e.v[5].data(), e.v[6].data(), e.v[7].data(),
                                  line.data(), &made, message, sizeof message),
              ORV_TOOLS_OK)
        << message;
    ASSERT_EQ(Orv_tools_sets_count(made), n);
    const Elements m = elements_of(made);
    for (int k = 0; k < 8; ++k)
        for (int64_t s = 0; s < n; ++s)
            EXPECT_EQ(bits(m.v[k][s]), bits(e.v[k][s])) << "element " << k << " of set " << s;
    std::vector<int64_t> made_day(n);
    std::vector<double> made_fraction(n);
    Orv_tools_sets_epochs(made, made_day.data(), made_fraction.data());
    EXPECT_EQ(made_day, day);
    EXPECT_EQ(made_fraction, fraction);
    EXPECT_STREQ(Orv_tools_sets_name(made, 1), "ORV-HEO 3");
    EXPECT_STREQ(Orv_tools_sets_designator(made, 0), "2026-001A");
    EXPECT_EQ(Orv_tools_sets_line(made, 1), 8);
    EXPECT_EQ(Orv_tools_sets_error_count(made), 0);
    Orv_tools_sets_free(made);

    // Without names, designators and lines: empty and 0.
    ASSERT_EQ(Orv_tools_sets_make(n, catalog.data(), nullptr, nullptr, day.data(),
                                  fraction.data(), e.v[1].data(), e.v[2].data(), e.v[3].data(),
                                  e.v[4].data(), e.v[5].data(), e.v[6].data(), e.v[7].data(),
                                  nullptr, &made, message, sizeof message),
              ORV_TOOLS_OK);
    EXPECT_STREQ(Orv_tools_sets_name(made, 1), "");
    EXPECT_EQ(Orv_tools_sets_line(made, 1), 0);
    Orv_tools_sets_free(made);

    // Refused: each names what is wrong, and no sets are made.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row spoils one thing. The fraction replaces that of the second set, which the message
    // calls set 1, counting from 0. It must be at least 0 and below 1, so 1.0 is refused, and so
    // is NaN. Names, designators and lines may be null, as shown above, but the eccentricities may
    // not.
    const struct {
        int64_t count;
        double fraction;
        bool without_ecc;
        const char* says;
    } refused[] = {{-1, 0.25, false, "count -1"},
                   {2, 1.0, false, "set 1: epoch fraction"},
                   {2, -0.0625, false, "set 1: epoch fraction"},
                   {2, nan, false, "set 1: epoch fraction"},
                   {2, 0.25, true, "missing"}};
    for (const auto& r : refused) {
        std::vector<double> bad = fraction;
        bad[1] = r.fraction;
        // A non-null start value again, so that each row proves for itself that the refused call
        // cleared the handle.
        made = reinterpret_cast<Orv_tools_sets*>(&made);
        EXPECT_EQ(Orv_tools_sets_make(r.count, catalog.data(), nullptr, nullptr, day.data(),
                                      bad.data(), r.without_ecc ? nullptr : e.v[1].data(),
                                      e.v[2].data(), e.v[3].data(), e.v[4].data(), e.v[5].data(),
                                      e.v[6].data(), e.v[7].data(), nullptr, &made, message,
                                      sizeof message),
                  ORV_TOOLS_FAILED)
            << r.says;
        EXPECT_EQ(made, nullptr) << r.says;
        EXPECT_NE(std::string(message).find(r.says), std::string::npos) << message;
    }
    Orv_tools_sets_free(sets);
}

// Joins 1, 2 and 1 sets into 4, with the same handle given twice, so the parts are not consumed
// and are still freed separately at the end. As with a selection, source lines are kept and error
// messages are dropped.
TEST(HostLibraryRead, JoinHoldsEveryPartInTurn)
{
    Orv_tools_sets* sets = parse(k_tle, ORV_TOOLS_FORMAT_AUTO, 0, ORV_TOOLS_REJECTED);
    const int64_t second[1] = {1};
    Orv_tools_sets* last = nullptr;
    ASSERT_EQ(Orv_tools_sets_select(sets, second, 1, &last), ORV_TOOLS_OK);
    const Orv_tools_sets* parts[3] = {last, sets, last};
    Orv_tools_sets* joined = nullptr;
    ASSERT_EQ(Orv_tools_sets_join(parts, 3, &joined), ORV_TOOLS_OK);
    ASSERT_EQ(Orv_tools_sets_count(joined), 4);
    int64_t catalog[4];
    Orv_tools_sets_catalogs(joined, catalog);
    EXPECT_EQ(catalog[0], 90003);
    EXPECT_EQ(catalog[1], 90001);
    EXPECT_EQ(catalog[2], 90003);
    EXPECT_EQ(catalog[3], 90003);
    EXPECT_STREQ(Orv_tools_sets_name(joined, 3), "ORV-HEO 3");
    EXPECT_EQ(Orv_tools_sets_line(joined, 0), 8);
    EXPECT_EQ(Orv_tools_sets_error_count(joined), 0);
    Orv_tools_sets_free(joined);

    joined = reinterpret_cast<Orv_tools_sets*>(&joined);
    // No parts is a valid request: it gives a handle with 0 sets, which must be freed like any
    // other. A negative number of parts fails.
    EXPECT_EQ(Orv_tools_sets_join(parts, 0, &joined), ORV_TOOLS_OK);
    EXPECT_EQ(Orv_tools_sets_count(joined), 0);
    Orv_tools_sets_free(joined);
    const Orv_tools_sets* missing[2] = {sets, nullptr};
    // One null among the parts fails the whole join. The variable still holds the address of the
    // handle just freed, so the null found afterwards comes from this call.
    EXPECT_EQ(Orv_tools_sets_join(missing, 2, &joined), ORV_TOOLS_FAILED);
    EXPECT_EQ(joined, nullptr);
    EXPECT_EQ(Orv_tools_sets_join(parts, -1, &joined), ORV_TOOLS_FAILED);
    Orv_tools_sets_free(last);
    Orv_tools_sets_free(sets);
}

// The age of a window's use of each set is its farthest instant from the
// epoch, on either side; a set is stale beyond 14 days, not at them.
TEST(HostLibraryRead, StaleSetsAreThoseUsedMoreThanFourteenDaysFromTheirEpoch)
{
    Orv_tools_sets* sets = parse(k_tle, ORV_TOOLS_FORMAT_AUTO, 0, ORV_TOOLS_REJECTED);
    ASSERT_EQ(Orv_tools_sets_count(sets), 2);
    EXPECT_EQ(Orv_tools_stale_days(), 14.0);
    // The epochs: 2026-12-21T06:00Z, day 28113 and 21600 s.
    const struct {
        int64_t start_day;
        double start_second;
        int64_t stop_day;
        double stop_second;
        double age;
        int64_t stale;
    } cases[] = {{28113, 21600.0, 28114, 21600.0, 1.0, 0},
                 {28113, 21600.0, 28127, 21600.0, 14.0, 0},
                 {28113, 21600.0, 28127, 21601.0, 14.0 + 1.0 / 86400.0, 2},
                 {28093, 21600.0, 28113, 0.0, 20.0, 2},
                 {28100, 0.0, 28101, 0.0, 13.25, 0}};
    // Both sets have the same epoch, so the ages are equal and the stale count is 0 or 2. The
    // fourth window starts 20 days before the epoch and ends 0.25 day before it, giving 20. The
    // fifth runs from 13.25 to 12.25 days before it, giving 13.25. The third is one second past
    // the limit.
    for (const auto& c : cases) {
        // Ages and a count cannot be negative, so the -1 values show up an output that the call
        // did not write.
        double days[2] = {-1.0, -1.0};
        int64_t stale = -1;
        char message[256] = "";
        ASSERT_EQ(Orv_tools_sets_stale(sets, c.start_day, c.start_second, c.stop_day,
                                       c.stop_second, days, &stale, message, sizeof message),
                  ORV_TOOLS_OK)
            << message;
        EXPECT_DOUBLE_EQ(days[0], c.age);
        EXPECT_DOUBLE_EQ(days[1], c.age);
        EXPECT_EQ(stale, c.stale) << c.start_day << " to " << c.stop_day;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    int64_t stale = -1;
    char message[256] = "";
    // Subtracting the epoch's day from INT64_MIN would overflow a signed integer, so such a day
    // has to be refused before any arithmetic. The message names the argument at fault.
    EXPECT_EQ(Orv_tools_sets_stale(sets, INT64_MIN, 0.0, 28114, 0.0, nullptr, &stale, message,
                                   sizeof message),
              ORV_TOOLS_FAILED);
    EXPECT_NE(std::string(message).find("start_day"), std::string::npos) << message;
    EXPECT_EQ(Orv_tools_sets_stale(sets, 28113, nan, 28114, 0.0, nullptr, &stale, message,
                                   sizeof message),
              ORV_TOOLS_FAILED);
    EXPECT_EQ(Orv_tools_sets_stale(nullptr, 28113, 0.0, 28114, 0.0, nullptr, &stale, message,
                                   sizeof message),
              ORV_TOOLS_FAILED);
    // None of the three refused calls has touched the count, so a caller must look at the status
    // before using it.
    EXPECT_EQ(stale, -1);
    Orv_tools_sets_free(sets);
}

// The by-address form: two sets of epoch 2026-12-21T06:00Z given by their
// numbers; over UTC the ages of the handle form, over minutes the larger
// of |start| and |stop| over 1440.
TEST(HostLibraryRead, StaleSetsByAddressOverUtcAndMinutes)
{
    // The eight values follow the order of Elements: epoch, ecc, incl, argp, raan, m, n, bstar.
    // The array passed on holds the sets one after another, eight values each, and split holds a
    // day and a fraction per set, whose sum must be the epoch in the elements.
    const double set[8] = {28113.25, 0.0007, 0.9, 2.3, 4.3, 5.7, 0.00114, 1e-4};
    double elements[16], split[4] = {28113.0, 0.25, 28113.0, 0.25};
    for (int k = 0; k < 16; ++k) elements[k] = set[k % 8];
    const int32_t count = 2, size = 256;
    const struct {
        // Kind 1 reads start and stop as a UTC day and a second of day. Kind 0 reads the first
        // value as minutes from the epoch. So 20160 minutes is 20160 / 1440 = 14 days and not
        // stale, -21600 is 15 days and stale, and for -90 to 1440 the larger size, 1440, gives 1
        // day.
        int32_t kind;
        double start[2], stop[2];
        double age;
        int32_t stale;
    } cases[] = {{1, {28113.0, 21600.0}, {28127.0, 21600.0}, 14.0, 0},
                 {1, {28113.0, 21600.0}, {28127.0, 21601.0}, 14.0 + 1.0 / 86400.0, 2},
                 {1, {28093.0, 21600.0}, {28113.0, 0.0}, 20.0, 2},
                 {0, {0.0, 0.0}, {20160.0, 0.0}, 14.0, 0},
                 {0, {-21600.0, 0.0}, {60.0, 0.0}, 15.0, 2},
                 {0, {-90.0, 0.0}, {1440.0, 0.0}, 1.0, 0}};
    for (const auto& c : cases) {
        double days[2] = {-1.0, -1.0}, limit = 0.0;
        int32_t stale = -1, status = -1;
        char message[size] = "";
        // Every argument is an address, counts and sizes included, and the outcome arrives in
        // status instead of a return value. The limit in days comes back too, so a caller of this
        // form needs no second call for it.
        Orv_tools_sets_stale_split_epoch(&count, elements, split, &c.kind, c.start, c.stop, days,
                                         &stale, &limit, &status, message, &size);
        ASSERT_EQ(status, ORV_TOOLS_OK) << message;
        EXPECT_DOUBLE_EQ(days[0], c.age);
        EXPECT_DOUBLE_EQ(days[1], c.age);
        EXPECT_EQ(stale, c.stale) << c.kind << ": " << c.start[0] << " to " << c.stop[0];
        EXPECT_EQ(limit, Orv_tools_stale_days());
    }
    // Refused: a split that is not the epoch's, a kind not 0 or 1, a
    // minute that is not finite, a window of UTC beyond the years 0 to 9999.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The second pair adds up to 28112.25 while that set's epoch is 28113.25. The message counts
    // sets from 1 here, so this is element set 2; Orv_tools_sets_make would call it set 1.
    double wrong_split[4] = {28113.0, 0.25, 28112.0, 0.25};
    // The pairs serve both kinds. As minutes, stop is one day after the epoch; as UTC it is day
    // 1440, in 1953, a valid start. Day 3e6 is some 8200 years after 1950 and so lies past the
    // year 9999.
    const double start[2] = {nan, 0.0}, stop[2] = {1440.0, 0.0}, far[2] = {3e6, 0.0};
    const int32_t minutes = 0, utc = 1, other = 2;
    double days[2], limit;
    int32_t stale, status;
    char message[size];
    Orv_tools_sets_stale_split_epoch(&count, elements, wrong_split, &minutes, stop, stop, days,
                                     &stale, &limit, &status, message, &size);
    EXPECT_EQ(status, ORV_TOOLS_FAILED);
    EXPECT_NE(std::string(message).find("element set 2"), std::string::npos) << message;
    Orv_tools_sets_stale_split_epoch(&count, elements, split, &other, stop, stop, days, &stale,
                                     &limit, &status, message, &size);
    EXPECT_EQ(status, ORV_TOOLS_FAILED);
    Orv_tools_sets_stale_split_epoch(&count, elements, split, &minutes, start, stop, days,
                                     &stale, &limit, &status, message, &size);
    EXPECT_EQ(status, ORV_TOOLS_FAILED);
    EXPECT_NE(std::string(message).find("not finite"), std::string::npos) << message;
    Orv_tools_sets_stale_split_epoch(&count, elements, split, &utc, stop, far, days, &stale,
                                     &limit, &status, message, &size);
    EXPECT_EQ(status, ORV_TOOLS_FAILED);
    EXPECT_NE(std::string(message).find("stop_day"), std::string::npos) << message;
}

// The code tables: the names the command takes with the codes of
// Orv_tle_sgp4 and ORV_TOOLS_FRAME_*, each name and code found both ways,
// the status texts those of Orv_tools_status_text, other names and codes
// refused, and the by-address form the same table.
TEST(HostLibraryCodes, TablesGiveEachNameItsCodeBothWays)
{
    using Code = int32_t (*)(const char*, int32_t*);
    using Name = const char* (*)(int32_t);
    // The expected entries are listed in table order, since the walk below compares positions as
    // well as contents. The status table has no lookup from text to code, so its code function is
    // null and that step is skipped.
    const struct {
        int32_t table;
        std::vector<std::pair<std::string, int32_t>> entries;
        Code code;
        Name name;
    } tables[] = {
        {ORV_TOOLS_TABLE_GRAVITY, {{"wgs72old", 721}, {"wgs72", 72}, {"wgs84", 84}},
         Orv_tools_gravity_code, Orv_tools_gravity_name},
        {ORV_TOOLS_TABLE_MODE, {{"a", 0}, {"i", 1}}, Orv_tools_mode_code, Orv_tools_mode_name},
        {ORV_TOOLS_TABLE_FRAME,
         {{"teme", ORV_TOOLS_FRAME_TEME}, {"itrf", ORV_TOOLS_FRAME_ITRF},
          {"j2000", ORV_TOOLS_FRAME_J2000}},
         Orv_tools_frame_code, Orv_tools_frame_name},
        {ORV_TOOLS_TABLE_STATUS,
         {{"success", 0}, {"mean eccentricity out of range", 1}, {"mean motion not positive", 2},
          {"perturbed eccentricity out of range", 3}, {"semi-latus rectum negative", 4},
          {"decayed", 6}, {"osculating elements not defined", -999}},
         nullptr, Orv_tools_status_text},
    };
    for (const auto& t : tables) {
        std::vector<std::pair<std::string, int32_t>> listed;
        const char* name = nullptr;
        int32_t code = 0;
        // The size of the list so far is the next index to ask for, and the walk ends when the
        // call returns 0. An entry too many, too few or out of order makes the lists differ.
        while (Orv_tools_code_entry(t.table, static_cast<int32_t>(listed.size()), &name, &code))
            listed.emplace_back(name, code);
        EXPECT_EQ(listed, t.entries) << "table " << t.table;
        for (const auto& [text, value] : t.entries) {
            EXPECT_STREQ(t.name(value), text.c_str());
            if (t.code == nullptr) continue;
            int32_t found = -12345;
            EXPECT_EQ(t.code(text.c_str(), &found), ORV_TOOLS_OK) << text;
            EXPECT_EQ(found, value) << text;
        }
        // By address: the codes in order and the names one a line.
        int32_t capacity = 16, count = -1, codes[16], names_size = 512;
        char names[512];
        Orv_tools_code_table(&t.table, &capacity, &count, codes, names, &names_size);
        ASSERT_EQ(count, static_cast<int32_t>(t.entries.size()));
        std::string lines;
        // The names are joined by line feeds with none after the last: the gravity table gives
        // wgs72old, wgs72 and wgs84 with two line feeds between them.
        for (std::size_t k = 0; k < t.entries.size(); ++k) {
            EXPECT_EQ(codes[k], t.entries[k].second);
            lines += (k > 0 ? "\n" : "") + t.entries[k].first;
        }
        EXPECT_EQ(std::string(names), lines);
        // With room for one code fewer than the table has, the count becomes 0; the table is not
        // cut to what fits.
        capacity = count - 1;
        Orv_tools_code_table(&t.table, &capacity, &count, codes, names, &names_size);
        EXPECT_EQ(count, 0) << "too few codes";
    }
    const int32_t other = 4, capacity = 16, names_size = 512;
    int32_t count = -1, codes[16], code = 7;
    char names[512];
    Orv_tools_code_table(&other, &capacity, &count, codes, names, &names_size);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Orv_tools_code_entry(other, 0, nullptr, nullptr), 0);
    EXPECT_EQ(Orv_tools_code_entry(ORV_TOOLS_TABLE_MODE, -1, nullptr, nullptr), 0);
    // Names must match in case: wgs72 is in the table and WGS72 is refused. Empty and null names
    // fail as well, and so does a null place for the code.
    EXPECT_EQ(Orv_tools_gravity_code("WGS72", &code), ORV_TOOLS_FAILED);
    EXPECT_EQ(Orv_tools_mode_code("", &code), ORV_TOOLS_FAILED);
    EXPECT_EQ(Orv_tools_frame_code(nullptr, &code), ORV_TOOLS_FAILED);
    EXPECT_EQ(Orv_tools_frame_code("teme", nullptr), ORV_TOOLS_FAILED);
    // The refused lookups left the 7 in place, so a failure does not overwrite the caller's code.
    EXPECT_EQ(code, 7);
    EXPECT_EQ(Orv_tools_gravity_name(73), nullptr);
    EXPECT_EQ(Orv_tools_mode_name(2), nullptr);
    EXPECT_EQ(Orv_tools_frame_name(-1), nullptr);
    // Unknown codes give a null name in the other tables, but a status always gets a text that can
    // be printed. Code 5 falls in the gap between 4 and 6.
    EXPECT_STREQ(Orv_tools_status_text(5), "unknown status");
}

TEST(HostLibraryRead, FailuresReadNothingAndSayWhy)
{
    Orv_tools_sets* sets = reinterpret_cast<Orv_tools_sets*>(&sets);
    char message[256];
    EXPECT_EQ(Orv_tools_read_file("/nonexistent/catalogue.tle", ORV_TOOLS_FORMAT_AUTO, 0, &sets,
                                  message, sizeof message),
              ORV_TOOLS_FAILED);
    EXPECT_EQ(sets, nullptr);
    EXPECT_EQ(std::string(message).rfind("/nonexistent/catalogue.tle: ", 0), 0u) << message;

    // A format code outside the known ones is refused, and the message shows the number given.
    EXPECT_EQ(Orv_tools_read_text("x", 1, nullptr, 99, 0, &sets, message, sizeof message),
              ORV_TOOLS_FAILED);
    EXPECT_EQ(sets, nullptr);
    EXPECT_NE(std::string(message).find("99"), std::string::npos) << message;

    // A message buffer shorter than the message is cut and terminated.
    char tiny[8];
    // Filling the buffer first ensures that the terminator found below was written by the call.
    // Eight bytes hold seven characters of the message and the terminator.
    std::memset(tiny, 'x', sizeof tiny);
    EXPECT_EQ(Orv_tools_read_file("/nonexistent/catalogue.tle", 0, 0, &sets, tiny, sizeof tiny),
              ORV_TOOLS_FAILED);
    EXPECT_EQ(std::strlen(tiny), 7u);
}

// Loads the library and reads the example catalogue anew for each test. The tests rely on its four
// sets for the sizes of their arrays, hence the check of the count. A fatal failure in SetUp makes
// gtest skip the test body.
class HostLibraryPropagate : public ::testing::Test {
protected:
    void SetUp() override
    {
        char message[512];
        ASSERT_EQ(Orv_tools_load(ORV_TLE_LIBRARY_PATH, &library_, message, sizeof message),
                  ORV_TOOLS_OK)
            << message;
        std::ifstream f(ORV_TLE_EXAMPLES "/catalogue.tle");
        ASSERT_TRUE(f.good());
        // The extra parentheses around the first iterator keep this from being parsed as the
        // declaration of a function.
        std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        sets_ = parse(text.c_str(), ORV_TOOLS_FORMAT_AUTO, 0, ORV_TOOLS_OK);
        ASSERT_EQ(Orv_tools_sets_count(sets_), 4);
    }
    void TearDown() override
    {
        Orv_tools_sets_free(sets_);
        Orv_tools_library_free(library_);
    }

    // Set s of the catalogue at `seconds` by one direct call of the library.
    void expect_direct(int64_t s, const std::vector<double>& seconds, const double* pos,
                       const double* vel, const double* el, const int32_t* st)
    {
        const Elements e = elements_of(sets_);
        const std::size_t n = seconds.size();
        std::vector<double> p(3 * n), v(3 * n), o(6 * n);
        std::vector<int32_t> ps(n);
        // Gravity 84 and mode 0 must be the codes the tests pass to the propagate calls, otherwise
        // the bits would differ for a reason that has nothing to do with the C interface.
        const int32_t init = 1, gravity = 84, mode = 0, count = static_cast<int32_t>(n);
        int32_t status = -5;
        const auto i = static_cast<std::size_t>(s);
        orv_library().sgp4(&init, &e.v[0][i], &e.v[1][i], &e.v[2][i], &e.v[3][i], &e.v[4][i],
                           &e.v[5][i], &e.v[6][i], &e.v[7][i], &gravity, &mode, seconds.data(),
                           &count, p.data(), v.data(), o.data(), ps.data(), &status);
        ASSERT_EQ(status, 0);
        // A point without a state (statuses 1 to 4) is NaN throughout, one
        // without elements (-999) has NaN elements; every other value is
        // the direct call's.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (std::size_t k = 0; k < n; ++k) {
            ASSERT_EQ(st[k], ps[k]);
            // Statuses 0, 6 and -999 count as having a state; 1 to 4 do not. A decayed point, 6,
            // is therefore compared in full, and -999 only loses its elements. Bits are compared
            // because NaN is never equal to itself.
            const bool state = ps[k] < 1 || ps[k] > 4, elements = state && ps[k] != -999;
            for (std::size_t j = 3 * k; j < 3 * k + 3; ++j) {
                ASSERT_EQ(bits(pos[j]), bits(state ? p[j] : nan)) << "set " << s << " value " << j;
                ASSERT_EQ(bits(vel[j]), bits(state ? v[j] : nan)) << "set " << s << " value " << j;
            }
            for (std::size_t j = 6 * k; j < 6 * k + 6; ++j)
                ASSERT_EQ(bits(el[j]), bits(elements ? o[j] : nan)) << "set " << s << " value " << j;
        }
    }

    // Both handles start as null because gtest runs TearDown even after a fatal failure in SetUp,
    // when one or both may not have been set.
    Orv_tools_library* library_ = nullptr;
    Orv_tools_sets* sets_ = nullptr;
};

// Runs one grid as minutes and as UTC with three values of jobs, and holds each result against
// direct calls made one set at a time. Equal bits throughout mean that neither the way time is
// given nor the division of work changes a value.
TEST_F(HostLibraryPropagate, MinutesAndUtcGridsEqualDirectCallsOnAnyNumberOfThreads)
{
    const std::vector<double> minutes = {-30.0, 0.0, 0.5, 90.0, 1440.0, 4000.0};
    const std::size_t t = minutes.size(), points = 4 * t;
    // The UTC grid: 2026-12-21T05:30Z onwards, the same offsets from the
    // common epoch of the four sets.
    std::vector<int64_t> day(t, 28113);
    std::vector<double> second(t), seconds(t);
    for (std::size_t k = 0; k < t; ++k) {
        // The day stays 28113 for every instant, so the second may leave the range of a day: 4000
        // minutes gives 21600 + 240000 = 261600. At -30 minutes it is 19800, which is 05:30.
        second[k] = 21600.0 + minutes[k] * 60.0;
        seconds[k] = minutes[k] * 60.0;
    }
    for (int32_t jobs : {1, 3, 0}) {
        for (bool utc : {false, true}) {
            std::vector<double> pos(3 * points), vel(3 * points), el(6 * points);
            // Filled with 99, which is not in the status table, so that a point nobody wrote fails
            // the comparison.
            std::vector<int32_t> st(points, 99);
            char message[256];
            const int32_t status =
                utc ? Orv_tools_propagate_utc(library_, sets_, 84, 0, day.data(), second.data(),
                                              static_cast<int64_t>(t), jobs, pos.data(),
                                              vel.data(), el.data(), st.data(), message,
                                              sizeof message)
                    : Orv_tools_propagate_minutes(library_, sets_, 84, 0, minutes.data(),
                                                  static_cast<int64_t>(t), jobs, pos.data(),
                                                  vel.data(), el.data(), st.data(), message,
                                                  sizeof message);
            ASSERT_EQ(status, ORV_TOOLS_OK) << message;
            for (int64_t s = 0; s < 4; ++s) {
                // Results are stored set by set, with all instants of one set together. With 6
                // instants, set 2 starts at point 12, which is index 36 in positions and
                // velocities and 72 in the elements.
                const std::size_t at = static_cast<std::size_t>(s) * t;
                expect_direct(s, seconds, &pos[3 * at], &vel[3 * at], &el[6 * at], &st[at]);
            }
        }
    }
}

// Gravity code 73 is refused before any output is touched: the statuses keep their 7 and the
// positions their 0. The arrays have room for four sets at one instant, 4 * 3 = 12 values.
TEST_F(HostLibraryPropagate, RefusedCodesWriteNothing)
{
    const double minutes = 10.0;
    double pos[12] = {}, vel[12] = {};
    int32_t st[4] = {7, 7, 7, 7};
    char message[256];
    EXPECT_EQ(Orv_tools_propagate_minutes(library_, sets_, 73, 0, &minutes, 1, 1, pos, vel,
                                          nullptr, st, message, sizeof message),
              ORV_TOOLS_FAILED);
    EXPECT_NE(std::string(message).find("73"), std::string::npos) << message;
    EXPECT_EQ(st[0], 7);
    EXPECT_EQ(pos[0], 0.0);
    // The gravity code is a valid one here, so the missing library alone makes the call fail.
    EXPECT_EQ(Orv_tools_propagate_minutes(nullptr, sets_, 72, 0, &minutes, 1, 1, pos, vel,
                                          nullptr, st, message, sizeof message),
              ORV_TOOLS_FAILED);
}

TEST(HostLibraryLoad, ABadPathIsNamed)
{
    Orv_tools_library* library = nullptr;
    char message[512];
    EXPECT_EQ(Orv_tools_load("/nonexistent/libOrv_tle.so", &library, message, sizeof message),
              ORV_TOOLS_FAILED);
    EXPECT_EQ(library, nullptr);
    EXPECT_NE(std::string(message).find("/nonexistent/libOrv_tle.so"), std::string::npos);
}

TEST(HostLibraryUtc, ParsesAndFormatsInstants)
{
    struct Case {
        const char* text;
        int64_t day;
        double second;
        const char* formatted;
    };
    // The third case keeps the second exactly as parsed, but rounding it to milliseconds carries
    // into March 1. The fourth subtracts its two-hour offset and lands on the previous day, at
    // 84600 s. The last shows that days before 1950 are negative while the second still counts
    // forward from midnight.
    const Case cases[] = {
        {"1950-01-01", 0, 0.0, "1950-01-01T00:00:00.000Z"},
        {"2026-12-21T06:00:00Z", 28113, 21600.0, "2026-12-21T06:00:00.000Z"},
        {"2024-02-29T23:59:59.9996", 27087, 86399.9996, "2024-03-01T00:00:00.000Z"},
        {"2000-01-01T01:30+02:00", 18261, 84600.0, "1999-12-31T23:30:00.000Z"},
        {"1949-12-31T12:00:00.5Z", -1, 43200.5, "1949-12-31T12:00:00.500Z"},
    };
    for (const Case& c : cases) {
        int64_t day = 0;
        double second = -1.0;
        ASSERT_EQ(Orv_tools_parse_utc(c.text, &day, &second), ORV_TOOLS_OK) << c.text;
        EXPECT_EQ(day, c.day) << c.text;
        EXPECT_EQ(second, c.second) << c.text;
        char text[ORV_TOOLS_UTC_SIZE];
        ASSERT_EQ(Orv_tools_format_utc(day, second, text, sizeof text), ORV_TOOLS_OK);
        EXPECT_STREQ(text, c.formatted);
    }
    int64_t day = 5;
    double second = 5.0;
    // Empty text, a thirteenth month, February 30, hour 24 and trailing characters are all
    // refused, and the caller's day keeps its 5.
    for (const char* bad : {"", "2026-13-01", "2026-02-30", "2026-12-21T24:00", "2026-12-21X"}) {
        EXPECT_EQ(Orv_tools_parse_utc(bad, &day, &second), ORV_TOOLS_FAILED) << bad;
        EXPECT_EQ(day, 5);
    }
    char text[ORV_TOOLS_UTC_SIZE];
    // A buffer one byte short is refused, unlike a message buffer, which gets a shortened text:
    // part of an instant could be taken for a different one.
    EXPECT_EQ(Orv_tools_format_utc(0, 0.0, text, ORV_TOOLS_UTC_SIZE - 1), ORV_TOOLS_FAILED);
    EXPECT_EQ(Orv_tools_format_utc(0, std::nan(""), text, sizeof text), ORV_TOOLS_FAILED);
    // After a refusal the text is empty, so printing it shows no earlier instant.
    EXPECT_STREQ(text, "");
    EXPECT_EQ(Orv_tools_format_utc(4000000, 0.0, text, sizeof text), ORV_TOOLS_FAILED)
        << "year 12901";
    double seconds = 0.0;
    EXPECT_EQ(Orv_tools_parse_duration("PT1H30M", &seconds), ORV_TOOLS_OK);
    EXPECT_EQ(seconds, 5400.0);
    // Without a T before it, M stands for months, which have no fixed length in seconds, so this
    // duration has no answer. In PT1H30M it stands for minutes: 3600 + 1800 = 5400.
    EXPECT_EQ(Orv_tools_parse_duration("P1M", &seconds), ORV_TOOLS_FAILED);
}

}  // namespace
