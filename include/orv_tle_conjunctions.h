/*
 * orv_tle_conjunctions.h - conjunction screening with the host library of
 * libOrv_tle: every local minimum of the range between two element sets
 * that lies below a threshold inside a window of UTC, for a catalogue
 * against itself or for primaries against a catalogue.
 *
 * The conventions are those of orv_tle_tools.h, which this header
 * includes. The positions are the library's (Orv_tle_sgp4, TEME); no stage
 * of the search drops a pair or an instant that could come within the
 * threshold (docs/conjunctions.md states the bounds). The screening has no
 * covariance, so it gives no probability of collision, and its events are
 * as good as the element sets.
 */
#ifndef ORV_TLE_CONJUNCTIONS_H
#define ORV_TLE_CONJUNCTIONS_H

#include "orv_tle_tools.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Orv_tools_conjunctions Orv_tools_conjunctions;

/*
 * An event is a row of ORV_TOOLS_CONJUNCTION_FIELDS doubles, at these
 * indices. Instants are UTC (day, second) pairs, the day a whole number.
 * Enter and exit are NaN (day and second) when the crossing lies outside
 * the window or a set's propagation stops first.
 */
#define ORV_TOOLS_CONJUNCTION_FIELDS 13
#define ORV_TOOLS_CONJUNCTION_INDEX_1 0      /* index of the first set (see below) */
#define ORV_TOOLS_CONJUNCTION_INDEX_2 1      /* index of the second set in `sets` */
#define ORV_TOOLS_CONJUNCTION_TCA_DAY 2      /* time of the least range */
#define ORV_TOOLS_CONJUNCTION_TCA_SECOND 3
#define ORV_TOOLS_CONJUNCTION_RANGE 4        /* |r1 - r2| at tca, m */
#define ORV_TOOLS_CONJUNCTION_SPEED 5        /* |v1 - v2| at tca, m/s */
#define ORV_TOOLS_CONJUNCTION_ENTER_DAY 6    /* the range falls through the threshold */
#define ORV_TOOLS_CONJUNCTION_ENTER_SECOND 7
#define ORV_TOOLS_CONJUNCTION_EXIT_DAY 8     /* the range rises through it */
#define ORV_TOOLS_CONJUNCTION_EXIT_SECOND 9
#define ORV_TOOLS_CONJUNCTION_AGE_1 10       /* first set's time since its epoch at tca, days */
#define ORV_TOOLS_CONJUNCTION_AGE_2 11       /* second set's, days */
#define ORV_TOOLS_CONJUNCTION_TCA_OFFSET 12  /* tca in s since the window's start */

/*
 * Orv_tools_screen: the conjunctions of a catalogue within a window.
 *
 * Given:
 *   library       a loaded library
 *   sets          the catalogue (S sets)
 *   primaries     NULL: every pair of `sets` once; otherwise each set of
 *                 `primaries` against every set of `sets`
 *   gravity_code  72, 84 or 721, as Orv_tle_sgp4
 *   mode_code     0 ('a') or 1 ('i'), as Orv_tle_sgp4
 *   start_day, start_second   the window's start, a UTC instant
 *   duration      the window's length, s (positive, at most 100 years)
 *   threshold     m (positive, finite)
 *   jobs          threads to use: 0 as many as the process may use, 1 none
 *                 (at most 1024 are used)
 * Returned:
 *   conjunctions  the events and the stopped sets, NULL on failure; free
 *                 with Orv_tools_conjunctions_free
 *   message       on failure, why
 * Status:
 *   ORV_TOOLS_OK, or ORV_TOOLS_FAILED (an invalid code, window, threshold
 *   or argument, or no memory: nothing is returned)
 *
 * Notes:
 *   1. An event is a local minimum of |r1 - r2| below the threshold, 1 ms
 *      or more inside the window and each set's span of states. tca is the
 *      time of the least range of the library's positions, found to
 *      0.25 ms (or within where the range stays flat at the millimetre);
 *      range and relative speed come from the library's states at tca.
 *      Crossings are found to 0.25 ms.
 *   2. The first set of an event comes first in the input: without
 *      primaries both indices are into `sets`, index 1 below index 2;
 *      with primaries index 1 is into `primaries`. Pairs of sets with the
 *      same catalogue number are not screened.
 *   3. Events are sorted by tca, then by index 1, then index 2; they are
 *      the same for every number of threads.
 *   4. A set without a state (a status of 1 to 4, decayed, or a position
 *      that is not finite) at some time of the window is screened up to
 *      its last state before it, found to 1 ms, and listed among the stops.
 */
ORV_TOOLS_API int32_t Orv_tools_screen(const Orv_tools_library *library,
                                       const Orv_tools_sets *sets,
                                       const Orv_tools_sets *primaries, int32_t gravity_code,
                                       int32_t mode_code, int64_t start_day, double start_second,
                                       double duration, double threshold, int32_t jobs,
                                       Orv_tools_conjunctions **conjunctions, char *message,
                                       size_t message_size);

