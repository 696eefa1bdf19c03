// Geodetic coordinates on the WGS-84 ellipsoid.
#pragma once

// A point given by its geodetic latitude, longitude and height.
struct Geodetic {
    double lat = 0.0;     // rad, in [-pi/2, pi/2]
    double lon = 0.0;     // rad east, in (-pi, pi]
    double height = 0.0;  // m above the ellipsoid
};

// The geodetic coordinates of the Earth-fixed position `r` (m), through
// eraGc2gd on WGS-84. False, with NaN written, for a position that is not
// finite or lies at the centre.
bool geodetic_from_itrf(const double r[3], Geodetic& g);

// The Earth-fixed position (m) of `g`, through eraGd2gc on WGS-84. False,
// with NaN written, for a latitude beyond the poles or a point not finite.
bool itrf_from_geodetic(const Geodetic& g, double r[3]);
