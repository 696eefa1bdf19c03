/*
 * Draws ground tracks over a world map by appending SVG elements to one string. ground_track_svg
 * lays down the map rectangle, graticule, shores, tracks, observer and legend in that order, and
 * since SVG paints in document order, later elements cover earlier ones. map_x and map_y turn
 * degrees into px for the graticule, tracks and observer, while the shores use an integer grid of
 * their own and a transform. track_path holds the rules for gaps, repeated points and the 180 deg
 * meridian. A track's index ties its path, start dot and legend line to one colour.
 */
#include "svg_map.h"

#include <cmath>
#include <cstdlib>

#include "coastlines.h"
#include "svg_text.h"

namespace {

constexpr int k_map_width = 360 * k_map_scale;
constexpr int k_map_height = 180 * k_map_scale;
constexpr int k_legend_line = 20;

// Longitude 0 lands at 60 + 180 * 4 = 780 px. SVG's y grows downwards, so latitude is subtracted
// from 90 and the equator lies at 50 + 90 * 4 = 410 px.
double map_x(double lon) { return k_map_left + (lon + 180.0) * k_map_scale; }
double map_y(double lat) { return k_map_top + (90.0 - lat) * k_map_scale; }

// Takes the latitude first but writes x, from the longitude, first, as path data needs. No space
// goes before the command, since the letter itself ends the number before it.
void append_point(std::string& out, char command, double lat, double lon)
{
    out += command;
    append_coordinate(out, map_x(lon));
    out += ' ';
    append_coordinate(out, map_y(lat));
}

// The shores as one path in tenths of a degree from the map's corner,
// each point relative to the one before it: small integers keep the
// document small. The path's transform scales them to px.
void append_shores(std::string& out, const Coastlines& c)
{
    out += "<path id=\"coastlines\" fill=\"none\" stroke=\"#707070\" stroke-width=\"2\" "
           "stroke-linejoin=\"round\" transform=\"translate(" + std::to_string(k_map_left) + " " +
           std::to_string(k_map_top) + ") scale(" + std::to_string(k_map_scale / 10.0) + ")\" d=\"";
    // Not reset for each line: the points of all lines lie end to end in one array.
    std::size_t point = 0;
    for (std::size_t line = 0; line < c.line_count; ++line) {
        long x0 = 0, y0 = 0;
        for (std::int32_t k = 0; k < c.lengths[line]; ++k, ++point) {
            // 0.01 deg to 0.1 deg from the north-west corner.
            const long x = std::lround((c.points[2 * point] + 18000) / 10.0);
            // Latitude 4567 (45.67 deg) gives lround(443.3) = 443, which the transform puts at 50
            // + 443 * 0.4 = 227.2 px.
            const long y = std::lround((9000 - c.points[2 * point + 1]) / 10.0);
            if (k == 0) {
                out += 'M' + std::to_string(x) + ' ' + std::to_string(y) + 'l';
            } else if (x != x0 || y != y0) {
                // Differences of the rounded positions, not of the raw ones, so that rounding
                // errors do not add up along a shore.
                const std::string dx = std::to_string(x - x0), dy = std::to_string(y - y0);
                // A minus sign separates numbers by itself, so only a number without one needs a
                // space: the steps (3, -2) and (-1, 4) become "l3-2-1 4".
                if (out.back() != 'l' && dx[0] != '-') out += ' ';
                out += dx;
                if (dy[0] != '-') out += ' ';
                out += dy;
            }
            x0 = x;
            y0 = y;
        }
        // The line has one point, or all its points rounded onto the first. An l without numbers
        // is not valid path data, so a zero step completes it.
        if (out.back() == 'l') out += "0 0";
    }
    out += "\"/>\n";
}

void append_graticule(std::string& out)
{
    out += "<g id=\"graticule\" stroke=\"#c8c8c8\" stroke-width=\"1\" "
           "shape-rendering=\"crispEdges\">\n";
    // The lines at 180 deg either way are left to the map rectangle's border, as are the poles
    // below. Whole degrees times the integer scale are whole px, so the casts lose nothing.
    for (int lon = -150; lon <= 150; lon += 30)
        out += "<line x1=\"" + std::to_string(static_cast<int>(map_x(lon))) + "\" y1=\"" +
               std::to_string(k_map_top) + "\" x2=\"" +
               std::to_string(static_cast<int>(map_x(lon))) + "\" y2=\"" +
               std::to_string(k_map_top + k_map_height) + "\"/>\n";
    for (int lat = -60; lat <= 60; lat += 30)
        out += "<line x1=\"" + std::to_string(k_map_left) + "\" y1=\"" +
               std::to_string(static_cast<int>(map_y(lat))) + "\" x2=\"" +
               std::to_string(k_map_left + k_map_width) + "\" y2=\"" +
               std::to_string(static_cast<int>(map_y(lat))) + "\"/>\n";
    out += "</g>\n<g id=\"graticule-labels\" font-size=\"11\" fill=\"#505050\">\n";
    for (int lon = -180; lon <= 180; lon += 30)
        out += "<text x=\"" + std::to_string(static_cast<int>(map_x(lon))) + "\" y=\"" +
               std::to_string(k_map_top + k_map_height + 15) + "\" text-anchor=\"middle\">" +
               std::to_string(std::abs(lon)) +
               (lon < 0 ? "°W" : lon > 0 && lon < 180 ? "°E" : "°") +
               "</text>\n";
    // The 4 px added to y lower the text's baseline, so that the label sits about level with its
    // line.
    for (int lat = -90; lat <= 90; lat += 30)
        out += "<text x=\"" + std::to_string(k_map_left - 6) + "\" y=\"" +
               std::to_string(static_cast<int>(map_y(lat)) + 4) + "\" text-anchor=\"end\">" +
               std::to_string(std::abs(lat)) + (lat < 0 ? "°S" : lat > 0 ? "°N" : "°") +
               "</text>\n";
    out += "</g>\n";
}

// The track's path data ("" when it has no point). A point that falls on
// the one before it, to the 0.1 px written, is left out.
std::string track_path(const GroundTrack& t)
{
    std::string d, point, last;  // `last`: the point written last, without its command
    bool open = false;           // a line is under way from the point before
    bool drawn = false;          // the line under way has more than its first point
    double lat0 = 0.0, lon0 = 0.0;
    for (std::size_t k = 0; k < t.lat.size(); ++k) {
        const double lat = t.lat[k], lon = t.lon[k];
        if (!std::isfinite(lat) || !std::isfinite(lon)) {
            // The line never left its first point. With the round caps set on the tracks group a
            // zero-length h0 shows as a dot, where a bare M would draw nothing.
            if (open && !drawn) d += "h0";
            open = false;
            continue;
        }
        point.clear();
        if (!open) {
            append_point(point, 'M', lat, lon);
            open = true;
            drawn = false;
        } else if (std::fabs(lon - lon0) > 180.0) {
            // Across the 180 deg meridian, the shorter way: to the edge,
            // then on from the other one.
            const double edge = lon0 > 0.0 ? 180.0 : -180.0;
            // From latitude 10, longitude 170 to latitude 20, longitude -170: edge is 180,
            // unwrapped is -170 + 360 = 190 and cross is 10 + 10 * 10 / 20 = 15. The line leaves
            // the map at (15, 180) and resumes at (15, -180).
            const double unwrapped = lon + 2.0 * edge;
            const double cross = lat0 + (lat - lat0) * (edge - lon0) / (unwrapped - lon0);
            // The two edge points go straight into d, ahead of the point itself, which waits in
            // `point` and is appended below.
            append_point(d, 'L', cross, edge);
            append_point(d, 'M', cross, -edge);
            append_point(point, 'L', lat, lon);
            drawn = true;
        } else {
            append_point(point, 'L', lat, lon);
            // Compares the written text past the command letter, so points count as the same once
            // they round alike. drawn then keeps its value, and a track that stands still ends as
            // a dot.
            if (point.compare(1, std::string::npos, last) == 0) point.clear();
            else drawn = true;
        }
        if (!point.empty()) {
            d += point;
            last = point.substr(1);
        }
        // Updated even when the point was left out, so that the next crossing test and
        // interpolation start from the true position and not from the last one written.
        lat0 = lat;
        lon0 = lon;
    }
    if (open && !drawn) d += "h0";
    return d;
}

// cx and cy of the track's first ground point.
std::string start_position(const GroundTrack& t)
{
    // Skips the same points as track_path, so the dot sits on the path's first M. The empty result
    // comes only for a track whose path is empty too, and the caller passes over such a track
    // before asking.
    for (std::size_t k = 0; k < t.lat.size(); ++k) {
        if (!std::isfinite(t.lat[k]) || !std::isfinite(t.lon[k])) continue;
        std::string out = "cx=\"";
        append_coordinate(out, map_x(t.lon[k]));
        out += "\" cy=\"";
        append_coordinate(out, map_y(t.lat[k]));
        return out + "\"";
    }
    return "";
}

// The first and last instants with a ground point; false when none has.
bool span(const GroundTrack& t, UtcInstant& first, UtcInstant& last)
{
    // Needs times to be as long as lat. With no ground point, first and last are left untouched,
    // so the result has to be tested before they are read.
    bool any = false;
    for (std::size_t k = 0; k < t.lat.size(); ++k) {
        if (!std::isfinite(t.lat[k]) || !std::isfinite(t.lon[k])) continue;
        if (!any) first = t.times[k];
        last = t.times[k];
        any = true;
    }
    return any;
}

}  // namespace

