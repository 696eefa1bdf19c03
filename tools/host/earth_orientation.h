// Earth orientation parameters from the IERS daily series (the files
// finals.all, finals.daily, finals2000A.all, finals2000A.daily,
// finals2000A.data: one fixed-column row per day), interpolated linearly
// between days.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "utc_time.h"

// The Earth's orientation at one instant.
struct EopValues {
    double ut1_utc = 0.0;  // UT1 - UTC, s
    double xp = 0.0;       // pole's x, rad
    double yp = 0.0;       // pole's y, rad
    double lod = 0.0;      // excess of the length of day over 86400 s, s
};

// One day of the table, at 0 h UTC.
struct EopRow {
    std::int64_t day = 0;  // days since 1950 January 1
    double ut1_tai = 0.0;  // UT1 - TAI, s: continuous across leap seconds
    double xp = 0.0;       // rad
    double yp = 0.0;       // rad
};

// A table of days, empty when no file is given: an empty table answers
// every instant with UT1 = UTC and the pole at the origin (EopValues{}).
struct EarthOrientation {
    std::string source;        // the file, for messages
    std::vector<EopRow> rows;  // consecutive days, in order

    bool empty() const { return rows.empty(); }

    // The values at UTC instant `t`. False, with a message naming the
    // instant and the table's days in `error`, outside the table (an
    // instant on the last day's 0 h is inside).
    bool values_at(const UtcInstant& t, EopValues& values, std::string& error) const;
};

// Largest Earth orientation file, in bytes: 16 MiB. finals2000A.all, every
// day from 1973 on at 188 bytes a row, is some 3.6 MB; 16 MiB hold 240
// years of rows. Lines are bounded by k_max_line_bytes (input_source.h).
constexpr std::uint64_t k_max_eop_bytes = std::uint64_t(1) << 24;

// Values a row may hold: |UT1 - UTC| below 1 s (leap seconds keep it below
// 0.9 s), the pole's |x| and |y| below 1 arcsec (it wanders within 0.6").
constexpr double k_max_ut1_utc = 1.0;  // s
constexpr double k_max_pole = 1.0;     // arcsec

// Reads a finals file into `table`. The values are Bulletin A's (pole x
// in columns 19-27 and pole y in 38-46, arcsec with 6 decimals; UT1 - UTC
// in 59-68, s with 7 decimals), which every row carries, predictions
// included; Bulletin B's columns are not read. Rows without values (the
// dates at the end of a file) are skipped; the rows with values must be
// consecutive days. False, with "<source>:<line>: <what>" in `error`, the
// line being the one at fault, on: a file that cannot be read or is larger
// than k_max_eop_bytes, a line longer than k_max_line_bytes, a blank line
// or a row without values followed by a row with values, a row without a
// whole MJD, a value that is cut short, blank beside the others, not
// written as the files write it (nan, inf, fewer decimals) or beyond the
// values above, a gap in the days, or no row at all.
bool parse_earth_orientation(const std::string& text, const std::string& source,
                             EarthOrientation& table, std::string& error);

// The same from the file at `path`.
bool read_earth_orientation(const std::string& path, EarthOrientation& table,
                            std::string& error);
