// Osculating Keplerian elements of a position and velocity.
#pragma once

#include "../core/lanes.h"

struct OsculatingElements {
    double sma;           // semi-major axis, length unit of the inputs
    double ecc;           // [0, 0.99]
    double incl;          // rad, [0, pi]
    double argp;          // rad, (-2pi, 2pi), not reduced
    double raan;          // rad, (-pi, pi]
    double mean_anomaly;  // rad, not reduced
};

// r and v in one set of units with mu. Returns 0, or -1 (elements not
// written) for a zero position, velocity or angular momentum, or an
// osculating eccentricity above 0.99.
int state_to_elements(const double r[3], const double v[3], double mu,
                      OsculatingElements& elements);

// One conversion among several: the state, the elements it writes, and
// the value state_to_elements would return.
struct ConversionPoint {
    const double* r;
    const double* v;
    OsculatingElements* elements;
    int result;
};

// Converts points[0] to points[count - 1], 1 <= count <= k_lanes, side by
// side; each result and each element set is what state_to_elements gives
// for that point alone, bit for bit but for the sign and payload of a NaN.
void state_to_elements_points(double mu, ConversionPoint* points, int count);
