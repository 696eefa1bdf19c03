// The by-address forms of the host library, every argument a pointer to
// int32, double or char, for hosts that can pass nothing else: reading
// (Orv_tools_read_file and the accessors of its sets in one call, the
// epochs as read), the propagation of a catalogue given by its numbers and
// the age of such a catalogue in a window (include/orv_tle_tools.h,
// "By-address forms"), UTC date-times a line each, and the pass search of
// one set given by its numbers (include/orv_tle_geometry.h, and the visible
// passes of include/orv_tle_sun.h). Being the handle forms called in one go,
// they give the same values and the same messages.
#include "orv_tle_geometry.h"
#include "orv_tle_sun.h"
#include "orv_tle_tools.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "c_api/c_api_support.h"
#include "c_api/tools_handles.h"
#include "propagate/stale_sets.h"
#include "time/time_grid.h"
#include "time/utc_time.h"

namespace {

// How far the sum of an epoch's day and fraction may lie from the epoch:
// more than the rounding of that sum for any date the library reads.
constexpr double k_epoch_split_tolerance = 1e-9;  // day

// Every message of the rejected records, one a line.
std::string messages_of(const Orv_tools_sets* sets)
{
    // The line feed goes between messages and not after the last: two messages "a" and "b" give
    // "a\nb", three characters. No messages give an empty text.
    std::string text;
    const int64_t n = Orv_tools_sets_error_count(sets);
    for (int64_t k = 0; k < n; ++k) {
        if (k > 0) text += '\n';
        text += Orv_tools_sets_error(sets, k);
    }
    return text;
}

// The names of every set, one a line; a line break within a name becomes
// a space so that the lines stay one per set.
std::string names_of(const Orv_tools_sets* sets)
{
    // Line k belongs to set k, so a set without a name still takes its place as an empty line. No
    // sets and one unnamed set both give an empty text; only the count of sets tells them apart.
    std::string text;
    const int64_t n = Orv_tools_sets_count(sets);
    for (int64_t k = 0; k < n; ++k) {
        if (k > 0) text += '\n';
        // Characters are replaced one for one, so a carriage return and line feed within a name
        // become two spaces and the length of the name is kept.
        for (const char* c = Orv_tools_sets_name(sets, k); *c != '\0'; ++c)
            text += (*c == '\n' || *c == '\r') ? ' ' : *c;
    }
    return text;
}

// One read of `path`: the sets, the status of Orv_tools_read_file, and in
// `messages` every message of the rejected records or why nothing was read.
int32_t read_once(const char* path, const int32_t* format, const int32_t* strict,
                  SetsHandle& sets, std::string& messages)
{
    // The pointers are tested here, before format and strict are dereferenced, so the reading
    // entry points pass theirs on unchecked.
    if (path == nullptr || format == nullptr || strict == nullptr) {
        messages = "no file name, format or strict flag";
        return ORV_TOOLS_FAILED;
    }
    Orv_tools_sets* read = nullptr;
    char failure[k_failure_size];
    const int32_t status = Orv_tools_read_file(path, *format, *strict, &read, failure,
                                               sizeof failure);
    // The handle takes over whatever was returned before the status is looked at, so each return
    // below leaves the sets owned by the caller's handle.
    sets.reset(read);
    if (status == ORV_TOOLS_FAILED) {
        messages = failure;
        return status;
    }
    // From here on the read has given sets, perhaps with some records rejected. Their messages
    // travel with a status that is not a failure, and callers pass both on.
    messages = messages_of(read);
    const int64_t count = Orv_tools_sets_count(read);
    // The size test is >= because callers report the size plus one for the terminating zero, and
    // that sum must fit in 32 bits as well. The count has no such extra and may equal the limit.
    if (count > k_int32_max || messages.size() >= k_int32_max) {
        messages = std::string(path) + ": more element sets or messages than 32-bit counts hold";
        return ORV_TOOLS_FAILED;
    }
    return status;
}

// True when the whole day `day` and the fraction `fraction` in [0, 1) make
// up `epoch`, to within the rounding of their sum.
bool is_epoch_split(double epoch, double day, double fraction)
{
    // Epoch 28113.25 splits into 28113 and 0.25; 28112 and 1.25 have the same sum but are refused,
    // as the fraction must stay below 1. Before day 0 the split goes downwards: -0.25 is day -1
    // and fraction 0.75. A NaN in any of the three fails one of the comparisons, so it is refused
    // too. A true result also means that the day converts to an integer without loss.
    return std::fabs(day) < k_largest_day && std::floor(day) == day && fraction >= 0.0 &&
           fraction < 1.0 && std::fabs(day + fraction - epoch) <= k_epoch_split_tolerance;
}

// The sets of `count` columns of eight elements and two halves of their
// epochs; false, with the set named in `why`, for a split that is not its
// epoch's.
bool sets_of_split_epoch(int64_t count, const double* elements, const double* epoch_split,
                         Orv_tools_sets& sets, std::string& why)
{
    // Sets are appended to `sets`, which callers pass in empty. On false it holds the sets before
    // the faulty one, and callers drop it.
    sets.list.sets.reserve(static_cast<size_t>(count));
    for (int64_t s = 0; s < count; ++s) {
        // Set s has its eight elements at 8 * s, the epoch first, and its day and fraction at 2 *
        // s and 2 * s + 1. The index is 64-bit, so 8 * s does not overflow for any 32-bit count.
        const double* e = elements + 8 * s;
        const double day = epoch_split[2 * s], fraction = epoch_split[2 * s + 1];
        // Written as a negated "less than" so that a NaN epoch is refused; a plain >= would let it
        // through. Messages number the sets from 1.
        if (!(std::fabs(e[0]) < k_largest_day) || !is_epoch_split(e[0], day, fraction)) {
            why = "element set " + std::to_string(s + 1) +
                  ": the epoch's day and fraction do not make up its epoch";
            return false;
        }
        // The day and fraction go on as the host gave them. Recomputing them from e[0] would lose
        // the digits that a single double has no room for beside the day.
        sets.list.sets.push_back(element_set_of(e, static_cast<int64_t>(day), fraction));
    }
    return true;
}

// Orv_tools_passes_split_epoch and Orv_tools_visible_passes_split_epoch:
// their arguments checked, the set of `elements` with its epoch split
// searched by passes_by_address (visible passes when `sun_limit` is not
// NULL).
void split_epoch_passes(const double* sun_limit, const char* library_path,
                        const double* elements, const double* epoch_split,
                        const int32_t* gravity_code, const int32_t* mode_code,
                        const char* eop_path, const double* observer,
                        const double* min_elevation, const double* start, const double* stop,
                        const int32_t* capacity, int32_t* found, double* passes,
                        int32_t* status, char* message, const int32_t* message_size)
{
    // The lambda returns the status and leaves its reason in `why`. Each pointer it dereferences
    // is tested first, and the order of the tests matters: *capacity is read only once capacity is
    // known not to be null.
    guarded_by_address(status, message, message_size, [&](std::string& why) {
        if (library_path == nullptr || elements == nullptr || epoch_split == nullptr ||
            gravity_code == nullptr || mode_code == nullptr || eop_path == nullptr ||
            min_elevation == nullptr || start == nullptr || stop == nullptr ||
            capacity == nullptr || *capacity < 0 || found == nullptr ||
            (*capacity > 0 && passes == nullptr)) {
            // Passes may be null when the capacity is 0, for a host that wants only the number
            // found.
            why = "a missing argument or a negative capacity";
            return ORV_TOOLS_FAILED;
        }
        const double day = epoch_split[0], fraction = epoch_split[1];
        UtcInstant from, to;
        // Start and stop are pairs of day and second. The bounds on the epoch and its day are
        // tested here, although is_epoch_split tests the day again, so that a value that is no
        // date gets this message and not the one about the split.
        if (!instant_of(start[0], start[1], from) || !instant_of(stop[0], stop[1], to) ||
            !(std::fabs(elements[0]) < k_largest_day) || !(std::fabs(day) < k_largest_day)) {
            why = "the window or the epoch is not a date";
            return ORV_TOOLS_FAILED;
        }
        if (!is_epoch_split(elements[0], day, fraction)) {
            why = "the epoch's day and fraction do not make up its epoch";
            return ORV_TOOLS_FAILED;
        }
        // The cast is exact and in range only because is_epoch_split has accepted the day;
        // converting a NaN or a huge double to int64_t would be undefined.
        return passes_by_address(library_path, elements, static_cast<int64_t>(day), fraction,
                                 *gravity_code, *mode_code, eop_path, observer, *min_elevation,
                                 sun_limit, from, to, *capacity, found, passes, why);
    });
}

}  // namespace

