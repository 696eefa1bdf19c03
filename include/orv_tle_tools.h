/*
 * orv_tle_tools.h - the host library of libOrv_tle: what every host of the
 * library shares (the command orv-tle, the Python package, the Scilab
 * module, your own program).
 *
 * libOrv_tle propagates mean elements given as numbers. This library does
 * the rest of a host's work once, so that every host gives the same bits:
 *   - reading element sets: two-line element sets and orbit mean-element
 *     messages (JSON, CSV, XML, KVN) into the library's units, every
 *     rejected record with a one-line message;
 *   - loading libOrv_tle at run time by file name;
 *   - propagating a whole catalogue over a grid of times into arrays;
 *   - UTC date-times and durations in ISO 8601.
 *
 * Conventions
 *   - C linkage. Results are caller-owned arrays, or handles
 *     (Orv_tools_sets, Orv_tools_library) that the caller frees with the
 *     matching _free function.
 *   - Functions that can fail return a status (ORV_TOOLS_OK, or a code
 *     below) and write a message of at most message_size bytes, NUL
 *     included, into `message` (which may be NULL when message_size is 0).
 *   - No global state: every function works on its arguments. Functions
 *     are safe to call from any number of threads; a handle may be read by
 *     several threads at once, and must not be freed while in use.
 *   - Units are the library's: epochs in days since 1950 January 1, 0 h UTC;
 *     angles in rad; mean motion in rad/s (Kozai); B* per Earth radius;
 *     times in s; positions in m, velocities in m/s.
 *   - A UTC instant is a pair (day, second): whole days since 1950 January
 *     1 and seconds into that day, in [0, 86400). Every day has 86400 s.
 */
#ifndef ORV_TLE_TOOLS_H
#define ORV_TLE_TOOLS_H

#include <stddef.h>
#include <stdint.h>

/* On Windows a program that links the host library's code itself (its
 * static archive), not the DLL, defines ORV_TOOLS_STATIC before including
 * this header. */
#if defined(_WIN32)
#if defined(ORV_TOOLS_BUILDING)
#define ORV_TOOLS_API __declspec(dllexport)
#elif defined(ORV_TOOLS_STATIC)
#define ORV_TOOLS_API
#else
#define ORV_TOOLS_API __declspec(dllimport)
#endif
#else
#define ORV_TOOLS_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Statuses. */
#define ORV_TOOLS_OK 0
#define ORV_TOOLS_REJECTED 1 /* some records rejected; the others were read */
#define ORV_TOOLS_FAILED 2   /* nothing done: unreadable input, bad argument, no library */

/* Input forms. */
#define ORV_TOOLS_FORMAT_AUTO 0 /* recognised from the content */
#define ORV_TOOLS_FORMAT_TLE 1  /* two-line element sets, name lines optional */
#define ORV_TOOLS_FORMAT_JSON 2 /* orbit mean-element messages: a JSON array or object */
#define ORV_TOOLS_FORMAT_CSV 3  /* ... CSV with a header row of keywords */
#define ORV_TOOLS_FORMAT_XML 4  /* ... XML, <omm> alone or in <ndm> */
#define ORV_TOOLS_FORMAT_KVN 5  /* ... KEYWORD = value lines */

/* Length of a formatted UTC date-time with its NUL: "2026-12-21T06:00:00.000Z". */
#define ORV_TOOLS_UTC_SIZE 25

/* ------------------------------------------------------------------------
 * Element sets
 * ------------------------------------------------------------------------ */

typedef struct Orv_tools_sets Orv_tools_sets;

/*
 * Orv_tools_read_file: reads every element set of a file.
 *
 * Given:
 *   path          file to read (the name also stands in messages)
 *   format        ORV_TOOLS_FORMAT_*; AUTO recognises the form from the content
 *   strict        nonzero: stop at the first rejected record
 * Returned:
 *   sets          the sets read, in input order; NULL on ORV_TOOLS_FAILED.
 *                 Free with Orv_tools_sets_free.
 *   message       the first message: the rejected record's, or why nothing
 *                 was read ("<file>:<line>: <field>: <what was wrong>")
 * Status:
 *   ORV_TOOLS_OK        every record read
 *   ORV_TOOLS_REJECTED  some records rejected; every message is kept in
 *                       the sets (Orv_tools_sets_error), the good sets read
 *                       (with strict, those before the first rejected one)
 *   ORV_TOOLS_FAILED    the file cannot be opened or read (a directory,
 *                       an I/O error), it is larger than 512 MiB (536870912
 *                       bytes), a line (a CSV row) is longer than 4096
 *                       bytes, a JSON or XML input holds a NUL byte (as a
 *                       device such as /dev/zero does), the form cannot be
 *                       parsed by this build, memory ran out, or an
 *                       argument is invalid; the sets read before are
 *                       dropped. The message names the file, and the line
 *                       where it concerns one.
 */
