// The frames a state is given in, by name: the model's own (TEME: true
// equator, mean equinox of date), the Earth-fixed ITRF, and the mean
// equator and equinox of J2000.0 (EME2000). frames.h rotates between them.
#pragma once

#include <string>

#include "propagate/code_tables.h"

enum class Frame { teme, itrf, j2000 };

// teme 0, itrf 1, j2000 2: the names the command takes and the codes
// ORV_TOOLS_FRAME_* (a Frame's value).
extern const CodeTable k_frame_table;

// "teme", "itrf", "j2000" as the command takes them; false for any other name.
bool parse_frame(const std::string& name, Frame& frame);

// The name of `frame` as parse_frame takes it.
const char* frame_name(Frame frame);

// REF_FRAME of a CCSDS orbit ephemeris message: TEME, ITRF, EME2000.
const char* oem_frame_name(Frame frame);
