/*
 * Propagates many element sets to many times through the library, into arrays owned by the caller
 * and laid out set by set. propagate_sets has the library check the codes, then gives each thread
 * a contiguous range of sets; propagate_set takes one set through the times in chunks, converting
 * them to seconds from its epoch and blanking points without a state. The threads need no lock
 * because their output ranges do not overlap, but the library's function must allow calls from
 * several threads at once.
 */
#include "propagate/propagate_sets.h"

#include "propagate/code_tables.h"
#include "propagate/point_status.h"

#include <algorithm>
#include <limits>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace {

// Sets [first, last) at every time of `times`, set-major.
void propagate_range(const OrvFunctions& fn, const std::vector<ElementSet>& sets,
                     std::size_t first, std::size_t last, std::int32_t gravity_code,
                     std::int32_t mode_code, const TimeList& times, double* pos, double* vel,
                     double* elements, std::int32_t* point_status)
{
    for (std::size_t s = first; s < last; ++s) {
        // Index of the set's first point: with 100 times, set 2 starts at point 200, hence at
        // pos[600] and elements[1200].
        const std::size_t at = s * static_cast<std::size_t>(times.count);
        propagate_set(fn, sets[s], gravity_code, mode_code, times, pos + 3 * at, vel + 3 * at,
                      elements != nullptr ? elements + 6 * at : nullptr, point_status + at);
    }
}

}  // namespace

std::int32_t propagate_set(const OrvFunctions& fn, const ElementSet& set,
                           std::int32_t gravity_code, std::int32_t mode_code,
                           const TimeList& times, double* pos, double* vel, double* elements,
                           std::int32_t* point_status)
{
    // Bounds the points of one call, and so the size of the buffers. If the limit were 1000, 2500
    // times would go as 1000, 1000 and 500.
    const std::int64_t chunk = std::min(times.count, k_points_per_call);
    std::vector<double> seconds(static_cast<std::size_t>(chunk));
    // The library is always given room for elements; when the caller wants none, each chunk
    // overwrites this buffer.
    std::vector<double> scratch(elements == nullptr ? 6 * seconds.size() : 0);
    const std::int32_t init_mode = 1;
    std::int32_t refused = 0;
    for (std::int64_t t0 = 0; t0 < times.count; t0 += chunk) {
        const std::int32_t n = static_cast<std::int32_t>(std::min(chunk, times.count - t0));
        for (std::int32_t k = 0; k < n; ++k) {
            const std::int64_t t = t0 + k;
            // Minutes already count from the set's epoch and are only scaled: 90 becomes 5400 s.
            seconds[k] = times.utc ? seconds_since_epoch(set, times.day[t], times.second[t])
                                   : times.minutes[t] * 60.0;
        }
        const std::size_t at = static_cast<std::size_t>(t0);
        std::int32_t status = 0;
        fn.sgp4(&init_mode, &set.epoch, &set.ecc, &set.incl, &set.argp, &set.raan,
                &set.mean_anomaly, &set.mean_motion, &set.bstar, &gravity_code, &mode_code,
                seconds.data(), &n, pos + 3 * at, vel + 3 * at,
                elements != nullptr ? elements + 6 * at : scratch.data(), point_status + at,
                &status);
        // The first refusal is kept for the return value, while the remaining chunks still run.
        if (status != 0 && refused == 0) refused = status;
        blank_points_without_state(static_cast<std::size_t>(n), point_status + at, pos + 3 * at,
                                   vel + 3 * at, elements != nullptr ? elements + 6 * at : nullptr);
    }
    return refused;
}

void blank_points_without_state(std::size_t count, const std::int32_t* point_status,
                                double* pos, double* vel, double* elements)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t i = 0; i < count; ++i) {
        // Status 3 blanks position, velocity and elements; -999 blanks the elements alone; 6
        // blanks nothing.
        if (!point_has_state(point_status[i])) {
            std::fill(pos + 3 * i, pos + 3 * i + 3, nan);
            std::fill(vel + 3 * i, vel + 3 * i + 3, nan);
        }
        if (elements != nullptr && !point_has_elements(point_status[i]))
            std::fill(elements + 6 * i, elements + 6 * i + 6, nan);
    }
}

double seconds_since_epoch(const ElementSet& set, std::int64_t day, double second)
{
    // Days are subtracted before scaling, which keeps large day numbers from costing digits of the
    // seconds. From day 100, fraction 0.5, to day 101, second 0: 86400 + (0 - 43200) = 43200 s.
    // Times before the epoch come out negative.
    return static_cast<double>(day - set.epoch_day) * 86400.0 +
           (second - set.epoch_fraction * 86400.0);
}

const char* point_status_text(std::int32_t status)
{
    const char* text = name_of(k_status_table, status);
    return text != nullptr ? text : "unknown status";
}

int usable_processors()
{
#if defined(__linux__)
    // Counts the processors this thread may run on, which can be fewer than the machine has.
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) {
        const int n = CPU_COUNT(&cpus);
        if (n > 0) return n;
    }
#endif
    // Zero here means the number is unknown, so one is assumed.
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

bool propagate_sets(const OrvFunctions& fn, const std::vector<ElementSet>& sets,
                    std::int32_t gravity_code, std::int32_t mode_code, const TimeList& times,
                    int jobs, double* pos, double* vel, double* elements,
                    std::int32_t* point_status, std::string& error)
{
    // A call of no points answers for the codes alone.
    const std::int32_t init_mode = 1, none = 0;
    // One zero stands for every element and for the time; with no points there is nothing to
    // write, hence the null outputs. propagate_range drops the status of propagate_set, so a
    // refusal reaches the caller from this call.
    const double zero = 0.0;
    std::int32_t status = 0;
    fn.sgp4(&init_mode, &zero, &zero, &zero, &zero, &zero, &zero, &zero, &zero, &gravity_code,
            &mode_code, &zero, &none, nullptr, nullptr, nullptr, nullptr, &status);
    if (status != 0) {
        error = "the library refused gravity code " + std::to_string(gravity_code) +
                " or mode code " + std::to_string(mode_code);
        return false;
    }
    if (times.count <= 0 || sets.empty()) return true;

    std::size_t threads = static_cast<std::size_t>(jobs > 0 ? jobs : usable_processors());
    // No more threads than sets, so that no range is empty.
    threads = std::min(threads, sets.size());
    if (threads <= 1) {
        propagate_range(fn, sets, 0, sets.size(), gravity_code, mode_code, times, pos, vel,
                        elements, point_status);
        return true;
    }
    std::vector<std::thread> pool;
    // Done before a thread exists, so a failed allocation leaves none to join and emplace_back
    // never has to reallocate.
    pool.reserve(threads);
    try {
        for (std::size_t k = 0; k < threads; ++k) {
            // Ranges meet without gaps and differ by at most one set: 10 sets on 4 threads give
            // [0, 2), [2, 5), [5, 7) and [7, 10).
            const std::size_t first = sets.size() * k / threads;
            const std::size_t last = sets.size() * (k + 1) / threads;
            pool.emplace_back(propagate_range, std::cref(fn), std::cref(sets), first, last,
                              gravity_code, mode_code, std::cref(times), pos, vel, elements,
                              point_status);
        }
    } catch (...) {
        // A thread that cannot be started: the threads started are joined
        // before the failure goes on to the caller.
        for (std::thread& t : pool) t.join();
        throw;
    }
    // The threads hold references to the caller's arguments, so all must end before the return.
    for (std::thread& t : pool) t.join();
    return true;
}
