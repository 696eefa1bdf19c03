/*
 * Finds the shared library at run time, opens it and fills a table of function pointers from it.
 * load_orv_library lists candidate paths in order of preference, keeps the first that opens and
 * binds each function by name; module_directory, open_library and symbol hide the platform
 * differences. The library is not closed again here, so the pointers in `fn` stay valid after the
 * return.
 */
#include "propagate/library_loader.h"

#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

// File name of the library and its path in the build tree, given by the
// build.
#ifndef ORV_TLE_LIBRARY_NAME
#error "ORV_TLE_LIBRARY_NAME must give the library's file name"
#endif
#ifndef ORV_TLE_BUILD_LIBRARY
#define ORV_TLE_BUILD_LIBRARY ""
#endif
// The installed library folder seen from the installed programs' folder
// ("../lib/" or "" where both are one), given by the build.
#ifndef ORV_TLE_PROGRAM_TO_LIBRARY
#define ORV_TLE_PROGRAM_TO_LIBRARY ""
#endif

namespace {

// Folder of the file the code at `address` was loaded from (the running
// program for null), with its trailing separator; "" when unknown.
std::string module_directory(const void* address)
{
#if defined(_WIN32)
    // Left null for a null address, which makes GetModuleFileNameA report the running program's
    // own file.
    HMODULE module = nullptr;
    if (address != nullptr &&
        !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(address), &module))
        return std::string();
    char buffer[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameA(module, buffer, sizeof buffer);
    // A result that fills the buffer means the path was cut short, so it counts as unknown.
    if (n == 0 || n >= sizeof buffer) return std::string();
    std::string path(buffer, n);
    const std::size_t slash = path.find_last_of("\\/");
#else
    std::string path;
    if (address != nullptr) {
        Dl_info info;
        if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return std::string();
        path = info.dli_fname;
    } else {
        std::vector<char> buffer(4096);
        // readlink writes no terminating zero, so the string is built from the returned length.
        // Where /proc is absent the call fails and the folder is unknown.
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
        if (n <= 0) return std::string();
        path.assign(buffer.data(), static_cast<std::size_t>(n));
    }
    const std::size_t slash = path.rfind('/');
#endif
    // Keeping the separator lets a file name be appended directly: "/opt/bin/tool" gives
    // "/opt/bin/".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void* open_library(const std::string& path, std::string& error)
{
#if defined(_WIN32)
    HMODULE h = LoadLibraryA(path.c_str());
    if (h == nullptr) error = path + ": cannot be loaded (error " + std::to_string(GetLastError()) + ")";
    return reinterpret_cast<void*>(h);
#else
    // RTLD_NOW resolves undefined functions at once, so a library with unmet dependencies fails
    // here, where the next candidate can still be tried, and not at a later call. RTLD_LOCAL keeps
    // its symbols from serving libraries loaded afterwards.
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) {
        // Read once and kept, because dlerror clears its message when called.
        const char* e = dlerror();
        error = e != nullptr ? e : path + ": cannot be loaded";
    }
    return h;
#endif
}

void* symbol(void* handle, const char* name)
{
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
    return dlsym(handle, name);
#endif
}

// F is deduced from the member of OrvFunctions, so the cast takes whatever type is declared there.
// Nothing checks it against the library: the declarations must match its functions exactly.
template <typename F>
bool bind(void* handle, const char* name, F& f, const std::string& path, std::string& error)
{
    f = reinterpret_cast<F>(symbol(handle, name));
    if (f == nullptr) error = path + ": has no function " + name;
    return f != nullptr;
}

}  // namespace

bool load_orv_library(const std::string& path, OrvFunctions& fn, std::string& loaded,
                      std::string& error)
{
    std::vector<std::string> candidates;
    // A path given by the caller is the only candidate; there is no fallback to the search.
    if (!path.empty()) {
        candidates.push_back(path);
    } else {
        // Beside this host library, then beside the running program; a
        // program that holds this code itself (orv-tle) then looks where
        // the host library is installed beside it.
        const std::string own = module_directory(reinterpret_cast<const void*>(&load_orv_library));
        if (!own.empty()) candidates.push_back(own + ORV_TLE_LIBRARY_NAME);
        const std::string program = module_directory(nullptr);
        // Skipped when both folders are the same, so that no file is tried twice.
        if (!program.empty() && program != own) candidates.push_back(program + ORV_TLE_LIBRARY_NAME);
        if (!program.empty() && (own.empty() || own == program) && *ORV_TLE_PROGRAM_TO_LIBRARY != '\0')
            candidates.push_back(program + ORV_TLE_PROGRAM_TO_LIBRARY + ORV_TLE_LIBRARY_NAME);
        if (*ORV_TLE_BUILD_LIBRARY != '\0') candidates.push_back(ORV_TLE_BUILD_LIBRARY);
        // A bare file name, without a folder, leaves the search to the system's loader.
        candidates.push_back(ORV_TLE_LIBRARY_NAME);
    }
    void* handle = nullptr;
    std::string first_error;
    for (const std::string& c : candidates) {
        std::string e;
        handle = open_library(c, e);
        if (handle != nullptr) {
            loaded = c;
            break;
        }
        if (first_error.empty() || c == path) first_error = e;
    }
    if (handle == nullptr) {
        error = first_error;
        // After a search the message lists every path tried; for a given path it stays the
        // loader's own message.
        if (path.empty()) {
            error = "no library found (tried";
            for (const std::string& c : candidates) error += " " + c;
            error += ")";
        }
        return false;
    }
    // The chain stops at the first function not found, so `error` names that one and the members
    // after it keep their earlier values.
    return bind(handle, "Orv_installed", fn.installed, loaded, error) &&
           bind(handle, "Orv_tle_getconst", fn.getconst, loaded, error) &&
           bind(handle, "Orv_tle_sgp4", fn.sgp4, loaded, error) &&
           bind(handle, "Orv_tle_unkozai", fn.unkozai, loaded, error);
}
