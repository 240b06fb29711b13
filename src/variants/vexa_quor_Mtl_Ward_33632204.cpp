// vexa_quor_Mtl_Ward_33632204: the Ward material whose two normal maps and whose diffuse colour
// are each a noise node blending two noise nodes, each of these blending two bitmaps.
#include "variants/vexa_quor_Mtl_Ward_33632204.h"

namespace oxa {

// Each enabled normal slot evaluates the whole graph afresh at its own coordinate, (uv, 1)
// times u_normal0Transform or u_normal1Transform; u_normal0Map and u_normal1Map are not read.
Vec4f vexa_quor_Mtl_Ward_33632204::normalGraph(IShaderAPI* api, const ShadeState& state,
                                               const Vec2f& coordinate,
                                               const Vec3f& texturePoint) const {
    return variants::nestedNoiseNormal(*this, api, state, coordinate, texturePoint);
}

// The bitmaps read the "uv" vertex input as the host supplies it: u_diffuseMap,
// u_diffuseTransform and u_diffuseAmount take no part.
Vec4f vexa_quor_Mtl_Ward_33632204::diffuseGraph(IShaderAPI* api, const ShadeState& state,
                                                const Vec3f& texturePoint) const {
    return variants::nestedNoiseDiffuse(*this, api, state, physical::uvOf(state), texturePoint);
}

OXA_WARD_MATERIAL_DEFINITIONS(vexa_quor_Mtl_Ward_33632204)

}  // namespace oxa

OXA_EXPORT_SHADER(vexa_quor_Mtl_Ward_33632204)
