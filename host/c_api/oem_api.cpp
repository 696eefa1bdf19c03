// The C interface of the orbit ephemeris messages
// (include/orv_tle_geometry.h) over OemWriter: built in every build, with
// or without ERFA, since it converts nothing.
#include "orv_tle_geometry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "c_api/c_api_support.h"
#include "c_api/tools_handles.h"
#include "write/oem_writer.h"

namespace {

// Used when the caller passes a null originator. An empty string is not null and goes to the
// writer as given.
const char* const k_originator = "libOrv_tle";

// The whole message into `out`, the number of points left out into `left`.
int32_t build(std::string& out, int32_t form, int32_t frame_code, const Orv_tools_sets* sets,
              int64_t time_count, int32_t per_set_times, const int64_t* utc_day,
              const double* utc_second, const double* pos, const double* vel,
              const int32_t* point_status, const char* originator, int64_t creation_day,
              double creation_second, int64_t& left, std::string& why)
{
    // Only a starting value: frame_of puts the frame for the caller's code here, and a code it
    // does not accept ends the call before the value is used.
    Frame frame = Frame::teme;
    if ((form != ORV_TOOLS_OEM_KVN && form != ORV_TOOLS_OEM_XML) ||
        !frame_of(frame_code, frame)) {
        why = "a form or frame code not in its table";
        return ORV_TOOLS_FAILED;
    }
    // The arrays may be null when there are no times or no sets, because the loops below then read
    // no element. The negative count has to be refused here, before the cast to std::size_t, where
    // -1 would become a huge length.
    if (sets == nullptr || time_count < 0 ||
        (time_count > 0 && !sets->list.sets.empty() &&
         (utc_day == nullptr || utc_second == nullptr || pos == nullptr || vel == nullptr ||
          point_status == nullptr))) {
        why = "a null handle or array, or a negative count";
        return ORV_TOOLS_FAILED;
    }
    UtcInstant creation;
    // Two checks in order: the day and second must form an instant, and that instant must pass the
    // same test as the ephemeris times, here as a list of one. The reason from oem_times_valid is
    // replaced, so both failures read as a creation date problem.
    if (!instant_of(creation_day, creation_second, creation) ||
        !oem_times_valid(&creation, 1, why)) {
        why = "the creation date is not a date of the years 0 to 9999";
        return ORV_TOOLS_FAILED;
    }
    const OemWriter writer(form == ORV_TOOLS_OEM_KVN ? OemForm::kvn : OemForm::xml,
                           originator != nullptr ? originator : k_originator, creation);
    const std::size_t points = static_cast<std::size_t>(time_count);
    // One buffer reused for each set. It is refilled before every segment, even when all sets
    // share the same times.
    std::vector<UtcInstant> times(points);
    std::vector<std::size_t> left_out;
    writer.begin(out);
    for (std::size_t s = 0; s < sets->list.sets.size(); ++s) {
        // Points are stored set after set. With 4 times, set 1 starts at point 4, so its status
        // begins at point_status[4] and its position at pos[12], three doubles a point. The times
        // start at index 4 too if per_set_times is nonzero, and at 0 if the sets share them.
        const std::size_t first = s * points;
        const std::size_t at = per_set_times != 0 ? first : 0;
        for (std::size_t t = 0; t < points; ++t) {
            if (!instant_of(utc_day[at + t], utc_second[at + t], times[t])) {
                // The number is the index in the caller's whole array, not in the set: with 4
                // times per set, the third time of set 1 is reported as instant 6.
                why = "instant " + std::to_string(at + t) + " is not a date";
                return ORV_TOOLS_FAILED;
            }
        }
        // This runs inside the loop, so a bad time in a later set fails after earlier segments are
        // already in out. Callers must drop out on any status other than ORV_TOOLS_OK. The set
        // number is added only for per-set times, as shared ones belong to no single set.
        if (!oem_times_valid(times.data(), points, why)) {
            if (per_set_times != 0) why = "set " + std::to_string(s) + ": " + why;
            return ORV_TOOLS_FAILED;
        }
        writer.segment(out, sets->list.sets[s], frame, times.data(), points, pos + 3 * first,
                       vel + 3 * first, point_status + first, &left_out);
    }
    writer.end(out);
    // The same vector went to each segment call, so its final size covers the whole message. left
    // is assigned only on success.
    left = static_cast<int64_t>(left_out.size());
    return ORV_TOOLS_OK;
}

}  // namespace

