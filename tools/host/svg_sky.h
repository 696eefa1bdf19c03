// Sky charts of passes as a standalone SVG document: a polar chart per
// pass, azimuth around it clockwise from north at the top, east to the
// right (as a compass card is read), elevation from the rim to the zenith
// at the centre, linear in degrees; the pass's path with its rise,
// culmination and set marked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pass_sky.h"
#include "passes.h"

// One pass of one element set, with its sampled path.
struct SkyChartPass {
    std::int64_t catalog = 0;
    std::string name;
    Pass pass;  // rise and set azimuths, culmination elevation in rad
    PassSky sky;
};

// Where chart k lies: charts of k_sky_cell_width x k_sky_cell_height px,
// k_sky_columns to a row from (0, k_sky_top); the centre of each is
// k_sky_centre_dx, k_sky_centre_dy px from its cell's top left and its rim,
// of k_sky_radius px, is the elevation min(0, min_elevation).
constexpr int k_sky_top = 96;
constexpr int k_sky_columns = 3;
constexpr int k_sky_cell_width = 380;
constexpr int k_sky_cell_height = 440;
constexpr int k_sky_centre_dx = 190;
constexpr int k_sky_centre_dy = 210;
constexpr int k_sky_radius = 150;

// The document, the passes in the order given. `subtitle` goes under the
// title; min_elevation (degrees) is the elevation the passes exceed, drawn
// as a dashed circle when above 0.
std::string sky_chart_svg(const std::vector<SkyChartPass>& passes, const std::string& subtitle,
                          double min_elevation);
