/*
 * orv_tle.h - public interface of libOrv_tle.
 *
 * libOrv_tle predicts the position and velocity of an Earth satellite from
 * mean orbital elements of the two-line element kind with the SGP4/SDP4
 * analytical model (near-earth drag and gravity terms; for orbits with a
 * period of 225 minutes or more, lunar-solar and resonance terms).
 *
 * Calling frame, common to the four functions:
 *   - C linkage, undecorated names; the library needs no initialisation.
 *   - Every argument is an address, scalars included. An "int32" argument
 *     is the address of one signed 32-bit integer, a "double" argument the
 *     address of one IEEE-754 double or of a contiguous array of them.
 *   - No function returns a value. The status is always the last argument:
 *     it is first set to 0; if a code argument is not in its table it is
 *     set to -1 and nothing else is written.
 *   - Inputs are only read (they may lie in read-only storage), outputs
 *     only written. Nothing is allocated, nothing is kept after the call,
 *     nothing is printed.
 *
 * Units at this interface: m, m/s, m^3/s^2, rad, rad/s, s; epochs in days
 * since 1950 January 1, 0 h (Julian date - 2433282.5); B* per Earth radius.
 *
 * Code tables:
 *   gravity_code   72 WGS-72, 84 WGS-84, 721 WGS-72 with the legacy
 *                  stored constants; anything else is invalid.
 *   mode_code      0 legacy operation mode ('a'), 1 improved mode ('i');
 *                  anything else is invalid.
 *
 * Thread safety: every function is reentrant and thread safe. Calls may run
 * at once from any number of threads as long as no two calls write the same
 * output storage.
 */
#ifndef ORV_TLE_H
#define ORV_TLE_H

#include <stdint.h>

#define ORV_TLE_VERSION_MAJOR 1
#define ORV_TLE_VERSION_MINOR 0
#define ORV_TLE_VERSION_PATCH 0

/* On Windows a program that links the library's code itself, not the DLL,
 * defines ORV_TLE_STATIC before including this header. */
#if defined(_WIN32)
#  if defined(ORV_TLE_BUILDING)
#    define ORV_TLE_API __declspec(dllexport)
#  elif defined(ORV_TLE_STATIC)
#    define ORV_TLE_API
#  else
#    define ORV_TLE_API __declspec(dllimport)
#  endif
#else
#  define ORV_TLE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Orv_installed - presence probe.
 *
 * Given:    nothing.
 * Returned: nothing.
 * Notes:    has no effect; a host calls it to learn that the library loads
 *           and that its functions can be called.
 */
ORV_TLE_API void Orv_installed(void);

/*
 * Orv_tle_getconst - constants of a gravity model in SI units.
 *
 * Given:
 *   1 gravity_code  int32   in   72, 84 or 721
 * Returned:
 *   2 radius        double  out  Earth equatorial radius, m
 *   3 mu            double  out  Earth gravitational parameter, m^3/s^2
 *   4 j2            double  out  second zonal harmonic
 *   5 j3            double  out  third zonal harmonic
 *   6 j4            double  out  fourth zonal harmonic
 *   7 status        int32   out  0 success; -1 invalid gravity_code (then
 *                                arguments 2 to 6 are not written)
 */
ORV_TLE_API void Orv_tle_getconst(const int32_t *gravity_code, double *radius,
                                  double *mu, double *j2, double *j3,
                                  double *j4, int32_t *status);

