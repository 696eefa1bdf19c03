// What the C functions of passes share (geometry_api.cpp, sun_api.cpp):
// a pass as a row of ORV_TOOLS_PASS_FIELDS doubles, and a caller's observer.
#pragma once

#include "frames/look_angles.h"
#include "frames/passes.h"

// Writes `pass` as the ORV_TOOLS_PASS_FIELDS doubles at `row`
// (orv_tle_geometry.h): NaN in the rise (set) fields of a pass that does
// not rise (set).
void write_pass_fields(const Pass& pass, double* row);

// The observer at a C caller's `place` (latitude, longitude east, rad;
// height, m). False for NULL or a place make_observer refuses.
bool observer_of(const double* place, Observer& observer);
