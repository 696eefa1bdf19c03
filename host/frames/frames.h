// Rotations of the model's frame, TEME, into the Earth-fixed ITRF and
// the mean equator and equinox of J2000.0 (the frames of frame_names.h),
// and back.
#pragma once

#include "frames/frame_names.h"
#include "time/earth_orientation.h"
#include "time/utc_time.h"

// Earth's rotation rate of the model's frame, rad/s of UTC for a day of
// 86400 s; the length-of-day term scales it (FrameRotation::omega).
constexpr double k_earth_rate = 7.292115146706979e-5;

// The rotation of TEME into one frame at one instant:
//   r_frame = polar * (rotation * r_teme)
//   v_frame = polar * (rotation * v_teme - omega z x (rotation * r_teme))
// For ITRF, rotation = R3(GMST 1982 at UT1), polar = the polar-motion
// matrix, omega = the Earth's rate; for J2000 (rotation = the transpose of
// precession, nutation and equation of the equinoxes) and TEME itself,
// polar is the identity and omega 0.
struct FrameRotation {
    Frame frame = Frame::teme;
    double rotation[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double polar[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double omega = 0.0;  // rad/s
};

// The rotation from TEME into `frame` at UTC instant `t`, with the Earth
// orientation `eop` at that instant (read only for ITRF):
//   itrf:  GMST 1982 (eraGmst82) at UT1 = UTC + eop.ut1_utc; Earth rate
//          k_earth_rate * (1 - eop.lod / 86400); polar motion eraPom00(xp,
//          yp, 0) (the 1980 conventions: no TIO locator).
//   j2000: TEME -> true of date by the equation of the equinoxes of IAU
//          1994 (eraEqeq94), -> mean of date by IAU 1980 nutation
//          (eraNut80, eraObl80, eraNumat), -> J2000 by IAU 1976 precession
//          (eraPmat76), all at TT = UTC + (TAI - UTC) + 32.184 s. The
//          rotation's own rate (under 1e-4 m/s in velocity) is not applied.
FrameRotation frame_rotation(Frame frame, const UtcInstant& t, const EopValues& eop);

// A TEME state (r m, v m/s) into the rotation's frame; `v` and `v_out` may
// be null for a position alone. The outputs may be the inputs.
void from_teme(const FrameRotation& m, const double r[3], const double v[3], double r_out[3],
               double v_out[3]);

// The inverse: a state in the rotation's frame into TEME.
void to_teme(const FrameRotation& m, const double r[3], const double v[3], double r_out[3],
             double v_out[3]);

// The same, one instant at a time.
void teme_to_itrf(const UtcInstant& t, const EopValues& eop, const double r[3],
                  const double v[3], double r_out[3], double v_out[3]);
void itrf_to_teme(const UtcInstant& t, const EopValues& eop, const double r[3],
                  const double v[3], double r_out[3], double v_out[3]);
void teme_to_j2000(const UtcInstant& t, const double r[3], const double v[3], double r_out[3],
                   double v_out[3]);
void j2000_to_teme(const UtcInstant& t, const double r[3], const double v[3], double r_out[3],
                   double v_out[3]);
