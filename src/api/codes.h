// External code tables of the exported functions.
#pragma once

#include "../core/gravity.h"
#include "../core/satellite_record.h"

#include <cstdint>

// 72 wgs72, 84 wgs84, 721 wgs72old; false for any other code.
bool gravity_for_code(int32_t code, GravityModel& model);

// 0 'a' (legacy), 1 'i' (improved); false for any other code.
bool mode_for_code(int32_t code, OperationMode& mode);
