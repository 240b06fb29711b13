// The local lights' shared illumination steps: distance falloff, the traced shadow folded into
// the light colour with a shadow colour, and the projector and shadow-colour images looked up by
// the direction from the light.
#pragma once

#include <cmath>

#include "host/IShaderAPI.h"
#include "host/ITexture.h"
#include "host/ShadeState.h"
#include "runtime/runtime.h"

namespace oxa {
namespace local_light {

// Not one third: three full shadow weights give a mean of 0.999, which keeps a full block with
// density 1 in the middle row of the blend.
constexpr float SHADOW_MEAN_SCALE = 0.333f;

// Face-local coordinates (a, b, c) of v on the cube about the light; c is minus the magnitude of
// the major component.
Vec3f lightCubeFace(const Vec3f& v);

// The projector image's coordinate: every face shows the one image in its own orientation.
Vec2f projectorUv(const Vec3f& v);

// The shadow-colour image on the cube: the projector's faces with both image axes flipped.
Vec2f shadowCubeUv(const Vec3f& v);

// The shadow-colour image through a perspective along z, whatever the sign of z.
Vec2f shadowPerspectiveUv(const Vec3f& v);

// The light colour E after the shadow weight k = (1 - T) x density mixes in the shadow colour S.
// One row of the blend serves all three channels, chosen by the mean weight alone.
Vec3f shadowColorBlend(const Vec3f& E, const Vec3f& S, const Vec3f& T, float shadowDensity,
                       bool lightAffectShadowCol);

// How a light looks its shadow-colour image up.
enum class ShadowMapping { Cube, Perspective };

// How the shaping factor meets the falloff divisor d: the area light divides F by d, the others
// multiply by 1 / d. The two give different roundings, so each light keeps its own.
enum class FalloffOrder { Quotient, Reciprocal };

// At a falloff divisor d of 0 (the light's own point, or an "exponentUnitsMultiplier" of 0) the
// light gives no light, as a shaping factor of 0 gives none at any distance: the plain division
// would give infinity, and 0 x infinity in every channel of the colour that is 0.
inline float falloffScale(FalloffOrder order, float F, float d) {
    if (d == 0.0f) return 0.0f;
    return order == FalloffOrder::Quotient ? F / d : 1.0f / d;
}

inline Vec3f rgb(const Vec4f& c) { return Vec3f{c.x, c.y, c.z}; }

// The projector colour P; white when the projector is off.
template <class Light>
Vec3f projectorColor(const Light& light, const ShadeState& state) {
    if (!light.projMapOn) return Vec3f{1.0f, 1.0f, 1.0f};
    return rgb(lookupSampler(light.projMap, projectorUv(state.lightToPoint)));
}

// The pipeline after the light's own shaping factor F: E is the light colour of the shadowed
// path, I that of the unshadowed one, G the shadowed path's factor. Host calls, in this order:
// the shadow-colour image, traceShadow, the projector image.
template <ShadowMapping Mapping, FalloffOrder Order, class Light>
void illuminate(const Light& light, IShaderAPI* api, ShadeState& state, const Vec3f& E,
                const Vec3f& I, float G, float F) {
    const float d = powf(state.lightDistance, light.exponent) * light.exponentUnitsMultiplier;
    const float k = falloffScale(Order, F, d);  // q = F / d, or r = 1 / d

    if (!light.cast_shadows) {
        const Vec3f P = projectorColor(light, state);
        // The product orders differ by light; keep them as written.
        if (Order == FalloffOrder::Quotient) {
            state.lightColor = Vec3f{(k * I.x) * P.x, (k * I.y) * P.y, (k * I.z) * P.z};
        } else {
            state.lightColor =
                Vec3f{((P.x * I.x) * F) * k, ((P.y * I.y) * F) * k, ((P.z * I.z) * F) * k};
        }
        return;
    }

    Vec3f S = light.shadowCol;
    if (light.useShadowColMap) {
        const Vec2f uv = Mapping == ShadowMapping::Cube ? shadowCubeUv(state.lightToPoint)
                                                        : shadowPerspectiveUv(state.lightToPoint);
        S = rgb(lookupSampler(light.shadowColMap, uv));
    }
    const Vec3f T = api->traceShadow(state.position, state.lightPoint);
    const Vec3f B = shadowColorBlend(E, S, T, light.shadowDensity, light.lightAffectShadowCol);
    const Vec3f P = projectorColor(light, state);
    if (Order == FalloffOrder::Quotient) {
        const float qG = k * G;
        state.lightColor = Vec3f{(P.x * qG) * B.x, (P.y * qG) * B.y, (P.z * qG) * B.z};
    } else {
        state.lightColor = Vec3f{(((P.x * G) * F) * k) * B.x, (((P.y * G) * F) * k) * B.y,
                                 (((P.z * G) * F) * k) * B.z};
    }
    // The traced shadow is carried by the colour alone now.
    state.lightTransmittance = Vec3f{1.0f, 1.0f, 1.0f};
}

}  // namespace local_light
}  // namespace oxa

// The pipeline's parameter rows as every local light registers them: the shadow and image group
// after the light's own colours, and the falloff pair last.
// clang-format off
#define OXA_LOCAL_LIGHT_SHADOW_ROWS(P)   \
    P(Vec3f, shadowCol, )                \
    P(float, intensity, 1.0f)            \
    P(float, shadowDensity, 1.0f)        \
    P(bool, useShadowColMap, false)      \
    P(bool, lightAffectShadowCol, false) \
    P(TextureSampler2D, shadowColMap, )  \
    P(bool, projMapOn, false)            \
    P(TextureSampler2D, projMap, )
#define OXA_LOCAL_LIGHT_FALLOFF_ROWS(P)     \
    P(float, exponentUnitsMultiplier, 1.0f) \
    P(float, exponent, 2.0f)

// The area and sphere lights differ only in the default of "cast_shadows".
#define OXA_AREA_SPHERE_LIGHT_PARAMS(P, CAST_SHADOWS) \
    P(Vec3f, color, 1.0f, 1.0f, 1.0f)                 \
    P(Vec3f, integratedColor, 1.0f, 1.0f, 1.0f)       \
    P(bool, cast_shadows, CAST_SHADOWS)               \
    OXA_LOCAL_LIGHT_SHADOW_ROWS(P)                    \
    OXA_LOCAL_LIGHT_FALLOFF_ROWS(P)
// clang-format on
