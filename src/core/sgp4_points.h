// Propagation for the batch: the gravity constants taken once by the caller
// instead of at every point, and several independent propagations advanced
// side by side through the same steps, so that the processor overlaps their
// chains of dependent work (the mathematics calls and the Kepler iteration
// above all). Every result is the one sgp4_propagate gives, bit for bit.
#pragma once

#include "gravity.h"
#include "lanes.h"
#include "satellite_record.h"

#include <cstdint>

// sgp4_propagate with the constants of the record's gravity model.
bool sgp4_propagate(const GravityConstants& g, SatelliteRecord& record, double t,
                    double r[3], double v[3]);

// One propagation among several: the record, the time (min) and the two
// output vectors (km, km/s, written under the rule of sgp4_propagate);
// `error` receives the code the propagation left in the record.
struct PropagationPoint {
    SatelliteRecord* record;
    double t;
    double* r;
    double* v;
    int32_t error;
};

// Propagates points[0] to points[count - 1], 1 <= count <= k_lanes, as
// that many calls of sgp4_propagate in that order would. Points may share a record: each propagation keeps the terms
// it rewrites for its own use, a resonant record's integrator advances for
// the points in their order, and the record ends as the last call would
// leave it.
void sgp4_propagate_points(const GravityConstants& g, PropagationPoint* points, int count);
