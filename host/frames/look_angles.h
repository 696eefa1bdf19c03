// Where a satellite stands in the sky of an observer fixed on the Earth:
// geometric directions (no refraction, no light time) in the observer's
// local horizon of the WGS-84 normal.
#pragma once

#include "frames/geodetic.h"

// An observer, with its Earth-fixed position and local axes worked out once.
struct Observer {
    Geodetic place;
    double r[3] = {0, 0, 0};      // Earth-fixed position, m
    double east[3] = {0, 0, 0};   // unit vectors of the local horizon
    double north[3] = {0, 0, 0};
    double up[3] = {0, 0, 0};     // the ellipsoid's normal
};

// The observer at `place`. False for a place itrf_from_geodetic refuses.
bool make_observer(const Geodetic& place, Observer& observer);

struct LookAngles {
    double az = 0.0;          // azimuth, rad from north through east, in [0, 2 pi)
    double el = 0.0;          // elevation above the horizon plane, rad
    double range = 0.0;       // m
    double range_rate = 0.0;  // m/s, positive when the range grows
};

// The direction, distance and its rate of an Earth-fixed state (r m, v m/s)
// seen by `observer`. At the zenith the azimuth is 0. A state that is not
// finite gives NaN.
LookAngles look_angles(const Observer& observer, const double r[3], const double v[3]);
