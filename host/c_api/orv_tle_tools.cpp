// The C interface of the host library (include/orv_tle_tools.h) over its
// C++ side. No exception leaves a function: a failure of the C++ side
// becomes ORV_TOOLS_FAILED with its reason.
#include "orv_tle_tools.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <memory>
#include <string>

#include "c_api/c_api_support.h"
#include "c_api/tools_handles.h"
#include "propagate/library_loader.h"
#include "propagate/propagate_sets.h"
#include "read/read_element_sets.h"
#include "time/utc_time.h"

namespace {

// Splits the caller's code into a detect flag and a format. The automatic code sets detect and
// still gives tle, so format has a defined value in either case. An unknown code returns false and
// leaves format as it was.
bool format_from_code(int32_t code, bool& detect, InputFormat& format)
{
    detect = code == ORV_TOOLS_FORMAT_AUTO;
    switch (code) {
    case ORV_TOOLS_FORMAT_AUTO:
    case ORV_TOOLS_FORMAT_TLE: format = InputFormat::tle; return true;
    case ORV_TOOLS_FORMAT_JSON: format = InputFormat::json; return true;
    case ORV_TOOLS_FORMAT_CSV: format = InputFormat::csv; return true;
    case ORV_TOOLS_FORMAT_XML: format = InputFormat::xml; return true;
    case ORV_TOOLS_FORMAT_KVN: format = InputFormat::kvn; return true;
    default: return false;
    }
}

// Reads `in` into new sets: the body of both read functions.
int32_t read_sets(InputSource& in, const std::string& source, int32_t format, int32_t strict,
                  Orv_tools_sets** sets, char* message, size_t message_size)
{
    bool detect = false;
    InputFormat form = InputFormat::tle;
    if (!format_from_code(format, detect, form)) {
        put_message(message, message_size, "input format code " + std::to_string(format) +
                                               " is not one of ORV_TOOLS_FORMAT_*");
        return ORV_TOOLS_FAILED;
    }
    // The sets are read into a fresh handle that the caller does not see until reading has
    // succeeded or been partly rejected. On failure it is deleted here and *sets keeps the null
    // that the public function stored.
    Orv_tools_sets* result = new Orv_tools_sets;
    std::string failure;
    const ReadStatus status =
        read_element_sets(in, source, detect, form, strict != 0, result->list, failure);
    if (status == ReadStatus::failed) {
        delete result;
        put_message(message, message_size, failure);
        return ORV_TOOLS_FAILED;
    }
    // The first reading error becomes the message even though a handle is returned. An empty
    // string replaces any old text when there was none. The full list stays in the handle for
    // Orv_tools_sets_error.
    put_message(message, message_size, result->list.errors.empty() ? "" : result->list.errors[0]);
    *sets = result;
    // ORV_TOOLS_REJECTED also comes with a handle, so the caller has to free the sets for this
    // status as well as for ORV_TOOLS_OK.
    return status == ReadStatus::ok ? ORV_TOOLS_OK : ORV_TOOLS_REJECTED;
}

// The index is tested for being negative before the cast, because -1 as uint64_t would be a huge
// number. Null handles give false too, so the accessors below need no test of their own.
bool in_range(const Orv_tools_sets* sets, int64_t index)
{
    return sets != nullptr && index >= 0 &&
           static_cast<uint64_t>(index) < sets->list.sets.size();
}

// body() -> status; it writes its own message, and what it throws becomes
// ORV_TOOLS_FAILED with the exception's message.
template <typename Body>
int32_t guarded(char* message, size_t message_size, Body body)
{
    // The body writes its reason straight into the caller's buffer, and failure is filled only
    // from an exception. Copying it only when it is not empty keeps the body's own message from
    // being overwritten.
    std::string failure;
    const int32_t status = guarded_status(failure, [&](std::string&) { return body(); });
    if (!failure.empty()) put_message(message, message_size, failure);
    return status;
}

// The common end of both propagate functions, which differ only in the TimeList they fill. It
// checks what they share, then runs propagate_sets under guarded.
int32_t propagate(const Orv_tools_library* library, const Orv_tools_sets* sets,
                  int32_t gravity_code, int32_t mode_code, const TimeList& times, int32_t jobs,
                  double* pos, double* vel, double* elements, int32_t* point_status,
                  char* message, size_t message_size)
{
    std::string why;
    // The order of the chain matters: the handles are tested first because a later test reads
    // sets->list. Output arrays may be null if there is nothing to compute. elements is not tested
    // here and is passed on as it came.
    if (library == nullptr || sets == nullptr) why = "a NULL library or sets handle";
    else if (times.count < 0) why = "count " + std::to_string(times.count) + " is negative";
    else if (jobs < 0) why = "jobs " + std::to_string(jobs) + " is negative";
    else if (times.count > 0 && !sets->list.sets.empty() &&
             (pos == nullptr || vel == nullptr || point_status == nullptr))
        why = "pos, vel or point_status is NULL";
    if (!why.empty()) {
        put_message(message, message_size, why);
        return ORV_TOOLS_FAILED;
    }
    return guarded(message, message_size, [&]() -> int32_t {
        std::string error;
        if (!propagate_sets(library->fn, sets->list.sets, gravity_code, mode_code, times, jobs,
                            pos, vel, elements, point_status, error)) {
            put_message(message, message_size, error);
            return ORV_TOOLS_FAILED;
        }
        // Clears the buffer on success, so text from an earlier call is not taken for a reason.
        put_message(message, message_size, "");
        return ORV_TOOLS_OK;
    });
}

}  // namespace

