// vexa_quor_Mtl_Ward_120b7820: the Ward material whose diffuse colour, when the diffuse map is
// enabled, is a solid noise at the texture point mixing two colour parameters.
#pragma once

#include "frame/clipping.h"
#include "frame/params.h"
#include "library/graph_nodes.h"
#include "ward/ward_params.h"
#include "ward/ward_pipeline.h"

// clang-format off
#define OXA_WARD_120B7820_PARAMS(P)                  \
    OXA_WARD_PARAMS(P)                               \
    OXA_NOISE_PARAMS(P, _ward_diffuse_color_Noise)
// clang-format on

namespace oxa {

class vexa_quor_Mtl_Ward_120b7820 final : public MaterialShader {
    OXA_SHADER_BODY(vexa_quor_Mtl_Ward_120b7820,
                    CAP_SHADE | CAP_TRANSMISSION | CAP_TRANSFER | CAP_SAMPLE,
                    OXA_WARD_120B7820_PARAMS, OXA_PHYSICAL_VERTEX, OXA_NO_ROWS)
    OXA_WARD_GRAPHS(ward::GRAPH_DIFFUSE)
    OXA_WARD_MATERIAL_METHODS
    Vec4f diffuseGraph(IShaderAPI* api, const ShadeState& state, const Vec3f& texturePoint) const;
};

}  // namespace oxa
