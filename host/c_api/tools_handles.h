// The handles of the host library's C interface, shared by the files that
// implement it (orv_tle_tools.cpp, geometry_api.cpp).
#pragma once

#include <string>

#include "propagate/library_loader.h"
#include "read/read_element_sets.h"

struct Orv_tools_sets {
    ElementSetList list;
};

struct Orv_tools_library {
    OrvFunctions fn;
    std::string path;
};
