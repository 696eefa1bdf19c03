/*
 * Screens element sets for close approaches within a UTC window and writes the events to standard
 * output. The window and threshold are checked before the library is loaded, and the library
 * before any input is read, so a wrong option fails early. The sets then pass through read_inputs
 * to screen_conjunctions, whose events refer back to them by index; the lists must therefore keep
 * their order until the rows are written. Messages go to standard error, and rows start only once
 * the screening has succeeded.
 */
#include "conjunction_command.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "command_library.h"
#include "propagate/library_loader.h"
#include "propagate/propagate_sets.h"
#include "propagate/stale_sets.h"
#include "read/read_element_sets.h"
#include "screen/conjunctions.h"
#include "time/time_grid.h"
#include "time/utc_time.h"
#include "write/conjunction_rows.h"

namespace {

// Rejected records give 1 and, without --strict, the run still completes; 2 means that it could
// not. The numeric order matters, because the statuses of two reads are merged by taking the
// larger.
constexpr int k_exit_rejected = 1;
constexpr int k_exit_failed = 2;

// Reads every set of `inputs` in turn into `sets`, each rejected record's
// message on standard error. Returns 0, k_exit_rejected, or k_exit_failed
// for an input that cannot be read (then its reason is on standard error).
int read_inputs(const std::vector<std::string>& inputs, const ConjunctionCommand& c,
                std::vector<ElementSet>& sets)
{
    int status = 0;
    for (const std::string& input : inputs) {
        const bool from_stdin = input == "-";
        std::FILE* file = from_stdin ? stdin : std::fopen(input.c_str(), "rb");
        if (file == nullptr) {
            std::fprintf(stderr, "orv-tle: %s: %s\n", input.c_str(), std::strerror(errno));
            return k_exit_failed;
        }
        InputSource in(file);
        ElementSetList list;
        std::string failure;
        const ReadStatus read =
            read_element_sets(in, from_stdin ? std::string("<stdin>") : input, !c.format_given,
                              c.input_format, c.strict, list, failure);
        // Closed before the result is examined, so that the failure return below does not leak the
        // file. Standard input is left open.
        if (!from_stdin) std::fclose(file);
        if (read == ReadStatus::failed) {
            std::fprintf(stderr, "orv-tle: %s\n", failure.c_str());
            return k_exit_failed;
        }
        for (const std::string& message : list.errors) std::fprintf(stderr, "%s\n", message.c_str());
        sets.insert(sets.end(), list.sets.begin(), list.sets.end());
        if (!list.errors.empty()) {
            status = k_exit_rejected;
            // Under --strict the remaining inputs are not opened. The sets accepted so far are
            // already in the list, so the caller has to look at the status.
            if (c.strict) return status;
        }
    }
    return status;
}

// Gives "90001 ORV-LEO 1", or the number alone for a set without a name.
std::string set_label(const ElementSet& set)
{
    return std::to_string(set.catalog_number) + (set.name.empty() ? "" : " " + set.name);
}

// Callers set errno to 0 before writing, so a zero here means that the failure gave no reason, and
// an older error is not reported by mistake.
int write_failed(int error)
{
    std::fprintf(stderr, "orv-tle: standard output: %s\n",
                 error != 0 ? std::strerror(error) : "write error");
    return k_exit_failed;
}

}  // namespace

