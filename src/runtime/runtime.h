// Runtime routines and shared formulas of the shading code.
#pragma once

#include <cmath>

#include "runtime/constants.h"
#include "runtime/types.h"

// A helper of a shading path that the compiler must inline into its caller whatever its size
// (the request helpers of the Ward pipeline, each called once or twice per request).
#define OXA_ALWAYS_INLINE inline __attribute__((always_inline))

namespace oxa {

// Unit vector of v (one reciprocal, three products), or v itself when its length is not > 0.
// Defined here so that every shading path can inline it.
inline Vec3f sl_lib_normalize(const Vec3f& v) {
    const float length = sqrtf((v.x * v.x + v.y * v.y) + v.z * v.z);
    if (length > 0.0f) {
        const float r = 1.0f / length;
        return Vec3f{v.x * r, v.y * r, v.z * r};
    }
    return v;
}

// Row vector v times m.
Vec4f operator*(const Vec4f& v, const Mat4f& m);

// Base-2 logarithm as the shaders compute it: a float division by LOG2_DIVISOR.
inline float sl_lib_log2(float x) { return logf(x) / LOG2_DIVISOR; }

// Dot product, x term first.
inline float dot(const Vec3f& a, const Vec3f& b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }

// True when v has a length greater than 0, that is when sqrtf(dot(v, v)) > 0: the square root of
// a float is greater than 0 exactly when the float is (a negative, a NaN and both zeros give no
// positive root, every positive float a positive one), so the root itself is never formed.
inline bool hasPositiveLength(const Vec3f& v) { return dot(v, v) > 0.0f; }

// Every float below this makes expf round to 0 (e^x below half the smallest subnormal); from it
// on expf is not 0.
constexpr float kExpfRoundsToZero = -0x1.9fe368p6f;

// expf(x), answering 0 directly where expf rounds to 0: that skips the maths library's slow
// underflow path without changing a bit (a NaN still goes to expf).
inline float expfUnderflowing(float x) { return x < kExpfRoundsToZero ? 0.0f : expf(x); }

// powf(x, p), answering 1 directly for an exponent of 0: powf(x, 0) is 1 for every x, a NaN
// included (a reflectivity curve whose exponent is left at 0 needs no call).
inline float powfZeroExponentOne(float x, float p) { return p == 0.0f ? 1.0f : powf(x, p); }

// Smooth Hermite step, formed as (t·t)·(t·(−2) + 3); callers clamp t where they need to.
inline float smoothstep(float t) { return (t * t) * (t * (-2.0f) + 3.0f); }

// Soft terminator ramp: weight of a light sample from its cosine with the shading normal.
// Rises from 0 at 0.05 to 1 at 0.25; a cosine that is not a number weighs 0.
inline float terminatorRamp(float cosNL) {
    const float d = cosNL - TERMINATOR_START;
    if (d > TERMINATOR_WIDTH) return 1.0f;
    if (d > 0.0f) {
        // s·s·(3 − 2s): the same rounding as the smooth step.
        return smoothstep(d / 0.2f);
    }
    return 0.0f;
}

// The lift of reflectionBend for a reflection R that leaves the surface too flat (or at a cosine
// that is not a number).
Vec3f bentReflection(const Vec3f& I, const Vec3f& N, const Vec3f& Ng);

// Reflection of I about N, lifted where needed so that it leaves the geometric surface (normal
// Ng) at a cosine of at least REFLECTION_BEND_LIMIT. The unbent case is inline.
inline Vec3f reflectionBend(const Vec3f& I, const Vec3f& N, const Vec3f& Ng) {
    const float k = 2.0f * dot(I, N);
    const Vec3f R{I.x - k * N.x, I.y - k * N.y, I.z - k * N.z};
    // Written so that a cosine that is not a number goes on to the bend.
    if (dot(R, Ng) >= REFLECTION_BEND_LIMIT) return R;
    return bentReflection(I, N, Ng);
}

}  // namespace oxa
