// Lunar-solar and resonance terms of deep-space records (period of 225
// minutes or more): set-up at initialisation, secular update and periodics
// at propagation.
#pragma once

#include "../core/gravity.h"
#include "../core/satellite_record.h"

// Intermediate terms of one perturbing body (sun or moon) relative to the
// satellite's mean orbit at epoch.
struct BodyTerms {
    double s1, s2, s3, s4;   // strength factors
    double s5, s6, s7;       // bilinear combinations of the direction terms
    double z1, z2, z3;       // mean-anomaly coefficients
    double z11, z12, z13;    // inclination coefficients
    double z21, z22, z23;    // node coefficients
    double z31, z32, z33;    // perigee coefficients
};

// What deep_space_common hands to deep_space_init through the caller.
struct LunarSolarTerms {
    double sin_incl;
    double cos_incl;
    double ecc_sq;
    BodyTerms sun;
    BodyTerms moon;
};

// Solar and lunar periodic coefficients and epoch mean anomalies into the
// record; per-body terms into `terms`. epoch in days since 1950 January 0.0,
// tc in minutes after it, angles rad, mean_motion rad/min.
void deep_space_common(double epoch, double ecc, double argp, double tc,
                       double incl, double raan, double mean_motion,
                       SatelliteRecord& record, LunarSolarTerms& terms);

// Adds the lunar-solar periodics at time t (min) to the five elements.
void deep_space_periodics(const SatelliteRecord& record, double t,
                          OperationMode mode, double& ecc, double& incl,
                          double& raan, double& argp, double& mean_anomaly);

// Lunar-solar secular rates, resonance kind and resonance coefficients,
// with the integrator's epoch state.
void deep_space_init(GravityModel model, SatelliteRecord& record,
                     const LunarSolarTerms& terms, double tc);

// Secular lunar-solar update of the elements at time t (min) and, for
// resonant records, the integration of mean longitude and mean motion.
void deep_space_secular(SatelliteRecord& record, double t, double& ecc,
                        double& argp, double& incl, double& mean_anomaly,
                        double& raan, double& mean_motion);
