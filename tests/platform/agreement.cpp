// Cross-platform agreement of libOrv_tle.
//
// The same program is built for Linux and for Windows. Each build propagates
// one fixed batch of element sets, one or more of every orbit class
// (near-earth with the full and the simplified drag model, low perigee,
// eccentric, equatorial, exactly retrograde; deep-space without resonance,
// half-day and one-day resonance, retrograde, highly eccentric; perigee below
// the surface (decayed), and sets whose propagation or element conversion
// fails), under every gravity model and operation mode, and prints every
// point as text:
//
//   orv_agreement > results.txt
//
// The two platforms' C run times have their own sin, cos, atan2 and pow, so
// the results agree only to a tolerance. Comparing two result files:
//
//   orv_agreement --compare linux.txt windows.txt
//
// requires equal statuses and positions within 1e-6 of the orbit radius
// (|dr| <= 1e-6 |r|), prints the largest differences seen and exits non-zero
// on any disagreement.
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orv_library.h"

namespace {

constexpr double k_pi = 3.14159265358979323846;
constexpr double k_deg = k_pi / 180.0;
constexpr double k_rev_per_day = 2.0 * k_pi / 86400.0;  // rad/s
constexpr double k_position_tolerance = 1e-6;            // of |r|

// Mean elements in the units of the interface; angles given in degrees and
// mean motion in revolutions per day for readability.
struct ElementSet {
    const char* name;
    double epoch;   // days since 1950 January 1, 0 h
    double ecc;
    double incl_deg;
    double argp_deg;
    double raan_deg;
    double mean_anomaly_deg;
    double rev_per_day;
    double bstar;   // per Earth radius
};

// 2024 January 1, 0 h is day 27028 since 1950 January 1, 0 h.
const ElementSet k_sets[] = {
    {"leo_station", 27028.25, 0.0005, 51.64, 80.0, 120.0, 280.0, 15.50, 3.0e-5},
    {"leo_polar", 27030.5, 0.0012, 98.2, 95.0, 30.0, 265.0, 14.20, 1.2e-4},
    {"leo_simple_drag", 27028.75, 0.0010, 97.4, 110.0, 200.0, 250.0, 16.30, 2.0e-4},
    {"leo_low_perigee", 27029.0, 0.0100, 28.5, 200.0, 300.0, 160.0, 16.10, 8.0e-4},
    {"leo_drag_failure", 27031.0, 0.0020, 51.6, 10.0, 45.0, 350.0, 16.40, 2.0e-2},
    {"perigee_below_surface", 27031.5, 0.3000, 51.6, 10.0, 45.0, 0.0, 12.00, 0.0},
    {"near_eccentric", 27032.1, 0.3000, 63.4, 270.0, 15.0, 10.0, 10.00, 1.0e-5},
    {"near_equatorial", 27028.0, 0.0300, 0.02, 40.0, 5.0, 60.0, 12.00, 1.0e-5},
    {"near_retrograde_180", 27029.6, 0.0050, 180.0, 70.0, 120.0, 300.0, 14.80, 5.0e-5},
    {"deep_meo", 27035.5, 0.1000, 30.0, 120.0, 250.0, 30.0, 6.00, 1.0e-5},
    {"deep_gps", 27040.0, 0.0100, 55.0, 30.0, 100.0, 200.0, 2.0056, 0.0},
    {"deep_molniya", 27033.3, 0.7200, 63.4, 270.0, 330.0, 5.0, 2.0060, 1.0e-4},
    {"deep_gto", 27034.7, 0.7300, 7.0, 180.0, 90.0, 350.0, 2.2600, 1.0e-4},
    {"deep_geo", 27036.0, 0.0002, 0.05, 300.0, 80.0, 20.0, 1.0027, 0.0},
    {"deep_geo_inclined", 27037.2, 0.0010, 13.0, 240.0, 50.0, 110.0, 0.9900, 0.0},
    {"deep_retrograde", 27038.9, 0.2000, 170.0, 60.0, 210.0, 100.0, 3.00, 1.0e-5},
    {"deep_retrograde_180", 27039.3, 0.0100, 180.0, 20.0, 75.0, 190.0, 1.50, 0.0},
    {"deep_highly_eccentric", 27041.4, 0.9000, 45.0, 300.0, 160.0, 2.0, 0.3000, 0.0},
    {"osculating_undefined", 27042.0, 0.9950, 50.0, 0.0, 0.0, 0.0, 0.2000, 0.0},
    {"error_eccentricity", 27028.0, 1.2000, 51.6, 0.0, 0.0, 0.0, 15.0, 0.0},
    {"negative_mean_motion", 27028.0, 0.0010, 51.6, 0.0, 0.0, 0.0, -15.0, 0.0},
};

const int32_t k_gravity_codes[] = {72, 84, 721};
const int32_t k_mode_codes[] = {0, 1};

// Minutes after epoch, in the order a host would ask for them: back one
// day, then forward to a month.
const double k_minutes[] = {-1440.0, 0.0, 90.0, 720.0, 1440.0, 4320.0, 14400.0, 43200.0};
constexpr int k_time_count = sizeof k_minutes / sizeof k_minutes[0];

// %.17g for finite values (enough to read the double back exactly); the
// non-finite ones spelled the same way on every platform.
void print_value(double v)
{
    if (std::isnan(v))
        std::fputs(" nan", stdout);
    else if (std::isinf(v))
        std::fputs(v > 0 ? " inf" : " -inf", stdout);
    else
        std::printf(" %.17g", v);
}

int run()
{
    const OrvLibrary& lib = orv_library();
    if (lib.sgp4 == nullptr) {
        std::fprintf(stderr, "cannot load %s\n", ORV_TLE_LIBRARY_PATH);
        return 2;
    }
    const int32_t init_mode = 1;
    double time[k_time_count];
    for (int k = 0; k < k_time_count; ++k) time[k] = k_minutes[k] * 60.0;
    const int32_t count = k_time_count;
    for (const ElementSet& s : k_sets) {
        const double incl = s.incl_deg * k_deg;
        const double argp = s.argp_deg * k_deg;
        const double raan = s.raan_deg * k_deg;
        const double mean_anomaly = s.mean_anomaly_deg * k_deg;
        const double mean_motion = s.rev_per_day * k_rev_per_day;
        for (int32_t gravity : k_gravity_codes) {
            for (int32_t mode : k_mode_codes) {
                double pos[3 * k_time_count];
                double vel[3 * k_time_count];
                double elements[6 * k_time_count];
                int32_t point_status[k_time_count];
                int32_t status = 99;
                lib.sgp4(&init_mode, &s.epoch, &s.ecc, &incl, &argp, &raan, &mean_anomaly,
                         &mean_motion, &s.bstar, &gravity, &mode, time, &count, pos, vel,
                         elements, point_status, &status);
                if (status != 0) {
                    std::fprintf(stderr, "%s: call status %" PRId32 "\n", s.name, status);
                    return 2;
                }
                for (int k = 0; k < k_time_count; ++k) {
                    std::printf("%s/%" PRId32 "/%" PRId32 "/%g %" PRId32, s.name, gravity, mode,
                                k_minutes[k], point_status[k]);
                    for (int j = 0; j < 3; ++j) print_value(pos[3 * k + j]);
                    for (int j = 0; j < 3; ++j) print_value(vel[3 * k + j]);
                    for (int j = 0; j < 6; ++j) print_value(elements[6 * k + j]);
                    std::printf("\n");
                }
            }
        }
    }
    return 0;
}

struct Point {
    std::string label;
    long status = 0;
    double values[12] = {};  // pos, vel, elements
};

bool read_points(const char* path, std::vector<Point>& points)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::istringstream fields(line);
        Point p;
        std::string word;
        fields >> p.label >> p.status;
        for (double& v : p.values) {
            if (!(fields >> word)) {
                std::fprintf(stderr, "%s: short line: %s\n", path, line.c_str());
                return false;
            }
            v = std::strtod(word.c_str(), nullptr);
        }
        points.push_back(p);
    }
    return true;
}

