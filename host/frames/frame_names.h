// The frames a state is given in, by name: the model's own (TEME: true
// equator, mean equinox of date), the Earth-fixed ITRF, and the mean
// equator and equinox of J2000.0 (EME2000). frames.h rotates between them.
#pragma once

#include <string>

enum class Frame { teme, itrf, j2000 };

// "teme", "itrf", "j2000" as the command takes them; false for any other name.
bool parse_frame(const std::string& name, Frame& frame);

// The name of `frame` as parse_frame takes it.
const char* frame_name(Frame frame);

// REF_FRAME of a CCSDS orbit ephemeris message: TEME, ITRF, EME2000.
const char* oem_frame_name(Frame frame);
