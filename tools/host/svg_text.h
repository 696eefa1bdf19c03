// What the SVG pictures of the host library share: text made safe for XML
// from any bytes, numbers of coordinates, and the frame of a document.
#pragma once

#include <string>

// `bytes` as XML character data or an attribute value: & < > " ' become
// entities; bytes that are not UTF-8 (a stray or cut sequence, an
// overlong form, a surrogate, beyond U+10FFFF) and control characters
// (U+0000 to U+001F, U+007F to U+009F, U+FFFE, U+FFFF), none of which may
// stand in XML, become U+FFFD, one per byte.
std::string xml_text(const std::string& bytes);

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