ORV_TOOLS_API int32_t Orv_tools_read_file(const char *path, int32_t format, int32_t strict,
                                          Orv_tools_sets **sets, char *message,
                                          size_t message_size);

/*
 * Orv_tools_read_text: as Orv_tools_read_file, from `length` bytes at
 * `text`; `source` names the text in messages (NULL: "<text>").
 */
ORV_TOOLS_API int32_t Orv_tools_read_text(const char *text, size_t length, const char *source,
                                          int32_t format, int32_t strict, Orv_tools_sets **sets,
                                          char *message, size_t message_size);

/* Frees sets read by Orv_tools_read_*; NULL is allowed. */
ORV_TOOLS_API void Orv_tools_sets_free(Orv_tools_sets *sets);

/* Number of element sets held (0 for NULL). */
ORV_TOOLS_API int64_t Orv_tools_sets_count(const Orv_tools_sets *sets);

/*
 * Orv_tools_sets_elements: the mean elements of every set, in the units of
 * Orv_tle_sgp4, each array Orv_tools_sets_count long; an array may be NULL
 * when not wanted.
 *
 * Returned:
 *   epoch         days since 1950 January 1, 0 h UTC
 *   ecc           mean eccentricity
 *   incl, argp, raan, mean_anomaly   rad
 *   mean_motion   Kozai mean motion, rad/s
 *   bstar         B*, per Earth radius
 */
ORV_TOOLS_API void Orv_tools_sets_elements(const Orv_tools_sets *sets, double *epoch,
                                           double *ecc, double *incl, double *argp,
                                           double *raan, double *mean_anomaly,
                                           double *mean_motion, double *bstar);

/*
 * Orv_tools_sets_epochs: every epoch split into whole days since 1950
 * January 1 (`day`) and the fraction of the day in [0, 1) (`fraction`), as
 * read, without the rounding of their sum. Either array may be NULL.
 */
ORV_TOOLS_API void Orv_tools_sets_epochs(const Orv_tools_sets *sets, int64_t *day,
                                         double *fraction);

/* Catalogue numbers of every set into `catalog` (Orv_tools_sets_count long). */
ORV_TOOLS_API void Orv_tools_sets_catalogs(const Orv_tools_sets *sets, int64_t *catalog);

/*
 * Text of set `index` (0-based), valid until the sets are freed; "" when
 * the input gives none or index is out of range:
 *   _name        the object's name
 *   _designator  the international designator as YYYY-NNNP...
 */
ORV_TOOLS_API const char *Orv_tools_sets_name(const Orv_tools_sets *sets, int64_t index);
ORV_TOOLS_API const char *Orv_tools_sets_designator(const Orv_tools_sets *sets, int64_t index);

/* Line of the input where set `index` starts (0 when unknown or out of range). */
ORV_TOOLS_API int64_t Orv_tools_sets_line(const Orv_tools_sets *sets, int64_t index);

/*
 * Rejected records: their number, and message k (0-based; "" out of
 * range), as the command orv-tle prints them, valid until the sets are
 * freed.
 */
ORV_TOOLS_API int64_t Orv_tools_sets_error_count(const Orv_tools_sets *sets);
ORV_TOOLS_API const char *Orv_tools_sets_error(const Orv_tools_sets *sets, int64_t k);

/*
 * Orv_tools_sets_select: new sets holding the sets of `sets` at index[k],
 * k < count, in that order (an index may repeat), without the messages of
 * rejected records.
 * Returned:
 *   selected      the new sets, NULL on failure; free with Orv_tools_sets_free
 * Status:
 *   ORV_TOOLS_OK, or ORV_TOOLS_FAILED (an index out of range, a negative
 *   count, or no memory)
 */
ORV_TOOLS_API int32_t Orv_tools_sets_select(const Orv_tools_sets *sets, const int64_t *index,
                                            int64_t count, Orv_tools_sets **selected);

