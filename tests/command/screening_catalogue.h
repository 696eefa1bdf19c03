// Generated catalogues for conjunction screening, as orbit mean-element
// messages in JSON:
//   - crowded_catalogue(): a few hundred sets made to meet within a few
//     hours of 2026-12-21T00:00Z: groups of low orbits that cross at a node
//     at the same time (some at the window's edges), slow co-orbital
//     overtakings, geostationary sets a few kilometres apart, sets that
//     decay, a thin shell, and a background of every orbit class;
//   - public_catalogue(n): n sets shaped like today's public catalogue
//     (constellation shells at 540-570 km and 1,200 km, debris at
//     700-1,000 km, navigation orbits, GTO, Molniya, the geostationary
//     belt), for the benchmark.
#pragma once

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

// One set in the message's units.
struct ScreeningRecord {
    std::string name;
    int catalog;
    double epoch;      // s after 2026-12-21T00:00Z (may be negative)
    double revs;       // rev/day
    double ecc, incl, raan, argp, mean_anomaly;  // degrees but ecc
    double bstar;
};

// The first day of the window, 2026-12-21, as days since 1950 January 1.
constexpr long k_screening_day = 28113;

// Revolutions per day of a circular orbit `height` m above a 6378.135 km
// Earth (WGS-72's mu), to the accuracy a generated catalogue needs.
inline double revs_at_height(double height)
{
    const double a = 6378135.0 + height, mu = 3.986008e14;
    return std::sqrt(mu / (a * a * a)) * 86400.0 / (2.0 * 3.14159265358979323846);
}

inline std::string screening_json(const std::vector<ScreeningRecord>& records)
{
    std::string out = "[\n";
    char buffer[1024];
    for (std::size_t k = 0; k < records.size(); ++k) {
        const ScreeningRecord& r = records[k];
        // 2026-12-21 + epoch, written to the microsecond.
        const double day_seconds = 86400.0;
        long micro = std::lround(r.epoch * 1e6);
        long days = static_cast<long>(std::floor(static_cast<double>(micro) / (day_seconds * 1e6)));
        micro -= days * 86400000000L;
        const int day_of_month = 21 + static_cast<int>(days);  // December 14 to 31
        const long s = micro / 1000000;
        std::snprintf(buffer, sizeof buffer,
                      "%s{\"OBJECT_NAME\":\"%s\",\"OBJECT_ID\":\"2026-%03dA\","
                      "\"EPOCH\":\"2026-12-%02dT%02ld:%02ld:%02ld.%06ld\","
                      "\"MEAN_MOTION\":%.10f,\"ECCENTRICITY\":%.7f,\"INCLINATION\":%.6f,"
                      "\"RA_OF_ASC_NODE\":%.6f,\"ARG_OF_PERICENTER\":%.6f,\"MEAN_ANOMALY\":%.6f,"
                      "\"EPHEMERIS_TYPE\":0,\"CLASSIFICATION_TYPE\":\"U\",\"NORAD_CAT_ID\":%d,"
                      "\"ELEMENT_SET_NO\":999,\"REV_AT_EPOCH\":1,\"BSTAR\":%.5e,"
                      "\"MEAN_MOTION_DOT\":0,\"MEAN_MOTION_DDOT\":0}\n",
                      k ? "," : "", r.name.c_str(), static_cast<int>(k % 999) + 1, day_of_month,
                      s / 3600, (s / 60) % 60, s % 60, micro % 1000000, r.revs, r.ecc, r.incl,
                      r.raan, r.argp, r.mean_anomaly, r.catalog, r.bstar);
        out += buffer;
    }
    out += "]\n";
    return out;
}

