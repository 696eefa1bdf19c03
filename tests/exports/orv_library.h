// Loads the built library by file name at run time and looks the four
// exports up by name, as a host program does.
#pragma once

#include <cstdint>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

// Where the library under test lives: a full path on Linux, the bare file
// name on Windows (the DLL sits beside the test program).
#ifndef ORV_TLE_LIBRARY_PATH
#error "ORV_TLE_LIBRARY_PATH must name the library under test"
#endif

using InstalledFn = void (*)();
using GetconstFn = void (*)(const int32_t*, double*, double*, double*, double*,
                            double*, int32_t*);
using Sgp4Fn = void (*)(const int32_t*, const double*, const double*, const double*,
                        const double*, const double*, const double*, const double*,
                        const double*, const int32_t*, const int32_t*, const double*,
                        const int32_t*, double*, double*, double*, int32_t*, int32_t*);
using UnkozaiFn = void (*)(const double*, const double*, const double*, const int32_t*,
                           const int32_t*, double*, double*, int32_t*);

struct OrvLibrary {
    void* handle = nullptr;
    InstalledFn installed = nullptr;
    GetconstFn getconst = nullptr;
    Sgp4Fn sgp4 = nullptr;
    UnkozaiFn unkozai = nullptr;
};

inline void* orv_symbol(void* handle, const char* name)
{
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
    return dlsym(handle, name);
#endif
}

// The library, loaded once per test program; every member is null when it
// could not be loaded.
inline const OrvLibrary& orv_library()
{
    static const OrvLibrary lib = [] {
        OrvLibrary l;
#if defined(_WIN32)
        l.handle = reinterpret_cast<void*>(LoadLibraryA(ORV_TLE_LIBRARY_PATH));
#else
        l.handle = dlopen(ORV_TLE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
#endif
        if (l.handle == nullptr) return l;
        l.installed = reinterpret_cast<InstalledFn>(orv_symbol(l.handle, "Orv_installed"));
        l.getconst = reinterpret_cast<GetconstFn>(orv_symbol(l.handle, "Orv_tle_getconst"));
        l.sgp4 = reinterpret_cast<Sgp4Fn>(orv_symbol(l.handle, "Orv_tle_sgp4"));
        l.unkozai = reinterpret_cast<UnkozaiFn>(orv_symbol(l.handle, "Orv_tle_unkozai"));
        return l;
    }();
    return lib;
}
