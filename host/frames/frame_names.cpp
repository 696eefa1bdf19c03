/*
 * Maps frames to and from their names through one code table, and separately to the names used in
 * orbit messages.
 */
#include "frames/frame_names.h"

#include <cstdint>

namespace {

// Codes must equal the enumerator values of Frame, since both directions cast between them.
const CodeName k_frames[] = {{"teme", 0}, {"itrf", 1}, {"j2000", 2}};

}  // namespace

const CodeTable k_frame_table{k_frames, sizeof k_frames / sizeof k_frames[0]};

bool parse_frame(const std::string& name, Frame& frame)
{
    std::int32_t code = 0;
    // An unknown name leaves `frame` unchanged.
    if (!code_of(k_frame_table, name, code)) return false;
    frame = static_cast<Frame>(code);
    return true;
}

const char* frame_name(Frame frame)
{
    return name_of(k_frame_table, static_cast<std::int32_t>(frame));
}

const char* oem_frame_name(Frame frame)
{
    switch (frame) {
    case Frame::itrf: return "ITRF";
    case Frame::j2000: return "EME2000";
    default: return "TEME";
    }
}
