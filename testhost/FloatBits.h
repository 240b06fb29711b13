// A float's bit pattern and back, for the comparisons and reports that count every bit (the sign
// of a zero, a not-a-number's payload).
#pragma once

#include <cstdint>
#include <cstring>

namespace oxa {
namespace testhost {

inline std::uint32_t bitsOf(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

inline float fromBits(std::uint32_t u) {
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

}  // namespace testhost
}  // namespace oxa
