// vexa_quor_Mtl_Ward_b9aac246: the Ward material whose two normal maps are one bitmap node and
// whose diffuse colour, when the diffuse map is enabled, is a solid noise blending two brick
// walls, each over two bitmaps.
#include "variants/vexa_quor_Mtl_Ward_b9aac246.h"

namespace oxa {

// The walls read the "uv" vertex input untransformed, the noise the texture point alone. The
// color2 wall is evaluated before the color1 wall, and both whatever the noise weight; the mix
// of the two clamped walls is not clamped again.
Vec4f vexa_quor_Mtl_Ward_b9aac246::diffuseGraph(IShaderAPI* api, const ShadeState& state,
                                                const Vec3f& texturePoint) const {
    const Vec2f uv = physical::uvOf(state);
    const Vec4f wall2 = variants::tileOverBitmaps(
        api, state, uv, texturePoint,
        OXA_TILE_BITMAPS_FIELDS(*this, _ward_diffuse_color_Noise_color2_Tile));
    const Vec4f wall1 = variants::tileOverBitmaps(
        api, state, uv, texturePoint,
        OXA_TILE_BITMAPS_FIELDS(*this, _ward_diffuse_color_Noise_color1_Tile));
    return noiseNode(api, state, uv, texturePoint, wall1, wall2,
                     OXA_NOISE_FIELDS(*this, _ward_diffuse_color_Noise));
}

OXA_WARD_MATERIAL_DEFINITIONS(vexa_quor_Mtl_Ward_b9aac246)

}  // namespace oxa

OXA_EXPORT_SHADER(vexa_quor_Mtl_Ward_b9aac246)
