// The noise-over-bitmaps diffuse graph of several Ward variants: a Noise node on the diffuse
// colour whose two colour slots are each a UnifiedBitmap node. The bitmaps read the "uv" vertex
// input as the host supplies it, the noise reads the texture point.
#pragma once

#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "library/graph_nodes.h"
#include "ward/ward_pipeline.h"

// The graph's 17 parameters: the root, then its color1 and color2 leaves.
// clang-format off
#define OXA_NOISE_BITMAPS_DIFFUSE_PARAMS(P)                                          \
    OXA_NOISE_FED_PARAMS(P, _ward_diffuse_color_Noise)                               \
    OXA_UNIFIED_BITMAP_PARAMS(P, _ward_diffuse_color_Noise_color1_UnifiedBitmap)     \
    OXA_UNIFIED_BITMAP_PARAMS(P, _ward_diffuse_color_Noise_color2_UnifiedBitmap)
// clang-format on

namespace oxa {
namespace variants {

// The graph colour of a class holding OXA_NOISE_BITMAPS_DIFFUSE_PARAMS.
template <class M>
Vec4f noiseOverBitmapsDiffuse(const M& m, IShaderAPI* api, const ShadeState& state,
                              const Vec3f& texturePoint) {
    const Vec2f uv = ward::uvOf(state);
    // The color2 leaf is read before the color1 leaf.
    const Vec4f c2 = OXA_UNIFIED_BITMAP_NODE(api, state, uv, texturePoint, m,
                                             _ward_diffuse_color_Noise_color2_UnifiedBitmap);
    const Vec4f c1 = OXA_UNIFIED_BITMAP_NODE(api, state, uv, texturePoint, m,
                                             _ward_diffuse_color_Noise_color1_UnifiedBitmap);
    return OXA_NOISE_NODE(api, state, uv, texturePoint, c1, c2, m, _ward_diffuse_color_Noise);
}

}  // namespace variants
}  // namespace oxa
