// Numerical constants of the model shared by the core and deep-space
// routines, each the double nearest its exact value.
#pragma once

constexpr double k_pi = 3.141592653589793;
constexpr double k_two_pi = 6.283185307179586;
constexpr double k_two_thirds = 0.6666666666666666;
constexpr double k_one_third = 0.3333333333333333;
constexpr double k_deg_to_rad = 0.017453292519943295;  // pi/180

// Rotation rate of the Earth, rad/min.
constexpr double k_earth_rotation = 0.0043752690880113;
