// Orv_tools_sets_make: element sets from the values of their accessors, so
// that a host can send sets as arrays and rebuild them where they are used.
#include <memory>
#include <string>

#include "c_api_support.h"
#include "orv_tle_tools.h"
#include "tools_handles.h"

// Checks the caller's parallel arrays, copies entry k of each into set k of a new handle, and
// hands that handle over only when each set has passed. The handle pointer is cleared before the
// other checks, so a later failure leaves null there and a reason in the message. The name,
// designator and line arrays may be null, as may single names and designators; the others are
// required once count is above 0. The copying runs inside guarded_status, which supplies the
// status returned.
int32_t Orv_tools_sets_make(int64_t count, const int64_t* catalog, const char* const* name,
                            const char* const* designator, const int64_t* epoch_day,
                            const double* epoch_fraction, const double* ecc, const double* incl,
                            const double* argp, const double* raan, const double* mean_anomaly,
                            const double* mean_motion, const double* bstar, const int64_t* line,
                            Orv_tools_sets** sets, char* message, size_t message_size)
{
    if (sets == nullptr) {
        put_message(message, message_size, "no place for the sets handle");
        return ORV_TOOLS_FAILED;
    }
    *sets = nullptr;
    if (count < 0) {
        put_message(message, message_size,
                    "count " + std::to_string(count) + ": expected a number of sets >= 0");
        return ORV_TOOLS_FAILED;
    }
    const bool missing = catalog == nullptr || epoch_day == nullptr ||
                         epoch_fraction == nullptr || ecc == nullptr || incl == nullptr ||
                         argp == nullptr || raan == nullptr || mean_anomaly == nullptr ||
                         mean_motion == nullptr || bstar == nullptr;
    // With count 0 no array is read, so null arrays are accepted and the result is an empty list.
    if (count > 0 && missing) {
        put_message(message, message_size,
                    "a catalogue, epoch or element array is missing (NULL)");
        return ORV_TOOLS_FAILED;
    }
    std::string text;
    const int32_t status = guarded_status(text, [&](std::string& why) {
        // Owned here until release() below, so the early return for a bad fraction frees the
        // half-filled handle.
        std::unique_ptr<Orv_tools_sets> result(new Orv_tools_sets);
        result->list.sets.resize(static_cast<std::size_t>(count));
        for (int64_t k = 0; k < count; ++k) {
            // The fraction as a reader leaves it: a day's part, never a whole day.
            if (!(epoch_fraction[k] >= 0.0 && epoch_fraction[k] < 1.0)) {
                // NaN ends up here too, because it fails both comparisons of the negated test.
                why = "set " + std::to_string(k) + ": epoch fraction " +
                      std::to_string(epoch_fraction[k]) + " is outside [0, 1)";
                return ORV_TOOLS_FAILED;
            }
            ElementSet& s = result->list.sets[static_cast<std::size_t>(k)];
            s.catalog_number = catalog[k];
            if (name != nullptr && name[k] != nullptr) s.name = name[k];
            if (designator != nullptr && designator[k] != nullptr) s.designator = designator[k];
            s.epoch_day = epoch_day[k];
            s.epoch_fraction = epoch_fraction[k];
            // The sum rounds the fraction to what a double can carry beside the whole day, so both
            // parts are kept as well.
            s.epoch = static_cast<double>(s.epoch_day) + s.epoch_fraction;
            s.ecc = ecc[k];
            s.incl = incl[k];
            s.argp = argp[k];
            s.raan = raan[k];
            s.mean_anomaly = mean_anomaly[k];
            s.mean_motion = mean_motion[k];
            s.bstar = bstar[k];
            s.first_line = line != nullptr ? static_cast<long>(line[k]) : 0;
        }
        *sets = result.release();
        return ORV_TOOLS_OK;
    });
    if (status != ORV_TOOLS_OK) put_message(message, message_size, text);
    return status;
}
