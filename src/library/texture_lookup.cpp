// Transformed 2-D texture read shared by the physically based materials.
#include "library/texture_lookup.h"

namespace oxa {

Vec3f f_lookupTexture2D(IShaderAPI* /*api*/, const ShadeState& /*state*/, Vec2f uv,
                        const TextureSampler2D& map, const Mat3f& transform) {
    const Vec4f c = lookupSampler(map, mapCoordinate(uv, transform));
    return Vec3f{c.x, c.y, c.z};
}

}  // namespace oxa
