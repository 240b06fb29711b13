// The clamps of the shading code, in one place. Each is named by its range and by what it makes
// of a value that is not a number (NaN); every value inside the range passes unchanged. They are
// not interchangeable: which one a formula uses is part of its result. All are comparisons, not
// fmin and fmax, whose zero signs and signalling NaNs differ between the maths library and
// inlined code.
#pragma once

namespace oxa {

// To [-1, 1]; NaN passes through. A cosine carried a few ulps past 1 by rounding comes back into
// the domain of acosf.
inline float clampSignedNanPasses(float x) {
    if (x < -1.0f) return -1.0f;
    return x > 1.0f ? 1.0f : x;
}

// To [-1, 1]; NaN becomes -1.
inline float clampSignedNanToMinusOne(float x) {
    if (!(x >= -1.0f)) return -1.0f;
    return x > 1.0f ? 1.0f : x;
}

// To [0, 1]; NaN becomes 0, as does every value not above 0 (a negative zero included).
inline float clampUnitNanToZero(float x) {
    if (!(x > 0.0f)) return 0.0f;
    return x > 1.0f ? 1.0f : x;
}

// To [0, 1]; NaN passes through, and so does a negative zero.
inline float clampUnitNanPasses(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

// To [0, 1]; NaN becomes 1: it is not below 0 and not below 1. A negative zero passes.
inline float clampUnitNanToOne(float x) { return !(x < 0.0f) ? (x < 1.0f ? x : 1.0f) : 0.0f; }

}  // namespace oxa
