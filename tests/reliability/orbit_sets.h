// Element sets of every kind, in the units of the exported interface, for
// the reliability tests: near-earth, low perigee, 12-hour, half-day
// resonant, geostationary (one-day resonant), equatorial, retrograde, and
// sets whose points fail with each point status.
#pragma once

#include <cstddef>
#include <cstdint>

struct OrbitSet {
    const char* name;
    double epoch;         // days since 1950 January 1, 0 h
    double ecc;
    double incl;          // rad
    double argp;          // rad
    double raan;          // rad
    double mean_anomaly;  // rad
    double mean_motion;   // rad/s (Kozai)
    double bstar;         // per Earth radius
};

// Writes set s to entry i of the eight element arrays of a batch.
template <typename Array>
void put_set(const OrbitSet& s, std::size_t i, Array& epoch, Array& ecc, Array& incl,
             Array& argp, Array& raan, Array& ma, Array& mm, Array& bstar)
{
    epoch[i] = s.epoch;
    ecc[i] = s.ecc;
    incl[i] = s.incl;
    argp[i] = s.argp;
    raan[i] = s.raan;
    ma[i] = s.mean_anomaly;
    mm[i] = s.mean_motion;
    bstar[i] = s.bstar;
}

constexpr double k_deg = 3.141592653589793 / 180.0;

// Revolutions per day to rad/s.
constexpr double rev_per_day(double n) { return n * 6.283185307179586 / 86400.0; }

// 2024 January 1, 12 h.
constexpr double k_epoch_2024 = 27028.5;

// Element sets that propagate normally over the times of k_times.
constexpr OrbitSet k_orbits[] = {
    {"near_earth", k_epoch_2024, 0.0006703, 51.64 * k_deg, 130.5 * k_deg, 247.46 * k_deg,
     325.0 * k_deg, rev_per_day(15.72125391), 3.8792e-5},
    {"low_perigee", k_epoch_2024, 0.001, 51.6 * k_deg, 30.0 * k_deg, 10.0 * k_deg, 0.0,
     rev_per_day(16.05), 3.0e-4},
    {"twelve_hour", k_epoch_2024, 0.005, 55.0 * k_deg, 30.0 * k_deg, 10.0 * k_deg, 20.0 * k_deg,
     rev_per_day(2.00563), 1.0e-5},
    {"half_day_resonant", k_epoch_2024, 0.7, 63.4 * k_deg, 270.0 * k_deg, 10.0 * k_deg,
     5.0 * k_deg, rev_per_day(2.00614), 1.0e-5},
    {"geostationary", k_epoch_2024, 0.0002, 0.05 * k_deg, 30.0 * k_deg, 10.0 * k_deg,
     200.0 * k_deg, rev_per_day(1.00272), 1.0e-6},
    {"equatorial", k_epoch_2024, 0.001, 0.0, 30.0 * k_deg, 10.0 * k_deg, 0.0,
     rev_per_day(14.0), 1.0e-5},
    {"equatorial_geo", k_epoch_2024, 0.0, 0.0, 0.0, 0.0, 0.0, rev_per_day(1.00272), 0.0},
    {"retrograde", k_epoch_2024, 0.001, 98.7 * k_deg, 30.0 * k_deg, 10.0 * k_deg, 0.0,
     rev_per_day(14.2), 1.0e-5},
    {"retrograde_170", k_epoch_2024, 0.001, 170.0 * k_deg, 30.0 * k_deg, 10.0 * k_deg, 0.0,
     rev_per_day(14.2), 1.0e-5},
    {"deep_eccentric", k_epoch_2024, 0.6, 30.0 * k_deg, 30.0 * k_deg, 10.0 * k_deg, 0.0,
     rev_per_day(0.5), 1.0e-5},
};

// Element sets whose points fail; over k_times they reach the point status
// named (with others).
constexpr OrbitSet k_failing[] = {
    // 1: mean eccentricity out of range.
    {"ecc_1_5", k_epoch_2024, 1.5, 30.0 * k_deg, 30.0 * k_deg, 10.0 * k_deg, 0.0,
     rev_per_day(14.0), 1.0e-5},
    // 2: mean motion not positive.
    {"zero_mean_motion", k_epoch_2024, 0.001, 30.0 * k_deg, 30.0 * k_deg, 10.0 * k_deg, 0.0,
     0.0, 1.0e-5},
    // 3 and 4: deep space, nearly parabolic.
    {"nearly_parabolic_deep", k_epoch_2024, 0.99999, 0.0, 0.0, 0.0, 0.0, rev_per_day(0.5), 0.0},
    // 6 and -999: perigee below the surface.
    {"sub_surface_perigee", k_epoch_2024, 0.995, 30.0 * k_deg, 30.0 * k_deg, 10.0 * k_deg, 0.0,
     rev_per_day(1.0), 1.0e-5},
    // 6 then 1: decays under heavy drag.
    {"heavy_drag", k_epoch_2024, 0.001, 51.6 * k_deg, 30.0 * k_deg, 10.0 * k_deg, 0.0,
     rev_per_day(15.5), 0.5},
};

// Times since epoch, s; not ordered, both signs.
constexpr double k_times[] = {0.0, 86400.0, 864000.0, 8640000.0, 86400000.0, -864000.0,
                              43200.0, -86400.0};
constexpr int32_t k_time_count = static_cast<int32_t>(sizeof(k_times) / sizeof(k_times[0]));
