// The widths and lobe colours of the Ward pipeline: the Ward widths, the reflectivity curve, the
// diffuse colour with its image fade, the metal tint, transparency and translucency.
#pragma once

#include <cmath>

#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "library/clamps.h"
#include "library/physical_inputs.h"
#include "library/texture_lookup.h"
#include "library/ward_brdf.h"
#include "runtime/constants.h"
#include "runtime/types.h"
#include "ward/ward_curves.h"
#include "ward/ward_hooks.h"

namespace oxa {
namespace ward {

// Ward widths along T and B: the roughness value or map, times the anisotropy value or map.
template <class M>
OXA_ALWAYS_INLINE void wardWidths(const M& m, IShaderAPI* api, const ShadeState& state,
                                  float& alphaX, float& alphaY) {
    const Vec2f uv = physical::uvOf(state);
    float rough = m.u_roughValue;
    if (m.u_roughMapEnable)
        rough = glossinessToRoughness(
            m.u_roughAmount *
            f_lookupTexture2D(api, state, uv, m.u_roughMap, m.u_roughTransform).x);
    float anisotropy = m.u_anisotropyValue;
    if (m.u_anisotropyMapEnable)
        anisotropy =
            f_lookupTexture2D(api, state, uv, m.u_anisotropyMap, m.u_anisotropyTransform).x *
            m.u_anisotropyAmount;
    alphaX = positiveWidth(rough);
    alphaY = positiveWidth(anisotropy * rough);
}

// The reflectivity curve between normal and grazing incidence for the cosine c, clamped to
// [0, 1] and not yet multiplied by u_reflectivity.
template <class M>
OXA_ALWAYS_INLINE float reflectivityCurve(const M& m, IShaderAPI* api, const ShadeState& state,
                                          float c) {
    const Vec2f uv = physical::uvOf(state);
    float r0 = m.u_brdf00Reflectivity;
    if (m.u_brdf00ReflectMapEnable)
        r0 = f_lookupTexture2D(api, state, uv, m.u_brdf00ReflectMap, m.u_brdf00ReflectTransform).x *
             m.u_brdf00ReflectAmount;
    float r90 = m.u_brdf90Reflectivity;
    if (m.u_brdf90ReflectMapEnable)
        r90 =
            f_lookupTexture2D(api, state, uv, m.u_brdf90ReflectMap, m.u_brdf90ReflectTransform).x *
            m.u_brdf90ReflectAmount;
    float x;
    if (!(c > 0.0f)) {
        x = 1.0f;
    } else if (c <= 1.0f) {
        x = 1.0f - c;
    } else {
        x = 0.0f;
    }
    return clampUnitNanToZero(r0 + (r90 - r0) * powfZeroExponentOne(x, m.u_brdfCurvePower));
}

// Translucency tl and transparency T, read in this order.
template <class M>
void transparencyValues(const M& m, IShaderAPI* api, const ShadeState& state, float& tl, float& T) {
    const Vec2f uv = physical::uvOf(state);
    tl = m.u_translucencyValue;
    if (m.u_translucencyMapEnable)
        tl = f_lookupTexture2D(api, state, uv, m.u_translucencyMap, m.u_translucencyTransform).x *
             m.u_translucencyAmount;
    T = m.u_transparencyValue;
    if (m.u_transparencyMapEnable) {
        const float r =
            f_lookupTexture2D(api, state, uv, m.u_transparencyMap, m.u_transparencyTransform).x;
        T = (1.0f - m.u_transparencyFade) * m.u_transparencyValue +
            m.u_transparencyFade * (m.u_transparencyAmount * r);
    }
}

// The tint of transmitted light: the colour parameter itself, faded towards white by T.
template <class M>
Vec3f transmissionTintOf(const M& m, float T) {
    const Vec3f& d = m.u_diffuseColor;
    return Vec3f{(1.0f - T) * d.x + T, (1.0f - T) * d.y + T, (1.0f - T) * d.z + T};
}

// Overlay, then multiply, both weighted by f.
inline float imageFadeChannel(float D, float G, float f) {
    const float O = D < 0.5f ? (2.0f * D) * G : 1.0f - (2.0f * (1.0f - D)) * (1.0f - G);
    const float D1 = D + (O - D) * f;
    return D1 + (D1 * G - D1) * f;
}

template <class M>
OXA_ALWAYS_INLINE void f_computeWardLobeColors(const M& m, IShaderAPI* api, const ShadeState& state,
                                               bool frontSide, bool forceReflectance,
                                               float cosTheta, Vec3f& lobeDiffuse,
                                               Vec3f& lobeSpecular, Vec3f& lobeTransmission,
                                               Vec3f& transmissionTint, Vec3f texturePoint) {
    const Vec2f uv = physical::uvOf(state);

    // 1. Specular colour; clamped only when it comes from the map.
    Vec3f S = m.u_specularColor;
    if (m.u_specularMapEnable) {
        const Vec3f c = f_lookupTexture2D(api, state, uv, m.u_specularMap, m.u_specularTransform);
        S = Vec3f{clampUnitNanToZero(m.u_specularAmount * c.x),
                  clampUnitNanToZero(m.u_specularAmount * c.y),
                  clampUnitNanToZero(m.u_specularAmount * c.z)};
    }

    // 2. Diffuse colour (the diffuse hook).
    Vec3f D = m.u_diffuseColor;
    if (m.u_diffuseMapEnable) {
        const Vec4f c = diffuseRead(m, api, state, texturePoint);
        if (m.u_imageFadeEnable == IMAGE_FADE_ALPHA) {
            const float a = m.u_imageFade * c.w;
            const Vec3f& d = m.u_diffuseColor;
            D = Vec3f{(1.0f - a) * d.x + a * c.x, (1.0f - a) * d.y + a * c.y,
                      (1.0f - a) * d.z + a * c.z};
        } else {
            D = Vec3f{c.x, c.y, c.z};
        }
    }

    // 3. Image fade towards G, with or without the diffuse map.
    const int fade = m.u_imageFadeEnable;
    if (fade >= IMAGE_FADE_MAP) {
        Vec3f G{0.0f, 0.0f, 0.0f};
        if (fade == IMAGE_FADE_MAP) {
            const Vec3f c =
                f_lookupTexture2D(api, state, uv, m.u_imageFadeMap, m.u_imageFadeTransform);
            G = Vec3f{m.u_imageFadeAmount * c.x, m.u_imageFadeAmount * c.y,
                      m.u_imageFadeAmount * c.z};
        } else if (fade == IMAGE_FADE_COLOR) {
            G = m.u_imageFadeColor;
        } else if (fade == IMAGE_FADE_NOISE) {
            // The noise texture of this fade asks for about -5 levels, below the point where it
            // returns its average without sampling: a constant grey.
            const float n = NOISE_MEAN;
            const float g = (1.0f - n) * 0.58f + n * 0.65f;
            G = Vec3f{g, g, g};
        }
        const float f = m.u_imageFade;
        D = Vec3f{imageFadeChannel(D.x, G.x, f), imageFadeChannel(D.y, G.y, f),
                  imageFadeChannel(D.z, G.z, f)};
    }

    // 4, 5. Reflectivity F and its complement K.
    float F = 0.0f;
    float K = 1.0f;
    if (frontSide || forceReflectance) {
        const float ct = cosTheta > 0.0f ? cosTheta : 0.0f;
        F = reflectivityCurve(m, api, state, ct) * m.u_reflectivity;
        K = 1.0f - F;
    }

    // 6. Metal: the specular colour tinted by the (faded) diffuse colour.
    if (m.u_isMetal) {
        const float y = (0.212671f * S.x + 0.71516f * S.y) + 0.072169f * S.z;
        S = Vec3f{S.x * D.x, S.y * D.y, S.z * D.z};
        const float k = 1.0f - y * F;
        D = Vec3f{D.x * k, D.y * k, D.z * k};
    }

    // 7, 8. The lobes split by F; no transmission and a white tint until transparency says
    // otherwise.
    lobeSpecular = Vec3f{S.x * F, S.y * F, S.z * F};
    lobeDiffuse = Vec3f{D.x * K, D.y * K, D.z * K};
    lobeTransmission = Vec3f{0.0f, 0.0f, 0.0f};
    transmissionTint = Vec3f{1.0f, 1.0f, 1.0f};

    // 9. Transparency and translucency.
    if (m.u_transparency) {
        float tl;
        float T;
        transparencyValues(m, api, state, tl, T);
        transmissionTint = transmissionTintOf(m, T);
        const Vec3f& t = transmissionTint;
        if (frontSide) {
            const float o = 1.0f - T;
            lobeDiffuse = Vec3f{lobeDiffuse.x * o, lobeDiffuse.y * o, lobeDiffuse.z * o};
            const float k = K * T;
            lobeTransmission = Vec3f{k * t.x, k * t.y, k * t.z};
        } else {
            lobeDiffuse =
                Vec3f{(lobeDiffuse.x * tl) * T, (lobeDiffuse.y * tl) * T, (lobeDiffuse.z * tl) * T};
            const float k = (K * T) * (1.0f - tl);
            lobeTransmission = Vec3f{k * t.x, k * t.y, k * t.z};
        }
    } else if (!frontSide) {
        lobeDiffuse = Vec3f{0.0f, 0.0f, 0.0f};
    }
}

// The widths and the four lobe colours of one request, read in this order.
struct WardLobes {
    float ax;
    float ay;
    Vec3f diffuse;
    Vec3f specular;
    Vec3f transmission;
    Vec3f tint;
};

template <class M>
OXA_ALWAYS_INLINE WardLobes wardLobes(const M& m, IShaderAPI* api, const ShadeState& state,
                                      float cosIncident, Vec3f texturePoint) {
    WardLobes l;
    wardWidths(m, api, state, l.ax, l.ay);
    f_computeWardLobeColors(m, api, state, true, false, cosIncident, l.diffuse, l.specular,
                            l.transmission, l.tint, texturePoint);
    return l;
}

}  // namespace ward
}  // namespace oxa
