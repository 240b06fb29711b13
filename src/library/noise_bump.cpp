// Bump vector of the band-limited noise texture, by finite differences.
#include "library/noise_bump.h"

#include <cmath>

#include "library/noise.h"
#include "runtime/constants.h"
#include "runtime/runtime.h"

namespace oxa {

Vec3f f_noiseEvalNormalPerturb(IShaderAPI* api, const ShadeState& state, Vec3f point, float size,
                               float levels, bool /*color1IsMap*/, Vec4f /*color1MapValue*/,
                               Vec4f /*color1MapBump*/, Vec4f color1, Vec4f color2,
                               bool /*color2IsMap*/, Vec4f /*color2MapValue*/,
                               Vec4f /*color2MapBump*/, int type, float phase, float thresholdLow,
                               float thresholdHigh, Vec3f footprint, Vec3f stepX, Vec3f stepY,
                               Vec3f stepZ) {
    // 1. Noise space.
    float s;
    Vec3f q;
    if (size > 0.00001f) {
        s = size;
        const float r = 1.0f / s;
        q = Vec3f{point.x * r, point.y * r, point.z * r};
    } else {
        s = 0.00001f;
        q = Vec3f{point.x * 100000.0f, point.y * 100000.0f, point.z * 100000.0f};
    }

    // 2-4. The footprint relative to the scale caps the octaves and sets the band width.
    const float fw = ((fabsf(footprint.x) + fabsf(footprint.y) + fabsf(footprint.z)) / 3.0f) / s;
    float cap;
    float w;
    if (fw < 0.00001f) {
        cap = sl_lib_log2(100000.0f);
        w = 0.000002f;
    } else {
        cap = sl_lib_log2(1.0f / fw);
        w = 0.2f * fw;
        if (w > 0.4f) w = 0.4f;
    }
    const float L = levels < cap ? levels : cap;

    // 5-6. Forward differences of step 0.1 in noise space, evaluated in this order.
    auto texture = [&](Vec3f x) {
        return f_noiseFunction(api, state, x, L, w, NOISE_MEAN, type, phase, thresholdLow,
                               thresholdHigh, 0.0f);
    };
    auto stepped = [&](Vec3f dir) {
        return Vec3f{q.x + 0.1f * dir.x, q.y + 0.1f * dir.y, q.z + 0.1f * dir.z};
    };
    const float n0 = texture(q);
    const float gx = (texture(stepped(stepX)) - n0) / 0.1f;
    const float gy = (texture(stepped(stepY)) - n0) / 0.1f;
    const float gz = (texture(stepped(stepZ)) - n0) / 0.1f;

    // 7-8. Grey contrast of the two colours; alphas play no part.
    const float d =
        (color2.x + color2.y + color2.z) * ONE_THIRD - (color1.x + color1.y + color1.z) * ONE_THIRD;
    return Vec3f{d * gx, d * gy, d * gz};
}

}  // namespace oxa
