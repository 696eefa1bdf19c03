/*
 * Finds and opens the propagation library at run time and fills a table of function pointers from
 * it. load_orv_library builds a list of candidate paths, takes the first that open_library
 * accepts, then looks up each function with bind. The handle is not closed after success, so the
 * pointers stay valid while the process runs.
 */
#include "library_loader.h"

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

namespace {

std::string executable_directory()
{
#if defined(_WIN32)
    char buffer[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    if (n == 0 || n >= sizeof buffer) return std::string();
    std::string path(buffer, n);
    const std::size_t slash = path.find_last_of("\\/");
#else
    std::vector<char> buffer(4096);
    // readlink adds no terminating NUL, so the string is built from the returned length. Where
    // /proc/self/exe cannot be read, the result is empty and the caller skips this directory.
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return std::string();
    std::string path(buffer.data(), static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
#endif
    // Keeps the trailing slash, so the caller can append a file name directly.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void* open_library(const std::string& path, std::string& error)
{
#if defined(_WIN32)
    HMODULE h = LoadLibraryA(path.c_str());
    if (h == nullptr) error = path + ": cannot be loaded (error " + std::to_string(GetLastError()) + ")";
    return reinterpret_cast<void*>(h);
#else
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) {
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

template <typename F>
bool bind(void* handle, const char* name, F& f, const std::string& path, std::string& error)
{
    // Shared by the four function types: F is deduced from the field that receives the pointer.
    f = reinterpret_cast<F>(symbol(handle, name));
    if (f == nullptr) error = path + ": has no function " + name;
    return f != nullptr;
}

}  // namespace

bool load_orv_library(const std::string& path, OrvFunctions& fn, std::string& loaded,
                      std::string& error)
{
    std::vector<std::string> candidates;
    if (!path.empty()) {
        // A path given by the user is the only candidate; there is no fallback to another library.
        candidates.push_back(path);
    } else {
        const std::string dir = executable_directory();
        if (!dir.empty()) candidates.push_back(dir + ORV_TLE_LIBRARY_NAME);
        if (*ORV_TLE_BUILD_LIBRARY != '\0') candidates.push_back(ORV_TLE_BUILD_LIBRARY);
        // A bare file name leaves the search to the system's loader.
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
        if (path.empty()) {
            error = "no library found (tried";
            for (const std::string& c : candidates) error += " " + c;
            error += "); give one with --library PATH";
        }
        return false;
    }
    // Stops at the first missing function, so error names that one. After a false return some
    // fields of fn may be set already; the table is usable only after true.
    return bind(handle, "Orv_installed", fn.installed, loaded, error) &&
           bind(handle, "Orv_tle_getconst", fn.getconst, loaded, error) &&
           bind(handle, "Orv_tle_sgp4", fn.sgp4, loaded, error) &&
           bind(handle, "Orv_tle_unkozai", fn.unkozai, loaded, error);
}
