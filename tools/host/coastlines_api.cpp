// The C interface of the shores (include/orv_tle_pictures.h).
#include <cstddef>
#include <limits>

#include "coastlines.h"
#include "orv_tle_pictures.h"

extern "C" {

// Returns the slots the whole drawing needs, whatever the capacity, so a call with capacity 0
// measures and a second one fills.
int64_t Orv_tools_coastline_points(double* lon, double* lat, int64_t capacity)
{
    const Coastlines& c = coastlines();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    int64_t slot = 0;
    std::size_t point = 0;
    auto put = [&](double x, double y) {
        if (slot < capacity && lon != nullptr && lat != nullptr) {
            lon[slot] = x;
            lat[slot] = y;
        }
        ++slot;
    };
    for (std::size_t line = 0; line < c.line_count; ++line) {
        // A NaN pair parts neighbouring lines: lines of 3 and 2 points take 3 + 1 + 2 = 6 slots.
        if (line > 0) put(nan, nan);
        for (int32_t k = 0; k < c.lengths[line]; ++k, ++point)
            put(c.points[2 * point] / 100.0, c.points[2 * point + 1] / 100.0);
    }
    return slot;
}

const char* Orv_tools_coastline_source(void) { return coastlines().source; }

}  // extern "C"
