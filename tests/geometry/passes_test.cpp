// The pass search against a brute-force scan: the elevation of every
// second of the window, through the same propagation (libOrv_tle loaded
// by name), frames and look angles, and its runs above the minimum. Every
// orbit class of the bundled catalogue that passes over an observer: a
// low orbit, a decaying one, an eccentric 12-hour orbit, a geostationary
// one seen always up and never up, and a geosynchronous one inclined by 8
// deg that rises and sets once a day where it stands low.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bits.h"
#include "orv_tle_geometry.h"
#include "passes.h"
#include "tools_handles.h"

namespace {

// Runs the pass search and checks its rows against elevations sampled once a second. The suite
// loads the library and five element sets once, and the tests share them and the window's start as
// static state. sky() and runs() turn samples into intervals above the minimum, search() returns
// the rows found, and compare() matches the two before check_precision() probes around the
// reported instants. Other tests call find_passes() directly, for chunk sizes, altered elements or
// Earth orientation built in memory, or check window edges, refusals, the by-address form and
// threads.
const double k_deg = 3.141592653589793 / 180.0;
// The search may miss an excursion no higher than this above the minimum.
const double k_missable = 0.1 * k_deg;
const std::string k_catalogue = std::string(ORV_TLE_EXAMPLES) + "/catalogue.tle";

// The inclined geosynchronous set, after the four of the bundled catalogue.
const char* const k_inclined =
    "ORV-IGSO 7\n"
    "1 90007U 26007A   26355.25000000 -.00000150  00000-0  00000-0 0  9963\n"
    "2 90007   8.0000  95.0000 0002000 180.0000 270.0000  1.00272000  3218\n";

// The values are indices into sets_, so they must follow the order in which the sets are read: the
// catalogue's four, then k_inclined. The last enumerator is the count, 5, which also serves as the
// stride of the element arrays and as an index just out of range.
enum CatalogueSet : int64_t { leo = 0, decaying = 1, heo = 2, geo = 3, inclined = 4, sets = 5 };

// Parallel arrays with one entry per sampled instant; angles are in radians. An instant without a
// usable state has el at -90 deg, while its az and range mean nothing.
struct Sky {
    std::vector<double> el, az, range;
};

// An interval of brute-force samples above the minimum.
struct Interval {
    // Sample indices, with first and last both inside the run. On a grid from the window's start
    // an index is also the number of seconds after that start. On equal heights top is the
    // earliest sample.
    std::size_t first, last, top;
};

class PassSearch : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char message[512];
        ASSERT_EQ(Orv_tools_load(ORV_TLE_LIBRARY_PATH, &library_, message, sizeof message),
                  ORV_TOOLS_OK)
            << message;
        std::ifstream file(k_catalogue);
        std::ostringstream text;
        // Joining the texts gives all sets one numbering. If the file cannot be read, inserting
        // its empty buffer puts the stream into a failed state and k_inclined is not added either,
        // so the assertions below stop the suite.
        text << file.rdbuf() << k_inclined;
        const std::string all = text.str();
        ASSERT_EQ(Orv_tools_read_text(all.data(), all.size(), "passes.tle", ORV_TOOLS_FORMAT_TLE,
                                      0, &sets_, message, sizeof message),
                  ORV_TOOLS_OK)
            << message;
        ASSERT_EQ(Orv_tools_sets_count(sets_), sets);
        ASSERT_EQ(Orv_tools_parse_utc("2026-12-21T06:00:00Z", &start_day_, &start_second_),
                  ORV_TOOLS_OK);
    }
    static void TearDownTestSuite()
    {
        Orv_tools_sets_free(sets_);
        Orv_tools_library_free(library_);
    }

    // The sky of `set` seen from `observer` at the instants (day, second).
    static Sky sky(int64_t set, const double* observer, const std::vector<int64_t>& day,
                   const std::vector<double>& second)
    {
        // A list of one set makes the propagation's output plain: three doubles of position and
        // velocity and one status per instant, in the order of the instants.
        Orv_tools_sets* one = nullptr;
        EXPECT_EQ(Orv_tools_sets_select(sets_, &set, 1, &one), ORV_TOOLS_OK);
        const std::size_t n = day.size();
        std::vector<double> pos(3 * n), vel(3 * n);
        std::vector<int32_t> status(n);
        char message[256];
        // The call as a whole must succeed even when the model gives no state at some instants;
        // those are reported one by one in status and dealt with after the look angles.
        EXPECT_EQ(Orv_tools_propagate_utc(library_, one, 72, 1, day.data(), second.data(),
                                          static_cast<int64_t>(n), 0, pos.data(), vel.data(),
                                          nullptr, status.data(), message, sizeof message),
                  ORV_TOOLS_OK)
            << message;
        Orv_tools_sets_free(one);
        std::vector<double> days(day.begin(), day.end());
        const int32_t teme = ORV_TOOLS_FRAME_TEME, itrf = ORV_TOOLS_FRAME_ITRF, sets = 1;
        const int32_t count = static_cast<int32_t>(n);
        int32_t done = -1;
        // The converted states replace the TEME ones in the same arrays, so pos and vel are
        // Earth-fixed from here on, as the look angles from a ground observer need.
        Orv_tools_convert_frame(&teme, &itrf, &sets, &count, days.data(), second.data(), nullptr,
                                nullptr, nullptr, nullptr, pos.data(), vel.data(), pos.data(),
                                vel.data(), &done);
        EXPECT_EQ(done, ORV_TOOLS_OK);
        Sky s;
        s.el.resize(n);
        s.az.resize(n);
        s.range.resize(n);
        std::vector<double> rate(n);
        Orv_tools_look_angles(observer, &count, pos.data(), vel.data(), s.az.data(), s.el.data(),
                              s.range.data(), rate.data(), &done);
        EXPECT_EQ(done, ORV_TOOLS_OK);
        // Statuses 1 to 4 mark an instant without a usable state. At -90 deg it can never exceed a
        // minimum of -90 deg or more, so a run ends where the states end instead of following
        // leftover numbers.
        for (std::size_t k = 0; k < n; ++k)
            if (status[k] >= 1 && status[k] <= 4) s.el[k] = -90 * k_deg;
        return s;
    }

    // The elevation at one instant.
    static double elevation(int64_t set, const double* observer, int64_t day, double second)
    {
        // Goes through the whole chain for a single instant, so the result can be compared exactly
        // with what the search reports. Each call selects and propagates the set again;
        // check_precision() makes up to seven such calls for a pass.
        return sky(set, observer, {day}, {second}).el[0];
    }

    // Every second from the window's start for `seconds`.
    static void grid(double seconds, std::vector<int64_t>& day, std::vector<double>& second)
    {
        // The extra sample includes both ends: 86400 s gives 86401 instants, and 0 s gives just
        // the start.
        const std::size_t n = static_cast<std::size_t>(seconds) + 1;
        day.assign(n, start_day_);
        second.resize(n);
        // The day stays the same and the second runs on past 86400. From 06:00 (21600 s) a two-day
        // grid ends at second 194400, which keeps sample k exactly k seconds after the start.
        for (std::size_t k = 0; k < n; ++k) second[k] = start_second_ + static_cast<double>(k);
    }

    // Collects the maximal stretches of samples strictly above min. With min 0 the elevations -1,
    // 2, 5, 3, -1 give one run with first 1, last 3 and top 2. A run touching either end of the
    // samples is kept, and compare() reads it as cut by the window.
    static std::vector<Interval> runs(const std::vector<double>& el, double min)
    {
        std::vector<Interval> out;
        for (std::size_t k = 0; k < el.size(); ++k) {
            // The negated comparison also rejects a NaN elevation, which el[k] <= min would let
            // through as the start of a run.
            if (!(el[k] > min)) continue;
            Interval r{k, k, k};
            while (r.last + 1 < el.size() && el[r.last + 1] > min) {
                ++r.last;
                if (el[r.last] > el[r.top]) r.top = r.last;
            }
            out.push_back(r);
            // The loop's increment then steps over the sample after the run, which is already
            // known not to be above min.
            k = r.last;
        }
        return out;
    }

    static std::vector<double> search(int64_t set, const double* observer, double min,
                                      double seconds)
    {
        std::vector<double> rows(64 * ORV_TOOLS_PASS_FIELDS);
        int64_t found = -1;
        char message[256];
        const int32_t status = Orv_tools_find_passes(
            library_, sets_, set, 72, 1, nullptr, observer, min, start_day_, start_second_,
            start_day_, start_second_ + seconds, 64, rows.data(), &found, message,
            sizeof message);
        EXPECT_EQ(status, ORV_TOOLS_OK) << message;
        // found counts passes beyond the capacity too, so more than 64 would make the resize below
        // add rows of zeros that no search wrote.
        EXPECT_LE(found, 64);
        // found is still -1 if the call failed before setting it; taking at least 0 then gives an
        // empty result instead of an enormous size.
        rows.resize(static_cast<std::size_t>(std::max<int64_t>(found, 0)) *
                    ORV_TOOLS_PASS_FIELDS);
        return rows;
    }

    // Seconds after the window's start of a pass field pair (day, second).
    static double offset(const double* row, int day_field)
    {
        // Relies on each second field directly following its day field. With the start at 21600 s,
        // second 600 of the next day gives 86400 + 600 - 21600 = 65400.
        return (row[day_field] - static_cast<double>(start_day_)) * 86400.0 +
               (row[day_field + 1] - start_second_);
    }

    // Compares the passes found over `seconds` with the brute-force scan.
    static void compare(int64_t set, const double* observer, double min, double seconds,
                        std::size_t least_passes)
    {
        // The scan sets the standard: each run that clearly exceeds the minimum must have a pass,
        // and each pass without such a run must be a very low one. Both checks are needed, since
        // the first finds missed passes and the second invented ones.
        std::vector<int64_t> day;
        std::vector<double> second;
        grid(seconds, day, second);
        const Sky s = sky(set, observer, day, second);
        const std::vector<Interval> brute = runs(s.el, min);
        const std::vector<double> rows = search(set, observer, min, seconds);
        const std::size_t found = rows.size() / ORV_TOOLS_PASS_FIELDS;
        std::vector<bool> matched(found, false);
        std::size_t significant = 0;
        for (const Interval& r : brute) {
            // A run peaking within 0.1 deg of the minimum is one the search may miss. If the
            // search did find it, its pass stays unmatched and is judged by the loop over the
            // extra passes.
            if (s.el[r.top] <= min + k_missable) continue;
            ++significant;
            // The pass found whose culmination lies in the run.
            std::size_t k = 0;
            for (; k < found; ++k) {
                const double c = offset(&rows[k * ORV_TOOLS_PASS_FIELDS],
                                        ORV_TOOLS_PASS_CULMINATION_DAY);
                // The true highest point may fall between samples, up to a second outside the
                // run's first or last one, hence the margin on both sides.
                if (c >= static_cast<double>(r.first) - 1.0 &&
                    c <= static_cast<double>(r.last) + 1.0)
                    break;
            }
            // Leaves compare() here, because with k equal to found the row address below would lie
            // past the end of rows.
            ASSERT_LT(k, found) << "missed the pass culminating at second " << r.top << " at "
                                << s.el[r.top] / k_deg << " deg";
            matched[k] = true;
            const double* p = &rows[k * ORV_TOOLS_PASS_FIELDS];
            // Rise and set between the last sample below and the first above.
            if (r.first == 0) {
                // The satellite is already up at the first sample, so the rise is before the
                // window and the row must hold NaN for it.
                EXPECT_TRUE(std::isnan(p[ORV_TOOLS_PASS_RISE_DAY]));
            } else {
                const double rise = offset(p, ORV_TOOLS_PASS_RISE_DAY);
                // Sample first - 1 is not above the minimum and sample first is, so the crossing
                // must lie in the second between them. The set is bounded the same way after the
                // last sample.
                EXPECT_GE(rise, static_cast<double>(r.first) - 1.0);
                EXPECT_LE(rise, static_cast<double>(r.first));
                // Azimuths wrap at 360 deg: between 359 and 1 deg turn is 358 deg, and the smaller
                // of 358 and 2 is the real difference. The 0.05 rad, almost 3 deg, leaves room for
                // the satellite's motion in up to a second.
                const double turn = std::fabs(p[ORV_TOOLS_PASS_RISE_AZ] - s.az[r.first]);
                EXPECT_LT(std::min(turn, 360 * k_deg - turn), 0.05);
            }
            if (r.last + 1 == s.el.size()) {
                EXPECT_TRUE(std::isnan(p[ORV_TOOLS_PASS_SET_DAY]));
            } else {
                const double set_time = offset(p, ORV_TOOLS_PASS_SET_DAY);
                EXPECT_GE(set_time, static_cast<double>(r.last));
                EXPECT_LE(set_time, static_cast<double>(r.last) + 1.0);
            }
            // The highest point: at least the highest sample's, and within
            // what the curvature allows between samples a second apart.
            const double top = p[ORV_TOOLS_PASS_CULMINATION_EL];
            EXPECT_GE(top, s.el[r.top] - 1e-9);
            EXPECT_LE(top, s.el[r.top] + 2e-4);
        }
        for (std::size_t k = 0; k < found; ++k) {
            if (matched[k]) continue;
            // Only a pass too low for the scan to be sure of is extra.
            EXPECT_LE(rows[k * ORV_TOOLS_PASS_FIELDS + ORV_TOOLS_PASS_CULMINATION_EL],
                      min + k_missable)
                << "pass " << k << " found, not in the scan";
        }
        // Counts runs of the scan, not rows found. Without it an empty scan and an empty search
        // would agree and the case would test nothing.
        EXPECT_GE(significant, least_passes);
        check_precision(set, observer, min, rows);
    }

    // Rise and set bracket the minimum within 1 ms; the culmination is the
    // highest point within 0.1 s.
    static void check_precision(int64_t set, const double* observer, double min,
                                const std::vector<double>& rows)
    {
        for (std::size_t k = 0; k < rows.size() / ORV_TOOLS_PASS_FIELDS; ++k) {
            const double* p = &rows[k * ORV_TOOLS_PASS_FIELDS];
            const int64_t rise_day = static_cast<int64_t>(p[ORV_TOOLS_PASS_RISE_DAY]);
            const int64_t set_day = static_cast<int64_t>(p[ORV_TOOLS_PASS_SET_DAY]);
            if (!std::isnan(p[ORV_TOOLS_PASS_RISE_DAY])) {
                EXPECT_LE(elevation(set, observer, rise_day, p[ORV_TOOLS_PASS_RISE_SECOND] - 1e-3),
                          min);
                EXPECT_GE(elevation(set, observer, rise_day, p[ORV_TOOLS_PASS_RISE_SECOND] + 1e-3),
                          min);
            }
            if (!std::isnan(p[ORV_TOOLS_PASS_SET_DAY])) {
                EXPECT_GE(elevation(set, observer, set_day, p[ORV_TOOLS_PASS_SET_SECOND] - 1e-3),
                          min);
                EXPECT_LE(elevation(set, observer, set_day, p[ORV_TOOLS_PASS_SET_SECOND] + 1e-3),
                          min);
            }
            const int64_t top_day = static_cast<int64_t>(p[ORV_TOOLS_PASS_CULMINATION_DAY]);
            const double top = p[ORV_TOOLS_PASS_CULMINATION_SECOND];
            const double el = p[ORV_TOOLS_PASS_CULMINATION_EL];
            // Exact equality: the reported elevation has to be the value this same chain gives at
            // the reported instant, not one interpolated or fitted between samples.
            EXPECT_EQ(elevation(set, observer, top_day, top), el);
            // Inside the pass, 0.2 s away either side is no higher.
            const bool inside = !std::isnan(p[ORV_TOOLS_PASS_RISE_DAY]) &&
                                !std::isnan(p[ORV_TOOLS_PASS_SET_DAY]);
            // A pass cut by the window may have its highest point at the cut and be higher still
            // just outside, so the comparison with both neighbours holds only for passes with a
            // rise and a set.
            if (inside) {
                EXPECT_LE(elevation(set, observer, top_day, top - 0.2), el);
                EXPECT_LE(elevation(set, observer, top_day, top + 0.2), el);
            }
        }
    }

    static Orv_tools_library* library_;
    static Orv_tools_sets* sets_;
    static int64_t start_day_;
    static double start_second_;
};

