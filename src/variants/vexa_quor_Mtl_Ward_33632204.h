// vexa_quor_Mtl_Ward_33632204: the Ward material whose two normal maps and whose diffuse colour
// are each a noise node blending two noise nodes, each of these blending two bitmaps.
#pragma once

#include "frame/clipping.h"
#include "frame/params.h"
#include "variants/graphs_nested_noise.h"
#include "ward/ward_params.h"
#include "ward/ward_pipeline.h"

// The normal-map graph is registered before the diffuse graph.
// clang-format off
#define OXA_WARD_33632204_PARAMS(P)                      \
    OXA_WARD_PARAMS(P)                                   \
    OXA_NESTED_NOISE_PARAMS(P, _ward_normal0_map)        \
    OXA_NESTED_NOISE_PARAMS(P, _ward_diffuse_color)
// clang-format on

namespace oxa {

class vexa_quor_Mtl_Ward_33632204 final : public MaterialShader {
    OXA_SHADER_BODY(vexa_quor_Mtl_Ward_33632204,
                    CAP_SHADE | CAP_TRANSMISSION | CAP_TRANSFER | CAP_SAMPLE,
                    OXA_WARD_33632204_PARAMS, OXA_PHYSICAL_VERTEX, OXA_NO_ROWS)
    OXA_WARD_GRAPHS(ward::GRAPH_DIFFUSE | ward::GRAPH_NORMAL)
    OXA_WARD_MATERIAL_METHODS
    Vec4f normalGraph(IShaderAPI* api, const ShadeState& state, const Vec2f& coordinate,
                      const Vec3f& texturePoint) const;
    Vec4f diffuseGraph(IShaderAPI* api, const ShadeState& state, const Vec3f& texturePoint) const;
};

}  // namespace oxa
