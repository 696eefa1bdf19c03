// The C functions of the age of element sets in a window
// (include/orv_tle_tools.h), over propagate/stale_sets.
#include <cmath>
#include <string>
#include <vector>

#include "c_api/c_api_support.h"
#include "c_api/tools_handles.h"
#include "orv_tle_tools.h"
#include "propagate/stale_sets.h"

extern "C" {

// Hands C callers the same k_stale_days that Orv_tools_sets_stale compares with, so both report
// one limit.
double Orv_tools_stale_days(void) { return k_stale_days; }

// Writes each set's age to `days` in list order and the count of stale ones to `stale`. `days` may
// be NULL when the count is enough, otherwise it needs room for one double per set. An empty list
// gives a count of 0.
int32_t Orv_tools_sets_stale(const Orv_tools_sets* sets, int64_t start_day, double start_second,
                             int64_t stop_day, double stop_second, double* days,
                             int64_t* stale, char* message, size_t message_size)
{
    if (sets == nullptr || stale == nullptr) {
        put_message(message, message_size, sets == nullptr ? "no sets (NULL)" : "stale is NULL");
        return ORV_TOOLS_FAILED;
    }
    if (!day_in_range(start_day) || !day_in_range(stop_day)) {
        // Reached when at least one day is bad: a good start_day means the fault is in stop_day,
        // and when both are bad the message names start_day.
        put_message(message, message_size,
                    day_in_range(start_day) ? day_out_of_range("stop_day", 0, stop_day)
                                            : day_out_of_range("start_day", 0, start_day));
        return ORV_TOOLS_FAILED;
    }
    if (!std::isfinite(start_second) || !std::isfinite(stop_second)) {
        put_message(message, message_size, "a second of the window is not finite");
        return ORV_TOOLS_FAILED;
    }
    const UtcInstant start{start_day, start_second}, stop{stop_day, stop_second};
    int64_t count = 0;
    const std::vector<ElementSet>& list = sets->list.sets;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const double age = days_from_epoch_over(list[k], start, stop);
        if (days != nullptr) days[k] = age;
        // Strictly greater, so a set aged exactly k_stale_days is not counted.
        if (age > k_stale_days) ++count;
    }
    *stale = count;
    return ORV_TOOLS_OK;
}

}  // extern "C"
