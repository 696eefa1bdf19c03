/*
 * Turns a user's start, stop and step texts into a grid of evenly spaced times, then places its
 * points for a given element set. The form of the start text picks one of two modes, and the flag
 * stored in the grid steers the later calls. In UTC mode the instants are shared and the seconds
 * since epoch differ by set; in minutes mode it is the reverse. Points are computed from their
 * index on demand, so the grid must have been built successfully first.
 */
#include "time/time_grid.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "propagate/propagate_sets.h"

// strtod also accepts "inf" and "nan" and overflows to infinity, so the result must be finite as
// well as use up the whole text. An empty text returns before value is touched; other failures may
// overwrite it.
bool parse_finite_number(const std::string& s, double& value)
{
    if (s.empty()) return false;
    char* end = nullptr;
    value = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(value);
}

bool make_time_grid(const std::string& start_text, const std::string& stop_text_given,
                    const std::string& step_text, TimeGrid& g, std::string& error,
                    const GridFieldNames& names)
{
    const bool stop_given = !stop_text_given.empty();
    double start = 0.0, stop = 0.0, step = 0.0;
    const bool numeric_start = parse_finite_number(start_text, start);
    if (numeric_start) {
        const std::string stop_text = stop_given ? stop_text_given : "1440";
        if (!parse_finite_number(stop_text, stop)) {
            error = names.stop + " " + stop_text + ": expected minutes, as " + names.start +
                    " is given in minutes";
            return false;
        }
        if (!parse_finite_number(step_text, step) || !(step > 0.0)) {
            error = names.step + " " + step_text + ": expected a positive number of minutes";
            return false;
        }
        // No set's epoch is more than the span of the years 0 to 9999 from a
        // date of those years.
        const double k_max_minutes = static_cast<double>(k_last_day - k_first_day + 1) * 1440.0;
        for (const auto& option : {std::make_pair(&names.start, &start_text),
                                   std::make_pair(&names.stop, &stop_text)}) {
            double minutes = 0.0;
            // An omitted stop is still the empty text here: the parse fails, minutes stays 0 and
            // the check passes.
            parse_finite_number(*option.second, minutes);
            if (!(std::fabs(minutes) <= k_max_minutes)) {
                error = *option.first + " " + *option.second +
                        ": minutes from the epoch beyond the span of the years 0 to 9999 (" +
                        std::to_string(static_cast<long long>(k_max_minutes)) + " minutes)";
                return false;
            }
        }
        g.utc = false;
        g.start_minutes = start;
        g.step_minutes = step;
        g.stop_minutes = stop;
        if (stop < start) {
            error = names.stop + " is before " + names.start;
            return false;
        }
        // The 1e-9 keeps a last point that rounding would lose: 0.3 / 0.1 gives just under 3,
        // which floor alone would turn into 2 steps instead of 3.
        const double n = std::floor((stop - start) / step + 1e-9);
        // Tested before the cast, since a tiny step can make n infinite, which has no int64 value.
        if (!(n < 1e12)) {
            error = "the time grid has too many points";
            return false;
        }
        g.count = static_cast<std::int64_t>(n) + 1;
        return true;
    }
    UtcInstant t0, t1;
    if (!parse_iso_datetime(start_text, t0)) {
        error = names.start + " " + start_text + ": expected minutes or an ISO 8601 UTC date-time";
        return false;
    }
    if (stop_given) {
        if (!parse_iso_datetime(stop_text_given, t1)) {
            error = names.stop + " " + stop_text_given + ": expected an ISO 8601 UTC date-time, as " +
                    names.start + " is one";
            return false;
        }
    } else {
        t1 = t0;
        t1.day += 1;
    }
    double step_seconds = 0.0;
    // A bare number is tried first and means minutes, so "10" and "PT10M" both give 600 s.
    if (parse_finite_number(step_text, step)) {
        step_seconds = step * 60.0;
    } else if (!parse_iso_duration(step_text, step_seconds)) {
        error = names.step + " " + step_text + ": expected minutes or an ISO 8601 duration such as PT10M";
        return false;
    }
    if (!(step_seconds > 0.0)) {
        error = names.step + " " + step_text + ": the step must be positive";
        return false;
    }
    // Each day counts as 86400 s, so a leap second between the two dates adds nothing to the span.
    const double span = static_cast<double>(t1.day - t0.day) * 86400.0 + (t1.second - t0.second);
    if (span < 0.0) {
        error = names.stop + " is before " + names.start;
        return false;
    }
    const double n = std::floor(span / step_seconds + 1e-9);
    if (!(n < 1e12)) {
        error = "the time grid has too many points";
        return false;
    }
    g.utc = true;
    g.start = t0;
    g.stop = t1;
    g.step_seconds = step_seconds;
    g.count = static_cast<std::int64_t>(n) + 1;
    return true;
}

double grid_minute(const TimeGrid& g, std::int64_t k)
{
    // Multiplying by k, rather than adding steps up, keeps rounding errors from accumulating.
    return g.start_minutes + static_cast<double>(k) * g.step_minutes;
}

void grid_point(const TimeGrid& g, const ElementSet& s, std::int64_t k, double& seconds,
                UtcInstant& at)
{
    const double kk = static_cast<double>(k);
    if (g.utc) {
        at = normalised(g.start.day, g.start.second + kk * g.step_seconds);
        seconds = seconds_since_epoch(s, at.day, at.second);
    } else {
        seconds = grid_minute(g, k) * 60.0;
        // The sum can run past the epoch's day: fraction 0.75 and minute 720 give 64800 + 43200 =
        // 108000 s.
        at = normalised(s.epoch_day, s.epoch_fraction * 86400.0 + seconds);
    }
}

// Ends at the requested stop, not the last point: 0 to 100 minutes by 30 has its last point at 90,
// yet the window reaches 100.
void grid_window(const TimeGrid& g, const ElementSet& s, UtcInstant& start, UtcInstant& stop)
{
    if (g.utc) {
        start = g.start;
        stop = g.stop;
    } else {
        start = normalised(s.epoch_day, s.epoch_fraction * 86400.0 + g.start_minutes * 60.0);
        stop = normalised(s.epoch_day, s.epoch_fraction * 86400.0 + g.stop_minutes * 60.0);
    }
}
