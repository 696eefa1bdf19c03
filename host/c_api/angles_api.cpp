// Orv_tools_angles (include/orv_tle_geometry.h): the host library's
// conversions between radians and degrees (angles.h) by address, so that
// every host converts as orv-tle does. It needs no ERFA and is built in
// every build.
#include "orv_tle_geometry.h"

#include <cstdint>

#include "frames/angles.h"

namespace {

using Conversion = double (*)(double);

// The conversion of an ORV_TOOLS_ANGLE_* code; nullptr for another code.
Conversion conversion_of(int32_t code)
{
    switch (code) {
    case ORV_TOOLS_ANGLE_DEGREES: return degrees;
    case ORV_TOOLS_ANGLE_AZIMUTH: return degrees_0_360;
    case ORV_TOOLS_ANGLE_LONGITUDE: return degrees_180;
    case ORV_TOOLS_ANGLE_RADIANS: return radians;
    default: return nullptr;
    }
}

}  // namespace

extern "C" void Orv_tools_angles(const int32_t* conversion, const int32_t* count,
                                 const double* in, double* out, int32_t* status)
{
    const Conversion convert = conversion == nullptr ? nullptr : conversion_of(*conversion);
    if (convert == nullptr || count == nullptr || *count < 0 ||
        (*count > 0 && (in == nullptr || out == nullptr))) {
        if (status != nullptr) *status = ORV_TOOLS_FAILED;
        return;
    }
    for (int32_t k = 0; k < *count; ++k) out[k] = convert(in[k]);
    if (status != nullptr) *status = ORV_TOOLS_OK;
}
