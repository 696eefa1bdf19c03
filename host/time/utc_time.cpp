/*
 * Converts between civil dates, ISO 8601 text and a day number with seconds into that day. Text
 * comes in through parse_iso_datetime, which checks the fields, gets the day from days_from_civil
 * and lets normalised fold the time of day and the zone offset into it. It goes out through
 * format_utc, which rounds to the millisecond first and then asks civil_from_days for the date.
 * The two day conversions are inverses of each other and must keep sharing one origin constant.
 * Nothing is stored between calls, and refusal is told by a false result.
 */
#include "time/utc_time.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "read/text.h"

namespace {

// Days from 0000 March 1 of the proleptic Gregorian calendar to 1950
// January 1: the count below starts each year on March 1, so that the
// leap day falls at the end of the counted year.
constexpr std::int64_t k_days_to_1950 = 712163;

// Integer division in C++ truncates toward zero, but the 400-year eras need the floor, so that the
// remainder stays non-negative before year 0. For y = -1 and b = 400 the quotient 0 becomes -1,
// and the year of the era is 399 instead of -1.
std::int64_t floor_div(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

bool is_leap_year(std::int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(std::int64_t year, int month)
{
    // The table is indexed without a check, so month must already be within 1..12.
    static const int k_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : k_days[month - 1];
}

std::int64_t days_from_civil(std::int64_t year, int month, int day)
{
    // Years counted from March: January and February belong to the year
    // before, and the month index m runs 0 (March) .. 11 (February).
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const int m = month <= 2 ? month + 9 : month - 3;
    const std::int64_t era = floor_div(y, 400);
    const std::int64_t year_of_era = y - era * 400;                      // 0..399
    // (153 * m + 2) / 5 is the number of days before month m of the March year: 0 for March, 31
    // for April, 61 for May, 337 for February. The leap day needs no case of its own because it
    // comes last.
    const std::int64_t day_of_year = (153 * m + 2) / 5 + day - 1;        // 0..365
    const std::int64_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // An era of 400 years has 146097 days. For 1950-01-01, y = 1949, era = 4 and day_of_era =
    // 127775, so 584388 + 127775 - 712163 = 0.
    return era * 146097 + day_of_era - k_days_to_1950;
}

CivilDate civil_from_days(std::int64_t days)
{
    const std::int64_t z = days + k_days_to_1950;
    const std::int64_t era = floor_div(z, 146097);
    const std::int64_t day_of_era = z - era * 146097;                    // 0..146096
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400, a year too far.
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    // Inverts the month formula of days_from_civil: day_of_year 306 gives m = 10, which is
    // January, and then day 1.
    const std::int64_t m = (5 * day_of_year + 2) / 153;                  // 0 = March
    CivilDate d;
    d.day = static_cast<int>(day_of_year - (153 * m + 2) / 5 + 1);
    d.month = static_cast<int>(m < 10 ? m + 3 : m - 9);
    d.year = year_of_era + era * 400 + (d.month <= 2 ? 1 : 0);
    return d;
}

UtcInstant normalised(std::int64_t day, double second)
{
    // The floor, not truncation, makes a negative second borrow from the day before: -3600 gives
    // whole = -1 and 82800 s. The second must be finite, as its day count is cast to an integer.
    const double whole = std::floor(second / 86400.0);
    UtcInstant t;
    t.day = day + static_cast<std::int64_t>(whole);
    t.second = second - whole * 86400.0;
    // With second = -1e-12 the sum -1e-12 + 86400 rounds to 86400 exactly, outside the half-open
    // range, so the day just borrowed is given back.
    if (t.second >= 86400.0) {  // rounding of a tiny negative second
        t.second -= 86400.0;
        ++t.day;
    }
    // The quotient can round up to a whole number just above its true value, which leaves a
    // remainder slightly below zero.
    if (t.second < 0.0) t.second = 0.0;
    return t;
}

bool parse_iso_datetime(const std::string& s, UtcInstant& out)
{
    int year, month, day, hour = 0, minute = 0;
    double second = 0.0;
    if (s.size() < 10 || !digits_at(s, 0, 4, year) || s[4] != '-' || !digits_at(s, 5, 2, month) ||
        s[7] != '-' || !digits_at(s, 8, 2, day))
        return false;
    // The month is tested before days_in_month is called, since that function indexes its table
    // with it. February 29 passes in leap years only.
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return false;
    std::size_t pos = 10;
    if (pos < s.size() && (s[pos] == 'T' || s[pos] == 't' || s[pos] == ' ')) {
        if (!digits_at(s, pos + 1, 2, hour) || pos + 3 >= s.size() || s[pos + 3] != ':' ||
            !digits_at(s, pos + 4, 2, minute))
            return false;
        pos += 6;
        if (pos < s.size() && s[pos] == ':') {
            int whole;
            if (!digits_at(s, pos + 1, 2, whole)) return false;
            pos += 3;
            // The digits are gathered behind "0." so that a comma and a point are read alike; a
            // separator with no digit after it is refused.
            std::string fraction = "0";
            if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
                fraction = "0.";
                ++pos;
                const std::size_t start = pos;
                while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') fraction += s[pos++];
                if (pos == start) return false;
            }
            second = whole + std::strtod(fraction.c_str(), nullptr);
            // A leap second, written :60, is refused because a day here has exactly 86400 s.
            if (whole > 59) return false;
        }
        if (hour > 23 || minute > 59) return false;
    }
    int offset_minutes = 0;
    if (pos < s.size()) {
        if ((s[pos] == 'Z' || s[pos] == 'z') && pos + 1 == s.size()) {
            pos = s.size();
        } else if (s[pos] == '+' || s[pos] == '-') {
            const int sign = s[pos] == '-' ? -1 : 1;
            int oh, om;
            if (!digits_at(s, pos + 1, 2, oh)) return false;
            std::size_t p = pos + 3;
            if (p < s.size() && s[p] == ':') ++p;
            if (!digits_at(s, p, 2, om) || p + 2 != s.size() || oh > 23 || om > 59) return false;
            // For 2024-01-01T00:30+02:00 the offset is 120 minutes, so 30 - 120 = -90 minutes or
            // -5400 s, which normalised turns into 22:30 of December 31.
            offset_minutes = sign * (oh * 60 + om);
        } else {
            return false;
        }
    }
    // A local time east of Greenwich is ahead of UTC: subtract the offset.
    out = normalised(days_from_civil(year, month, day),
                     static_cast<double>((hour * 60 + minute - offset_minutes) * 60) + second);
    return true;
}

bool parse_iso_duration(const std::string& s, double& seconds)
{
    if (s.size() < 3 || (s[0] != 'P' && s[0] != 'p')) return false;
    // The sum is built in the caller's variable, so after a false result it may hold a partial
    // value and must not be used.
    seconds = 0.0;
    bool in_time = false;
    bool any = false;
    std::size_t pos = 1;
    char last_unit = 0;
    while (pos < s.size()) {
        if (s[pos] == 'T' || s[pos] == 't') {
            if (in_time) return false;
            in_time = true;
            ++pos;
            if (pos == s.size()) return false;
            continue;
        }
        const std::size_t start = pos;
        while (pos < s.size() && ((s[pos] >= '0' && s[pos] <= '9') || s[pos] == '.' || s[pos] == ','))
            ++pos;
        // Refuses a unit without a number before it and a number without a unit after it.
        if (pos == start || pos == s.size()) return false;
        std::string number = s.substr(start, pos - start);
        for (char& c : number)
            if (c == ',') c = '.';
        char* end = nullptr;
        const double value = std::strtod(number.c_str(), &end);
        // The scan accepts any run of digits and separators; this refuses what strtod does not
        // read to the end, such as 1.2.3 or a lone point.
        if (end != number.c_str() + number.size()) return false;
        const char unit = s[pos++];
        double scale;
        // Units count only on their own side of the T, so P1M, a month, is refused while PT1M is
        // 60 s.
        if (!in_time && (unit == 'D' || unit == 'd')) {
            scale = 86400.0;
        } else if (in_time && (unit == 'H' || unit == 'h')) {
            scale = 3600.0;
        } else if (in_time && (unit == 'M' || unit == 'm')) {
            scale = 60.0;
        } else if (in_time && (unit == 'S' || unit == 's')) {
            scale = 1.0;
        } else {
            return false;
        }
        if (scale >= 86400.0 && last_unit != 0) return false;
        last_unit = unit;
        // P1DT2H30M adds 86400 + 7200 + 1800 = 95400 s.
        seconds += value * scale;
        any = true;
    }
    return any;
}

bool format_utc(const UtcInstant& t, char* out)
{
    std::int64_t day = t.day;
    double ms = std::floor(t.second * 1000.0 + 0.5);
    // Rounding can reach midnight: 86399.9996 s becomes 86400000 ms, written as 00:00:00.000 of
    // the next day. The carry must come before the date and its year are worked out.
    if (ms >= 86400000.0) {
        ms -= 86400000.0;
        ++day;
    }
    const CivilDate d = civil_from_days(day);
    if (d.year < 0 || d.year > 9999) {
        out[0] = '\0';
        return false;
    }
    // Fields written digit by digit, right to left.
    const auto put = [](char* at, long value, int width) {
        for (int k = width - 1; k >= 0; --k) {
            at[k] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
    };
    const long total = static_cast<long>(ms);
    // The template supplies the punctuation and the terminating NUL; the calls below overwrite
    // digits only.
    std::memcpy(out, "0000-00-00T00:00:00.000Z", k_utc_text_size);
    put(out, static_cast<long>(d.year), 4);
    put(out + 5, d.month, 2);
    put(out + 8, d.day, 2);
    put(out + 11, total / 3600000, 2);
    put(out + 14, total / 60000 % 60, 2);
    put(out + 17, total / 1000 % 60, 2);
    put(out + 20, total % 1000, 3);
    return true;
}

std::string format_iso_datetime(const UtcInstant& t)
{
    char text[k_utc_text_size];
    // The result can be ignored because a refused year leaves an empty string in the buffer.
    format_utc(t, text);
    return text;
}
