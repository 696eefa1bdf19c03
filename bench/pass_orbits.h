// The orbits of the pass benchmarks: a low orbit, a geostationary one and
// a 12-hour eccentric (resonant) one, all with the epoch
// 2026-12-21T06:00:00Z, read by the host library, with libOrv_tle loaded
// by file name and an observer.
#pragma once

#include <string>
#include <vector>

#include "c_api/tools_handles.h"
#include "frames/angles.h"
#include "frames/look_angles.h"
#include "orv_tle_tools.h"
#include "propagate/library_loader.h"

struct PassOrbits {
    OrvFunctions fn;
    std::vector<ElementSet> sets;  // low, geostationary, 12-hour
    Observer observer;
    std::string error;  // why the fixture could not be made; empty when it was

    // The observer at `lat`, `lon` (degrees) and `height` (m).
    PassOrbits(double lat, double lon, double height)
    {
        static const char* const k_sets =
            "ORV-LEO 1\n"
            "1 90001U 26001A   26355.25000000  .00002182  00000-0  10270-3 0  9993\n"
            "2 90001  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391 12345\n"
            "ORV-GEO 4\n"
            "1 90004U 26004A   26355.25000000 -.00000150  00000-0  00000-0 0  9967\n"
            "2 90004   0.0500  95.0000 0002000 180.0000 270.0000  1.00272000  3212\n"
            "ORV-HEO 3\n"
            "1 90003U 26003A   26355.25000000  .00000120  00000-0  20000-4 0  9978\n"
            "2 90003  63.4000 300.0000 7000000 270.0000  10.0000  2.00600000  4560\n";
        std::string loaded;
        if (!load_orv_library(ORV_TLE_LIBRARY_PATH, fn, loaded, error)) return;
        Orv_tools_sets* read = nullptr;
        char message[256] = "";
        const std::string text = k_sets;
        if (Orv_tools_read_text(text.data(), text.size(), "bench.tle", ORV_TOOLS_FORMAT_TLE, 1,
                                &read, message, sizeof message) != ORV_TOOLS_OK) {
            error = message;
            return;
        }
        sets = read->list.sets;
        Orv_tools_sets_free(read);
        Geodetic place;
        place.lat = radians(lat);
        place.lon = radians(lon);
        place.height = height;
        make_observer(place, observer);
    }
};
