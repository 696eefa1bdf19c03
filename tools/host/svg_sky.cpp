/*
 * Draws a polar sky chart for each pass, laid out in a grid within one SVG document. sky_chart_svg
 * sizes the grid, writes the shared legend and calls append_chart per pass, which sets up a Chart
 * for its cell and draws frame, path, marks and captions. Chart holds the one mapping from azimuth
 * and elevation to px, so all of these stay aligned. It works in degrees: the sampled path is used
 * as it comes, while the angles in Pass are converted from radians first.
 */
#include "svg_sky.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "angles.h"
#include "svg_text.h"

namespace {

// Used by both the charts and the legend, so a change here keeps the two in step.
const char* const k_path_colour = "#ff8c00";
const char* const k_rise_colour = "#1a9e1a";
const char* const k_culmination_colour = "#d62728";
const char* const k_set_colour = "#1f5fd6";

// A chart's centre and scale.
struct Chart {
    double cx = 0.0, cy = 0.0;
    double rim_el = 0.0;  // degrees at the rim

    // Linear in elevation, from 0 at the zenith to k_sky_radius at rim_el: with the rim at -10,
    // elevation 0 lies at 90 / 100 of the radius. rim_el must stay below 90 to avoid a zero
    // divisor; append_chart keeps it at 0 or less.
    double radius(double el) const { return k_sky_radius * (90.0 - el) / (90.0 - rim_el); }
    // The point of azimuth az and elevation el, degrees.
    void at(double az, double el, double& x, double& y) const
    {
        // Azimuth runs clockwise from the top, hence sine for x and a subtracted cosine for y,
        // which grows downwards. Azimuth 90 lands at cx + r, level with the centre.
        const double r = radius(el), a = radians(az);
        x = cx + r * std::sin(a);
        y = cy - r * std::cos(a);
    }
};

// `format` must take exactly one double. A result longer than 63 characters is cut to fit the
// buffer.
std::string number(double value, const char* format)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string px(double v)
{
    std::string s;
    append_coordinate(s, v);
    return s;
}

void append_frame(std::string& out, const Chart& c, double min_elevation)
{
    out += "<g fill=\"none\" stroke=\"#c8c8c8\" stroke-width=\"1\">\n";
    for (int az = 0; az < 360; az += 30) {
        double x = 0.0, y = 0.0;
        c.at(az, c.rim_el, x, y);
        out += "<line x1=\"" + px(c.cx) + "\" y1=\"" + px(c.cy) + "\" x2=\"" + px(x) +
               "\" y2=\"" + px(y) + "\"/>\n";
    }
    // Circles at 30 and 60 only. The horizon gets one of its own below when the rim lies lower;
    // otherwise it is the rim.
    for (int el = 30; el < 90; el += 30)
        out += "<circle cx=\"" + px(c.cx) + "\" cy=\"" + px(c.cy) + "\" r=\"" +
               px(c.radius(el)) + "\"/>\n";
    if (c.rim_el < 0.0)
        out += "<circle cx=\"" + px(c.cx) + "\" cy=\"" + px(c.cy) + "\" r=\"" + px(c.radius(0)) +
               "\" stroke=\"#808080\"/>\n";
    // Not needed at 0 or below, where the rim itself stands at the minimum elevation.
    if (min_elevation > 0.0)
        out += "<circle cx=\"" + px(c.cx) + "\" cy=\"" + px(c.cy) + "\" r=\"" +
               px(c.radius(min_elevation)) + "\" stroke=\"#808080\" stroke-dasharray=\"4 3\"/>\n";
    out += "</g>\n<circle class=\"rim\" cx=\"" + px(c.cx) + "\" cy=\"" + px(c.cy) + "\" r=\"" +
           std::to_string(k_sky_radius) + "\" data-elevation=\"" + number(c.rim_el, "%g") +
           "\" fill=\"none\" stroke=\"#404040\" stroke-width=\"1\"/>\n";
    // Compass points outside the rim, elevations along the north spoke.
    const char* const names[] = {"N", "E", "S", "W"};
    for (int k = 0; k < 4; ++k) {
        double x = 0.0, y = 0.0;
        c.at(90.0 * k, c.rim_el, x, y);
        // A unit step outwards from the rim: north gives (0, -1), east (1, 0). The 5 px added to y
        // below lower the baseline, so that the letter is roughly centred on its point.
        const double dx = (k == 1) - (k == 3), dy = (k == 2) - (k == 0);
        out += "<text x=\"" + px(x + 12 * dx) + "\" y=\"" + px(y + 12 * dy + 5) +
               "\" text-anchor=\"middle\" font-weight=\"bold\">" + names[k] + "</text>\n";
    }
    for (int el = 0; el < 90; el += 30) {
        double x = 0.0, y = 0.0;
        c.at(0.0, el, x, y);
        out += "<text x=\"" + px(x + 3) + "\" y=\"" + px(y + 12) +
               "\" font-size=\"10\" fill=\"#707070\">" + std::to_string(el) + "°</text>\n";
    }
}

// The sampled path as path data, broken where a sample has no state.
std::string sky_path(const Chart& c, const PassSky& sky)
{
    std::string d;
    bool open = false;
    for (std::size_t k = 0; k < sky.az.size(); ++k) {
        if (!std::isfinite(sky.az[k]) || !std::isfinite(sky.el[k])) {
            open = false;
            continue;
        }
        // A path through north needs no break: azimuths 359 and 1 are neighbours on the chart,
        // unlike longitudes on either side of a flat map's edge.
        double x = 0.0, y = 0.0;
        c.at(sky.az[k], sky.el[k], x, y);
        d += open ? 'L' : 'M';
        d += px(x) + " " + px(y);
        open = true;
    }
    return d;
}

void append_chart(std::string& out, const SkyChartPass& p, std::size_t index,
                  double min_elevation)
{
    // Cells fill row by row from the left, so index k_sky_columns starts the second row.
    const int left = static_cast<int>(index % k_sky_columns) * k_sky_cell_width;
    const int top = k_sky_top + static_cast<int>(index / k_sky_columns) * k_sky_cell_height;
    Chart c;
    c.cx = left + k_sky_centre_dx;
    c.cy = top + k_sky_centre_dy;
    // A negative minimum moves the rim below the horizon, so that the rise and set marks still
    // fall on the disc. sky_chart_svg prints the same expression in its legend; change both
    // together.
    c.rim_el = std::min(0.0, min_elevation);
    const std::string id = "pass-" + std::to_string(index);
    out += "<g id=\"" + id + "\">\n<text x=\"" + std::to_string(left + 20) + "\" y=\"" +
           std::to_string(top + 24) + "\" font-weight=\"bold\">" + std::to_string(p.catalog) +
           (p.name.empty() ? "" : " " + xml_text(p.name)) + "</text>\n";
    append_frame(out, c, min_elevation);
    const std::string d = sky_path(c, p.sky);
    if (!d.empty())
        out += "<path fill=\"none\" stroke=\"" + std::string(k_path_colour) +
               "\" stroke-width=\"2\" stroke-linejoin=\"round\" d=\"" + d + "\"/>\n";

    // The marks, culmination last (on top), and a caption line each.
    const Pass& pass = p.pass;
    const double culmination_el = degrees(pass.culmination_el);
    std::vector<std::string> captions;
    double x = 0.0, y = 0.0;
    // A pass has a rise only if it begins by crossing the minimum elevation, which is why the mark
    // goes at min_elevation. Otherwise the caption says so and no mark is drawn. The set mark
    // follows the same rule.
    if (pass.begins == PassEdge::crossing) {
        c.at(degrees_0_360(pass.rise_az), min_elevation, x, y);
        out += "<circle id=\"" + id + "-rise\" cx=\"" + px(x) + "\" cy=\"" + px(y) +
               "\" r=\"5\" fill=\"none\" stroke=\"" + k_rise_colour + "\" stroke-width=\"2.5\"/>\n";
        captions.push_back("rise " + format_iso_datetime(pass.rise) + ", az " +
                           number(degrees_0_360(pass.rise_az), "%.1f") + "°");
    } else {
        captions.push_back("under way at the start, no rise");
    }
    if (pass.ends == PassEdge::crossing) {
        c.at(degrees_0_360(pass.set_az), min_elevation, x, y);
        out += "<rect id=\"" + id + "-set\" x=\"" + px(x - 4.5) + "\" y=\"" + px(y - 4.5) +
               "\" width=\"9\" height=\"9\" fill=\"none\" stroke=\"" + k_set_colour +
               "\" stroke-width=\"2.5\"/>\n";
    }
    // Already in degrees, unlike pass.rise_az. When it is not finite the mark has no place and is
    // dropped, while the caption keeps the time and elevation and leaves out the azimuth.
    if (std::isfinite(p.sky.culmination_az)) {
        c.at(p.sky.culmination_az, culmination_el, x, y);
        out += "<circle id=\"" + id + "-culmination\" cx=\"" + px(x) + "\" cy=\"" + px(y) +
               "\" r=\"5\" fill=\"" + k_culmination_colour + "\"/>\n";
    }
    captions.push_back("culmination " + format_iso_datetime(pass.culmination) + ", el " +
                       number(culmination_el, "%.1f") + "°" +
                       (std::isfinite(p.sky.culmination_az)
                            ? ", az " + number(p.sky.culmination_az, "%.1f") + "°"
                            : ""));
    // Added after the culmination's caption to keep the text in order of time, though the set mark
    // was drawn before the culmination's.
    captions.push_back(pass.ends == PassEdge::crossing ? "set " + format_iso_datetime(pass.set) + ", az " +
                                          number(degrees_0_360(pass.set_az), "%.1f") + "°"
                                    : "under way at the stop, no set");
    // Each pass has three captions, with baselines 34, 51 and 68 px below the rim's lowest point;
    // k_sky_cell_height has to leave room for them.
    int line = top + k_sky_centre_dy + k_sky_radius + 34;
    for (const std::string& text : captions) {
        out += "<text x=\"" + std::to_string(left + 20) + "\" y=\"" + std::to_string(line) +
               "\" font-size=\"12\">" + xml_text(text) + "</text>\n";
        line += 17;
    }
    out += "</g>\n";
}

}  // namespace