/*
 * Orv_tools_sets_make: new sets from the values the accessors above give,
 * set k at index k, k < count: the same sets as those the values were read
 * from (for a host that sends sets to another process or machine as
 * arrays), without the messages of rejected records.
 *
 * Given:
 *   count           number of sets, >= 0
 *   catalog         catalogue numbers
 *   name            NUL-terminated names; NULL: every name empty
 *   designator      NUL-terminated international designators; NULL: empty
 *   epoch_day       whole days since 1950 January 1, as Orv_tools_sets_epochs
 *   epoch_fraction  fraction of the day, in [0, 1); the epoch is the sum
 *                   epoch_day + epoch_fraction, as a reader forms it
 *   ecc, incl, argp, raan, mean_anomaly, mean_motion, bstar
 *                   as Orv_tools_sets_elements
 *   line            lines of the input where the sets start; NULL: 0
 * Returned:
 *   sets            the new sets, NULL on failure; free with Orv_tools_sets_free
 *   message         on failure, why (the first value refused, by set)
 * Status:
 *   ORV_TOOLS_OK, or ORV_TOOLS_FAILED (a negative count, a missing array,
 *   an epoch fraction outside [0, 1), or no memory)
 */
ORV_TOOLS_API int32_t Orv_tools_sets_make(
    int64_t count, const int64_t *catalog, const char *const *name,
    const char *const *designator, const int64_t *epoch_day, const double *epoch_fraction,
    const double *ecc, const double *incl, const double *argp, const double *raan,
    const double *mean_anomaly, const double *mean_motion, const double *bstar,
    const int64_t *line, Orv_tools_sets **sets, char *message, size_t message_size);

/*
 * Orv_tools_sets_join: new sets holding every set of parts[0], then of
 * parts[1], ..., parts[count - 1], each in its order (a part may repeat),
 * without the messages of rejected records.
 * Returned:
 *   joined        the new sets, NULL on failure; free with Orv_tools_sets_free
 * Status:
 *   ORV_TOOLS_OK, or ORV_TOOLS_FAILED (a NULL part, a negative count, or no
 *   memory)
 */
ORV_TOOLS_API int32_t Orv_tools_sets_join(const Orv_tools_sets *const *parts, int64_t count,
                                          Orv_tools_sets **joined);

/* ------------------------------------------------------------------------
 * The library and propagation
 * ------------------------------------------------------------------------ */

typedef struct Orv_tools_library Orv_tools_library;

/*
 * Orv_tools_load: loads libOrv_tle by file name and looks up its four
 * functions by name.
 *
 * Given:
 *   path      the library to load; NULL or "" looks in turn beside this host
 *             library, beside the running program, in the build tree this
 *             host library was built in, and in the loader's own search
 * Returned:
 *   library   the loaded library, NULL on failure; free with
 *             Orv_tools_library_free
 *   message   on failure, why (every path tried)
 * Status:
 *   ORV_TOOLS_OK, or ORV_TOOLS_FAILED
 */
ORV_TOOLS_API int32_t Orv_tools_load(const char *path, Orv_tools_library **library,
                                     char *message, size_t message_size);

/* Frees a library handle (the library itself stays loaded); NULL is allowed. */
ORV_TOOLS_API void Orv_tools_library_free(Orv_tools_library *library);

/* Path of the library file that was loaded, valid until the handle is freed. */
ORV_TOOLS_API const char *Orv_tools_library_path(const Orv_tools_library *library);

/*
 * Orv_tools_propagate_minutes: every set of `sets` at the same offsets from
 * its own epoch, through Orv_tle_sgp4 (one initialisation per set).
 *
 * Given:
 *   library       a loaded library
 *   sets          the element sets (S of them)
 *   gravity_code  72, 84 or 721, as Orv_tle_sgp4
 *   mode_code     0 ('a') or 1 ('i'), as Orv_tle_sgp4
 *   minutes       T offsets since each set's epoch, minutes
 *   count         T
 *   jobs          threads to use: 0 as many as the process may use, 1 none
 * Returned (caller-owned, set-major: set s, time t at index s*T + t):
 *   pos           3*S*T, m, TEME
 *   vel           3*S*T, m/s, TEME
 *   elements      6*S*T, osculating elements (m, rad), as Orv_tle_sgp4;
 *                 may be NULL
 *   point_status  S*T, the statuses of Orv_tle_sgp4
 *   message       on failure, why, naming the argument
 * Status:
 *   ORV_TOOLS_OK, or ORV_TOOLS_FAILED (an invalid code or argument: a NULL
 *   handle, a negative count or jobs, a NULL time or output array with
 *   count > 0; nothing is written)
 *
 * The time of a point, in seconds, is minutes[t] * 60; every value equals
 * the value of a direct call of Orv_tle_sgp4 for the same set and times.
 */
