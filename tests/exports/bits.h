// The bits of a double, for comparisons that must hold to the last bit
// (the sign and payload of a NaN included).
#pragma once

#include <cstdint>
#include <cstring>

inline uint64_t bits(double x)
{
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}
