// 3-D texture-coordinate generator placing the solid textures of the procedural bumps.
#pragma once

#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "runtime/types.h"

namespace oxa {

// scale * (Rx(-angles.x) Ry(-angles.y) Rz(-angles.z) q + offset.xyz), with q = transform times
// the column vector `point` in mode 0 and q = `point` in any other mode. offset.w, extraA,
// extraB, `api` and `state` are not read.
Vec3f f_vexa_quor_XYZGenerator(IShaderAPI* api, const ShadeState& state, int mode, Vec3f point,
                               const Mat3f& transform, Vec4f offset, Vec3f scale, Vec3f angles,
                               float extraA, float extraB);

}  // namespace oxa
