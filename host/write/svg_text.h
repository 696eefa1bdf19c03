// What the SVG pictures of the host library share: text made safe for XML
// from any bytes (write/xml_text.h), numbers of coordinates, and the frame
// of a document.
#pragma once

#include <string>

#include "write/xml_text.h"

// Appends `value` in fixed notation with one decimal ("-12.3"), as SVG
// coordinates are written; -0.0 is written "0.0".
void append_coordinate(std::string& out, double value);

// A place as a caption: "48.85° N, 2.35° E, 35 m" from latitude and
// longitude east in degrees and a height in m, the numbers the shortest
// decimals that read back.
std::string place_text(double lat, double lon, double height);

// Appends the opening of a standalone SVG document of width x height px
// (white background, generic font families) with its <title>, and the
// heading `title` drawn at its top left.
void begin_svg(std::string& out, int width, int height, const std::string& title);

// Appends the close of the document.
void end_svg(std::string& out);
