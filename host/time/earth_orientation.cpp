#include "time/earth_orientation.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <erfam.h>

#include "read/input_source.h"
#include "read/text.h"
#include "time/time_scales.h"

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

std::string limit_text(double limit)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", limit);
    return text;
}

// Whether line[first..last) holds only spaces and tabs (or lies beyond its end).
bool all_blank(const std::string& line, std::size_t first, std::size_t last)
{
    for (std::size_t k = first; k < last && k < line.size(); ++k)
        if (!is_blank(line[k])) return false;
    return true;
}

// Whether columns `c` of `line` hold nothing (or lie beyond its end).
bool field_blank(const std::string& line, Columns c)
{
    return all_blank(line, c.first - 1, c.last);
}

// The number in columns `c` of `line`, written as the files write it:
// right-aligned, an optional sign, digits, a point and exactly `decimals`
// digits. An empty string on success, else what is wrong.
std::string field_value(const std::string& line, Columns c, int decimals, double& value)
{
    if (line.size() < c.last)
        return "cut short: the row ends at column " + std::to_string(line.size());
    const std::string text = columns(line, c.first, c.last);
    std::size_t p = 0;
    while (p < text.size() && text[p] == ' ') ++p;
    const std::size_t begin = p;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
    std::size_t whole = 0, fraction = 0;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') ++p, ++whole;
    bool point = p < text.size() && text[p] == '.';
    if (point) {
        ++p;
        while (p < text.size() && text[p] >= '0' && text[p] <= '9') ++p, ++fraction;
    }
    if (whole == 0 || !point || p != text.size()) return quoted(text) + " is not a number";
    if (fraction != static_cast<std::size_t>(decimals))
        return quoted(text) + " has " + std::to_string(fraction) + " decimals, the files write " +
               std::to_string(decimals);
    value = std::strtod(text.c_str() + begin, nullptr);
    return std::string();
}

std::string date_text(std::int64_t day)
{
    const CivilDate d = civil_from_days(day);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(d.year),
                  d.month, d.day);
    return text;
}

// The rows of `in` into `result`; throws InputError at a line that cannot
// be read or is not a good row.
void parse_rows(InputSource& in, EarthOrientation& result)
{
    std::string line;
    long number = 0;
    long blank_line = 0;     // the first blank line not yet followed by a row
    long dates_only = 0;     // the first row of a date alone
    for (;;) {
        line.clear();
        int c = in.get();
        if (c == EOF) break;
        ++number;
        for (; c != EOF && c != '\n'; c = in.get()) {
            if (line.size() == k_max_line_bytes) throw line_too_long(number);
            line += static_cast<char>(c);
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (all_blank(line, 0, line.size())) {
            if (blank_line == 0) blank_line = number;
            continue;
        }
        if (blank_line != 0) throw InputError("a blank line among the rows", blank_line);
        double mjd = 0.0;
        const std::string mjd_problem = field_value(line, k_mjd, 2, mjd);
        if (!mjd_problem.empty() || mjd != std::floor(mjd) || std::fabs(mjd) > 1e7)
            throw InputError("not a row of an IERS finals file: no whole MJD in columns 8-15" +
                                 (mjd_problem.empty() ? std::string() : " (" + mjd_problem + ")"),
                             number);
        // The last rows of a file carry dates only.
        const bool bx = field_blank(line, k_pole_x), by = field_blank(line, k_pole_y),
                   bu = field_blank(line, k_ut1_utc);
        if (bx && by && bu) {
            if (dates_only == 0) dates_only = number;
            continue;
        }
        if (dates_only != 0)
            throw InputError("a row without values among the rows with values", dates_only);
        struct Value {
            const char* name;
            Columns columns;
            int decimals;
            double limit;
            const char* unit;
            double value;
        } values[] = {{"pole x", k_pole_x, 6, k_max_pole, "arcsec", 0.0},
                      {"pole y", k_pole_y, 6, k_max_pole, "arcsec", 0.0},
                      {"UT1-UTC", k_ut1_utc, 7, k_max_ut1_utc, "s", 0.0}};
        for (Value& v : values) {
            const std::string problem = field_blank(line, v.columns)
                                            ? std::string("blank where the row has other values")
                                            : field_value(line, v.columns, v.decimals, v.value);
            if (!problem.empty())
                throw InputError(field_name(v.name, v.columns.first, v.columns.last) + ": " + problem, number);
            if (!(std::fabs(v.value) < v.limit))
                throw InputError(field_name(v.name, v.columns.first, v.columns.last) + ": " +
                                     trimmed(columns(line, v.columns.first, v.columns.last),
                                             " ") +
                                     " " + v.unit +
                                     " is not between -" + limit_text(v.limit) + " and " +
                                     limit_text(v.limit) + " " + v.unit,
                                 number);
        }
        EopRow row;
        row.day = static_cast<std::int64_t>(mjd) - k_mjd_1950;
        if (!result.rows.empty() && row.day != result.rows.back().day + 1)
            throw InputError("MJD " + std::to_string(static_cast<long long>(mjd)) +
                                 " does not follow the day before it (" +
                                 std::to_string(static_cast<long long>(result.rows.back().day +
                                                                       k_mjd_1950)) +
                                 "): the days must be consecutive",
                             number);
        UtcInstant midnight;
        midnight.day = row.day;
        row.ut1_tai = values[2].value - tai_minus_utc(midnight);
        row.xp = values[0].value * ERFA_DAS2R;
        row.yp = values[1].value * ERFA_DAS2R;
        result.rows.push_back(row);
    }
}

// Reads every row of `in` into `table`: the body of both readers.
bool read_rows(InputSource& in, const std::string& source, EarthOrientation& table,
               std::string& error)
{
    EarthOrientation result;
    result.source = source;
    try {
        parse_rows(in, result);
    } catch (const InputError& e) {
        error = e.message(source);
        return false;
    }
    if (result.rows.empty()) {
        error = source + ": no day with pole and UT1-UTC values";
        return false;
    }
    table = std::move(result);
    return true;
}

}  // namespace

