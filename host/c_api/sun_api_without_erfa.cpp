// The C interface of include/orv_tle_sun.h in a build without ERFA:
// every function is there, and fails (Orv_tools_doppler, in
// doppler_api.cpp, works in every build).
#include "orv_tle_sun.h"

#include "c_api/c_api_support.h"

extern "C" {

// Keeps the signature declared in orv_tle_sun.h, so callers link the same way in either build. The
// parameters are unnamed because nothing but `status` is used; `pos` is left as it was.
void Orv_tools_sun(const int32_t*, const int32_t*, const double*, const double*, const double*,
                   const double*, const double*, const double*, double*, int32_t* status)
{
    if (status != nullptr) *status = ORV_TOOLS_FAILED;
}

// Fails even for a count of 0, which the ERFA build accepts; `fraction` and `state` are not
// written.
void Orv_tools_sunlight(const int32_t*, const double*, const double*, const double*, double*,
                        int32_t*, int32_t* status)
{
    if (status != nullptr) *status = ORV_TOOLS_FAILED;
}

// Leaves `el` unwritten, so a caller has to look at `status` before reading it.
void Orv_tools_sun_elevation(const double*, const int32_t*, const int32_t*, const double*,
                             const double*, const double*, const double*, const double*,
                             const double*, double*, int32_t* status)
{
    if (status != nullptr) *status = ORV_TOOLS_FAILED;
}

// Reports through its return value and `message`. `found` is not set, so it must not be read after
// this failure.
int32_t Orv_tools_find_visible_passes(const Orv_tools_library*, const Orv_tools_sets*, int64_t,
                                      int32_t, int32_t, const Orv_tools_eop*, const double*,
                                      double, double, int64_t, double, int64_t, double, int64_t,
                                      double*, int64_t*, char* message, size_t message_size)
{
    put_message(message, message_size, "built without ERFA");
    return ORV_TOOLS_FAILED;
}

}  // extern "C"
