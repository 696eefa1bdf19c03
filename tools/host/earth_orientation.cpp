/*
 * Turns the text of an IERS finals file into a table of daily pole and UT1 values, and
 * interpolates that table at an instant. read_earth_orientation loads the file and passes its text
 * to parse_earth_orientation, which cuts each row by fixed columns, converts the units and appends
 * a row per day. values_at then finds the two days around an instant by subtracting day numbers,
 * which works because the parser accepts consecutive days only. Failures return false with the
 * reason in error.
 */
#include "earth_orientation.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <erfam.h>

#include "time_scales.h"

namespace {

// Modified Julian date of 1950 January 1.
constexpr std::int64_t k_mjd_1950 = 33282;

// Columns of a row (1-based, inclusive), from the IERS description of the
// finals files.
struct Columns {
    std::size_t first;
    std::size_t last;
};
constexpr Columns k_mjd{8, 15};       // MJD of the day, UTC
constexpr Columns k_pole_x{19, 27};   // Bulletin A pole x, arcsec
constexpr Columns k_pole_y{38, 46};   // Bulletin A pole y, arcsec
constexpr Columns k_ut1_utc{59, 68};  // Bulletin A UT1 - UTC, s

enum class Field { value, blank, malformed };

// The number in columns `c` of `line`.
Field field(const std::string& line, Columns c, double& value)
{
    // A line that ends before the field starts counts as blank, not malformed, so rows with
    // trailing columns missing are still accepted.
    if (line.size() < c.first) return Field::blank;
    const std::size_t end = std::min(line.size(), c.last);
    std::size_t begin = c.first - 1;
    std::size_t stop = end;
    while (begin < stop && line[begin] == ' ') ++begin;
    while (stop > begin && line[stop - 1] == ' ') --stop;
    if (begin == stop) return Field::blank;
    const char* first = line.data() + begin;
    // from_chars takes no leading '+'.
    if (*first == '+') ++first;
    const char* last = line.data() + stop;
    const auto result = std::from_chars(first, last, value);
    // The whole trimmed field must be consumed: "0.12x" stops at the x and is malformed.
    return result.ec == std::errc() && result.ptr == last ? Field::value : Field::malformed;
}

std::string date_text(std::int64_t day)
{
    const CivilDate d = civil_from_days(day);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(d.year),
                  d.month, d.day);
    return text;
}

}  // namespace

bool parse_earth_orientation(const std::string& text, const std::string& source,
                             EarthOrientation& table, std::string& error)
{
    EarthOrientation result;
    result.source = source;
    std::istringstream in(text);
    std::string line;
    long number = 0;
    auto fail = [&](const std::string& what) {
        error = source + ":" + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        double mjd = 0.0;
        // The bound also rejects infinity, which equals its own floor, and keeps the later cast to
        // an integer in range; NaN fails the comparison with its floor.
        if (field(line, k_mjd, mjd) != Field::value || mjd != std::floor(mjd) ||
            std::fabs(mjd) > 1e7)
            return fail("not a row of an IERS finals file: no whole MJD in columns 8-15");
        double x = 0.0, y = 0.0, dut1 = 0.0;
        const Field fx = field(line, k_pole_x, x);
        const Field fy = field(line, k_pole_y, y);
        const Field fu = field(line, k_ut1_utc, dut1);
        if (fx == Field::malformed || fy == Field::malformed || fu == Field::malformed)
            return fail("pole x (columns 19-27), pole y (38-46) or UT1-UTC (59-68) is not a number");
        // The last rows of a file carry dates only.
        if (fx == Field::blank || fy == Field::blank || fu == Field::blank) continue;
        EopRow row;
        row.day = static_cast<std::int64_t>(mjd) - k_mjd_1950;
        // values_at indexes rows by day difference, so a gap or a repeated day would shift every
        // later lookup. A row skipped as blank between filled ones is reported here as a gap too.
        if (!result.rows.empty() && row.day != result.rows.back().day + 1)
            return fail("MJD " + std::to_string(static_cast<long long>(mjd)) +
                        " does not follow the day before it (" +
                        std::to_string(static_cast<long long>(result.rows.back().day +
                                                              k_mjd_1950)) +
                        "): the days must be consecutive");
        UtcInstant midnight;
        midnight.day = row.day;
        // With UT1-UTC of -0.1 s and TAI-UTC of 37 s, the row stores -37.1 s.
        row.ut1_tai = dut1 - tai_minus_utc(midnight);
        row.xp = x * ERFA_DAS2R;
        row.yp = y * ERFA_DAS2R;
        result.rows.push_back(row);
    }
    if (result.rows.empty()) {
        error = source + ": no day with pole and UT1-UTC values";
        return false;
    }
    // The caller's table is replaced only once the whole text has parsed; a failure leaves it as
    // it was.
    table = std::move(result);
    return true;
}

bool read_earth_orientation(const std::string& path, EarthOrientation& table,
                            std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be opened";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    return parse_earth_orientation(text.str(), path, table, error);
}

bool EarthOrientation::values_at(const UtcInstant& t, EopValues& values,
                                 std::string& error) const
{
    // An empty table is no error: the default values are handed out for any instant.
    if (rows.empty()) {
        values = EopValues{};
        return true;
    }
    const std::int64_t last = static_cast<std::int64_t>(rows.size()) - 1;
    const std::int64_t i = t.day - rows.front().day;
    // The last row has no successor to interpolate towards, so it serves its own midnight and
    // nothing later.
    if (i < 0 || i > last || (i == last && t.second > 0.0)) {
        error = format_iso_datetime(t) + " is outside the Earth orientation of " + source +
                ", which covers " + date_text(rows.front().day) + " to " +
                date_text(rows.back().day) + " (0 h UTC)";
        return false;
    }
    // UT1 - TAI, not UT1 - UTC, is interpolated: it has no step at a leap second.
    const EopRow& a = rows[static_cast<std::size_t>(i == last ? i - (last > 0) : i)];
    // At the last midnight the pair steps back one day, giving f = 1 and so the last row's values.
    // With a single row a and b coincide and f is 0.
    const EopRow& b = rows[static_cast<std::size_t>(i == last ? i : i + 1)];
    const double f = static_cast<double>(t.day - a.day) + t.second / 86400.0;
    values.ut1_utc = a.ut1_tai + f * (b.ut1_tai - a.ut1_tai) + tai_minus_utc(t);
    values.xp = a.xp + f * (b.xp - a.xp);
    values.yp = a.yp + f * (b.yp - a.yp);
    // The day's excess length is the UT1 lost against TAI from one midnight to the next: -37.000
    // to -37.001 gives 0.001 s. It is constant between midnights, and 0 for a table of one row.
    values.lod = a.ut1_tai - b.ut1_tai;
    return true;
}
