// Curves and small per-channel rules of the Ward family: glossiness to Ward roughness, refraction
// glossiness to trace roughness, and the clamps and tests the pipeline applies to colours.
#pragma once

#include <algorithm>

#include "runtime/runtime.h"
#include "runtime/types.h"

namespace oxa {
namespace ward {

// Glossiness (a map's red times its amount) to Ward roughness. Not monotonic: least near 0.9,
// with a small step at x = 0.5.
float glossinessToRoughness(float g);

// Refraction glossiness to the roughness handed to traceGlossyRefraction.
float refractGlossToRoughness(float g);

// Clamp to [0, 1] where a value that is not greater than 0, or not a number, becomes 0.
inline float clampUnit(float x) {
    if (!(x > 0.0f)) return 0.0f;
    return x > 1.0f ? 1.0f : x;
}

// max(x, max(y, z)).
inline float largest(const Vec3f& v) { return std::max(v.x, std::max(v.y, v.z)); }

// Some component is not equal to 0 (a component that is not a number counts).
inline bool isNonZero(const Vec3f& v) { return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f; }

// The Ward formulas divide by both widths: a width that is not greater than 0, or not a number
// (a zero roughness or anisotropy, an enabled but unbound or black map), is raised to the
// smallest width the material uses. Every positive width passes unchanged.
inline float positiveWidth(float a) { return a > 0.0f ? a : 1e-4f; }

// A direction in a frame: each dot product with T, B, N clamped to [-1, 1], then normalised.
inline Vec3f toFrameLocal(const Frame& frame, const Vec3f& v) {
    return sl_lib_normalize(Vec3f{clampSigned(dot(v, frame[0])), clampSigned(dot(v, frame[1])),
                                  clampSigned(dot(v, frame[2]))});
}

// (x T + y B) + z N of a frame, x term first.
inline Vec3f fromFrameLocal(const Frame& frame, const Vec3f& l) {
    const Vec3f& T = frame[0];
    const Vec3f& B = frame[1];
    const Vec3f& N = frame[2];
    return Vec3f{(l.x * T.x + l.y * B.x) + l.z * N.x, (l.x * T.y + l.y * B.y) + l.z * N.y,
                 (l.x * T.z + l.y * B.z) + l.z * N.z};
}

// The first two components of the row vector (u, v, 1) times a map transform.
inline Vec2f mapCoordinate(const Vec2f& uv, const Mat3f& m) {
    return Vec2f{(uv.x * m[0] + uv.y * m[3]) + m[6], (uv.x * m[1] + uv.y * m[4]) + m[7]};
}

}  // namespace ward
}  // namespace oxa
