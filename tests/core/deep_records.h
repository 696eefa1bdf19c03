// Deep-space element sets and record helpers shared by the core-level
// deep-space tests.
#pragma once

#include "core/sgp4.h"
#include "deep/deep_space.h"

#include <cmath>
#include <cstring>

namespace deep_test {

constexpr double k_two_pi = 6.283185307179586;
constexpr double k_pi = 3.141592653589793;

// 2020 January 1, 0 h, in days since 1950 January 0.0.
constexpr double k_epoch_2020 = 25568.0;

// Kozai mean motion, rad/min, from revolutions per day.
inline double rev_per_day(double rev) { return rev * k_two_pi / 1440.0; }

struct MeanElements {
    const char* name;
    double ecc, incl, argp, raan, m0, xno_kozai;  // rad, rad/min
};

// Geostationary: one-day resonance.
inline MeanElements geo()
{
    return {"geo", 0.0002, 0.0009, 1.2, 1.4, 3.0, rev_per_day(1.00273)};
}

// Twelve-hour orbit of high eccentricity near the critical inclination:
// half-day resonance.
inline MeanElements molniya()
{
    return {"molniya", 0.74, 1.1065, 4.71, 2.0, 0.5, rev_per_day(2.0061)};
}

// Half a revolution per day: below both resonance windows.
inline MeanElements slow_ellipse()
{
    return {"slow_ellipse", 0.3, 0.9, 0.4, 2.2, 1.0, rev_per_day(0.5)};
}

inline SatelliteRecord init_record(const MeanElements& el, char mode = 'i',
                                   GravityModel model = wgs72)
{
    SatelliteRecord rec;
    std::memset(&rec, 0x5a, sizeof rec);  // whatever was there must not matter
    sgp4_init(model, mode, 1, k_epoch_2020, 0.0, el.ecc, el.argp, el.incl, el.m0,
              el.xno_kozai, el.raan, rec);
    return rec;
}

// Runs the deep-space set-up again on `rec` for another Brouwer mean motion,
// eccentricity and inclination, as initialisation would, keeping the rest of
// the record; returns the terms the set-up used.
inline LunarSolarTerms redo_setup(SatelliteRecord& rec, double xno, double ecc, double incl)
{
    LunarSolarTerms terms;
    rec.xno = xno;
    rec.ecc0 = ecc;
    rec.incl0 = incl;
    deep_space_common(k_epoch_2020, ecc, rec.argp0, 0.0, incl, rec.node0, xno, rec, terms);
    deep_space_init(wgs72, rec, terms, 0.0);
    return terms;
}

inline bool same_bits(const double* a, const double* b, int n)
{
    return std::memcmp(a, b, sizeof(double) * static_cast<size_t>(n)) == 0;
}

}  // namespace deep_test
