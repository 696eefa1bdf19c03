// A map of ground tracks as a standalone SVG document: the whole Earth in
// the equirectangular projection (longitude and latitude as x and y), a
// graticule every 30 deg, the shores of coastlines(), each track in a
// colour of its own and a legend of the tracks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "utc_time.h"

// The ground track of one element set, point after point.
struct GroundTrack {
    std::int64_t catalog = 0;
    std::string name;
    std::vector<double> lat, lon;  // degrees, degrees east; NaN where a point has no ground point
    std::vector<UtcInstant> times; // the instant of each point
};

// Where the map lies in the document, in px: the map's rectangle spans
// longitudes -180 to 180 from left to right and latitudes 90 to -90 from
// top to bottom, k_map_scale px per degree.
constexpr int k_map_left = 60;
constexpr int k_map_top = 50;
constexpr int k_map_scale = 4;

// The colour of track k, "#rrggbb": ten colours in turn, none of them the
// greys of the shores and graticule.
const char* track_colour(std::size_t k);

// The document. Points are joined in order by straight lines on the map;
// the line is broken at a point without a ground point (NaN) and where it
// crosses the 180 deg meridian, where it runs to the map's edge at the
// latitude interpolated on the crossing and goes on from the other edge
// (the shorter way round is taken to be the satellite's). A point with
// neither neighbour is drawn as a dot. `subtitle` goes under the title;
// `observer` (lat, lon degrees), when not null, is marked with a cross.
std::string ground_track_svg(const std::vector<GroundTrack>& tracks,
                             const std::string& subtitle, const double* observer);
