// The Earth orientation handle of the C interface (orv_tle_geometry.h),
// shared by the files that implement it.
#pragma once

#include "time/earth_orientation.h"

struct Orv_tools_eop {
    EarthOrientation table;
};