// Closes standard output at the end of a successful run, so the caller must not write to it
// afterwards.
int run_conjunctions(const ConjunctionCommand& c)
{
    // The window and the threshold.
    ScreeningRequest request;
    request.gravity_code = c.gravity_code;
    request.mode_code = c.mode_code;
    request.jobs = c.jobs;
    UtcInstant stop;
    if (!parse_iso_datetime(c.start, request.start)) {
        std::fprintf(stderr, "orv-tle: --start %s: --conjunctions needs a UTC date-time in ISO 8601 "
                             "(2026-12-21T06:00:00Z)\n", c.start.c_str());
        return k_exit_failed;
    }
    if (c.stop.empty()) {
        // Without --stop the window lasts one day and ends at the same second of the next day.
        stop = normalised(request.start.day + 1, request.start.second);
    } else if (!parse_iso_datetime(c.stop, stop)) {
        std::fprintf(stderr, "orv-tle: --stop %s: expected a UTC date-time in ISO 8601\n",
                     c.stop.c_str());
        return k_exit_failed;
    }
    // From December 21, 6 h to December 22, 0 h this is 86400 + (0 - 21600) = 64800 s.
    request.duration = static_cast<double>(stop.day - request.start.day) * 86400.0 +
                       (stop.second - request.start.second);
    // Written as a negation so that a NaN is refused along with zero and negative lengths.
    if (!(request.duration > 0.0)) {
        std::fprintf(stderr, "orv-tle: --stop %s is not after --start %s\n", c.stop.c_str(),
                     c.start.c_str());
        return k_exit_failed;
    }
    // An empty threshold leaves the default held by ScreeningRequest in place.
    if (!c.threshold.empty() &&
        (!parse_finite_number(c.threshold, request.threshold) || !(request.threshold > 0.0))) {
        std::fprintf(stderr, "orv-tle: --threshold %s: expected a positive number of metres\n",
                     c.threshold.c_str());
        return k_exit_failed;
    }

    OrvFunctions fn;
    std::string loaded, error;
    if (!load_command_library(c.library, fn, loaded, error)) {
        std::fprintf(stderr, "orv-tle: %s\n", error.c_str());
        return k_exit_failed;
    }
    fn.installed();

    // The sets: primaries first, then the catalogue.
    std::vector<ElementSet> primaries, sets;
    int status = 0;
    if (!c.primaries.empty()) {
        status = read_inputs({c.primaries}, c, primaries);
        if (status == k_exit_failed || (status != 0 && c.strict)) return status;
    }
    const int read = read_inputs(c.inputs, c, sets);
    if (read == k_exit_failed) return read;
    // Keeps a 1 from the primaries even when the catalogue itself reads without errors.
    status = std::max(status, read);
    if (status != 0 && c.strict) return status;

    // The sets the window uses far from their epoch, on standard error.
    for (const std::vector<ElementSet>* list : {&primaries, &sets})
        for (const ElementSet& set : *list) {
            const double days = days_from_epoch_over(set, request.start, stop);
            // A warning only: the set is still screened and the exit status does not change.
            if (days > k_stale_days)
                std::fprintf(stderr, "orv-tle: %s\n", stale_set_text(set, days).c_str());
        }

    Screening result;
    if (!screen_conjunctions(fn, sets, c.primaries.empty() ? nullptr : &primaries, request,
                             result, error)) {
        std::fprintf(stderr, "orv-tle: %s\n", error.c_str());
        return k_exit_failed;
    }

    // The sets that stop inside the window, on standard error.
    for (const ScreeningStop& s : result.stops) {
        const ElementSet& set = s.primary ? primaries[s.index] : sets[s.index];
        // A NaN marks a set without a state even at the start of the window. Otherwise last_state
        // is in seconds after the start, and normalised carries it over midnight where needed.
        if (std::isnan(s.last_state))
            std::fprintf(stderr, "orv-tle: %s: no state at --start (%s): not screened\n",
                         set_label(set).c_str(), point_status_text(s.point_status));
        else
            std::fprintf(stderr, "orv-tle: %s: no state after %s (%s): screened up to it\n",
                         set_label(set).c_str(),
                         format_iso_datetime(normalised(request.start.day,
                                                        request.start.second + s.last_state))
                             .c_str(),
                         point_status_text(s.point_status));
    }

    // The rows.
    static char out_buffer[1 << 16];
    // Must come before the first output to the stream. The buffer is static because the early
    // returns below leave the stream open, and it is still used when the program exits.
    std::setvbuf(stdout, out_buffer, _IOFBF, sizeof out_buffer);
    const ConjunctionFormatter formatter(c.format, request.start);
    std::string text;
    formatter.begin(text);
    bool first = true;
    for (const Conjunction& event : result.events) {
        // index_1 counts in the primaries when they were given and in the catalogue otherwise;
        // index_2 counts in the catalogue in both cases.
        const ElementSet& a = c.primaries.empty() ? sets[event.index_1] : primaries[event.index_1];
        formatter.row(event, a, sets[event.index_2], first, text);
        first = false;
        // Writes out in pieces of just over 65536 bytes, so memory does not grow with the number
        // of events.
        if (text.size() > (1u << 16)) {
            errno = 0;
            if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
                return write_failed(errno);
            text.clear();
        }
    }
    formatter.end(!result.events.empty(), text);
    errno = 0;
    // Flushing and closing are checked as well, since buffered bytes may fail only then, for
    // instance on a full disk.
    if ((!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) ||
        std::fflush(stdout) != 0)
        return write_failed(errno);
    errno = 0;
    if (std::fclose(stdout) != 0) return write_failed(errno);
    return status;
}
