// Propagation for the batch: the gravity constants taken once by the caller
// instead of at every point, and two independent propagations advanced side
// by side through the same steps, so that the processor overlaps their
// chains of dependent work (the Kepler iteration above all). Every result
// is the one sgp4_propagate gives, bit for bit.
#pragma once

#include "gravity.h"
#include "satellite_record.h"

#include <cstdint>

// sgp4_propagate with the constants of the record's gravity model.
bool sgp4_propagate(const GravityConstants& g, SatelliteRecord& record, double t,
                    double r[3], double v[3]);

// One propagation of a pair: the record, the time (min) and the two output
// vectors (km, km/s, written under the rule of sgp4_propagate); `error`
// receives the code the propagation left in the record.
struct PropagationPoint {
    SatelliteRecord* record;
    double t;
    double* r;
    double* v;
    int32_t error;
};

// Propagates `first`, then `second`, as two calls of sgp4_propagate in that
// order would. The two may share one record: each propagation keeps the
// terms it rewrites for its own use, the record is written in the order of
// the two calls, and a resonant record's integrator advances for `first`
// before `second`, so the record ends as the second call would leave it.
void sgp4_propagate_pair(const GravityConstants& g, PropagationPoint& first,
                         PropagationPoint& second);
