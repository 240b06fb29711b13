// Transformed 2-D texture read shared by the physically based materials.
#pragma once

#include "host/IShaderAPI.h"
#include "host/ITexture.h"
#include "host/ShadeState.h"
#include "runtime/types.h"

namespace oxa {

// RGB of `map` at the first two components of the row vector (u, v, 1) times `transform`; no
// wrapping. An unbound map reads as (0, 0, 0) without a call. `api` and `state` are not read.
Vec3f f_lookupTexture2D(IShaderAPI* api, const ShadeState& state, Vec2f uv,
                        const TextureSampler2D& map, const Mat3f& transform);

}  // namespace oxa
