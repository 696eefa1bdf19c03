// The Sun seen from the Earth's centre: its apparent geocentric position
// from ERFA's Earth ephemeris, in the frames of frame_names.h, and its
// elevation in an observer's sky.
#pragma once

#include <cstdint>

#include "time/earth_orientation.h"
#include "frames/frame_names.h"
#include "frames/frames.h"
#include "frames/look_angles.h"
#include "time/utc_time.h"

// The apparent geocentric position of the Sun at UTC instant `t`, m, in the
// GCRS (axes of the ICRS):
//   the Earth's heliocentric and barycentric states of eraEpv00 at TT (for
//   TDB, which differs by under 2 ms) at the whole UTC hours before and
//   after `t`, joined by cubic Hermite interpolation in their positions and
//   velocities (under 1 m from eraEpv00 at `t` itself, at a tenth of its
//   cost); the Sun's barycentric position moved back by the light time
//   (some 499 s, 6 km of the Sun's motion about the barycentre); annual
//   aberration by the Earth's barycentric velocity (eraAb, some 20.5").
// The value depends on `t` alone; the class keeps the last hours' states
// so that instants close in time cost little. One object per thread.
class SunEphemeris {
public:
    void gcrs(const UtcInstant& t, double r[3]);

    // The same in `frame` (teme, itrf or j2000): from the GCRS into J2000
    // by the frame bias (eraBp00), then the rotations of frames.h; `eop`
    // is read for ITRF only.
    void position(Frame frame, const UtcInstant& t, const EopValues& eop, double r[3]);

private:
    struct Node {
        bool set = false;
        std::int64_t day = 0;
        double second = 0.0;          // a whole hour of the day
        double helio[2][3], bary[2][3];  // eraEpv00's states there, au, au/day
        double tt_whole = 0.0, tt = 0.0; // its TT, a Julian date in two parts
    };
    const Node& node(std::int64_t day, double second);

    Node nodes_[2];
    int next_ = 0;
};

// SunEphemeris::position of a fresh object.
void sun_position(Frame frame, const UtcInstant& t, const EopValues& eop, double r[3]);

// The elevation of the Sun's centre above the horizon of `observer`, rad,
// from its TEME position `sun` (SunEphemeris::position) and the rotation
// into ITRF at the instant (frame_rotation): geometric, topocentric (the
// Sun's parallax, under 9", included).
double sun_elevation(const Observer& observer, const FrameRotation& itrf, const double sun[3]);

// An elevation lifted by standard refraction (1010 hPa, 10 deg C), rad:
// Saemundsson's formula, R = 1.02' / tan(h + 10.3 / (h + 5.11)) (h in
// the true elevation in degrees), 29' at h = 0; it is applied down to -1 deg,
// tapered to nothing at -2 deg, and not at all below (a Sun below the
// horizon is not seen).
double refracted_elevation(double el);
