// Transformed 2-D texture read shared by the physically based materials.
#include "library/texture_lookup.h"

namespace oxa {

Vec3f f_lookupTexture2D(IShaderAPI* /*api*/, const ShadeState& /*state*/, Vec2f uv,
                        const TextureSampler2D& map, const Mat3f& transform) {
    // mapCoordinate(uv, transform), written out: the operand order the compiler gives this form
    // decides which payload a coordinate that is not a number carries to the host.
    const Vec2f st{uv.x * transform[0] + uv.y * transform[3] + transform[6],
                   uv.x * transform[1] + uv.y * transform[4] + transform[7]};
    const Vec4f c = lookupSampler(map, st);
    return Vec3f{c.x, c.y, c.z};
}

}  // namespace oxa
