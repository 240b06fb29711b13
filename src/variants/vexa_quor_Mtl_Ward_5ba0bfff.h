// vexa_quor_Mtl_Ward_5ba0bfff: the Ward material whose two normal maps are one solid noise at
// the texture point mixing two colour parameters; its red and green tilt the normal.
#pragma once

#include "frame/clipping.h"
#include "frame/params.h"
#include "library/graph_nodes.h"
#include "ward/ward_params.h"
#include "ward/ward_pipeline.h"

// clang-format off
#define OXA_WARD_5BA0BFFF_PARAMS(P)                  \
    OXA_WARD_PARAMS(P)                               \
    OXA_NOISE_PARAMS(P, _ward_normal0_map_Noise)
// clang-format on

namespace oxa {

class vexa_quor_Mtl_Ward_5ba0bfff final : public MaterialShader {
    OXA_SHADER_BODY(vexa_quor_Mtl_Ward_5ba0bfff,
                    CAP_SHADE | CAP_TRANSMISSION | CAP_TRANSFER | CAP_SAMPLE,
                    OXA_WARD_5BA0BFFF_PARAMS, OXA_PHYSICAL_VERTEX, OXA_NO_ROWS)
    OXA_WARD_GRAPHS(ward::GRAPH_NORMAL)
    OXA_WARD_MATERIAL_METHODS
    Vec4f normalGraph(IShaderAPI* api, const ShadeState& state, const Vec2f& coordinate,
                      const Vec3f& texturePoint) const;
};

}  // namespace oxa
