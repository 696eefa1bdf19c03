// The C interface of frames, Earth orientation, leap seconds, the ground
// point, the observer and passes (include/orv_tle_geometry.h) over their
// C++ side. Built with ERFA; geometry_api_without_erfa.cpp stands in
// without it.
#include "orv_tle_geometry.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "c_api/c_api_support.h"
#include "c_api/eop_handle.h"
#include "c_api/pass_fields.h"
#include "c_api/tools_handles.h"
#include "frames/frames.h"
#include "frames/geodetic.h"
#include "frames/look_angles.h"
#include "frames/passes.h"
#include "time/earth_orientation.h"
#include "time/time_scales.h"

namespace {

// Marks the fields of a pass row that have no value, so that they cannot be mistaken for a real
// day, second or azimuth.
const double k_nan = std::numeric_limits<double>::quiet_NaN();

// The Earth orientation of `table` at `count` instants (utc_day[k],
// utc_second[k]) into the arrays, each of which may be null. False, with
// the reason in `why` and nothing written, for an instant that is no date
// or lies outside the table.
template <typename Day>
bool eop_values_at(const EarthOrientation& table, std::size_t count, const Day* utc_day,
                   const double* utc_second, double* ut1_utc, double* xp, double* yp,
                   double* lod, std::string& why)
{
    // The values are gathered here first and copied out in a second loop. A bad instant at the end
    // of the list therefore leaves the caller's arrays untouched.
    std::vector<EopValues> values(count);
    for (std::size_t k = 0; k < count; ++k) {
        UtcInstant t;
        // `Day` picks the overload of instant_of: whole days from the handle form, doubles from
        // the by-address form. There a day of 100.5 with second 0 becomes day 100, second 43200.
        if (!instant_of(utc_day[k], utc_second[k], t)) {
            why = "instant " + std::to_string(k) + " is not a date";
            return false;
        }
        if (!table.values_at(t, values[k], why)) return false;
    }
    // Each array is tested on its own, so a caller can ask for ut1_utc alone and pass NULL for the
    // rest.
    for (std::size_t k = 0; k < count; ++k) {
        if (ut1_utc != nullptr) ut1_utc[k] = values[k].ut1_utc;
        if (xp != nullptr) xp[k] = values[k].xp;
        if (yp != nullptr) yp[k] = values[k].yp;
        if (lod != nullptr) lod[k] = values[k].lod;
    }
    return true;
}

// Lets Orv_tools_convert_frame take a NULL array of Earth orientation values as zeros throughout.
double value_or_zero(const double* values, std::size_t k)
{
    return values != nullptr ? values[k] : 0.0;
}

// Turns the C++ enumeration into the constants of the C header, as a double because it is stored
// in a pass row. A new PassEdge needs its own case here.
double edge_code(PassEdge edge)
{
    switch (edge) {
    case PassEdge::crossing: return ORV_TOOLS_PASS_EDGE_CROSSING;
    case PassEdge::window: return ORV_TOOLS_PASS_EDGE_WINDOW;
    case PassEdge::failure: return ORV_TOOLS_PASS_EDGE_FAILURE;
    }
    // Reached just for a value that is none of the enumerators; it ends the function with a
    // defined result.
    return ORV_TOOLS_PASS_EDGE_FAILURE;
}

// Writes the first `capacity` passes as rows of ORV_TOOLS_PASS_FIELDS.
void write_passes(const std::vector<Pass>& list, std::size_t capacity, double* rows)
{
    // The smaller of the two counts, so a capacity of 0 leaves `rows` unread and it may then be
    // NULL. Passes beyond the capacity are dropped here, while the caller still learns their
    // number from list.size().
    const std::size_t n = list.size() < capacity ? list.size() : capacity;
    for (std::size_t k = 0; k < n; ++k) write_pass_fields(list[k], rows + k * ORV_TOOLS_PASS_FIELDS);
}

// The search of both pass functions, once their arguments are checked.
int32_t search_passes(const OrvFunctions& fn, const ElementSet& set, int32_t gravity_code,
                      int32_t mode_code, const EarthOrientation* eop, const double* observer,
                      double min_elevation, const UtcInstant& start, const UtcInstant& stop,
                      std::vector<Pass>& list, std::string& text)
{
    PassSearch search;
    // Done first because `search` is of no use without an observer; a NULL `observer` ends here as
    // well, with the same message.
    if (!observer_of(observer, search.observer)) {
        text = "the observer's latitude, longitude and height are not a place on the Earth";
        return ORV_TOOLS_FAILED;
    }
    // The search keeps pointers to the functions and to the Earth orientation, not copies. Both
    // belong to the caller's handles and must outlive the find_passes call.
    search.fn = &fn;
    search.gravity_code = gravity_code;
    search.mode_code = mode_code;
    // May be null, when the caller gave no Earth orientation table.
    search.eop = eop;
    search.min_elevation = min_elevation;
    search.start = start;
    search.stop = stop;
    // find_passes needs a place for this, but it is not handed on: the caller of this function
    // gets the list, the status and the text.
    StateLoss loss;
    return find_passes(search, set, list, loss, text) ? ORV_TOOLS_OK : ORV_TOOLS_FAILED;
}

}  // namespace

