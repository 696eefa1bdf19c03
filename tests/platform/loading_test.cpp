// The library as the platform's loader sees it: found by its file name (on
// Windows the bare DLL name, resolved beside the program), the four entry
// points resolved by their undecorated names, and usable from threads started
// after it was loaded (the DLL declines thread notifications, so nothing may
// depend on them).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "orv_library.h"

namespace {

TEST(Loading, FindsTheLibraryByFileNameAndTheFourEntryPointsByName)
{
    const OrvLibrary& lib = orv_library();
    ASSERT_NE(lib.handle, nullptr) << "cannot load " << ORV_TLE_LIBRARY_PATH;
    EXPECT_NE(lib.installed, nullptr);
    EXPECT_NE(lib.getconst, nullptr);
    EXPECT_NE(lib.sgp4, nullptr);
    EXPECT_NE(lib.unkozai, nullptr);
    // Decorated or mangled spellings must not be what resolves.
    EXPECT_EQ(orv_symbol(lib.handle, "_Orv_installed"), nullptr);
    EXPECT_EQ(orv_symbol(lib.handle, "Orv_installed@0"), nullptr);
}

TEST(Loading, WorksInThreadsStartedAfterLoading)
{
    const OrvLibrary& lib = orv_library();
    ASSERT_NE(lib.sgp4, nullptr);
    ASSERT_NE(lib.getconst, nullptr);

    // WGS-72 equatorial radius, 6378.135 km: a stored constant times 1000,
    // exact in binary.
    const int32_t wgs72 = 72;
    double radius = 0.0, mu = 0.0, j2 = 0.0, j3 = 0.0, j4 = 0.0;
    int32_t status = 99;
    lib.getconst(&wgs72, &radius, &mu, &j2, &j3, &j4, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(radius, 6378135.0);

    // A near-earth and a resonant deep-space element set, one day of points.
    constexpr int k_points = 6;
    const int32_t init_mode = 2;
    const double epoch[k_points] = {27028.5, 27028.5, 27028.5, 27036.0, 27036.0, 27036.0};
    const double ecc[k_points] = {0.001, 0.001, 0.001, 0.0002, 0.0002, 0.0002};
    const double incl[k_points] = {0.9, 0.9, 0.9, 0.001, 0.001, 0.001};
    const double argp[k_points] = {1.0, 1.0, 1.0, 5.0, 5.0, 5.0};
    const double raan[k_points] = {2.0, 2.0, 2.0, 1.4, 1.4, 1.4};
    const double mean_anomaly[k_points] = {3.0, 3.0, 3.0, 0.3, 0.3, 0.3};
    const double mean_motion[k_points] = {1.1e-3, 1.1e-3, 1.1e-3, 7.29e-5, 7.29e-5, 7.29e-5};
    const double bstar[k_points] = {1e-4, 1e-4, 1e-4, 0.0, 0.0, 0.0};
    const int32_t mode = 1;
    const double time[k_points] = {0.0, 3600.0, 86400.0, 0.0, 3600.0, 86400.0};
    const int32_t count = k_points;

    struct Result {
        double pos[3 * k_points];
        double vel[3 * k_points];
        double elements[6 * k_points];
        int32_t point_status[k_points];
        int32_t status;
    };
    auto propagate = [&](Result& r) {
        lib.sgp4(&init_mode, epoch, ecc, incl, argp, raan, mean_anomaly, mean_motion, bstar,
                 &wgs72, &mode, time, &count, r.pos, r.vel, r.elements, r.point_status,
                 &r.status);
    };

    // Every byte filled alike beforehand, padding included, so that whole
    // results compare with memcmp.
    Result here;
    std::memset(&here, 0xff, sizeof here);
    propagate(here);
    ASSERT_EQ(here.status, 0);
    for (int i = 0; i < k_points; ++i) {
        EXPECT_EQ(here.point_status[i], 0) << "point " << i;
        const double* p = here.pos + 3 * i;
        const double r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        // Near-earth: about 6800 km; geosynchronous: about 42 200 km.
        if (i < 3)
            EXPECT_NEAR(r, 6.8e6, 0.2e6) << "point " << i;
        else
            EXPECT_NEAR(r, 4.22e7, 0.1e7) << "point " << i;
    }

    constexpr int k_threads = 4;
    std::vector<Result> there(k_threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < k_threads; ++t) {
        std::memset(&there[t], 0xff, sizeof(Result));
        threads.emplace_back(propagate, std::ref(there[t]));
    }
    for (std::thread& t : threads) t.join();
    // Same machine, same code: the threads' results are the main thread's,
    // bit for bit.
    for (int t = 0; t < k_threads; ++t)
        EXPECT_EQ(std::memcmp(&there[t], &here, sizeof(Result)), 0) << "thread " << t;
}

}  // namespace
