// The bitmap normal-map graph of several Ward variants: one UnifiedBitmap node on the input
// "normal0_map" that stands in for both normal-map texels. Each slot evaluates the node afresh
// at its own coordinate, (uv, 1) times u_normal0Transform or u_normal1Transform.
#pragma once

#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "library/graph_nodes.h"

// The graph's 5 parameters, registered directly after the Ward material's 96.
// clang-format off
#define OXA_BITMAP_NORMAL_PARAMS(P)                                  \
    OXA_UNIFIED_BITMAP_PARAMS(P, _ward_normal0_map_UnifiedBitmap)
// clang-format on

namespace oxa {
namespace variants {

// The node colour of a class holding OXA_BITMAP_NORMAL_PARAMS at the coordinate of the slot;
// only its red and green tilt the normal.
template <class M>
Vec4f bitmapNormal(const M& m, IShaderAPI* api, const ShadeState& state, const Vec2f& coordinate,
                   const Vec3f& texturePoint) {
    return unifiedBitmapNode(api, state, coordinate, texturePoint,
                             OXA_UNIFIED_BITMAP_FIELDS(m, _ward_normal0_map_UnifiedBitmap));
}

}  // namespace variants
}  // namespace oxa