/*
 * Orv_tle_sgp4 - batch propagation.
 *
 * For each point i = 0 .. count-1: initialise the propagator from element
 * set i (init_mode 2) or once from element set 0 (init_mode 1), propagate
 * to time[i] seconds after the epoch of the element set in use, and return
 * the state, its osculating elements and a status.
 *
 * Given:
 *   1  init_mode     int32   in  2: initialise from element set i at every
 *                                point i; 1: initialise once, at point 0,
 *                                from element set 0
 *   2  epoch         double[] in epoch, days since 1950 January 1, 0 h
 *   3  ecc           double[] in mean eccentricity
 *   4  incl          double[] in mean inclination, rad
 *   5  argp          double[] in mean argument of perigee, rad
 *   6  raan          double[] in mean right ascension of the node, rad
 *   7  mean_anomaly  double[] in mean anomaly, rad
 *   8  mean_motion   double[] in Kozai mean motion, rad/s
 *   9  bstar         double[] in drag term B*, per Earth radius
 *   10 gravity_code  int32   in  72, 84 or 721
 *   11 mode_code     int32   in  0 legacy ('a'), 1 improved ('i')
 *   12 time          double[] in time since the epoch of the element set in
 *                                use, s; read at every index below count
 *   13 count         int32   in  number of points; <= 0 does nothing but
 *                                set status
 * Returned:
 *   14 pos           double[3*count] out  position x, y, z of point i at
 *                                3i..3i+2, m
 *   15 vel           double[3*count] out  velocity, m/s, same layout
 *   16 elements      double[6*count] out  osculating elements of point i
 *                                at 6i..6i+5: semi-major axis (m),
 *                                eccentricity, inclination, argument of
 *                                perigee, node, mean anomaly (rad); may be
 *                                NULL when not wanted (note 7)
 *   17 point_status  int32[count]    out  status of point i:
 *                                  0    success
 *                                  1    mean eccentricity out of range:
 *                                       not in [0, 1) (NaN included) as
 *                                       given, or grown out of it
 *                                  2    mean motion not positive: as given
 *                                       not a positive finite number, or
 *                                       become so under drag
 *                                  3    perturbed eccentricity out of range
 *                                  4    semi-latus rectum negative
 *                                  6    decayed (state still computed)
 *                                  -999 osculating elements not defined
 *                                       (zero vector, zero angular
 *                                       momentum or eccentricity > 0.99),
 *                                       or no finite state: an epoch,
 *                                       angle, B* or time that is not
 *                                       finite, or a state that overflows
 *   18 status        int32   out 0; -1 for an invalid gravity_code,
 *                                mode_code or init_mode (then nothing else
 *                                is written)
 *
 * Notes:
 *   1. Position and velocity are in the model's true-equator, mean-equinox
 *      frame; the elements are osculating about the model's mu in that
 *      frame. Angles are not reduced: the node lies in (-pi, pi], the
 *      argument of perigee in (-2pi, 2pi), the mean anomaly is unbounded.
 *   2. The eight element arrays are read at every index below count with
 *      init_mode 2, and at index 0 only with init_mode 1, so that arrays of
 *      one entry suffice there.
 *   3. A point with status 1 to 4 has no state of its own: its pos and vel
 *      slots repeat those of the latest earlier point of the call that
 *      produced a state, and its element slots the latest elements that
 *      could be formed. Slots with nothing earlier to repeat hold quiet
 *      NaN. With status -999 the pos and vel slots are valid and the
 *      element slots repeat as just said.
 *   4. With init_mode 1 the record carries from point to point; results do
 *      not depend on the order of the times, but for resonant deep-space
 *      orbits times ordered away from epoch cost only the integration steps
 *      between consecutive times.
 *   5. Cost of large times: the resonance integrator of geosynchronous and
 *      half-day orbits steps 720 minutes at a time from epoch (or from the
 *      last time of the same call). Its cost grows linearly with |time|.
 *      Measured on one x86-64 server core (AMD EPYC, 2026): about 0.25 us
 *      per step for a half-day orbit and 0.08 us for a geosynchronous one,
 *      so one second of computing covers about 2e11 s (half-day) to 6e11 s
 *      (one-day) of |time|. A time of 1e9 s (32 years) costs 2 to 5 ms,
 *      1e12 s a few seconds, and the largest finite time that still steps
 *      (just below 2^63 minutes, 5.5e20 s) some 30 to 90 years. Infinite
 *      or NaN times are not propagated (note 7); times of 2^63 minutes or
 *      more take no step and give -999 in finite time.
 *   6. Every NaN written to pos, vel and elements is the positive quiet
 *      NaN, whatever input or arithmetic produced it, so a point gives the
 *      same bits wherever it stands in the arrays.
 *   7. Inputs outside the model's domain are answered before any
 *      propagation: a mean motion that is not a positive finite number
 *      gives status 2 and an eccentricity outside [0, 1) status 1, with
 *      slots repeated as note 3 says. Otherwise an epoch, angle, B* or time
 *      that is not finite gives -999 with NaN in every slot of the point.
 *      Such points are not propagated, so with init_mode 1 they leave the
 *      record of later points as it was. A success or decay whose state is
 *      not finite is reported as -999. No point with status 0 or 6 has a
 *      state that is not finite.
 *   8. With elements NULL no elements are formed and no point gets -999
 *      from their conversion; pos, vel and the other statuses are those of
 *      the same call with elements, bit for bit.
 */
ORV_TLE_API void Orv_tle_sgp4(const int32_t *init_mode, const double *epoch,
                              const double *ecc, const double *incl,
                              const double *argp, const double *raan,
                              const double *mean_anomaly,
                              const double *mean_motion, const double *bstar,
                              const int32_t *gravity_code,
                              const int32_t *mode_code, const double *time,
                              const int32_t *count, double *pos, double *vel,
                              double *elements, int32_t *point_status,
                              int32_t *status);

/*
 * Orv_tle_unkozai - Kozai to Brouwer mean motion, with semi-major axis.
 *
 * Given:
 *   1 mean_motion          double[] in  Kozai mean motion, rad/s
 *   2 ecc                  double[] in  mean eccentricity
 *   3 incl                 double[] in  mean inclination, rad
 *   4 gravity_code         int32    in  72, 84 or 721
 *   5 count                int32    in  number of element sets; <= 0 does
 *                                       nothing but set status
 * Returned:
 *   6 semi_major_axis      double[] out semi-major axis belonging to the
 *                                       Brouwer mean motion, m
 *   7 brouwer_mean_motion  double[] out Brouwer mean motion, rad/s
 *   8 status               int32    out 0; -1 invalid gravity_code (then
 *                                       nothing else is written)
 *
 * Notes:
 *   1. Entry i of the outputs belongs to entry i of the inputs.
 *   2. There is no status per entry: values are not checked. An entry
 *      whose mean motion is not a positive finite number, or whose
 *      eccentricity is outside [0, 1), gives values of no meaning: NaN
 *      for a negative, NaN or infinite mean motion and for an eccentricity
 *      of 1 or more or NaN; an infinite axis and a zero mean motion for a
 *      zero mean motion; finite numbers for a negative eccentricity. A
 *      caller that cannot exclude such inputs checks them itself, as
 *      Orv_tle_sgp4 does with its statuses 2 and 1.
 *   3. The conversion is the one the propagator applies when it is
 *      initialised.
 *   4. Every NaN written is the positive quiet NaN.
 */
ORV_TLE_API void Orv_tle_unkozai(const double *mean_motion, const double *ecc,
                                 const double *incl,
                                 const int32_t *gravity_code,
                                 const int32_t *count, double *semi_major_axis,
                                 double *brouwer_mean_motion, int32_t *status);

#ifdef __cplusplus
}
#endif

#endif /* ORV_TLE_H */