ORV_TOOLS_API int32_t Orv_tools_propagate_minutes(
    const Orv_tools_library *library, const Orv_tools_sets *sets, int32_t gravity_code,
    int32_t mode_code, const double *minutes, int64_t count, int32_t jobs, double *pos,
    double *vel, double *elements, int32_t *point_status, char *message, size_t message_size);

/*
 * Orv_tools_propagate_utc: every set of `sets` at the same UTC instants;
 * as Orv_tools_propagate_minutes, with the times given as T instants
 * (utc_day[t], utc_second[t]). The time since a set's epoch is the one of
 * Orv_tools_seconds_since_epoch. A day outside the years 0 to 9999
 * (-712223 to 2940201) fails, with a message naming it.
 */
ORV_TOOLS_API int32_t Orv_tools_propagate_utc(
    const Orv_tools_library *library, const Orv_tools_sets *sets, int32_t gravity_code,
    int32_t mode_code, const int64_t *utc_day, const double *utc_second, int64_t count,
    int32_t jobs, double *pos, double *vel, double *elements, int32_t *point_status,
    char *message, size_t message_size);

/*
 * Orv_tools_seconds_since_epoch: the time of the UTC instants
 * (utc_day[t], utc_second[t]), t < count, since the epoch of set `index`,
 * in s, into seconds[t]: the difference of days times 86400 plus the
 * difference of seconds into the day, each exact as read.
 * Status: ORV_TOOLS_OK, or ORV_TOOLS_FAILED for an index out of range, a
 * negative count, a NULL array, or a day outside the years 0 to 9999
 * (-712223 to 2940201); nothing is written then.
 */
ORV_TOOLS_API int32_t Orv_tools_seconds_since_epoch(const Orv_tools_sets *sets, int64_t index,
                                                    const int64_t *utc_day,
                                                    const double *utc_second, int64_t count,
                                                    double *seconds);

/*
 * Stale element sets. A set is about 1 km off at its epoch and, in a low
 * orbit, loses one to a few kilometres a day: used more than
 * Orv_tools_stale_days() (14) days from its epoch it may be tens of
 * kilometres off. Hosts warn of such sets and go on.
 *
 * Orv_tools_sets_stale: the age at which a UTC window [start, stop] uses
 * every set, the greatest distance of its instants from the set's epoch.
 *
 * Given:
 *   sets                     the sets
 *   start_day, start_second  the window's first instant (as the pairs above)
 *   stop_day, stop_second    its last
 * Returned:
 *   days     Orv_tools_sets_count long: the age of each set, days; may be NULL
 *   stale    the number of sets older than Orv_tools_stale_days()
 *   message  on failure, why
 * Status:
 *   ORV_TOOLS_OK, or ORV_TOOLS_FAILED (NULL sets or stale, a day outside the
 *   years 0 to 9999, a second that is not finite; nothing is written)
 */
ORV_TOOLS_API int32_t Orv_tools_sets_stale(const Orv_tools_sets *sets, int64_t start_day,
                                           double start_second, int64_t stop_day,
                                           double stop_second, double *days, int64_t *stale,
                                           char *message, size_t message_size);

/* The age, in days from its epoch, beyond which a set is stale: 14. */
ORV_TOOLS_API double Orv_tools_stale_days(void);

/* Text of a point status of Orv_tle_sgp4 ("success", "decayed", ...). */
ORV_TOOLS_API const char *Orv_tools_status_text(int32_t point_status);

/* ------------------------------------------------------------------------
 * UTC date-times and durations
 * ------------------------------------------------------------------------ */

/*
 * Orv_tools_parse_utc: an ISO 8601 date-time, YYYY-MM-DD, YYYY-MM-DDThh:mm
 * or YYYY-MM-DDThh:mm:ss[.fff], with an optional zone Z, +hh:mm, -hh:mm,
 * +hhmm or -hhmm (none means UTC), to a UTC instant (day, second).
 * Status: ORV_TOOLS_OK, or ORV_TOOLS_FAILED (not such a date-time; nothing
 * written).
 */
ORV_TOOLS_API int32_t Orv_tools_parse_utc(const char *text, int64_t *day, double *second);

/*
 * Orv_tools_parse_duration: an ISO 8601 duration of days, hours, minutes
 * and seconds (PnDTnHnMnS, parts may be left out, seconds may have a
 * fraction) to s. Years, months and weeks are refused.
 * Status: ORV_TOOLS_OK, or ORV_TOOLS_FAILED (nothing written).
 */
