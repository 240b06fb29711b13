// Tangent-frame routines shared by the Ward family.
#include "library/frame_routines.h"

#include <cmath>

#include "library/physical_inputs.h"
#include "library/texture_lookup.h"
#include "runtime/runtime.h"

namespace oxa {

Vec3f f_basisToWorld(IShaderAPI* /*api*/, const ShadeState& /*state*/, const Frame& frame,
                     Vec3f localVector) {
    const Vec3f& T = frame[0];
    const Vec3f& B = frame[1];
    const Vec3f& N = frame[2];
    const float x = localVector.x;
    const float y = localVector.y;
    const float z = localVector.z;
    // The N term is added last to the sum of the other two; keep this grouping.
    return Vec3f{z * N.x + (y * B.x + x * T.x), z * N.y + (y * B.y + x * T.y),
                 z * N.z + (y * B.z + x * T.z)};
}

void f_anisoRotateFrame(IShaderAPI* api, const ShadeState& state, Frame& frame, float rotationValue,
                        bool rotationMapEnable, const TextureSampler2D& rotationMap,
                        const Mat3f& rotationTransform, float rotationAmount) {
    float a = rotationValue;
    if (rotationMapEnable) {
        const Vec2f uv = physical::uvOf(state);
        a = f_lookupTexture2D(api, state, uv, rotationMap, rotationTransform).x * rotationAmount;
    }
    if (a == 0.0f) return;

    const float c = cosf(a);
    const float s = sinf(a);
    // Both new vectors come from the old T and B, so neither is stored before both are formed.
    const Vec3f t = f_basisToWorld(api, state, frame, Vec3f{c, s, 0.0f});
    const Vec3f b = f_basisToWorld(api, state, frame, Vec3f{-s, c, 0.0f});
    frame[0] = t;
    frame[1] = b;
}

}  // namespace oxa
