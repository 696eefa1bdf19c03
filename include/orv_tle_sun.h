/*
 * orv_tle_sun.h - can the satellite be seen, and heard: the Sun's
 * position, the sunlight at a satellite (the Earth's umbra and penumbra),
 * the Sun's elevation at an observer, passes in which the satellite is
 * seen against a dark sky, and the Doppler shift of its signal. Part of
 * the host library libOrv_tle_tools, with the conventions of
 * orv_tle_geometry.h (units m, m/s, rad, s; by-address functions write
 * their status last). docs/frames.md gives every model and its accuracy.
 *
 * A build without ERFA has every function here; all but Orv_tools_doppler
 * fail ("built without ERFA" where they take a message).
 */
#ifndef ORV_TLE_SUN_H
#define ORV_TLE_SUN_H

#include <stddef.h>
#include <stdint.h>

#include "orv_tle_geometry.h"

#ifdef __cplusplus
extern "C" {
#endif

/* States of the sunlight at a satellite. */
#define ORV_TOOLS_SUNLIT 0    /* the whole disc of the Sun is seen */
#define ORV_TOOLS_PENUMBRA 1  /* part of it */
#define ORV_TOOLS_UMBRA 2     /* none of it */

/* The Sun's elevation at the end of civil, nautical and astronomical
 * twilight, rad (-6, -12, -18 degrees). */
#define ORV_TOOLS_TWILIGHT_CIVIL (-0.10471975511965978)
#define ORV_TOOLS_TWILIGHT_NAUTICAL (-0.20943951023931956)
#define ORV_TOOLS_TWILIGHT_ASTRONOMICAL (-0.3141592653589793)

/*
 * A visible pass is a row of ORV_TOOLS_VISIBLE_FIELDS doubles: the
 * ORV_TOOLS_PASS_FIELDS of its pass (orv_tle_geometry.h), then these.
 */
#define ORV_TOOLS_VISIBLE_FIELDS 18
#define ORV_TOOLS_VISIBLE_ILLUMINATION 11  /* ORV_TOOLS_SUNLIT... at the pass's culmination */
#define ORV_TOOLS_VISIBLE_START_DAY 12     /* start of the part seen, UTC day */
#define ORV_TOOLS_VISIBLE_START_SECOND 13  /* ... second into the day */
#define ORV_TOOLS_VISIBLE_END_DAY 14       /* its end */
#define ORV_TOOLS_VISIBLE_END_SECOND 15
#define ORV_TOOLS_VISIBLE_TOP_EL 16        /* its highest elevation, rad */
#define ORV_TOOLS_VISIBLE_TOP_AZ 17        /* the azimuth there, rad in [0, 2 pi) */

/*
 * Orv_tools_sun: the apparent geocentric position of the Sun.
 *
 * Given:
 *   1 frame       int32       in   ORV_TOOLS_FRAME_* wanted
 *   2 count       int32       in   number of instants
 *   3 utc_day     double[]    in   the instants' days (whole numbers)
 *   4 utc_second  double[]    in   their seconds into the day
 *   5 ut1_utc     double[]    in   UT1 - UTC, s  } read for ORV_TOOLS_FRAME_ITRF
 *   6 xp, 7 yp    double[]    in   pole, rad     } only; a C caller may give
 *   8 lod         double[]    in   length of day } NULL for zeros
 * Returned:
 *   9 pos         double[3*count] out  the Sun's position, m
 *   10 status     int32       out  ORV_TOOLS_OK, or ORV_TOOLS_FAILED (a
 *                                  frame not in the table, count negative,
 *                                  a NULL array, an instant not a date, no
 *                                  ERFA)
 *
 * Notes:
 *   1. eraEpv00 at TT, light time, annual aberration (eraAb): the GCRS
 *      position, within 0.1 mas and some 10 km of astropy's get_sun; then
 *      the frame bias into J2000 (eraBp00) and the rotations of
 *      Orv_tools_convert_frame.
 */
ORV_TOOLS_API void Orv_tools_sun(const int32_t *frame, const int32_t *count,
                                 const double *utc_day, const double *utc_second,
                                 const double *ut1_utc, const double *xp, const double *yp,
                                 const double *lod, double *pos, int32_t *status);

/*
 * Orv_tools_sunlight: how much of the Sun satellites see past the Earth.
 *
 * Given:
 *   1 count       int32            in   number of points
 *   2 utc_day     double[count]    in   the instants' days (whole numbers)
 *   3 utc_second  double[count]    in   their seconds into the day
 *   4 pos         double[3*count]  in   TEME positions, m (as propagated)
 * Returned:
 *   5 fraction    double[count]    out  of the Sun's disc seen, in [0, 1]
 *                                       (1 sunlit, 0 in the umbra); NaN for
 *                                       a position not finite
 *   6 state       int32[count]     out  ORV_TOOLS_SUNLIT, _PENUMBRA or
 *                                       _UMBRA (_UMBRA with NaN)
 *   7 status      int32            out  ORV_TOOLS_OK, or ORV_TOOLS_FAILED
 *                                       (count negative, a NULL array, an
 *                                       instant not a date, no ERFA)
 *
 * Notes:
 *   1. The conical shadow of the WGS-84 ellipsoid (its axis along TEME's
 *      z), the Sun a uniform disc of radius 695700 km; no atmosphere.
 *      A position at or below the surface sees no Sun.
 */
ORV_TOOLS_API void Orv_tools_sunlight(const int32_t *count, const double *utc_day,
                                      const double *utc_second, const double *pos,
                                      double *fraction, int32_t *state, int32_t *status);

/*
 * Orv_tools_sun_elevation: the elevation of the Sun's centre at an
 * observer fixed on the Earth.
 *
 * Given:
 *   1 observer    double[3]      in   latitude (rad), longitude east (rad),
 *                                     height above WGS-84 (m)
 *   2 refracted   int32          in   0: geometric; nonzero: lifted by
 *                                     standard refraction
 *   3 count       int32          in   number of instants
 *   4 utc_day     double[count]  in   the instants' days (whole numbers)
 *   5 utc_second  double[count]  in   their seconds into the day
 *   6 ut1_utc, 7 xp, 8 yp, 9 lod  double[count]  in  Earth orientation as
 *                                     Orv_tools_sun (NULL for zeros in C)
 * Returned:
 *   10 el         double[count]  out  rad
 *   11 status     int32          out  ORV_TOOLS_OK, or ORV_TOOLS_FAILED (an
 *                                     observer beyond the poles or not
 *                                     finite, count negative, a NULL
 *                                     array, an instant not a date, no ERFA)
 *
 * Notes:
 *   1. Refraction: Saemundsson's formula for 1010 hPa and 10 deg C,
 *      R = 1.02' / tan(h + 10.3 / (h + 5.11)), h in degrees, applied
 *      down to h = -1 deg, tapered to nothing at -2 deg.
 */
ORV_TOOLS_API void Orv_tools_sun_elevation(const double *observer, const int32_t *refracted,
                                           const int32_t *count, const double *utc_day,
                                           const double *utc_second, const double *ut1_utc,
                                           const double *xp, const double *yp,
                                           const double *lod, double *el, int32_t *status);

/*
 * Orv_tools_doppler: received minus transmitted frequency of a
 * transmitter on a satellite, -frequency * range_rate / c, c =
 * 299792458 m/s (first order in v / c). No ERFA needed.
 *
 * Given:
 *   1 count       int32          in   number of points
 *   2 frequency   double         in   transmitted, Hz (1 gives the Doppler
 *                                     factor -range_rate / c)
 *   3 range_rate  double[count]  in   m/s, positive receding
 *                                     (Orv_tools_look_angles)
 * Returned:
 *   4 doppler     double[count]  out  Hz
 *   5 status      int32          out  ORV_TOOLS_OK, or ORV_TOOLS_FAILED
 *                                     (count negative, a NULL array)
 */
ORV_TOOLS_API void Orv_tools_doppler(const int32_t *count, const double *frequency,
                                     const double *range_rate, double *doppler,
                                     int32_t *status);

/*
 * Orv_tools_find_visible_passes: the passes of one element set over an
 * observer (as Orv_tools_find_passes) with the sunlight at their
 * culmination, and the parts of them in which the satellite is seen.
 *
 * Given:
 *   as Orv_tools_find_passes, and
 *   sun_limit   the Sun's elevation the sky must be darker than, rad
 *               (ORV_TOOLS_TWILIGHT_*); NaN for every pass, with no
 *               visible part
 * Returned:
 *   rows        the first min(found, capacity) rows, ORV_TOOLS_VISIBLE_FIELDS
 *               each: with a sun_limit, one row per part seen (a pass may
 *               have several, or none), the pass's fields repeated; with
 *               NaN, one row per pass, the part's fields NaN
 *   found       the number of rows
 *   message     on failure, why
 * Status:
 *   as Orv_tools_find_passes; also ORV_TOOLS_FAILED for a sun_limit that
 *   is neither NaN nor in [-pi/2, pi/2]
 *
 * Notes:
 *   1. A part is where the satellite is above min_elevation, at least
 *      partly sunlit (Orv_tools_sunlight's fraction above 0) and the
 *      Sun's centre (geometric) below sun_limit. Its start and end are to
 *      1 ms (the window's start or stop where it cuts the part); none
 *      whose conditions all hold by more than 0.05 deg (of elevation, of
 *      the shadow's edge, of the Sun's elevation) is missed.
 *   2. Its highest point is the pass's culmination when the part holds
 *      it, else the higher of its ends.
 */
ORV_TOOLS_API int32_t Orv_tools_find_visible_passes(
    const Orv_tools_library *library, const Orv_tools_sets *sets, int64_t index,
    int32_t gravity_code, int32_t mode_code, const Orv_tools_eop *eop, const double *observer,
    double min_elevation, double sun_limit, int64_t start_day, double start_second,
    int64_t stop_day, double stop_second, int64_t capacity, double *rows, int64_t *found,
    char *message, size_t message_size);

/*
 * Orv_tools_visible_passes_split_epoch: Orv_tools_find_visible_passes by
 * address, for one element set given by its numbers and its epoch split
 * as read, as Orv_tools_passes_split_epoch (orv_tle_geometry.h); the
 * library and the Earth orientation are loaded from their files at every
 * call.
 *
 * Given:
 *   1  library_path   char[]    in   libOrv_tle, NUL-terminated; "" searches
 *                                    as Orv_tools_load does
 *   2  elements       double[8] in   as for Orv_tools_passes
 *   3  epoch_split    double[2] in   as for Orv_tools_passes_split_epoch
 *   4  gravity_code   int32     in   72, 84 or 721
 *   5  mode_code      int32     in   0 or 1
 *   6  eop_path       char[]    in   finals file, NUL-terminated; "" for none
 *   7  observer       double[3] in   latitude, longitude east (rad), height (m)
 *   8  min_elevation  double    in   rad
 *   9  sun_limit      double    in   rad, ORV_TOOLS_TWILIGHT_*; NaN for every
 *                                    pass with its illumination alone
 *   10 start          double[2] in   the window's start: UTC day, second
 *   11 stop           double[2] in   its stop
 *   12 capacity       int32     in   rows at `rows`
 *   17 message_size   int32     in   bytes at `message`; <= 0: no message
 * Returned:
 *   13 found          int32     out  number of rows
 *   14 rows           double[ORV_TOOLS_VISIBLE_FIELDS*capacity] out  the first
 *                                    min(found, capacity) rows
 *   15 status         int32     out  ORV_TOOLS_OK, or ORV_TOOLS_FAILED (as
 *                                    Orv_tools_passes_split_epoch and
 *                                    Orv_tools_find_visible_passes)
 *   16 message        char[]    out  on failure, why
 */
ORV_TOOLS_API void Orv_tools_visible_passes_split_epoch(
    const char *library_path, const double *elements, const double *epoch_split,
    const int32_t *gravity_code, const int32_t *mode_code, const char *eop_path,
    const double *observer, const double *min_elevation, const double *sun_limit,
    const double *start, const double *stop, const int32_t *capacity, int32_t *found,
    double *rows, int32_t *status, char *message, const int32_t *message_size);

#ifdef __cplusplus
}
#endif

#endif /* ORV_TLE_SUN_H */
