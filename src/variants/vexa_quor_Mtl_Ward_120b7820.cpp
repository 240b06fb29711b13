// vexa_quor_Mtl_Ward_120b7820: the Ward material whose diffuse colour, when the diffuse map is
// enabled, is a solid noise at the texture point mixing two colour parameters.
#include "variants/vexa_quor_Mtl_Ward_120b7820.h"

namespace oxa {

Vec4f vexa_quor_Mtl_Ward_120b7820::diffuseGraph(IShaderAPI* api, const ShadeState& state,
                                                const Vec3f& texturePoint) const {
    // The graph forms no texture coordinate.
    const Vec2f noCoordinate{0.0f, 0.0f};
    return noiseNode(api, state, noCoordinate, texturePoint, _ward_diffuse_color_Noise_color1,
                     _ward_diffuse_color_Noise_color2,
                     OXA_NOISE_FIELDS(*this, _ward_diffuse_color_Noise));
}

OXA_WARD_MATERIAL_DEFINITIONS(vexa_quor_Mtl_Ward_120b7820)

}  // namespace oxa

OXA_EXPORT_SHADER(vexa_quor_Mtl_Ward_120b7820)
