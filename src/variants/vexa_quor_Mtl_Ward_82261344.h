// vexa_quor_Mtl_Ward_82261344: the Ward material whose cut-out opacity is the red of one bitmap
// node and whose diffuse colour, when enabled, is a solid noise blending two bitmaps.
#pragma once

#include "frame/clipping.h"
#include "frame/params.h"
#include "library/graph_nodes.h"
#include "variants/graphs_noise_bitmaps.h"
#include "ward/ward_params.h"
#include "ward/ward_pipeline.h"

// The cut-out graph is registered before the diffuse graph.
// clang-format off
#define OXA_WARD_82261344_PARAMS(P)                                  \
    OXA_WARD_PARAMS(P)                                               \
    OXA_UNIFIED_BITMAP_PARAMS(P, _ward_cutout_map_UnifiedBitmap)     \
    OXA_NOISE_BITMAPS_DIFFUSE_PARAMS(P)
// clang-format on

namespace oxa {

class vexa_quor_Mtl_Ward_82261344 final : public MaterialShader {
    OXA_SHADER_BODY(vexa_quor_Mtl_Ward_82261344,
                    CAP_SHADE | CAP_TRANSMISSION | CAP_TRANSFER | CAP_SAMPLE,
                    OXA_WARD_82261344_PARAMS, OXA_PHYSICAL_VERTEX, OXA_NO_ROWS)
    OXA_WARD_GRAPHS(ward::GRAPH_DIFFUSE | ward::GRAPH_CUTOUT)
    OXA_WARD_MATERIAL_METHODS
    // The node reads the "uv" vertex input as the host supplies it; u_cutoutTransform and
    // u_cutoutAmount take no part.
    Vec4f cutoutGraph(IShaderAPI* api, const ShadeState& state, const Vec3f& texturePoint) const {
        return unifiedBitmapNode(api, state, physical::uvOf(state), texturePoint,
                                 OXA_UNIFIED_BITMAP_FIELDS(*this, _ward_cutout_map_UnifiedBitmap));
    }
    Vec4f diffuseGraph(IShaderAPI* api, const ShadeState& state, const Vec3f& texturePoint) const {
        return variants::noiseOverBitmapsDiffuse(*this, api, state, texturePoint);
    }
};

}  // namespace oxa