// Reads exactly three doubles from `place`: latitude, longitude, height. False for NULL or for a
// place that make_observer refuses, and then `observer` must not be used.
bool observer_of(const double* place, Observer& observer)
{
    if (place == nullptr) return false;
    Geodetic g;
    g.lat = place[0];
    g.lon = place[1];
    g.height = place[2];
    return make_observer(g, observer);
}

// Fills one row of ORV_TOOLS_PASS_FIELDS doubles. It stands outside the unnamed namespace, like
// observer_of, so other files can link to it and write rows of the same layout.
void write_pass_fields(const Pass& p, double* row)
{
    // The rise and the set are real only where the pass begins or ends with a crossing. If the
    // satellite is already up when the window opens, `begins` is PassEdge::window: the three rise
    // fields are NaN, while the culmination is still written.
    const bool rise = p.begins == PassEdge::crossing, set = p.ends == PassEdge::crossing;
    row[ORV_TOOLS_PASS_RISE_DAY] = rise ? static_cast<double>(p.rise.day) : k_nan;
    row[ORV_TOOLS_PASS_RISE_SECOND] = rise ? p.rise.second : k_nan;
    row[ORV_TOOLS_PASS_RISE_AZ] = rise ? p.rise_az : k_nan;
    // Written without a condition, unlike rise and set, so these three fields come straight from
    // the pass.
    row[ORV_TOOLS_PASS_CULMINATION_DAY] = static_cast<double>(p.culmination.day);
    row[ORV_TOOLS_PASS_CULMINATION_SECOND] = p.culmination.second;
    row[ORV_TOOLS_PASS_CULMINATION_EL] = p.culmination_el;
    row[ORV_TOOLS_PASS_SET_DAY] = set ? static_cast<double>(p.set.day) : k_nan;
    row[ORV_TOOLS_PASS_SET_SECOND] = set ? p.set.second : k_nan;
    row[ORV_TOOLS_PASS_SET_AZ] = set ? p.set_az : k_nan;
    // The edge codes tell the reader of a row why a rise or a set is NaN: the window cut the pass,
    // or a failure did.
    row[ORV_TOOLS_PASS_BEGINS] = edge_code(p.begins);
    row[ORV_TOOLS_PASS_ENDS] = edge_code(p.ends);
}