ORV_TOOLS_API int32_t Orv_tools_parse_duration(const char *text, double *seconds);

/*
 * Orv_tools_format_utc: the instant (day, second) as
 * YYYY-MM-DDThh:mm:ss.fffZ, rounded to the millisecond, into `buffer` of
 * `size` bytes (ORV_TOOLS_UTC_SIZE suffice).
 * Status: ORV_TOOLS_OK, or ORV_TOOLS_FAILED (buffer too small, or a year
 * outside 0..9999; buffer gets "" when size > 0).
 */
ORV_TOOLS_API int32_t Orv_tools_format_utc(int64_t day, double second, char *buffer,
                                           size_t size);

/* ------------------------------------------------------------------------
 * By-address forms
 *
 * Reading for hosts that call C functions with every argument by address
 * and know no handles, 64-bit integers or sizes (Scilab's call, for one):
 * every argument is the address of one int32, of doubles, or of chars.
 * Each function reads the whole file itself, so a host calls
 * Orv_tools_read_count to size its arrays and then Orv_tools_read_arrays
 * (and Orv_tools_read_epochs) to fill them; the values are those of
 * Orv_tools_read_file and its accessors. Then the propagation of sets
 * given by their numbers, and ISO 8601 date-times to UTC instants and
 * back, a line each. The status is written last of all, and always (when
 * `status` is not NULL).
 * ------------------------------------------------------------------------ */

/*
 * Orv_tools_read_count: what reading a file gives, in numbers.
 *
 * Given:
 *   1  path           char[]  in   file to read, NUL-terminated (the name
 *                                  also stands in messages)
 *   2  format         int32   in   ORV_TOOLS_FORMAT_*
 *   3  strict         int32   in   nonzero: stop at the first rejected record
 *   10 message_size   int32   in   bytes at `message`; <= 0: no message
 * Returned:
 *   4  count          int32   out  number of element sets read
 *   5  error_count    int32   out  number of rejected records
 *   6  names_size     int32   out  bytes the names take in
 *                                  Orv_tools_read_arrays, NUL included
 *   7  messages_size  int32   out  bytes the whole message takes, NUL included
 *   8  status         int32   out  as Orv_tools_read_file: ORV_TOOLS_OK,
 *                                  ORV_TOOLS_REJECTED, ORV_TOOLS_FAILED
 *                                  (then 4 to 7 are 0)
 *   9  message        char[]  out  every message of a rejected record, one a
 *                                  line ("<file>:<line>: <field>: <what was
 *                                  wrong>", as orv-tle prints them), or why
 *                                  nothing was read; "" on ORV_TOOLS_OK. Cut
 *                                  to message_size - 1 bytes and a NUL.
 *
 * Notes:
 *   1. More than 2^31 - 1 sets, or names or messages as long, fail.
 */
ORV_TOOLS_API void Orv_tools_read_count(const char *path, const int32_t *format,
                                        const int32_t *strict, int32_t *count,
                                        int32_t *error_count, int32_t *names_size,
                                        int32_t *messages_size, int32_t *status, char *message,
                                        const int32_t *message_size);

/*
 * Orv_tools_read_arrays: every element set of a file into arrays.
 *
 * Given:
 *   1  path           char[]  in   file to read, NUL-terminated
 *   2  format         int32   in   ORV_TOOLS_FORMAT_*
 *   3  strict         int32   in   nonzero: stop at the first rejected record
 *   4  capacity       int32   in   length of each array 6 to 14
 *   16 names_size     int32   in   bytes at `names`
 *   19 message_size   int32   in   bytes at `message`; <= 0: no message
 * Returned (set k at index k, in input order; nothing beyond `count`):
 *   5  count          int32     out  number of element sets written
 *   6  epoch          double[]  out  days since 1950 January 1, 0 h UTC
 *   7  ecc            double[]  out  mean eccentricity
 *   8  incl           double[]  out  mean inclination, rad
 *   9  argp           double[]  out  mean argument of perigee, rad
 *   10 raan           double[]  out  mean right ascension of the node, rad
 *   11 mean_anomaly   double[]  out  mean anomaly, rad
 *   12 mean_motion    double[]  out  Kozai mean motion, rad/s
 *   13 bstar          double[]  out  B*, per Earth radius
 *   14 catalog        double[]  out  catalogue number (an integer)
 *   15 names          char[]    out  the names, one a line in set order
 *                                    (lines separated by a newline, none
 *                                    after the last), NUL-terminated; a
 *                                    set without a name has an empty line;
 *                                    a line break within a name is a space
 *   17 status         int32     out  as Orv_tools_read_file; also
 *                                    ORV_TOOLS_FAILED when the file holds
 *                                    more than `capacity` sets or its names
 *                                    need more than names_size bytes (then
 *                                    count is 0 and nothing else is written
 *                                    but the message)
 *   18 message        char[]    out  as for Orv_tools_read_count
 *
 * Notes:
 *   1. The sizes Orv_tools_read_count returns for the same file are
 *      enough: capacity = count, names_size and message_size as returned.
 *   2. With ORV_TOOLS_REJECTED the sets that were read are written, and
 *      the message holds every rejected record's.
 */