extern "C" {

int32_t Orv_tools_read_file(const char* path, int32_t format, int32_t strict,
                            Orv_tools_sets** sets, char* message, size_t message_size)
{
    if (sets == nullptr || path == nullptr) {
        put_message(message, message_size, "no file or no place for the sets");
        return ORV_TOOLS_FAILED;
    }
    *sets = nullptr;
    // Binary mode gives the reader the bytes as they are stored, without line end translation.
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        put_message(message, message_size, std::string(path) + ": " + std::strerror(errno));
        return ORV_TOOLS_FAILED;
    }
    const int32_t status = guarded(message, message_size, [&] {
        // InputError is caught inside guarded because its message needs the path, which guarded
        // does not know. Other exceptions pass through to guarded.
        try {
            InputSource in(f);
            return read_sets(in, path, format, strict, sets, message, message_size);
        } catch (const InputError& e) {
            put_message(message, message_size, e.message(path));
            return ORV_TOOLS_FAILED;
        }
    });
    // guarded has already turned exceptions into a status, so this line is reached after a failed
    // read as well as a good one, and the file is closed once.
    std::fclose(f);
    return status;
}

int32_t Orv_tools_read_text(const char* text, size_t length, const char* source,
                            int32_t format, int32_t strict, Orv_tools_sets** sets,
                            char* message, size_t message_size)
{
    // Empty input may come as a null pointer with length 0; that is left to the reader to judge
    // and is not an argument error.
    if (sets == nullptr || (text == nullptr && length > 0)) {
        put_message(message, message_size, "no text or no place for the sets");
        return ORV_TOOLS_FAILED;
    }
    *sets = nullptr;
    // The source name only labels messages here; no file is opened for it.
    const std::string name = source != nullptr ? source : "<text>";
    // The length is compared with the limit before the text is copied, so oversized input costs no
    // allocation of its size. The InputError is built for its wording and not thrown. A length
    // equal to the limit is accepted.
    if (length > k_max_input_bytes) {
        put_message(message, message_size,
                    InputError(std::to_string(length) + " bytes, larger than the limit of " +
                               std::to_string(k_max_input_bytes) + " bytes")
                        .message(name));
        return ORV_TOOLS_FAILED;
    }
    return guarded(message, message_size, [&] {
        try {
            // Built from pointer and length, so the text needs no terminator and may contain null
            // bytes. Null is replaced by a literal because std::string must not be given a null
            // pointer here.
            InputSource in(std::string(text != nullptr ? text : "", length));
            return read_sets(in, name, format, strict, sets, message, message_size);
        } catch (const InputError& e) {
            put_message(message, message_size, e.message(name));
            return ORV_TOOLS_FAILED;
        }
    });
}

// Null is allowed. Strings obtained from this handle through the name, designator and error
// functions point into it and end with it.
void Orv_tools_sets_free(Orv_tools_sets* sets) { delete sets; }

