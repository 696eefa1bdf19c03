/*
 * orv_tle_geometry.h - where the satellite is besides the model's frame:
 * Earth-fixed and J2000 states, the Earth's orientation, leap seconds, the
 * ground point, an observer's sky, passes over an observer, and
 * ephemerides in the CCSDS Orbit Ephemeris Message format. Part of the
 * host library libOrv_tle_tools (see orv_tle_tools.h).
 *
 * libOrv_tle gives states in TEME, the model's true-equator, mean-equinox
 * frame. Everything here is applied to that output; the model is not
 * touched.
 *
 * Conventions (besides those of orv_tle_tools.h)
 *   - Frames: ORV_TOOLS_FRAME_TEME (the model's), _ITRF (Earth-fixed:
 *     GMST 1982 at UT1, the Earth's rotation taken out of the velocity,
 *     polar motion), _J2000 (mean equator and equinox of J2000.0, from
 *     TEME through the IAU 1994 equation of the equinoxes, IAU 1980
 *     nutation and IAU 1976 precession at TT). docs/frames.md gives every
 *     convention and what it costs.
 *   - Units: m, m/s, rad, s. Latitudes in [-pi/2, pi/2], longitudes east
 *     in (-pi, pi], azimuths from north through east in [0, 2 pi).
 *   - A UTC instant is (day, second) as in orv_tle_tools.h; in the
 *     by-address functions the day is a double holding a whole number.
 *   - Earth orientation: UT1 - UTC (s), the pole's x and y (rad) and the
 *     excess length of day (s) of each instant; all zero when none is
 *     known (UT1 = UTC, no polar motion).
 *   - By-address functions (no handles, every argument the address of
 *     int32s, doubles or chars, for hosts such as Scilab's call) return
 *     nothing and write their status last; the others return it.
 *   - Outputs are written only on ORV_TOOLS_OK unless a function says
 *     otherwise; on ORV_TOOLS_FAILED nothing but the status and the
 *     message is written.
 *   - Points are converted whatever their status: the slots of a point
 *     without a state (statuses 1 to 4) hold what the propagation wrote
 *     there (an earlier point's state, or NaN), and a host leaves its
 *     results out by that status, as it does the state. NaN in gives NaN
 *     out.
 *   - ERFA (the IAU's SOFA routines) does the astronomy. A build without
 *     it (the Windows cross build) has every function here, but all of
 *     them except the OEM writers and Orv_tools_angles fail, with the
 *     message "built without ERFA" where they take a message.
 *   - Thread safety: as orv_tle_tools.h; every function is reentrant.
 */
#ifndef ORV_TLE_GEOMETRY_H
#define ORV_TLE_GEOMETRY_H

#include <stddef.h>
#include <stdint.h>

#include "orv_tle_tools.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Frames. */
#define ORV_TOOLS_FRAME_TEME 0
#define ORV_TOOLS_FRAME_ITRF 1
#define ORV_TOOLS_FRAME_J2000 2

/* Conversions of Orv_tools_angles. */
#define ORV_TOOLS_ANGLE_DEGREES 0    /* rad to deg */
#define ORV_TOOLS_ANGLE_AZIMUTH 1    /* rad to deg in [0, 360) */
#define ORV_TOOLS_ANGLE_LONGITUDE 2  /* rad to deg in (-180, 180] */
#define ORV_TOOLS_ANGLE_RADIANS 3    /* deg to rad */

/* Forms of an orbit ephemeris message. */
#define ORV_TOOLS_OEM_KVN 0
#define ORV_TOOLS_OEM_XML 1

/*
 * A pass is a row of ORV_TOOLS_PASS_FIELDS doubles, at these indices. A
 * pass that does not begin by rising above the minimum elevation (under
 * way at the window's start, or beginning where the element set starts
 * giving a state) has NaN in its three rise fields; one that does not end
 * by setting, NaN in its three set fields. ORV_TOOLS_PASS_BEGINS and
 * _ENDS say how it begins and ends, by an ORV_TOOLS_PASS_EDGE_* code.
 */