double norm3(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Both non-finite in the same way, or both finite.
bool same_kind(double a, double b)
{
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    if (std::isinf(a) || std::isinf(b)) return a == b;
    return true;
}

int compare(const char* path_a, const char* path_b)
{
    std::vector<Point> a, b;
    if (!read_points(path_a, a) || !read_points(path_b, b)) return 2;
    if (a.size() != b.size() || a.empty()) {
        std::fprintf(stderr, "%zu points against %zu\n", a.size(), b.size());
        return 1;
    }
    int failures = 0;
    std::size_t identical = 0, compared = 0;
    double worst_pos_rel = 0.0, worst_pos_m = 0.0, worst_vel_rel = 0.0;
    std::string worst_pos_label = "-", worst_vel_label = "-";
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Point& p = a[i];
        const Point& q = b[i];
        if (p.label != q.label) {
            std::fprintf(stderr, "line %zu: %s against %s\n", i + 1, p.label.c_str(),
                         q.label.c_str());
            return 1;
        }
        if (p.status != q.status) {
            std::fprintf(stderr, "%s: status %ld against %ld\n", p.label.c_str(), p.status,
                         q.status);
            ++failures;
            continue;
        }
        bool kinds_agree = true;
        for (int j = 0; j < 6; ++j) kinds_agree = kinds_agree && same_kind(p.values[j], q.values[j]);
        if (!kinds_agree) {
            std::fprintf(stderr, "%s: finite in one result only\n", p.label.c_str());
            ++failures;
            continue;
        }
        if (std::memcmp(p.values, q.values, sizeof p.values) == 0) ++identical;
        const double r = norm3(p.values);
        if (!std::isfinite(r) || r == 0.0) continue;
        ++compared;
        const double dr[3] = {p.values[0] - q.values[0], p.values[1] - q.values[1],
                              p.values[2] - q.values[2]};
        const double dv[3] = {p.values[3] - q.values[3], p.values[4] - q.values[4],
                              p.values[5] - q.values[5]};
        const double pos_m = norm3(dr);
        const double pos_rel = pos_m / r;
        const double v = norm3(p.values + 3);
        const double vel_rel = v > 0.0 ? norm3(dv) / v : 0.0;
        if (!(pos_rel <= k_position_tolerance)) {
            std::fprintf(stderr, "%s: position differs by %.3g m (%.3g of |r|)\n",
                         p.label.c_str(), pos_m, pos_rel);
            ++failures;
        }
        if (pos_rel > worst_pos_rel) {
            worst_pos_rel = pos_rel;
            worst_pos_label = p.label;
        }
        if (pos_m > worst_pos_m) worst_pos_m = pos_m;
        if (vel_rel > worst_vel_rel) {
            worst_vel_rel = vel_rel;
            worst_vel_label = p.label;
        }
    }
    std::printf("points: %zu, bit-identical: %zu, positions compared: %zu\n", a.size(),
                identical, compared);
    std::printf("largest position difference: %.3g of |r| (%s), largest in metres: %.3g m\n",
                worst_pos_rel, worst_pos_label.c_str(), worst_pos_m);
    std::printf("largest velocity difference: %.3g of |v| (%s)\n", worst_vel_rel,
                worst_vel_label.c_str());
    std::printf("%s: %d disagreeing points (tolerance %g of |r|)\n",
                failures == 0 ? "agreement" : "DISAGREEMENT", failures, k_position_tolerance);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--compare") == 0) return compare(argv[2], argv[3]);
    if (argc == 1) return run();
    std::fprintf(stderr, "usage: %s\n       %s --compare RESULTS_A RESULTS_B\n", argv[0], argv[0]);
    return 2;
}