ORV_TOOLS_API void Orv_tools_read_arrays(const char *path, const int32_t *format,
                                         const int32_t *strict, const int32_t *capacity,
                                         int32_t *count, double *epoch, double *ecc,
                                         double *incl, double *argp, double *raan,
                                         double *mean_anomaly, double *mean_motion,
                                         double *bstar, double *catalog, char *names,
                                         const int32_t *names_size, int32_t *status,
                                         char *message, const int32_t *message_size);

/*
 * Orv_tools_read_epochs: the epochs of every element set of a file, split
 * as read (Orv_tools_sets_epochs), for the sets Orv_tools_read_arrays
 * gives of the same file.
 *
 * Given:
 *   1  path            char[]    in   file to read, NUL-terminated
 *   2  format          int32     in   ORV_TOOLS_FORMAT_*
 *   3  strict          int32     in   nonzero: stop at the first rejected record
 *   4  capacity        int32     in   length of arrays 6 and 7
 *   10 message_size    int32     in   bytes at `message`; <= 0: no message
 * Returned (set k at index k, in input order; nothing beyond `count`):
 *   5  count           int32     out  number of element sets written
 *   6  epoch_day       double[]  out  whole days since 1950 January 1
 *   7  epoch_fraction  double[]  out  the fraction of that day, in [0, 1)
 *   8  status          int32     out  as Orv_tools_read_arrays (ORV_TOOLS_FAILED
 *                                     also when the file holds more than
 *                                     `capacity` sets: then count is 0)
 *   9  message         char[]    out  as Orv_tools_read_arrays
 *
 * Notes:
 *   1. A set's UTC epoch is the instant (epoch_day, epoch_fraction *
 *      86400): the command's grids of minutes since the epoch start there,
 *      and its time since the epoch of a UTC instant (day, second) is
 *      (day - epoch_day) * 86400 + (second - epoch_fraction * 86400).
 */
ORV_TOOLS_API void Orv_tools_read_epochs(const char *path, const int32_t *format,
                                         const int32_t *strict, const int32_t *capacity,
                                         int32_t *count, double *epoch_day,
                                         double *epoch_fraction, int32_t *status,
                                         char *message, const int32_t *message_size);

/*
 * Orv_tools_propagate_split_epoch: Orv_tools_propagate_minutes or
 * Orv_tools_propagate_utc by address, for element sets given by their
 * numbers and their epochs as read; libOrv_tle is loaded from its file at
 * every call.
 *
 * Given:
 *   1  library_path   char[]      in   libOrv_tle, NUL-terminated; "" searches
 *                                      as Orv_tools_load does
 *   2  set_count      int32       in   S, the number of sets
 *   3  elements       double[8*S] in   set s at 8*s: epoch (days since 1950
 *                                      January 1, UTC), ecc, incl, argp, raan,
 *                                      mean anomaly (rad), Kozai mean motion
 *                                      (rad/s), B* (per Earth radius)
 *   4  epoch_split    double[2*S] in   set s at 2*s: the epoch's whole day and
 *                                      its fraction of the day in [0, 1)
 *                                      (Orv_tools_read_epochs); their sum
 *                                      within 1e-9 day of the epoch
 *   5  gravity_code   int32       in   72, 84 or 721
 *   6  mode_code      int32       in   0 or 1
 *   7  time_kind      int32       in   0: `times` are minutes since each
 *                                      set's epoch; 1: UTC instants, `times`
 *                                      their days since 1950 January 1 and
 *                                      utc_second their seconds (a fraction
 *                                      of a day and whole days are carried)
 *   8  time_count     int32       in   T, the number of times
 *   9  times          double[T]   in   minutes, or UTC days
 *   10 utc_second     double[T]   in   seconds into the day (time_kind 1; may
 *                                      be NULL otherwise)
 *   11 jobs           int32       in   threads: 0 as many as the process may
 *                                      use, 1 none
 *   17 message_size   int32       in   bytes at `message`; <= 0: no message
 * Returned (set-major: set s, time t at s*T + t):
 *   12 pos            double[3*S*T]  out  m, TEME
 *   13 vel            double[3*S*T]  out  m/s, TEME
 *   14 point_status   int32[S*T]     out  the statuses of Orv_tle_sgp4
 *   15 status         int32          out  ORV_TOOLS_OK, or ORV_TOOLS_FAILED (as
 *                                         the handle forms, an epoch split
 *                                         that is not the epoch's, an instant
 *                                         that is no date, a library that
 *                                         cannot be loaded)
 *   16 message        char[]         out  on failure, why
 *
 * Notes:
 *   1. Every value equals that of the handle forms for the sets read from
 *      their file, and so that of a direct call of Orv_tle_sgp4.
 *   2. The slots of a point without a state (statuses 1 to 4) hold what
 *      the propagation wrote there: a host shows them as no number.
 */
