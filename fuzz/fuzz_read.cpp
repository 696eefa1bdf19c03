// Fuzz target for one reader of the host library, chosen at build time by
// ORV_FUZZ_FORMAT (tle, json, csv, xml or kvn): the input is the whole text
// of a file in that form.
//
// The input is read four ways, which must agree record for record:
//   1. from text in memory (InputSource(std::string)), through
//      make_element_reader, after the form is recognised (InputSource::
//      detect, which must consume nothing);
//   2. from a stream over the same bytes (InputSource(FILE*)), also after
//      InputSource::detect;
//   3. through the C interface, Orv_tools_read_text (from text in memory,
//      the form named), with a message buffer too small for most messages;
//   4. the same with strict set, which stops at the first rejected record.
// An input beyond a bound of the reads (a line longer than 4096 bytes, a
// NUL byte in JSON or XML) fails the same way in all four.
// Every rejected record must carry a one-line message that starts with the
// name of the source; every set handed on must be in the library's units
// with finite values and a consistent epoch. AddressSanitizer catches
// reads past the input (libFuzzer hands it over in a buffer of exactly its
// size) and past any buffer the readers keep, LeakSanitizer any leak.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "element_reader.h"
#include "element_set.h"
#include "input_source.h"
#include "orv_tle_tools.h"

#ifndef ORV_FUZZ_FORMAT
#error "ORV_FUZZ_FORMAT must name the form read: tle, json, csv, xml or kvn"
#endif
#define ORV_FUZZ_TEXT_(x) #x
#define ORV_FUZZ_TEXT(x) ORV_FUZZ_TEXT_(x)

namespace {

const char* const k_source = "hostile.in";
// Longest message taken as one line for a person to read.
constexpr std::size_t k_max_message = 512;
// Message buffer of the C interface: shorter than most messages, so that
// every one is cut.
constexpr std::size_t k_short_buffer = 23;

[[noreturn]] void fail(const char* what, std::size_t record, const std::string& detail = "")
{
    std::fprintf(stderr, "fuzz_read_%s: %s (record %zu)%s%s\n", ORV_FUZZ_TEXT(ORV_FUZZ_FORMAT),
                 what, record, detail.empty() ? "" : ": ", detail.c_str());
    std::abort();
}

struct Outcome {
    std::vector<ElementSet> sets;
    std::vector<std::string> messages;
    std::vector<bool> rejected;  // per record, in input order
    std::string failure;         // why the input failed after those records, if it did
};

InputFormat target_format()
{
    InputFormat format = InputFormat::tle;
    if (!input_format_from_name(ORV_FUZZ_TEXT(ORV_FUZZ_FORMAT), format)) fail("unknown form", 0);
    return format;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool same_set(const ElementSet& a, const ElementSet& b)
{
    return a.catalog_number == b.catalog_number && a.name == b.name &&
           a.designator == b.designator && a.epoch_day == b.epoch_day &&
           same_bits(a.epoch_fraction, b.epoch_fraction) && same_bits(a.epoch, b.epoch) &&
           same_bits(a.ecc, b.ecc) && same_bits(a.incl, b.incl) && same_bits(a.argp, b.argp) &&
           same_bits(a.raan, b.raan) && same_bits(a.mean_anomaly, b.mean_anomaly) &&
           same_bits(a.mean_motion, b.mean_motion) && same_bits(a.bstar, b.bstar) &&
           a.first_line == b.first_line;
}

void check_message(const std::string& m, std::size_t record)
{
    if (m.empty()) fail("a rejected record without a message", record);
    if (m.compare(0, std::strlen(k_source) + 1, std::string(k_source) + ":") != 0)
        fail("a message that does not start with the source's name", record, m);
    for (char c : m) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) fail("a control character in a message", record, m);
    }
    if (m.size() > k_max_message) fail("a message longer than one line", record, m.substr(0, 80));
}

void check_set(const ElementSet& s, std::size_t record)
{
    if (s.catalog_number < 0) fail("a negative catalogue number", record);
    if (!(s.epoch_fraction >= 0.0 && s.epoch_fraction < 1.0)) fail("epoch fraction outside [0, 1)", record);
    if (!same_bits(s.epoch, static_cast<double>(s.epoch_day) + s.epoch_fraction))
        fail("epoch is not epoch_day + epoch_fraction", record);
    const double values[] = {s.epoch, s.ecc, s.incl, s.argp, s.raan, s.mean_anomaly, s.mean_motion, s.bstar};
    for (double v : values)
        if (!std::isfinite(v)) fail("a set handed on with a value that is not finite", record);
}

void read_records(InputSource& in, InputFormat format, std::size_t bytes, Outcome& out);

// Every record of `in`, `bytes` long, through the reader of `format`.
Outcome read_all(InputSource& in, InputFormat format, std::size_t bytes)
{
    Outcome out;
    try {
        read_records(in, format, bytes, out);
    } catch (const InputError& e) {
        // A bound of the reads (a long line, a NUL byte in a document).
        out.failure = e.message(k_source);
        check_message(out.failure, out.rejected.size() + 1);
    }
    return out;
}

