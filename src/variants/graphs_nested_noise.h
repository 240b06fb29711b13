// The nested-noise graph of a Ward variant input: a root Noise node whose two colour slots are
// Noise nodes, each mixing two UnifiedBitmap nodes. The bitmaps read the node uv they are
// handed, every Noise node the texture point, each through its own matrix and size.
#pragma once

#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "library/graph_nodes.h"
#include "variants/graphs_noise_bitmaps.h"

// The graph's 41 parameters on `input` (e.g. _ward_normal0_map), level by level from the root:
// the root, its color1 and color2 Noise nodes, then the four bitmaps.
// clang-format off
#define OXA_NESTED_NOISE_PARAMS(P, input)                                          \
    OXA_NOISE_FED_PARAMS(P, input##_Noise)                                         \
    OXA_NOISE_FED_PARAMS(P, input##_Noise_color1_Noise)                            \
    OXA_NOISE_FED_PARAMS(P, input##_Noise_color2_Noise)                            \
    OXA_UNIFIED_BITMAP_PARAMS(P, input##_Noise_color1_Noise_color1_UnifiedBitmap)  \
    OXA_UNIFIED_BITMAP_PARAMS(P, input##_Noise_color1_Noise_color2_UnifiedBitmap)  \
    OXA_UNIFIED_BITMAP_PARAMS(P, input##_Noise_color2_Noise_color1_UnifiedBitmap)  \
    OXA_UNIFIED_BITMAP_PARAMS(P, input##_Noise_color2_Noise_color2_UnifiedBitmap)
// clang-format on

// The fields of the graph on `input` of `obj`: the root R, then the noise-over-bitmaps graphs N1
// and N2 on its colour slots.
// clang-format off
#define OXA_NESTED_NOISE_FIELDS(obj, input)                                                   \
    ::oxa::variants::NestedNoiseFields{                                                       \
        OXA_NOISE_FIELDS(obj, input##_Noise),                                                 \
        OXA_NOISE_BITMAPS_FIELDS(obj, input##_Noise_color1),                                  \
        OXA_NOISE_BITMAPS_FIELDS(obj, input##_Noise_color2)}
// clang-format on

namespace oxa {
namespace variants {

struct NestedNoiseFields {
    NoiseFields root;
    NoiseBitmapsFields color1;
    NoiseBitmapsFields color2;
};

// The graph colour at node uv `s` and point `p`. Inputs are evaluated before the node they feed,
// the color2 slot before the color1 slot, so the host sees N2's noise (after its bitmaps) first,
// then N1's, then R's. Nothing is skipped for a weight of exactly 0 or 1.
inline Vec4f nestedNoise(IShaderAPI* api, const ShadeState& state, const Vec2f& s, const Vec3f& p,
                         const NestedNoiseFields& graph) {
    const Vec4f n2 = noiseOverBitmaps(api, state, s, p, graph.color2);
    const Vec4f n1 = noiseOverBitmaps(api, state, s, p, graph.color1);
    return noiseNode(api, state, s, p, n1, n2, graph.root);
}

// The graph on "normal0_map" of a class holding OXA_NESTED_NOISE_PARAMS(P, _ward_normal0_map),
// at the coordinate of the normal-map slot; only its red and green tilt the normal.
template <class M>
Vec4f nestedNoiseNormal(const M& m, IShaderAPI* api, const ShadeState& state, const Vec2f& s,
                        const Vec3f& p) {
    return nestedNoise(api, state, s, p, OXA_NESTED_NOISE_FIELDS(m, _ward_normal0_map));
}

// The graph on "diffuse_color" of a class holding
// OXA_NESTED_NOISE_PARAMS(P, _ward_diffuse_color); the whole RGBA colour is used.
template <class M>
Vec4f nestedNoiseDiffuse(const M& m, IShaderAPI* api, const ShadeState& state, const Vec2f& s,
                         const Vec3f& p) {
    return nestedNoise(api, state, s, p, OXA_NESTED_NOISE_FIELDS(m, _ward_diffuse_color));
}

}  // namespace variants
}  // namespace oxa
