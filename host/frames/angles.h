// Angles between the radians of the host library and the degrees its
// hosts print.
#pragma once

// An angle in rad as degrees, and as degrees in [0, 360) (azimuths) or in
// (-180, 180] (longitudes), kept in range through the rounding of the
// conversion.
double degrees(double rad);
double degrees_0_360(double rad);
double degrees_180(double rad);

// Degrees in rad.
double radians(double deg);
