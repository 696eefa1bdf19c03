/*
 * Builds the rotation from TEME into a frame at one instant, then applies it to states in either
 * direction. frame_rotation does the costly astronomy once, and from_teme and to_teme reuse its
 * result, so many states at one instant can share it. The four named conversions at the end build
 * a fresh rotation per call.
 */
#include "frames/frames.h"

#include <erfa.h>

#include "time/time_scales.h"

namespace {

// m p, and its transpose's product m' p; `out` may be `p`.
void product(const double m[3][3], const double p[3], double out[3])
{
    // Collected in a temporary because `out` may be `p`; writing directly would spoil components
    // still to be read.
    double q[3];
    for (int i = 0; i < 3; ++i) q[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2];
    for (int i = 0; i < 3; ++i) out[i] = q[i];
}

// For a rotation matrix the transpose is the inverse, so this undoes product().
void transposed_product(const double m[3][3], const double p[3], double out[3])
{
    double q[3];
    for (int i = 0; i < 3; ++i) q[i] = m[0][i] * p[0] + m[1][i] * p[1] + m[2][i] * p[2];
    for (int i = 0; i < 3; ++i) out[i] = q[i];
}

}  // namespace

// TEME matches neither branch and keeps the identity matrices and zero rate of a default
// FrameRotation.
FrameRotation frame_rotation(Frame frame, const UtcInstant& t, const EopValues& eop)
{
    FrameRotation m;
    m.frame = frame;
    if (frame == Frame::itrf) {
        // Sidereal angle of the model's frame, GMST 1982, at UT1.
        const JulianDate ut1 = julian_date(t, eop.ut1_utc);
        eraRz(eraGmst82(ut1.whole, ut1.part), m.rotation);
        // A longer day means a slower Earth: a `lod` of 0.00864 s lowers the rate by one part in
        // 10 million.
        m.omega = k_earth_rate * (1.0 - eop.lod / 86400.0);
        // The pole's offset, without the TIO locator s' of the later conventions.
        eraPom00(eop.xp, eop.yp, 0.0, m.polar);
    } else if (frame == Frame::j2000) {
        const JulianDate tt = julian_date(t, tt_minus_utc(t));
        // J2000 -> mean of date -> true of date -> TEME, then transposed.
        double precession[3][3], nutation[3][3], teme_from_j2000[3][3];
        eraPmat76(tt.whole, tt.part, precession);
        double dpsi = 0.0, deps = 0.0;
        eraNut80(tt.whole, tt.part, &dpsi, &deps);
        eraNumat(eraObl80(tt.whole, tt.part), dpsi, deps, nutation);
        // Precession acts first, so it is the right-hand factor; eraRz then turns the product in
        // place.
        eraRxr(nutation, precession, teme_from_j2000);
        eraRz(eraEqeq94(tt.whole, tt.part), teme_from_j2000);
        eraTr(teme_from_j2000, m.rotation);
    }
    return m;
}

// The velocity term needs the position after `rotation` but before `polar`, hence the intermediate
// `rr`. A non-null `v` requires a non-null `v_out`.
void from_teme(const FrameRotation& m, const double r[3], const double v[3], double r_out[3],
               double v_out[3])
{
    double rr[3], rv[3];
    product(m.rotation, r, rr);
    if (v != nullptr) {
        product(m.rotation, v, rv);
        // The frame's rotation, omega z x r, taken out of the velocity.
        rv[0] += m.omega * rr[1];
        rv[1] -= m.omega * rr[0];
        product(m.polar, rv, v_out);
    }
    product(m.polar, rr, r_out);
}

// Undoes from_teme in reverse order: polar motion first, then the omega term with opposite signs,
// then the rotation.
void to_teme(const FrameRotation& m, const double r[3], const double v[3], double r_out[3],
             double v_out[3])
{
    double rr[3], rv[3];
    transposed_product(m.polar, r, rr);
    if (v != nullptr) {
        transposed_product(m.polar, v, rv);
        rv[0] -= m.omega * rr[1];
        rv[1] += m.omega * rr[0];
        transposed_product(m.rotation, rv, v_out);
    }
    transposed_product(m.rotation, rr, r_out);
}

void teme_to_itrf(const UtcInstant& t, const EopValues& eop, const double r[3],
                  const double v[3], double r_out[3], double v_out[3])
{
    from_teme(frame_rotation(Frame::itrf, t, eop), r, v, r_out, v_out);
}

void itrf_to_teme(const UtcInstant& t, const EopValues& eop, const double r[3],
                  const double v[3], double r_out[3], double v_out[3])
{
    to_teme(frame_rotation(Frame::itrf, t, eop), r, v, r_out, v_out);
}

void teme_to_j2000(const UtcInstant& t, const double r[3], const double v[3], double r_out[3],
                   double v_out[3])
{
    from_teme(frame_rotation(Frame::j2000, t, EopValues{}), r, v, r_out, v_out);
}

void j2000_to_teme(const UtcInstant& t, const double r[3], const double v[3], double r_out[3],
                   double v_out[3])
{
    to_teme(frame_rotation(Frame::j2000, t, EopValues{}), r, v, r_out, v_out);
}
