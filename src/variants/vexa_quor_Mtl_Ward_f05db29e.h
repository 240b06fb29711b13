// vexa_quor_Mtl_Ward_f05db29e: the Ward material whose two normal maps are one bitmap node and
// whose diffuse colour, when the diffuse map is enabled, is a brick wall over two bitmaps.
#pragma once

#include "frame/clipping.h"
#include "frame/params.h"
#include "variants/graphs_bitmap_normal.h"
#include "variants/graphs_tile.h"
#include "ward/ward_params.h"
#include "ward/ward_pipeline.h"

// clang-format off
#define OXA_WARD_F05DB29E_PARAMS(P)                                  \
    OXA_WARD_PARAMS(P)                                               \
    OXA_BITMAP_NORMAL_PARAMS(P)                                      \
    OXA_TILE_BITMAPS_PARAMS(P, _ward_diffuse_color_Tile)
// clang-format on

namespace oxa {

class vexa_quor_Mtl_Ward_f05db29e final : public MaterialShader {
    OXA_SHADER_BODY(vexa_quor_Mtl_Ward_f05db29e,
                    CAP_SHADE | CAP_TRANSMISSION | CAP_TRANSFER | CAP_SAMPLE,
                    OXA_WARD_F05DB29E_PARAMS, OXA_PHYSICAL_VERTEX, OXA_NO_ROWS)
    OXA_WARD_GRAPHS(ward::GRAPH_DIFFUSE | ward::GRAPH_NORMAL)
    OXA_WARD_MATERIAL_METHODS
    Vec4f normalGraph(IShaderAPI* api, const ShadeState& state, const Vec2f& coordinate,
                      const Vec3f& texturePoint) const {
        return variants::bitmapNormal(*this, api, state, coordinate, texturePoint);
    }
    Vec4f diffuseGraph(IShaderAPI* api, const ShadeState& state, const Vec3f& texturePoint) const;
};

}  // namespace oxa
