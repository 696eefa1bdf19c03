// Loads libOrv_tle at run time by file name and looks up its functions by
// name, as every host of the library does; no host is linked against it.
#pragma once

#include <cstdint>
#include <string>

struct OrvFunctions {
    void (*installed)() = nullptr;
    void (*getconst)(const int32_t*, double*, double*, double*, double*, double*, int32_t*) =
        nullptr;
    void (*sgp4)(const int32_t*, const double*, const double*, const double*, const double*,
                 const double*, const double*, const double*, const double*, const int32_t*,
                 const int32_t*, const double*, const int32_t*, double*, double*, double*,
                 int32_t*, int32_t*) = nullptr;
    void (*unkozai)(const double*, const double*, const double*, const int32_t*,
                    const int32_t*, double*, double*, int32_t*) = nullptr;
};

// Loads the library at `path` (or, when `path` is empty, the first that
// loads of: beside this host library, beside the running program, the
// build tree, the loader's own search) and fills `fn`. On failure returns false and explains in `error`.
// `loaded` receives the path that was used.
bool load_orv_library(const std::string& path, OrvFunctions& fn, std::string& loaded,
                      std::string& error);
