#include "frames/frame_names.h"

bool parse_frame(const std::string& name, Frame& frame)
{
    if (name == "teme") frame = Frame::teme;
    else if (name == "itrf") frame = Frame::itrf;
    else if (name == "j2000") frame = Frame::j2000;
    else return false;
    return true;
}

const char* frame_name(Frame frame)
{
    switch (frame) {
    case Frame::itrf: return "itrf";
    case Frame::j2000: return "j2000";
    default: return "teme";
    }
}

const char* oem_frame_name(Frame frame)
{
    switch (frame) {
    case Frame::itrf: return "ITRF";
    case Frame::j2000: return "EME2000";
    default: return "TEME";
    }
}
