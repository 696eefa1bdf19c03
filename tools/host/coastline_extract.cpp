// coastline_extract: a program of the build, not of the library. It reads
// the shorelines of a binned GSHHG file (netCDF, as Debian's gmt-gshhg-low
// installs it), keeps the lines between land and sea, simplifies them and
// writes them as a C++ fragment that coastlines.cpp includes.
//
//   coastline_extract IN.nc OUT.inc TOLERANCE_DEG
//
// The binned form cuts the Earth into square bins; a bin holds segments of
// the shore polygons clipped to it, each with its points relative to the
// bin's south-west corner in 1/65535 of the bin's side. A segment is
// either a closed polygon inside the bin or an open line from one side of
// the bin to another, so that drawing every segment as a line draws the
// shores and nothing along the bins' sides.
#include <netcdf.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Point {
    double lon, lat;  // degrees, lon in [-180, 180]
};

// Reads the whole variable `name` as ints (netCDF converts the stored type).
bool read_ints(int file, const char* name, std::vector<int>& out)
{
    int var = 0, dims[NC_MAX_VAR_DIMS], ndims = 0;
    if (nc_inq_varid(file, name, &var) != NC_NOERR ||
        nc_inq_var(file, var, nullptr, nullptr, &ndims, dims, nullptr) != NC_NOERR)
        return false;
    std::size_t size = 1;
    for (int d = 0; d < ndims; ++d) {
        std::size_t n = 0;
        if (nc_inq_dimlen(file, dims[d], &n) != NC_NOERR) return false;
        size *= n;
    }
    out.resize(size);
    return nc_get_var_int(file, var, out.data()) == NC_NOERR;
}

// Distance of p from the line through a and b, in degrees on the map's plane.
double offset(const Point& p, const Point& a, const Point& b)
{
    const double dx = b.lon - a.lon, dy = b.lat - a.lat;
    const double length = std::hypot(dx, dy);
    if (length == 0.0) return std::hypot(p.lon - a.lon, p.lat - a.lat);
    return std::fabs(dx * (p.lat - a.lat) - dy * (p.lon - a.lon)) / length;
}