#define ORV_TOOLS_PASS_FIELDS 11
#define ORV_TOOLS_PASS_RISE_DAY 0           /* rise, UTC day (a whole number) */
#define ORV_TOOLS_PASS_RISE_SECOND 1        /* ... second into the day */
#define ORV_TOOLS_PASS_RISE_AZ 2            /* azimuth at rise, rad */
#define ORV_TOOLS_PASS_CULMINATION_DAY 3    /* highest point inside the window */
#define ORV_TOOLS_PASS_CULMINATION_SECOND 4
#define ORV_TOOLS_PASS_CULMINATION_EL 5     /* its elevation, rad */
#define ORV_TOOLS_PASS_SET_DAY 6
#define ORV_TOOLS_PASS_SET_SECOND 7
#define ORV_TOOLS_PASS_SET_AZ 8
#define ORV_TOOLS_PASS_BEGINS 9             /* how it begins: an edge code */
#define ORV_TOOLS_PASS_ENDS 10              /* how it ends */

/* How a pass begins or ends. */
#define ORV_TOOLS_PASS_EDGE_CROSSING 0  /* it rises (sets): rise (set) fields hold it */
#define ORV_TOOLS_PASS_EDGE_WINDOW 1    /* under way at the window's start (stop) */
#define ORV_TOOLS_PASS_EDGE_FAILURE 2   /* the element set gives no state before
                                           (after) it: statuses 1 to 4 */

/*
 * Orv_tools_geometry_available: 1 when this build has ERFA and so every
 * function of this header, 0 when only the OEM writers and
 * Orv_tools_angles work.
 */
ORV_TOOLS_API int32_t Orv_tools_geometry_available(void);

/* ------------------------------------------------------------------------
 * Earth orientation and leap seconds
 * ------------------------------------------------------------------------ */

typedef struct Orv_tools_eop Orv_tools_eop;

/*
 * Orv_tools_eop_read_file: reads an IERS finals file (finals.all,
 * finals.daily, finals2000A.all, finals2000A.daily, finals2000A.data: one
 * fixed-column row per day).
 *
 * Given:
 *   path          the file (the name also stands in messages)
 *   message_size  bytes at `message`
 * Returned:
 *   eop           the table; NULL on failure. Free with Orv_tools_eop_free.
 *   message       on failure, why ("<file>:<line>: <what>")
 * Status:
 *   ORV_TOOLS_OK, or ORV_TOOLS_FAILED (the file cannot be read or is a
 *   directory, it is larger than 16 MiB, a line is longer than 4096 bytes,
 *   a row is malformed, the days have a gap, no row has values); the
 *   message names the line at fault
 *
 * Notes:
 *   1. Bulletin A's values are read (pole x columns 19-27, y 38-46, in
 *      arcsec with 6 decimals; UT1 - UTC 59-68, in s with 7 decimals; by
 *      the day's MJD in columns 8-15), predictions included; Bulletin B's
 *      columns are not. Rows without values (the last dates of a file) and
 *      blank lines at the end are skipped.
 *   2. A row is malformed when a value is cut short, blank beside the
 *      others, not written in that form (nan, inf, other decimals), or
 *      not plausible: |UT1 - UTC| must be below 1 s, |x| and |y| below 1
 *      arcsec. A blank line or a row without values followed by a row
 *      with values is malformed too.
 */
ORV_TOOLS_API int32_t Orv_tools_eop_read_file(const char *path, Orv_tools_eop **eop,
                                              char *message, size_t message_size);

/*
 * Orv_tools_eop_read_text: as Orv_tools_eop_read_file, from `length`
 * bytes at `text`; `source` names the text in messages (NULL: "<text>").
 */
ORV_TOOLS_API int32_t Orv_tools_eop_read_text(const char *text, size_t length,
                                              const char *source, Orv_tools_eop **eop,
                                              char *message, size_t message_size);

/* Frees a table; NULL is allowed. */
ORV_TOOLS_API void Orv_tools_eop_free(Orv_tools_eop *eop);

/*
 * Orv_tools_eop_days: the first and last days of a table (days since 1950
 * January 1; the table covers 0 h of the first to 0 h of the last).
 * Status: ORV_TOOLS_OK, or ORV_TOOLS_FAILED for a NULL argument.
 */
ORV_TOOLS_API int32_t Orv_tools_eop_days(const Orv_tools_eop *eop, int64_t *first_day,
                                         int64_t *last_day);