// Opens the library, reads the Earth orientation table if one is named, and searches a catalogue
// of one set. The day and fraction are taken as already checked. On failure `why` holds the reason
// and *found is left as it was.
int32_t passes_by_address(const char* library_path, const double* elements, int64_t epoch_day,
                          double epoch_fraction, int32_t gravity_code, int32_t mode_code,
                          const char* eop_path, const double* observer, double min_elevation,
                          const double* sun_limit, const UtcInstant& start,
                          const UtcInstant& stop, int32_t capacity, int32_t* found,
                          double* passes, std::string& why)
{
    // Held by a handle, so every return below releases it. When it is empty, library_at has been
    // given `why` to fill.
    const LibraryHandle library = library_at(library_path, why);
    if (!library) return ORV_TOOLS_FAILED;
    char failure[k_failure_size];
    Orv_tools_eop* table = nullptr;
    // An empty path means no table: the read is skipped and the search gets a null table. The path
    // itself must not be null, since its first character is read here.
    if (*eop_path != '\0' &&
        Orv_tools_eop_read_file(eop_path, &table, failure, sizeof failure) != ORV_TOOLS_OK) {
        why = failure;
        return ORV_TOOLS_FAILED;
    }
    const EopHandle eop(table, &Orv_tools_eop_free);
    // The search takes a catalogue and an index, so the one set is wrapped in a list and searched
    // as index 0. The list is local and must outlive the call below.
    Orv_tools_sets one;
    one.list.sets.push_back(element_set_of(elements, epoch_day, epoch_fraction));
    int64_t total = 0;
    // The two searches differ only in the sun limit; the window, the capacity and the rows are
    // passed alike. A null sun_limit picks the plain search, so a caller that requires visible
    // passes has to test the pointer before it gets here.
    const int32_t searched =
        sun_limit != nullptr
            ? Orv_tools_find_visible_passes(library.get(), &one, 0, gravity_code, mode_code,
                                            eop.get(), observer, min_elevation, *sun_limit,
                                            start.day, start.second, stop.day, stop.second,
                                            capacity, passes, &total, failure, sizeof failure)
            : Orv_tools_find_passes(library.get(), &one, 0, gravity_code, mode_code, eop.get(),
                                    observer, min_elevation, start.day, start.second, stop.day,
                                    stop.second, capacity, passes, &total, failure,
                                    sizeof failure);
    if (searched != ORV_TOOLS_OK) {
        why = failure;
        return ORV_TOOLS_FAILED;
    }
    // The search counts in 64 bits and the host receives 32, so a larger total is refused instead
    // of being cut down. *found is set only after this test.
    if (total > k_int32_max) {
        why = "more passes than a 32-bit count holds";
        return ORV_TOOLS_FAILED;
    }
    *found = static_cast<int32_t>(total);
    return ORV_TOOLS_OK;
}