int64_t Orv_tools_sets_count(const Orv_tools_sets* sets)
{
    return sets != nullptr ? static_cast<int64_t>(sets->list.sets.size()) : 0;
}

// Each output is optional and is skipped when null. Any that is given needs room for
// Orv_tools_sets_count entries, since the loop writes one per set, in the order of the handle, and
// has no length to check against.
void Orv_tools_sets_elements(const Orv_tools_sets* sets, double* epoch, double* ecc,
                             double* incl, double* argp, double* raan, double* mean_anomaly,
                             double* mean_motion, double* bstar)
{
    if (sets == nullptr) return;
    std::size_t k = 0;
    for (const ElementSet& s : sets->list.sets) {
        if (epoch != nullptr) epoch[k] = s.epoch;
        if (ecc != nullptr) ecc[k] = s.ecc;
        if (incl != nullptr) incl[k] = s.incl;
        if (argp != nullptr) argp[k] = s.argp;
        if (raan != nullptr) raan[k] = s.raan;
        if (mean_anomaly != nullptr) mean_anomaly[k] = s.mean_anomaly;
        if (mean_motion != nullptr) mean_motion[k] = s.mean_motion;
        if (bstar != nullptr) bstar[k] = s.bstar;
        ++k;
    }
}

// Uses the same order as Orv_tools_sets_elements, so entry k in both describes the same set. Day
// and fraction can be requested separately.
void Orv_tools_sets_epochs(const Orv_tools_sets* sets, int64_t* day, double* fraction)
{
    if (sets == nullptr) return;
    std::size_t k = 0;
    for (const ElementSet& s : sets->list.sets) {
        if (day != nullptr) day[k] = s.epoch_day;
        if (fraction != nullptr) fraction[k] = s.epoch_fraction;
        ++k;
    }
}

void Orv_tools_sets_catalogs(const Orv_tools_sets* sets, int64_t* catalog)
{
    if (sets == nullptr || catalog == nullptr) return;
    std::size_t k = 0;
    for (const ElementSet& s : sets->list.sets) catalog[k++] = s.catalog_number;
}

// The pointer is borrowed from the handle and must not be freed by the caller. A bad index or null
// handle gives an empty string and not null, so the result can be printed directly; it looks the
// same as a set with an empty name.
const char* Orv_tools_sets_name(const Orv_tools_sets* sets, int64_t index)
{
    return in_range(sets, index) ? sets->list.sets[static_cast<std::size_t>(index)].name.c_str()
                                 : "";
}

const char* Orv_tools_sets_designator(const Orv_tools_sets* sets, int64_t index)
{
    return in_range(sets, index)
               ? sets->list.sets[static_cast<std::size_t>(index)].designator.c_str()
               : "";
}

int64_t Orv_tools_sets_line(const Orv_tools_sets* sets, int64_t index)
{
    return in_range(sets, index) ? sets->list.sets[static_cast<std::size_t>(index)].first_line
                                 : 0;
}

int64_t Orv_tools_sets_error_count(const Orv_tools_sets* sets)
{
    return sets != nullptr ? static_cast<int64_t>(sets->list.errors.size()) : 0;
}

// k counts errors and not sets, so it has its own bound and does not go through in_range. Valid
// values run from 0 to Orv_tools_sets_error_count minus 1.
const char* Orv_tools_sets_error(const Orv_tools_sets* sets, int64_t k)
{
    if (sets == nullptr || k < 0 || static_cast<uint64_t>(k) >= sets->list.errors.size())
        return "";
    return sets->list.errors[static_cast<std::size_t>(k)].c_str();
}

// Copies the chosen sets into a new handle in the order of index, repeats included: {2, 0, 2}
// gives three sets, the first and last equal. The source's error list is not copied. A count of 0
// gives an empty handle, not null.
int32_t Orv_tools_sets_select(const Orv_tools_sets* sets, const int64_t* index, int64_t count,
                              Orv_tools_sets** selected)
{
    if (selected == nullptr) return ORV_TOOLS_FAILED;
    *selected = nullptr;
    if (sets == nullptr || count < 0 || (count > 0 && index == nullptr)) return ORV_TOOLS_FAILED;
    // All indices are checked before anything is allocated, so one bad index fails the call and
    // leaves *selected null.
    for (int64_t k = 0; k < count; ++k)
        if (!in_range(sets, index[k])) return ORV_TOOLS_FAILED;
    return guarded(nullptr, 0, [&] {
        // The unique_ptr frees the new handle if a copy throws. release passes it to the caller
        // only once it is complete.
        std::unique_ptr<Orv_tools_sets> result(new Orv_tools_sets);
        result->list.sets.reserve(static_cast<std::size_t>(count));
        for (int64_t k = 0; k < count; ++k)
            result->list.sets.push_back(sets->list.sets[static_cast<std::size_t>(index[k])]);
        *selected = result.release();
        return ORV_TOOLS_OK;
    });
}