ORV_TOOLS_API void Orv_tools_propagate_split_epoch(
    const char *library_path, const int32_t *set_count, const double *elements,
    const double *epoch_split, const int32_t *gravity_code, const int32_t *mode_code,
    const int32_t *time_kind, const int32_t *time_count, const double *times,
    const double *utc_second, const int32_t *jobs, double *pos, double *vel,
    int32_t *point_status, int32_t *status, char *message, const int32_t *message_size);

/*
 * Orv_tools_parse_utc_lines: ISO 8601 date-times, one a line, to UTC
 * instants, as Orv_tools_parse_utc.
 *
 * Given:
 *   1 text        char[]         in   `count` date-times separated by "\n"
 *                                     (none after the last), NUL-terminated
 *   2 count       int32          in   number of date-times
 * Returned:
 *   3 utc_day     double[count]  out  whole days since 1950 January 1
 *   4 utc_second  double[count]  out  seconds into the day
 *   5 line        int32          out  0; on failure the first line (from 1)
 *                                     that is not a date-time, count + 1
 *                                     when the text has more lines
 *   6 status      int32          out  ORV_TOOLS_OK, or ORV_TOOLS_FAILED
 *                                     (a line that is not a date-time, a
 *                                     negative count, a NULL array: nothing
 *                                     written but `line`)
 */
ORV_TOOLS_API void Orv_tools_parse_utc_lines(const char *text, const int32_t *count,
                                             double *utc_day, double *utc_second,
                                             int32_t *line, int32_t *status);

/*
 * Orv_tools_format_utc_lines: UTC instants as date-times
 * YYYY-MM-DDThh:mm:ss.fffZ, rounded to the millisecond, as
 * Orv_tools_format_utc.
 *
 * Given:
 *   1 count       int32          in   number of instants
 *   2 utc_day     double[count]  in   days since 1950 January 1 (a fraction
 *                                     is carried into the second)
 *   3 utc_second  double[count]  in   seconds into the day (any value: whole
 *                                     days are carried into the day)
 *   5 text_size   int32          in   bytes at `text`, at least 1; count *
 *                                     ORV_TOOLS_UTC_SIZE suffice
 * Returned:
 *   4 text        char[]         out  the date-times separated by "\n" (none
 *                                     after the last), NUL-terminated; ""
 *                                     on failure when text_size > 0
 *   6 status      int32          out  ORV_TOOLS_OK, or ORV_TOOLS_FAILED (an
 *                                     instant not finite or outside the
 *                                     years 0 to 9999, too small a text,
 *                                     a negative count, a NULL array)
 */
ORV_TOOLS_API void Orv_tools_format_utc_lines(const int32_t *count, const double *utc_day,
                                              const double *utc_second, char *text,
                                              const int32_t *text_size, int32_t *status);