/*
 * Orv_tools_screen_part: one part of Orv_tools_screen's work, for spreading
 * a screening over processes or machines. The window's coarse steps (of
 * 60 s or less, in blocks of 60) are cut into `parts` slabs of whole
 * blocks, as even as they go; part `part` samples every set over its slab
 * only, and follows the pairs whose approach runs over the slab's edges
 * through the steps on either side, as the whole screening does.
 *
 * Given:
 *   library ... jobs   as Orv_tools_screen, the whole window's
 *   part           0 <= part < parts
 *   parts          1 or more (parts beyond the window's blocks are empty)
 * Returned, status:
 *   as Orv_tools_screen; a part out of range is ORV_TOOLS_FAILED
 *
 * Notes:
 *   1. Every event of Orv_tools_screen is in exactly one part, with the
 *      same values bit for bit; the tca offset (ORV_TOOLS_CONJUNCTION_
 *      TCA_OFFSET) is since the whole window's start. A part may also
 *      give events of a set after its stop in an earlier part (a set whose
 *      model gives states again after it stopped): they are not events.
 *   2. A part lists the sets that stop inside its slab. A set may stop in
 *      more than one part (as above): its stop is the one of the lowest
 *      part.
 *   3. So the events of Orv_tools_screen are those of every part, less
 *      those after either set's stop, sorted by tca (the offset), index
 *      1 and index 2; its stops are every set's stop of its lowest part,
 *      the primaries' first, each in input order. parts = 1 is
 *      Orv_tools_screen.
 */
ORV_TOOLS_API int32_t Orv_tools_screen_part(const Orv_tools_library *library,
                                            const Orv_tools_sets *sets,
                                            const Orv_tools_sets *primaries,
                                            int32_t gravity_code, int32_t mode_code,
                                            int64_t start_day, double start_second,
                                            double duration, double threshold, int32_t part,
                                            int32_t parts, int32_t jobs,
                                            Orv_tools_conjunctions **conjunctions, char *message,
                                            size_t message_size);

/* Frees a result of Orv_tools_screen or Orv_tools_screen_part; NULL is allowed. */
ORV_TOOLS_API void Orv_tools_conjunctions_free(Orv_tools_conjunctions *conjunctions);

/* Number of events (0 for NULL). */
ORV_TOOLS_API int64_t Orv_tools_conjunctions_count(const Orv_tools_conjunctions *conjunctions);

/*
 * Orv_tools_conjunctions_rows: every event, in order, into `rows`
 * (ORV_TOOLS_CONJUNCTION_FIELDS * count doubles, caller-owned).
 */
ORV_TOOLS_API void Orv_tools_conjunctions_rows(const Orv_tools_conjunctions *conjunctions,
                                               double *rows);

/* Number of sets whose propagation stops inside the window (0 for NULL). */
ORV_TOOLS_API int64_t Orv_tools_conjunctions_stop_count(
    const Orv_tools_conjunctions *conjunctions);

/*
 * Orv_tools_conjunctions_stop: stop k (0-based), the primaries' first,
 * then the catalogue's, each in input order.
 *
 * Returned (each may be NULL):
 *   primary       1 when `index` is into the primaries, 0 into the sets
 *   index         the set
 *   last_day, last_second   its last state, a UTC instant; NaN when it has
 *                 none at the window's start
 *   point_status  the library's status just after it
 * Status:
 *   ORV_TOOLS_OK, or ORV_TOOLS_FAILED for k out of range (nothing written)
 */
ORV_TOOLS_API int32_t Orv_tools_conjunctions_stop(const Orv_tools_conjunctions *conjunctions,
                                                  int64_t k, int32_t *primary, int64_t *index,
                                                  double *last_day, double *last_second,
                                                  int32_t *point_status);

/*
 * Orv_tools_conjunctions_file: Orv_tools_screen by address, for hosts that
 * pass nothing but the addresses of int32s, doubles and chars (Scilab's
 * call): every set of one file against every other. The library is loaded
 * and the file read at every call; the status is written last, always.
 *
 * Given:
 *   1  library_path   char[]    in   libOrv_tle, NUL-terminated; "" searches
 *                                    as Orv_tools_load does
 *   2  path           char[]    in   the file of element sets, NUL-terminated
 *                                    (its form recognised from the content)
 *   3  gravity_code   int32     in   72, 84 or 721
 *   4  mode_code      int32     in   0 or 1
 *   5  start          double[2] in   the window's start: UTC day, second
 *   6  duration       double    in   the window's length, s
 *   7  threshold      double    in   m
 *   8  capacity       int32     in   rows at `rows`
 *   13 message_size   int32     in   bytes at `message`; <= 0: no message
 * Returned:
 *   9  found          int32     out  number of events
 *   10 rows           double[ORV_TOOLS_CONJUNCTION_FIELDS*capacity] out  the
 *                                    first min(found, capacity) events, a row
 *                                    each (indices 0-based into the file's sets)
 *   11 status         int32     out  ORV_TOOLS_OK; ORV_TOOLS_REJECTED (some
 *                                    records rejected, the others screened;
 *                                    the message is the first rejection's);
 *                                    ORV_TOOLS_FAILED (as Orv_tools_screen,
 *                                    or a file that cannot be loaded or read;
 *                                    then found is 0)
 *   12 message        char[]    out  why, on a status other than ORV_TOOLS_OK
 */
ORV_TOOLS_API void Orv_tools_conjunctions_file(const char *library_path, const char *path,
                                               const int32_t *gravity_code,
                                               const int32_t *mode_code, const double *start,
                                               const double *duration, const double *threshold,
                                               const int32_t *capacity, int32_t *found,
                                               double *rows, int32_t *status, char *message,
                                               const int32_t *message_size);

#ifdef __cplusplus
}
#endif

#endif /* ORV_TLE_CONJUNCTIONS_H */