extern "C" {

// A constant, because this file is part of builds with ERFA alone: which definition was linked is
// itself the answer.
int32_t Orv_tools_geometry_available(void) { return 1; }

int32_t Orv_tools_eop_read_file(const char* path, Orv_tools_eop** eop, char* message,
                                size_t message_size)
{
    // Cleared outside the guard, so *eop is NULL after any failure, a thrown exception included.
    if (eop != nullptr) *eop = nullptr;
    return guarded_message(message, message_size, [&](std::string& why) {
        if (path == nullptr || eop == nullptr) {
            why = "no file or no place for the table";
            return ORV_TOOLS_FAILED;
        }
        // Filled before it is published in *eop. When the reader refuses the file, the new table
        // is deleted and the caller is left with nothing to free.
        Orv_tools_eop* result = new Orv_tools_eop;
        if (!read_earth_orientation(path, result->table, why)) {
            delete result;
            return ORV_TOOLS_FAILED;
        }
        *eop = result;
        return ORV_TOOLS_OK;
    });
}

// `text` is taken by its length and needs no NUL at its end. It is copied into a string for the
// parser, so the caller may release it after the return.
int32_t Orv_tools_eop_read_text(const char* text, size_t length, const char* source,
                                Orv_tools_eop** eop, char* message, size_t message_size)
{
    if (eop != nullptr) *eop = nullptr;
    return guarded_message(message, message_size, [&](std::string& reason) {
        // NULL is allowed for an empty text: with length 0 the call below builds an empty string
        // and leaves the verdict to the parser.
        if (eop == nullptr || (text == nullptr && length > 0)) {
            reason = "no text or no place for the table";
            return ORV_TOOLS_FAILED;
        }
        Orv_tools_eop* result = new Orv_tools_eop;
        // A NULL `source` is replaced by "<text>", since the parser is given a name in each case.
        if (!parse_earth_orientation(std::string(text != nullptr ? text : "", length),
                                     source != nullptr ? source : "<text>", result->table,
                                     reason)) {
            delete result;
            return ORV_TOOLS_FAILED;
        }
        *eop = result;
        return ORV_TOOLS_OK;
    });
}

// Ends a table made by either of the two readers above. It must not be freed while a pass search
// is still using it.
void Orv_tools_eop_free(Orv_tools_eop* eop) { delete eop; }

int32_t Orv_tools_eop_days(const Orv_tools_eop* eop, int64_t* first_day, int64_t* last_day)
{
    // The test for an empty table has to come before front() and back(), which are undefined on an
    // empty vector. On failure neither day is written.
    if (eop == nullptr || first_day == nullptr || last_day == nullptr || eop->table.empty())
        return ORV_TOOLS_FAILED;
    *first_day = eop->table.rows.front().day;
    *last_day = eop->table.rows.back().day;
    return ORV_TOOLS_OK;
}

int32_t Orv_tools_eop_values(const Orv_tools_eop* eop, int64_t count, const int64_t* utc_day,
                             const double* utc_second, double* ut1_utc, double* xp, double* yp,
                             double* lod, char* message, size_t message_size)
{
    return guarded_message(message, message_size, [&](std::string& why) {
        if (count < 0) {
            why = "count " + std::to_string(count) + " is negative";
            return ORV_TOOLS_FAILED;
        }
        // Only the instants are required. Each of the four output arrays may be NULL, and
        // eop_values_at then skips it.
        if (count > 0 && (utc_day == nullptr || utc_second == nullptr)) {
            why = "utc_day or utc_second is NULL with count " + std::to_string(count);
            return ORV_TOOLS_FAILED;
        }
        // A NULL handle is treated as an empty table, so what a missing table means is decided in
        // one place, by values_at, and not here.
        const EarthOrientation none;
        const EarthOrientation& table = eop != nullptr ? eop->table : none;
        return eop_values_at(table, static_cast<std::size_t>(count), utc_day, utc_second,
                             ut1_utc, xp, yp, lod, why)
                   ? ORV_TOOLS_OK
                   : ORV_TOOLS_FAILED;
    });
}

void Orv_tools_eop_file_values(const char* path, const int32_t* count, const double* utc_day,
                               const double* utc_second, double* ut1_utc, double* xp,
                               double* yp, double* lod, int32_t* status, char* message,
                               const int32_t* message_size)
{
    guarded_by_address(status, message, message_size, [&](std::string& why) {
        if (path == nullptr || count == nullptr) {
            why = "path or count is NULL";
            return ORV_TOOLS_FAILED;
        }
        if (*count < 0) {
            why = "count " + std::to_string(*count) + " is negative";
            return ORV_TOOLS_FAILED;
        }
        // Stricter than Orv_tools_eop_values: with a count above 0 all four output arrays must be
        // there. With count 0 all the arrays may be NULL.
        if (*count > 0 && (utc_day == nullptr || utc_second == nullptr || ut1_utc == nullptr ||
                           xp == nullptr || yp == nullptr || lod == nullptr)) {
            why = "an array of the instants or of the values is NULL with count " +
                  std::to_string(*count);
            return ORV_TOOLS_FAILED;
        }
        EarthOrientation table;
        // An empty path means no file: the table stays empty and goes through the same lookup as a
        // NULL handle does in Orv_tools_eop_values.
        if (*path != '\0' && !read_earth_orientation(path, table, why)) return ORV_TOOLS_FAILED;
        return eop_values_at(table, static_cast<std::size_t>(*count), utc_day, utc_second,
                             ut1_utc, xp, yp, lod, why)
                   ? ORV_TOOLS_OK
                   : ORV_TOOLS_FAILED;
    });
}

void Orv_tools_tai_minus_utc(const int32_t* count, const double* utc_day,
                             const double* utc_second, double* tai_utc, int32_t* status)
{
    std::string unused;
    // This function has no message argument, so the guard's text is thrown away and the status
    // alone tells of a failure. The guard runs to its end before store_status writes.
    store_status(status, guarded_status(unused, [&](std::string&) {
        if (count == nullptr || *count < 0 ||
            (*count > 0 && (utc_day == nullptr || utc_second == nullptr || tai_utc == nullptr)))
            return ORV_TOOLS_FAILED;
        // Every instant checked before any is written.
        UtcInstant t;
        for (int32_t k = 0; k < *count; ++k)
            if (!instant_of(utc_day[k], utc_second[k], t)) return ORV_TOOLS_FAILED;
        for (int32_t k = 0; k < *count; ++k) {
            // The result can be ignored because the loop above has accepted the same values; the
            // call is repeated to get `t` back without keeping an array of instants.
            instant_of(utc_day[k], utc_second[k], t);
            tai_utc[k] = tai_minus_utc(t);
        }
        return ORV_TOOLS_OK;
    }));
}

// Converts set_count * time_count points, all times of one set lying together. The instants and
// Earth orientation values are given once per time and shared by the sets.
void Orv_tools_convert_frame(const int32_t* from_frame, const int32_t* to_frame,
                             const int32_t* set_count, const int32_t* time_count,
                             const double* utc_day, const double* utc_second,
                             const double* ut1_utc, const double* xp, const double* yp,
                             const double* lod, const double* pos, const double* vel,
                             double* pos_out, double* vel_out, int32_t* status)
{
    std::string unused;
    store_status(status, guarded_status(unused, [&](std::string&) {
        Frame from = Frame::teme, to = Frame::teme;
        // The NULL tests stand before the frame_of calls, which read the pointers. A frame code
        // that frame_of does not know fails the whole call.
        if (from_frame == nullptr || to_frame == nullptr || set_count == nullptr ||
            time_count == nullptr || !frame_of(*from_frame, from) || !frame_of(*to_frame, to) ||
            *set_count < 0 || *time_count < 0)
            return ORV_TOOLS_FAILED;
        const std::size_t sets = static_cast<std::size_t>(*set_count);
        // With no sets there is nothing to convert, so the number of times becomes 0 as well. The
        // arrays may then be NULL and the instants are not checked.
        const std::size_t times = sets > 0 ? static_cast<std::size_t>(*time_count) : 0;
        // The four Earth orientation arrays are missing from this test on purpose: NULL is allowed
        // there and read as zeros.
        if (times > 0 && (utc_day == nullptr || utc_second == nullptr || pos == nullptr ||
                          vel == nullptr || pos_out == nullptr || vel_out == nullptr))
            return ORV_TOOLS_FAILED;
        // Every instant checked before any point is written.
        UtcInstant at;
        for (std::size_t t = 0; t < times; ++t)
            if (!instant_of(utc_day[t], utc_second[t], at)) return ORV_TOOLS_FAILED;
        for (std::size_t t = 0; t < times; ++t) {
            instant_of(utc_day[t], utc_second[t], at);
            EopValues eop;
            // Each of the four is replaced on its own, so a caller may give ut1_utc and leave out
            // the others.
            eop.ut1_utc = value_or_zero(ut1_utc, t);
            eop.xp = value_or_zero(xp, t);
            eop.yp = value_or_zero(yp, t);
            eop.lod = value_or_zero(lod, t);
            // The rotations depend on the instant and not on the set, so they are worked out once
            // per time and used for all sets. That is why time is the outer loop although the
            // arrays are ordered by set.
            const FrameRotation a = frame_rotation(from, at, eop);
            const FrameRotation b = frame_rotation(to, at, eop);
            for (std::size_t s = 0; s < sets; ++s) {
                // Place of the first of three coordinates. With 4 times, set 1 at time 2 begins at
                // 3 * (1 * 4 + 2) = 18 and takes elements 18 to 20.
                const std::size_t k = 3 * (s * times + t);
                double r[3], v[3];
                // Each conversion goes through TEME, so three frames need a rotation each and not
                // one for each pair. The local r and v hold the point in between, and the inputs
                // at k are read before the outputs at k are written.
                to_teme(a, pos + k, vel + k, r, v);
                from_teme(b, r, v, pos_out + k, vel_out + k);
            }
        }
        return ORV_TOOLS_OK;
    }));
}

void Orv_tools_geodetic(const int32_t* count, const double* pos, double* lat, double* lon,
                        double* height, int32_t* status)
{
    // The count is checked for NULL before it is read, and the arrays are required just for a
    // count above 0; a count of 0 succeeds with nothing written.
    if (count == nullptr || *count < 0 ||
        (*count > 0 && (pos == nullptr || lat == nullptr || lon == nullptr || height == nullptr))) {
        store_status(status, ORV_TOOLS_FAILED);
        return;
    }
    for (int32_t k = 0; k < *count; ++k) {
        Geodetic g;
        // Three doubles per point: point 2 is read from pos[6] to pos[8], and its results go into
        // element 2 of the output arrays.
        geodetic_from_itrf(pos + 3 * k, g);
        lat[k] = g.lat;
        lon[k] = g.lon;
        height[k] = g.height;
    }
    store_status(status, ORV_TOOLS_OK);
}

// The reverse of Orv_tools_geodetic, with the same checks and the same layout, so the output of
// one can be the input of the other.
void Orv_tools_geodetic_position(const int32_t* count, const double* lat, const double* lon,
                                 const double* height, double* pos, int32_t* status)
{
    if (count == nullptr || *count < 0 ||
        (*count > 0 && (pos == nullptr || lat == nullptr || lon == nullptr || height == nullptr))) {
        store_status(status, ORV_TOOLS_FAILED);
        return;
    }
    for (int32_t k = 0; k < *count; ++k) {
        Geodetic g;
        g.lat = lat[k];
        g.lon = lon[k];
        g.height = height[k];
        itrf_from_geodetic(g, pos + 3 * k);
    }
    store_status(status, ORV_TOOLS_OK);
}

void Orv_tools_look_angles(const double* observer, const int32_t* count, const double* pos,
                           const double* vel, double* az, double* el, double* range,
                           double* range_rate, int32_t* status)
{
    Observer o;
    // The observer is tested first, which also fills `o` for the loop. A NULL or refused observer
    // therefore fails the call even when the count is 0.
    if (!observer_of(observer, o) || count == nullptr || *count < 0 ||
        (*count > 0 && (pos == nullptr || vel == nullptr || az == nullptr || el == nullptr ||
                        range == nullptr || range_rate == nullptr))) {
        store_status(status, ORV_TOOLS_FAILED);
        return;
    }
    for (int32_t k = 0; k < *count; ++k) {
        // Position and velocity share one layout, three doubles per point, so the same offset
        // serves both; the four results are one double per point.
        const LookAngles a = look_angles(o, pos + 3 * k, vel + 3 * k);
        az[k] = a.az;
        el[k] = a.el;
        range[k] = a.range;
        range_rate[k] = a.range_rate;
    }
    store_status(status, ORV_TOOLS_OK);
}

int32_t Orv_tools_find_passes(const Orv_tools_library* library, const Orv_tools_sets* sets,
                              int64_t index, int32_t gravity_code, int32_t mode_code,
                              const Orv_tools_eop* eop, const double* observer,
                              double min_elevation, int64_t start_day, double start_second,
                              int64_t stop_day, double stop_second, int64_t capacity,
                              double* passes, int64_t* found, char* message,
                              size_t message_size)
{
    return guarded_message(message, message_size, [&](std::string& why) {
        // The order matters: the handle is tested before its list is read, and the sign of `index`
        // before the cast to an unsigned type.
        if (library == nullptr || sets == nullptr || index < 0 ||
            static_cast<uint64_t>(index) >= sets->list.sets.size() || found == nullptr ||
            capacity < 0 || (capacity > 0 && passes == nullptr)) {
            why = "a null handle or array, an index out of range or a negative capacity";
            return ORV_TOOLS_FAILED;
        }
        UtcInstant start, stop;
        // The start and stop are checked apart so that the message can name the one that is wrong,
        // with its values.
        if (!instant_of(start_day, start_second, start)) {
            why = "the window's start (day " + std::to_string(start_day) + ", second " +
                  std::to_string(start_second) + ") is not a date";
            return ORV_TOOLS_FAILED;
        }
        if (!instant_of(stop_day, stop_second, stop)) {
            why = "the window's stop (day " + std::to_string(stop_day) + ", second " +
                  std::to_string(stop_second) + ") is not a date";
            return ORV_TOOLS_FAILED;
        }
        std::vector<Pass> list;
        // A NULL `eop` is passed on as a null table. The set is handed over by reference from the
        // caller's handle and not changed.
        const int32_t result = search_passes(
            library->fn, sets->list.sets[static_cast<std::size_t>(index)], gravity_code,
            mode_code, eop != nullptr ? &eop->table : nullptr, observer, min_elevation, start,
            stop, list, why);
        // On a failure the caller's `passes` and *found keep what they held, so *found means
        // something just after ORV_TOOLS_OK.
        if (result != ORV_TOOLS_OK) return result;
        // At most `capacity` rows are written, but *found gets the full number: 12 passes with a
        // capacity of 10 give 10 rows and *found = 12. A caller can thus ask with capacity 0 first
        // and then make room.
        write_passes(list, static_cast<std::size_t>(capacity), passes);
        *found = static_cast<int64_t>(list.size());
        return ORV_TOOLS_OK;
    });
}

void Orv_tools_passes(const char* library_path, const double* elements,
                      const int32_t* gravity_code, const int32_t* mode_code,
                      const char* eop_path, const double* observer,
                      const double* min_elevation, const double* start, const double* stop,
                      const int32_t* capacity, int32_t* found, double* passes, int32_t* status,
                      char* message, const int32_t* message_size)
{
    guarded_by_address(status, message, message_size, [&](std::string& why) {
        // All NULL tests stand before the first read of a value, and `capacity` is tested before
        // *capacity. `passes` may be NULL when the capacity is 0.
        if (library_path == nullptr || elements == nullptr || gravity_code == nullptr ||
            mode_code == nullptr || eop_path == nullptr || min_elevation == nullptr ||
            start == nullptr || stop == nullptr || capacity == nullptr || *capacity < 0 ||
            found == nullptr || (*capacity > 0 && passes == nullptr)) {
            why = "a missing argument or a negative capacity";
            return ORV_TOOLS_FAILED;
        }
        UtcInstant from, to;
        // The comparison is written as !(x < limit) so that a NaN epoch, for which each comparison
        // is false, is refused too. It also keeps the cast below within the range of a 64-bit
        // integer.
        if (!instant_of(start[0], start[1], from) || !instant_of(stop[0], stop[1], to) ||
            !(std::fabs(elements[0]) < k_largest_day)) {
            why = "the window or the epoch is not a date";
            return ORV_TOOLS_FAILED;
        }
        // floor and not a plain cast, which would round towards zero: the fraction then lies from
        // 0 up to 1 for negative days as well. 100.25 gives day 100 and 0.25, and -0.25 gives day
        // -1 and 0.75.
        const std::int64_t epoch_day = static_cast<std::int64_t>(std::floor(elements[0]));
        // The nullptr is the sun limit: without one this is the plain pass search, with no
        // condition on visibility.
        return passes_by_address(library_path, elements, epoch_day,
                                 elements[0] - static_cast<double>(epoch_day), *gravity_code,
                                 *mode_code, eop_path, observer, *min_elevation, nullptr,
                                 from, to, *capacity, found, passes, why);
    });
}

}  // extern "C"
