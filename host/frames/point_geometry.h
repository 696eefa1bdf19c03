// The geometry of a run of rows as the command asks for it (--frame,
// --eop, --geodetic, --observer, --passes): states rotated out of TEME,
// the ground point and an observer's look angles as extra columns, the
// passes over the observer. A build without ERFA has this class too, and
// it refuses every request beyond TEME states with "built without ERFA".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frames/frame_names.h"
#include "frames/frames.h"
#include "frames/geodetic.h"
#include "frames/look_angles.h"
#include "frames/passes.h"
#include "frames/sun.h"
#include "frames/visible_passes.h"
#include "propagate/library_loader.h"
#include "read/element_set.h"
#include "time/earth_orientation.h"
#include "time/utc_time.h"

struct GeometryRequest {
    Frame frame = Frame::teme;  // of the states written
    std::string eop_file;       // IERS finals file; empty: UT1 = UTC, no polar motion
    bool geodetic = false;      // columns lat, lon, height
    bool observer = false;      // columns az, el, range, range_rate; and passes
    Geodetic place;             // the observer: rad, rad east, m above WGS-84
    bool sun = false;           // column sun_el (with an observer)
    bool sun_refracted = false; // sun_el lifted by standard refraction
    bool doppler = false;       // column doppler (with an observer)
    double frequency = 0.0;     // of a transmitter on the satellite, Hz
    bool illumination = false;  // columns sun_fraction, illumination
};

// The rotations of the instants converted last, kept by the caller (one
// per thread) so that sets sharing a grid of UTC instants share them.
struct GeometryScratch {
    std::vector<UtcInstant> times;
    std::vector<FrameRotation> itrf;
    std::vector<FrameRotation> frame;
    std::vector<double> sun;     // the Sun in TEME, 3 per instant, m (--illumination)
    std::vector<double> sun_el;  // its elevation at the observer, deg (--sun)
    SunEphemeris ephemeris;
};

class PointGeometry {
public:
    // Reads the Earth orientation and places the observer. False, with the
    // reason in `error`, when the file cannot be read, the observer is no
    // place, or this build has no ERFA and the request asks for more than
    // TEME states.
    bool open(const GeometryRequest& request, std::string& error);

    // Whether rows need converting: a frame other than TEME, or extra columns.
    bool converts() const { return request_.frame != Frame::teme || !extra_.empty(); }

    // The extra columns, in this order: lat, lon, height (degrees, degrees
    // east in (-180, 180], m above WGS-84) with --geodetic; az, el, range,
    // range_rate (degrees from north through east in [0, 360), degrees, m,
    // m/s positive receding) with an observer; sun_el (degrees, geometric
    // or refracted) with sun; doppler (Hz, received minus transmitted)
    // with doppler; sun_fraction and illumination (an Illumination code,
    // which rows write as its word) with illumination.
    const std::vector<std::string>& extra_columns() const { return extra_; }

    // The `count` points at UTC `times` with TEME states `pos`, `vel` (3
    // values each, m and m/s) and the library's `point_status`: each state
    // rotated in place into the request's frame and its extra_columns()
    // values written to `extra` (that many per point). Points without a
    // state are left as they are. False, with the reason, for an instant
    // outside the Earth orientation.
    bool convert(const UtcInstant* times, std::size_t count, double* pos, double* vel,
                 const std::int32_t* point_status, double* extra, GeometryScratch& scratch,
                 std::string& error) const;

    // Whether the Earth orientation covers `t` (always without a file);
    // false with the message of EarthOrientation::values_at.
    bool covers(const UtcInstant& t, std::string& error) const;

    // Every pass of `set` over the observer above `min_elevation` (rad)
    // from `start` to `stop`, as find_passes.
    bool passes(const OrvFunctions& fn, std::int32_t gravity_code, std::int32_t mode_code,
                const ElementSet& set, double min_elevation, const UtcInstant& start,
                const UtcInstant& stop, std::vector<Pass>& out, StateLoss& loss, std::string& error) const;

    // The sunlight at the culmination of each of `passes` (found by
    // passes() with the same arguments) into `lit`, and with a `sun_limit`
    // (rad; NaN for none) the parts seen into `parts`, as
    // culmination_sunlight and find_visible_parts.
    bool sunlit_passes(const OrvFunctions& fn, std::int32_t gravity_code, std::int32_t mode_code,
                       const ElementSet& set, double min_elevation, const UtcInstant& start,
                       const UtcInstant& stop, double sun_limit, const std::vector<Pass>& passes,
                       std::vector<Illumination>& lit, std::vector<VisiblePart>& parts,
                       std::string& error) const;

    // Whether this build has ERFA, and so anything beyond TEME states.
    static bool available();

private:
    PassSearch pass_search(const OrvFunctions& fn, std::int32_t gravity_code,
                           std::int32_t mode_code, double min_elevation,
                           const UtcInstant& start, const UtcInstant& stop) const;

    GeometryRequest request_;
    EarthOrientation eop_;
    Observer observer_;
    std::vector<std::string> extra_;
};
