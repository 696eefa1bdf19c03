#include "deep_space.h"

#include "../core/fmod_two_pi.h"
#include "../core/model_constants.h"

#include <cmath>

namespace {

constexpr double k_step = 720.0;            // integration step, min
constexpr double k_half_step_sq = 259200.0; // 720^2/2, min^2

// Beyond 2^63 minutes a step of 720 no longer changes the integrator time
// in double precision; such times (and infinite ones) take no step.
constexpr double k_no_step_beyond = 9223372036854775808.0;

// Phases of the one-day resonance terms (first, second, third harmonic).
constexpr double k_one_day_phase1 = 0.13130908;
constexpr double k_one_day_phase2 = 2.8843198;
constexpr double k_one_day_phase3 = 0.37448087;

// Phases of the half-day resonance terms.
constexpr double k_phase22 = 5.7686396;   // d2201, d2211
constexpr double k_phase32 = 0.95240898;  // d3210, d3222
constexpr double k_phase44 = 1.8014998;   // d4410, d4422
constexpr double k_phase52 = 1.050833;    // d5220, d5232
constexpr double k_phase54 = 4.4108898;   // d5421, d5433

// Rates at the integrator state: ndot = d(xni)/dt, lambda_dot = d(xli)/dt,
// nddot = d2(xni)/dt2.
struct ResonanceRates {
    double ndot, lambda_dot, nddot;
};

ResonanceRates resonance_rates(const SatelliteRecord& rec)
{
    ResonanceRates d;
    const double xli = rec.xli;
    d.lambda_dot = rec.xni + rec.xfact;
    if (rec.irez == 1) {
        const double a1 = xli - k_one_day_phase1;
        const double a2 = 2.0 * (xli - k_one_day_phase2);
        const double a3 = 3.0 * (xli - k_one_day_phase3);
        d.ndot = rec.del1 * std::sin(a1) + rec.del2 * std::sin(a2) + rec.del3 * std::sin(a3);
        d.nddot = (rec.del1 * std::cos(a1) + 2.0 * rec.del2 * std::cos(a2)
                   + 3.0 * rec.del3 * std::cos(a3)) * d.lambda_dot;
        return d;
    }

    // Half-day: the angles carry the argument of perigee at the integrator time.
    const double wi = rec.argp0 + rec.omgdot * rec.atime;
    const double a2201 = (xli + (wi + wi)) - k_phase22;
    const double a2211 = xli - k_phase22;
    const double a3210 = (xli + wi) - k_phase32;
    const double a3222 = (xli - wi) - k_phase32;
    const double a4410 = ((xli + xli) + (wi + wi)) - k_phase44;
    const double a4422 = (xli + xli) - k_phase44;
    const double a5220 = (xli + wi) - k_phase52;
    const double a5232 = (xli - wi) - k_phase52;
    const double a5421 = ((xli + xli) + wi) - k_phase54;
    const double a5433 = ((xli + xli) - wi) - k_phase54;
    d.ndot = rec.d2201 * std::sin(a2201) + rec.d2211 * std::sin(a2211)
           + rec.d3210 * std::sin(a3210) + rec.d3222 * std::sin(a3222)
           + rec.d4410 * std::sin(a4410) + rec.d4422 * std::sin(a4422)
           + rec.d5220 * std::sin(a5220) + rec.d5232 * std::sin(a5232)
           + rec.d5421 * std::sin(a5421) + rec.d5433 * std::sin(a5433);
    const double weight1 = rec.d2201 * std::cos(a2201) + rec.d2211 * std::cos(a2211)
                         + rec.d3210 * std::cos(a3210) + rec.d3222 * std::cos(a3222)
                         + rec.d5220 * std::cos(a5220) + rec.d5232 * std::cos(a5232);
    const double weight2 = rec.d4410 * std::cos(a4410) + rec.d4422 * std::cos(a4422)
                         + rec.d5421 * std::cos(a5421) + rec.d5433 * std::cos(a5433);
    d.nddot = (weight1 + 2.0 * weight2) * d.lambda_dot;
    return d;
}

}  // namespace

void deep_space_secular(SatelliteRecord& rec, double t, double& ecc, double& argp,
                        double& incl, double& mean_anomaly, double& raan,
                        double& mean_motion)
{
    // 1. Lunar-solar secular rates.
    ecc = ecc + rec.dedt * t;
    incl = incl + rec.didt * t;
    argp = argp + rec.domdt * t;
    raan = raan + rec.dnodt * t;
    mean_anomaly = mean_anomaly + rec.dmdt * t;

    // 2.
    if (rec.irez == 0) return;

    // 3. Sidereal angle at t.
    const double theta = fmod_two_pi(rec.gst0 + k_earth_rotation * t);

    // 4. Restart from epoch unless t lies beyond the cached state on its side.
    // A time that takes no step restarts too, so that its result is the
    // epoch state's and never the cache's.
    const bool may_step = std::fabs(t) < k_no_step_beyond;
    if (rec.atime == 0.0 || rec.atime * t <= 0.0 || std::fabs(rec.atime) > std::fabs(t)
        || !may_step) {
        rec.atime = 0.0;
        rec.xni = rec.xno;
        rec.xli = rec.xlamo;
    }

    // 5.-6. Whole steps of 720 minutes towards t.
    const double delta_t = t > 0.0 ? k_step : -k_step;
    ResonanceRates d = resonance_rates(rec);
    while (may_step && std::fabs(t - rec.atime) >= k_step) {
        rec.xli = rec.xli + d.lambda_dot * delta_t + d.ndot * k_half_step_sq;
        rec.xni = rec.xni + d.ndot * delta_t + d.nddot * k_half_step_sq;
        rec.atime = rec.atime + delta_t;
        d = resonance_rates(rec);
    }

    // 7. Taylor step over the remainder; the record keeps the state at atime.
    const double tau = t - rec.atime;
    const double n_i = (rec.xni + d.ndot * tau) + d.nddot * tau * tau * 0.5;
    const double lambda_i = (rec.xli + d.lambda_dot * tau) + d.ndot * tau * tau * 0.5;

    // 8. Mean anomaly from the resonance longitude.
    if (rec.irez == 1) {
        mean_anomaly = lambda_i - raan - argp + theta;
    } else {
        mean_anomaly = lambda_i - 2.0 * raan + 2.0 * theta;
    }

    // 9. Mean motion.
    const double delta_n = n_i - rec.xno;
    mean_motion = rec.xno + delta_n;
}
