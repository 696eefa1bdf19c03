/*
 * Builds the text of an SVG document in a string the caller owns. Nothing is kept between calls,
 * so the caller sets the order: begin_svg first, the drawing next, end_svg last. begin_svg passes
 * the title through xml_text, which walks the bytes with valid_sequence and escapes or replaces
 * what it finds.
 */
#include "svg_text.h"

#include <cmath>
#include <cstdio>

#include "row_format.h"

namespace {

const char* const k_replacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the UTF-8 sequence of a code point allowed in XML that
// starts at s[k], or 0 when none does.
std::size_t valid_sequence(const std::string& s, std::size_t k)
{
    const unsigned char b0 = static_cast<unsigned char>(s[k]);
    std::size_t length = 0;
    unsigned long cp = 0;
    if (b0 < 0x80) return (b0 < 0x20 || b0 == 0x7f) ? 0 : 1;
    if (b0 >= 0xc2 && b0 <= 0xdf) length = 2, cp = b0 & 0x1f;
    else if (b0 >= 0xe0 && b0 <= 0xef) length = 3, cp = b0 & 0x0f;
    else if (b0 >= 0xf0 && b0 <= 0xf4) length = 4, cp = b0 & 0x07;
    else return 0;
    // Tested before the loop, so that a sequence cut off by the end of the string is refused
    // without reading past it.
    if (k + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char b = static_cast<unsigned char>(s[k + i]);
        if ((b & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3f);
    }
    // Smallest code point for each length, indexed by length: E0 80 80 decodes to 0, below 0x800,
    // and is refused as overlong; F4 90 80 80 decodes to 0x110000 and is too large.
    const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[length] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    if (cp <= 0x9f || cp == 0xfffe || cp == 0xffff) return 0;  // C1 controls, non-characters
    return length;
}

}  // namespace

std::string xml_text(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t k = 0; k < bytes.size();) {
        const std::size_t n = valid_sequence(bytes, k);
        if (n == 0) {
            out += k_replacement;
            // Moves on by one byte only, so a good character after a broken sequence survives: E2
            // 82 41 gives two U+FFFD and then "A".
            ++k;
            continue;
        }
        switch (bytes[k]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out.append(bytes, k, n);
        }
        k += n;
    }
    return out;
}

void append_coordinate(std::string& out, double value)
{
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%.1f", value);
    // Tests the rounded text, not the value, because -0.04 also prints as "-0.0".
    if (n == 4 && text[0] == '-' && text[1] == '0' && text[3] == '0') {
        out += "0.0";
        return;
    }
    out.append(text, static_cast<std::size_t>(n));
}

std::string place_text(double lat, double lon, double height)
{
    char text[k_number_text_size];
    // Copies out of the shared buffer at once, so the three numbers below cannot overwrite each
    // other.
    auto shortest = [&](double v) { return std::string(text, write_shortest(v, text)); };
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
