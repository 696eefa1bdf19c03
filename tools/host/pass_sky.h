// The path of a pass across the observer's sky, sampled for a sky chart:
// azimuth and elevation at even steps from the rise to the set, through
// the same look angles as the rows of PointGeometry (orv-tle --observer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "element_set.h"
#include "library_loader.h"
#include "passes.h"
#include "point_geometry.h"
#include "utc_time.h"

struct PassSky {
    std::vector<double> az, el;  // degrees from north through east, degrees; NaN without a state
    double culmination_az = 0.0; // degrees, at the pass's culmination
};

// Samples `pass` of `set`, seen by the observer of `geometry` (which must
// have one), at `samples` (at least 2) even steps from its rise to its set;
// a pass without a rise starts at `start`, one without a set ends at
// `stop` (the search's window). False, with the reason in `error`, when the
// library refuses the codes or the geometry cannot convert the points.
bool sample_pass_sky(const OrvFunctions& fn, std::int32_t gravity_code, std::int32_t mode_code,
                     const PointGeometry& geometry, const ElementSet& set, const Pass& pass,
                     const UtcInstant& start, const UtcInstant& stop, std::size_t samples,
                     PassSky& sky, std::string& error);