/*
 * Orv_tools_eop_values: the Earth's orientation at `count` UTC instants.
 *
 * Given:
 *   eop           a table, or NULL for none (every value 0)
 *   count         number of instants
 *   utc_day, utc_second   the instants, `count` each
 *   message_size  bytes at `message`
 * Returned (`count` each; any may be NULL when not wanted):
 *   ut1_utc       UT1 - UTC, s
 *   xp, yp        the pole's coordinates, rad
 *   lod           excess of the length of day over 86400 s, s
 *   message       on failure, why
 * Status:
 *   ORV_TOOLS_OK, or ORV_TOOLS_FAILED when an instant lies outside the
 *   table: the message names the first such instant and the table's days,
 *   and nothing is written.
 *
 * Notes:
 *   1. Linear between the table's days. UT1 - TAI is interpolated and the
 *      leap seconds added back, so that the day before a leap second is
 *      right; lod is the slope of that interpolation.
 */
ORV_TOOLS_API int32_t Orv_tools_eop_values(const Orv_tools_eop *eop, int64_t count,
                                           const int64_t *utc_day, const double *utc_second,
                                           double *ut1_utc, double *xp, double *yp,
                                           double *lod, char *message, size_t message_size);

/*
 * Orv_tools_eop_file_values: Orv_tools_eop_values by address, reading the
 * table from a file at every call.
 *
 * Given:
 *   1  path          char[]    in   finals file, NUL-terminated; "" for none
 *                                   (every value 0)
 *   2  count         int32     in   number of instants
 *   3  utc_day       double[]  in   the instants' days, `count` of them
 *   4  utc_second    double[]  in   their seconds into the day
 *   11 message_size  int32     in   bytes at `message`; <= 0: no message
 * Returned:
 *   5  ut1_utc       double[]  out  UT1 - UTC, s
 *   6  xp            double[]  out  pole x, rad
 *   7  yp            double[]  out  pole y, rad
 *   8  lod           double[]  out  excess length of day, s
 *   9  status        int32     out  ORV_TOOLS_OK, or ORV_TOOLS_FAILED (the
 *                                   file, or an instant outside it)
 *   10 message       char[]    out  on failure, why; cut to message_size - 1
 *                                   bytes and a NUL
 */
ORV_TOOLS_API void Orv_tools_eop_file_values(const char *path, const int32_t *count,
                                             const double *utc_day, const double *utc_second,
                                             double *ut1_utc, double *xp, double *yp,
                                             double *lod, int32_t *status, char *message,
                                             const int32_t *message_size);

/*
 * Orv_tools_tai_minus_utc: TAI - UTC at `count` UTC instants, from ERFA's
 * leap-second table (eraDat), by address.
 *
 * Given:
 *   1 count       int32     in   number of instants
 *   2 utc_day     double[]  in   days since 1950 January 1
 *   3 utc_second  double[]  in   seconds into the day
 * Returned:
 *   4 tai_utc     double[]  out  TAI - UTC, s (TT - UTC is 32.184 s more)
 *   5 status      int32     out  ORV_TOOLS_OK, or ORV_TOOLS_FAILED (an
 *                                instant not finite, or no ERFA)
 *
 * Notes:
 *   1. Whole seconds from 1972; the drifting offsets of 1960 to 1971; 0
 *      before 1960. docs/frames.md says until when the table holds.
 */
ORV_TOOLS_API void Orv_tools_tai_minus_utc(const int32_t *count, const double *utc_day,
                                           const double *utc_second, double *tai_utc,
                                           int32_t *status);

/* ------------------------------------------------------------------------
 * Frames, the ground point and the observer (by address)
 * ------------------------------------------------------------------------ */

