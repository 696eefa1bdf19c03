// Ephemerides as CCSDS Orbit Ephemeris Messages, version 2.0, in the
// keyword-value form (KVN) or the XML form: one segment per element set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frames/frame_names.h"
#include "propagate/point_status.h"
#include "read/element_set.h"
#include "time/utc_time.h"

enum class OemForm { kvn, xml };

// Writes a message piece by piece into strings the caller flushes:
// begin(), then segment() per element set in input order, then end().
// Epochs are written to the microsecond, positions in km to the
// millimetre, velocities in km/s to the micrometre per second, in the
// C locale whatever the process's.
class OemWriter {
public:
    // `originator` fills ORIGINATOR; `creation` CREATION_DATE.
    OemWriter(OemForm form, std::string originator, const UtcInstant& creation);

    // Appends the header.
    void begin(std::string& out) const;

    // Appends the segments of `set`: `count` points at UTC `times`, with
    // positions `pos` (3 per point, m) and velocities `vel` (m/s) in
    // `frame`, and the statuses of Orv_tle_sgp4. Points without a state,
    // or with a state that is not finite, are left out and their indices
    // appended to `left_out` (which may be null); each run of points
    // between them is a segment of its own, with START_TIME and STOP_TIME
    // its first and last points, so that no reader interpolates across
    // them. The times must pass oem_times_valid. Returns false, appending
    // nothing, when no point has a state.
    //
    // Names and identifiers cannot forge structure: in KVN (printable
    // ASCII, no escapes) every other byte is written '?'; in XML the
    // reserved characters are escaped, and bytes that are not well-formed
    // UTF-8, control characters and U+FFFE/U+FFFF are written U+FFFD, one
    // per byte (xml_text).
    bool segment(std::string& out, const ElementSet& set, Frame frame, const UtcInstant* times,
                 std::size_t count, const double* pos, const double* vel,
                 const std::int32_t* point_status, std::vector<std::size_t>* left_out) const;

    // Appends what closes the message.
    void end(std::string& out) const;

private:
    OemForm form_;
    std::string originator_;
    UtcInstant creation_;
};

// True when `count` instants can be the epochs of a segment: each later
// than the one before as written (to the microsecond), all in the years 0
// to 9999. Otherwise false, with the first that is not in `why`.
bool oem_times_valid(const UtcInstant* times, std::size_t count, std::string& why);

// OBJECT_NAME of a set: its name, or its catalogue number when it has none.
std::string oem_object_name(const ElementSet& set);

// OBJECT_ID of a set: its international designator, or its catalogue
// number when it has none.
std::string oem_object_id(const ElementSet& set);