Orv_tools_library* PassSearch::library_ = nullptr;
Orv_tools_sets* PassSearch::sets_ = nullptr;
int64_t PassSearch::start_day_ = 0;
double PassSearch::start_second_ = 0.0;

struct Case {
    CatalogueSet set;
    double lat, lon, height;  // deg, deg, m
    double min_deg;
    double days;
    // The fewest runs the scan must show more than 0.1 deg above the minimum.
    std::size_t least_passes;
};

TEST_F(PassSearch, FindsEveryPassTheScanFinds)
{
    // The low and the 12-hour orbit are each tried from one place with two minimums, so the same
    // passes are cut at different heights. The other rows move the observer to the southern
    // hemisphere or take the decaying set.
    const Case cases[] = {
        {leo, 45.0, 10.0, 300.0, 0.0, 2.0, 6},
        {leo, 45.0, 10.0, 300.0, 10.0, 2.0, 3},
        {leo, -33.9, 151.2, 0.0, 5.0, 1.0, 2},
        {decaying, 60.0, -20.0, 0.0, 0.0, 1.0, 3},
        {heo, 60.0, 40.0, 150.0, 0.0, 3.0, 3},
        {heo, 60.0, 40.0, 150.0, 30.0, 3.0, 3},
        {heo, -20.0, -60.0, 0.0, 0.0, 2.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("set " + std::to_string(c.set) + " from " + std::to_string(c.lat) + ", " +
                     std::to_string(c.lon) + " above " + std::to_string(c.min_deg) + " deg");
        const double observer[3] = {c.lat * k_deg, c.lon * k_deg, c.height};
        compare(c.set, observer, c.min_deg * k_deg, c.days * 86400.0, c.least_passes);
    }
}

TEST_F(PassSearch, AGeosynchronousSetAlwaysUpNeverUpOrRisingDaily)
{
    // The sub-satellite point at the window's start.
    std::vector<int64_t> day;
    std::vector<double> second;
    // A grid of 0 s holds one instant, the start itself.
    grid(0.0, day, second);
    // From the point below it the satellite is near the zenith all day.
    const int32_t one = 1;
    Orv_tools_sets* only = nullptr;
    const int64_t index = geo;
    ASSERT_EQ(Orv_tools_sets_select(sets_, &index, 1, &only), ORV_TOOLS_OK);
    double pos[3], vel[3];
    int32_t status = -1;
    char message[256];
    ASSERT_EQ(Orv_tools_propagate_utc(library_, only, 72, 1, day.data(), second.data(), 1, 1, pos,
                                      vel, nullptr, &status, message, sizeof message),
              ORV_TOOLS_OK);
    Orv_tools_sets_free(only);
    const double d = static_cast<double>(day[0]);
    const int32_t teme = ORV_TOOLS_FRAME_TEME, itrf = ORV_TOOLS_FRAME_ITRF;
    Orv_tools_convert_frame(&teme, &itrf, &one, &one, &d, &second[0], nullptr, nullptr, nullptr,
                            nullptr, pos, vel, pos, vel, &status);
    double lat, lon, height;
    Orv_tools_geodetic(&one, pos, &lat, &lon, &height, &status);
    // Within 100 km of the geostationary height. If the index picked another kind of orbit, the
    // expectations below about always and never being up would have no basis.
    ASSERT_NEAR(height, 35786e3, 100e3);

    const double below[3] = {0.0, lon, 0.0};
    const std::vector<double> always = search(geo, below, 0.0, 2 * 86400.0);
    // Exactly one row: a satellite that stays up for the two days is a single pass without rise or
    // set, not one pass per day or per chunk.
    ASSERT_EQ(always.size(), static_cast<std::size_t>(ORV_TOOLS_PASS_FIELDS));
    EXPECT_TRUE(std::isnan(always[ORV_TOOLS_PASS_RISE_DAY]));
    EXPECT_TRUE(std::isnan(always[ORV_TOOLS_PASS_SET_DAY]));
    EXPECT_GT(always[ORV_TOOLS_PASS_CULMINATION_EL], 85 * k_deg);
    compare(geo, below, 0.0, 2 * 86400.0, 1);

    // On the equator half a turn away the Earth lies between observer and satellite for the whole
    // window, so the result must be empty and not an error.
    const double opposite[3] = {0.0, lon + 180 * k_deg, 0.0};
    EXPECT_TRUE(search(geo, opposite, 0.0, 2 * 86400.0).empty());

    // Inclined by 8 deg, seen from 75 deg north, the satellite swings a
    // few degrees about a low elevation once a day: as minimum, an
    // elevation it crosses.
    const double north[3] = {75 * k_deg, lon, 0.0};
    grid(3 * 86400.0, day, second);
    const Sky s = sky(inclined, north, day, second);
    const double low = *std::min_element(s.el.begin(), s.el.end());
    const double high = *std::max_element(s.el.begin(), s.el.end());
    // A swing of more than 2 deg puts a minimum at 40 % of it at least 0.8 deg above the lowest
    // and 1.2 deg below the highest point, well clear of the 0.1 deg within which a pass may be
    // missed.
    ASSERT_GT(high - low, 20 * k_missable);
    compare(inclined, north, low + (high - low) * 0.4, 3 * 86400.0, 2);
}

TEST_F(PassSearch, PassesCutByTheWindowHaveNoRiseOrSet)
{
    // A window from inside one pass of the low orbit to inside another.
    const double observer[3] = {45.0 * k_deg, 10.0 * k_deg, 300.0};
    std::vector<int64_t> day;
    std::vector<double> second;
    grid(86400.0, day, second);
    const Sky s = sky(leo, observer, day, second);
    const std::vector<Interval> all = runs(s.el, 0.0);
    // The window will run from the first run to the third, so the three rows expected later are a
    // cut pass, a whole one and a cut pass.
    ASSERT_GE(all.size(), 3u);
    const Interval& a = all[0];
    const Interval& b = all[2];
    // With the top at sample 100 and the last at 300 this gives 200: still above the horizon, but
    // descending. The search must then put the culmination at the window's start instead of at a
    // peak outside it.
    const double from = static_cast<double>(a.top + (a.last - a.top) / 2);  // past the top
    const double to = static_cast<double>(b.first + (b.top - b.first) / 2);  // before it
    std::vector<double> rows(16 * ORV_TOOLS_PASS_FIELDS);
    int64_t found = 0;
    char message[256];
    ASSERT_EQ(Orv_tools_find_passes(library_, sets_, leo, 72, 1, nullptr, observer, 0.0,
                                    start_day_, start_second_ + from, start_day_,
                                    start_second_ + to, 16, rows.data(), &found, message,
                                    sizeof message),
              ORV_TOOLS_OK)
        << message;
    ASSERT_EQ(found, 3);
    const double* first = &rows[0];
    const double* last = &rows[2 * ORV_TOOLS_PASS_FIELDS];
    EXPECT_TRUE(std::isnan(first[ORV_TOOLS_PASS_RISE_DAY]));
    EXPECT_TRUE(std::isnan(first[ORV_TOOLS_PASS_RISE_AZ]));
    EXPECT_FALSE(std::isnan(first[ORV_TOOLS_PASS_SET_DAY]));
    EXPECT_TRUE(std::isnan(last[ORV_TOOLS_PASS_SET_SECOND]));
    EXPECT_FALSE(std::isnan(last[ORV_TOOLS_PASS_RISE_SECOND]));
    // Cut by the window, and said so; the pass between rises and sets.
    const double* middle = &rows[ORV_TOOLS_PASS_FIELDS];
    EXPECT_EQ(first[ORV_TOOLS_PASS_BEGINS], ORV_TOOLS_PASS_EDGE_WINDOW);
    EXPECT_EQ(first[ORV_TOOLS_PASS_ENDS], ORV_TOOLS_PASS_EDGE_CROSSING);
    EXPECT_EQ(middle[ORV_TOOLS_PASS_BEGINS], ORV_TOOLS_PASS_EDGE_CROSSING);
    EXPECT_EQ(middle[ORV_TOOLS_PASS_ENDS], ORV_TOOLS_PASS_EDGE_CROSSING);
    EXPECT_EQ(last[ORV_TOOLS_PASS_BEGINS], ORV_TOOLS_PASS_EDGE_CROSSING);
    EXPECT_EQ(last[ORV_TOOLS_PASS_ENDS], ORV_TOOLS_PASS_EDGE_WINDOW);
    // Past the top, the highest point inside the window is its start; before
    // it, its stop.
    EXPECT_NEAR(offset(first, ORV_TOOLS_PASS_CULMINATION_DAY), from, 0.1);
    EXPECT_NEAR(offset(last, ORV_TOOLS_PASS_CULMINATION_DAY), to, 0.1);
    // from was built from whole sample numbers, so the cast gives back the exact index of the
    // sample at the window's start.
    EXPECT_NEAR(first[ORV_TOOLS_PASS_CULMINATION_EL], s.el[static_cast<std::size_t>(from)], 1e-3);
    // A capacity smaller than the passes: the first ones, and the count.
    ASSERT_EQ(Orv_tools_find_passes(library_, sets_, leo, 72, 1, nullptr, observer, 0.0,
                                    start_day_, start_second_ + from, start_day_,
                                    start_second_ + to, 1, rows.data(), &found, message,
                                    sizeof message),
              ORV_TOOLS_OK);
    EXPECT_EQ(found, 3);
}

TEST_F(PassSearch, APassCutByAFailureSaysSoWhereOneCutByTheWindowDoesNot)
{
    // The decaying set leaves the model's range within its first day: the
    // observer stands under its last state, so that a pass is under way
    // when the set stops giving states.
    std::vector<int64_t> day;
    std::vector<double> second;
    grid(86400.0, day, second);
    const int64_t set = decaying;
    Orv_tools_sets* one = nullptr;
    ASSERT_EQ(Orv_tools_sets_select(sets_, &set, 1, &one), ORV_TOOLS_OK);
    const std::size_t n = day.size();
    std::vector<double> pos(3 * n), vel(3 * n);
    std::vector<int32_t> status(n);
    char message[256];
    ASSERT_EQ(Orv_tools_propagate_utc(library_, one, 72, 1, day.data(), second.data(),
                                      static_cast<int64_t>(n), 0, pos.data(), vel.data(),
                                      nullptr, status.data(), message, sizeof message),
              ORV_TOOLS_OK);
    Orv_tools_sets_free(one);
    // Stops at the last sample before the first failed one, taking sample 0 as good. The statuses
    // 1 to 4 are the same ones sky() treats as giving no state.
    std::size_t last = 0;
    while (last + 1 < n && !(status[last + 1] >= 1 && status[last + 1] <= 4)) ++last;
    ASSERT_LT(last + 1, n) << "the set no longer fails within a day";
    double days = static_cast<double>(day[last]);
    const int32_t teme = ORV_TOOLS_FRAME_TEME, itrf = ORV_TOOLS_FRAME_ITRF, sets = 1, count = 1;
    int32_t done = -1;
    // Only this last state is converted, in place; the rest of pos stays in TEME.
    Orv_tools_convert_frame(&teme, &itrf, &sets, &count, &days, &second[last], nullptr, nullptr,
                            nullptr, nullptr, &pos[3 * last], &vel[3 * last], &pos[3 * last],
                            &vel[3 * last], &done);
    double lat = 0, lon = 0, height = 0;
    Orv_tools_geodetic(&count, &pos[3 * last], &lat, &lon, &height, &done);
    // The point on the ground straight below the last state, so the satellite is near the zenith
    // when its states end and the pass cannot already have set.
    const double observer[3] = {lat, lon, 0.0};

    // The failure falls in the middle of a 6000 s window, 50 minutes from either end, so the end
    // of the pass cannot be mistaken for a cut by the window.
    const double from = static_cast<double>(last) - 3000.0, to = static_cast<double>(last) + 3000.0;
    std::vector<double> rows(16 * ORV_TOOLS_PASS_FIELDS);
    int64_t found = 0;
    ASSERT_EQ(Orv_tools_find_passes(library_, sets_, decaying, 72, 1, nullptr, observer, 0.0,
                                    start_day_, start_second_ + from, start_day_,
                                    start_second_ + to, 16, rows.data(), &found, message,
                                    sizeof message),
              ORV_TOOLS_OK)
        << message;
    ASSERT_GE(found, 1);
    // No states follow the failure, so the pass it cuts is the last row found.
    const double* cut = &rows[static_cast<std::size_t>(found - 1) * ORV_TOOLS_PASS_FIELDS];
    EXPECT_EQ(cut[ORV_TOOLS_PASS_ENDS], ORV_TOOLS_PASS_EDGE_FAILURE);
    EXPECT_TRUE(std::isnan(cut[ORV_TOOLS_PASS_SET_DAY]));
    // Its highest point is the last state, within the 1 s of the grid.
    EXPECT_NEAR(offset(cut, ORV_TOOLS_PASS_CULMINATION_DAY), static_cast<double>(last), 1.0);
}

TEST_F(PassSearch, ChunksOfAnySizeGiveTheSamePasses)
{
    // The samples of a chunk are taken a round at a time; chunks of a few
    // coarse steps, whose boundaries fall inside passes, give the bits of
    // one chunk for the whole window: on a low orbit, and on the 12-hour
    // one far from its epoch, whose integrator steps on within a call.
    struct Case {
        CatalogueSet set;
        double lat, lon;   // deg
        double from_days;  // after the window's start
        double days;
    };
    const Case cases[] = {{leo, 45.0, 10.0, 0.0, 2.0}, {heo, 60.0, 40.0, 700.0, 4.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.set));
        ::PassSearch search;
        // The type is written ::PassSearch because the fixture has the same name; this is the one
        // find_passes() takes. In this scope the variable also hides the fixture's search()
        // function.
        search.fn = &library_->fn;
        Geodetic place;
        place.lat = c.lat * k_deg;
        place.lon = c.lon * k_deg;
        ASSERT_TRUE(make_observer(place, search.observer));
        search.start = normalised(start_day_, start_second_ + c.from_days * 86400.0);
        search.stop = normalised(start_day_, start_second_ + (c.from_days + c.days) * 86400.0);
        std::vector<Pass> whole, pieces;
        StateLoss loss;
        std::string error;
        // This run keeps the default chunk_steps and is the reference for the smaller sizes below.
        ASSERT_TRUE(find_passes(search, sets_->list.sets[c.set], whole, loss, error)) << error;
        ASSERT_GE(whole.size(), 2u);
        for (const std::size_t steps : {1u, 7u, 64u}) {
            search.chunk_steps = steps;
            // pieces is reused without being cleared, so the size check also requires
            // find_passes() to replace earlier results instead of adding to them.
            ASSERT_TRUE(find_passes(search, sets_->list.sets[c.set], pieces, loss, error));
            ASSERT_EQ(pieces.size(), whole.size()) << steps;
            for (std::size_t k = 0; k < whole.size(); ++k) {
                EXPECT_EQ(pieces[k].begins, whole[k].begins);
                EXPECT_EQ(pieces[k].ends, whole[k].ends);
                // Compared by bits so that edges without a time, which hold NaN, can match as
                // well.
                EXPECT_EQ(bits(pieces[k].rise.second), bits(whole[k].rise.second));
                EXPECT_EQ(bits(pieces[k].rise_az), bits(whole[k].rise_az));
                EXPECT_EQ(bits(pieces[k].culmination.second), bits(whole[k].culmination.second));
                EXPECT_EQ(bits(pieces[k].culmination_el), bits(whole[k].culmination_el));
                EXPECT_EQ(bits(pieces[k].set.second), bits(whole[k].set.second));
                EXPECT_EQ(bits(pieces[k].set_az), bits(whole[k].set_az));
            }
        }
    }
}