/*
 * Orv_tools_convert_frame: states from one frame into another.
 *
 * Given:
 *   1  from_frame   int32     in   ORV_TOOLS_FRAME_* of the states given
 *   2  to_frame     int32     in   ORV_TOOLS_FRAME_* wanted
 *   3  set_count    int32     in   S, the number of element sets
 *   4  time_count   int32     in   T, the number of instants every set shares
 *   5  utc_day      double[T] in   the instants' days (whole numbers)
 *   6  utc_second   double[T] in   their seconds into the day
 *   7  ut1_utc      double[T] in   UT1 - UTC at each instant, s
 *   8  xp           double[T] in   pole x, rad
 *   9  yp           double[T] in   pole y, rad
 *   10 lod          double[T] in   excess length of day, s
 *   11 pos          double[3*S*T] in  positions, m, set-major (set s, time t
 *                                   at 3*(s*T + t)), as the propagation
 *                                   writes them
 *   12 vel          double[3*S*T] in  velocities, m/s, the same layout
 * Returned:
 *   13 pos_out      double[3*S*T] out  positions in to_frame, m
 *   14 vel_out      double[3*S*T] out  velocities in to_frame, m/s
 *   15 status       int32     out  ORV_TOOLS_OK, or ORV_TOOLS_FAILED (a
 *                                  frame code not in the table, S or T
 *                                  negative, a NULL array, or no ERFA)
 *
 * Notes:
 *   1. The outputs may be the inputs (converted in place).
 *   2. Arguments 7 to 10 are read for ITRF only (from or to); a C caller
 *      may give NULL for any of them, read as zeros.
 *   3. The J2000 rotation depends on TT alone; its slow rate (under 1e-4
 *      m/s in velocity) is not applied to the velocities.
 *   4. Earth rotation for ITRF velocities: 7.292115146706979e-5 rad/s
 *      times (1 - lod / 86400).
 */
ORV_TOOLS_API void Orv_tools_convert_frame(const int32_t *from_frame, const int32_t *to_frame,
                                           const int32_t *set_count, const int32_t *time_count,
                                           const double *utc_day, const double *utc_second,
                                           const double *ut1_utc, const double *xp,
                                           const double *yp, const double *lod,
                                           const double *pos, const double *vel,
                                           double *pos_out, double *vel_out, int32_t *status);

/*
 * Orv_tools_geodetic: geodetic coordinates of Earth-fixed positions on
 * WGS-84 (eraGc2gd).
 *
 * Given:
 *   1 count   int32           in   number of positions
 *   2 pos     double[3*count] in   ITRF positions, m
 * Returned:
 *   3 lat     double[count]   out  geodetic latitude, rad
 *   4 lon     double[count]   out  longitude east, rad, in (-pi, pi]
 *   5 height  double[count]   out  height above the ellipsoid, m
 *   6 status  int32           out  ORV_TOOLS_OK, or ORV_TOOLS_FAILED
 *                                  (count negative, a NULL array, no ERFA)
 *
 * Notes:
 *   1. A position not finite, or at the centre, gives NaN.
 */
ORV_TOOLS_API void Orv_tools_geodetic(const int32_t *count, const double *pos, double *lat,
                                      double *lon, double *height, int32_t *status);

/*
 * Orv_tools_geodetic_position: Earth-fixed positions of geodetic
 * coordinates on WGS-84 (eraGd2gc); the inverse of Orv_tools_geodetic.
 *
 * Given:
 *   1 count   int32          in   number of points
 *   2 lat     double[count]  in   geodetic latitude, rad, in [-pi/2, pi/2]
 *   3 lon     double[count]  in   longitude east, rad
 *   4 height  double[count]  in   height above the ellipsoid, m
 * Returned:
 *   5 pos     double[3*count] out ITRF positions, m; NaN for a latitude
 *                                 beyond the poles or a value not finite
 *   6 status  int32          out  as Orv_tools_geodetic
 */
ORV_TOOLS_API void Orv_tools_geodetic_position(const int32_t *count, const double *lat,
                                               const double *lon, const double *height,
                                               double *pos, int32_t *status);

/*
 * Orv_tools_angles: angles between the library's radians and the degrees
 * its hosts show, by the conversions orv-tle prints its columns with, so
 * that every host gives the command's bits. No ERFA needed.
 *
 * Given:
 *   1 conversion  int32          in   ORV_TOOLS_ANGLE_DEGREES (rad to deg),
 *                                     _AZIMUTH (rad to deg in [0, 360)),
 *                                     _LONGITUDE (rad to deg in (-180, 180])
 *                                     or _RADIANS (deg to rad)
 *   2 count       int32          in   number of angles
 *   3 in          double[count]  in   the angles, rad (deg for _RADIANS)
 * Returned:
 *   4 out         double[count]  out  the angles converted, deg (rad for
 *                                     _RADIANS)
 *   5 status      int32          out  ORV_TOOLS_OK, or ORV_TOOLS_FAILED (a
 *                                     code not in the list, count negative,
 *                                     a NULL array: nothing written)
 *
 * Notes:
 *   1. `out` may be `in` (converted in place).
 *   2. The ranges hold through the rounding of the product: an angle just
 *      below 0 rad is azimuth 0, not 360. NaN gives NaN; an infinite angle
 *      gives NaN from _AZIMUTH and _LONGITUDE.
 */
