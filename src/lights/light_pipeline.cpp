// The local lights' shared illumination steps: cube and perspective coordinates and the
// shadow-colour blend.
#include "lights/light_pipeline.h"

namespace oxa {
namespace local_light {

// Ties go to the later axis; -0 counts as positive.
Vec3f lightCubeFace(const Vec3f& v) {
    const float ax = fabsf(v.x);
    const float ay = fabsf(v.y);
    const float az = fabsf(v.z);
    if (ax > ay && ax > az) {
        if (v.x < 0.0f) return Vec3f{-v.z, v.y, v.x};
        return Vec3f{v.z, v.y, -v.x};
    }
    if (ay > az) {
        if (v.y < 0.0f) return Vec3f{v.x, -v.z, v.y};
        return Vec3f{v.x, v.z, -v.y};
    }
    if (v.z < 0.0f) return Vec3f{v.x, v.y, v.z};
    return Vec3f{-v.x, v.y, -v.z};
}

Vec2f projectorUv(const Vec3f& v) {
    const Vec3f f = lightCubeFace(v);
    return Vec2f{(f.x / f.z) * 0.5f + 0.5f, (f.y / f.z) * 0.5f + 0.5f};
}

Vec2f shadowCubeUv(const Vec3f& v) {
    const Vec3f f = lightCubeFace(v);
    return Vec2f{(f.x / f.z) * (-0.5f) + 0.5f, 1.0f - ((f.y / f.z) * 0.5f + 0.5f)};
}

// The scale comes from the single-precision tangent, formed here rather than typed in.
Vec2f shadowPerspectiveUv(const Vec3f& v) {
    const float f = 0.5f / tanf(0.5f);
    return Vec2f{((-f) * v.x) / v.z + 0.5f, 1.0f - ((f * v.y) / v.z + 0.5f)};
}

namespace {

enum class BlendRow { Below, Between, Above };

float blendChannel(BlendRow row, bool lightAffects, float e, float k, float s) {
    switch (row) {
        case BlendRow::Below:
            return lightAffects ? e * (1.0f + k * s) : e + k * s;
        case BlendRow::Between:
            return lightAffects ? e * ((1.0f - k) + k * s) : e * (1.0f - k) + k * s;
        case BlendRow::Above:
            break;
    }
    return lightAffects ? (e * k) * s : k * s;
}

}  // namespace

Vec3f shadowColorBlend(const Vec3f& E, const Vec3f& S, const Vec3f& T, float shadowDensity,
                       bool lightAffectShadowCol) {
    const Vec3f k{(1.0f - T.x) * shadowDensity, (1.0f - T.y) * shadowDensity,
                  (1.0f - T.z) * shadowDensity};
    const float m = ((k.x + k.y) + k.z) * SHADOW_MEAN_SCALE;
    // A mean that is not a number takes the first row; k itself is not clamped.
    BlendRow row = BlendRow::Above;
    if (!(m >= 0.0f)) {
        row = BlendRow::Below;
    } else if (m <= 1.0f) {
        row = BlendRow::Between;
    }
    return Vec3f{blendChannel(row, lightAffectShadowCol, E.x, k.x, S.x),
                 blendChannel(row, lightAffectShadowCol, E.y, k.y, S.y),
                 blendChannel(row, lightAffectShadowCol, E.z, k.z, S.z)};
}

}  // namespace local_light
}  // namespace oxa
