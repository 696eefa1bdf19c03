// Element sets used far from their epoch. A set is about 1 km off at its
// epoch and, in a low orbit, loses one to a few kilometres a day; beyond
// two weeks it may be tens of kilometres off, more than any threshold of
// a screening or the width of a pass's track on the sky, and the public
// catalogue refreshes every tracked object well within that time.
#pragma once

#include <string>

#include "read/element_set.h"
#include "time/time_grid.h"
#include "time/utc_time.h"

// Days from its epoch beyond which a set is stale where it is used.
constexpr double k_stale_days = 14.0;

// The greatest distance, in days, of the UTC instants of [start, stop] from
// the epoch of `set`: the age at which the window uses it.
double days_from_epoch_over(const ElementSet& set, const UtcInstant& start,
                            const UtcInstant& stop);

// The same over a run's grid: its [start, stop] of UTC, or for a grid of
// minutes since each epoch the larger of |start| and |stop| over 1440.
double days_from_epoch_over(const TimeGrid& grid, const ElementSet& set);

// The line that names a set used `days` from its epoch, beyond
// k_stale_days: "<catalog> <name>: used up to <days> days from its epoch
// (more than 14): its states may be kilometres off".
std::string stale_set_text(const ElementSet& set, double days);
