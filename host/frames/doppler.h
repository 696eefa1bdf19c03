// The Doppler shift of a signal from a satellite.
#pragma once

// The speed of light, m/s.
constexpr double k_light_speed = 299792458.0;

// Received minus transmitted frequency, Hz, of a transmitter of
// `frequency` Hz on a satellite whose range grows at `range_rate` m/s:
// -frequency * range_rate / c, to first order in v / c (the terms left
// out are below (v / c)^2, under 1e-9 of the frequency).
double doppler_shift(double frequency, double range_rate);
