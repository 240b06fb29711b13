// vexa_quor_Mtl_Ward_5592d496: the Ward material whose two normal maps are one bitmap node and
// whose diffuse colour, when the diffuse map is enabled, is a solid noise blending two bitmaps.
#pragma once

#include "frame/clipping.h"
#include "frame/params.h"
#include "variants/graphs_bitmap_normal.h"
#include "variants/graphs_noise_bitmaps.h"
#include "ward/ward_params.h"
#include "ward/ward_pipeline.h"

// clang-format off
#define OXA_WARD_5592D496_PARAMS(P)                  \
    OXA_WARD_PARAMS(P)                               \
    OXA_BITMAP_NORMAL_PARAMS(P)                      \
    OXA_NOISE_BITMAPS_DIFFUSE_PARAMS(P)
// clang-format on

namespace oxa {

class vexa_quor_Mtl_Ward_5592d496 final : public MaterialShader {
    OXA_SHADER_BODY(vexa_quor_Mtl_Ward_5592d496,
                    CAP_SHADE | CAP_TRANSMISSION | CAP_TRANSFER | CAP_SAMPLE,
                    OXA_WARD_5592D496_PARAMS, OXA_PHYSICAL_VERTEX, OXA_NO_ROWS)
    OXA_WARD_GRAPHS(ward::GRAPH_DIFFUSE | ward::GRAPH_NORMAL)
    OXA_WARD_MATERIAL_METHODS
    Vec4f normalGraph(IShaderAPI* api, const ShadeState& state, const Vec2f& coordinate,
                      const Vec3f& texturePoint) const {
        return variants::bitmapNormal(*this, api, state, coordinate, texturePoint);
    }
    Vec4f diffuseGraph(IShaderAPI* api, const ShadeState& state, const Vec3f& texturePoint) const {
        return variants::noiseOverBitmapsDiffuse(*this, api, state, texturePoint);
    }
};

}  // namespace oxa
