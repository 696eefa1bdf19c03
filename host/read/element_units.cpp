/*
 * Converts the values written in element-set files to the units of ElementSet. The two routines
 * fill separate fields and can be called in either order.
 */
#include "read/element_units.h"

#include <cstdlib>

namespace {

constexpr double k_pi = 3.141592653589793;
constexpr double k_two_pi = 6.283185307179586;
constexpr double k_seconds_per_day = 86400.0;

}  // namespace

void set_epoch(ElementSet& set, std::int64_t day, const std::string& fraction_digits)
{
    // No digits at all leave "0.", which reads as 0.
    double fraction = std::strtod(("0." + fraction_digits).c_str(), nullptr);
    // Twenty nines, for instance, parse to exactly 1.0; the carry keeps epoch_fraction in [0, 1)
    // and the epoch at the same instant.
    if (fraction >= 1.0) {  // digits that round up to the next day
        fraction = 0.0;
        ++day;
    }
    set.epoch_day = day;
    set.epoch_fraction = fraction;
    set.epoch = static_cast<double>(day) + fraction;
}

void set_mean_elements(ElementSet& set, double ecc, double incl_deg, double raan_deg,
                       double argp_deg, double mean_anomaly_deg, double revs_per_day,
                       double bstar)
{
    const double deg = k_pi / 180.0;
    set.incl = incl_deg * deg;
    set.raan = raan_deg * deg;
    set.argp = argp_deg * deg;
    set.mean_anomaly = mean_anomaly_deg * deg;
    set.ecc = ecc;
    set.mean_motion = revs_per_day * k_two_pi / k_seconds_per_day;
    set.bstar = bstar;
}
