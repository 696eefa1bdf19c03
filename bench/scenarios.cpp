/*
 * Builds repeatable inputs for the propagation and Kozai conversion benchmarks from fixed
 * formulas, with no random numbers. A base element set is chosen by orbit class, then varied
 * slightly by index, and the times are laid out separately. The output arrays are sized here as
 * well, because callers hand their raw pointers to the exported functions.
 */
#include "scenarios.h"

#include <cstddef>

namespace {

constexpr double k_two_pi = 6.283185307179586;
constexpr double k_rev_per_day = k_two_pi / 86400.0;  // rad/s per rev/day

// Mean elements of one orbit class at point 0.
struct MeanElements {
    double epoch, ecc, incl, argp, raan, mean_anomaly, mean_motion, bstar;
};

MeanElements base_elements(Orbit orbit)
{
    // Epoch: days since 1950 January 1, 0 h (2023 November).
    const double epoch = 26600.25;
    switch (orbit) {
    case Orbit::near_full_drag:
        return {epoch, 0.0012, 0.9, 1.2, 2.1, 0.5, 15.2 * k_rev_per_day, 2.5e-5};
    // At 16.2 rev/day the semi-major axis is about 6598 km, which puts the perigee near 206 km;
    // the 15.2 rev/day of the class above puts it near 498 km.
    case Orbit::near_low:
        return {epoch, 0.002, 1.5, 0.3, 4.0, 2.5, 16.2 * k_rev_per_day, 1.0e-4};
    case Orbit::deep:
        return {epoch, 0.01, 0.96, 0.7, 1.3, 3.0, 2.0056 * k_rev_per_day, 1.0e-5};
    case Orbit::one_day:
        return {epoch, 0.0003, 0.03, 4.0, 1.5, 0.9, 1.00273 * k_rev_per_day, 1.0e-6};
    case Orbit::half_day:
        return {epoch, 0.72, 1.1065, 4.71, 3.3, 0.2, 2.0063 * k_rev_per_day, 1.0e-5};
    }
    return {};
}

// Brings a non-negative angle into [0, 2 pi) by subtraction; a negative one is returned unchanged.
double wrap_angle(double x)
{
    while (x >= k_two_pi) x -= k_two_pi;
    return x;
}

}  // namespace

const char* orbit_name(Orbit orbit)
{
    switch (orbit) {
    case Orbit::near_full_drag: return "near_isimp0";
    case Orbit::near_low: return "near_isimp1";
    case Orbit::deep: return "deep_nonresonant";
    case Orbit::one_day: return "resonant_one_day";
    case Orbit::half_day: return "resonant_half_day";
    }
    return "?";
}

Sgp4Batch make_sgp4_batch(Orbit orbit, int32_t init_mode, int32_t count,
                          double span_days, bool ordered)
{
    Sgp4Batch b;
    b.init_mode = init_mode;
    b.count = count;
    const std::size_t n = static_cast<std::size_t>(count);
    const std::size_t sets = init_mode == 2 ? n : 1;
    const MeanElements e0 = base_elements(orbit);
    for (std::size_t i = 0; i < sets; ++i) {
        // The offsets repeat after 100 sets, which bounds the drift: at k = 99 the half-day
        // eccentricity rises from 0.72 to about 0.791, still an ellipse. Set 0 has the base
        // elements unchanged.
        const double k = static_cast<double>(i % 100);
        b.epoch.push_back(e0.epoch + 0.001 * k);
        b.ecc.push_back(e0.ecc * (1.0 + 1.0e-3 * k));
        b.incl.push_back(e0.incl * (1.0 + 1.0e-4 * k));
        b.argp.push_back(wrap_angle(e0.argp + 0.013 * k));
        b.raan.push_back(wrap_angle(e0.raan + 0.029 * k));
        b.mean_anomaly.push_back(wrap_angle(e0.mean_anomaly + 0.37 * k));
        b.mean_motion.push_back(e0.mean_motion * (1.0 + 1.0e-5 * k));
        b.bstar.push_back(e0.bstar);
    }
    const double span_s = span_days * 86400.0;
    for (std::size_t i = 0; i < n; ++i) {
        // Neither grid reaches the end of the span. Four ordered points over 30 days fall at 0,
        // 7.5, 15 and 22.5 days; unordered times step by a thousandth of the span and return to 0
        // at point 1000.
        const double f = ordered ? static_cast<double>(i) / static_cast<double>(n)
                                 : static_cast<double>(i % 1000) / 1000.0;
        b.time.push_back(f * span_s);
    }
    b.pos.assign(3 * n, 0.0);
    b.vel.assign(3 * n, 0.0);
    b.elements.assign(6 * n, 0.0);
    b.point_status.assign(n, 0);
    return b;
}

UnkozaiBatch make_unkozai_batch(int32_t count)
{
    UnkozaiBatch b;
    b.count = count;
    for (int32_t i = 0; i < count; ++i) {
        // k runs from 0 to 0.999, so eccentricity stays below 0.7 and inclination below 3 rad; k =
        // 0.5 gives 8.5 rev/day, 0.35 and 1.5 rad.
        const double k = static_cast<double>(i % 1000) / 1000.0;
        b.mean_motion.push_back((1.0 + 15.0 * k) * k_rev_per_day);
        b.ecc.push_back(0.7 * k);
        b.incl.push_back(3.0 * k);
    }
    b.semi_major_axis.assign(static_cast<std::size_t>(count), 0.0);
    b.brouwer_mean_motion.assign(static_cast<std::size_t>(count), 0.0);
    return b;
}
