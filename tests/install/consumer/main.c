/*
 * A C program that links the installed libOrv_tle, includes its header and
 * calls it, the way an application does. Exits 0 when every check holds.
 * Built with -DORV_TLE_EXPECTED_VERSION="x.y.z", the version the package
 * reports, which the header's macros must spell.
 */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <orv_tle.h>

#define STR_(x) #x
#define STR(x) STR_(x)
#define HEADER_VERSION \
    STR(ORV_TLE_VERSION_MAJOR) "." STR(ORV_TLE_VERSION_MINOR) "." STR(ORV_TLE_VERSION_PATCH)

static int failures = 0;

static void check(int ok, const char *what)
{
    if (!ok) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

int main(void)
{
    const int32_t wgs84 = 84;
    double radius = 0.0, mu = 0.0, j2 = 0.0, j3 = 0.0, j4 = 0.0;
    int32_t status = 99;

    const int32_t init_mode = 1, mode = 1, count = 1;
    /* A low orbit, 15.5 revolutions a day, at its epoch. */
    const double epoch = 27028.5, ecc = 0.001, incl = 0.9, argp = 1.0, raan = 2.0,
                 mean_anomaly = 3.0, mean_motion = 15.5 * 2.0 * 3.14159265358979 / 86400.0,
                 bstar = 1e-4, time = 0.0;
    double pos[3], vel[3], elements[6];
    int32_t point_status = 99;
    double r;

    check(strcmp(HEADER_VERSION, ORV_TLE_EXPECTED_VERSION) == 0,
          "header version " HEADER_VERSION " is the package version " ORV_TLE_EXPECTED_VERSION);

    Orv_installed();

    /* WGS-84: 6378.137 km, 398600.5 km^3/s^2. */
    Orv_tle_getconst(&wgs84, &radius, &mu, &j2, &j3, &j4, &status);
    check(status == 0, "Orv_tle_getconst status 0");
    check(radius == 6378137.0, "WGS-84 radius 6378137 m");
    check(fabs(mu - 3.986005e14) <= 1e-12 * 3.986005e14, "WGS-84 mu 3.986005e14 m^3/s^2");

    status = 99;
    Orv_tle_sgp4(&init_mode, &epoch, &ecc, &incl, &argp, &raan, &mean_anomaly, &mean_motion,
                 &bstar, &wgs84, &mode, &time, &count, pos, vel, elements, &point_status,
                 &status);
    r = sqrt(pos[0] * pos[0] + pos[1] * pos[1] + pos[2] * pos[2]);
    check(status == 0 && point_status == 0, "Orv_tle_sgp4 statuses 0");
    /* About 6800 km from the centre for this mean motion. */
    check(r > 6.6e6 && r < 6.9e6, "orbit radius near 6800 km");

    printf("libOrv_tle %s: radius %.0f m, |r| %.0f m, %s\n", HEADER_VERSION, radius, r,
           failures == 0 ? "ok" : "FAILED");
    return failures == 0 ? 0 : 1;
}
