// What every file of the C interface does at its boundary, written once:
// the message writer, the guard (no exception leaves a C function; a
// failure of the C++ side becomes ORV_TOOLS_FAILED with its reason), the
// limits of 32-bit counts and the checking of the instants it is given.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include "frames/frame_names.h"
#include "orv_tle_geometry.h"
#include "orv_tle_tools.h"
#include "read/element_set.h"
#include "time/utc_time.h"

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

// `value` into `status` when it is not NULL: how a by-address form
// returns its status.
inline void store_status(int32_t* status, int32_t value)
{
    if (status != nullptr) *status = value;
}

// The guard of every C function: body(text) -> status, with what it
// throws turned into ORV_TOOLS_FAILED and its message in `text`.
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

// The guard of a handle form: its status, and `text` (its message, or why
// it failed) into `message` of `message_size` bytes.
template <typename Body>
int32_t guarded_message(char* message, std::size_t message_size, Body body)
{
    std::string text;
    const int32_t status = guarded_status(text, body);
    put_message(message, message_size, text);
    return status;
}

// The guard of a by-address form: the message, then the status written
// last (when `status` is not NULL).
template <typename Body>
void guarded_by_address(int32_t* status, char* message, const int32_t* message_size, Body body)
{
    std::string text;
    const int32_t result = guarded_status(text, body);
    put_message(message, message_size, text);
    store_status(status, result);
}

// Largest count or size a 32-bit argument or result carries.
constexpr std::int64_t k_int32_max = 2147483647;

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

// The handles a by-address form makes for one call, freed on return.
using SetsHandle = std::unique_ptr<Orv_tools_sets, decltype(&Orv_tools_sets_free)>;
using LibraryHandle = std::unique_ptr<Orv_tools_library, decltype(&Orv_tools_library_free)>;
using EopHandle = std::unique_ptr<Orv_tools_eop, decltype(&Orv_tools_eop_free)>;

// Bytes of the message a by-address form takes from a handle form it
// calls, before it is cut to the caller's size.
constexpr std::size_t k_failure_size = 4096;

// The library at `path` loaded for one call; empty, with why in `why`,
// when it cannot be loaded.
inline LibraryHandle library_at(const char* path, std::string& why)
{
    char failure[k_failure_size];
    Orv_tools_library* loaded = nullptr;
    if (Orv_tools_load(path, &loaded, failure, sizeof failure) != ORV_TOOLS_OK) why = failure;
    return LibraryHandle(loaded, &Orv_tools_library_free);
}

// The pass search of one set given by its eight values, its epoch split
// into `epoch_day` and `epoch_fraction`, over the handle forms: loading
// the library at `library_path`, the Earth orientation of `eop_path` ("":
// none) and Orv_tools_find_passes, or Orv_tools_find_visible_passes with
// *sun_limit when `sun_limit` is not NULL. The one body of
// Orv_tools_passes, Orv_tools_passes_split_epoch and
// Orv_tools_visible_passes_split_epoch once they have checked their
// arguments; why it failed in `why` (by_address_api.cpp).
int32_t passes_by_address(const char* library_path, const double* elements,
                          std::int64_t epoch_day, double epoch_fraction, int32_t gravity_code,
                          int32_t mode_code, const char* eop_path, const double* observer,
                          double min_elevation, const double* sun_limit, const UtcInstant& start,
                          const UtcInstant& stop, int32_t capacity, int32_t* found,
                          double* passes, std::string& why);
