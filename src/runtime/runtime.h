// Runtime routines and shared formulas of the shading code.
#pragma once

#include <cmath>

#include "runtime/constants.h"
#include "runtime/types.h"

namespace oxa {

// Unit vector of v (one reciprocal, three products), or v itself when its length is not > 0.
Vec3f sl_lib_normalize(const Vec3f& v);

// Row vector v times m.
Vec4f operator*(const Vec4f& v, const Mat4f& m);

// Base-2 logarithm as the shaders compute it: a float division by LOG2_DIVISOR.
inline float sl_lib_log2(float x) { return logf(x) / LOG2_DIVISOR; }

// Dot product, x term first.
inline float dot(const Vec3f& a, const Vec3f& b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }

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

// Reflection of I about N, lifted where needed so that it leaves the geometric surface (normal
// Ng) at a cosine of at least REFLECTION_BEND_LIMIT.
Vec3f reflectionBend(const Vec3f& I, const Vec3f& N, const Vec3f& Ng);

}  // namespace oxa
