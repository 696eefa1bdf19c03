/*
 * Builds pieces of SVG text, mostly by appending to a caller's string. begin_svg leaves the root
 * element open, so the drawing is appended after it and end_svg comes last to close it.
 */
#include "write/svg_text.h"

#include <cmath>
#include <cstdio>

#include "write/row_format.h"
#include "write/xml_text.h"

void append_coordinate(std::string& out, double value)
{
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%.1f", value);
    // Small negatives round to this text too: -0.04 prints as -0.0 and loses its sign here, while
    // -0.3 keeps it.
    if (n == 4 && text[0] == '-' && text[1] == '0' && text[3] == '0') {
        out += "0.0";
        return;
    }
    out.append(text, static_cast<std::size_t>(n));
}

std::string place_text(double lat, double lon, double height)
{
    char text[k_number_text_size];
    auto shortest = [&](double v) { return std::string(text, write_shortest(v, text)); };
    // The letter carries the sign, so a latitude of -33.5 gives 33.5° S; a zero of either sign
    // counts as N or E.
    return shortest(std::fabs(lat)) + (lat < 0.0 ? "° S, " : "° N, ") + shortest(std::fabs(lon)) +
           (lon < 0.0 ? "° W, " : "° E, ") + shortest(height) + " m";
}

void begin_svg(std::string& out, int width, int height, const std::string& title)
{
    const std::string w = std::to_string(width), h = std::to_string(height);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w +
           "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
           "\" font-family=\"sans-serif\" font-size=\"13\">\n"
           "<title>" + xml_text(title) + "</title>\n"
           "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n"
           "<text x=\"16\" y=\"26\" font-size=\"18\" font-weight=\"bold\">" + xml_text(title) +
           "</text>\n";
}

void end_svg(std::string& out) { out += "</svg>\n"; }
