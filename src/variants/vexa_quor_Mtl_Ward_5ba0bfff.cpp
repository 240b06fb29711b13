// vexa_quor_Mtl_Ward_5ba0bfff: the Ward material whose two normal maps are one solid noise at
// the texture point mixing two colour parameters; its red and green tilt the normal.
#include "variants/vexa_quor_Mtl_Ward_5ba0bfff.h"

namespace oxa {

// Both normal slots evaluate the node afresh; the slot's coordinate takes no part.
Vec4f vexa_quor_Mtl_Ward_5ba0bfff::normalGraph(IShaderAPI* api, const ShadeState& state,
                                               const Vec2f& coordinate,
                                               const Vec3f& texturePoint) const {
    return noiseNode(api, state, coordinate, texturePoint, _ward_normal0_map_Noise_color1,
                     _ward_normal0_map_Noise_color2,
                     OXA_NOISE_FIELDS(*this, _ward_normal0_map_Noise));
}

OXA_WARD_MATERIAL_DEFINITIONS(vexa_quor_Mtl_Ward_5ba0bfff)

}  // namespace oxa

OXA_EXPORT_SHADER(vexa_quor_Mtl_Ward_5ba0bfff)
