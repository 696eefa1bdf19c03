// Calendar arithmetic of the host library: civil dates, ISO 8601 date-times and
// durations, counted in days since 1950 January 1, 0 h UTC. Every day has
// 86400 s (no leap seconds), as in the element sets' own epochs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Days from 1950 January 1 to the given date of the proleptic Gregorian
// calendar (month 1..12, day 1..31).
std::int64_t days_from_civil(std::int64_t year, int month, int day);

struct CivilDate {
    std::int64_t year;
    int month;
    int day;
};
CivilDate civil_from_days(std::int64_t days);

bool is_leap_year(std::int64_t year);

// Days in month 1..12 of `year`.
int days_in_month(std::int64_t year, int month);

// The days of the years 0 to 9999, the years the readers, the parser and
// the formatter of date-times handle: 0000-01-01 and 9999-12-31 as days
// since 1950 January 1. A C interface refuses a day outside them before
// any arithmetic on it.
constexpr std::int64_t k_first_day = -712223;
constexpr std::int64_t k_last_day = 2940201;

inline bool day_in_range(std::int64_t day) { return day >= k_first_day && day <= k_last_day; }

// An instant: whole days since 1950 January 1 and seconds into that day.
struct UtcInstant {
    std::int64_t day = 0;
    double second = 0.0;  // in [0, 86400)
};

// Moves second into [0, 86400), carrying whole days.
UtcInstant normalised(std::int64_t day, double second);

// Parses YYYY-MM-DD, YYYY-MM-DDThh:mm, YYYY-MM-DDThh:mm:ss[.fff] with an
// optional zone Z, +hh:mm, -hh:mm, +hhmm or -hhmm (none means UTC).
bool parse_iso_datetime(const std::string& text, UtcInstant& out);

// Parses an ISO 8601 duration of days, hours, minutes and seconds
// (PnDTnHnMnS, any part may be left out, seconds may have a fraction)
// into seconds. Years, months and weeks are refused.
bool parse_iso_duration(const std::string& text, double& seconds);

// Size of YYYY-MM-DDThh:mm:ss.fffZ with its NUL.
constexpr std::size_t k_utc_text_size = 25;

// YYYY-MM-DDThh:mm:ss.fffZ, rounded to the millisecond, into `out`
// (k_utc_text_size bytes). False, with "" written, for a year outside
// 0..9999.
bool format_utc(const UtcInstant& t, char* out);

// The same as a string ("" outside 0..9999).
std::string format_iso_datetime(const UtcInstant& t);