/*
 * Code tables: the words hosts show and take for the codes of the
 * interface, the same in every host (the command's --gravity, --mode,
 * --frame and status_text column).
 *
 *   ORV_TOOLS_TABLE_GRAVITY  gravity models: "wgs72old" 721, "wgs72" 72,
 *                            "wgs84" 84
 *   ORV_TOOLS_TABLE_MODE     modes: "a" 0 (legacy), "i" 1 (improved)
 *   ORV_TOOLS_TABLE_FRAME    frames: "teme", "itrf", "j2000", the codes
 *                            ORV_TOOLS_FRAME_* of orv_tle_geometry.h
 *   ORV_TOOLS_TABLE_STATUS   the point statuses of Orv_tle_sgp4 with their
 *                            texts (those of Orv_tools_status_text)
 *
 * Orv_tools_code_entry: entry `index` (from 0, in the order above) of
 * table `table` (ORV_TOOLS_TABLE_*). Writes its name (a static string) to
 * `name` and its code to `code` (either may be NULL) and returns 1; returns
 * 0, writing nothing, past the last entry or for another table.
 *
 * Orv_tools_gravity_code, _mode_code, _frame_code: the code of `name`
 * (exactly as in the table, lower case) in `code`; ORV_TOOLS_OK, or
 * ORV_TOOLS_FAILED (writing nothing) for another name or a NULL argument.
 *
 * Orv_tools_gravity_name, _mode_name, _frame_name: the name of `code`, a
 * static string; NULL for another code.
 */
#define ORV_TOOLS_TABLE_GRAVITY 0
#define ORV_TOOLS_TABLE_MODE 1
#define ORV_TOOLS_TABLE_FRAME 2
#define ORV_TOOLS_TABLE_STATUS 3

ORV_TOOLS_API int32_t Orv_tools_code_entry(int32_t table, int32_t index, const char **name,
                                           int32_t *code);
ORV_TOOLS_API int32_t Orv_tools_gravity_code(const char *name, int32_t *code);
ORV_TOOLS_API const char *Orv_tools_gravity_name(int32_t code);
ORV_TOOLS_API int32_t Orv_tools_mode_code(const char *name, int32_t *code);
ORV_TOOLS_API const char *Orv_tools_mode_name(int32_t code);
ORV_TOOLS_API int32_t Orv_tools_frame_code(const char *name, int32_t *code);
ORV_TOOLS_API const char *Orv_tools_frame_name(int32_t code);

/*
 * Orv_tools_code_table: a whole code table by address.
 *
 * Given:
 *   1  table        int32     in   ORV_TOOLS_TABLE_*
 *   2  capacity     int32     in   room at `codes`
 *   6  names_size   int32     in   bytes at `names`
 * Returned:
 *   3  count        int32     out  the entries written; 0 for another table,
 *                                  a NULL argument or too little room
 *   4  codes        int32[]   out  the codes in order
 *   5  names        char[]    out  the names, one a line (a newline between
 *                                  two), NUL-terminated
 */
ORV_TOOLS_API void Orv_tools_code_table(const int32_t *table, const int32_t *capacity,
                                        int32_t *count, int32_t *codes, char *names,
                                        const int32_t *names_size);

/*
 * Orv_tools_sets_stale_split_epoch: Orv_tools_sets_stale by address, for
 * element sets given by their numbers and their epochs as read, over a
 * window of UTC or of minutes since each set's epoch.
 *
 * Given:
 *   1  set_count      int32       in   S, the number of sets
 *   2  elements       double[8*S] in   as Orv_tools_propagate_split_epoch
 *   3  epoch_split    double[2*S] in   as Orv_tools_propagate_split_epoch
 *   4  time_kind      int32       in   0: start[0] and stop[0] are minutes
 *                                      since each set's epoch; 1: UTC
 *                                      instants, [0] days since 1950
 *                                      January 1 and [1] seconds
 *   5  start          double[2]   in   the window's first time ([1] unused
 *                                      with time_kind 0)
 *   6  stop           double[2]   in   its last
 *   12 message_size   int32       in   bytes at `message`; <= 0: no message
 * Returned:
 *   7  days           double[S]   out  the age of each set, days: as
 *                                      Orv_tools_sets_stale over UTC; over
 *                                      minutes the larger of |start| and
 *                                      |stop| over 1440
 *   8  stale          int32       out  the number of sets older than stale_days
 *   9  stale_days     double      out  Orv_tools_stale_days() (14)
 *   10 status         int32       out  ORV_TOOLS_OK, or ORV_TOOLS_FAILED (a
 *                                      missing argument, an epoch split that
 *                                      is not the epoch's, a window that is
 *                                      no date or not finite)
 *   11 message        char[]      out  on failure, why
 */
ORV_TOOLS_API void Orv_tools_sets_stale_split_epoch(
    const int32_t *set_count, const double *elements, const double *epoch_split,
    const int32_t *time_kind, const double *start, const double *stop, double *days,
    int32_t *stale, double *stale_days, int32_t *status, char *message,
    const int32_t *message_size);

#ifdef __cplusplus
}
#endif

#endif /* ORV_TLE_TOOLS_H */
