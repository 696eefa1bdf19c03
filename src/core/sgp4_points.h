// Initialisation and propagation for the batch: the gravity constants taken
// once by the caller instead of at every point, and several independent
// initialisations or propagations advanced side by side through the same
// steps, so that the processor overlaps their chains of dependent work (the
// mathematics calls and the Kepler iteration above all). Every number is
// the one sgp4_init_terms or sgp4_propagate gives, bit for bit; a NaN's sign
// and payload may differ.
#pragma once

#include "gravity.h"
#include "lanes.h"
#include "satellite_record.h"

#include <cstdint>

// The inputs of one initialisation among several (those of sgp4_init_terms)
// and the record it fills.
struct InitPoint {
    double epoch;
    double bstar;
    double ecc0;
    double argp0;
    double incl0;
    double m0;
    double xno;
    double node0;
    SatelliteRecord* record;
};

// sgp4_init_terms for points[0] to points[count - 1], 1 <= count <= k_lanes,
// side by side; the records must be distinct. Each record is the one
// sgp4_init_terms gives, bit for bit (but for a NaN's sign and payload).
void sgp4_init_terms_points(GravityModel model, OperationMode mode, const InitPoint* points,
                            int count);

// sgp4_propagate with the constants of the record's gravity model.
bool sgp4_propagate(const GravityConstants& g, SatelliteRecord& record, double t,
                    double r[3], double v[3]);

// The record terms the propagation reads, one per lane, with the records
// themselves for what is done lane by lane (the deep-space terms, the
// writes). The terms of a record do not change after initialisation (a
// deep-space record rewrites aycof, xlcof, x3thm1, x1mth2 and x7thm1, which
// its lanes compute afresh), so one gathering serves every propagation of
// the same records.
struct LaneRecords {
    SatelliteRecord* rec[k_lanes];
    LaneMask drag;  // full drag model (isimp 0)
    LaneMask deep;  // deep-space record
    Lanes m0, xmdot, argp0, omgdot, node0, xnodot, xnodcf;
    Lanes c1, bstar, c4, c5, t2cof, t3cof, t4cof, t5cof;
    Lanes eta, xmcof, delmo, omgcof, d2, d3, d4, sinmo;
    Lanes xno, ecc0, incl0, sin_incl0, cos_incl0, aycof, xlcof, x3thm1, x1mth2, x7thm1;
};

// Gathers the terms of records[0] to records[count - 1], 1 <= count <=
// k_lanes, into lanes 0 to count - 1; the lanes beyond repeat records[0].
// The records may be one record more than once.
void gather_records(LaneRecords& R, SatelliteRecord* const* records, int count);

// One propagation among several: the time (min) and the two output vectors
// (km, km/s, written under the rule of sgp4_propagate); `error` receives the
// code the propagation left in the record.
struct PropagationPoint {
    double t;
    double* r;
    double* v;
    int32_t error;
};

// Propagates points[0] to points[count - 1], 1 <= count <= k_lanes, the
// records of lanes 0 to count - 1 of R, as that many calls of
// sgp4_propagate in that order would. Lanes may share a record: each
// propagation keeps the terms it rewrites for its own use, a resonant
// record's integrator advances for the points in their order, and the
// record ends as the last call would leave it.
void sgp4_propagate_points(const GravityConstants& g, const LaneRecords& R,
                           PropagationPoint* points, int count);
