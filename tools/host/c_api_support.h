// What the geometry's C interface (geometry_api.cpp, oem_api.cpp,
// by_address_api.cpp) does at its boundary: messages and statuses (no exception leaves a C function; a
// failure of the C++ side becomes ORV_TOOLS_FAILED with its reason), and
// the checking of the instants it is given.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "element_set.h"
#include "frame_names.h"
#include "orv_tle_geometry.h"
#include "orv_tle_tools.h"
#include "utc_time.h"

// `text` into `message` of `size` bytes, cut to size - 1 and a NUL.
inline void put_message(char* message, std::size_t size, const std::string& text)
{
    if (message == nullptr || size == 0) return;
    const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(message, text.data(), n);
    message[n] = '\0';
}

// The same for a size given by address (<= 0: no message).
inline void put_message(char* message, const int32_t* size, const std::string& text)
{
    if (size != nullptr && *size > 0) put_message(message, static_cast<std::size_t>(*size), text);
}

// body(text) -> status, with what it throws turned into ORV_TOOLS_FAILED
// and its message.
template <typename Body>
int32_t guarded_status(std::string& text, Body body)
{
    try {
        return body(text);
    } catch (const std::bad_alloc&) {
        text = "out of memory";
    } catch (const std::exception& e) {
        text = e.what();
    }
    return ORV_TOOLS_FAILED;
}

// "<name>[<k>] = <day> is outside ...": the message of a day a C function
// refuses (day_in_range).
inline std::string day_out_of_range(const char* name, std::int64_t k, std::int64_t day)
{
    return std::string(name) + "[" + std::to_string(k) + "] = " + std::to_string(day) +
           " is outside the days of the years 0 to 9999 (" + std::to_string(k_first_day) +
           " to " + std::to_string(k_last_day) + ")";
}

// Days and seconds beyond these are no date of any calendar year the
// library formats, and would overflow the day count.
constexpr double k_largest_day = 1e9;
constexpr double k_largest_second = 86400.0 * k_largest_day;

// The instant (day, second), with the second carried into the day. False
// for values that are not finite or beyond any calendar.
inline bool instant_of(std::int64_t day, double second, UtcInstant& t)
{
    if (!(std::fabs(static_cast<double>(day)) < k_largest_day) ||
        !(std::fabs(second) < k_largest_second))
        return false;
    t = normalised(day, second);
    return true;
}

// The same with the day as a double (a fraction is carried into the second).
inline bool instant_of(double day, double second, UtcInstant& t)
{
    if (!(std::fabs(day) < k_largest_day) || !(std::fabs(second) < k_largest_second))
        return false;
    const double whole = std::floor(day);
    return instant_of(static_cast<std::int64_t>(whole), second + (day - whole) * 86400.0, t);
}

// ORV_TOOLS_FRAME_* as a frame; false for any other code.
inline bool frame_of(int32_t code, Frame& frame)
{
    switch (code) {
    case ORV_TOOLS_FRAME_TEME: frame = Frame::teme; return true;
    case ORV_TOOLS_FRAME_ITRF: frame = Frame::itrf; return true;
    case ORV_TOOLS_FRAME_J2000: frame = Frame::j2000; return true;
    default: return false;
    }
}

// The element set of the eight values the by-address forms take (epoch,
// ecc, incl, argp, raan, mean anomaly, mean motion, B*), its epoch split
// into the whole day `day` and the fraction `fraction`.
inline ElementSet element_set_of(const double* elements, std::int64_t day, double fraction)
{
    ElementSet set;
    set.epoch = elements[0];
    set.epoch_day = day;
    set.epoch_fraction = fraction;
    set.ecc = elements[1];
    set.incl = elements[2];
    set.argp = elements[3];
    set.raan = elements[4];
    set.mean_anomaly = elements[5];
    set.mean_motion = elements[6];
    set.bstar = elements[7];
    return set;
}