// Douglas-Peucker: marks in `keep` the points of line[first..last] that
// stay so that no dropped point lies farther than `tolerance` from the
// simplified line.
void simplify(const std::vector<Point>& line, std::size_t first, std::size_t last,
              double tolerance, std::vector<bool>& keep)
{
    if (last <= first + 1) return;
    std::size_t worst = first;
    double worst_offset = -1.0;
    for (std::size_t k = first + 1; k < last; ++k) {
        const double d = offset(line[k], line[first], line[last]);
        if (d > worst_offset) {
            worst_offset = d;
            worst = k;
        }
    }
    if (worst_offset <= tolerance) return;
    keep[worst] = true;
    simplify(line, first, worst, tolerance, keep);
    simplify(line, worst, last, tolerance, keep);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: coastline_extract IN.nc OUT.inc TOLERANCE_DEG\n");
        return 2;
    }
    const double tolerance = std::atof(argv[3]);
    int file = 0;
    if (nc_open(argv[1], NC_NOWRITE, &file) != NC_NOERR) {
        std::fprintf(stderr, "coastline_extract: %s: cannot be read as netCDF\n", argv[1]);
        return 1;
    }
    std::vector<int> bin_minutes, bins_across, first_segment, segments_in_bin, segment_info,
        first_point, dlon, dlat;
    char version[64] = "";
    nc_get_att_text(file, NC_GLOBAL, "version", version);
    if (!read_ints(file, "Bin_size_in_minutes", bin_minutes) ||
        !read_ints(file, "N_bins_in_360_longitude_range", bins_across) ||
        !read_ints(file, "Id_of_first_segment_in_a_bin", first_segment) ||
        !read_ints(file, "N_segments_in_a_bin", segments_in_bin) ||
        !read_ints(file, "Embedded_npts_levels_exit_entry_for_a_segment", segment_info) ||
        !read_ints(file, "Id_of_first_point_in_a_segment", first_point) ||
        !read_ints(file, "Relative_longitude_from_SW_corner_of_bin", dlon) ||
        !read_ints(file, "Relative_latitude_from_SW_corner_of_bin", dlat)) {
        std::fprintf(stderr, "coastline_extract: %s: not a binned GSHHG file\n", argv[1]);
        return 1;
    }
    nc_close(file);

    const double side = bin_minutes[0] / 60.0;  // degrees
    const int across = bins_across[0];
    std::vector<std::vector<Point>> lines;
    std::size_t points_read = 0;
    for (std::size_t bin = 0; bin < first_segment.size(); ++bin) {
        // Bins run west to east from 0 deg, in rows from the north.
        const double west = static_cast<double>(bin % across) * side;
        const double south = 90.0 - static_cast<double>(bin / across + 1) * side;
        const double shift = west >= 180.0 ? -360.0 : 0.0;
        for (int s = first_segment[bin]; s < first_segment[bin] + segments_in_bin[bin]; ++s) {
            // Points, level, and the bin sides of entry and exit (4: none).
            const int info = segment_info[s];
            const int count = info >> 9, level = (info >> 6) & 7;
            const bool closed = ((info >> 3) & 7) == 4 && (info & 7) == 4;
            if (level != 1) continue;  // land against sea only
            std::vector<Point> line;
            for (int k = 0; k < count; ++k) {
                const int p = first_point[s] + k;
                const double u = static_cast<std::uint16_t>(dlon[p]) / 65535.0;
                const double v = static_cast<std::uint16_t>(dlat[p]) / 65535.0;
                line.push_back({west + u * side + shift, south + v * side});
            }
            points_read += line.size();
            if (closed && !line.empty()) line.push_back(line.front());
            std::vector<bool> keep(line.size(), false);
            if (line.empty()) continue;
            keep.front() = keep.back() = true;
            simplify(line, 0, line.size() - 1, tolerance, keep);
            std::vector<Point> kept;
            for (std::size_t k = 0; k < line.size(); ++k)
                if (keep[k]) kept.push_back(line[k]);
            // An island that simplifies to a sliver is left out.
            if (kept.size() < (closed ? 4u : 2u)) continue;
            lines.push_back(kept);
        }
    }

    std::FILE* out = std::fopen(argv[2], "w");
    if (out == nullptr) {
        std::fprintf(stderr, "coastline_extract: %s: cannot be written\n", argv[2]);
        return 1;
    }
    std::size_t points = 0;
    for (const auto& line : lines) points += line.size();
    std::fprintf(out,
                 "// Made by coastline_extract from %s (%zu points read), at build time.\n"
                 "constexpr const char k_coastline_source[] =\n"
                 "    \"GSHHG %s shorelines, simplified to %g deg\";\n"
                 "constexpr std::size_t k_coastline_line_count = %zu;\n"
                 "constexpr std::int32_t k_coastline_lengths[] = {",
                 argv[1], points_read, version, tolerance, lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k)
        std::fprintf(out, "%s%zu,", k % 20 == 0 ? "\n    " : " ", lines[k].size());
    std::fprintf(out, "};\nconstexpr std::int16_t k_coastline_points[] = {");
    std::size_t n = 0;
    for (const auto& line : lines)
        for (const Point& p : line)
            std::fprintf(out, "%s%ld, %ld,", n++ % 8 == 0 ? "\n    " : " ",
                         std::lround(p.lon * 100.0), std::lround(p.lat * 100.0));
    std::fprintf(out, "};\n");
    if (std::fclose(out) != 0) {
        std::fprintf(stderr, "coastline_extract: %s: cannot be written\n", argv[2]);
        return 1;
    }
    std::printf("coastline_extract: %zu lines, %zu points\n", lines.size(), points);
    return 0;
}
