// UTC instants on the scales the Earth's orientation is computed on: TAI
// and TT through the leap-second table of ERFA, and the two-part Julian
// dates ERFA takes.
#pragma once

#include "time/utc_time.h"

// TT - TAI, s (exact by definition).
constexpr double k_tt_minus_tai = 32.184;

// Julian date of 1950 January 1, 0 h: the origin of the host library's day count.
constexpr double k_jd_1950 = 2433282.5;

// A Julian date in two parts, as ERFA takes it: `whole` holds the
// day count exactly, `part` the rest, so that no microsecond is lost to
// the rounding of one sum.
struct JulianDate {
    double whole = 0.0;
    double part = 0.0;
};

// TAI - UTC at the UTC instant `t`, s, from ERFA's leap-second table
// (eraDat): whole seconds from 1972, the drifting offsets of 1960-1971.
// Before 1960, where the table has nothing, 0.
double tai_minus_utc(const UtcInstant& t);

// TT - UTC at `t`, s: tai_minus_utc(t) + 32.184.
double tt_minus_utc(const UtcInstant& t);

// Julian date of the UTC instant `t` moved by `offset` seconds: with the
// offset UT1 - UTC it is the UT1 date of `t`, with TT - UTC its TT date.
JulianDate julian_date(const UtcInstant& t, double offset);
