// Compares what orv-tle wrote on Linux with what orv-tle.exe wrote on
// Windows for the same run, cell by cell, to the tolerances of
// docs/agreement.md:
//
//   orv_compare_outputs LINUX.csv WINDOWS.csv     rows (states, geodetic,
//                                                 look angles) or passes
//   orv_compare_outputs LINUX.oem WINDOWS.oem     orbit ephemeris messages
//
// Text cells (names, statuses, UTC of the rows) must be equal; numbers may
// differ by their column's tolerance; pass times are compared as instants.
// Prints the largest difference of every numeric column and exits 1 on any
// disagreement. Line ends may be LF or CR LF.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The limit is absolute and inclusive, so a difference equal to it still agrees. The unit is only
// printed.
struct Tolerance {
    const char* column;
    double limit;
    const char* unit;
};

// Tolerances per column (CSV) or per field of an ephemeris data line.
const Tolerance k_tolerances[] = {
    {"x", 1e-6, "m"}, {"y", 1e-6, "m"}, {"z", 1e-6, "m"},
    {"vx", 1e-9, "m/s"}, {"vy", 1e-9, "m/s"}, {"vz", 1e-9, "m/s"},
    {"a", 1e-6, "m"}, {"e", 1e-10, ""}, {"i", 1e-12, "rad"},
    {"argp", 1e-8, "rad"}, {"raan", 1e-12, "rad"}, {"m", 1e-8, "rad"},
    {"lat", 1e-11, "deg"}, {"lon", 1e-11, "deg"}, {"height", 1e-6, "m"},
    {"az", 1e-9, "deg"}, {"el", 1e-10, "deg"}, {"range", 1e-6, "m"}, {"range_rate", 1e-9, "m/s"},
    {"rise", 1e-3, "s"}, {"culmination", 0.1, "s"}, {"set", 1e-3, "s"},
    {"rise_az", 1e-6, "deg"}, {"culmination_el", 1e-6, "deg"}, {"set_az", 1e-6, "deg"},
    {"oem_x", 1e-9, "km"}, {"oem_y", 1e-9, "km"}, {"oem_z", 1e-9, "km"},
    {"oem_vx", 1e-12, "km/s"}, {"oem_vy", 1e-12, "km/s"}, {"oem_vz", 1e-12, "km/s"},
};
// These columns are parsed by instant instead of number. Each also needs a row in k_tolerances, or
// compare_cell would treat its times as plain text.
const char* const k_pass_times[] = {"rise", "culmination", "set"};

// A null result means the column has no tolerance, and compare_cell then requires equal text.
const Tolerance* tolerance_of(const std::string& column)
{
    for (const Tolerance& t : k_tolerances)
        if (column == t.column) return &t;
    return nullptr;
}

std::vector<std::string> read_lines(const char* path)
{
    // Binary mode keeps line ends as they are in the file on either platform, so the CR is removed
    // by the loop below and not by the stream.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "orv_compare_outputs: cannot read %s\n", path);
        std::exit(2);
    }
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> split(const std::string& line, char separator)
{
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    // Blank-separated lines lose their alignment here: runs of blanks count as one and give no
    // empty cells. With another separator, empty cells are kept, because the position of a cell
    // decides its column.
    if (separator == ' ') {
        while (in >> cell) cells.push_back(cell);
    } else {
        while (std::getline(in, cell, separator)) cells.push_back(cell);
        // getline gives no cell after a final separator. For "a,b," the loop yields two cells, and
        // this adds the empty third so that the count matches the header's.
        if (!line.empty() && line.back() == separator) cells.push_back("");
    }
    return cells;
}

// True only if strtod consumes the whole text, so "12x" stays text. "nan" does parse, which is why
// compare_cell tests for it separately.
bool number(const std::string& text, double& value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return *end == '\0';
}

// Seconds since 1970 of "YYYY-MM-DDThh:mm:ss.sssZ".
bool instant(const std::string& text, double& seconds)
{
    int y, mo, d, h, mi;
    double s;
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%lfZ", &y, &mo, &d, &h, &mi, &s) != 6) return false;
    // Years are counted from March, which puts the leap day at the end of a year. For 1970-01-01,
    // y becomes 1969, era 4, yoe 369, doy 306 and doe 135080, so days is 584388 + 135080 - 719468
    // = 0.
    y -= mo <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days = era * 146097 + doe - 719468;
    seconds = days * 86400.0 + h * 3600.0 + mi * 60.0 + s;
    return true;
}

// The position stays empty while every difference of the column is zero, and main then prints "-".
struct Largest {
    double difference = 0.0;
    std::string where;
    long compared = 0;
};

