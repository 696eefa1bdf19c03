// Decoding of a fuzzer input into the arguments of one exported call.
//
// Layout (every field is taken from the front; once the bytes run out
// every further byte reads as 0):
//   code:   one selector byte; below 0xF0 it picks from a short table of
//           valid and invalid codes, 0xF0 and above take the next four
//           bytes as the code (little endian).
//   double: one tag byte; below 0x80 the next eight bytes are the value
//           (IEEE-754, little endian); 0x80 to 0xDF pick a value from
//           k_special_values; 0xE0 and above pick one by the next byte and
//           move it by a signed number of units in the last place given by
//           the byte after that.
// The seed corpus writes realistic values with tag 0.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace orv_fuzz {

constexpr double k_inf = std::numeric_limits<double>::infinity();

// Values that break arithmetic, and the boundary values of the model, in
// the units of the interface (rad/s, rad, s, days since 1950 January 1).
const double k_special_values[] = {
    // IEEE specials.
    std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
    k_inf, -k_inf, 0.0, -0.0,
    std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
    2.2250738585072009e-308,  // largest subnormal
    std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(), 1.0e300, -1.0e300, 1.0e-300, 1.0, -1.0,
    // Eccentricity: circular limits, resonance and polynomial-set
    // boundaries, the drag floor and the range tests.
    1.0e-6, 1.0e-4, 0.5, 0.65, 0.7, 0.715, 0.99, 0.999999, 1.0 - 1.1102230246251565e-16,
    -0.001, 1.5,
    // Inclination: the lunar-solar limits, the periodics switch, polar,
    // retrograde equatorial.
    0.052359877, 3.0892327765897933, 0.2, 1.5707963267948966, 3.141592653589793,
    0.9553166181245093, 6.283185307179586,
    // Kozai mean motion, rad/s: one-day and half-day resonance windows,
    // the 225-minute period, a low orbit and a decaying one.
    0.0034906585 / 60.0, 0.0052359877 / 60.0, 0.00826 / 60.0, 0.00924 / 60.0,
    6.283185307179586 / (225.0 * 60.0), 7.291e-5, 1.1e-3, 1.2e-3, 1.0e-7,
    // Times, s: one integration step, one day, a year, a century, 2^63
    // minutes (from where a step no longer changes the integrator's time),
    // 1e25.
    43200.0, -43200.0, 86400.0, 3.15576e7, -3.15576e9, 5.5340232221128655e20, 1.0e25,
    // Epochs: 1950, 1970 January 1 (the legacy sidereal origin), 2000, 2024.
    7304.0, 7304.0 - 5.0e-9, 18262.5, 27028.5, -1.0,
    // Drag term.
    1.0e-4, 0.5, -1.0e-4,
};
constexpr std::size_t k_special_count = sizeof(k_special_values) / sizeof(k_special_values[0]);

// Times with more than this many seconds ahead of the integrator ask for
// more 720-minute resonance steps than a fuzz input can afford; see
// Reader::time().
constexpr double k_max_stepped_time = 1.0e9;
// 2^63 minutes in seconds: at and beyond it no step is taken.
constexpr double k_no_step_time = 5.5340232221128655e20;

class Reader {
public:
    Reader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    uint8_t byte()
    {
        if (pos_ >= size_) return 0;
        return data_[pos_++];
    }

    int32_t int32()
    {
        uint32_t u = 0;
        for (int k = 0; k < 4; ++k) u |= static_cast<uint32_t>(byte()) << (8 * k);
        int32_t v;
        std::memcpy(&v, &u, sizeof v);
        return v;
    }

    // A code from `table` (valid codes first, then invalid ones), or any
    // 32-bit value.
    template <std::size_t N>
    int32_t code(const int32_t (&table)[N])
    {
        const uint8_t b = byte();
        if (b >= 0xF0) return int32();
        return table[b % N];
    }

    double real()
    {
        const uint8_t tag = byte();
        if (tag < 0x80) {
            uint64_t u = 0;
            for (int k = 0; k < 8; ++k) u |= static_cast<uint64_t>(byte()) << (8 * k);
            double d;
            std::memcpy(&d, &u, sizeof d);
            return d;
        }
        if (tag < 0xE0) return k_special_values[(tag - 0x80) % k_special_count];
        double d = k_special_values[byte() % k_special_count];
        const int steps = static_cast<int8_t>(byte());
        for (int k = 0; k < steps; ++k) d = std::nextafter(d, k_inf);
        for (int k = 0; k > steps; --k) d = std::nextafter(d, -k_inf);
        return d;
    }

    // A time since epoch. The resonance integrator's cost grows with |t|
    // (|t| / 43200 s steps from epoch); finite times from 1e9 s up to
    // 2^63 minutes are folded below 1e9 s so that every input runs in
    // milliseconds. Non-finite times and times of 2^63 minutes or more,
    // which take no step, pass unchanged.
    double time()
    {
        const double t = real();
        const double a = std::fabs(t);
        if (a > k_max_stepped_time && a < k_no_step_time) return std::fmod(t, k_max_stepped_time);
        return t;
    }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Gravity codes: 72, 84, 721, then invalid ones (the internal model
// numbers among them).
constexpr int32_t k_gravity_codes[] = {72, 84, 721, 72, 84, 721, 0, 1, 2, 73, -1, 722};
// Operation modes 0 and 1, then invalid ones.
constexpr int32_t k_mode_codes[] = {0, 1, 0, 1, 2, -1};
// init_mode 1 and 2, then invalid ones.
constexpr int32_t k_init_modes[] = {1, 2, 1, 2, 0, 3, -1};

// A count from -2 to 8, or 0 / negative extremes: large counts only slow
// the fuzzer down, counts <= 0 must do nothing.
inline int32_t bounded_count(uint8_t b)
{
    if (b == 0xFF) return std::numeric_limits<int32_t>::min();
    if (b == 0xFE) return -1000000;
    return static_cast<int32_t>(b % 11) - 2;
}

// Earth radius in metres of a valid gravity code.
inline double earth_radius_m(int32_t gravity_code)
{
    return gravity_code == 84 ? 6378137.0 : 6378135.0;
}

inline bool is_valid_gravity(int32_t code) { return code == 72 || code == 84 || code == 721; }

}  // namespace orv_fuzz
