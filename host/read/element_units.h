// Conversion of mean elements as element-set files write them (degrees,
// revolutions per day, an epoch as whole days and decimal digits of the day
// fraction) to the library's units. Every reader of orv-tle converts
// through these two routines, so that the same written values give the same
// doubles whatever the form of the file.
#pragma once

#include <cstdint>
#include <string>

#include "read/element_set.h"

// Epoch from whole days since 1950 January 1 and the decimal digits of
// the fraction of the day ("25" for .25), rounded once to a double.
void set_epoch(ElementSet& set, std::int64_t day, const std::string& fraction_digits);

// Angles in degrees to rad, mean motion in revolutions per day to rad/s;
// eccentricity and B* unchanged.
void set_mean_elements(ElementSet& set, double ecc, double incl_deg, double raan_deg,
                       double argp_deg, double mean_anomaly_deg, double revs_per_day,
                       double bstar);