ORV_TOOLS_API void Orv_tools_angles(const int32_t *conversion, const int32_t *count,
                                    const double *in, double *out, int32_t *status);

/*
 * Orv_tools_look_angles: satellites in the sky of an observer fixed on
 * the Earth, geometric (no refraction, no light time).
 *
 * Given:
 *   1 observer    double[3]       in   latitude (rad), longitude east (rad),
 *                                      height above WGS-84 (m)
 *   2 count       int32           in   number of states
 *   3 pos         double[3*count] in   ITRF positions, m
 *   4 vel         double[3*count] in   ITRF velocities, m/s
 * Returned:
 *   5 az          double[count]   out  azimuth from north through east, rad,
 *                                      in [0, 2 pi); 0 at the zenith
 *   6 el          double[count]   out  elevation above the plane normal to
 *                                      the ellipsoid's normal, rad
 *   7 range       double[count]   out  distance, m
 *   8 range_rate  double[count]   out  its rate, m/s, positive receding
 *   9 status      int32           out  ORV_TOOLS_OK, or ORV_TOOLS_FAILED
 *                                      (an observer beyond the poles or not
 *                                      finite, count negative, a NULL
 *                                      array, no ERFA)
 */
ORV_TOOLS_API void Orv_tools_look_angles(const double *observer, const int32_t *count,
                                         const double *pos, const double *vel, double *az,
                                         double *el, double *range, double *range_rate,
                                         int32_t *status);

/* ------------------------------------------------------------------------
 * Passes
 * ------------------------------------------------------------------------ */

/*
 * Orv_tools_find_passes: every pass of one element set over an observer
 * within a window of UTC.
 *
 * Given:
 *   library        a loaded library (Orv_tools_load)
 *   sets, index    the element set: set `index` (0-based) of `sets`
 *   gravity_code   72, 84 or 721, as Orv_tle_sgp4
 *   mode_code      0 or 1, as Orv_tle_sgp4
 *   eop            Earth orientation covering the window, or NULL for none
 *   observer       latitude (rad), longitude east (rad), height above
 *                  WGS-84 (m)
 *   min_elevation  the elevation a pass exceeds, rad
 *   start_day, start_second, stop_day, stop_second   the window, UTC
 *   capacity       rows at `passes`
 *   message_size   bytes at `message`
 * Returned:
 *   passes         the first min(found, capacity) passes in time order, a
 *                  row of ORV_TOOLS_PASS_FIELDS each (may be NULL when
 *                  capacity is 0)
 *   found          the number of passes in the window; call again with a
 *                  larger array when it exceeds capacity
 *   message        on failure, why
 * Status:
 *   ORV_TOOLS_OK, or ORV_TOOLS_FAILED (a NULL handle, an index out of
 *   range, the window reversed or longer than 36525 days (100 years), a
 *   min_elevation not in [-pi/2, pi/2], the codes refused, the Earth
 *   orientation not covering the window, look angles changing faster
 *   than an orbit allows (Earth orientation of no Earth), no ERFA)
 *
 * Notes:
 *   1. Rise and set are the crossings of min_elevation, to 1 ms; the
 *      culmination the highest point between them (inside the window), to
 *      0.1 s. The search takes its own steps from the orbit's period and
 *      the observer's geometry; no pass whose highest point exceeds
 *      min_elevation by more than 0.1 deg (0.05 deg with margin) is missed.
 *   2. Points without a state count as below the horizon; a pass they cut
 *      has NaN rise or set fields and the edge code
 *      ORV_TOOLS_PASS_EDGE_FAILURE, where one cut by the window has
 *      ORV_TOOLS_PASS_EDGE_WINDOW.
 *   4. The cost is in proportion to the window for every orbit, resonant
 *      deep-space ones included, and the scratch memory is bounded
 *      whatever the window.
 *   3. The elevation is geometric, as Orv_tools_look_angles.
 */