const char* track_colour(std::size_t k)
{
    static const char* const colours[] = {"#d62728", "#1f5fd6", "#1a9e1a", "#ff8c00", "#9b30d9",
                                          "#8c564b", "#e0379e", "#00a5b8", "#a6a600", "#002a80"};
    // Track 10 has the colour of track 0 again.
    return colours[k % 10];
}

std::string ground_track_svg(const std::vector<GroundTrack>& tracks,
                             const std::string& subtitle, const double* observer)
{
    const Coastlines& shores = coastlines();
    const int legend_top = k_map_top + k_map_height + 40;
    const int width = k_map_left + k_map_width + 40;
    // A legend line per track and room for two more, which the note uses: three tracks give 810 +
    // 20 * 5 + 10 = 920 px.
    const int height = legend_top + k_legend_line * static_cast<int>(tracks.size() + 2) + 10;
    std::string out;
    begin_svg(out, width, height, "Ground tracks");
    out += "<text x=\"" + std::to_string(k_map_left) + "\" y=\"44\" fill=\"#404040\">" +
           xml_text(subtitle) + "</text>\n";
    out += "<rect id=\"map\" x=\"" + std::to_string(k_map_left) + "\" y=\"" +
           std::to_string(k_map_top) + "\" width=\"" + std::to_string(k_map_width) +
           "\" height=\"" + std::to_string(k_map_height) +
           "\" fill=\"#f2f6fa\" stroke=\"#404040\" stroke-width=\"1\"/>\n";
    append_graticule(out);
    if (shores.line_count > 0) append_shores(out, shores);
    out += "<g id=\"tracks\" fill=\"none\" stroke-width=\"2\" stroke-linejoin=\"round\" "
           "stroke-linecap=\"round\">\n";
    for (std::size_t k = 0; k < tracks.size(); ++k) {
        const std::string d = track_path(tracks[k]);
        // A track without a ground point gets neither path nor dot but keeps its index, so ids and
        // colours still match the legend, which lists it all the same.
        if (d.empty()) continue;
        out += "<path id=\"track-" + std::to_string(k) + "\" stroke=\"" + track_colour(k) +
               "\" d=\"" + d + "\"/>\n";
        // The first point, so that a track that hardly moves shows too.
        out += "<circle id=\"track-" + std::to_string(k) + "-start\" fill=\"" + track_colour(k) +
               "\" stroke=\"none\" r=\"4\" " + start_position(tracks[k]) + "/>\n";

    }
    out += "</g>\n";
    if (observer != nullptr) {
        std::string cross;
        // The M puts the pen on the observer. The relative moves appended next go from there to
        // (-6, -6), (6, 6), (6, -6) and (-6, 6), which draws the two diagonals of a 12 px square.
        append_point(cross, 'M', observer[0], observer[1]);
        out += "<path id=\"observer\" stroke=\"#000000\" stroke-width=\"2\" d=\"" + cross +
               "m-6 -6l12 12m0 -12l-12 12\"/>\n";
    }

    // The legend: a line per track, then what the map shows.
    out += "<g id=\"legend\">\n";
    int y = legend_top;
    for (std::size_t k = 0; k < tracks.size(); ++k, y += k_legend_line) {
        const GroundTrack& t = tracks[k];
        UtcInstant first, last;
        std::string when = span(t, first, last)
                               ? format_iso_datetime(first) + " to " + format_iso_datetime(last)
                               : "no point with a ground point";
        out += "<line x1=\"" + std::to_string(k_map_left) + "\" y1=\"" + std::to_string(y - 4) +
               "\" x2=\"" + std::to_string(k_map_left + 30) + "\" y2=\"" + std::to_string(y - 4) +
               "\" stroke=\"" + track_colour(k) + "\" stroke-width=\"3\"/>\n<text x=\"" +
               std::to_string(k_map_left + 40) + "\" y=\"" + std::to_string(y) + "\">" +
               std::to_string(t.catalog) + (t.name.empty() ? "" : " " + xml_text(t.name)) +
               ": " + when + "</text>\n";
    }
    // Tests line_count as the drawing above does, so the note credits a coastline source only when
    // shores are on the map.
    const std::string note =
        std::string("Equirectangular map, graticule every 30°; ground points on WGS-84") +
        "; a dot marks each track's first point" +
        (observer != nullptr ? ", the cross the observer" : "") + ". " +
        (shores.line_count > 0 ? "Coastlines: " + std::string(shores.source) + "."
                               : "No coastlines: this build found no coastline data "
                                 "(graticule only).");
    out += "<text id=\"note\" x=\"" + std::to_string(k_map_left) + "\" y=\"" +
           std::to_string(y + 6) + "\" fill=\"#404040\">" + xml_text(note) + "</text>\n</g>\n";
    end_svg(out);
    return out;
}
