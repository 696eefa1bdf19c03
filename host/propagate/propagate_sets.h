// A catalogue of element sets over one grid of times, through the
// library's batch call: one initialisation per set, the sets shared out
// among threads. Every value is the value of a direct call of the library
// for the same set and times.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "propagate/library_loader.h"
#include "read/element_set.h"

// Seconds from the epoch of `set` to the UTC instant (day, second): the
// difference of whole days times 86400 plus the difference of seconds into
// the day, so that neither the epoch nor the instant is rounded to one sum.
double seconds_since_epoch(const ElementSet& set, std::int64_t day, double second);

// The times of a grid: offsets in minutes since each set's epoch, or UTC
// instants shared by every set.
struct TimeList {
    bool utc = false;
    const double* minutes = nullptr;     // when !utc
    const std::int64_t* day = nullptr;   // when utc
    const double* second = nullptr;      // when utc
    std::int64_t count = 0;
};

// Points of one call of the library at most: bounds the scratch memory of
// long grids, and the piece of a run a host hands to one thread.
constexpr std::int64_t k_points_per_call = 4096;

// Propagates one set to every time of `times` into pos (3 per point, m),
// vel (3, m/s), elements (6; may be null) and point_status, in calls of at
// most k_points_per_call points; the outputs of a point without a state
// (or without elements) are NaN. Returns 0, or the first status other than
// 0 a call returned: the library refused the codes.
std::int32_t propagate_set(const OrvFunctions& fn, const ElementSet& set,
                           std::int32_t gravity_code, std::int32_t mode_code,
                           const TimeList& times, double* pos, double* vel, double* elements,
                           std::int32_t* point_status);

// Propagates every set to every time into the set-major arrays pos (3 per
// point, m), vel (3, m/s), elements (6; may be null) and point_status.
// jobs: threads, 0 for every processor the process may use. False, with
// the reason in `error` and nothing written, when the library refuses the
// codes.
bool propagate_sets(const OrvFunctions& fn, const std::vector<ElementSet>& sets,
                    std::int32_t gravity_code, std::int32_t mode_code, const TimeList& times,
                    int jobs, double* pos, double* vel, double* elements,
                    std::int32_t* point_status, std::string& error);

// Text of a point status of the library ("success", "decayed", ...).
const char* point_status_text(std::int32_t status);

// Processors this process may run on (at least 1).
int usable_processors();
