// The C interface of the Sun, sunlight, the observer's twilight, visible
// passes and Doppler (include/orv_tle_sun.h) over their C++ side. Built
// with ERFA; sun_api_without_erfa.cpp stands in without it.
#include "orv_tle_sun.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <erfam.h>

#include "c_api/c_api_support.h"
#include "c_api/eop_handle.h"
#include "frames/frames.h"
#include "frames/illumination.h"
#include "c_api/pass_fields.h"
#include "frames/passes.h"
#include "frames/sun.h"
#include "c_api/tools_handles.h"
#include "frames/visible_passes.h"

namespace {

const double k_nan = std::numeric_limits<double>::quiet_NaN();

// The instants (utc_day[k], utc_second[k]) of a by-address call; false
// for one that is no date.
bool instants_of(int32_t count, const double* utc_day, const double* utc_second,
                 std::vector<UtcInstant>& times)
{
    // The size is cast to an unsigned type, so a negative count would become an enormous one;
    // callers test the count before they reach this call.
    times.resize(static_cast<std::size_t>(count));
    for (int32_t k = 0; k < count; ++k)
        if (!instant_of(utc_day[k], utc_second[k], times[static_cast<std::size_t>(k)]))
            return false;
    return true;
}

// Earth orientation at instant k, taken from four arrays that may each be NULL on their own. A
// missing array counts as 0.0 at every instant, so with no arrays UT1 is taken equal to UTC and
// the pole has no offset.
EopValues eop_at(const double* ut1_utc, const double* xp, const double* yp, const double* lod,
                 int32_t k)
{
    EopValues eop;
    eop.ut1_utc = ut1_utc != nullptr ? ut1_utc[k] : 0.0;
    eop.xp = xp != nullptr ? xp[k] : 0.0;
    eop.yp = yp != nullptr ? yp[k] : 0.0;
    eop.lod = lod != nullptr ? lod[k] : 0.0;
    return eop;
}

}  // namespace

