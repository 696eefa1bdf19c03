// The C interface of conjunction screening (include/orv_tle_conjunctions.h)
// over screen_conjunctions.
#include "orv_tle_conjunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "c_api/c_api_support.h"
#include "c_api/tools_handles.h"
#include "screen/conjunctions.h"

// The start is kept beside the result because the events and stops hold their times as seconds
// after it. Turning them into day and second later, in the rows and stop functions, needs the same
// start the screening ran with.
struct Orv_tools_conjunctions {
    UtcInstant start;
    Screening screening;
};

namespace {

// The instant `offset` seconds after the start, into day and second; NaN
// for both when offset is NaN.
void instant_after(const UtcInstant& start, double offset, double& day, double& second)
{
    // NaN has no day to be carried into, so it is handled before normalised and handed on as NaN
    // in both fields.
    if (std::isnan(offset)) {
        day = second = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    // The sum may run past the end of the day, which normalised carries over: a start at second
    // 86000 and an offset of 1000 give 87000, that is second 600 of the next day.
    const UtcInstant t = normalised(start.day, start.second + offset);
    day = static_cast<double>(t.day);
    second = t.second;
}

// The first `count` events as rows of ORV_TOOLS_CONJUNCTION_FIELDS.
void write_rows(const UtcInstant& start, const std::vector<Conjunction>& events, std::size_t count,
                double* rows)
{
    // `rows` must have room for count * ORV_TOOLS_CONJUNCTION_FIELDS doubles, and `count` must not
    // exceed events.size(): neither is checked here.
    for (std::size_t k = 0; k < count; ++k) {
        const Conjunction& c = events[k];
        // A row is an array of doubles, so the indices are stored as doubles too; a double holds
        // whole numbers exactly up to 2^53.
        rows[ORV_TOOLS_CONJUNCTION_INDEX_1] = static_cast<double>(c.index_1);
        rows[ORV_TOOLS_CONJUNCTION_INDEX_2] = static_cast<double>(c.index_2);
        instant_after(start, c.tca, rows[ORV_TOOLS_CONJUNCTION_TCA_DAY],
                      rows[ORV_TOOLS_CONJUNCTION_TCA_SECOND]);
        rows[ORV_TOOLS_CONJUNCTION_RANGE] = c.range;
        rows[ORV_TOOLS_CONJUNCTION_SPEED] = c.relative_speed;
        instant_after(start, c.enter, rows[ORV_TOOLS_CONJUNCTION_ENTER_DAY],
                      rows[ORV_TOOLS_CONJUNCTION_ENTER_SECOND]);
        instant_after(start, c.exit, rows[ORV_TOOLS_CONJUNCTION_EXIT_DAY],
                      rows[ORV_TOOLS_CONJUNCTION_EXIT_SECOND]);
        rows[ORV_TOOLS_CONJUNCTION_AGE_1] = c.days_since_epoch_1;
        rows[ORV_TOOLS_CONJUNCTION_AGE_2] = c.days_since_epoch_2;
        // The closest approach is given twice: above as day and second, here as the plain offset
        // from the start, which avoids the rounding of a trip through the calendar day.
        rows[ORV_TOOLS_CONJUNCTION_TCA_OFFSET] = c.tca;
        rows += ORV_TOOLS_CONJUNCTION_FIELDS;
    }
}

// Orv_tools_screen and Orv_tools_screen_part: part `part` of `parts`.
int32_t screen_part(const Orv_tools_library* library, const Orv_tools_sets* sets,
                    const Orv_tools_sets* primaries, int32_t gravity_code, int32_t mode_code,
                    int64_t start_day, double start_second, double duration, double threshold,
                    int32_t part, int32_t parts, int32_t jobs,
                    Orv_tools_conjunctions** conjunctions, char* message, size_t message_size)
{
    // guarded_status is used rather than guarded_message because the text is dropped on success,
    // at the end of this function.
    std::string text;
    const int32_t status = guarded_status(text, [&](std::string& why) {
        // Cleared before the checks, so after a failure the caller holds NULL, which
        // Orv_tools_conjunctions_free accepts, and not a stale pointer.
        if (conjunctions != nullptr) *conjunctions = nullptr;
        // `primaries` is left out of this test on purpose: NULL is a legal value and reaches
        // screen_conjunctions as a null list.
        if (library == nullptr || sets == nullptr || conjunctions == nullptr) {
            why = "library, sets and conjunctions must not be NULL";
            return ORV_TOOLS_FAILED;
        }
        UtcInstant start;
        if (!instant_of(start_day, start_second, start)) {
            why = "the window's start is not a UTC instant";
            return ORV_TOOLS_FAILED;
        }
        if (jobs < 0) {
            why = "jobs must not be negative";
            return ORV_TOOLS_FAILED;
        }
        // Codes, duration, threshold and part numbers go on as they came; a refusal by
        // screen_conjunctions comes back as false with its reason in `why`.
        ScreeningRequest request;
        request.gravity_code = gravity_code;
        request.mode_code = mode_code;
        request.start = start;
        request.duration = duration;
        request.threshold = threshold;
        request.jobs = jobs;
        request.part = part;
        request.parts = parts;
        // The result is built in a handle of its own and given to the caller after the screening
        // has succeeded, so a half-filled one is never seen outside.
        Orv_tools_conjunctions* result = new Orv_tools_conjunctions;
        result->start = start;
        if (!screen_conjunctions(library->fn, sets->list.sets,
                                 primaries != nullptr ? &primaries->list.sets : nullptr, request,
                                 result->screening, why)) {
            delete result;
            return ORV_TOOLS_FAILED;
        }
        *conjunctions = result;
        return ORV_TOOLS_OK;
    });
    // On success an empty text is written, which puts a NUL in the first byte and so clears
    // whatever the caller's buffer held.
    put_message(message, message_size, status == ORV_TOOLS_OK ? std::string() : text);
    return status;
}

using ConjunctionsHandle =
    std::unique_ptr<Orv_tools_conjunctions, decltype(&Orv_tools_conjunctions_free)>;

}  // namespace

int32_t Orv_tools_screen(const Orv_tools_library* library, const Orv_tools_sets* sets,
                         const Orv_tools_sets* primaries, int32_t gravity_code,
                         int32_t mode_code, int64_t start_day, double start_second,
                         double duration, double threshold, int32_t jobs,
                         Orv_tools_conjunctions** conjunctions, char* message,
                         size_t message_size)
{
    // Part 0 of 1 is the whole screening, so both entry points share the same checks and the same
    // ownership rules.
    return screen_part(library, sets, primaries, gravity_code, mode_code, start_day,
                       start_second, duration, threshold, 0, 1, jobs, conjunctions, message,
                       message_size);
}

int32_t Orv_tools_screen_part(const Orv_tools_library* library, const Orv_tools_sets* sets,
                              const Orv_tools_sets* primaries, int32_t gravity_code,
                              int32_t mode_code, int64_t start_day, double start_second,
                              double duration, double threshold, int32_t part, int32_t parts,
                              int32_t jobs, Orv_tools_conjunctions** conjunctions,
                              char* message, size_t message_size)
{
    return screen_part(library, sets, primaries, gravity_code, mode_code, start_day,
                       start_second, duration, threshold, part, parts, jobs, conjunctions,
                       message, message_size);
}

// The caller owns the handle that a successful screening returns and ends it here once; NULL does
// nothing.
void Orv_tools_conjunctions_free(Orv_tools_conjunctions* conjunctions) { delete conjunctions; }

int64_t Orv_tools_conjunctions_count(const Orv_tools_conjunctions* conjunctions)
{
    return conjunctions == nullptr ? 0
                                   : static_cast<int64_t>(conjunctions->screening.events.size());
}

// Writes all events with no capacity argument: the caller sizes `rows` from
// Orv_tools_conjunctions_count times ORV_TOOLS_CONJUNCTION_FIELDS.
void Orv_tools_conjunctions_rows(const Orv_tools_conjunctions* conjunctions, double* rows)
{
    if (conjunctions == nullptr || rows == nullptr) return;
    write_rows(conjunctions->start, conjunctions->screening.events,
               conjunctions->screening.events.size(), rows);
}

int64_t Orv_tools_conjunctions_stop_count(const Orv_tools_conjunctions* conjunctions)
{
    return conjunctions == nullptr ? 0
                                   : static_cast<int64_t>(conjunctions->screening.stops.size());
}

int32_t Orv_tools_conjunctions_stop(const Orv_tools_conjunctions* conjunctions, int64_t k,
                                    int32_t* primary, int64_t* index, double* last_day,
                                    double* last_second, int32_t* point_status)
{
    // This also covers a NULL handle: its stop count is 0, so no k passes, and the handle is not
    // dereferenced below.
    if (k < 0 || k >= Orv_tools_conjunctions_stop_count(conjunctions)) return ORV_TOOLS_FAILED;
    const ScreeningStop& stop = conjunctions->screening.stops[static_cast<std::size_t>(k)];
    double day = 0.0, second = 0.0;
    // A stop whose last_state is NaN gives NaN for both day and second, and the call still returns
    // ORV_TOOLS_OK.
    instant_after(conjunctions->start, stop.last_state, day, second);
    if (primary != nullptr) *primary = stop.primary ? 1 : 0;
    if (index != nullptr) *index = static_cast<int64_t>(stop.index);
    if (last_day != nullptr) *last_day = day;
    if (last_second != nullptr) *last_second = second;
    if (point_status != nullptr) *point_status = stop.point_status;
    return ORV_TOOLS_OK;
}

// Does in one call what the handle forms do in steps: load the library, read the sets, screen them
// and copy the rows. The handles live for this call alone, and the status is written last.
void Orv_tools_conjunctions_file(const char* library_path, const char* path,
                                 const int32_t* gravity_code, const int32_t* mode_code,
                                 const double* start, const double* duration,
                                 const double* threshold, const int32_t* capacity, int32_t* found,
                                 double* rows, int32_t* status, char* message,
                                 const int32_t* message_size)
{
    std::string text;
    // Set outside the guard and before the checks, so an early refusal already reports no events.
    if (found != nullptr) *found = 0;
    const int32_t result = guarded_status(text, [&](std::string& why) {
        // `rows` may be NULL when the capacity is 0: such a call just counts the events. The test
        // of `capacity` comes before its use because || stops at the first true operand.
        if (library_path == nullptr || path == nullptr || gravity_code == nullptr ||
            mode_code == nullptr || start == nullptr || duration == nullptr ||
            threshold == nullptr || capacity == nullptr || found == nullptr ||
            (*capacity > 0 && rows == nullptr)) {
            why = "an argument is NULL";
            return ORV_TOOLS_FAILED;
        }
        if (*capacity < 0) {
            why = "capacity " + std::to_string(*capacity) + " is negative";
            return ORV_TOOLS_FAILED;
        }
        UtcInstant start_instant;
        if (!instant_of(start[0], start[1], start_instant)) {
            why = "the window's start is not a UTC instant";
            return ORV_TOOLS_FAILED;
        }
        const LibraryHandle library = library_at(library_path, why);
        if (!library) return ORV_TOOLS_FAILED;
        char failure[k_failure_size];
        Orv_tools_sets* read = nullptr;
        const int32_t read_status = Orv_tools_read_file(path, ORV_TOOLS_FORMAT_AUTO, 0, &read,
                                                        failure, sizeof failure);
        // Wrapped at once, before the status is looked at, so each return below frees the sets,
        // also when the read failed and `read` is still NULL.
        const SetsHandle sets(read, &Orv_tools_sets_free);
        // Only a plain failure ends the call. With any other status the sets that were read are
        // screened, and a status other than ORV_TOOLS_OK is reported at the end.
        if (read_status == ORV_TOOLS_FAILED) {
            why = failure;
            return ORV_TOOLS_FAILED;
        }
        // Made just to take the default number of jobs from it, as this form has no argument for
        // that.
        const ScreeningRequest defaults;
        Orv_tools_conjunctions* screened = nullptr;
        if (Orv_tools_screen(library.get(), sets.get(), nullptr, *gravity_code, *mode_code,
                             start_instant.day, start_instant.second, *duration, *threshold,
                             defaults.jobs, &screened, failure,
                             sizeof failure) != ORV_TOOLS_OK) {
            why = failure;
            return ORV_TOOLS_FAILED;
        }
        const ConjunctionsHandle conjunctions(screened, &Orv_tools_conjunctions_free);
        const int64_t n = Orv_tools_conjunctions_count(conjunctions.get());
        // *found is 32 bits wide, so a larger count is refused rather than cut by the cast.
        if (n > k_int32_max) {
            why = "more than 2147483647 events";
            return ORV_TOOLS_FAILED;
        }
        // Orv_tools_conjunctions_rows writes all n rows, which may be more than the caller has
        // room for, so they go into a local array first.
        std::vector<double> all(static_cast<std::size_t>(n) * ORV_TOOLS_CONJUNCTION_FIELDS);
        Orv_tools_conjunctions_rows(conjunctions.get(), all.data());
        // With 5 events and a capacity of 2, the first 2 rows are copied and *found is 5, which
        // tells the caller how much room a second call needs.
        const int64_t kept = std::min<int64_t>(n, *capacity);
        std::copy(all.begin(), all.begin() + kept * ORV_TOOLS_CONJUNCTION_FIELDS, rows);
        *found = static_cast<int32_t>(n);
        if (read_status == ORV_TOOLS_OK) return ORV_TOOLS_OK;
        // The rows and the count stand even so: ORV_TOOLS_REJECTED comes with valid results, and
        // the message is the first error of the read.
        why = Orv_tools_sets_error(sets.get(), 0);
        return ORV_TOOLS_REJECTED;
    });
    // Needed a second time because building the message above can throw after *found was set; the
    // guard then returns ORV_TOOLS_FAILED, which must not come with a count.
    if (result == ORV_TOOLS_FAILED && found != nullptr) *found = 0;
    put_message(message, message_size, result == ORV_TOOLS_OK ? std::string() : text);
    if (status != nullptr) *status = result;
}
