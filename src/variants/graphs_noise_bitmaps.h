// The noise-over-bitmaps graph of several Ward variants: a Noise node whose two colour slots are
// each a UnifiedBitmap node. On the diffuse colour the bitmaps read the "uv" vertex input as the
// host supplies it; on the normal map they read the coordinate of the normal-map slot. The
// noise reads the texture point.
#pragma once

#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "library/graph_nodes.h"
#include "ward/ward_pipeline.h"

// The graph's 17 parameters on `input` (e.g. _ward_diffuse_color): the root, then its color1
// and color2 leaves.
// clang-format off
#define OXA_NOISE_BITMAPS_PARAMS(P, input)                                           \
    OXA_NOISE_FED_PARAMS(P, input##_Noise)                                           \
    OXA_UNIFIED_BITMAP_PARAMS(P, input##_Noise_color1_UnifiedBitmap)                 \
    OXA_UNIFIED_BITMAP_PARAMS(P, input##_Noise_color2_UnifiedBitmap)

#define OXA_NOISE_BITMAPS_DIFFUSE_PARAMS(P) OXA_NOISE_BITMAPS_PARAMS(P, _ward_diffuse_color)
// clang-format on

// The graph colour at node uv `s` and point `p`, from the fields of `obj` on `input`. The
// color2 leaf is read before the color1 leaf, and both are read whatever the noise weight.
#define OXA_NOISE_BITMAPS_COLOUR(api, state, s, p, obj, input)                              \
    const Vec4f c2 =                                                                        \
        OXA_UNIFIED_BITMAP_NODE(api, state, s, p, obj, input##_Noise_color2_UnifiedBitmap); \
    const Vec4f c1 =                                                                        \
        OXA_UNIFIED_BITMAP_NODE(api, state, s, p, obj, input##_Noise_color1_UnifiedBitmap); \
    return OXA_NOISE_NODE(api, state, s, p, c1, c2, obj, input##_Noise)

namespace oxa {
namespace variants {

// The graph colour of a class holding OXA_NOISE_BITMAPS_DIFFUSE_PARAMS.
template <class M>
Vec4f noiseOverBitmapsDiffuse(const M& m, IShaderAPI* api, const ShadeState& state,
                              const Vec3f& texturePoint) {
    const Vec2f uv = physical::uvOf(state);
    OXA_NOISE_BITMAPS_COLOUR(api, state, uv, texturePoint, m, _ward_diffuse_color);
}

// The graph on "normal0_map" of a class holding OXA_NOISE_BITMAPS_PARAMS(P, _ward_normal0_map),
// at the coordinate of the normal-map slot; only its red and green tilt the normal.
template <class M>
Vec4f noiseOverBitmapsNormal(const M& m, IShaderAPI* api, const ShadeState& state,
                             const Vec2f& coordinate, const Vec3f& texturePoint) {
    OXA_NOISE_BITMAPS_COLOUR(api, state, coordinate, texturePoint, m, _ward_normal0_map);
}

}  // namespace variants
}  // namespace oxa
