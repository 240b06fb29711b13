// Transformed 2-D texture read shared by the physically based materials.
#pragma once

#include "host/IShaderAPI.h"
#include "host/ITexture.h"
#include "host/ShadeState.h"
#include "runtime/types.h"

namespace oxa {

// The first two components of the row vector (u, v, 1) times a map transform.
inline Vec2f mapCoordinate(const Vec2f& uv, const Mat3f& m) {
    return Vec2f{(uv.x * m[0] + uv.y * m[3]) + m[6], (uv.x * m[1] + uv.y * m[4]) + m[7]};
}

// RGB of `map` at mapCoordinate(uv, transform); no wrapping. An unbound map reads as (0, 0, 0)
// without a call. `api` and `state` are not read.
Vec3f f_lookupTexture2D(IShaderAPI* api, const ShadeState& state, Vec2f uv,
                        const TextureSampler2D& map, const Mat3f& transform);

}  // namespace oxa
