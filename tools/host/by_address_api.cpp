// The by-address forms of reading (include/orv_tle_tools.h, "By-address
// forms"): Orv_tools_read_file and the accessors of its sets in one call,
// every argument a pointer to int32, double or char, for hosts that can
// pass nothing else. Being the handle forms read in one go, they give the
// same values and the same messages.
#include "orv_tle_tools.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// Largest count or size a 32-bit argument carries.
constexpr int64_t k_int32_max = 2147483647;

// Bytes of the failure message of the first read, before the messages of
// the rejected records are gathered from the sets.
constexpr size_t k_failure_size = 4096;

using SetsHandle = std::unique_ptr<Orv_tools_sets, decltype(&Orv_tools_sets_free)>;

void put_text(char* out, const int32_t* size, const std::string& text)
{
    if (out == nullptr || size == nullptr || *size <= 0) return;
    const size_t room = static_cast<size_t>(*size) - 1;
    const size_t n = text.size() < room ? text.size() : room;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

// Every message of the rejected records, one a line.
std::string messages_of(const Orv_tools_sets* sets)
{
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
    std::string text;
    const int64_t n = Orv_tools_sets_count(sets);
    for (int64_t k = 0; k < n; ++k) {
        if (k > 0) text += '\n';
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
    if (path == nullptr || format == nullptr || strict == nullptr) {
        messages = "no file name, format or strict flag";
        return ORV_TOOLS_FAILED;
    }
    Orv_tools_sets* read = nullptr;
    char failure[k_failure_size];
    const int32_t status = Orv_tools_read_file(path, *format, *strict, &read, failure,
                                               sizeof failure);
    sets.reset(read);
    if (status == ORV_TOOLS_FAILED) {
        messages = failure;
        return status;
    }
    messages = messages_of(read);
    const int64_t count = Orv_tools_sets_count(read);
    if (count > k_int32_max || messages.size() >= k_int32_max) {
        messages = std::string(path) + ": more element sets or messages than 32-bit counts hold";
        return ORV_TOOLS_FAILED;
    }
    return status;
}

template <typename Body>
void guarded(int32_t* status, char* message, const int32_t* message_size, Body body)
{
    std::string text;
    int32_t result = ORV_TOOLS_FAILED;
    try {
        result = body(text);
    } catch (const std::bad_alloc&) {
        text = "out of memory";
    } catch (const std::exception& e) {
        text = e.what();
    }
    put_text(message, message_size, text);
    if (status != nullptr) *status = result;
}

}  // namespace

extern "C" {

void Orv_tools_read_count(const char* path, const int32_t* format, const int32_t* strict,
                          int32_t* count, int32_t* error_count, int32_t* names_size,
                          int32_t* messages_size, int32_t* status, char* message,
                          const int32_t* message_size)
{
    guarded(status, message, message_size, [&](std::string& messages) {
        if (count == nullptr || error_count == nullptr || names_size == nullptr ||
            messages_size == nullptr) {
            messages = "no place for the counts";
            return ORV_TOOLS_FAILED;
        }
        *count = *error_count = *names_size = *messages_size = 0;
        SetsHandle sets(nullptr, &Orv_tools_sets_free);
        const int32_t result = read_once(path, format, strict, sets, messages);
        if (result == ORV_TOOLS_FAILED) return result;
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
    guarded(status, message, message_size, [&](std::string& messages) {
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
        if (n > *capacity || static_cast<int64_t>(text.size()) >= *names_size) {
            messages = std::string(path) + ": " + std::to_string(n) + " element sets with " +
                       std::to_string(text.size() + 1) + " bytes of names, room for " +
                       std::to_string(*capacity) + " and " + std::to_string(*names_size);
            return ORV_TOOLS_FAILED;
        }
        if (n > 0 && (epoch == nullptr || ecc == nullptr || incl == nullptr || argp == nullptr ||
                      raan == nullptr || mean_anomaly == nullptr || mean_motion == nullptr ||
                      bstar == nullptr || catalog == nullptr)) {
            messages = "no place for the elements";
            return ORV_TOOLS_FAILED;
        }
        if (names == nullptr) {
            messages = "no place for the names";
            return ORV_TOOLS_FAILED;
        }
        Orv_tools_sets_elements(sets.get(), epoch, ecc, incl, argp, raan, mean_anomaly,
                                mean_motion, bstar);
        std::vector<int64_t> numbers(static_cast<size_t>(n));
        Orv_tools_sets_catalogs(sets.get(), numbers.data());
        for (int64_t k = 0; k < n; ++k) catalog[k] = static_cast<double>(numbers[k]);
        std::memcpy(names, text.c_str(), text.size() + 1);
        *count = static_cast<int32_t>(n);
        return result;
    });
}

}  // extern "C"
