/*
 * Turns one pass into azimuth and elevation arrays for a chart. It spreads instants evenly over
 * the visible part of the pass, adds the culmination as a last point, propagates them all in one
 * library call and converts the states to look angles. `sky` is written only after both steps
 * succeed, so a failure leaves it as it was.
 */
#include "pass_sky.h"

#include <algorithm>
#include <limits>

#include "point_status.h"
#include "propagate_sets.h"

bool sample_pass_sky(const OrvFunctions& fn, std::int32_t gravity_code, std::int32_t mode_code,
                     const PointGeometry& geometry, const ElementSet& set, const Pass& pass,
                     const UtcInstant& start, const UtcInstant& stop, std::size_t samples,
                     PassSky& sky, std::string& error)
{
    const std::vector<std::string>& columns = geometry.extra_columns();
    const std::size_t width = columns.size();
    const std::size_t az_column =
        std::find(columns.begin(), columns.end(), "az") - columns.begin();
    const std::size_t el_column =
        std::find(columns.begin(), columns.end(), "el") - columns.begin();
    // std::find gives the end for a missing name, hence an index equal to `width`. Two samples are
    // the least because the step divides by samples - 1.
    if (az_column == width || el_column == width || samples < 2) {
        error = "a pass's sky needs an observer and two samples";
        return false;
    }
    // The samples, then the culmination as one more point.
    const UtcInstant first = pass.begins == PassEdge::crossing ? pass.rise : start;
    const UtcInstant last = pass.ends == PassEdge::crossing ? pass.set : stop;
    // The day difference carries a pass over midnight: from second 86000 of one day to second 400
    // of the next is 86400 + (400 - 86000) = 800 s. With 5 samples the step is 200 s, and sample 3
    // is handed to normalised as second 86600.
    const double span = static_cast<double>(last.day - first.day) * 86400.0 +
                        (last.second - first.second);
    const std::size_t n = samples + 1;
    std::vector<UtcInstant> times(n);
    std::vector<double> seconds(n), pos(3 * n), vel(3 * n), elements(6 * n), extra(width * n);
    std::vector<std::int32_t> point_status(n);
    for (std::size_t k = 0; k < samples; ++k)
        times[k] = normalised(first.day, first.second + span * static_cast<double>(k) /
                                                            static_cast<double>(samples - 1));
    times[samples] = pass.culmination;
    for (std::size_t k = 0; k < n; ++k)
        seconds[k] = seconds_since_epoch(set, times[k].day, times[k].second);

    const std::int32_t init_mode = 1, count = static_cast<std::int32_t>(n);
    std::int32_t status = 0;
    fn.sgp4(&init_mode, &set.epoch, &set.ecc, &set.incl, &set.argp, &set.raan,
            &set.mean_anomaly, &set.mean_motion, &set.bstar, &gravity_code, &mode_code,
            seconds.data(), &count, pos.data(), vel.data(), elements.data(), point_status.data(),
            &status);
    // This status concerns the whole call; single points that failed are marked in point_status
    // and handled below.
    if (status != 0) {
        error = "the library refused the call (status " + std::to_string(status) + ")";
        return false;
    }
    GeometryScratch scratch;
    if (!geometry.convert(times.data(), n, pos.data(), vel.data(), point_status.data(),
                          extra.data(), scratch, error))
        return false;
    // Points without a state keep NaN, so the arrays still have `samples` entries and index k
    // still means the same instant.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    sky.az.assign(samples, nan);
    sky.el.assign(samples, nan);
    for (std::size_t k = 0; k < samples; ++k) {
        if (!point_has_state(point_status[k])) continue;
        // `extra` holds `width` values per point: with 3 columns and az in column 1, sample 2
        // reads entry 7.
        sky.az[k] = extra[width * k + az_column];
        sky.el[k] = extra[width * k + el_column];
    }
    sky.culmination_az =
        point_has_state(point_status[samples]) ? extra[width * samples + az_column] : nan;
    return true;
}
