// Tangent-frame routines: frame-local to frame space and back, re-orthonormalisation about N,
// the anisotropy rotation about N, and the 3 x 3 part of a transform that turns the vertex
// tangent. A frame is T, B, N in elements 0 to 2; the count is never touched.
#pragma once

#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "library/clamps.h"
#include "runtime/runtime.h"
#include "runtime/types.h"

namespace oxa {

// The upper-left 3 x 3 of a Mat4f.
inline Mat3f upperLeft3x3(const Mat4f& m) {
    Mat3f r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) r[3 * row + col] = m[4 * row + col];
    return r;
}

// A direction in a frame: each dot product with T, B, N clamped to [-1, 1], then normalised.
inline Vec3f toFrameLocal(const Frame& frame, const Vec3f& v) {
    return sl_lib_normalize(Vec3f{clampSignedNanPasses(dot(v, frame[0])),
                                  clampSignedNanPasses(dot(v, frame[1])),
                                  clampSignedNanPasses(dot(v, frame[2]))});
}

// (x T + y B) + z N of a frame, x term first.
inline Vec3f fromFrameLocal(const Frame& frame, const Vec3f& l) {
    const Vec3f& T = frame[0];
    const Vec3f& B = frame[1];
    const Vec3f& N = frame[2];
    return Vec3f{(l.x * T.x + l.y * B.x) + l.z * N.x, (l.x * T.y + l.y * B.y) + l.z * N.y,
                 (l.x * T.z + l.y * B.z) + l.z * N.z};
}

// x*T + y*B + z*N of `localVector` = (x, y, z), nothing normalised. `api`, `state` not read.
Vec3f f_basisToWorld(IShaderAPI* api, const ShadeState& state, const Frame& frame,
                     Vec3f localVector);

// T made orthogonal to N and normalised (kept as it is when of zero length), then B = N x T
// normalised likewise. The incoming B is not read and N is left alone. `api`, `state` not read.
// Defined here so that the shading paths inline it.
inline void f_basisOrthonormalize(IShaderAPI* /*api*/, const ShadeState& /*state*/, Frame& frame) {
    const Vec3f N = frame[2];
    const Vec3f T = frame[0];

    // Tangent: remove its component along N, normalise when it has a length.
    const float d = dot(T, N);
    Vec3f t{T.x - d * N.x, T.y - d * N.y, T.z - d * N.z};
    const float lt = std::sqrt(dot(t, t));
    if (lt > 0.0f) {
        const float r = 1.0f / lt;
        t = Vec3f{t.x * r, t.y * r, t.z * r};
    }
    frame[0] = t;

    // Bitangent: always rebuilt as N x T, so a left-handed input becomes right-handed.
    Vec3f b{N.y * t.z - N.z * t.y, N.z * t.x - N.x * t.z, N.x * t.y - N.y * t.x};
    const float lb = std::sqrt(dot(b, b));
    if (lb > 0.0f) {
        const float r = 1.0f / lb;
        b = Vec3f{b.x * r, b.y * r, b.z * r};
    }
    frame[1] = b;
}

// Turns T and B about N by the anisotropy angle: `rotationValue`, or, when `rotationMapEnable`
// is set, the red of `rotationMap` at the vertex input "uv" (through `rotationTransform`) times
// `rotationAmount`. An angle of exactly 0 leaves the frame untouched. The arguments after
// `frame` are the class's u_anisoRotationValue, u_anisoRotationMapEnable, u_anisoRotationMap,
// u_anisoRotationTransform and u_anisoRotationAmount.
void f_anisoRotateFrame(IShaderAPI* api, const ShadeState& state, Frame& frame, float rotationValue,
                        bool rotationMapEnable, const TextureSampler2D& rotationMap,
                        const Mat3f& rotationTransform, float rotationAmount);

}  // namespace oxa
