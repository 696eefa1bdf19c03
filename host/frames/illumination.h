// How much of the Sun a satellite sees past the Earth: a conical shadow
// of the WGS-84 ellipsoid, with umbra and penumbra.
#pragma once

// The Sun's radius, m (the IAU 2015 nominal solar radius).
constexpr double k_sun_radius = 6.957e8;

// Name of the command's column of Illumination codes, written as words.
constexpr const char* k_illumination_column = "illumination";

enum class Illumination {
    sunlit,    // the whole disc of the Sun is seen
    penumbra,  // part of it
    umbra,     // none of it
};

// The sunlight at a satellite at TEME position `r` with the Sun at TEME
// position `sun` (both geocentric, m).
struct Sunlight {
    double fraction = 1.0;  // of the Sun's disc seen, in [0, 1]
    Illumination state = Illumination::sunlit;
    // A measure of the shadow's edge, rad: positive when at least part of
    // the Sun is seen, 0 on the umbra's edge; it changes no faster than
    // shadow_margin_rate allows (what a search for the edge steps by).
    double margin = 0.0;
};

// The model: the z axis (TEME's, the true pole of date) is stretched by
// a/b of WGS-84 (1.00337), which makes the ellipsoid a sphere of radius
// a and keeps straight lines straight, so that the shadow of the
// ellipsoid is that of the sphere; in the stretched space, seen from the
// satellite, the Sun is a disc of angular radius asin(R_sun / d) and the
// Earth one of asin(a / |r|), and the fraction is that of the Sun's disc
// the Earth's leaves uncovered (the overlap of two circles in the plane of
// the sky; the disc uniformly bright). A satellite at or below the surface
// sees no Sun. Not finite in gives NaN fraction and the state umbra.
Sunlight sunlight(const double r[3], const double sun[3]);

// The greatest rate of Sunlight::margin, rad/s, of a satellite moving at
// `speed` (m/s) at least `distance` (m) from the Earth's centre; infinite
// at or within the ellipsoid's equatorial radius.
double shadow_margin_rate(double speed, double distance);

// "sunlit", "penumbra", "umbra".
const char* illumination_text(Illumination state);
