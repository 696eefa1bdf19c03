// Passes of a satellite over an observer: the intervals in which its
// elevation exceeds a minimum, with their rise, culmination and set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frames/look_angles.h"
#include "propagate/library_loader.h"
#include "read/element_set.h"
#include "time/earth_orientation.h"
#include "time/utc_time.h"

// CSV header of a list of passes, as the command writes it.
constexpr const char* k_pass_csv_header =
    "catalog,name,rise,rise_az,culmination,culmination_el,set,set_az,begins,ends,illumination";

// How a pass begins or ends.
enum class PassEdge {
    crossing,  // it rises above (sets below) the minimum elevation
    window,    // it is under way at the window's start (stop)
    failure,   // next to it the element set gives no state (statuses 1 to 4)
};

struct Pass {
    // A crossing has a rise and rise_az; a pass under way at the window's
    // start, or one that begins where the element set starts giving a
    // state, has them unset.
    PassEdge begins = PassEdge::window;
    UtcInstant rise;              // crossing of the minimum elevation, to 1 ms
    double rise_az = 0.0;         // rad, in [0, 2 pi)
    UtcInstant culmination;       // highest point of the pass inside the window, to 0.1 s
    double culmination_el = 0.0;  // rad
    // As `begins`, for the set and set_az.
    PassEdge ends = PassEdge::window;
    UtcInstant set;
    double set_az = 0.0;          // rad, in [0, 2 pi)
};

// Where, within the window, the element set gives no state.
struct StateLoss {
    bool lost = false;
    UtcInstant at;                   // the earliest sample without a state
    std::int32_t point_status = 0;   // its status; 0 when its look angles are not finite
};

// The longest window a search takes, days: 100 years.
constexpr double k_longest_pass_window_days = 36525.0;

// What a search looks for, set by set.
struct PassSearch {
    const OrvFunctions* fn = nullptr;      // the loaded library
    std::int32_t gravity_code = 72;        // as Orv_tle_sgp4
    std::int32_t mode_code = 1;
    const EarthOrientation* eop = nullptr; // null or empty: UT1 = UTC, no polar motion
    Observer observer;
    double min_elevation = 0.0;            // rad
    UtcInstant start;                      // the window, UTC
    UtcInstant stop;
    // Coarse steps per chunk of the window (below): more costs more memory
    // and fewer calls of the library; the passes are the same whatever it is.
    std::size_t chunk_steps = 32768;
};

// The greatest speed over the Earth the orbit of `set` allows, m/s, with
// a margin for the model's perturbations (mu: the gravity's, m^3/s^2);
// 0 for elements of no orbit. A bound of its inertial speed too.
double greatest_speed(const ElementSet& set, double mu);

// The search's coarse step before its bounds, s: a fortieth of the period.
double coarse_step(const ElementSet& set);

// Every pass of `set` over the observer within the window, in time order,
// into `passes` (replacing what it held), and where the set gives no state
// into `loss`. False, with the reason in `error`, when the window is
// reversed or longer than k_longest_pass_window_days or than 5e7 of
// the search's coarse steps (a fortieth of the period), the minimum
// elevation is not in [-90, 90] degrees, the library refuses the codes,
// the Earth orientation does not cover the window, or the samples show a
// speed over the Earth or an elevation changing more than twice as fast as
// the elements allow (look angles that are not those of an orbit).
//
// The search steps through the window from coarse samples, a fortieth of
// the orbit's period apart, and splits every interval until a bound on how
// fast the elevation can change there (the satellite's greatest speed over
// the Earth, from its elements, over the least range the interval allows)
// shows that it can neither hide a pass nor a crossing: no pass whose
// highest point lies more than 0.05 deg above the minimum elevation is
// missed. Rise and set are then found by bisection on the elevation to
// 1 ms, the culmination by golden-section search to 0.1 s. Points without
// a state (statuses 1 to 4), or with look angles that are not finite,
// count as below the horizon; a pass cut by them begins or ends by
// PassEdge::failure.
//
// The samples are taken a chunk of the window at a time, each step of the
// search for every interval, crossing and culmination of the chunk at once
// in one call of the library, in time order: a resonant deep-space set's
// integrator then steps on from sample to sample instead of again from the
// epoch, and the cost is in proportion to the window, with scratch memory
// bounded by the chunk. The samples are those a search taking them one by
// one would take, so the passes are too.
bool find_passes(const PassSearch& search, const ElementSet& set, std::vector<Pass>& passes,
                 StateLoss& loss, std::string& error);