std::string sky_chart_svg(const std::vector<SkyChartPass>& passes, const std::string& subtitle,
                          double min_elevation)
{
    // Division rounded up, so one pass beyond a full row opens another. With no passes the
    // quotient is 0, and the maximum keeps one row for the message written below.
    const int rows = std::max<int>(1, (static_cast<int>(passes.size()) + k_sky_columns - 1) /
                                          k_sky_columns);
    const int width = k_sky_columns * k_sky_cell_width;
    const int height = k_sky_top + rows * k_sky_cell_height;
    std::string out;
    begin_svg(out, width, height, "Passes");
    out += "<text x=\"16\" y=\"44\" fill=\"#404040\">" + xml_text(subtitle) + "</text>\n";
    // The legend of the marks and of the chart's orientation.
    out += "<g id=\"legend\" font-size=\"12\">\n"
           "<circle cx=\"24\" cy=\"62\" r=\"5\" fill=\"none\" stroke=\"" +
           std::string(k_rise_colour) +
           "\" stroke-width=\"2.5\"/><text x=\"34\" y=\"66\">rise</text>\n"
           "<circle cx=\"84\" cy=\"62\" r=\"5\" fill=\"" + k_culmination_colour +
           "\"/><text x=\"94\" y=\"66\">culmination</text>\n"
           "<rect x=\"179.5\" y=\"57.5\" width=\"9\" height=\"9\" fill=\"none\" stroke=\"" +
           k_set_colour + "\" stroke-width=\"2.5\"/><text x=\"194\" y=\"66\">set</text>\n"
           "<line x1=\"230\" y1=\"62\" x2=\"254\" y2=\"62\" stroke=\"" + k_path_colour +
           "\" stroke-width=\"2\"/><text x=\"260\" y=\"66\">path</text>\n"
           "<text x=\"16\" y=\"86\" fill=\"#404040\">North up, east right: azimuth clockwise "
           "from north as on a compass card; elevation from the rim (" +
           number(std::min(0.0, min_elevation), "%g") +
           "°) to the zenith at the centre; geometric directions, no refraction.</text>\n</g>\n";
    if (passes.empty())
        out += "<text x=\"16\" y=\"" + std::to_string(k_sky_top + 30) +
               "\">No pass in the window.</text>\n";
    for (std::size_t k = 0; k < passes.size(); ++k) append_chart(out, passes[k], k, min_elevation);
    end_svg(out);
    return out;
}