bool parse_earth_orientation(const std::string& text, const std::string& source,
                             EarthOrientation& table, std::string& error)
{
    try {
        InputSource in(text, k_max_eop_bytes);
        return read_rows(in, source, table, error);
    } catch (const InputError& e) {
        error = e.message(source);
        return false;
    }
}

bool read_earth_orientation(const std::string& path, EarthOrientation& table,
                            std::string& error)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = path + ": cannot be opened: " + std::strerror(errno);
        return false;
    }
    bool ok = false;
    try {
        InputSource in(file, k_max_eop_bytes);
        ok = read_rows(in, path, table, error);
    } catch (const InputError& e) {
        error = e.message(path);
    }
    std::fclose(file);
    return ok;
}

bool EarthOrientation::values_at(const UtcInstant& t, EopValues& values,
                                 std::string& error) const
{
    if (rows.empty()) {
        values = EopValues{};
        return true;
    }
    const std::int64_t last = static_cast<std::int64_t>(rows.size()) - 1;
    const std::int64_t i = t.day - rows.front().day;
    if (i < 0 || i > last || (i == last && t.second > 0.0)) {
        error = format_iso_datetime(t) + " is outside the Earth orientation of " + source +
                ", which covers " + date_text(rows.front().day) + " to " +
                date_text(rows.back().day) + " (0 h UTC)";
        return false;
    }
    // UT1 - TAI, not UT1 - UTC, is interpolated: it has no step at a leap second.
    const EopRow& a = rows[static_cast<std::size_t>(i == last ? i - (last > 0) : i)];
    const EopRow& b = rows[static_cast<std::size_t>(i == last ? i : i + 1)];
    const double f = static_cast<double>(t.day - a.day) + t.second / 86400.0;
    values.ut1_utc = a.ut1_tai + f * (b.ut1_tai - a.ut1_tai) + tai_minus_utc(t);
    values.xp = a.xp + f * (b.xp - a.xp);
    values.yp = a.yp + f * (b.yp - a.yp);
    values.lod = a.ut1_tai - b.ut1_tai;
    return true;
}