extern "C" {

int32_t Orv_tools_oem_file(const char* path, int32_t form, int32_t frame,
                           const Orv_tools_sets* sets, int64_t time_count, int32_t per_set_times,
                           const int64_t* utc_day, const double* utc_second, const double* pos,
                           const double* vel, const int32_t* point_status,
                           const char* originator, int64_t creation_day, double creation_second,
                           int64_t* left_out, char* message, size_t message_size)
{
    return guarded_message(message, message_size, [&](std::string& why) {
        if (path == nullptr) {
            why = "no file to write";
            return ORV_TOOLS_FAILED;
        }
        std::string out;
        int64_t left = 0;
        // The message is built completely in memory before the file is opened, so rejected
        // arguments or times never truncate an existing file.
        const int32_t built = build(out, form, frame, sets, time_count, per_set_times, utc_day,
                                    utc_second, pos, vel, point_status, originator,
                                    creation_day, creation_second, left, why);
        if (built != ORV_TOOLS_OK) return built;
        // Binary mode keeps the platform from translating line ends, so the file holds exactly the
        // bytes that were built.
        std::FILE* f = std::fopen(path, "wb");
        if (f == nullptr) {
            why = std::string(path) + ": " + std::strerror(errno);
            return ORV_TOOLS_FAILED;
        }
        const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
        // errno is saved before fclose, which may change it. fclose must be checked as well,
        // because buffered data may reach the disk only then. The reason below comes from the
        // saved value if the write failed, and from fclose otherwise.
        const int error = errno;
        if (std::fclose(f) != 0 || !written) {
            why = std::string(path) + ": " + std::strerror(written ? errno : error);
            return ORV_TOOLS_FAILED;
        }
        if (left_out != nullptr) *left_out = left;
        return ORV_TOOLS_OK;
    });
}

int32_t Orv_tools_oem_text(char* buffer, size_t size, size_t* length, int32_t form,
                           int32_t frame, const Orv_tools_sets* sets, int64_t time_count,
                           int32_t per_set_times, const int64_t* utc_day,
                           const double* utc_second, const double* pos, const double* vel,
                           const int32_t* point_status, const char* originator,
                           int64_t creation_day, double creation_second, int64_t* left_out,
                           char* message, size_t message_size)
{
    return guarded_message(message, message_size, [&](std::string& why) {
        // A null buffer is accepted with size 0, which lets a caller ask for the length alone.
        if (length == nullptr || (buffer == nullptr && size > 0)) {
            why = "no buffer or no place for the length";
            return ORV_TOOLS_FAILED;
        }
        std::string out;
        int64_t left = 0;
        const int32_t built = build(out, form, frame, sets, time_count, per_set_times, utc_day,
                                    utc_second, pos, vel, point_status, originator,
                                    creation_day, creation_second, left, why);
        if (built != ORV_TOOLS_OK) return built;
        *length = out.size();
        // length is already set at this point, so it is valid even if the buffer proves too small.
        // That case still returns ORV_TOOLS_FAILED and leaves left_out unwritten.
        put_message(buffer, size, out);
        // Equality fails too, since the terminating null needs one byte more: a message of 5000
        // characters is refused at size 5000 and fits at 5001.
        if (out.size() >= size) {
            why = "the message needs " + std::to_string(out.size() + 1) + " bytes";
            return ORV_TOOLS_FAILED;
        }
        if (left_out != nullptr) *left_out = left;
        return ORV_TOOLS_OK;
    });
}

}  // extern "C"
