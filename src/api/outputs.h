// What the exports that fill arrays share about their outputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

// A NaN leaves the library as the one quiet NaN. The sign and payload that
// arithmetic on a NaN gives are not defined by the operations and may differ
// with where an entry stands in a block; a NaN output carries no value, and
// an entry's outputs are then the same wherever it stands.
inline double canonical(double x)
{
    return x != x ? std::numeric_limits<double>::quiet_NaN() : x;
}

// The byte ranges [a, a + a_bytes) and [b, b + b_bytes) share a byte.
inline bool overlap(const void* a, std::size_t a_bytes, const void* b, std::size_t b_bytes)
{
    const std::uintptr_t a0 = reinterpret_cast<std::uintptr_t>(a);
    const std::uintptr_t b0 = reinterpret_cast<std::uintptr_t>(b);
    return a0 < b0 + b_bytes && b0 < a0 + a_bytes;
}
