#include "frames/sun.h"

#include <algorithm>
#include <cmath>

#include <erfa.h>
#include <erfam.h>

#include "frames/frames.h"
#include "time/time_scales.h"

namespace {

constexpr double k_hour = 3600.0;

// The cubic of Hermite through (p0, v0) at 0 and (p1, v1) at h, at u h
// (u in [0, 1]): position p and velocity v.
void hermite(const double p0[3], const double v0[3], const double p1[3], const double v1[3],
             double h, double u, double p[3], double v[3])
{
    const double u2 = u * u, u3 = u2 * u;
    const double h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u;
    const double h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    const double d00 = (6 * u2 - 6 * u) / h, d10 = 3 * u2 - 4 * u + 1;
    const double d01 = (-6 * u2 + 6 * u) / h, d11 = 3 * u2 - 2 * u;
    for (int i = 0; i < 3; ++i) {
        p[i] = h00 * p0[i] + h10 * h * v0[i] + h01 * p1[i] + h11 * h * v1[i];
        v[i] = d00 * p0[i] + d10 * v0[i] + d01 * p1[i] + d11 * v1[i];
    }
}

}  // namespace

const SunEphemeris::Node& SunEphemeris::node(std::int64_t day, double second)
{
    for (const Node& n : nodes_)
        if (n.set && n.day == day && n.second == second) return n;
    Node& n = nodes_[next_];
    next_ = 1 - next_;
    n.set = true;
    n.day = day;
    n.second = second;
    const UtcInstant t = normalised(day, second);
    const JulianDate tt = julian_date(t, tt_minus_utc(t));
    n.tt_whole = tt.whole;
    n.tt = tt.part;
    eraEpv00(tt.whole, tt.part, n.helio, n.bary);
    return n;
}

void SunEphemeris::gcrs(const UtcInstant& t, double r[3])
{
    // The whole UTC hours about t, and the TT days between them.
    const double first = std::floor(t.second / k_hour) * k_hour;
    const UtcInstant after = normalised(t.day, first + k_hour);
    const Node a = node(t.day, first);
    const Node& b = node(after.day, after.second);
    const double h = (b.tt_whole - a.tt_whole) + (b.tt - a.tt);
    const JulianDate tt = julian_date(t, tt_minus_utc(t));
    const double u = ((tt.whole - a.tt_whole) + (tt.part - a.tt)) / h;
    // The Earth's heliocentric and barycentric states, au and au/day.
    double helio[2][3], bary[2][3];
    hermite(a.helio[0], a.helio[1], b.helio[0], b.helio[1], h, u, helio[0], helio[1]);
    hermite(a.bary[0], a.bary[1], b.bary[0], b.bary[1], h, u, bary[0], bary[1]);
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

void SunEphemeris::position(Frame frame, const UtcInstant& t, const EopValues& eop, double r[3])
{
    double gcrs_r[3];
    gcrs(t, gcrs_r);
    // GCRS -> mean equator and equinox of J2000 (some 23 mas).
    const JulianDate tt = julian_date(t, tt_minus_utc(t));
    double bias[3][3], precession[3][3], both[3][3];
    eraBp00(tt.whole, tt.part, bias, precession, both);
    eraRxp(bias, gcrs_r, r);
    if (frame == Frame::j2000) return;
    to_teme(frame_rotation(Frame::j2000, t, eop), r, nullptr, r, nullptr);
    if (frame == Frame::itrf) from_teme(frame_rotation(Frame::itrf, t, eop), r, nullptr, r, nullptr);
}

void sun_position(Frame frame, const UtcInstant& t, const EopValues& eop, double r[3])
{
    SunEphemeris().position(frame, t, eop, r);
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
