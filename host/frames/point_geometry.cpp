/*
 * Turns batches of TEME states into output rows, and hands pass questions to the pass search with
 * the observer and Earth orientation it holds. A successful open() comes first: it loads the
 * orientation table, places the observer and fixes the list of extra columns, whose length is the
 * stride convert() uses. convert() works in two stages: it fills the caller's scratch with what
 * depends on the instant alone, then computes each point's cells from its TEME state before
 * rotating that state in place. passes() and sunlit_passes() build their search settings through
 * one helper, so both look at the same window and observer.
 */
#include "frames/point_geometry.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "frames/angles.h"
#include "frames/doppler.h"
#include "frames/illumination.h"
#include "frames/sun.h"
#include "write/oem_writer.h"

namespace {

// The order of the names here is the order in which convert() writes the values, so a change to
// one needs the same change to the other.
const char* const k_geodetic_columns[] = {"lat", "lon", "height"};
const char* const k_observer_columns[] = {"az", "el", "range", "range_rate"};
const char* const k_illumination_columns[] = {"sun_fraction", k_illumination_column};

}  // namespace

bool PointGeometry::available() { return true; }

bool PointGeometry::open(const GeometryRequest& request, std::string& error)
{
    request_ = request;
    extra_.clear();
    if (!request.eop_file.empty() && !read_earth_orientation(request.eop_file, eop_, error))
        return false;
    if (request.observer && !make_observer(request.place, observer_)) {
        error = "the observer's latitude, longitude and height are not a place on the Earth";
        return false;
    }
    // Columns are appended in the order convert() fills them: geodetic, observer, sun_el, doppler,
    // illumination. Geodetic and observer columns with sun give 3 + 4 + 1 = 8 cells a point.
    if (request.geodetic) extra_.insert(extra_.end(), std::begin(k_geodetic_columns),
                                        std::end(k_geodetic_columns));
    if (request.observer) extra_.insert(extra_.end(), std::begin(k_observer_columns),
                                        std::end(k_observer_columns));
    // Sun elevation and Doppler shift need an observer; without one the flags add no column, and
    // convert() writes no cell for them either.
    if (request.observer && request.sun) extra_.push_back("sun_el");
    if (request.observer && request.doppler) extra_.push_back("doppler");
    if (request.illumination) extra_.insert(extra_.end(), std::begin(k_illumination_columns),
                                            std::end(k_illumination_columns));
    return true;
}

bool PointGeometry::covers(const UtcInstant& t, std::string& error) const
{
    // Only the success of the lookup matters here; the values themselves are dropped.
    EopValues unused;
    return eop_.values_at(t, unused, error);
}

