// The geometry's C interface (include/orv_tle_geometry.h) in a build
// without ERFA: every function is there, and fails. oem_api.cpp's writers
// and angles_api.cpp's conversions work in every build.
#include "orv_tle_geometry.h"

#include <string>

#include "c_api/c_api_support.h"

// This empty definition makes the handle a complete type, so the delete in Orv_tools_eop_free
// compiles. No function here creates one: both read functions hand back null, which is the value a
// caller then holds and may free.
struct Orv_tools_eop {
};

namespace {

const char* const k_no_erfa = "built without ERFA";

// Serves the entry points that return their status. It gives message and status together, so a
// caller can write "return refuse(...)" and cannot report one without the other.
int32_t refuse(char* message, size_t message_size)
{
    put_message(message, message_size, k_no_erfa);
    return ORV_TOOLS_FAILED;
}

// Serves the entry points that take everything by pointer and return nothing, the buffer size
// included. Overload resolution picks it by the leading status pointer. The reason is written even
// when status is null.
void refuse(int32_t* status, char* message, const int32_t* message_size)
{
    put_message(message, message_size, k_no_erfa);
    if (status != nullptr) *status = ORV_TOOLS_FAILED;
}

// For by-pointer entry points without a message buffer, where the status is the only sign of
// failure.
void refuse(int32_t* status)
{
    if (status != nullptr) *status = ORV_TOOLS_FAILED;
}

}  // namespace

extern "C" {

// Returns 0 so that a caller can ask once, before using the rest, instead of finding out from a
// failed call.
int32_t Orv_tools_geometry_available(void) { return 0; }

int32_t Orv_tools_eop_read_file(const char*, Orv_tools_eop** eop, char* message,
                                size_t message_size)
{
    // The handle is cleared before the refusal, so a caller that ignores the status holds null and
    // not an uninitialised pointer.
    if (eop != nullptr) *eop = nullptr;
    return refuse(message, message_size);
}

int32_t Orv_tools_eop_read_text(const char*, size_t, const char*, Orv_tools_eop** eop,
                                char* message, size_t message_size)
{
    if (eop != nullptr) *eop = nullptr;
    return refuse(message, message_size);
}

// Deleting null does nothing, so cleanup code shared with other builds can call this
// unconditionally.
void Orv_tools_eop_free(Orv_tools_eop* eop) { delete eop; }

// There is no message parameter, so the status alone reports the refusal, and the two outputs keep
// whatever they held.
int32_t Orv_tools_eop_days(const Orv_tools_eop*, int64_t*, int64_t*) { return ORV_TOOLS_FAILED; }

int32_t Orv_tools_eop_values(const Orv_tools_eop*, int64_t, const int64_t*, const double*,
                             double*, double*, double*, double*, char* message,
                             size_t message_size)
{
    return refuse(message, message_size);
}

void Orv_tools_eop_file_values(const char*, const int32_t*, const double*, const double*,
                               double*, double*, double*, double*, int32_t* status,
                               char* message, const int32_t* message_size)
{
    refuse(status, message, message_size);
}

void Orv_tools_tai_minus_utc(const int32_t*, const double*, const double*, double*,
                             int32_t* status)
{
    refuse(status);
}

// As in the other refusals, the output arrays are not touched. A caller must look at status before
// reading them, since old contents would otherwise pass for results.
void Orv_tools_convert_frame(const int32_t*, const int32_t*, const int32_t*, const int32_t*,
                             const double*, const double*, const double*, const double*,
                             const double*, const double*, const double*, const double*,
                             double*, double*, int32_t* status)
{
    refuse(status);
}

void Orv_tools_geodetic(const int32_t*, const double*, double*, double*, double*,
                        int32_t* status)
{
    refuse(status);
}

void Orv_tools_geodetic_position(const int32_t*, const double*, const double*, const double*,
                                 double*, int32_t* status)
{
    refuse(status);
}

void Orv_tools_look_angles(const double*, const int32_t*, const double*, const double*,
                           double*, double*, double*, double*, int32_t* status)
{
    refuse(status);
}

// The pass array and the count behind the int64_t pointer stay unwritten, so the count must not be
// read as zero passes after this failure.
int32_t Orv_tools_find_passes(const Orv_tools_library*, const Orv_tools_sets*, int64_t, int32_t,
                              int32_t, const Orv_tools_eop*, const double*, double, int64_t,
                              double, int64_t, double, int64_t, double*, int64_t*,
                              char* message, size_t message_size)
{
    return refuse(message, message_size);
}

void Orv_tools_passes(const char*, const double*, const int32_t*, const int32_t*, const char*,
                      const double*, const double*, const double*, const double*,
                      const int32_t*, int32_t*, double*, int32_t* status, char* message,
                      const int32_t* message_size)
{
    refuse(status, message, message_size);
}

}  // extern "C"
