// Conjunction screening: every local minimum of the range between two
// element sets that lies below a threshold inside a window of UTC, for a
// whole catalogue against itself or for primaries against a catalogue.
// Every position is the library's own (Orv_tle_sgp4), and no stage drops a
// pair or an instant that could come within the threshold (the bound of
// each stage is stated in conjunctions.cpp and docs/conjunctions.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "propagate/library_loader.h"
#include "read/element_set.h"
#include "time/utc_time.h"

struct ScreeningRequest {
    std::int32_t gravity_code = 72;  // as Orv_tle_sgp4
    std::int32_t mode_code = 1;      // as Orv_tle_sgp4
    UtcInstant start;                // the window's start
    double duration = 86400.0;       // the window's length, s (> 0, at most 100 years)
    double threshold = 5000.0;       // m (> 0)
    int jobs = 0;                    // threads (at most 1024 are used), 0 for every processor
    int parts = 1;                   // the window's blocks of steps cut into this many slabs,
    int part = 0;                    // of which this one is screened (0 <= part < parts)
};

// One local minimum of the range. Times are seconds since the window's
// start; enter and exit are NaN when the crossing lies outside the window
// or a set's propagation stops first.
struct Conjunction {
    std::size_t index_1 = 0;       // into the primaries, or into the sets without them
    std::size_t index_2 = 0;       // into the sets (after index_1 without primaries)
    double tca = 0.0;              // time of the minimum of |r1 - r2| from positions
    double range = 0.0;            // |r1 - r2| at tca, m
    double relative_speed = 0.0;   // |v1 - v2| at tca, m/s
    double enter = std::numeric_limits<double>::quiet_NaN();  // range falls through the threshold
    double exit = std::numeric_limits<double>::quiet_NaN();   // range rises through it
    double days_since_epoch_1 = 0.0;  // each set's age at tca, days
    double days_since_epoch_2 = 0.0;
};

// A set whose propagation stops inside the window: it is screened up to
// its last state.
struct ScreeningStop {
    bool primary = false;          // index is into the primaries, else into the sets
    std::size_t index = 0;
    double last_state = 0.0;       // s since the start (to 1 ms); NaN when none at the start
    std::int32_t point_status = 0; // the library's status just after it
};

// What the stages cost, for the benchmark: wall seconds and counts.
struct ScreeningCost {
    double sampling = 0.0;         // propagating every set over the coarse grid
    double filtering = 0.0;        // the spatial grid of each step
    double refining = 0.0;         // minima, crossings and states of the candidates
    std::size_t candidates = 0;    // (pair, step) kept by the grid
    std::size_t spans = 0;         // runs of consecutive steps of one pair
};

struct Screening {
    std::vector<Conjunction> events;   // by tca, then index_1, then index_2
    std::vector<ScreeningStop> stops;  // the primaries', then the sets', in input order
    ScreeningCost cost;
};

// Screens `sets` against themselves (every pair once, index_1 < index_2),
// or each of `primaries` (when not null) against every set of `sets`.
// Pairs of sets with the same catalogue number are not screened. The
// result is the same for every number of threads. With request.parts > 1,
// one part (Orv_tools_screen_part in orv_tle_conjunctions.h says what the
// parts give and how they merge). False, with the reason in `error`, for
// codes the library refuses, a window that is not positive or longer than
// 100 years, a threshold that is not positive and finite, or a part out of
// range.
bool screen_conjunctions(const OrvFunctions& fn, const std::vector<ElementSet>& sets,
                         const std::vector<ElementSet>* primaries,
                         const ScreeningRequest& request, Screening& result, std::string& error);
