// A generated catalogue of every orbit class, as an orbit mean-element
// message in JSON: low orbits of varied elements, decaying ones, 12-hour
// and eccentric deep-space orbits, geostationary and drifting ones, and
// sets whose points fail in each of the library's ways (statuses 1 to 4,
// -999) or give non-finite states. Used by the command's tests and its
// benchmark.
#pragma once

#include <cstdio>
#include <string>

// One class of orbit: mean elements in the message's units (rev/day,
// degrees, per Earth radius), varied per set around these values; the node
// and the argument of perigee vary from set to set unless `node_fixed`
// (then both are 0).
struct OrbitClass {
    const char* label;
    double revs_per_day, ecc, incl_deg, bstar;
    bool node_fixed = false;
};

// Repeated in this order; low orbits are the most frequent, as in any real
// catalogue.
inline const OrbitClass* orbit_classes(int& count)
{
    static const OrbitClass k_classes[] = {
        {"LEO", 15.5, 0.0004, 51.6, 4e-5},
        {"LEO", 15.1, 0.0012, 97.4, 2e-5},
        {"LEO", 14.3, 0.0001, 98.7, 1e-5},
        {"LEO", 13.7, 0.02, 65.0, 1e-4},
        {"LEO", 15.9, 0.0008, 28.5, 3e-4},
        {"LEO", 14.9, 0.004, 82.0, 5e-5},
        {"LEO", 12.6, 0.001, 110.0, 1e-6},
        {"LEO", 15.3, 0.0, 0.0, 2e-4},
        {"LEO-ECC", 11.0, 0.12, 45.0, 1e-5},
        {"LEO-RETRO", 14.6, 0.003, 143.0, 2e-5},
        {"LEO", 15.6, 0.0006, 51.6, 8e-5},
        {"LEO", 14.1, 0.0015, 99.0, 1e-5},
        {"LEO", 13.2, 0.005, 70.0, 1e-6},
        {"LEO-BELOW-225MIN", 6.5, 0.01, 40.0, 1e-6},
        {"DECAY-ECC", 16.3, 0.0001, 30.0, 2e-3},   // mean eccentricity leaves its range
        {"DECAY-ECC", 16.3, 0.0003, 30.0, 3e-3},
        {"DECAYED", 16.3, 0.0, 63.4, 1e-2},        // falls below the surface
        {"NO-ELEMENTS", 16.3, 0.0, 98.0, 0.5},     // osculating elements undefined
        {"MEO-12H", 2.0056, 0.01, 55.0, 0.0},
        {"MEO-12H", 2.0057, 0.004, 56.0, 1e-6},
        {"MOLNIYA", 2.006, 0.7, 63.4, 2e-5},
        {"MOLNIYA", 2.0059, 0.74, 62.8, 1e-5},
        {"GTO", 2.3, 0.73, 7.0, 1e-4},
        {"GEO", 1.00272, 0.0002, 0.05, 0.0},
        {"GEO", 1.0027, 0.0004, 0.02, 1e-7},
        {"GEO", 1.0028, 0.0001, 0.1, 0.0},
        {"GEO-DRIFT", 0.99, 0.001, 5.0, 0.0},
        {"HIGH", 0.5, 0.3, 30.0, 0.0},
        {"DEEP-225MIN", 6.3, 0.02, 50.0, 1e-6},
        {"RECTUM-NEGATIVE", 16.3, 0.99, 63.4, 0.0},        // status 4
        {"PERTURBED-ECC", 1.5, 0.999, 180.0, 0.0, true},   // status 3, for this node
        {"NO-MOTION", 0.0, 0.001, 51.0, 0.0},              // status 2; every other cycle:
    };
    count = static_cast<int>(sizeof k_classes / sizeof k_classes[0]);
    return k_classes;
}

// The catalogue of `sets` element sets; with `reject_every` > 0, every
// reject_every-th record (counting from 1) lacks its mean motion and is
// rejected by the reader, so that the catalogue holds sets - sets /
// reject_every usable sets.
inline std::string mixed_catalogue_json(int sets, int reject_every = 0)
{
    int classes = 0;
    const OrbitClass* c = orbit_classes(classes);
    std::string out = "[\n";
    char buffer[1024];
    for (int k = 0; k < sets; ++k) {
        const OrbitClass& o = c[k % classes];
        const int cycle = k / classes;
        // The last class alternates with a negative mean motion, which
        // gives non-finite states with status 0.
        const bool negative_motion = k % classes == classes - 1 && cycle % 2 == 1;
        const double revs = negative_motion ? -1.0 : o.revs_per_day * (1.0 + 1e-5 * (cycle % 7));
        // Eccentricities near 1 stay as they are: their failures depend on them.
        const double ecc = o.ecc < 0.9 ? o.ecc * (1.0 - 0.01 * (cycle % 5)) : o.ecc;
        const double incl = o.incl_deg + (o.incl_deg > 0.0 && o.incl_deg < 180.0 ? 0.01 * (cycle % 11) : 0.0);
        const double raan = o.node_fixed ? 0.0 : (k * 37) % 360 + 0.25;
        const double argp = o.node_fixed ? 0.0 : (k * 53) % 360 + 0.5;
        const bool reject = reject_every > 0 && (k + 1) % reject_every == 0;
        char motion[64] = "";
        if (!reject) std::snprintf(motion, sizeof motion, "\"MEAN_MOTION\":%.8f,", revs);
        std::snprintf(buffer, sizeof buffer,
                      "%s{\"OBJECT_NAME\":\"ORV-%s %d\",\"OBJECT_ID\":\"2026-%03dA\","
                      "\"EPOCH\":\"2026-12-%02dT%02d:%02d:%02d.%06d\",%s\"ECCENTRICITY\":%.7f,"
                      "\"INCLINATION\":%.4f,\"RA_OF_ASC_NODE\":%.4f,\"ARG_OF_PERICENTER\":%.4f,"
                      "\"MEAN_ANOMALY\":%.4f,\"EPHEMERIS_TYPE\":0,\"CLASSIFICATION_TYPE\":\"U\","
                      "\"NORAD_CAT_ID\":%d,\"ELEMENT_SET_NO\":999,\"REV_AT_EPOCH\":%d,"
                      "\"BSTAR\":%.5e,\"MEAN_MOTION_DOT\":0,\"MEAN_MOTION_DDOT\":0}\n",
                      k ? "," : "", o.label, k, k % 365 + 1, 14 + k % 14, k % 24, (k * 7) % 60,
                      (k * 13) % 60, (k * 7919) % 1000000,
                      motion,
                      ecc, incl, raan, argp,
                      (k * 71) % 360 + 0.75, 100000 + k, k % 99999, o.bstar);
        out += buffer;
    }
    out += "]\n";
    return out;
}