// The crowded catalogue of a window of `hours` from 2026-12-21T00:00Z.
inline std::vector<ScreeningRecord> crowded_catalogue(double hours = 3.0)
{
    std::vector<ScreeningRecord> out;
    std::mt19937_64 random(20261221);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    int catalog = 10000;
    const double window = hours * 3600.0;
    // Groups that all reach one node of a shared plane at one instant, in
    // planes of different inclinations: each pair meets there, at some
    // kilometres given by small offsets along the orbit. Four groups meet
    // at the window's edges, just inside and just outside.
    const double edge_times[] = {2.0, window - 2.0, -3.0, window + 3.0};
    for (int g = 0; g < 24; ++g) {
        const double meet = g < 4 ? edge_times[g] : uniform(300.0, window - 300.0);
        const double height = uniform(450e3, 1200e3), raan = uniform(0.0, 360.0);
        for (int k = 0; k < 8; ++k)
            out.push_back({"NODE-" + std::to_string(g) + "-" + std::to_string(k), catalog++,
                           meet, revs_at_height(height), 0.0005, 30.0 + 10.0 * k + uniform(0, 5),
                           raan, 0.0, uniform(-0.03, 0.03), 2e-5});
    }
    // Slow co-orbital overtakings: a set a kilometre or two lower catches
    // up with one ahead of it, at a few metres per second.
    for (int k = 0; k < 4; ++k) {
        const double height = 550e3 + 100e3 * k, raan = uniform(0.0, 360.0);
        const double lower = 1000.0 + 500.0 * k;
        out.push_back({"AHEAD-" + std::to_string(k), catalog++, 0.0, revs_at_height(height),
                       0.0002, 53.0, raan, 90.0, 0.06 + 0.02 * k, 1e-5});
        out.push_back({"BEHIND-" + std::to_string(k), catalog++, 0.0,
                       revs_at_height(height - lower), 0.0002, 53.0, raan, 90.0, 0.0, 1e-5});
    }
    // Geostationary sets 1.5 km apart in longitude, their eccentricity
    // vectors some 1e-5 to 1e-4 apart: each pair's range swings by
    // kilometres once a day.
    for (int k = 0; k < 16; ++k) {
        const double argp = 40.0 + uniform(-15.0, 15.0), raan = 75.0;
        const double longitude = 285.0 + 0.002 * k;
        out.push_back({"GEO-" + std::to_string(k), catalog++, -3600.0, 1.00273791, 0.0002,
                       0.02, raan, argp, std::fmod(longitude - raan - argp + 720.0, 360.0), 0.0});
    }
    // Sets that decay within an hour or two of their epoch, each met at its
    // epoch by a partner crossing its node, which meets it again at later
    // nodes until it decays.
    for (int k = 0; k < 3; ++k) {
        const double raan = uniform(0.0, 360.0);
        out.push_back({"DECAY-" + std::to_string(k), catalog++, 600.0 + 1200.0 * k, 16.3, 0.0,
                       30.0, raan, 0.0, 0.0, 0.05});
        out.push_back({"MEETS-DECAY-" + std::to_string(k), catalog++, 600.0 + 1200.0 * k, 16.3,
                       0.0, 50.0, raan, 0.0, 0.01, 1e-5});
    }
    // A thin shell, 4 km thick, of many planes.
    for (int k = 0; k < 60; ++k)
        out.push_back({"SHELL-" + std::to_string(k), catalog++, 0.0,
                       revs_at_height(560e3 + uniform(-2e3, 2e3)), 0.0001, 53.0,
                       uniform(0.0, 360.0), 0.0, uniform(0.0, 360.0), 1e-5});
    // A background of every class of orbit.
    for (int k = 0; k < 40; ++k) {
        const int kind = k % 5;
        const double revs[] = {15.2, 13.5, 2.006, 2.25, 2.0056};
        const double ecc[] = {0.001, 0.01, 0.72, 0.73, 0.005};
        const double incl[] = {97.5, 70.0, 63.4, 7.0, 55.0};
        out.push_back({"BACK-" + std::to_string(k), catalog++, uniform(-86400.0, 0.0),
                       revs[kind] * uniform(0.99, 1.01), ecc[kind], incl[kind] + uniform(0, 1),
                       uniform(0.0, 360.0), uniform(0.0, 360.0), uniform(0.0, 360.0), 1e-5});
    }
    return out;
}

