// The propagator: initialisation from mean elements and propagation to a
// time since epoch, with the two models of the sidereal angle at epoch.
#pragma once

#include "gravity.h"
#include "satellite_record.h"

#include <cstdint>

// Fills `record` from mean elements at `epoch` (days since 1950 January 0.0,
// 0 h) with Kozai mean motion `xno` (rad/min), and propagates it once to
// time zero. Always returns true; the outcome is record.error (codes of
// sgp4_propagate). `satnum` is not used.
bool sgp4_init(GravityModel model, OperationMode mode, int32_t satnum,
               double epoch, double bstar, double ecc0, double argp0,
               double incl0, double m0, double xno, double node0,
               SatelliteRecord& record);

// sgp4_init without its propagation to time zero. The record then differs
// from sgp4_init's only in what every propagation rewrites before it reads
// it: `error`, `t`, and for deep-space records aycof, xlcof, x3thm1, x1mth2
// and x7thm1 (the resonance integrator already stands at its epoch state).
// A caller that propagates the record next and does not look at `error`
// before may use it in place of sgp4_init.
void sgp4_init_terms(GravityModel model, OperationMode mode, double epoch,
                     double bstar, double ecc0, double argp0, double incl0,
                     double m0, double xno, double node0, SatelliteRecord& record);

// Propagates an initialised record to `t` minutes since epoch; position in
// km and velocity in km/s, in the true-equator, mean-equinox frame. Returns
// true when record.error is 0. r and v are written on success and with
// error 6 (decay), and left as they were after errors 1 to 4.
bool sgp4_propagate(GravityModel model, SatelliteRecord& record, double t,
                    double r[3], double v[3]);

// Greenwich mean sidereal angle, rad in [0, 2pi), for a UT1 Julian date.
double sidereal_time(double jd_ut1);

// The legacy mode's sidereal angle, rad in [0, 2pi), for an epoch in days
// since 1950 January 0.0, 0 h, counted from 1970.
double legacy_sidereal_time(double epoch);
