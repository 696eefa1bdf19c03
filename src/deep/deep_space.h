// Lunar-solar and resonance terms of deep-space records (period of 225
// minutes or more): set-up at initialisation, secular update and periodics
// at propagation.
#pragma once

#include "../core/gravity.h"
#include "../core/lanes.h"
#include "../core/satellite_record.h"

// Intermediate terms of one perturbing body (sun or moon) relative to the
// satellite's mean orbit at epoch; V is double, or Lanes for several
// satellites side by side.
#define BODY_TERMS_FIELDS(X)                                                     \
    X(s1) X(s2) X(s3) X(s4) X(s5) X(s6) X(s7) X(z1) X(z2) X(z3) X(z11) X(z12)    \
    X(z13) X(z21) X(z22) X(z23) X(z31) X(z32) X(z33)

template <typename V>
struct BodyTermsOf {
    V s1, s2, s3, s4;   // strength factors
    V s5, s6, s7;       // bilinear combinations of the direction terms
    V z1, z2, z3;       // mean-anomaly coefficients
    V z11, z12, z13;    // inclination coefficients
    V z21, z22, z23;    // node coefficients
    V z31, z32, z33;    // perigee coefficients
};
using BodyTerms = BodyTermsOf<double>;

// What deep_space_common hands to deep_space_init through the caller.
template <typename V>
struct LunarSolarTermsOf {
    V sin_incl;
    V cos_incl;
    V ecc_sq;
    BodyTermsOf<V> sun;
    BodyTermsOf<V> moon;
};
using LunarSolarTerms = LunarSolarTermsOf<double>;

// The terms of lane l.
LunarSolarTerms lane_terms(const LunarSolarTermsOf<Lanes>& terms, int l);

// Solar and lunar periodic coefficients and epoch mean anomalies into the
// record; per-body terms into `terms`. epoch in days since 1950 January 0.0,
// tc in minutes after it, angles rad, mean_motion rad/min.
void deep_space_common(double epoch, double ecc, double argp, double tc,
                       double incl, double raan, double mean_motion,
                       SatelliteRecord& record, LunarSolarTerms& terms);

// deep_space_common for the lanes of `lanes`, side by side: lane l's
// satellite into records[l] (distinct records) and lane l of `terms`.
void deep_space_common_points(const LaneMask& lanes, const Lanes& epoch, const Lanes& ecc,
                              const Lanes& argp, double tc, const Lanes& incl,
                              const Lanes& raan, const Lanes& mean_motion,
                              SatelliteRecord* const* records, LunarSolarTermsOf<Lanes>& terms);

// Adds the lunar-solar periodics at time t (min) to the five elements.
void deep_space_periodics(const SatelliteRecord& record, double t,
                          OperationMode mode, double& ecc, double& incl,
                          double& raan, double& argp, double& mean_anomaly);

// deep_space_periodics for the lanes of `lanes`, lane l with records[l] and
// modes[l], side by side.
void deep_space_periodics_points(const SatelliteRecord* const* records,
                                 const OperationMode* modes, const LaneMask& lanes,
                                 const Lanes& t, Lanes& ecc, Lanes& incl, Lanes& raan,
                                 Lanes& argp, Lanes& mean_anomaly);

// Lunar-solar secular rates, resonance kind and resonance coefficients,
// with the integrator's epoch state.
void deep_space_init(GravityModel model, SatelliteRecord& record,
                     const LunarSolarTerms& terms, double tc);

// Secular lunar-solar update of the elements at time t (min) and, for
// resonant records, the integration of mean longitude and mean motion.
void deep_space_secular(SatelliteRecord& record, double t, double& ecc,
                        double& argp, double& incl, double& mean_anomaly,
                        double& raan, double& mean_motion);