// Concatenates copies of the sets in the order of parts, leaving the parts unchanged and still
// owned by the caller. The same handle may appear twice and its sets are then repeated. Error
// lists are not carried over.
int32_t Orv_tools_sets_join(const Orv_tools_sets* const* parts, int64_t count,
                            Orv_tools_sets** joined)
{
    if (joined == nullptr) return ORV_TOOLS_FAILED;
    *joined = nullptr;
    if (count < 0 || (count > 0 && parts == nullptr)) return ORV_TOOLS_FAILED;
    for (int64_t k = 0; k < count; ++k)
        if (parts[k] == nullptr) return ORV_TOOLS_FAILED;
    return guarded(nullptr, 0, [&] {
        std::unique_ptr<Orv_tools_sets> result(new Orv_tools_sets);
        std::size_t total = 0;
        // Summing first allows a single reservation: parts of 2 and 3 sets reserve 5, and the
        // inserts below need not reallocate.
        for (int64_t k = 0; k < count; ++k) total += parts[k]->list.sets.size();
        result->list.sets.reserve(total);
        for (int64_t k = 0; k < count; ++k) {
            const auto& sets = parts[k]->list.sets;
            result->list.sets.insert(result->list.sets.end(), sets.begin(), sets.end());
        }
        *joined = result.release();
        return ORV_TOOLS_OK;
    });
}

int32_t Orv_tools_load(const char* path, Orv_tools_library** library, char* message,
                       size_t message_size)
{
    if (library == nullptr) {
        put_message(message, message_size, "no place for the library handle");
        return ORV_TOOLS_FAILED;
    }
    *library = nullptr;
    return guarded(message, message_size, [&] {
        Orv_tools_library* result = new Orv_tools_library;
        std::string error;
        // A null path reaches the loader as an empty string. The loader fills fn and path directly
        // in the new handle, which is deleted if loading fails, so *library then remains null.
        if (!load_orv_library(path != nullptr ? path : "", result->fn, result->path, error)) {
            delete result;
            put_message(message, message_size, error);
            return ORV_TOOLS_FAILED;
        }
        put_message(message, message_size, "");
        *library = result;
        return ORV_TOOLS_OK;
    });
}

// No propagate call may still be running with this handle, because it works through library->fn.
void Orv_tools_library_free(Orv_tools_library* library) { delete library; }

// The string belongs to the handle and is valid until Orv_tools_library_free. A null handle gives
// an empty string.
const char* Orv_tools_library_path(const Orv_tools_library* library)
{
    return library != nullptr ? library->path.c_str() : "";
}

int32_t Orv_tools_propagate_minutes(const Orv_tools_library* library, const Orv_tools_sets* sets,
                                    int32_t gravity_code, int32_t mode_code,
                                    const double* minutes, int64_t count, int32_t jobs,
                                    double* pos, double* vel, double* elements,
                                    int32_t* point_status, char* message, size_t message_size)
{
    // Only the null array is refused here. A negative count passes this test and is refused by
    // propagate.
    if (count > 0 && minutes == nullptr) {
        put_message(message, message_size,
                    "minutes is NULL with count " + std::to_string(count));
        return ORV_TOOLS_FAILED;
    }
    TimeList times;
    times.minutes = minutes;
    times.count = count;
    return propagate(library, sets, gravity_code, mode_code, times, jobs, pos, vel, elements,
                     point_status, message, message_size);
}

