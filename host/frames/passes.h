// Passes of a satellite over an observer: the intervals in which its
// elevation exceeds a minimum, with their rise, culmination and set.
#pragma once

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
    "catalog,name,rise,rise_az,culmination,culmination_el,set,set_az";

struct Pass {
    // false: the pass was under way at the window's start, or began where
    // the element set first gives a state; rise and rise_az are then unset.
    bool has_rise = false;
    UtcInstant rise;              // crossing of the minimum elevation, to 1 ms
    double rise_az = 0.0;         // rad, in [0, 2 pi)
    UtcInstant culmination;       // highest point of the pass inside the window, to 0.1 s
    double culmination_el = 0.0;  // rad
    // false: the pass was still under way at the window's stop, or ended
    // where the element set stops giving a state.
    bool has_set = false;
    UtcInstant set;
    double set_az = 0.0;          // rad, in [0, 2 pi)
};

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
};

// Every pass of `set` over the observer within the window, in time order,
// into `passes` (replacing what it held). False, with the reason in
// `error`, when the window is reversed, the library refuses the codes or
// the Earth orientation does not cover the window.
//
// The search steps through the window from coarse samples, a fortieth of
// the orbit's period apart, and splits every interval until a bound on how
// fast the elevation can change there (the satellite's greatest speed over
// the Earth, from its elements, over the least range the interval allows)
// shows that it can neither hide a pass nor a crossing: no pass whose
// highest point lies more than 0.05 deg above the minimum elevation is
// missed. Rise and set are then found by bisection on the elevation to
// 1 ms, the culmination by golden-section search to 0.1 s. Points without
// a state (statuses 1 to 4) count as below the horizon; a pass cut by them
// has no rise or no set.
bool find_passes(const PassSearch& search, const ElementSet& set, std::vector<Pass>& passes,
                 std::string& error);
