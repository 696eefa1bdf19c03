/*
 * Measures how far from its epoch a set is used and words the warning about it. Both overloads
 * give an absolute distance in days, and the text routine prints the value it is handed without
 * comparing it with k_stale_days.
 */
#include "propagate/stale_sets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "propagate/propagate_sets.h"

double days_from_epoch_over(const ElementSet& set, const UtcInstant& start,
                            const UtcInstant& stop)
{
    const double first = seconds_since_epoch(set, start.day, start.second) / 86400.0;
    const double last = seconds_since_epoch(set, stop.day, stop.second) / 86400.0;
    // The distance from a point is greatest at one end of an interval, so the ends suffice: a
    // window from 3 days before the epoch to 5 days after gives 5.
    return std::max(std::fabs(first), std::fabs(last));
}

double days_from_epoch_over(const TimeGrid& grid, const ElementSet& set)
{
    if (grid.utc) return days_from_epoch_over(set, grid.start, grid.stop);
    return std::max(std::fabs(grid.start_minutes), std::fabs(grid.stop_minutes)) / 1440.0;
}

std::string stale_set_text(const ElementSet& set, double days)
{
    char text[128];
    std::snprintf(text, sizeof text,
                  ": used up to %.1f days from its epoch (more than %g): its states may be "
                  "kilometres off",
                  days, k_stale_days);
    return std::to_string(set.catalog_number) + (set.name.empty() ? "" : " " + set.name) + text;
}
