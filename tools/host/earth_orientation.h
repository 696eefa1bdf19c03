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

// Reads a finals file into `table`. The values are Bulletin A's (columns
// 19-27, 38-46, 59-68), which every row carries, predictions included;
// Bulletin B's columns are not read. Rows without values (the dates at
// the end of a file) are skipped; the rows with values must be
// consecutive days. False, with "<source>:<line>: <what>" in `error`, on
// a malformed row, a gap, or no row at all.
bool parse_earth_orientation(const std::string& text, const std::string& source,
                             EarthOrientation& table, std::string& error);

// The same from the file at `path`.
bool read_earth_orientation(const std::string& path, EarthOrientation& table,
                            std::string& error);