ORV_TOOLS_API int32_t Orv_tools_find_passes(
    const Orv_tools_library *library, const Orv_tools_sets *sets, int64_t index,
    int32_t gravity_code, int32_t mode_code, const Orv_tools_eop *eop, const double *observer,
    double min_elevation, int64_t start_day, double start_second, int64_t stop_day,
    double stop_second, int64_t capacity, double *passes, int64_t *found, char *message,
    size_t message_size);

/*
 * Orv_tools_passes: Orv_tools_find_passes by address, for one element set
 * given by its numbers; the library and the Earth orientation are loaded
 * from their files at every call.
 *
 * Given:
 *   1  library_path   char[]    in   libOrv_tle, NUL-terminated; "" searches
 *                                    as Orv_tools_load does
 *   2  elements       double[8] in   epoch (days since 1950 January 1, UTC),
 *                                    ecc, incl, argp, raan, mean anomaly
 *                                    (rad), Kozai mean motion (rad/s), B*
 *                                    (per Earth radius), as
 *                                    Orv_tools_read_arrays gives them
 *   3  gravity_code   int32     in   72, 84 or 721
 *   4  mode_code      int32     in   0 or 1
 *   5  eop_path       char[]    in   finals file, NUL-terminated; "" for none
 *   6  observer       double[3] in   latitude, longitude east (rad), height (m)
 *   7  min_elevation  double    in   rad
 *   8  start          double[2] in   the window's start: UTC day, second
 *   9  stop           double[2] in   its stop
 *   10 capacity       int32     in   rows at `passes`
 *   15 message_size   int32     in   bytes at `message`; <= 0: no message
 * Returned:
 *   11 found          int32     out  number of passes in the window
 *   12 passes         double[ORV_TOOLS_PASS_FIELDS*capacity] out  the first
 *                                    min(found, capacity) passes, a row each
 *   13 status         int32     out  ORV_TOOLS_OK, or ORV_TOOLS_FAILED (as
 *                                    Orv_tools_find_passes, or a file that
 *                                    cannot be loaded)
 *   14 message        char[]    out  on failure, why
 */
ORV_TOOLS_API void Orv_tools_passes(const char *library_path, const double *elements,
                                    const int32_t *gravity_code, const int32_t *mode_code,
                                    const char *eop_path, const double *observer,
                                    const double *min_elevation, const double *start,
                                    const double *stop, const int32_t *capacity, int32_t *found,
                                    double *passes, int32_t *status, char *message,
                                    const int32_t *message_size);

/* ------------------------------------------------------------------------
 * Orbit ephemeris messages (CCSDS OEM 2.0)
 * ------------------------------------------------------------------------ */

/*
 * Orv_tools_oem_file: states of a catalogue as an orbit ephemeris
 * message, one segment per element set in the sets' order.
 *
 * Given:
 *   path           the file to write (replaced)
 *   form           ORV_TOOLS_OEM_KVN or ORV_TOOLS_OEM_XML
 *   frame          ORV_TOOLS_FRAME_* the states are in (REF_FRAME TEME, ITRF
 *                  or EME2000)
 *   sets           the S element sets (OBJECT_NAME: the name, or the
 *                  catalogue number; OBJECT_ID: the international
 *                  designator, or the catalogue number)
 *   time_count     T, points per set
 *   per_set_times  0: utc_day and utc_second hold T instants shared by
 *                  every set; nonzero: S*T, set-major (set s, point t at
 *                  s*T + t), as for a grid of minutes since each epoch
 *   utc_day, utc_second   the instants, UTC, increasing within a set
 *   pos, vel       3*S*T states in `frame`, m and m/s, set-major
 *   point_status   S*T statuses of Orv_tle_sgp4
 *   originator     ORIGINATOR; NULL for "libOrv_tle"
 *   creation_day, creation_second   CREATION_DATE, UTC
 *   message_size   bytes at `message`
 * Returned:
 *   left_out       the number of points left out: without a state
 *                  (statuses 1 to 4) or with one not finite; may be NULL
 *   message        on failure, why
 * Status:
 *   ORV_TOOLS_OK, or ORV_TOOLS_FAILED (a code not in its table, a NULL
 *   array, the file cannot be written)
 *
 * Notes:
 *   1. A set with no state at all gets no segment. Epochs are written to
 *      the microsecond, positions in km to the millimetre, velocities in
 *      km/s to the micrometre per second.
 *   2. The points left out are those whose point_status is 1 to 4 (or
 *      whose state is not finite): a host reports them from point_status.
 */
