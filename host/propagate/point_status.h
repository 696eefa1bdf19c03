// What a point status of Orv_tle_sgp4 says about the point's outputs: the
// one rule every host follows.
#pragma once

#include <cstddef>
#include <cstdint>

// Statuses 1 to 4 stop the propagation before it writes a state: the
// point's outputs repeat an earlier point's and describe nothing.
inline bool point_has_state(std::int32_t status) { return status < 1 || status > 4; }

// Status -999 has a state (or none, when its inputs were not finite) but
// no osculating elements.
inline bool point_has_elements(std::int32_t status)
{
    return point_has_state(status) && status != -999;
}

// Overwrites with NaN what points 0 to count - 1 hold without a state or
// elements of their own, so that no host reads a repeated value as the
// point's: position and velocity (3 each per point) and elements (6; may be
// null).
void blank_points_without_state(std::size_t count, const std::int32_t* point_status,
                                double* pos, double* vel, double* elements);