bool PointGeometry::convert(const UtcInstant* times, std::size_t count, double* pos,
                            double* vel, const std::int32_t* point_status, double* extra,
                            GeometryScratch& scratch, std::string& error) const
{
    // The scratch is reused when the count and every instant match exactly. The key holds the
    // times alone, not the frame, observer or orientation, so a scratch must stay with one opened
    // PointGeometry.
    bool same = scratch.times.size() == count;
    for (std::size_t k = 0; same && k < count; ++k)
        same = scratch.times[k].day == times[k].day && scratch.times[k].second == times[k].second;
    if (!same) {
        scratch.times.assign(times, times + count);
        scratch.itrf.resize(count);
        scratch.frame.resize(count);
        // The Sun arrays stay empty unless asked for; below, a non-empty sun_el stands for the
        // request for that column.
        scratch.sun.resize(request_.illumination ? 3 * count : 0);
        scratch.sun_el.resize(request_.observer && request_.sun ? count : 0);
        for (std::size_t k = 0; k < count; ++k) {
            EopValues eop;
            if (!eop_.values_at(times[k], eop, error)) {
                // The times were stored before the rotations were complete; clearing them keeps a
                // later call with the same instants from taking the half-filled scratch as valid.
                scratch.times.clear();
                return false;
            }
            scratch.itrf[k] = frame_rotation(Frame::itrf, times[k], eop);
            scratch.frame[k] = request_.frame == Frame::itrf
                                   ? scratch.itrf[k]
                                   : frame_rotation(request_.frame, times[k], eop);
            // One Sun position in TEME serves both the shadow test and the elevation.
            if (request_.illumination || !scratch.sun_el.empty()) {
                double sun[3];
                scratch.ephemeris.position(Frame::teme, times[k], eop, sun);
                if (request_.illumination) std::copy(sun, sun + 3, &scratch.sun[3 * k]);
                if (!scratch.sun_el.empty()) {
                    const double el = sun_elevation(observer_, scratch.itrf[k], sun);
                    scratch.sun_el[k] =
                        degrees(request_.sun_refracted ? refracted_elevation(el) : el);
                }
            }
        }
    }
    const std::size_t columns = extra_.size();
    for (std::size_t k = 0; k < count; ++k) {
        // Skipping leaves this point's cells unwritten as well as its state, so the caller must
        // not read them as results.
        if (!point_has_state(point_status[k])) continue;
        double* r = pos + 3 * k;
        double* v = vel + 3 * k;
        // Each point's cells start at a fixed stride, whether or not earlier points were skipped:
        // with 8 columns, point 2 starts at cell 16.
        double* cells = extra + columns * k;
        if (columns > 0) {
            double r_itrf[3], v_itrf[3];
            from_teme(scratch.itrf[k], r, v, r_itrf, v_itrf);
            if (request_.geodetic) {
                Geodetic g;
                geodetic_from_itrf(r_itrf, g);
                *cells++ = degrees(g.lat);
                *cells++ = degrees_180(g.lon);
                *cells++ = g.height;
            }
            if (request_.observer) {
                const LookAngles a = look_angles(observer_, r_itrf, v_itrf);
                *cells++ = degrees_0_360(a.az);
                *cells++ = degrees(a.el);
                *cells++ = a.range;
                *cells++ = a.range_rate;
                if (request_.sun) *cells++ = scratch.sun_el[k];
                if (request_.doppler) *cells++ = doppler_shift(request_.frequency, a.range_rate);
            }
            if (request_.illumination) {
                // Satellite and Sun are both still in TEME here, as the shadow geometry needs a
                // common frame.
                const Sunlight light = sunlight(r, &scratch.sun[3 * k]);
                *cells++ = light.fraction;
                *cells++ = static_cast<double>(light.state);
            }
        }
        // This comes last because it overwrites r and v, which the columns above read as TEME.
        if (request_.frame != Frame::teme) from_teme(scratch.frame[k], r, v, r, v);
    }
    return true;
}

PassSearch PointGeometry::pass_search(const OrvFunctions& fn, std::int32_t gravity_code,
                                      std::int32_t mode_code, double min_elevation,
                                      const UtcInstant& start, const UtcInstant& stop) const
{
    PassSearch search;
    search.fn = &fn;
    search.gravity_code = gravity_code;
    search.mode_code = mode_code;
    // The search borrows the library functions and this object's table by pointer, so it must not
    // outlive either.
    search.eop = &eop_;
    search.observer = observer_;
    search.min_elevation = min_elevation;
    search.start = start;
    search.stop = stop;
    return search;
}

bool PointGeometry::passes(const OrvFunctions& fn, std::int32_t gravity_code,
                           std::int32_t mode_code, const ElementSet& set, double min_elevation,
                           const UtcInstant& start, const UtcInstant& stop,
                           std::vector<Pass>& out, StateLoss& loss, std::string& error) const
{
    return find_passes(pass_search(fn, gravity_code, mode_code, min_elevation, start, stop), set,
                       out, loss, error);
}

bool PointGeometry::sunlit_passes(const OrvFunctions& fn, std::int32_t gravity_code,
                                  std::int32_t mode_code, const ElementSet& set,
                                  double min_elevation, const UtcInstant& start,
                                  const UtcInstant& stop, double sun_limit,
                                  const std::vector<Pass>& passes, std::vector<Illumination>& lit,
                                  std::vector<VisiblePart>& parts, std::string& error) const
{
    const PassSearch search = pass_search(fn, gravity_code, mode_code, min_elevation, start, stop);
    culmination_sunlight(search, set, passes, lit);
    // Cleared here because a NaN limit returns true without calling find_visible_parts, and parts
    // of an earlier set would otherwise remain.
    parts.clear();
    return std::isnan(sun_limit) || find_visible_parts(search, set, passes, sun_limit, parts, error);
}