// The records of `in` into `out` until the end or an InputError.
void read_records(InputSource& in, InputFormat format, std::size_t bytes, Outcome& out)
{
    std::string error;
    std::unique_ptr<ElementReader> reader = make_element_reader(in, k_source, format, error);
    if (!reader) fail("no reader for text that can be read", 0, error);
    ElementSet set;
    std::string message;
    for (;;) {
        // Every record consumes at least one byte; a whole-document fault
        // adds one record more.
        if (out.rejected.size() > bytes + 2) fail("more records than bytes", out.rejected.size());
        message.clear();
        const ElementReader::Result r = reader->next(set, message);
        if (r == ElementReader::Result::end) break;
        const std::size_t record = out.rejected.size() + 1;
        if (r == ElementReader::Result::rejected) {
            check_message(message, record);
            out.messages.push_back(message);
            out.rejected.push_back(true);
        } else {
            check_set(set, record);
            out.sets.push_back(set);
            out.rejected.push_back(false);
        }
    }
}

void compare(const Outcome& a, const Outcome& b, const char* what)
{
    if (a.rejected != b.rejected) fail(what, 0, "records differ");
    for (std::size_t k = 0; k < a.sets.size(); ++k)
        if (!same_set(a.sets[k], b.sets[k])) fail(what, k + 1, "element sets differ");
    if (a.messages != b.messages) fail(what, 0, "messages differ");
    if (a.failure != b.failure) fail(what, 0, "failures differ");
}

int32_t format_code(InputFormat format)
{
    switch (format) {
    case InputFormat::tle: return ORV_TOOLS_FORMAT_TLE;
    case InputFormat::json: return ORV_TOOLS_FORMAT_JSON;
    case InputFormat::csv: return ORV_TOOLS_FORMAT_CSV;
    case InputFormat::xml: return ORV_TOOLS_FORMAT_XML;
    case InputFormat::kvn: return ORV_TOOLS_FORMAT_KVN;
    }
    return ORV_TOOLS_FORMAT_AUTO;
}

// The C interface over the same bytes, against the C++ outcome `expected`.
void check_c_interface(const uint8_t* data, std::size_t size, InputFormat format,
                       const Outcome& expected, bool strict)
{
    char message[k_short_buffer + 1];
    std::memset(message, 'x', sizeof message);
    Orv_tools_sets* sets = nullptr;
    const int32_t status =
        Orv_tools_read_text(reinterpret_cast<const char*>(data), size, k_source, format_code(format),
                            strict ? 1 : 0, &sets, message, k_short_buffer);
    if (message[k_short_buffer] != 'x') fail("a message written past its buffer", 0);
    if (std::memchr(message, '\0', k_short_buffer) == nullptr) fail("a message not terminated", 0);
    // A failure ends the read with nothing, unless strict stopped before it.
    const bool stopped_before = strict && !expected.messages.empty();
    if (!expected.failure.empty() && !stopped_before) {
        if (status != ORV_TOOLS_FAILED || sets != nullptr) fail("C read of an input that fails", 0);
        if (expected.failure.compare(0, k_short_buffer - 1, message) != 0)
            fail("C message is not the failure cut", 0);
        return;
    }
    if (sets == nullptr) fail("Orv_tools_read_text read nothing from text", 0, message);

    // What the C interface holds: all records, or those up to the first
    // rejected one with strict.
    std::size_t want_sets = expected.sets.size(), want_errors = expected.messages.size();
    if (strict && want_errors > 0) {
        want_errors = 1;
        want_sets = 0;
        while (!expected.rejected[want_sets]) ++want_sets;
    }
    if (status != (want_errors == 0 ? ORV_TOOLS_OK : ORV_TOOLS_REJECTED)) fail("C status", 0);
    const std::string first = want_errors > 0 ? expected.messages[0] : std::string();
    if (first.compare(0, k_short_buffer - 1, message) != 0) fail("C message is not the first message cut", 0);
    if (Orv_tools_sets_count(sets) != static_cast<int64_t>(want_sets)) fail("C count of sets", 0);
    if (Orv_tools_sets_error_count(sets) != static_cast<int64_t>(want_errors)) fail("C count of messages", 0);
    for (std::size_t k = 0; k < want_errors; ++k)
        if (expected.messages[k] != Orv_tools_sets_error(sets, static_cast<int64_t>(k)))
            fail("C message differs", k + 1);
    std::vector<double> epoch(want_sets + 1), mean_motion(want_sets + 1);
    Orv_tools_sets_elements(sets, epoch.data(), nullptr, nullptr, nullptr, nullptr, nullptr,
                            mean_motion.data(), nullptr);
    for (std::size_t k = 0; k < want_sets; ++k) {
        if (!same_bits(epoch[k], expected.sets[k].epoch) ||
            !same_bits(mean_motion[k], expected.sets[k].mean_motion))
            fail("C elements differ", k + 1);
        // A C string ends at the first NUL a name may hold.
        if (std::strcmp(expected.sets[k].name.c_str(), Orv_tools_sets_name(sets, static_cast<int64_t>(k))) != 0)
            fail("C name differs", k + 1);
    }
    Orv_tools_sets_free(sets);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const InputFormat format = target_format();

    InputSource text(std::string(reinterpret_cast<const char*>(data), size));
    text.detect();
    const Outcome from_text = read_all(text, format, size);

    // The same bytes as a stream, from a copy of exactly their size.
    if (size > 0) {
        std::unique_ptr<char[]> copy(new char[size]);
        std::memcpy(copy.get(), data, size);
        std::FILE* stream = fmemopen(copy.get(), size, "rb");
        if (stream == nullptr) fail("fmemopen", 0);
        InputSource bytes(stream);
        bytes.detect();
        const Outcome from_stream = read_all(bytes, format, size);
        std::fclose(stream);
        compare(from_text, from_stream, "text and stream disagree");
    }

    check_c_interface(data, size, format, from_text, false);
    check_c_interface(data, size, format, from_text, true);
    return 0;
}