extern "C" {

// Writes the Sun's position in the chosen frame, three doubles per instant: instant 2 fills pos[6]
// to pos[8]. Dates are all converted before the first position is computed, so one bad date fails
// the call with `pos` untouched.
void Orv_tools_sun(const int32_t* frame, const int32_t* count, const double* utc_day,
                   const double* utc_second, const double* ut1_utc, const double* xp,
                   const double* yp, const double* lod, double* pos, int32_t* status)
{
    Frame f;
    std::vector<UtcInstant> times;
    // The order of the tests matters: `count` is checked for NULL before it is read, and
    // instants_of comes last because it reads both time arrays. With a count of 0 the arrays may
    // be NULL and the call succeeds.
    if (frame == nullptr || !frame_of(*frame, f) || count == nullptr || *count < 0 ||
        (*count > 0 && (utc_day == nullptr || utc_second == nullptr || pos == nullptr)) ||
        !instants_of(*count, utc_day, utc_second, times)) {
        store_status(status, ORV_TOOLS_FAILED);
        return;
    }
    SunEphemeris ephemeris;
    for (int32_t k = 0; k < *count; ++k)
        ephemeris.position(f, times[static_cast<std::size_t>(k)], eop_at(ut1_utc, xp, yp, lod, k),
                           pos + 3 * k);
    store_status(status, ORV_TOOLS_OK);
}

// Judges each satellite position against the Sun at the same instant. `fraction` and `state`
// receive one value per instant, while `pos` is read three doubles at a time.
void Orv_tools_sunlight(const int32_t* count, const double* utc_day, const double* utc_second,
                        const double* pos, double* fraction, int32_t* state, int32_t* status)
{
    std::vector<UtcInstant> times;
    if (count == nullptr || *count < 0 ||
        (*count > 0 && (utc_day == nullptr || utc_second == nullptr || pos == nullptr ||
                        fraction == nullptr || state == nullptr)) ||
        !instants_of(*count, utc_day, utc_second, times)) {
        store_status(status, ORV_TOOLS_FAILED);
        return;
    }
    SunEphemeris ephemeris;
    for (int32_t k = 0; k < *count; ++k) {
        double sun[3];
        // The Sun is asked for in TEME, so the caller's `pos` must be TEME too, or the two vectors
        // would not share axes. The call takes no Earth orientation from its caller and passes
        // default values.
        ephemeris.position(Frame::teme, times[static_cast<std::size_t>(k)], EopValues{}, sun);
        const Sunlight light = sunlight(pos + 3 * k, sun);
        fraction[k] = light.fraction;
        state[k] = static_cast<int32_t>(light.state);
    }
    store_status(status, ORV_TOOLS_OK);
}

// Elevation of the Sun for one observer at many instants. As in Orv_tools_sun, the arguments and
// dates are checked before the loop, so a failed call leaves `el` unwritten.
void Orv_tools_sun_elevation(const double* observer, const int32_t* refracted,
                             const int32_t* count, const double* utc_day,
                             const double* utc_second, const double* ut1_utc, const double* xp,
                             const double* yp, const double* lod, double* el, int32_t* status)
{
    Observer o;
    std::vector<UtcInstant> times;
    // observer_of comes first and also covers a NULL `observer`; it fills `o`, which the loop
    // relies on.
    if (!observer_of(observer, o) || refracted == nullptr || count == nullptr || *count < 0 ||
        (*count > 0 && (utc_day == nullptr || utc_second == nullptr || el == nullptr)) ||
        !instants_of(*count, utc_day, utc_second, times)) {
        store_status(status, ORV_TOOLS_FAILED);
        return;
    }
    SunEphemeris ephemeris;
    for (int32_t k = 0; k < *count; ++k) {
        const UtcInstant& t = times[static_cast<std::size_t>(k)];
        const EopValues eop = eop_at(ut1_utc, xp, yp, lod, k);
        double sun[3];
        ephemeris.position(Frame::teme, t, eop, sun);
        // The Sun's vector is in TEME, and the rotation into ITRF goes with it to relate it to the
        // Earth-fixed observer. Both must use the same `t` and `eop`.
        const double e = sun_elevation(o, frame_rotation(Frame::itrf, t, eop), sun);
        el[k] = *refracted != 0 ? refracted_elevation(e) : e;
    }
    store_status(status, ORV_TOOLS_OK);
}

// Two kinds of result share one row layout: a NaN `sun_limit` gives a row per pass, a number gives
// a row per visible part. `found` receives the full total even when `rows` is too short: with 7
// results and a capacity of 5, five rows are written and `found` is 7. A capacity of 0 with NULL
// `rows` therefore just counts.
int32_t Orv_tools_find_visible_passes(const Orv_tools_library* library,
                                      const Orv_tools_sets* sets, int64_t index,
                                      int32_t gravity_code, int32_t mode_code,
                                      const Orv_tools_eop* eop, const double* observer,
                                      double min_elevation, double sun_limit, int64_t start_day,
                                      double start_second, int64_t stop_day, double stop_second,
                                      int64_t capacity, double* rows, int64_t* found,
                                      char* message, size_t message_size)
{
    return guarded_message(message, message_size, [&](std::string& why) {
        // `index` is tested for being negative before the cast to unsigned, since -1 would turn
        // into a huge value there. `sets` is likewise tested before its list is read.
        if (library == nullptr || sets == nullptr || index < 0 ||
            static_cast<uint64_t>(index) >= sets->list.sets.size() || found == nullptr ||
            capacity < 0 || (capacity > 0 && rows == nullptr)) {
            why = "a null handle or array, an index out of range or a negative capacity";
            return ORV_TOOLS_FAILED;
        }
        // NaN is let through on purpose, as it selects whole passes. Other values must lie within
        // a quarter turn: 2.0 is refused because it exceeds about 1.5708, and so is an infinity.
        if (!std::isnan(sun_limit) && !(std::fabs(sun_limit) <= ERFA_DPI / 2.0)) {
            why = "the Sun's elevation limit is neither NaN nor in [-pi/2, pi/2] rad";
            return ORV_TOOLS_FAILED;
        }
        PassSearch search;
        if (!observer_of(observer, search.observer)) {
            why = "the observer's latitude, longitude and height are not a place on the Earth";
            return ORV_TOOLS_FAILED;
        }
        if (!instant_of(start_day, start_second, search.start) ||
            !instant_of(stop_day, stop_second, search.stop)) {
            why = "the window's start or stop is not a date";
            return ORV_TOOLS_FAILED;
        }
        // The search holds pointers into the caller's library and Earth orientation handles, so
        // both must stay alive until the call returns. A NULL `eop` is passed on as a null table.
        search.fn = &library->fn;
        search.gravity_code = gravity_code;
        search.mode_code = mode_code;
        search.eop = eop != nullptr ? &eop->table : nullptr;
        search.min_elevation = min_elevation;
        const ElementSet& set = sets->list.sets[static_cast<std::size_t>(index)];
        std::vector<Pass> passes;
        std::vector<Illumination> lit;
        std::vector<VisiblePart> parts;
        StateLoss loss;
        // Passes must be found first: culmination_sunlight and find_visible_parts both take the
        // finished list, and the rows below look up passes by their position in it. Reordering or
        // trimming `passes` after this point would break that link.
        if (!find_passes(search, set, passes, loss, why)) return ORV_TOOLS_FAILED;
        culmination_sunlight(search, set, passes, lit);
        const bool visible = !std::isnan(sun_limit);
        if (visible && !find_visible_parts(search, set, passes, sun_limit, parts, why))
            return ORV_TOOLS_FAILED;
        const std::size_t n = visible ? parts.size() : passes.size();
        // Stops at whichever is smaller, the results or the caller's room; `n` itself stays uncut
        // for `found`.
        for (std::size_t k = 0; k < n && k < static_cast<std::size_t>(capacity); ++k) {
            double* row = rows + k * ORV_TOOLS_VISIBLE_FIELDS;
            // In visible mode the row number is not the pass number. If parts[3].pass is 1, row 3
            // takes its pass fields from passes[1] and its illumination from lit[1].
            const std::size_t p = visible ? parts[k].pass : k;
            write_pass_fields(passes[p], row);
            row[ORV_TOOLS_VISIBLE_ILLUMINATION] = static_cast<double>(lit[p]);
            // Blanks the columns from ORV_TOOLS_VISIBLE_START_DAY to the end of the row, so a
            // whole-pass row shows NaN there. This needs the pass fields and the illumination to
            // sit before that column, because they are already written and would be overwritten.
            for (int i = ORV_TOOLS_VISIBLE_START_DAY; i < ORV_TOOLS_VISIBLE_FIELDS; ++i)
                row[i] = k_nan;
            if (!visible) continue;
            const VisiblePart& part = parts[k];
            row[ORV_TOOLS_VISIBLE_START_DAY] = static_cast<double>(part.start.day);
            row[ORV_TOOLS_VISIBLE_START_SECOND] = part.start.second;
            row[ORV_TOOLS_VISIBLE_END_DAY] = static_cast<double>(part.end.day);
            row[ORV_TOOLS_VISIBLE_END_SECOND] = part.end.second;
            row[ORV_TOOLS_VISIBLE_TOP_EL] = part.top_el;
            row[ORV_TOOLS_VISIBLE_TOP_AZ] = part.top_az;
        }
        *found = static_cast<int64_t>(n);
        return ORV_TOOLS_OK;
    });
}

}  // extern "C"
