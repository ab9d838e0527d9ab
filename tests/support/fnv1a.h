#pragma once
// FNV-1a, 64 bits: a short fingerprint of a file's bytes for golden tests.

#include <cstdint>
#include <string_view>

inline uint64_t fnv1a(std::string_view bytes)
{
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}