TEST_F(PassSearch, ArgumentsOutOfTheirRangeAreRefusedByName)
{
    const double observer[3] = {45.0 * k_deg, 10.0 * k_deg, 300.0};
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double min_elevation;  // rad
        double days;           // the window
        // Part of the expected message, compared as a substring since the full text may say more.
        const char* message;   // empty: accepted
    };
    const Case cases[] = {
        {91.0 * k_deg, 0.1, "the minimum elevation 91 deg is not in [-90, 90] degrees"},
        {-90.5 * k_deg, 0.1, "the minimum elevation -90.5 deg is not in [-90, 90] degrees"},
        {std::nan(""), 0.1, "the minimum elevation is not finite (nan)"},
        {inf, 0.1, "the minimum elevation is not finite (inf)"},
        {90.0 * k_deg, 0.1, ""},
        {-90.0 * k_deg, 0.1, ""},
        {0.0, 36525.001, "is longer than the 36525 days (100 years) a pass search takes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        double rows[4 * ORV_TOOLS_PASS_FIELDS];
        int64_t found = -1;
        char message[256] = "";
        // Splits the window into whole days and a remainder: 36525.001 days becomes 36525 days and
        // about 86.4 s, just over the longest window accepted.
        const int64_t days = static_cast<int64_t>(c.days);
        const int32_t status = Orv_tools_find_passes(
            library_, sets_, leo, 72, 1, nullptr, observer, c.min_elevation, start_day_,
            start_second_, start_day_ + days,
            start_second_ + (c.days - static_cast<double>(days)) * 86400.0, 4, rows, &found,
            message, sizeof message);
        if (*c.message == '\0') {
            EXPECT_EQ(status, ORV_TOOLS_OK) << message;
            continue;
        }
        EXPECT_EQ(status, ORV_TOOLS_FAILED);
        EXPECT_NE(std::string(message).find(c.message), std::string::npos) << message;
        // A refusal must leave found as it was, so a caller cannot read it as zero passes.
        EXPECT_EQ(found, -1);
    }
    // An orbit of 14 minutes' period (the most two-line elements can give)
    // over 50 years: more coarse steps than a search takes.
    ElementSet fast = sets_->list.sets[leo];
    // Scaling by a ratio works whatever unit the set holds its mean motion in. From 15.72125391 to
    // 99.9 revolutions a day gives a period of 1440 / 99.9 = 14.4 minutes.
    fast.mean_motion *= 99.9 / 15.72125391;
    ::PassSearch search;
    search.fn = &library_->fn;
    Geodetic place;
    ASSERT_TRUE(make_observer(place, search.observer));
    search.start = {start_day_, start_second_};
    // 18262 days are about 50 years and stay under the 36525-day limit, so the refusal must come
    // from the number of steps and not from the length of the window.
    search.stop = {start_day_ + 18262, start_second_};
    std::vector<Pass> passes;
    StateLoss loss;
    std::string error;
    EXPECT_FALSE(find_passes(search, fast, passes, loss, error));
    EXPECT_NE(error.find("holds more than 5e7 of the search's steps"), std::string::npos) << error;
}

