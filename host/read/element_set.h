// One mean element set as the readers of the host library hand it on: in the
// library's units, whatever text format it was read from.
#pragma once

#include <cstdint>
#include <string>

struct ElementSet {
    std::int64_t catalog_number = 0;  // satellite catalogue number
    std::string name;                 // empty when the input gives none
    std::string designator;           // international designator, YYYY-NNNP...; empty when none

    // Epoch, days since 1950 January 1, 0 h UTC, kept both whole and split:
    // epoch_day + epoch_fraction == epoch, and the split form lets times be
    // differenced without the rounding of the sum.
    std::int64_t epoch_day = 0;
    double epoch_fraction = 0.0;      // in [0, 1)
    double epoch = 0.0;

    double ecc = 0.0;                 // mean eccentricity
    double incl = 0.0;                // mean inclination, rad
    double argp = 0.0;                // mean argument of perigee, rad
    double raan = 0.0;                // mean right ascension of the node, rad
    double mean_anomaly = 0.0;        // rad
    double mean_motion = 0.0;         // Kozai mean motion, rad/s
    double bstar = 0.0;               // drag term, per Earth radius

    long first_line = 0;              // line of the input where the set starts
};
