// The noise-over-bitmaps graph of several Ward variants: a Noise node whose two colour slots are
// each a UnifiedBitmap node. On the diffuse colour the bitmaps read the "uv" vertex input as the
// host supplies it; on the normal map they read the coordinate of the normal-map slot. The
// noise reads the texture point.
#pragma once

#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "library/graph_nodes.h"
#include "library/physical_inputs.h"
#include "runtime/types.h"

// The graph's 17 parameters on `input` (e.g. _ward_diffuse_color): the root, then its color1
// and color2 leaves.
// clang-format off
#define OXA_NOISE_BITMAPS_PARAMS(P, input)                                           \
    OXA_NOISE_FED_PARAMS(P, input##_Noise)                                           \
    OXA_UNIFIED_BITMAP_PARAMS(P, input##_Noise_color1_UnifiedBitmap)                 \
    OXA_UNIFIED_BITMAP_PARAMS(P, input##_Noise_color2_UnifiedBitmap)

#define OXA_NOISE_BITMAPS_DIFFUSE_PARAMS(P) OXA_NOISE_BITMAPS_PARAMS(P, _ward_diffuse_color)
// clang-format on

// The fields of the graph on `input` of `obj`.
// clang-format off
#define OXA_NOISE_BITMAPS_FIELDS(obj, input)                                                  \
    ::oxa::variants::NoiseBitmapsFields{                                                      \
        OXA_NOISE_FIELDS(obj, input##_Noise),                                                 \
        OXA_UNIFIED_BITMAP_FIELDS(obj, input##_Noise_color1_UnifiedBitmap),                   \
        OXA_UNIFIED_BITMAP_FIELDS(obj, input##_Noise_color2_UnifiedBitmap)}
// clang-format on

namespace oxa {
namespace variants {

struct NoiseBitmapsFields {
    NoiseFields noise;
    UnifiedBitmapFields color1;
    UnifiedBitmapFields color2;
};

// The graph colour at node uv `s` and point `p`. The color2 leaf is read before the color1 leaf,
// and both are read whatever the noise weight.
inline Vec4f noiseOverBitmaps(IShaderAPI* api, const ShadeState& state, const Vec2f& s,
                              const Vec3f& p, const NoiseBitmapsFields& graph) {
    const Vec4f c2 = unifiedBitmapNode(api, state, s, p, graph.color2);
    const Vec4f c1 = unifiedBitmapNode(api, state, s, p, graph.color1);
    return noiseNode(api, state, s, p, c1, c2, graph.noise);
}

// The graph colour of a class holding OXA_NOISE_BITMAPS_DIFFUSE_PARAMS.
template <class M>
Vec4f noiseOverBitmapsDiffuse(const M& m, IShaderAPI* api, const ShadeState& state,
                              const Vec3f& texturePoint) {
    return noiseOverBitmaps(api, state, physical::uvOf(state), texturePoint,
                            OXA_NOISE_BITMAPS_FIELDS(m, _ward_diffuse_color));
}

// The graph on "normal0_map" of a class holding OXA_NOISE_BITMAPS_PARAMS(P, _ward_normal0_map),
// at the coordinate of the normal-map slot; only its red and green tilt the normal.
template <class M>
Vec4f noiseOverBitmapsNormal(const M& m, IShaderAPI* api, const ShadeState& state,
                             const Vec2f& coordinate, const Vec3f& texturePoint) {
    return noiseOverBitmaps(api, state, coordinate, texturePoint,
                            OXA_NOISE_BITMAPS_FIELDS(m, _ward_normal0_map));
}

}  // namespace variants
}  // namespace oxa