TEST_F(PassSearch, EarthOrientationOfNoEarthEndsTheSearchPromptly)
{
    // Values no reader should let through, given to the search itself: it
    // ends with passes or a reason, never runs on (before, 9.9e99 s of
    // UT1 - UTC ran for more than 900 s). Each case is one day of the low
    // orbit.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[][3] = {{9.9e99, 0.0, 0.0}, {nan, 0.0, 0.0}, {0.0, nan, nan},
                                {-37.0 + 1e6, 0.0, 0.0}, {0.0, 1e3, -1e3}};
    for (const auto& v : values) {
        SCOPED_TRACE(std::to_string(v[0]) + " " + std::to_string(v[1]));
        EarthOrientation eop;
        // Four rows, from the day before the window to the day after its end. The window runs from
        // 06:00 to 06:00, so the bad row at start_day_ + 1 takes part in interpolation on both
        // sides of that midnight.
        for (int64_t d = start_day_ - 1; d <= start_day_ + 2; ++d) {
            EopRow row;
            // One row of the table bad, as in a corrupted file.
            row.day = d;
            // -37 s is UT1 - TAI when UT1 equals UTC and TAI is 37 s ahead of it, so the rows
            // around the bad one describe an ordinary Earth.
            row.ut1_tai = d == start_day_ + 1 ? v[0] : -37.0;
            row.xp = d == start_day_ + 1 ? v[1] : 0.0;
            row.yp = d == start_day_ + 1 ? v[2] : 0.0;
            eop.rows.push_back(row);
        }
        ::PassSearch search;
        search.fn = &library_->fn;
        // Only the address is handed over; eop lives to the end of the loop body and so outlasts
        // the search.
        search.eop = &eop;
        Geodetic place;
        place.lat = 45.0 * k_deg;
        place.lon = 10.0 * k_deg;
        ASSERT_TRUE(make_observer(place, search.observer));
        search.start = {start_day_, start_second_};
        search.stop = {start_day_ + 1, start_second_};
        std::vector<Pass> passes;
        StateLoss loss;
        std::string error;
        // Either outcome is accepted, with conditions: a failure must give the reason named here,
        // and a success on a NaN row must report lost states and no passes. Finite but absurd
        // values that succeed are only required to finish.
        if (!find_passes(search, sets_->list.sets[leo], passes, loss, error))
            EXPECT_NE(error.find("faster than an orbit allows"), std::string::npos) << error;
        else if (std::isnan(v[0]) || std::isnan(v[1]))
            EXPECT_TRUE(passes.empty() && loss.lost);
    }
}

