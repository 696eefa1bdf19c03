/*
 * A C host of the host library on Windows, as Python's ctypes or Scilab
 * load it: both DLLs found by their file names alone, every function taken
 * by name from libOrv_tle_tools.dll with GetProcAddress.
 *
 *   tools_c_host MESSAGE.xml CATALOGUE.tle
 *
 * MESSAGE.xml holds, as an orbit mean-element message in XML, the first
 * element set of CATALOGUE.tle. Checks that the XML reader gives the
 * doubles of the two-line reader; that Orv_tools_load finds libOrv_tle.dll
 * in the folder of libOrv_tle_tools.dll; and the geometry on a day of
 * states: TEME to ITRF and J2000 and back, geodetic coordinates and back,
 * look angles whose range is the distance to the observer's own Earth-fixed
 * position, and passes in time order whose culmination tops their rise and
 * set. Exits 0 when every check holds.
 */
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "orv_tle_geometry.h"
#include "orv_tle_tools.h"

/* Hourly points from hour 0 to hour 24 inclusive, so 25 points span one full day. */
#define TIMES 25
/* Capacity of the passes array in main, also handed to the search as its limit. */
#define MAX_PASSES 16

static int failures = 0;

/* A failed check is counted and the run goes on, so one run can report several failures. main
   returns by itself where a later step could not work without a result. */