// n sets shaped like the public catalogue of 2026.
inline std::vector<ScreeningRecord> public_catalogue(int n)
{
    std::vector<ScreeningRecord> out;
    std::mt19937_64 random(30000);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    auto add = [&](const char* kind, double revs, double ecc, double incl, double raan,
                   double argp, double anomaly, double bstar) {
        out.push_back({std::string(kind) + " " + std::to_string(out.size()),
                       10000 + static_cast<int>(out.size()), uniform(-3 * 86400.0, 0.0), revs,
                       ecc, incl, raan, argp, anomaly, bstar});
    };
    // Constellation slots: each set of a shell takes the next slot, plane
    // after plane, the planes phased against each other as constellations
    // are so that their sets do not meet where the planes cross.
    const int planes = 72, planes_1200 = 36;
    const int slots = static_cast<int>(std::ceil(0.25 * n / 5.0 / planes * 1.1)) + 1;
    const int slots_1200 = static_cast<int>(std::ceil(0.03 * n / planes_1200 * 1.1)) + 1;
    int taken[6] = {0, 0, 0, 0, 0, 0};
    for (int k = 0; k < n; ++k) {
        const double u = uniform(0.0, 1.0);
        if (u < 0.25) {
            // Five shells at 540-570 km, 72 planes each.
            const int shell = k % 5, c = taken[shell]++;
            const double heights[] = {540e3, 550e3, 560e3, 565e3, 570e3};
            const double incls[] = {53.2, 53.0, 97.6, 43.0, 70.0};
            const int plane = c % planes, slot = c / planes;
            add("SHELL", revs_at_height(heights[shell] + uniform(-300, 300)), 0.0001 + uniform(0, 2e-4),
                incls[shell], plane * 5.0 + shell, 0.0,
                (slot + plane * 0.29) * 360.0 / slots + uniform(-0.05, 0.05), uniform(1e-5, 2e-4));
        } else if (u < 0.28) {
            // The 1,200 km shell, 36 planes.
            const int c = taken[5]++, plane = c % planes_1200, slot = c / planes_1200;
            add("SHELL-1200", revs_at_height(1200e3 + uniform(-500, 500)), 0.0001 + uniform(0, 1e-4), 87.9,
                plane * 10.0, 0.0, (slot + plane * 0.37) * 360.0 / slots_1200 + uniform(-0.05, 0.05),
                uniform(1e-6, 1e-5));
        } else if (u < 0.78) {
            // Debris concentrated at 700-1,000 km, mostly sun-synchronous
            // and high inclinations.
            const double height = 700e3 + 300e3 * std::pow(uniform(0, 1), 0.7);
            add("DEBRIS", revs_at_height(height), uniform(0.0005, 0.02), uniform(0, 1) < 0.6 ? 98.0 + uniform(-1, 1) : uniform(65, 100),
                uniform(0, 360), uniform(0, 360), uniform(0, 360), uniform(1e-5, 5e-4));
        } else if (u < 0.88) {
            // Other low orbits, 300-2,000 km.
            add("LEO", revs_at_height(uniform(300e3, 2000e3)), uniform(0.0001, 0.05), uniform(0, 110),
                uniform(0, 360), uniform(0, 360), uniform(0, 360), uniform(1e-6, 5e-4));
        } else if (u < 0.92) {
            // Navigation orbits, 12-hour and 14-hour.
            add("MEO", uniform(0, 1) < 0.5 ? 2.0056 : 1.7 + uniform(0, 0.05), uniform(0.0, 0.01),
                55.0 + uniform(-2, 2), uniform(0, 360), uniform(0, 360), uniform(0, 360), 0.0);
        } else if (u < 0.95) {
            add("GTO", uniform(2.2, 2.4), uniform(0.70, 0.74), uniform(5, 28), uniform(0, 360),
                uniform(0, 360), uniform(0, 360), uniform(1e-5, 1e-3));
        } else if (u < 0.96) {
            add("MOLNIYA", 2.006, uniform(0.68, 0.74), 63.4, uniform(0, 360), 270.0, uniform(0, 360), 1e-5);
        } else {
            // The geostationary belt, and sets drifting near it.
            add("GEO", 1.0027 + uniform(-0.002, 0.002), uniform(0, 0.001), uniform(0, 2),
                uniform(0, 360), uniform(0, 360), uniform(0, 360), 0.0);
        }
    }
    return out;
}