TEST_F(PassSearch, TheByAddressFormGivesTheSamePasses)
{
    const double observer[3] = {45.0 * k_deg, 10.0 * k_deg, 300.0};
    const std::vector<double> rows = search(leo, observer, 5 * k_deg, 86400.0);
    double elements[8];
    std::vector<double> all(sets * 8);
    Orv_tools_sets_elements(sets_, &all[0], &all[sets], &all[2 * sets], &all[3 * sets],
                            &all[4 * sets], &all[5 * sets], &all[6 * sets], &all[7 * sets]);
    // Each of the eight fields fills a block of `sets` values, so the fields of one set lie 5
    // apart: for leo, index 0, they are at 0, 5, 10 and so on up to 35.
    for (int k = 0; k < 8; ++k) elements[k] = all[sets * k + leo];
    const int32_t gravity = 72, mode = 1, capacity = 64, size = 256;
    const double min = 5 * k_deg;
    const double start[2] = {static_cast<double>(start_day_), start_second_};
    const double stop[2] = {static_cast<double>(start_day_), start_second_ + 86400.0};
    std::vector<double> by_address(64 * ORV_TOOLS_PASS_FIELDS);
    int32_t found = -1, status = -1;
    char message[256];
    // Everything goes in by address, days as doubles. The empty file name stands for no Earth
    // orientation, which matches the null table that search() passes.
    Orv_tools_passes(Orv_tools_library_path(library_), elements, &gravity, &mode, "", observer,
                     &min, start, stop, &capacity, &found, by_address.data(), &status, message,
                     &size);
    ASSERT_EQ(status, ORV_TOOLS_OK) << message;
    ASSERT_EQ(static_cast<std::size_t>(found) * ORV_TOOLS_PASS_FIELDS, rows.size());
    // The epoch as one double moves the times by less than a microsecond.
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // NaN is never near anything, so a missing edge needs its own check: where one form has
        // none, the other must have none either.
        if (std::isnan(rows[k])) EXPECT_TRUE(std::isnan(by_address[k]));
        else EXPECT_NEAR(by_address[k], rows[k], 1e-3) << k;
    }
}

