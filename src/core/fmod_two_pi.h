// fmod(x, 2pi), the model's reduction of an angle, without a call.
//
// fmod is exact: its value, |x| - N*2pi with N the quotient |x|/2pi
// truncated, given the sign of x, is a double. Any method that computes that
// value exactly gives the standard library's result bit for bit. Here, for
// |x| < k_direct_limit:
//   n is the quotient rounded to the nearest integer, from |x| times the
//     rounded 1/2pi: it is N or N + 1, and |x| - n*2pi lies within
//     2pi/2 (and a rounding error) of zero;
//   2pi = hi + lo, hi its leading 33 bits and lo the other 19, so n*hi
//     (n < 2^20) and n*lo are exact products;
//   |x| - n*hi and then - n*lo are exact: both values lie within 4 of zero
//     on the grid of |x|'s spacing or 2^-50 (2pi's), the coarser, where every
//     value is a double (n is 0 for |x| < 2, where the grid is finer);
//   a negative result (n = N + 1) takes 2pi back, exactly, since the sum is
//     fmod's value.
// Larger, infinite and NaN arguments go to the standard library.
#pragma once

#include "lanes.h"
#include "model_constants.h"

#include <cmath>

namespace fmod_two_pi_parts {

constexpr double k_hi = 0x1.921fb544p+2;  // 2pi to 33 significant bits
constexpr double k_lo = 0x42d18p-50;      // 2pi - k_hi, 19 significant bits
static_assert(k_hi + k_lo == k_two_pi, "2pi = hi + lo exactly");
constexpr double k_inv_two_pi = 1.0 / k_two_pi;

// Added and taken away again, it rounds a number below 2^51 to an integer.
constexpr double k_round = 0x1.8p52;

// Below it every quotient is under 2^20 (1048576 * 2pi = 6.588e6).
constexpr double k_direct_limit = 6.5e6;

// |x| - n*2pi for 0 <= ax < k_direct_limit, exact, within 2pi/2 of zero
// (a double, or lanes of them).
template <typename V>
inline V nearest_remainder(const V& ax)
{
    const V n = (ax * k_inv_two_pi + k_round) - k_round;
    return (ax - n * k_hi) - n * k_lo;
}

}  // namespace fmod_two_pi_parts

inline double fmod_two_pi(double x)
{
    using namespace fmod_two_pi_parts;
    const double ax = std::fabs(x);
    if (!(ax < k_direct_limit)) return std::fmod(x, k_two_pi);
    const double r = nearest_remainder(ax);
    return std::copysign(r < 0.0 ? r + k_two_pi : r, x);
}

// The masked lanes reduced, the others 0. The lanes in range are reduced
// together; an argument out of range goes to the standard library.
inline Lanes fmod_two_pi(const LaneMask& m, const Lanes& x)
{
    using namespace fmod_two_pi_parts;
    const Lanes ax = fabs(x);
    Lanes a;
    for (int l = 0; l < k_lanes; ++l) a.v[l] = ax.v[l] < k_direct_limit ? ax.v[l] : 0.0;
    Lanes r = nearest_remainder(a);
    // Adding 0 leaves a result >= 0 as it is.
    for (int l = 0; l < k_lanes; ++l) r.v[l] = r.v[l] + (r.v[l] < 0.0 ? k_two_pi : 0.0);
    for (int l = 0; l < k_lanes; ++l) r.v[l] = std::copysign(r.v[l], x.v[l]);
    for (int l = 0; l < k_lanes; ++l) {
        if (!m.on[l]) {
            r.v[l] = 0.0;
        } else if (!(ax.v[l] < k_direct_limit)) {
            r.v[l] = std::fmod(x.v[l], k_two_pi);
        }
    }
    return r;
}
