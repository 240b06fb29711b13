// vexa_quor_Mtl_Ward_aa598cb4: the Ward material whose two normal maps and whose diffuse colour
// are each a solid noise at the texture point blending two bitmaps, each graph with its own nodes.
#include "variants/vexa_quor_Mtl_Ward_aa598cb4.h"

namespace oxa {

// Each enabled normal slot evaluates the whole graph afresh at its own coordinate, (uv, 1)
// times u_normal0Transform or u_normal1Transform; u_normal0Map and u_normal1Map are not read.
Vec4f vexa_quor_Mtl_Ward_aa598cb4::normalGraph(IShaderAPI* api, const ShadeState& state,
                                               const Vec2f& coordinate,
                                               const Vec3f& texturePoint) const {
    return variants::noiseOverBitmapsNormal(*this, api, state, coordinate, texturePoint);
}

// The bitmaps read the "uv" vertex input as the host supplies it: u_diffuseMap,
// u_diffuseTransform and u_diffuseAmount take no part.
Vec4f vexa_quor_Mtl_Ward_aa598cb4::diffuseGraph(IShaderAPI* api, const ShadeState& state,
                                                const Vec3f& texturePoint) const {
    return variants::noiseOverBitmapsDiffuse(*this, api, state, texturePoint);
}

OXA_WARD_MATERIAL_DEFINITIONS(vexa_quor_Mtl_Ward_aa598cb4)

}  // namespace oxa

OXA_EXPORT_SHADER(vexa_quor_Mtl_Ward_aa598cb4)
