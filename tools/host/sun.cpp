#include "sun.h"

#include <algorithm>
#include <cmath>

#include <erfa.h>
#include <erfam.h>

#include "frames.h"
#include "time_scales.h"

void sun_gcrs(const UtcInstant& t, double r[3])
{
    const JulianDate tt = julian_date(t, tt_minus_utc(t));
    // The Earth's heliocentric and barycentric states, au and au/day.
    double helio[2][3], bary[2][3];
    eraEpv00(tt.whole, tt.part, helio, bary);
    // The Sun's barycentric state is the Earth's less its heliocentric one.
    double sun[2][3];
    eraPvmpv(bary, helio, sun);
    // Where the Sun was when its light left it, seen from the Earth now.
    const double light_days = eraPm(helio[0]) * ERFA_AULT / ERFA_DAYSEC;
    double p[3];
    for (int i = 0; i < 3; ++i) p[i] = sun[0][i] - light_days * sun[1][i] - bary[0][i];
    double distance = 0.0, direction[3];
    eraPn(p, &distance, direction);
    // Annual aberration: the Earth's barycentric velocity in units of c.
    double v[3];
    for (int i = 0; i < 3; ++i) v[i] = bary[1][i] * ERFA_AULT / ERFA_DAYSEC;
    const double bm1 = std::sqrt(1.0 - eraPdp(v, v));
    double apparent[3];
    eraAb(direction, v, distance, bm1, apparent);
    for (int i = 0; i < 3; ++i) r[i] = apparent[i] * distance * ERFA_DAU;
}

void sun_position(Frame frame, const UtcInstant& t, const EopValues& eop, double r[3])
{
    double gcrs[3];
    sun_gcrs(t, gcrs);
    // GCRS -> mean equator and equinox of J2000 (some 23 mas).
    const JulianDate tt = julian_date(t, tt_minus_utc(t));
    double bias[3][3], precession[3][3], both[3][3];
    eraBp00(tt.whole, tt.part, bias, precession, both);
    eraRxp(bias, gcrs, r);
    if (frame == Frame::j2000) return;
    to_teme(frame_rotation(Frame::j2000, t, eop), r, nullptr, r, nullptr);
    if (frame == Frame::itrf) from_teme(frame_rotation(Frame::itrf, t, eop), r, nullptr, r, nullptr);
}

double sun_elevation(const Observer& observer, const UtcInstant& t, const EopValues& eop)
{
    double sun[3];
    sun_position(Frame::teme, t, eop, sun);
    return sun_elevation(observer, frame_rotation(Frame::itrf, t, eop), sun);
}

double sun_elevation(const Observer& observer, const FrameRotation& itrf, const double sun[3])
{
    double r[3];
    from_teme(itrf, sun, nullptr, r, nullptr);
    const double zero[3] = {0.0, 0.0, 0.0};
    return look_angles(observer, r, zero).el;
}

double refracted_elevation(double el)
{
    const double h = el * ERFA_DR2D;
    if (!(h > -2.0)) return el;
    const double at = std::max(h, -1.0);
    double lift = 1.02 / std::tan((at + 10.3 / (at + 5.11)) * ERFA_DD2R) / 60.0;
    if (h < -1.0) lift *= h + 2.0;
    return el + lift * ERFA_DD2R;
}