TEST_F(PassSearch, ThreadsAtOnceGiveTheBitsOfOneThread)
{
    // Searches and conversions to J2000 (through the leap-second table) on
    // four threads at once, each its own set and observer.
    struct Work {
        int64_t set;
        double observer[3];
        std::vector<double> passes;
        std::vector<double> j2000;
    };
    // Writes only into the Work it is given. The library, the sets and the window's start are
    // shared by all threads and only read here.
    auto run = [](Work& w) {
        w.passes = search(w.set, w.observer, 0.0, 86400.0);
        std::vector<int64_t> day;
        std::vector<double> second;
        grid(600.0, day, second);
        std::vector<double> days(day.begin(), day.end());
        // The same state at every instant, so the converted values vary with time alone.
        std::vector<double> pos(3 * day.size(), 7e6), vel(3 * day.size(), 7e3);
        w.j2000.resize(pos.size());
        std::vector<double> v(pos.size());
        const int32_t teme = ORV_TOOLS_FRAME_TEME, j2000 = ORV_TOOLS_FRAME_J2000, one = 1;
        const int32_t count = static_cast<int32_t>(day.size());
        int32_t status = -1;
        Orv_tools_convert_frame(&teme, &j2000, &one, &count, days.data(), second.data(), nullptr,
                                nullptr, nullptr, nullptr, pos.data(), vel.data(),
                                w.j2000.data(), v.data(), &status);
    };
    std::vector<Work> alone = {{leo, {0.8, 0.2, 0.0}, {}, {}},
                               {heo, {1.0, 0.7, 100.0}, {}, {}},
                               {decaying, {-0.5, 2.0, 0.0}, {}, {}},
                               {inclined, {1.3, 1.0, 0.0}, {}, {}}};
    // Copied before anything runs, so both lists start with the same inputs and empty results.
    std::vector<Work> together = alone;
    for (Work& w : alone) run(w);
    std::vector<std::thread> threads;
    // std::ref is needed because std::thread copies its arguments, and the results have to end up
    // in together. The vector must not grow while the threads hold references to its elements.
    for (Work& w : together) threads.emplace_back(run, std::ref(w));
    for (std::thread& t : threads) t.join();
    for (std::size_t k = 0; k < alone.size(); ++k) {
        // Stops before indexing if the counts differ, since the loop below reads both vectors up
        // to the size of one.
        ASSERT_EQ(together[k].passes.size(), alone[k].passes.size());
        for (std::size_t i = 0; i < alone[k].passes.size(); ++i)
            EXPECT_EQ(bits(together[k].passes[i]), bits(alone[k].passes[i])) << k << " " << i;
        for (std::size_t i = 0; i < alone[k].j2000.size(); ++i)
            EXPECT_EQ(bits(together[k].j2000[i]), bits(alone[k].j2000[i])) << k << " " << i;
    }
}

