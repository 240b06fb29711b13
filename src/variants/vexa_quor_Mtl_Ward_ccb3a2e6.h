// vexa_quor_Mtl_Ward_ccb3a2e6: the Ward material whose diffuse colour, when the diffuse map is
// enabled, is a solid noise at the texture point blending two bitmaps read at the vertex uv.
#pragma once

#include "frame/clipping.h"
#include "frame/params.h"
#include "variants/graphs_noise_bitmaps.h"
#include "ward/ward_params.h"
#include "ward/ward_pipeline.h"

// clang-format off
#define OXA_WARD_CCB3A2E6_PARAMS(P)                  \
    OXA_WARD_PARAMS(P)                               \
    OXA_NOISE_BITMAPS_DIFFUSE_PARAMS(P)
// clang-format on

namespace oxa {

class vexa_quor_Mtl_Ward_ccb3a2e6 final : public MaterialShader {
    OXA_SHADER_BODY(vexa_quor_Mtl_Ward_ccb3a2e6,
                    CAP_SHADE | CAP_TRANSMISSION | CAP_TRANSFER | CAP_SAMPLE,
                    OXA_WARD_CCB3A2E6_PARAMS, OXA_PHYSICAL_VERTEX, OXA_NO_ROWS)
    OXA_WARD_GRAPHS(ward::GRAPH_DIFFUSE)
    OXA_WARD_MATERIAL_METHODS
    Vec4f diffuseGraph(IShaderAPI* api, const ShadeState& state, const Vec3f& texturePoint) const {
        return variants::noiseOverBitmapsDiffuse(*this, api, state, texturePoint);
    }
};

}  // namespace oxa
