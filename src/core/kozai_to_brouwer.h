// Conversion of a Kozai mean motion to the Brouwer mean motion, shared by
// initialisation and the exported conversion.
#pragma once

#include "lanes.h"

struct BrouwerMeanMotion {
    double ecc_sq;    // e0^2
    double beta_sq;   // 1 - e0^2
    double beta;      // sqrt(1 - e0^2)
    double cos_incl;  // cos i0
    double cos_sq;    // cos^2 i0
    double xno;       // Brouwer mean motion, rad/min
    double a0;        // semi-major axis from the Brouwer mean motion, Earth radii
};

// The same terms, one per lane.
struct BrouwerLanes {
    Lanes ecc_sq, beta_sq, beta, cos_incl, cos_sq, xno, a0;
};

// xke and j2 of the gravity model; xno_kozai in rad/min.
BrouwerMeanMotion kozai_to_brouwer(double xke, double j2, double xno_kozai,
                                   double ecc, double incl);

// kozai_to_brouwer on every lane, from the cosine of the inclination (which
// initialisation takes together with the sine); the mathematics functions
// are called for the lanes of `active` only (the others hold no result).
BrouwerLanes kozai_to_brouwer(const LaneMask& active, double xke, double j2,
                              const Lanes& xno_kozai, const Lanes& ecc, const Lanes& cos_incl);