int32_t Orv_tools_propagate_utc(const Orv_tools_library* library, const Orv_tools_sets* sets,
                                int32_t gravity_code, int32_t mode_code, const int64_t* utc_day,
                                const double* utc_second, int64_t count, int32_t jobs,
                                double* pos, double* vel, double* elements,
                                int32_t* point_status, char* message, size_t message_size)
{
    std::string why;
    if (count > 0 && (utc_day == nullptr || utc_second == nullptr))
        why = "utc_day or utc_second is NULL with count " + std::to_string(count);
    // The loop stops at the first bad day, whose index goes into the message. Testing why in the
    // condition also keeps the loop from reading the arrays when they were just found to be null.
    for (int64_t t = 0; why.empty() && t < count; ++t)
        if (!day_in_range(utc_day[t])) why = day_out_of_range("utc_day", t, utc_day[t]);
    if (!why.empty()) {
        put_message(message, message_size, why);
        return ORV_TOOLS_FAILED;
    }
    TimeList times;
    // Marks the list as UTC instants held in day and second; the minutes variant leaves this flag
    // at its default.
    times.utc = true;
    times.day = utc_day;
    times.second = utc_second;
    times.count = count;
    return propagate(library, sets, gravity_code, mode_code, times, jobs, pos, vel, elements,
                     point_status, message, message_size);
}

int32_t Orv_tools_seconds_since_epoch(const Orv_tools_sets* sets, int64_t index,
                                      const int64_t* utc_day, const double* utc_second,
                                      int64_t count, double* seconds)
{
    if (!in_range(sets, index) || count < 0 ||
        (count > 0 && (utc_day == nullptr || utc_second == nullptr || seconds == nullptr)))
        return ORV_TOOLS_FAILED;
    // All days are checked in a pass of their own before the first result is stored, so a bad day
    // leaves seconds untouched. The loop that follows can then convert without a failure path.
    for (int64_t t = 0; t < count; ++t)
        if (!day_in_range(utc_day[t])) return ORV_TOOLS_FAILED;
    const ElementSet& set = sets->list.sets[static_cast<std::size_t>(index)];
    for (int64_t t = 0; t < count; ++t)
        seconds[t] = seconds_since_epoch(set, utc_day[t], utc_second[t]);
    return ORV_TOOLS_OK;
}

const char* Orv_tools_status_text(int32_t point_status)
{
    return point_status_text(point_status);
}

int32_t Orv_tools_parse_utc(const char* text, int64_t* day, double* second)
{
    if (text == nullptr || day == nullptr || second == nullptr) return ORV_TOOLS_FAILED;
    // The text is parsed into a local value and copied out only on success, so day and second are
    // never half written. No message is available, so an exception also shows only as
    // ORV_TOOLS_FAILED.
    return guarded(nullptr, 0, [&] {
        UtcInstant t;
        if (!parse_iso_datetime(text, t)) return ORV_TOOLS_FAILED;
        *day = t.day;
        *second = t.second;
        return ORV_TOOLS_OK;
    });
}

int32_t Orv_tools_parse_duration(const char* text, double* seconds)
{
    if (text == nullptr || seconds == nullptr) return ORV_TOOLS_FAILED;
    return guarded(nullptr, 0, [&] {
        // Parsed into a local first, for the same reason as in Orv_tools_parse_utc: a failed parse
        // leaves the caller's value as it was.
        double s = 0.0;
        if (!parse_iso_duration(text, s)) return ORV_TOOLS_FAILED;
        *seconds = s;
        return ORV_TOOLS_OK;
    });
}

int32_t Orv_tools_format_utc(int64_t day, double second, char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0) return ORV_TOOLS_FAILED;
    // From here on each failure leaves an empty string in the buffer, so a caller that ignores the
    // status prints nothing instead of stale bytes.
    buffer[0] = '\0';
    UtcInstant t;
    char text[ORV_TOOLS_UTC_SIZE];
    if (!instant_of(day, second, t) || !format_utc(t, text)) return ORV_TOOLS_FAILED;
    // The buffer must hold the full ORV_TOOLS_UTC_SIZE, because the copy below always moves that
    // many bytes. A smaller one is refused, never filled with a shortened date.
    if (size < ORV_TOOLS_UTC_SIZE) return ORV_TOOLS_FAILED;
    std::memcpy(buffer, text, ORV_TOOLS_UTC_SIZE);
    return ORV_TOOLS_OK;
}

}  // extern "C"
