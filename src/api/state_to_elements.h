// Osculating Keplerian elements of a position and velocity.
#pragma once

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
