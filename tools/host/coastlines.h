// The world's shores for the host library's maps: lines of longitude and
// latitude made at build time from the shorelines of GSHHG (the binned
// file of Debian's gmt-gshhg-low) when the build found it and netCDF, and
// none otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

struct Coastlines {
    std::size_t line_count = 0;             // lines (0 in a build without the data)
    const std::int32_t* lengths = nullptr;  // points of each line
    const std::int16_t* points = nullptr;   // longitude east, latitude pairs, in 0.01 deg
    const char* source = "";                // what they were made from; "" without data
};

// The shores this build holds. Longitudes are in [-180, 180]; no line
// crosses the 180 deg meridian.
const Coastlines& coastlines();