extern "C" {

// Gives the sizes a host needs to allocate before Orv_tools_read_arrays or Orv_tools_read_epochs.
// Nothing is kept between the calls: each reads the file anew.
void Orv_tools_read_count(const char* path, const int32_t* format, const int32_t* strict,
                          int32_t* count, int32_t* error_count, int32_t* names_size,
                          int32_t* messages_size, int32_t* status, char* message,
                          const int32_t* message_size)
{
    guarded_by_address(status, message, message_size, [&](std::string& messages) {
        if (count == nullptr || error_count == nullptr || names_size == nullptr ||
            messages_size == nullptr) {
            messages = "no place for the counts";
            return ORV_TOOLS_FAILED;
        }
        *count = *error_count = *names_size = *messages_size = 0;
        // Starts empty with the function that frees the sets, so that every way out of the lambda,
        // an exception included, releases what read_once puts in it.
        SetsHandle sets(nullptr, &Orv_tools_sets_free);
        const int32_t result = read_once(path, format, strict, sets, messages);
        if (result == ORV_TOOLS_FAILED) return result;
        // The text is built in full just to be measured, by the same function that
        // Orv_tools_read_arrays uses, so the two sizes agree as long as the file does not change.
        // Both sizes include the terminating zero: names "A" and "BC" make "A\nBC", four
        // characters, and *names_size is 5. With no sets it is 1.
        const std::string names = names_of(sets.get());
        if (names.size() >= k_int32_max) {
            messages = std::string(path) + ": names longer than 32-bit sizes hold";
            return ORV_TOOLS_FAILED;
        }
        *count = static_cast<int32_t>(Orv_tools_sets_count(sets.get()));
        *error_count = static_cast<int32_t>(Orv_tools_sets_error_count(sets.get()));
        *names_size = static_cast<int32_t>(names.size() + 1);
        *messages_size = static_cast<int32_t>(messages.size() + 1);
        return result;
    });
}

void Orv_tools_read_arrays(const char* path, const int32_t* format, const int32_t* strict,
                           const int32_t* capacity, int32_t* count, double* epoch, double* ecc,
                           double* incl, double* argp, double* raan, double* mean_anomaly,
                           double* mean_motion, double* bstar, double* catalog, char* names,
                           const int32_t* names_size, int32_t* status, char* message,
                           const int32_t* message_size)
{
    // All tests come before the first write to an array, and *count becomes n last. A refused call
    // therefore leaves the arrays untouched and, once the count pointer is accepted, a count of 0.
    guarded_by_address(status, message, message_size, [&](std::string& messages) {
        if (capacity == nullptr || count == nullptr || names_size == nullptr) {
            messages = "no capacity, count or names size";
            return ORV_TOOLS_FAILED;
        }
        *count = 0;
        SetsHandle sets(nullptr, &Orv_tools_sets_free);
        const int32_t result = read_once(path, format, strict, sets, messages);
        if (result == ORV_TOOLS_FAILED) return result;
        const int64_t n = Orv_tools_sets_count(sets.get());
        const std::string text = names_of(sets.get());
        // The file may have grown since it was counted, so the room is tested against this read.
        // The >= keeps a byte for the terminating zero: text of four characters needs a names_size
        // of at least 5. The message gives both needs, so that a host can allocate again.
        if (n > *capacity || static_cast<int64_t>(text.size()) >= *names_size) {
            messages = std::string(path) + ": " + std::to_string(n) + " element sets with " +
                       std::to_string(text.size() + 1) + " bytes of names, room for " +
                       std::to_string(*capacity) + " and " + std::to_string(*names_size);
            return ORV_TOOLS_FAILED;
        }
        // With no sets the element arrays may be null, as nothing is written to them.
        if (n > 0 && (epoch == nullptr || ecc == nullptr || incl == nullptr || argp == nullptr ||
                      raan == nullptr || mean_anomaly == nullptr || mean_motion == nullptr ||
                      bstar == nullptr || catalog == nullptr)) {
            messages = "no place for the elements";
            return ORV_TOOLS_FAILED;
        }
        // Needed even with no sets, because the terminating zero is written in any case.
        if (names == nullptr) {
            messages = "no place for the names";
            return ORV_TOOLS_FAILED;
        }
        Orv_tools_sets_elements(sets.get(), epoch, ecc, incl, argp, raan, mean_anomaly,
                                mean_motion, bstar);
        // Catalogue numbers are read as 64-bit integers and handed over as doubles, which
        // by-address hosts can take. A double holds each integer up to 2^53 exactly.
        std::vector<int64_t> numbers(static_cast<size_t>(n));
        Orv_tools_sets_catalogs(sets.get(), numbers.data());
        for (int64_t k = 0; k < n; ++k) catalog[k] = static_cast<double>(numbers[k]);
        // The text is joined from zero-terminated names, so it has no zero inside and the one
        // copied at its end is the first a host meets.
        std::memcpy(names, text.c_str(), text.size() + 1);
        *count = static_cast<int32_t>(n);
        return result;
    });
}

// Gives each epoch as a whole day and a fraction, the form in which the split-epoch calls take it.
// Rows follow the order of the sets, as in Orv_tools_read_arrays, so the results of both calls can
// be used side by side.
void Orv_tools_read_epochs(const char* path, const int32_t* format, const int32_t* strict,
                           const int32_t* capacity, int32_t* count, double* epoch_day,
                           double* epoch_fraction, int32_t* status, char* message,
                           const int32_t* message_size)
{
    guarded_by_address(status, message, message_size, [&](std::string& messages) {
        if (capacity == nullptr || count == nullptr) {
            messages = "no capacity or count";
            return ORV_TOOLS_FAILED;
        }
        *count = 0;
        SetsHandle sets(nullptr, &Orv_tools_sets_free);
        const int32_t result = read_once(path, format, strict, sets, messages);
        if (result == ORV_TOOLS_FAILED) return result;
        const int64_t n = Orv_tools_sets_count(sets.get());
        if (n > *capacity) {
            messages = std::string(path) + ": " + std::to_string(n) +
                       " element sets, room for " + std::to_string(*capacity);
            return ORV_TOOLS_FAILED;
        }
        if (n > 0 && (epoch_day == nullptr || epoch_fraction == nullptr)) {
            messages = "no place for the epochs";
            return ORV_TOOLS_FAILED;
        }
        // Only the days need a buffer, since they come as 64-bit integers and leave as doubles;
        // the fractions are written straight to the host's array.
        std::vector<int64_t> days(static_cast<size_t>(n));
        Orv_tools_sets_epochs(sets.get(), days.data(), epoch_fraction);
        for (int64_t k = 0; k < n; ++k) epoch_day[k] = static_cast<double>(days[k]);
        *count = static_cast<int32_t>(n);
        return result;
    });
}

void Orv_tools_parse_utc_lines(const char* text, const int32_t* count, double* utc_day,
                               double* utc_second, int32_t* line, int32_t* status)
{
    // The number, from 1, of the first line at fault. It stays 0 on success and also when the
    // arguments themselves are refused, so 0 with a failed status points at the arguments or at an
    // error outside the lines.
    int32_t bad = 0;
    std::string unused;
    const int32_t result = guarded_status(unused, [&](std::string&) {
        if (text == nullptr || count == nullptr || *count < 0 ||
            (*count > 0 && (utc_day == nullptr || utc_second == nullptr)))
            return ORV_TOOLS_FAILED;
        std::vector<std::string> lines;  // "" has none
        // The condition looks at the start of the text, not at the current position, so it only
        // keeps an empty text from giving a line. The loop ends at the break, with whatever
        // follows the last line feed: "a\nb" gives two lines, while "a\n" gives "a" and an empty
        // one, which counts as a line.
        for (const char* at = text; *text != '\0';) {
            const char* end = std::strchr(at, '\n');
            if (end == nullptr) {
                lines.emplace_back(at);
                break;
            }
            lines.emplace_back(at, end);
            at = end + 1;
        }
        const size_t wanted = static_cast<size_t>(*count);
        // Sized by the smaller of the two numbers, so a large count with a short text allocates
        // little. The test k >= lines.size() comes first in the condition below and keeps both
        // vectors from being read past their ends.
        std::vector<UtcInstant> instants(wanted < lines.size() ? wanted : lines.size());
        for (size_t k = 0; k < wanted && bad == 0; ++k)
            if (k >= lines.size() ||
                Orv_tools_parse_utc(lines[k].c_str(), &instants[k].day, &instants[k].second) !=
                    ORV_TOOLS_OK)
                bad = static_cast<int32_t>(k + 1);
        // A surplus is reported as the first line beyond the count: three good lines for a count
        // of 2 give 3.
        if (bad == 0 && lines.size() > wanted) bad = *count + 1;
        if (bad != 0) return ORV_TOOLS_FAILED;
        // Reached only when the number of lines equals the count and each has been parsed, so the
        // host's arrays are filled whole or not touched.
        for (size_t k = 0; k < instants.size(); ++k) {
            utc_day[k] = static_cast<double>(instants[k].day);
            utc_second[k] = instants[k].second;
        }
        return ORV_TOOLS_OK;
    });
    if (line != nullptr) *line = bad;
    if (status != nullptr) *status = result;
}

void Orv_tools_format_utc_lines(const int32_t* count, const double* utc_day,
                                const double* utc_second, char* text, const int32_t* text_size,
                                int32_t* status)
{
    // Stays a failure unless the arguments and the room pass the test below. There is no message
    // here, so the status and an empty text are all a host gets.
    int32_t result = ORV_TOOLS_FAILED;
    const bool room = text != nullptr && text_size != nullptr && *text_size > 0;
    // Emptied before the other tests, so that a refused request does not leave old text behind.
    if (room) text[0] = '\0';
    // Each date-time takes ORV_TOOLS_UTC_SIZE - 1 characters and one more for the line feed or,
    // after the last, the terminating zero, so the count times that size is exactly the room
    // needed. The product is taken in 64 bits, as it may pass the 32-bit range. With a count of 0,
    // `room` has already ensured the byte for the zero.
    if (room && count != nullptr && *count >= 0 &&
        (*count == 0 || (utc_day != nullptr && utc_second != nullptr)) &&
        static_cast<int64_t>(*count) * ORV_TOOLS_UTC_SIZE <= *text_size) {
        result = ORV_TOOLS_OK;
        char* at = text;
        for (int32_t k = 0; k < *count; ++k) {
            UtcInstant t;
            if (!instant_of(utc_day[k], utc_second[k], t) ||
                Orv_tools_format_utc(t.day, t.second, at, ORV_TOOLS_UTC_SIZE) != ORV_TOOLS_OK) {
                result = ORV_TOOLS_FAILED;
                break;
            }
            // Moves to the terminating zero just written, which the line feed then replaces. This
            // relies on every date-time having the full ORV_TOOLS_UTC_SIZE - 1 characters; a
            // shorter one would leave a zero in the middle of the text.
            at += ORV_TOOLS_UTC_SIZE - 1;
            if (k + 1 < *count) *at++ = '\n';
        }
        // A date that fails midway empties the whole text, so a host never sees only the first
        // lines.
        if (result == ORV_TOOLS_OK) *at = '\0';
        else text[0] = '\0';
    }
    if (status != nullptr) *status = result;
}

void Orv_tools_passes_split_epoch(const char* library_path, const double* elements,
                                  const double* epoch_split, const int32_t* gravity_code,
                                  const int32_t* mode_code, const char* eop_path,
                                  const double* observer, const double* min_elevation,
                                  const double* start, const double* stop,
                                  const int32_t* capacity, int32_t* found, double* passes,
                                  int32_t* status, char* message, const int32_t* message_size)
{
    // The null sun limit asks for the plain search.
    split_epoch_passes(nullptr, library_path, elements, epoch_split, gravity_code, mode_code,
                       eop_path, observer, min_elevation, start, stop, capacity, found, passes,
                       status, message, message_size);
}

void Orv_tools_visible_passes_split_epoch(const char* library_path, const double* elements,
                                          const double* epoch_split, const int32_t* gravity_code,
                                          const int32_t* mode_code, const char* eop_path,
                                          const double* observer, const double* min_elevation,
                                          const double* sun_limit, const double* start,
                                          const double* stop, const int32_t* capacity,
                                          int32_t* found, double* rows, int32_t* status,
                                          char* message, const int32_t* message_size)
{
    // Tested here because split_epoch_passes takes a null limit to mean the plain search: passed
    // on, a forgotten argument would give passes without the sun condition instead of an error.
    if (sun_limit == nullptr) {
        put_message(message, message_size, "a missing argument");
        if (status != nullptr) *status = ORV_TOOLS_FAILED;
        return;
    }
    split_epoch_passes(sun_limit, library_path, elements, epoch_split, gravity_code, mode_code,
                       eop_path, observer, min_elevation, start, stop, capacity, found, rows,
                       status, message, message_size);
}

void Orv_tools_propagate_split_epoch(const char* library_path, const int32_t* set_count,
                                     const double* elements, const double* epoch_split,
                                     const int32_t* gravity_code, const int32_t* mode_code,
                                     const int32_t* time_kind, const int32_t* time_count,
                                     const double* times, const double* utc_second,
                                     const int32_t* jobs, double* pos, double* vel,
                                     int32_t* point_status, int32_t* status, char* message,
                                     const int32_t* message_size)
{
    // Time kind 0 takes `times` as minutes and leaves utc_second unread; kind 1 takes `times` as
    // days and utc_second as the seconds that go with them.
    guarded_by_address(status, message, message_size, [&](std::string& why) {
        if (library_path == nullptr || set_count == nullptr || *set_count < 0 ||
            gravity_code == nullptr || mode_code == nullptr || time_kind == nullptr ||
            (*time_kind != 0 && *time_kind != 1) || time_count == nullptr || *time_count < 0 ||
            jobs == nullptr || *jobs < 0) {
            why = "a missing argument, a negative count or jobs, or a time kind not 0 or 1";
            return ORV_TOOLS_FAILED;
        }
        // Widened before they are multiplied: 100000 sets at 50000 times are 5000000000 points,
        // more than 32 bits hold.
        const int64_t S = *set_count, T = *time_count;
        // An array is required only when something would be read from or written to it, so a call
        // with no sets or no times may leave out the outputs.
        if ((S > 0 && (elements == nullptr || epoch_split == nullptr)) ||
            (T > 0 && (times == nullptr || (*time_kind == 1 && utc_second == nullptr))) ||
            (S * T > 0 && (pos == nullptr || vel == nullptr || point_status == nullptr))) {
            why = "a missing array";
            return ORV_TOOLS_FAILED;
        }
        Orv_tools_sets sets;
        // The sets are built before the library is opened, so a bad epoch is reported without
        // loading anything.
        if (!sets_of_split_epoch(S, elements, epoch_split, sets, why)) return ORV_TOOLS_FAILED;
        const LibraryHandle library = library_at(library_path, why);
        if (!library) return ORV_TOOLS_FAILED;
        char failure[k_failure_size];
        int32_t result;
        if (*time_kind == 0) {
            result = Orv_tools_propagate_minutes(library.get(), &sets, *gravity_code, *mode_code,
                                                 times, T, *jobs, pos, vel, nullptr,
                                                 point_status, failure, sizeof failure);
        } else {
            // Instants as the library keeps them: whole days, seconds in [0, 86400).
            std::vector<int64_t> days(static_cast<size_t>(T));
            std::vector<double> seconds(static_cast<size_t>(T));
            // Every instant is converted before the propagation starts, so one bad date refuses
            // the call with no point computed. The message numbers instants from 1.
            for (int64_t k = 0; k < T; ++k) {
                UtcInstant instant;
                if (!instant_of(times[k], utc_second[k], instant)) {
                    why = "instant " + std::to_string(k + 1) + " is not a date";
                    return ORV_TOOLS_FAILED;
                }
                days[k] = instant.day;
                seconds[k] = instant.second;
            }
            result = Orv_tools_propagate_utc(library.get(), &sets, *gravity_code, *mode_code,
                                             days.data(), seconds.data(), T, *jobs, pos, vel,
                                             nullptr, point_status, failure, sizeof failure);
        }
        // The buffer is not initialised, so it is read only after a call that did not succeed.
        if (result != ORV_TOOLS_OK) why = failure;
        return result;
    });
}

// Writes for each set its days from the window to `days`, the number of sets beyond the limit to
// `stale`, and the limit itself to `stale_days`, so that a host can state it without keeping its
// own copy.
void Orv_tools_sets_stale_split_epoch(const int32_t* set_count, const double* elements,
                                      const double* epoch_split, const int32_t* time_kind,
                                      const double* start, const double* stop, double* days,
                                      int32_t* stale, double* stale_days, int32_t* status,
                                      char* message, const int32_t* message_size)
{
    guarded_by_address(status, message, message_size, [&](std::string& why) {
        if (set_count == nullptr || *set_count < 0 || time_kind == nullptr ||
            (*time_kind != 0 && *time_kind != 1) || start == nullptr || stop == nullptr ||
            stale == nullptr || stale_days == nullptr ||
            (*set_count > 0 && (elements == nullptr || epoch_split == nullptr || days == nullptr))) {
            why = "a missing argument, a negative count, or a time kind not 0 or 1";
            return ORV_TOOLS_FAILED;
        }
        Orv_tools_sets sets;
        if (!sets_of_split_epoch(*set_count, elements, epoch_split, sets, why))
            return ORV_TOOLS_FAILED;
        int64_t count = 0;
        // For UTC the window is two pairs of day and second, and the ages and the count come from
        // the handle form. For minutes only start[0] and stop[0] are read, and the ages are worked
        // out below.
        if (*time_kind == 1) {
            UtcInstant from, to;
            if (!instant_of(start[0], start[1], from) || !instant_of(stop[0], stop[1], to)) {
                why = "the window is not a date";
                return ORV_TOOLS_FAILED;
            }
            char failure[k_failure_size];
            if (Orv_tools_sets_stale(&sets, from.day, from.second, to.day, to.second, days,
                                     &count, failure, sizeof failure) != ORV_TOOLS_OK) {
                why = failure;
                return ORV_TOOLS_FAILED;
            }
        } else {
            // Infinities and NaN are refused here, since a NaN age would compare as not stale and
            // go uncounted.
            if (!std::isfinite(start[0]) || !std::isfinite(stop[0])) {
                why = "a minute of the window is not finite";
                return ORV_TOOLS_FAILED;
            }
            TimeGrid grid;
            grid.start_minutes = start[0];
            grid.stop_minutes = stop[0];
            // The comparison is strict: a set exactly k_stale_days away is not counted. The count
            // cannot exceed the number of sets, so it fits in 32 bits when it is narrowed below.
            for (size_t k = 0; k < sets.list.sets.size(); ++k) {
                days[k] = days_from_epoch_over(grid, sets.list.sets[k]);
                if (days[k] > k_stale_days) ++count;
            }
        }
        *stale = static_cast<int32_t>(count);
        *stale_days = k_stale_days;
        return ORV_TOOLS_OK;
    });
}

}  // extern "C"