static void check(int ok, const char *what)
{
    if (!ok) {
        fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

/* Set by main before the first ENTRY, since entry looks names up in this module. */
static HMODULE tools;

/* The function `name` of the host library, or a failed check. */
static FARPROC entry(const char *name)
{
    FARPROC f = GetProcAddress(tools, name);
    if (f == NULL) fprintf(stderr, "FAILED: no %s in libOrv_tle_tools.dll\n", name);
    return f;
}

/* Turns the name into the string to look up and casts the generic FARPROC to the type that DECLARE
   made for it. */
#define ENTRY(name) name##_fn = (name##_t)entry(#name)
/* The pointer type is taken from the header's prototype, so calls through name_fn are checked
   against the real signature. __typeof__ does not evaluate its operand, so the function itself
   need not be linked. */
#define DECLARE(name) typedef __typeof__(&name) name##_t; static name##_t name##_fn

DECLARE(Orv_tools_read_file);
DECLARE(Orv_tools_sets_count);
DECLARE(Orv_tools_sets_elements);
DECLARE(Orv_tools_sets_select);
DECLARE(Orv_tools_sets_epochs);
DECLARE(Orv_tools_sets_free);
DECLARE(Orv_tools_load);
DECLARE(Orv_tools_library_path);
DECLARE(Orv_tools_library_free);
DECLARE(Orv_tools_propagate_utc);
DECLARE(Orv_tools_geometry_available);
DECLARE(Orv_tools_convert_frame);
DECLARE(Orv_tools_geodetic);
DECLARE(Orv_tools_geodetic_position);
DECLARE(Orv_tools_look_angles);
DECLARE(Orv_tools_find_passes);

/* The result starts as NULL and is returned even after a failed status, so the caller must test it
   before use. The caller also frees it. */
static Orv_tools_sets *read_sets(const char *path, int32_t format)
{
    char message[512] = "";
    Orv_tools_sets *sets = NULL;
    const int32_t status = Orv_tools_read_file_fn(path, format, 0, &sets, message, sizeof message);
    if (status != ORV_TOOLS_OK) fprintf(stderr, "%s: %s\n", path, message);
    check(status == ORV_TOOLS_OK, "every record read");
    return sets;
}

/* The folder part of a path, in place. */
static void folder_of(char *path)
{
    /* Cuts at the last backslash, turning C:\a\b.dll into C:\a. A path without a backslash is left
       as it is. */
    char *slash = strrchr(path, '\\');
    if (slash != NULL) *slash = '\0';
}

static double distance(const double *a, const double *b)
{
    return sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                (a[2] - b[2]) * (a[2] - b[2]));
}

int main(int argc, char **argv)
{
    double elements_xml[8], elements_tle[8];
    double day[TIMES], second[TIMES], pos[3 * TIMES], vel[3 * TIMES];
    double itrf[3 * TIMES], itrf_vel[3 * TIMES], back[3 * TIMES], back_vel[3 * TIMES];
    double lat[TIMES], lon[TIMES], height[TIMES], ground[3 * TIMES];
    double az[TIMES], el[TIMES], range[TIMES], range_rate[TIMES];
    double passes[ORV_TOOLS_PASS_FIELDS * MAX_PASSES];
    /* Latitude and longitude in radians, then height in metres. 48.85 degrees becomes about 0.8526
       rad. */
    const double observer[3] = {48.85 * 3.14159265358979323846 / 180.0,
                                2.35 * 3.14159265358979323846 / 180.0, 35.0};
    double observer_position[3];
    int32_t point_status[TIMES], status;
    /* The frame and geodetic functions take counts and codes by address, so these need to be
       variables. */
    const int32_t one = 1, set_count = 1, time_count = TIMES, count = TIMES;
    const int32_t teme = ORV_TOOLS_FRAME_TEME, itrf_code = ORV_TOOLS_FRAME_ITRF,
                  j2000 = ORV_TOOLS_FRAME_J2000;
    char message[512] = "", tools_folder[MAX_PATH], library_folder[MAX_PATH];
    Orv_tools_library *library = NULL;
    Orv_tools_sets *xml, *tle, *first = NULL;
    const int64_t index = 0;
    int64_t epoch_day, whole_day[TIMES], found = 0;
    double epoch_fraction, epoch_second, worst;
    int k;

    if (argc != 3) {
        fprintf(stderr, "usage: tools_c_host MESSAGE.xml CATALOGUE.tle\n");
        return 2;
    }
    tools = LoadLibraryA("libOrv_tle_tools.dll");
    if (tools == NULL) {
        fprintf(stderr, "FAILED: libOrv_tle_tools.dll not found (error %lu)\n", GetLastError());
        return 1;
    }
    /* The function pointers are null until these lines run, so no _fn call may come earlier. */
    ENTRY(Orv_tools_read_file);
    ENTRY(Orv_tools_sets_count);
    ENTRY(Orv_tools_sets_elements);
    ENTRY(Orv_tools_sets_select);
    ENTRY(Orv_tools_sets_epochs);
    ENTRY(Orv_tools_sets_free);
    ENTRY(Orv_tools_load);
    ENTRY(Orv_tools_library_path);
    ENTRY(Orv_tools_library_free);
    ENTRY(Orv_tools_propagate_utc);
    ENTRY(Orv_tools_geometry_available);
    ENTRY(Orv_tools_convert_frame);
    ENTRY(Orv_tools_geodetic);
    ENTRY(Orv_tools_geodetic_position);
    ENTRY(Orv_tools_look_angles);
    ENTRY(Orv_tools_find_passes);
    if (failures != 0) return 1;

    /* The readers. */
    xml = read_sets(argv[1], ORV_TOOLS_FORMAT_AUTO);
    tle = read_sets(argv[2], ORV_TOOLS_FORMAT_AUTO);
    if (xml == NULL || tle == NULL) return 1;
    check(Orv_tools_sets_count_fn(xml) == 1, "one set in the XML message");
    /* Narrows the catalogue to the set at index 0. The elements call below is given the address of
       a single double for each element, so it must be handed one set, not the whole catalogue. */
    check(Orv_tools_sets_select_fn(tle, &index, 1, &first) == ORV_TOOLS_OK && first != NULL,
          "the catalogue's first set selected");
    if (first == NULL) return 1;
    Orv_tools_sets_elements_fn(xml, &elements_xml[0], &elements_xml[1], &elements_xml[2],
                               &elements_xml[3], &elements_xml[4], &elements_xml[5],
                               &elements_xml[6], &elements_xml[7]);
    Orv_tools_sets_elements_fn(first, &elements_tle[0], &elements_tle[1], &elements_tle[2],
                               &elements_tle[3], &elements_tle[4], &elements_tle[5],
                               &elements_tle[6], &elements_tle[7]);
    /* Compares bits, not values within a tolerance, so even 0.0 and -0.0 would count as different. */
    check(memcmp(elements_xml, elements_tle, sizeof elements_xml) == 0,
          "the XML reader gives the doubles of the two-line reader");

    /* libOrv_tle.dll, found beside the host library. */
    check(Orv_tools_load_fn(NULL, &library, message, sizeof message) == ORV_TOOLS_OK,
          "libOrv_tle found with no path given");
    if (library == NULL) {
        fprintf(stderr, "%s\n", message);
        return 1;
    }
    GetModuleFileNameA(tools, tools_folder, sizeof tools_folder);
    folder_of(tools_folder);
    /* Copied first, because folder_of shortens the string it is given and the library's full path
       is printed again at the end. */
    snprintf(library_folder, sizeof library_folder, "%s", Orv_tools_library_path_fn(library));
    folder_of(library_folder);
    /* Case is ignored, as Windows file names do not depend on it and the two paths may be spelled
       differently. */
    check(_stricmp(tools_folder, library_folder) == 0,
          "libOrv_tle.dll loaded from the folder of libOrv_tle_tools.dll");

    /* A day of states every hour from the set's epoch. */
    check(Orv_tools_geometry_available_fn() == 1, "the geometry built in");
    Orv_tools_sets_epochs_fn(xml, &epoch_day, &epoch_fraction);
    /* The fraction of a day becomes seconds: 0.5 gives 43200. */
    epoch_second = epoch_fraction * 86400.0;
    for (k = 0; k < TIMES; ++k) {
        /* The day stays the same and the seconds run past 86400 instead of rolling over: the last
           point is epoch_second + 86400. The day is kept twice because propagation takes integers
           and the frame conversion takes doubles. */
        whole_day[k] = epoch_day;
        day[k] = (double)epoch_day;
        second[k] = epoch_second + 3600.0 * k;
    }
    check(Orv_tools_propagate_utc_fn(library, xml, 72, 1, whole_day, second, TIMES, 1, pos, vel, NULL,
                                     point_status, message, sizeof message) == ORV_TOOLS_OK,
          "the XML set propagated");
    for (k = 0; k < TIMES; ++k) check(point_status[k] == 0, "every point a success");

    /* Frames: TEME to ITRF and back, TEME to J2000 and back. */
    worst = 0.0;
    Orv_tools_convert_frame_fn(&teme, &itrf_code, &set_count, &time_count, day, second, NULL, NULL,
                               NULL, NULL, pos, vel, itrf, itrf_vel, &status);
    check(status == ORV_TOOLS_OK, "TEME to ITRF");
    Orv_tools_convert_frame_fn(&itrf_code, &teme, &set_count, &time_count, day, second, NULL, NULL,
                               NULL, NULL, itrf, itrf_vel, back, back_vel, &status);
    check(status == ORV_TOOLS_OK, "ITRF to TEME");
    for (k = 0; k < TIMES; ++k) {
        const double d = distance(&pos[3 * k], &back[3 * k]);
        if (d > worst) worst = d;
        /* A rotation leaves the distance to the origin unchanged. This can catch an error that the
           round trip would hide if both directions made it alike. */
        check(fabs(distance(&itrf[3 * k], (const double[3]){0, 0, 0}) -
                   distance(&pos[3 * k], (const double[3]){0, 0, 0})) < 1e-6,
              "a rotation keeps the radius");
    }
    Orv_tools_convert_frame_fn(&teme, &j2000, &set_count, &time_count, day, second, NULL, NULL, NULL,
                               NULL, pos, vel, back, back_vel, &status);
    check(status == ORV_TOOLS_OK, "TEME to J2000");
    /* Input and output are the same arrays here, so the J2000 states are overwritten by the TEME
       ones that the loop below compares with pos. */
    Orv_tools_convert_frame_fn(&j2000, &teme, &set_count, &time_count, day, second, NULL, NULL, NULL,
                               NULL, back, back_vel, back, back_vel, &status);
    for (k = 0; k < TIMES; ++k) {
        const double d = distance(&pos[3 * k], &back[3 * k]);
        if (d > worst) worst = d;
    }
    check(status == ORV_TOOLS_OK && worst < 1e-6, "TEME to ITRF and J2000 and back within 1e-6 m");

    /* Geodetic coordinates and back. */
    Orv_tools_geodetic_fn(&count, itrf, lat, lon, height, &status);
    check(status == ORV_TOOLS_OK, "geodetic coordinates");
    Orv_tools_geodetic_position_fn(&count, lat, lon, height, ground, &status);
    check(status == ORV_TOOLS_OK, "Earth-fixed positions of geodetic coordinates");
    for (k = 0; k < TIMES; ++k) {
        check(distance(&itrf[3 * k], &ground[3 * k]) < 1e-6, "geodetic coordinates and back");
        /* Between 300 and 400 km. The bound holds only for a catalogue whose first set is such a
           low orbit. */
        check(height[k] > 3.0e5 && height[k] < 4.0e5, "a height of the low orbit");
    }

    /* Look angles: the range is the distance to the observer. */
    Orv_tools_geodetic_position_fn(&one, &observer[0], &observer[1], &observer[2],
                                   observer_position, &status);
    Orv_tools_look_angles_fn(observer, &count, itrf, itrf_vel, az, el, range, range_rate, &status);
    check(status == ORV_TOOLS_OK, "look angles");
    for (k = 0; k < TIMES; ++k) {
        check(fabs(range[k] - distance(&itrf[3 * k], observer_position)) < 1e-6,
              "the range is the distance to the observer");
        /* Azimuth is in [0, 2 pi) with the upper end excluded; elevation may reach pi/2 either
           way. */
        check(az[k] >= 0.0 && az[k] < 2.0 * 3.14159265358979323846 && fabs(el[k]) <= 1.5707963267948966,
              "azimuth and elevation in their ranges");
    }

    /* Passes over the observer within the day. */
    check(Orv_tools_find_passes_fn(library, xml, 0, 72, 1, NULL, observer, 0.0, epoch_day,
                                   epoch_second, epoch_day + 1, epoch_second, MAX_PASSES, passes,
                                   &found, message, sizeof message) == ORV_TOOLS_OK,
          "passes searched");
    check(found >= 1 && found <= MAX_PASSES, "some passes within the day");
    /* The second bound keeps the reads inside passes even if found is larger than the array, which
       the check above reports without stopping. */
    for (k = 0; k < found && k < MAX_PASSES; ++k) {
        const double *p = &passes[ORV_TOOLS_PASS_FIELDS * k];
        /* Day and second are joined into one number of seconds, so that times on either side of
           midnight compare correctly. */
        const double rise = p[ORV_TOOLS_PASS_RISE_DAY] * 86400.0 + p[ORV_TOOLS_PASS_RISE_SECOND];
        const double top = p[ORV_TOOLS_PASS_CULMINATION_DAY] * 86400.0 +
                           p[ORV_TOOLS_PASS_CULMINATION_SECOND];
        const double set = p[ORV_TOOLS_PASS_SET_DAY] * 86400.0 + p[ORV_TOOLS_PASS_SET_SECOND];
        /* The comparisons below would all be false with a NaN, so a pass without a rise or set
           inside the window is skipped, not failed. */
        if (isnan(rise) || isnan(set)) continue; /* cut by the window */
        /* The order is strict, and a pass must last less than 1800 s, or 30 minutes. */
        check(rise < top && top < set && set - rise < 1800.0, "rise, culmination, set in order");
        check(p[ORV_TOOLS_PASS_CULMINATION_EL] > 0.0, "a culmination above the horizon");
    }

    printf("tools_c_host: %s and %s, %lld passes, %s\n", tools_folder,
           Orv_tools_library_path_fn(library), (long long)found,
           failures == 0 ? "all checks passed" : "FAILED");
    /* Freed only after the printf above, which still asks the library for its path. The selected
       set is an object of its own and is freed apart from the catalogue. */
    Orv_tools_library_free_fn(library);
    Orv_tools_sets_free_fn(first);
    Orv_tools_sets_free_fn(tle);
    Orv_tools_sets_free_fn(xml);
    return failures == 0 ? 0 : 1;
}
