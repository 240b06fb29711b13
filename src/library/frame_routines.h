// Tangent-frame routines: frame-local to frame space, re-orthonormalisation about N, and the
// anisotropy rotation about N. A frame is T, B, N in elements 0 to 2; the count is never touched.
#pragma once

#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "runtime/types.h"

namespace oxa {

// x*T + y*B + z*N of `localVector` = (x, y, z), nothing normalised. `api`, `state` not read.
Vec3f f_basisToWorld(IShaderAPI* api, const ShadeState& state, const Frame& frame,
                     Vec3f localVector);

// T made orthogonal to N and normalised (kept as it is when of zero length), then B = N x T
// normalised likewise. The incoming B is not read and N is left alone. `api`, `state` not read.
void f_basisOrthonormalize(IShaderAPI* api, const ShadeState& state, Frame& frame);

// Turns T and B about N by the anisotropy angle: `rotationValue`, or, when `rotationMapEnable`
// is set, the red of `rotationMap` at the vertex input "uv" (through `rotationTransform`) times
// `rotationAmount`. An angle of exactly 0 leaves the frame untouched. The arguments after
// `frame` are the class's u_anisoRotationValue, u_anisoRotationMapEnable, u_anisoRotationMap,
// u_anisoRotationTransform and u_anisoRotationAmount.
void f_anisoRotateFrame(IShaderAPI* api, const ShadeState& state, Frame& frame, float rotationValue,
                        bool rotationMapEnable, const TextureSampler2D& rotationMap,
                        const Mat3f& rotationTransform, float rotationAmount);

}  // namespace oxa
