// The grid of times of a run: from a start to a stop by a step, either in
// minutes since each element set's epoch or as UTC instants shared by every
// set, given as the texts a user writes (numbers of minutes, ISO 8601
// date-times and durations).
#pragma once

#include <cstdint>
#include <string>

#include "read/element_set.h"
#include "time/utc_time.h"

struct TimeGrid {
    bool utc = false;                  // UTC instants, else minutes since each epoch
    double start_minutes = 0.0, step_minutes = 0.0, stop_minutes = 0.0;  // when !utc
    UtcInstant start, stop;            // when utc
    double step_seconds = 0.0;         // when utc
    std::int64_t count = 0;            // points, start and every step up to stop
};

// A decimal number, all of `text`, finite.
bool parse_finite_number(const std::string& text, double& value);

// What a caller calls the three texts of a grid, for messages.
struct GridFieldNames {
    std::string start = "start", stop = "stop", step = "step";
};

// The grid from start, stop and step as written: start in minutes (then
// stop in minutes, 1440 when `stop` is empty, and step in minutes) or an
// ISO 8601 UTC date-time (then stop a date-time, one day after start when
// empty, and step in minutes or an ISO 8601 duration). False, with the
// reason naming the field (by `names`) and its text in `error`, for texts
// of neither kind, minutes beyond the span of the years 0 to 9999
// (5259492000), a step that is not positive, a stop before the start, or
// 1e12 points or more.
bool make_time_grid(const std::string& start, const std::string& stop, const std::string& step,
                    TimeGrid& grid, std::string& error,
                    const GridFieldNames& names = GridFieldNames());

// Minute k of a grid of minutes since each epoch.
double grid_minute(const TimeGrid& grid, std::int64_t k);

// Point k of the grid for one element set: seconds since its epoch and the
// UTC instant.
void grid_point(const TimeGrid& grid, const ElementSet& set, std::int64_t k, double& seconds,
                UtcInstant& at);

// The grid's span for one element set as UTC instants: start to stop.
void grid_window(const TimeGrid& grid, const ElementSet& set, UtcInstant& start,
                 UtcInstant& stop);