int failures = 0;
std::map<std::string, Largest> largest;

void fail(const std::string& what)
{
    // Every disagreement is counted for the exit code, but only the first 20 are printed.
    if (++failures <= 20) std::fprintf(stderr, "DISAGREE: %s\n", what.c_str());
}

void compare_cell(const std::string& column, const std::string& a, const std::string& b,
                  const std::string& where)
{
    const Tolerance* t = tolerance_of(column);
    double x, y;
    bool is_time = false;
    for (const char* p : k_pass_times) is_time = is_time || column == p;
    // Both cells must parse. Otherwise x or y may be unset, and the test below reads them only
    // when numeric is true.
    const bool numeric = t != nullptr && (is_time ? instant(a, x) && instant(b, y)
                                                  : number(a, x) && number(b, y));
    if (!numeric || std::isnan(x) || std::isnan(y)) {
        // Text and NaN agree only when spelled alike: "nan" against "nan" passes, "nan" against
        // "1.0" fails. These cells do not enter the column's statistics.
        if (a != b) fail(where + " " + column + ": '" + a + "' and '" + b + "'");
        return;
    }
    const double d = std::fabs(x - y);
    Largest& l = largest[column];
    ++l.compared;
    if (d > l.difference) {
        l.difference = d;
        l.where = where;
    }
    // Written as a negation so that a NaN difference, such as infinity minus infinity, also fails.
    if (!(d <= t->limit)) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", t->limit);
        fail(where + " " + column + ": " + a + " and " + b + " differ by more than " + limit + " " +
             t->unit);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: orv_compare_outputs LINUX WINDOWS\n");
        return 2;
    }
    const std::vector<std::string> linux_lines = read_lines(argv[1]);
    const std::vector<std::string> windows_lines = read_lines(argv[2]);
    // Lines are paired by index, so equal counts are required before the loop. Two empty files are
    // a disagreement too, since nothing would have been compared.
    if (linux_lines.size() != windows_lines.size() || linux_lines.empty()) {
        std::fprintf(stderr, "DISAGREE: %zu lines and %zu lines\n", linux_lines.size(),
                     windows_lines.size());
        return 1;
    }
    const bool csv = linux_lines[0].rfind("catalog,", 0) == 0;
    std::vector<std::string> header;
    if (csv) header = split(linux_lines[0], ',');
    const char* const oem_fields[] = {"epoch", "oem_x", "oem_y", "oem_z", "oem_vx", "oem_vy", "oem_vz"};
    for (std::size_t n = 0; n < linux_lines.size(); ++n) {
        const std::string& a = linux_lines[n];
        const std::string& b = windows_lines[n];
        const std::string where = std::string("line ") + std::to_string(n + 1);
        if (csv) {
            const std::vector<std::string> ca = split(a, ','), cb = split(b, ',');
            if (ca.size() != header.size() || cb.size() != header.size()) {
                fail(where + ": not " + std::to_string(header.size()) + " cells");
                continue;
            }
            for (std::size_t k = 0; k < header.size(); ++k)
                compare_cell(header[k], ca[k], cb[k], where + " (" + ca[0] + " " + ca[2] + ")");
        } else if (a.rfind("CREATION_DATE", 0) == 0 && b.rfind("CREATION_DATE", 0) == 0) {
            continue;  // the time of each run
        } else {
            const std::vector<std::string> ca = split(a, ' '), cb = split(b, ' ');
            double value;
            // Seven cells with a number in the second mark an ephemeris data line. Its epoch has
            // no tolerance and must match as text; any other line must match whole.
            if (ca.size() == 7 && cb.size() == 7 && number(ca[1], value)) {
                for (std::size_t k = 0; k < 7; ++k)
                    compare_cell(oem_fields[k], ca[k], cb[k], where + " (" + ca[0] + ")");
            } else if (a != b) {
                fail(where + ": '" + a + "' and '" + b + "'");
            }
        }
    }
    for (const auto& entry : largest) {
        // Never null here, because compare_cell adds only columns that have a tolerance.
        const Tolerance* t = tolerance_of(entry.first);
        std::printf("%-15s largest difference %.3g %s of %ld (tolerance %.0e), at %s\n",
                    entry.first.c_str(), entry.second.difference, t->unit, entry.second.compared,
                    t->limit, entry.second.where.empty() ? "-" : entry.second.where.c_str());
    }
    std::printf("%s: %s\n", argv[2], failures == 0 ? "agrees" : "DISAGREES");
    return failures == 0 ? 0 : 1;
}
