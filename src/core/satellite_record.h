// The propagator state for one element set: the epoch mean elements, every
// coefficient initialisation derives from them, the deep-space terms with
// the resonance integrator's cached state, and the status of the last
// operation. A plain value: no pointers, no resources, free to copy.
//
// Units: angles rad, times min, lengths Earth radii of the gravity model in
// use, rates per minute, unless a field says otherwise.
#pragma once

#include <cstdint>

// 'a' legacy operation mode, 'i' improved.
using OperationMode = char;

struct SatelliteRecord {
    // Control
    int32_t error;          // 0, or the code of the last failed test (1, 2, 3, 4, 6)
    char operation_mode;    // 'a' or 'i'
    char method;            // 'n' near-earth, 'd' deep space (period >= 225 min)
    int32_t isimp;          // 1: simplified drag (low perigee or deep space)

    // Near-earth coefficients
    double aycof;    // long-period y coefficient of the eccentricity vector
    double x3thm1;   // 3 cos^2 i - 1
    double c1;       // drag coefficient C1 = B* C2
    double c4;
    double c5;
    double d2;       // d2 .. d4, t3cof .. t5cof: full drag model only
    double d3;
    double d4;
    double delmo;    // (1 + eta cos M0)^3
    double eta;
    double omgdot;   // secular rate of the argument of perigee
    double omgcof;
    double sinmo;    // sin M0
    double t;        // time of the last propagation
    double t2cof;
    double t3cof;
    double t4cof;
    double t5cof;
    double x1mth2;   // 1 - cos^2 i
    double x7thm1;   // 7 cos^2 i - 1
    double xmdot;    // secular rate of the mean anomaly
    double xnodot;   // secular rate of the node
    double xlcof;    // long-period coefficient of the mean longitude
    double xmcof;
    double xnodcf;
    double sin_incl0;  // sin incl0 and cos incl0, for the short-period terms
    double cos_incl0;

    // Deep-space terms (zero for near-earth records, except gst0)
    int32_t irez;    // 0 no resonance, 1 one-day, 2 half-day
    double d2201, d2211, d3210, d3222, d4410, d4422, d5220, d5232, d5421, d5433;
    double dedt;
    double del1, del2, del3;
    double didt, dmdt, dnodt, domdt;
    double e3, ee2;
    double se2, se3, sgh2, sgh3, sgh4, sh2, sh3, si2, si3, sl2, sl3, sl4;
    double gst0;     // Greenwich sidereal angle at epoch, [0, 2pi)
    double xfact;
    double xgh2, xgh3, xgh4, xh2, xh3, xi2, xi3, xl2, xl3, xl4;
    double xlamo;    // resonance longitude at epoch
    double zmol;     // lunar mean anomaly at epoch
    double zmos;     // solar mean anomaly at epoch
    double atime;    // resonance integrator: time reached
    double xli;      //   resonance longitude at atime
    double xni;      //   mean motion at atime

    // Mean elements at epoch
    double bstar;    // per Earth radius
    double incl0;
    double node0;
    double ecc0;
    double argp0;
    double m0;
    double xno;      // Brouwer mean motion, rad/min (Kozai until initialisation converts it)
};
