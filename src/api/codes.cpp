/*
 * Maps the callers' integer codes to the core's model and mode values; an unknown code leaves the
 * output argument unwritten.
 */
#include "codes.h"

bool gravity_for_code(int32_t code, GravityModel& model)
{
    switch (code) {
    case 72: model = wgs72; return true;
    case 84: model = wgs84; return true;
    case 721: model = wgs72old; return true;
    default: return false;
    }
}

bool mode_for_code(int32_t code, OperationMode& mode)
{
    switch (code) {
    case 0: mode = 'a'; return true;
    case 1: mode = 'i'; return true;
    default: return false;
    }
}
