// libOrv_tle for the command: the host library's loader, its failure worded
// for the command's users.
#pragma once

#include <string>

#include "propagate/library_loader.h"

// load_orv_library of the file --library names (empty: the search); a
// search that found nothing says how to name one.
inline bool load_command_library(const std::string& path, OrvFunctions& fn, std::string& loaded,
                                 std::string& error)
{
    if (load_orv_library(path, fn, loaded, error)) return true;
    if (path.empty() && error.rfind("no library found", 0) == 0)
        error += "; give one with --library PATH";
    return false;
}