TEST_F(PassSearch, FailuresSayWhy)
{
    const double observer[3] = {0.0, 0.0, 0.0};
    double rows[ORV_TOOLS_PASS_FIELDS];
    int64_t found = 0;
    char message[256];
    // The window's stop at second 50 lies before its start at second 100 of the same day.
    EXPECT_EQ(Orv_tools_find_passes(library_, sets_, leo, 72, 1, nullptr, observer, 0.0,
                                    start_day_, 100.0, start_day_, 50.0, 1, rows, &found,
                                    message, sizeof message),
              ORV_TOOLS_FAILED);
    EXPECT_NE(std::string(message).find("before its start"), std::string::npos) << message;
    EXPECT_EQ(Orv_tools_find_passes(library_, sets_, leo, 73, 1, nullptr, observer, 0.0,
                                    start_day_, 0.0, start_day_, 50.0, 1, rows, &found, message,
                                    sizeof message),
              ORV_TOOLS_FAILED);
    EXPECT_NE(std::string(message).find("gravity code 73"), std::string::npos) << message;
    // The value of sets is one past the last valid index; only the failure itself is checked here.
    EXPECT_EQ(Orv_tools_find_passes(library_, sets_, sets, 72, 1, nullptr, observer, 0.0,
                                    start_day_, 0.0, start_day_, 50.0, 1, rows, &found, message,
                                    sizeof message),
              ORV_TOOLS_FAILED);
    // Earth orientation that ends before the window's stop.
    const std::string finals = std::string(ORV_TLE_GEOMETRY_DATA) + "/finals2000A_leap_2016.txt";
    Orv_tools_eop* eop = nullptr;
    ASSERT_EQ(Orv_tools_eop_read_file(finals.c_str(), &eop, message, sizeof message),
              ORV_TOOLS_OK);
    // The table's last day is in January 2017, so even the window's first instant is outside it,
    // and that is the instant the message must name.
    EXPECT_EQ(Orv_tools_find_passes(library_, sets_, leo, 72, 1, eop, observer, 0.0, start_day_,
                                    0.0, start_day_, 50.0, 1, rows, &found, message,
                                    sizeof message),
              ORV_TOOLS_FAILED);
    EXPECT_NE(std::string(message).find("2026-12-21T00:00:00.000Z is outside"), std::string::npos)
        << message;
    Orv_tools_eop_free(eop);
}

}  // namespace
