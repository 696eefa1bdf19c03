// Orv_tools_doppler of include/orv_tle_sun.h: needs no ERFA, and so is in
// every build.
#include "orv_tle_sun.h"

#include "frames/doppler.h"

extern "C" {

void Orv_tools_doppler(const int32_t* count, const double* frequency, const double* range_rate,
                       double* doppler, int32_t* status)
{
    if (count == nullptr || frequency == nullptr || *count < 0 ||
        (*count > 0 && (range_rate == nullptr || doppler == nullptr))) {
        if (status != nullptr) *status = ORV_TOOLS_FAILED;
        return;
    }
    for (int32_t k = 0; k < *count; ++k) doppler[k] = doppler_shift(*frequency, range_rate[k]);
    if (status != nullptr) *status = ORV_TOOLS_OK;
}

}  // extern "C"