ORV_TOOLS_API int32_t Orv_tools_oem_file(const char *path, int32_t form, int32_t frame,
                                         const Orv_tools_sets *sets, int64_t time_count,
                                         int32_t per_set_times, const int64_t *utc_day,
                                         const double *utc_second, const double *pos,
                                         const double *vel, const int32_t *point_status,
                                         const char *originator, int64_t creation_day,
                                         double creation_second, int64_t *left_out,
                                         char *message, size_t message_size);

/*
 * Orv_tools_oem_text: as Orv_tools_oem_file, into `buffer` of `size`
 * bytes. `length` receives the message's length without its NUL; when it
 * is `size` or more, the buffer holds the first size - 1 bytes and a NUL
 * and the status is ORV_TOOLS_FAILED (call again with length + 1 bytes).
 */
ORV_TOOLS_API int32_t Orv_tools_oem_text(char *buffer, size_t size, size_t *length,
                                         int32_t form, int32_t frame,
                                         const Orv_tools_sets *sets, int64_t time_count,
                                         int32_t per_set_times, const int64_t *utc_day,
                                         const double *utc_second, const double *pos,
                                         const double *vel, const int32_t *point_status,
                                         const char *originator, int64_t creation_day,
                                         double creation_second, int64_t *left_out,
                                         char *message, size_t message_size);

/* ------------------------------------------------------------------------
 * By-address passes of a set whose epoch is given as read
 *
 * For hosts that pass nothing but the addresses of int32s, doubles and
 * chars (Scilab's call): the pass search of the command, which takes a
 * set's epoch as read (Orv_tools_read_epochs in orv_tle_tools.h). The
 * status is written last of all, and always (when `status` is not NULL).
 * ------------------------------------------------------------------------ */

/*
 * Orv_tools_passes_split_epoch: Orv_tools_passes with the set's epoch also
 * given as read, as whole day and fraction (Orv_tools_read_epochs), so that
 * the search's times since the epoch are those of the command orv-tle and
 * of Orv_tools_find_passes for the set read from its file.
 *
 * Given:
 *   1  library_path   char[]    in   libOrv_tle, NUL-terminated; "" searches
 *                                    as Orv_tools_load does
 *   2  elements       double[8] in   as for Orv_tools_passes
 *   3  epoch_split    double[2] in   the epoch's whole day since 1950 January
 *                                    1 and its fraction of the day in
 *                                    [0, 1); their sum within 1e-9 day of
 *                                    elements[0]
 *   4  gravity_code   int32     in   72, 84 or 721
 *   5  mode_code      int32     in   0 or 1
 *   6  eop_path       char[]    in   finals file, NUL-terminated; "" for none
 *   7  observer       double[3] in   latitude, longitude east (rad), height (m)
 *   8  min_elevation  double    in   rad
 *   9  start          double[2] in   the window's start: UTC day, second
 *   10 stop           double[2] in   its stop
 *   11 capacity       int32     in   rows at `passes`
 *   16 message_size   int32     in   bytes at `message`; <= 0: no message
 * Returned:
 *   12 found          int32     out  number of passes in the window
 *   13 passes         double[ORV_TOOLS_PASS_FIELDS*capacity] out  the first
 *                                    min(found, capacity) passes, a row each
 *   14 status         int32     out  ORV_TOOLS_OK, or ORV_TOOLS_FAILED (as
 *                                    Orv_tools_passes, or an epoch split
 *                                    that is not the epoch's)
 *   15 message        char[]    out  on failure, why
 *
 * Notes:
 *   1. With epoch_split = (floor(e), e - floor(e)), e = elements[0], the
 *      passes are those of Orv_tools_passes.
 */
ORV_TOOLS_API void Orv_tools_passes_split_epoch(
    const char *library_path, const double *elements, const double *epoch_split,
    const int32_t *gravity_code, const int32_t *mode_code, const char *eop_path,
    const double *observer, const double *min_elevation, const double *start,
    const double *stop, const int32_t *capacity, int32_t *found, double *passes,
    int32_t *status, char *message, const int32_t *message_size);

#ifdef __cplusplus
}
#endif

#endif /* ORV_TLE_GEOMETRY_H */
