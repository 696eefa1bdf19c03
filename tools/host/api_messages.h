// Messages and statuses of the geometry's C interface (geometry_api.cpp,
// oem_api.cpp): no exception leaves a C function; a failure of the C++
// side becomes ORV_TOOLS_FAILED with its reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "orv_tle_tools.h"

// `text` into `message` of `size` bytes, cut to size - 1 and a NUL.
inline void put_message(char* message, std::size_t size, const std::string& text)
{
    if (message == nullptr || size == 0) return;
    const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(message, text.data(), n);
    message[n] = '\0';
}

// The same for a size given by address (<= 0: no message).
inline void put_message(char* message, const int32_t* size, const std::string& text)
{
    if (size != nullptr && *size > 0) put_message(message, static_cast<std::size_t>(*size), text);
}

// body(text) -> status, with what it throws turned into ORV_TOOLS_FAILED
// and its message.
template <typename Body>
int32_t guarded_status(std::string& text, Body body)
{
    try {
        return body(text);
    } catch (const std::bad_alloc&) {
        text = "out of memory";
    } catch (const std::exception& e) {
        text = e.what();
    }
    return ORV_TOOLS_FAILED;
}
