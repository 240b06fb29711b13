// vexa_quor_Mtl_Ward_f05db29e: the Ward material whose two normal maps are one bitmap node and
// whose diffuse colour, when the diffuse map is enabled, is a brick wall over two bitmaps.
#include "variants/vexa_quor_Mtl_Ward_f05db29e.h"

namespace oxa {

// The graph reads the "uv" vertex input untransformed; u_diffuseTransform and u_diffuseAmount
// take no part. The wall is already clamped to [0, 1].
Vec4f vexa_quor_Mtl_Ward_f05db29e::diffuseGraph(IShaderAPI* api, const ShadeState& state,
                                                const Vec3f& texturePoint) const {
    return variants::tileOverBitmaps(api, state, physical::uvOf(state), texturePoint,
                                     OXA_TILE_BITMAPS_FIELDS(*this, _ward_diffuse_color_Tile));
}

OXA_WARD_MATERIAL_DEFINITIONS(vexa_quor_Mtl_Ward_f05db29e)

}  // namespace oxa

OXA_EXPORT_SHADER(vexa_quor_Mtl_Ward_f05db29e)
