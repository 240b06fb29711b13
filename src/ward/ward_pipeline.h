// The Ward pipeline, written once for the Ward material and every variant of it: the shading
// frame, the lobe colours, the colour computation and the four shading methods, as templates
// over the class. A class reads its parameters (the 96 fields of OXA_WARD_PARAMS, public) and
// says at compile time, with OXA_WARD_GRAPHS, which map reads a texture graph of its own
// replaces:
//
//   diffuse  Vec4f diffuseGraph(IShaderAPI*, const ShadeState&, const Vec3f& texturePoint) const
//            stands in for the diffuse texel (rgb already scaled by u_diffuseAmount, and alpha);
//   normal   Vec4f normalGraph(IShaderAPI*, const ShadeState&, const Vec2f& coordinate,
//                              const Vec3f& texturePoint) const
//            stands in for the u_normal0Map texel and for the u_normal1Map texel, each at the
//            coordinate of its own slot;
//   cutout   Vec4f cutoutGraph(IShaderAPI*, const ShadeState&, const Vec3f& texturePoint) const
//            whose red stands in for u_cutoutAmount times the u_cutoutMap red.
//
// Each hook is reached only inside the Ward material's gate for that input; everything around
// the read stays the Ward material's.
#pragma once

#include <cmath>

#include "frame/clipping.h"
#include "host/IShaderAPI.h"
#include "host/ITexture.h"
#include "host/ShadeState.h"
#include "library/frame_routines.h"
#include "library/noise.h"
#include "library/noise_bump.h"
#include "library/texture_lookup.h"
#include "library/ward_brdf.h"
#include "library/xyz_generator.h"
#include "runtime/constants.h"
#include "runtime/runtime.h"
#include "ward/material_colors.h"
#include "ward/ward_curves.h"
#include "ward/ward_params.h"

// Inside a class body: which map reads the class's graphs replace.
#define OXA_WARD_GRAPHS(DIFFUSE, NORMAL, CUTOUT)         \
public:                                                  \
    static constexpr bool kWardDiffuseGraph = (DIFFUSE); \
    static constexpr bool kWardNormalGraph = (NORMAL);   \
    static constexpr bool kWardCutoutGraph = (CUTOUT);

// Inside a class body: the four shading methods.
#define OXA_WARD_MATERIAL_METHODS                                                       \
public:                                                                                 \
    void shade(::oxa::IShaderAPI* api, ::oxa::ShadeState& state) const override;        \
    void transmission(::oxa::IShaderAPI* api, ::oxa::ShadeState& state) const override; \
    void transfer(::oxa::IShaderAPI* api, ::oxa::ShadeState& state) const override;     \
    void sample(::oxa::IShaderAPI* api, ::oxa::ShadeState& state) const override;

// In the class's source file, inside namespace oxa: the four methods, each opening with the
// clipping-plane test and then running the shared pipeline.
#define OXA_WARD_MATERIAL_DEFINITIONS(Class)                                           \
    void Class::shade(::oxa::IShaderAPI* api, ::oxa::ShadeState& state) const {        \
        OXA_CLIPPING_TEST(state);                                                      \
        ::oxa::ward::shade(*this, api, state);                                         \
    }                                                                                  \
    void Class::transmission(::oxa::IShaderAPI* api, ::oxa::ShadeState& state) const { \
        OXA_CLIPPING_TEST(state);                                                      \
        ::oxa::ward::transmission(*this, api, state);                                  \
    }                                                                                  \
    void Class::transfer(::oxa::IShaderAPI* api, ::oxa::ShadeState& state) const {     \
        OXA_CLIPPING_TEST(state);                                                      \
        ::oxa::ward::transfer(*this, api, state);                                      \
    }                                                                                  \
    void Class::sample(::oxa::IShaderAPI* api, ::oxa::ShadeState& state) const {       \
        OXA_CLIPPING_TEST(state);                                                      \
        ::oxa::ward::sample(*this, api, state);                                        \
    }

namespace oxa {
namespace ward {

// "u_procedureMapEnable": the built-in bump kinds. 5 to 7 are the band-limited noise of noise
// type value - 5.
constexpr int PROCEDURE_MAP_NOISE_BUMP = 1;
constexpr int PROCEDURE_MAP_CELLULAR = 2;
constexpr int PROCEDURE_MAP_NOISE_GRADIENT = 3;
constexpr int PROCEDURE_MAP_PLAIN = 4;
constexpr int PROCEDURE_MAP_BAND_NOISE = 5;

// "u_imageFadeEnable": the image-fade modes; values above 4 fade towards black.
constexpr int IMAGE_FADE_OFF = 0;
constexpr int IMAGE_FADE_ALPHA = 1;
constexpr int IMAGE_FADE_MAP = 2;
constexpr int IMAGE_FADE_COLOR = 3;
constexpr int IMAGE_FADE_NOISE = 4;

inline Vec2f uvOf(const ShadeState& state) { return state.vertexVec2f(kUvInput); }

// The upper-left 3 x 3 of a Mat4f.
inline Mat3f upperLeft3x3(const Mat4f& m) {
    Mat3f r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) r[3 * row + col] = m[4 * row + col];
    return r;
}

// ---- Hook points -------------------------------------------------------------------------

// The diffuse read: rgb times u_diffuseAmount, and the texel's alpha.
template <class M>
Vec4f diffuseRead(const M& m, IShaderAPI* api, const ShadeState& state, const Vec3f& texturePoint) {
    if constexpr (M::kWardDiffuseGraph) {
        return m.diffuseGraph(api, state, texturePoint);
    } else {
        static_cast<void>(api);
        static_cast<void>(texturePoint);
        const Vec4f c =
            lookupSampler(m.u_diffuseMap, mapCoordinate(uvOf(state), m.u_diffuseTransform));
        return Vec4f{c.x * m.u_diffuseAmount, c.y * m.u_diffuseAmount, c.z * m.u_diffuseAmount,
                     c.w};
    }
}

// A normal-map read at the coordinate of its slot: `map` is u_normal0Map or u_normal1Map. A
// normal graph serves both slots.
template <class M>
Vec4f normalRead(const M& m, IShaderAPI* api, const ShadeState& state, const TextureSampler2D& map,
                 const Vec2f& coordinate, const Vec3f& texturePoint) {
    if constexpr (M::kWardNormalGraph) {
        static_cast<void>(map);
        return m.normalGraph(api, state, coordinate, texturePoint);
    } else {
        static_cast<void>(m);
        static_cast<void>(api);
        static_cast<void>(state);
        static_cast<void>(texturePoint);
        return lookupSampler(map, coordinate);
    }
}

// The cut-out opacity c (1 = opaque); values outside [0, 1] are used as they stand.
template <class M>
float cutoutOpacity(const M& m, IShaderAPI* api, const ShadeState& state,
                    const Vec3f& texturePoint) {
    if constexpr (M::kWardCutoutGraph) {
        return m.cutoutGraph(api, state, texturePoint).x;
    } else {
        static_cast<void>(texturePoint);
        return m.u_cutoutAmount *
               f_lookupTexture2D(api, state, uvOf(state), m.u_cutoutMap, m.u_cutoutTransform).x;
    }
}

// ---- Shared steps ------------------------------------------------------------------------

// The decal square: (u, v, 0, 1) times u_decalTransform must have x and y in [0, 1]; a
// coordinate that is not a number is outside.
template <class M>
bool outsideDecal(const M& m, const ShadeState& state) {
    if (!m.u_isDecal) return false;
    const Vec2f uv = uvOf(state);
    const Vec4f p = Vec4f{uv.x, uv.y, 0.0f, 1.0f} * m.u_decalTransform;
    const bool inside = 0.0f <= p.x && p.x <= 1.0f && 0.0f <= p.y && p.y <= 1.0f;
    return !inside;
}

template <class M>
void rotateByAnisotropy(const M& m, IShaderAPI* api, const ShadeState& state, Frame& frame) {
    f_anisoRotateFrame(api, state, frame, m.u_anisoRotationValue, m.u_anisoRotationMapEnable,
                       m.u_anisoRotationMap, m.u_anisoRotationTransform, m.u_anisoRotationAmount);
}

// N of the frame tilted along T and B by a normal-map texel (red and green used as they come),
// then normalised.
inline void tiltByNormalTexel(Frame& frame, const Vec4f& c, float amount) {
    const float k = BUMP_SCALE * amount;
    const Vec3f& T = frame[0];
    const Vec3f& B = frame[1];
    const Vec3f N = frame[2];
    frame[2] =
        sl_lib_normalize(Vec3f{N.x + k * (c.x * T.x + c.y * B.x), N.y + k * (c.x * T.y + c.y * B.y),
                               N.z + k * (c.x * T.z + c.y * B.z)});
}

// Ward widths along T and B: the roughness value or map, times the anisotropy value or map.
template <class M>
void wardWidths(const M& m, IShaderAPI* api, const ShadeState& state, float& alphaX,
                float& alphaY) {
    const Vec2f uv = uvOf(state);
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
float reflectivityCurve(const M& m, IShaderAPI* api, const ShadeState& state, float c) {
    const Vec2f uv = uvOf(state);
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
    return clampUnit(r0 + (r90 - r0) * powf(x, m.u_brdfCurvePower));
}

// Translucency tl and transparency T, read in this order.
template <class M>
void transparencyValues(const M& m, IShaderAPI* api, const ShadeState& state, float& tl, float& T) {
    const Vec2f uv = uvOf(state);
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

// ---- Lobe colours ------------------------------------------------------------------------

template <class M>
void f_computeWardLobeColors(const M& m, IShaderAPI* api, const ShadeState& state, bool frontSide,
                             bool forceReflectance, float cosTheta, Vec3f& lobeDiffuse,
                             Vec3f& lobeSpecular, Vec3f& lobeTransmission, Vec3f& transmissionTint,
                             Vec3f texturePoint) {
    const Vec2f uv = uvOf(state);

    // 1. Specular colour; clamped only when it comes from the map.
    Vec3f S = m.u_specularColor;
    if (m.u_specularMapEnable) {
        const Vec3f c = f_lookupTexture2D(api, state, uv, m.u_specularMap, m.u_specularTransform);
        S = Vec3f{clampUnit(m.u_specularAmount * c.x), clampUnit(m.u_specularAmount * c.y),
                  clampUnit(m.u_specularAmount * c.z)};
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

    // 7, 8.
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
WardLobes wardLobes(const M& m, IShaderAPI* api, const ShadeState& state, float cosIncident,
                    Vec3f texturePoint) {
    WardLobes l;
    wardWidths(m, api, state, l.ax, l.ay);
    f_computeWardLobeColors(m, api, state, true, false, cosIncident, l.diffuse, l.specular,
                            l.transmission, l.tint, texturePoint);
    return l;
}

// ---- Shading frame -----------------------------------------------------------------------

// The cellular bump: nearest and second-nearest feature points over the 27 cells around q,
// shaped by the distance and modulated by smoke.
template <class M>
Vec3f cellularBump(const M& m, IShaderAPI* api, const ShadeState& state, const Vec3f& P,
                   const Vec3f& N0) {
    const Vec3f t = state.vertexVec3f(kTangentInput);
    const Vec3f b = state.vertexVec3f(kBitangentInput);
    const Vec3f& tiling = m.u_procedureMapTiling;
    const Vec3f p{P.x * tiling.x, P.y * tiling.y, P.z * tiling.z};
    const Vec3f q{p.x * 0.285714f, p.y * 0.285714f, p.z * 0.285714f};

    float d1 = 1e10f;
    float d2 = 1e10f;
    const Vec3f fl{floorf(q.x), floorf(q.y), floorf(q.z)};
    const Vec3f f{q.x - fl.x, q.y - fl.y, q.z - fl.z};
    const float Lx[3] = {f.x * f.x, 0.0f, (1.0f - f.x) * (1.0f - f.x)};
    const float Ly[3] = {f.y * f.y, 0.0f, (1.0f - f.y) * (1.0f - f.y)};
    const float Lz[3] = {f.z * f.z, 0.0f, (1.0f - f.z) * (1.0f - f.z)};
    // g is set by the first cell nearer than 1e10; zero if the host gives no finite vector.
    Vec3f g{0.0f, 0.0f, 0.0f};
    // A slab, row or cell whose lower bound is not below d2 (read afresh at each test) is
    // skipped and the search goes on with the next index.
    for (int i = 0; i < 3; ++i) {
        if (!(d2 > Lx[i])) continue;
        for (int j = 0; j < 3; ++j) {
            if (!(d2 > Ly[j])) continue;
            for (int k = 0; k < 3; ++k) {
                if (!(d2 > (Lx[i] + Ly[j]) + Lz[k])) continue;
                const Vec3f c{(fl.x - 0.5f) + static_cast<float>(i),
                              (fl.y - 0.5f) + static_cast<float>(j),
                              (fl.z - 0.5f) + static_cast<float>(k)};
                const Vec3f v = api->getCellNoise(c);
                const Vec3f delta{0.5f * v.x + (c.x - q.x), 0.5f * v.y + (c.y - q.y),
                                  0.5f * v.z + (c.z - q.z)};
                const float s = dot(delta, delta);
                if (s < d1) {
                    d2 = d1;
                    d1 = s;
                    g = Vec3f{-delta.x, -delta.y, -delta.z};
                } else if (s < d2) {
                    d2 = s;
                }
            }
        }
    }

    // Soften the cell borders.
    const float e = (d2 - d1) * 10.0f;
    if (0.0f <= e && e < 1.0f) g = Vec3f{g.x * e, g.y * e, g.z * e};
    const float D = d1 * 2.555556f;
    g = Vec3f{g.x * 2.555556f, g.y * 2.555556f, g.z * 2.555556f};

    // Distance shaping.
    if (D < 0.0f || D > 1.2f) {
        g = Vec3f{0.0f, 0.0f, 0.0f};
    } else if (0.0f <= D && D < 0.2f) {
        const float k = 5.0f * D;
        g = Vec3f{g.x * k, g.y * k, g.z * k};
    } else if (1.0f < D && D <= 1.2f) {
        const float k = 6.0f - 5.0f * D;
        g = Vec3f{g.x * k, g.y * k, g.z * k};
    }
    const Vec3f gl{dot(g, t), dot(g, b), dot(g, N0)};

    float w = 1.0f;
    if (0.0f <= D && D < 0.3f) {
        w = 1.0f - D / 0.3f;
    } else if (0.3f <= D && D <= 1.0f) {
        w = (D - 0.3f) / 0.7f;
    }

    // Smoke at four points, in this order.
    const Vec3f base{(p.x * 100.0f) * 0.0005f, (p.y * 100.0f) * 0.0005f, (p.z * 100.0f) * 0.0005f};
    const TextureSampler1D& smoke = m.u_smokeMap;
    const float s0 = f_smokeFunc(api, state, base, smoke);
    const float sT = f_smokeFunc(
        api, state, Vec3f{base.x + 0.1f * t.x, base.y + 0.1f * t.y, base.z + 0.1f * t.z}, smoke);
    const float sB = f_smokeFunc(
        api, state, Vec3f{base.x + 0.1f * b.x, base.y + 0.1f * b.y, base.z + 0.1f * b.z}, smoke);
    const float sN = f_smokeFunc(
        api, state, Vec3f{base.x + 0.1f * N0.x, base.y + 0.1f * N0.y, base.z + 0.1f * N0.z}, smoke);
    const Vec3f ds{(sT - s0) * 10.0f, (sB - s0) * 10.0f, (sN - s0) * 10.0f};

    const float A = m.u_procedureMapAmount;
    const float kd = 0.9f - w;
    const float kg = 1.0f - s0;
    return Vec3f{A * (kd * ds.x + kg * gl.x), A * (kd * ds.y + kg * gl.y),
                 A * (kd * ds.z + kg * gl.z)};
}

// Differences of four shaped noise samples along the raw tangent, bitangent and input normal.
template <class M>
Vec3f noiseGradientBump(const M& m, IShaderAPI* api, const ShadeState& state, const Vec3f& P,
                        const Vec3f& N0) {
    const Vec3f t = state.vertexVec3f(kTangentInput);
    const Vec3f b = state.vertexVec3f(kBitangentInput);
    const Vec3f& tiling = m.u_procedureMapTiling;
    const Vec3f p3{((P.x * tiling.x) * 0.02f) * 10.0f, ((P.y * tiling.y) * 0.02f) * 10.0f,
                   ((P.z * tiling.z) * 0.02f) * 10.0f};
    constexpr float kWeight = 0.1695186f;
    const float n0 = f_noiseFunctionRegular(api, state, p3, kWeight);
    const float nT = f_noiseFunctionRegular(
        api, state, Vec3f{p3.x + 0.1f * t.x, p3.y + 0.1f * t.y, p3.z + 0.1f * t.z}, kWeight);
    const float nB = f_noiseFunctionRegular(
        api, state, Vec3f{p3.x + 0.1f * b.x, p3.y + 0.1f * b.y, p3.z + 0.1f * b.z}, kWeight);
    const float nN = f_noiseFunctionRegular(
        api, state, Vec3f{p3.x + 0.1f * N0.x, p3.y + 0.1f * N0.y, p3.z + 0.1f * N0.z}, kWeight);
    const float A = m.u_procedureMapAmount;
    return Vec3f{A * ((nT - n0) * 10.0f), A * ((nB - n0) * 10.0f), A * ((nN - n0) * 10.0f)};
}

// The procedure map of step 5. Returns true when a bump was added to N of shadingFrame (the
// frame is then re-orthonormalised by the caller).
template <class M>
bool addProcedureBump(const M& m, IShaderAPI* api, const ShadeState& state, const Vec3f& P,
                      const Vec3f& N0, const Mat3f& M3, Frame& shadingFrame, Frame& normal0Frame) {
    const int kind = m.u_procedureMapEnable;
    const float A = m.u_procedureMapAmount;
    const Vec4f none{0.0f, 0.0f, 0.0f, 0.0f};
    const Vec3f footprint{0.5f, 0.5f, 0.5f};
    Vec3f v;
    if (kind == PROCEDURE_MAP_NOISE_BUMP) {
        const Vec3f q = f_vexa_quor_XYZGenerator(api, state, 1, P, M3, none, m.u_procedureMapTiling,
                                                 Vec3f{-0.6f, -0.6f, 0.5f}, 0.0f, 0.0f);
        const Vec3f r = f_noiseEvalNormalPerturb(
            api, state, q, 1.3f, 2.0f, false, none, none, Vec4f{0.0f, 0.0f, 0.0f, 1.0f},
            Vec4f{1.0f, 1.0f, 1.0f, 1.0f}, false, none, none, NOISE_TYPE_REGULAR, 0.0f, 0.0f, 1.0f,
            footprint, shadingFrame[0], shadingFrame[1], shadingFrame[2]);
        // Half strength.
        v = Vec3f{(A * r.x) * 0.5f, (A * r.y) * 0.5f, (A * r.z) * 0.5f};
    } else if (kind == PROCEDURE_MAP_CELLULAR) {
        v = cellularBump(m, api, state, P, N0);
    } else if (kind == PROCEDURE_MAP_NOISE_GRADIENT) {
        v = noiseGradientBump(m, api, state, P, N0);
    } else if (kind == PROCEDURE_MAP_PLAIN) {
        normal0Frame[2] = f_basisToWorld(api, state, normal0Frame, Vec3f{0.0f, 0.0f, 1.0f});
        f_basisOrthonormalize(api, state, normal0Frame);
        return false;
    } else if (kind >= PROCEDURE_MAP_BAND_NOISE && kind <= PROCEDURE_MAP_BAND_NOISE + 2) {
        const Vec3f q = f_vexa_quor_XYZGenerator(
            api, state, 1, Vec3f{P.x * 100.0f, P.y * 100.0f, P.z * 100.0f}, M3, none,
            m.u_procedureMapTiling, Vec3f{0.0f, 0.0f, 0.0f}, 0.0f, 0.0f);
        const float lo = 0.135294f;
        const float hi = 0.901961f;
        const Vec3f r = f_noiseEvalNormalPerturb(
            api, state, q, 150.0f, 5.0f, false, none, none, Vec4f{lo, lo, lo, lo},
            Vec4f{hi, hi, hi, hi}, false, none, none, kind - PROCEDURE_MAP_BAND_NOISE, 1.5f, 0.2f,
            0.9f, footprint, shadingFrame[0], shadingFrame[1], shadingFrame[2]);
        // Never tilts towards -T, -B or -N.
        v = Vec3f{clampUnit(A * r.x), clampUnit(A * r.y), clampUnit(A * r.z)};
    } else {
        return false;
    }
    const Vec3f w = f_basisToWorld(api, state, shadingFrame, v);
    const Vec3f N = shadingFrame[2];
    shadingFrame[2] = Vec3f{N.x + w.x, N.y + w.y, N.z + w.z};
    return true;
}

// Both frames of a request. The caller has set their counts to 3.
template <class M>
void f_computeShadingFrame(const M& m, IShaderAPI* api, const ShadeState& state, Vec3f position,
                           Vec3f normal, const Mat3f& objectToWorld3x3, Frame& shadingFrame,
                           Frame& normal0Frame, Vec3f texturePoint) {
    const Mat3f& M3 = objectToWorld3x3;
    const Vec2f uv = uvOf(state);

    // 1. Base frame: the vertex tangent (row vector times M) about the input normal.
    const Vec3f t = state.vertexVec3f(kTangentInput);
    shadingFrame[0] =
        Vec3f{(t.x * M3[0] + t.y * M3[3]) + t.z * M3[6], (t.x * M3[1] + t.y * M3[4]) + t.z * M3[7],
              (t.x * M3[2] + t.y * M3[5]) + t.z * M3[8]};
    shadingFrame[2] = normal;
    f_basisOrthonormalize(api, state, shadingFrame);

    // 2. Normal map 0 (the normal0 hook).
    if (m.u_normal0MapEnable) {
        float a = m.u_normal0Amount;
        if (m.u_normal0AmountMapEnable)
            a = f_lookupTexture2D(api, state, uv, m.u_normal0AmountMap, m.u_normal0AmountTransform)
                    .x *
                m.u_normal0Amount;
        const Vec4f c = normalRead(m, api, state, m.u_normal0Map,
                                   mapCoordinate(uv, m.u_normal0Transform), texturePoint);
        tiltByNormalTexel(shadingFrame, c, a);
        f_basisOrthonormalize(api, state, shadingFrame);
    }

    // 3, 4. normal0Frame: this frame, rotated; it never carries normal map 1 or a bump.
    normal0Frame[0] = shadingFrame[0];
    normal0Frame[1] = shadingFrame[1];
    normal0Frame[2] = shadingFrame[2];
    rotateByAnisotropy(m, api, state, normal0Frame);

    // 5, 6. Normal map 1 (the normal1 hook), or else the procedure map. After a procedural bump
    // N is left unnormalised.
    bool perturbed;
    if (m.u_normal1MapEnable) {
        const Vec4f c = normalRead(m, api, state, m.u_normal1Map,
                                   mapCoordinate(uv, m.u_normal1Transform), texturePoint);
        tiltByNormalTexel(shadingFrame, c, m.u_normal1Amount);
        perturbed = true;
    } else {
        perturbed =
            addProcedureBump(m, api, state, position, normal, M3, shadingFrame, normal0Frame);
    }
    if (perturbed) f_basisOrthonormalize(api, state, shadingFrame);

    // 7. The rotation map, when enabled, is read again.
    rotateByAnisotropy(m, api, state, shadingFrame);
}

// ---- Colour computation ------------------------------------------------------------------

// A bumped normal that faces the viewer less than the unbumped one is turned back towards V.
inline Vec3f correctedBumpNormal(const Vec3f& I, const Vec3f& normal, const Vec3f& bumped) {
    const Vec3f V = sl_lib_normalize(Vec3f{-I.x, -I.y, -I.z});
    const Vec3f n = sl_lib_normalize(normal);
    const Vec3f Nf = sl_lib_normalize(bumped);
    const float c0 = dot(V, n);
    const float c1 = dot(V, Nf);
    if (c1 >= c0) return Nf;
    // Two normalisations of one direction can meet at a cosine a step past 1: clamped for the
    // angles, so a view along the normal keeps its bump.
    const float a1 = acosf(clampSigned(c1));
    const float a0 = acosf(clampSigned(c0));
    float theta = a0 + c0 * (a1 - a0);
    if (theta > 0.0f) {
        theta = std::min(theta, 1.553343f);  // 89 degrees
    } else {
        theta = 0.0f;
    }
    if (!(fabsf(a1) < 0.08f)) {
        const float s = sinf(theta) / sinf(a1);
        const float k = cosf(theta) - c1 * s;
        return sl_lib_normalize(Vec3f{k * V.x + s * Nf.x, k * V.y + s * Nf.y, k * V.z + s * Nf.z});
    }
    const float k = 1.0f - c0;
    return sl_lib_normalize(Vec3f{k * V.x + c0 * Nf.x, k * V.y + c0 * Nf.y, k * V.z + c0 * Nf.z});
}

template <class M>
void f_calculateColors(const M& m, IShaderAPI* api, const ShadeState& state, bool entering,
                       Vec3f texturePoint, Vec3f normal, Vec3f rayDir, Vec3f geometricNormal,
                       Vec3f position, const Mat4f& objectToWorld, float iorIncident,
                       float iorTransmitted, Vec4f& directDiffuse, Vec3f& directDiffuseWeight,
                       Vec4f& directSpecular, Vec4f& indirectDiffuse, Vec3f& indirectDiffuseWeight,
                       Vec4f& reflectionColor, Vec3f& reflectionWeight, Vec4f& transmissionColor,
                       Vec3f& transmissionWeight, Vec4f& selfIllumination) {
    const Vec3f& I = rayDir;
    const Vec3f& P = position;
    const Vec3f& Ng = geometricNormal;

    // 1. Presets, before any early return.
    presetMaterialColors(directDiffuse, directDiffuseWeight, directSpecular, indirectDiffuse,
                         indirectDiffuseWeight, reflectionColor, reflectionWeight,
                         transmissionColor, transmissionWeight, selfIllumination);

    // 2. Decal: outside the square only the straight pass-through is seen.
    if (outsideDecal(m, state)) {
        transmissionColor = api->traceTransmission(P, I, 1.0f);
        transmissionColor.w = 1.0f;
        transmissionWeight = Vec3f{1.0f, 1.0f, 1.0f};
        return;
    }

    // 3. Cut-out (the cut-out hook); the part seen through goes to traceTransmission.
    float c = 1.0f;
    Vec4f passThroughColor{0.0f, 0.0f, 0.0f, 0.0f};
    if (m.u_cutoutMapEnable) {
        c = cutoutOpacity(m, api, state, texturePoint);
        if (!(c == 1.0f)) {
            passThroughColor = api->traceTransmission(P, I, 1.0f - c);
            if (c == 0.0f) {
                transmissionColor = passThroughColor;
                transmissionColor.w = 1.0f;
                transmissionWeight = Vec3f{1.0f, 1.0f, 1.0f};
                return;
            }
        }
    }

    // 4. Frames.
    Frame shadingFrame;
    Frame normal0Frame;
    shadingFrame.count = 3;
    normal0Frame.count = 3;
    f_computeShadingFrame(m, api, state, P, normal, upperLeft3x3(objectToWorld), shadingFrame,
                          normal0Frame, texturePoint);

    // 5. Bumped-normal correction of shadingFrame only.
    shadingFrame[2] = correctedBumpNormal(I, normal, shadingFrame[2]);
    f_basisOrthonormalize(api, state, shadingFrame);

    // 6 to 8.
    const Vec3f localIncident = toFrameLocal(shadingFrame, I);
    auto [ax, ay, lobeDiffuse, lobeSpecular, lobeTransmission, transmissionTint] =
        wardLobes(m, api, state, -localIncident.z, texturePoint);

    // 9 to 12.
    const Vec3f lightNormal = m.u_normal1AsShadingNormal ? shadingFrame[2] : normal0Frame[2];
    float eta = 1.0f;
    if (m.u_transparency) eta = entering ? iorIncident / m.u_ior : m.u_ior / iorTransmitted;
    bool totalInternalReflection = false;
    if (!entering && m.u_transparency) {
        const float c1 = fabsf(dot(I, lightNormal));
        const float k = (eta * eta) * (c1 * c1 - 1.0f) + 1.0f;
        // A k that is not a number (an index of 0 met head-on) is total internal reflection, as
        // at every other angle of that setting.
        totalInternalReflection = !(k > 1e-6f);
    }
    const bool specularActive = largest(lobeSpecular) > 1e-5f;

    // 13. Light loop. The ramp weighs every term; the diffuse term is not divided by pi.
    for (const LightSample* s = api->getLightSamples(0, P, lightNormal); s != nullptr;
         s = s->next) {
        const Vec3f& L = s->radiance;
        if (L.x == 0.0f && L.y == 0.0f && L.z == 0.0f) continue;
        const float f = terminatorRamp(dot(lightNormal, s->direction)) * s->weight;
        if (s->kind != LIGHT_KIND_DIFFUSE_ONLY) {
            const Vec3f localLight = toFrameLocal(shadingFrame, s->direction);
            if (localIncident.z < 0.0f && localLight.z > 0.0f && specularActive) {
                const Vec3f w = f_ward(api, state, localIncident, localLight,
                                       Vec3f{0.0f, 0.0f, 0.0f}, lobeSpecular, ax, ay);
                directSpecular.x = directSpecular.x + (w.x * f) * L.x;
                directSpecular.y = directSpecular.y + (w.y * f) * L.y;
                directSpecular.z = directSpecular.z + (w.z * f) * L.z;
            }
        }
        directDiffuse.x = directDiffuse.x + (f * lobeDiffuse.x) * L.x;
        directDiffuse.y = directDiffuse.y + (f * lobeDiffuse.y) * L.y;
        directDiffuse.z = directDiffuse.z + (f * lobeDiffuse.z) * L.z;
    }

    Vec3f translucencyColor{0.0f, 0.0f, 0.0f};
    Vec3f tw;
    if (!entering) {
        // 14. Translucency for a ray that leaves the object: no reflection is traced.
        Vec3f d2;
        Vec3f s2;
        Vec3f t2;
        f_computeWardLobeColors(m, api, state, false, false, -localIncident.z, d2, s2, t2,
                                transmissionTint, texturePoint);
        translucencyColor =
            Vec3f{d2.x * transmissionTint.x, d2.y * transmissionTint.y, d2.z * transmissionTint.z};
        // No ramp; neither direction nor kind is read.
        for (const LightSample* s = api->getLightSamples(0, P, lightNormal); s != nullptr;
             s = s->next) {
            const Vec3f& L = s->radiance;
            if (L.x == 0.0f && L.y == 0.0f && L.z == 0.0f) continue;
            const float w = s->weight;
            directDiffuse.x = directDiffuse.x + (w * translucencyColor.x) * L.x;
            directDiffuse.y = directDiffuse.y + (w * translucencyColor.y) * L.y;
            directDiffuse.z = directDiffuse.z + (w * translucencyColor.z) * L.z;
        }
        directDiffuseWeight =
            Vec3f{lobeDiffuse.x + translucencyColor.x, lobeDiffuse.y + translucencyColor.y,
                  lobeDiffuse.z + translucencyColor.z};
        reflectionWeight = Vec3f{0.0f, 0.0f, 0.0f};
        tw = t2;
    } else {
        // 15. Reflection about the corrected normal, bent off the geometric surface.
        directDiffuseWeight =
            Vec3f{lobeDiffuse.x + translucencyColor.x, lobeDiffuse.y + translucencyColor.y,
                  lobeDiffuse.z + translucencyColor.z};
        if (specularActive && !m.u_reflectionHighlightOnly) {
            const Vec3f R = reflectionBend(I, shadingFrame[2], Ng);
            const Vec4f colour =
                api->traceGlossyReflection(P, R, m.u_reflectGlossyValue, largest(lobeSpecular));
            reflectionColor.x = lobeSpecular.x * colour.x;
            reflectionColor.y = lobeSpecular.y * colour.y;
            reflectionColor.z = lobeSpecular.z * colour.z;
        }
        reflectionWeight = lobeSpecular;
        tw = lobeTransmission;
    }

    // 16. Refraction (or, at total internal reflection, the mirror direction) through the host.
    if (m.u_transparency && isNonZero(tw)) {
        Vec3f D;
        if (totalInternalReflection) {
            D = reflectionBend(I, lightNormal, Ng);
        } else {
            const float c1 = fabsf(dot(I, lightNormal));
            const float k = (eta * eta) * (c1 * c1 - 1.0f) + 1.0f;
            // No refracted direction where k is not a number, as where it is not positive.
            if (k > 1e-6f) {
                const float b = eta * c1 - sqrtf(k);
                D = Vec3f{eta * I.x + b * lightNormal.x, eta * I.y + b * lightNormal.y,
                          eta * I.z + b * lightNormal.z};
            } else {
                D = Vec3f{0.0f, 0.0f, 0.0f};
            }
        }
        if (isNonZero(D)) {
            float roughness = m.u_refractGlossyValue;
            if (m.u_refractGlossyMapEnable)
                roughness = refractGlossToRoughness(f_lookupTexture2D(api, state, uvOf(state),
                                                                      m.u_refractGlossyMap,
                                                                      m.u_refractGlossyTransform)
                                                        .x *
                                                    m.u_refractGlossyAmount);
            const Vec4f colour = api->traceGlossyRefraction(P, D, roughness, largest(tw));
            transmissionColor.x = tw.x * colour.x;
            transmissionColor.y = tw.y * colour.y;
            transmissionColor.z = tw.z * colour.z;
        }
    }
    transmissionWeight = tw;

    // 17. Indirect diffuse light for the lit side, then for the translucent side.
    const Vec3f weights[2] = {lobeDiffuse, translucencyColor};
    for (const Vec3f& w : weights) {
        if (!isNonZero(w)) continue;
        // Ambient before indirect: the host may draw random numbers.
        const Vec3f ambient = api->getAmbientLight(P, lightNormal);
        const Vec3f indirect = api->getIndirectDiffuse(P, lightNormal, largest(w));
        const Vec3f s{ambient.x + indirect.x, ambient.y + indirect.y, ambient.z + indirect.z};
        if (isNonZero(s)) {
            const Vec3f ws{s.x * w.x, s.y * w.y, s.z * w.z};
            const Vec3f o = api->getOcclusion(P, lightNormal, largest(ws));
            indirectDiffuse.x = indirectDiffuse.x + o.x * ws.x;
            indirectDiffuse.y = indirectDiffuse.y + o.y * ws.y;
            indirectDiffuse.z = indirectDiffuse.z + o.z * ws.z;
        }
        indirectDiffuseWeight = Vec3f{indirectDiffuseWeight.x + w.x, indirectDiffuseWeight.y + w.y,
                                      indirectDiffuseWeight.z + w.z};
    }

    // 18. Self-illumination.
    const Vec3f& add = m.u_additionalColor;
    if (m.u_additionalMapEnable) {
        const Vec3f a = f_lookupTexture2D(api, state, uvOf(state), m.u_additionalMap,
                                          m.u_additionalMapTransform);
        const float k = m.u_additionalAmount;
        selfIllumination.x = (clampUnit(a.x) * k) * add.x;
        selfIllumination.y = (clampUnit(a.y) * k) * add.y;
        selfIllumination.z = (clampUnit(a.z) * k) * add.z;
    } else {
        selfIllumination.x = add.x;
        selfIllumination.y = add.y;
        selfIllumination.z = add.z;
    }

    // 19. Cut-out blend with the opacity of step 3; weights and alphas stay.
    if (m.u_cutoutMapEnable) {
        Vec4f* lit[5] = {&directDiffuse, &directSpecular, &indirectDiffuse, &reflectionColor,
                         &selfIllumination};
        for (Vec4f* o : lit) {
            o->x = o->x * c;
            o->y = o->y * c;
            o->z = o->z * c;
        }
        const float k = 1.0f - c;
        transmissionColor.x = k * passThroughColor.x + c * transmissionColor.x;
        transmissionColor.y = k * passThroughColor.y + c * transmissionColor.y;
        transmissionColor.z = k * passThroughColor.z + c * transmissionColor.z;
    }
}

// ---- Shading methods (the clipping-plane test has run) -----------------------------------

template <class M>
void shade(const M& m, IShaderAPI* api, ShadeState& state) {
    MaterialColors c;
    f_calculateColors(m, api, state, state.entering, state.texturePoint, state.normal, state.rayDir,
                      state.geometricNormal, state.position, state.objectToWorld, state.iorIncident,
                      state.iorTransmitted, c.directDiffuse, c.directDiffuseWeight,
                      c.directSpecular, c.indirectDiffuse, c.indirectDiffuseWeight,
                      c.reflectionColor, c.reflectionWeight, c.transmissionColor,
                      c.transmissionWeight, c.selfIllumination);
    writeMaterialShadeResult(c, m.u_commonTintEnable, m.u_commonTintColor, state);
}

template <class M>
void transmission(const M& m, IShaderAPI* api, ShadeState& state) {
    if (outsideDecal(m, state)) {
        state.transmissionResult = Vec3f{1.0f, 1.0f, 1.0f};
        return;
    }
    float x = 0.0f;
    if (m.u_cutoutMapEnable) {
        const float c = cutoutOpacity(m, api, state, state.texturePoint);
        x = c == 1.0f ? 0.0f : 1.0f - c;
    }
    if (m.u_transparency) {
        // With transparency the cut-out has no effect here.
        Vec3f lobeDiffuse;
        Vec3f lobeSpecular;
        Vec3f lobeTransmission;
        Vec3f transmissionTint;
        f_computeWardLobeColors(m, api, state, state.entering, true,
                                -dot(state.normal, state.rayDir), lobeDiffuse, lobeSpecular,
                                lobeTransmission, transmissionTint, state.texturePoint);
        state.transmissionResult = lobeTransmission;
    } else {
        state.transmissionResult = Vec3f{x, x, x};
    }
}

// Both frames of a request, from the ShadeState fields (sample and transfer).
template <class M>
void requestFrames(const M& m, IShaderAPI* api, const ShadeState& state, Frame& shadingFrame,
                   Frame& normal0Frame) {
    shadingFrame.count = 3;
    normal0Frame.count = 3;
    f_computeShadingFrame(m, api, state, state.position, state.normal,
                          upperLeft3x3(state.objectToWorld), shadingFrame, normal0Frame,
                          state.texturePoint);
}

template <class M>
void transfer(const M& m, IShaderAPI* api, ShadeState& state) {
    if (outsideDecal(m, state)) {
        state.discarded = true;
        return;
    }
    Frame shadingFrame;
    Frame normal0Frame;
    requestFrames(m, api, state, shadingFrame, normal0Frame);
    const Vec3f localIncident = toFrameLocal(shadingFrame, state.rayDir);
    const Vec3f localLight = toFrameLocal(shadingFrame, state.scatterDir);
    const Vec3f zero{0.0f, 0.0f, 0.0f};
    // Below the surface (a light z that is not a number too) or against the viewer (an incident
    // z that is not a number goes on, as in sample).
    if (!(localLight.z > 0.0f) || localIncident.z >= 0.0f) {
        state.scatterCos = 0.0f;
        state.scatterBsdf = zero;
        return;
    }
    auto [ax, ay, lobeDiffuse, lobeSpecular, lobeTransmission, transmissionTint] =
        wardLobes(m, api, state, -localIncident.z, state.texturePoint);
    const float cosine = m.u_cosineUsesBump ? localLight.z : dot(state.normal, state.scatterDir);
    if (!(cosine > 0.0f)) {
        state.scatterCos = 0.0f;
        state.scatterBsdf = zero;
        return;
    }
    state.scatterCos = cosine;
    // No transmitted term: transparency enters only through the lit-side diffuse (1 - T).
    state.scatterBsdf =
        f_ward(api, state, localIncident, localLight, lobeDiffuse, lobeSpecular, ax, ay);
}

// The concentric mapping of the unit square onto the unit disk, pulled in by 1e-6, lifted to
// the hemisphere: a cosine-distributed local direction.
inline Vec3f concentricDiskDirection(const Vec2f& u) {
    constexpr float kQuarterPi = 0.78539824f;
    const float a = 2.0f * u.x - 1.0f;
    const float b = 2.0f * u.y - 1.0f;
    float r;
    float phi;
    if (a > -b) {
        if (a > b) {
            r = a;
            phi = kQuarterPi * (b / a);
        } else {
            r = b;
            phi = kQuarterPi * (2.0f - a / b);
        }
    } else if (b > a) {
        r = -a;
        phi = kQuarterPi * (4.0f + b / a);
    } else {
        r = -b;
        phi = b == 0.0f ? 0.0f : kQuarterPi * (6.0f - a / b);
    }
    r = r - 1e-6f;
    return Vec3f{r * cosf(phi), r * sinf(phi), sqrtf(1.0f - r * r)};
}

// Evaluates the mixture's BSDF and the Ward density for a diffuse-branch direction L. False
// when the branch fails.
inline bool diffuseBranchValue(const Vec3f& localIncident, const Vec3f& L, const Vec3f& lobeDiffuse,
                               const Vec3f& lobeSpecular, float ax, float ay, Vec3f& value,
                               float& pdf) {
    const Vec3f hv{L.x - localIncident.x, L.y - localIncident.y, L.z - localIncident.z};
    const Vec3f h = sl_lib_normalize(hv);
    if (h.x == 0.0f && h.y == 0.0f && h.z == 0.0f) return false;
    if (fabsf(h.z) < 0.0001f || fabsf(localIncident.z) < 0.0001f || L.z <= 0.0f ||
        localIncident.z > 0.0f)
        return false;
    const float ex = h.x / ax;
    const float ey = h.y / ay;
    const float e = expf(-(ex * ex + ey * ey) / (h.z * h.z));
    constexpr float kFourPi = 12.566372f;
    const float lobe = (kFourPi * ax) * ay;
    const float denom = lobe * sqrtf(-localIncident.z * L.z);
    value = Vec3f{(lobeSpecular.x * e) / denom + lobeDiffuse.x * INV_PI,
                  (lobeSpecular.y * e) / denom + lobeDiffuse.y * INV_PI,
                  (lobeSpecular.z * e) / denom + lobeDiffuse.z * INV_PI};
    pdf = e / ((lobe * -dot(localIncident, h)) * ((h.z * h.z) * h.z));
    return true;
}

template <class M>
void sample(const M& m, IShaderAPI* api, ShadeState& state) {
    // 2. No pass-through is produced here.
    if (outsideDecal(m, state)) {
        state.discarded = true;
        return;
    }

    // 3. Frames; the bumped-normal correction is not applied here.
    Frame shadingFrame;
    Frame normal0Frame;
    requestFrames(m, api, state, shadingFrame, normal0Frame);
    const Vec3f localIncident = toFrameLocal(shadingFrame, state.rayDir);
    // Not on the front of the frame; a z that is not a number goes on.
    if (localIncident.z >= 0.0f) {
        state.scatterType = SCATTER_INVALID;
        return;
    }

    // 4.
    auto [ax, ay, lobeDiffuse, lobeSpecular, lobeTransmission, transmissionTint] =
        wardLobes(m, api, state, -localIncident.z, state.texturePoint);

    // 5, 6. A transparent surface chooses between refraction and the opaque lobes.
    bool refract = false;
    float n1 = 1.0f;
    float n2 = 1.0f;
    Vec3f bsdf{1.0f, 1.0f, 1.0f};
    if (m.u_transparency) {
        n1 = state.entering ? state.iorIncident : m.u_ior;
        n2 = state.entering ? m.u_ior : state.iorTransmitted;
        state.iorTransmitted = n2;
        const bool reflect = state.reflectLobes[SPECULAR];
        const bool transmit = state.transmitLobes[SPECULAR];
        if (reflect && transmit) {
            state.scatterBsdf = bsdf;
            const float r = api->getRandom1();
            const float F = reflectivityCurve(m, api, state, -localIncident.z);
            refract = r > F;
        } else if (transmit) {
            const float F = reflectivityCurve(m, api, state, -localIncident.z);
            bsdf = Vec3f{1.0f - F, 1.0f - F, 1.0f - F};
            refract = true;
        }
    }

    if (refract) {
        // 7. Refraction about the unbumped normal.
        const Vec3f N = state.normal;
        const Vec3f I = state.rayDir;
        const float eta = n1 / n2;
        const float c1 = fabsf(dot(I, N));
        const float k = (eta * eta) * (c1 * c1 - 1.0f) + 1.0f;
        Vec3f D{0.0f, 0.0f, 0.0f};
        // A k that is not a number (an index of 0 met head-on) is total internal reflection, as
        // at every other angle of that setting.
        if (k > 1e-6f) {
            const float b = eta * c1 - sqrtf(k);
            D = Vec3f{eta * I.x + b * N.x, eta * I.y + b * N.y, eta * I.z + b * N.z};
        }
        state.scatterDir = D;
        state.scatterType = SCATTER_TRANSMIT_SPECULAR;
        if (D.x == 0.0f && D.y == 0.0f && D.z == 0.0f) {
            // Total internal reflection: the mirror direction, weighted by the diffuse lobe.
            const float kr = 2.0f * dot(N, I);
            state.scatterDir = Vec3f{I.x - kr * N.x, I.y - kr * N.y, I.z - kr * N.z};
            state.scatterCos = dot(N, state.scatterDir);
            bsdf = Vec3f{bsdf.x * lobeDiffuse.x, bsdf.y * lobeDiffuse.y, bsdf.z * lobeDiffuse.z};
            state.scatterType = SCATTER_REFLECT_SPECULAR;
        } else {
            bsdf = Vec3f{bsdf.x * lobeTransmission.x, bsdf.y * lobeTransmission.y,
                         bsdf.z * lobeTransmission.z};
            state.scatterCos = -dot(N, state.scatterDir);
        }
        state.scatterInvPdf = 1.0f;
        // T and the tint once more, on top of lobeTransmission (the maps are read again).
        float tl;
        float T;
        transparencyValues(m, api, state, tl, T);
        const Vec3f tint = transmissionTintOf(m, T);
        const float k2 = state.entering ? T : (1.0f - tl) * T;
        state.scatterBsdf =
            Vec3f{bsdf.x * (tint.x * k2), bsdf.y * (tint.y * k2), bsdf.z * (tint.z * k2)};
        return;
    }

    // 8. Reflection by the opaque lobes.
    Vec3f L{0.0f, 0.0f, 0.0f};
    float pdf = -1.0f;
    if (!state.reflectLobes[DIFFUSE] && !state.reflectLobes[GLOSSY]) {
        // 8.1. The Ward lobe alone, reported as specular.
        const Vec2f u = api->getRandom2();
        f_ward_sample_glossy_lobe(api, state, localIncident, lobeDiffuse, lobeSpecular, ax, ay, u,
                                  state.scatterBsdf, L, pdf);
        if (!(pdf > 0.0f) || L.z < 0.0f) {
            state.scatterType = SCATTER_INVALID;
            return;
        }
        state.scatterDir = fromFrameLocal(shadingFrame, L);
        state.scatterCos = m.u_cosineUsesBump ? L.z : dot(state.normal, state.scatterDir);
        state.scatterInvPdf = 1.0f / pdf;
        state.scatterType = SCATTER_REFLECT_SPECULAR;
        const Vec3f& v = state.scatterBsdf;
        state.scatterBsdf = Vec3f{v.x - lobeDiffuse.x * INV_PI, v.y - lobeDiffuse.y * INV_PI,
                                  v.z - lobeDiffuse.z * INV_PI};
        return;
    }

    // 8.2 to 8.4. Mixture of a cosine-distributed diffuse direction and the Ward lobe; both
    // branches give the whole BSDF and the Ward density.
    float Pd;
    if (largest(lobeDiffuse) == 0.0f) {
        Pd = 0.0f;
    } else {
        Pd = largest(lobeSpecular) == 0.0f ? 1.0f : 0.5f;
    }
    const float r = api->getRandom1();
    if (r <= Pd) {
        const Vec2f u = api->getRandom2();
        L = concentricDiskDirection(u);
        Vec3f value;
        if (diffuseBranchValue(localIncident, L, lobeDiffuse, lobeSpecular, ax, ay, value, pdf)) {
            state.scatterBsdf = value;
        } else {
            state.scatterBsdf = Vec3f{0.0f, 0.0f, 0.0f};
            pdf = -1.0f;
        }
    } else {
        const Vec2f u = api->getRandom2();
        f_ward_sample_glossy_lobe(api, state, localIncident, lobeDiffuse, lobeSpecular, ax, ay, u,
                                  state.scatterBsdf, L, pdf);
    }

    // 8.5. Both branches: the mixture density of L. Only a branch that failed (pdf -1, or not
    // a number) is invalid here; a Ward density that underflows to 0 leaves a diffuse draw to
    // the mixture density below, so a narrow lobe does not throw the diffuse energy away.
    if (L.z < 0.0f || !(pdf >= 0.0f)) {
        state.scatterType = SCATTER_INVALID;
        return;
    }
    state.scatterDir = fromFrameLocal(shadingFrame, L);
    state.scatterCos = m.u_cosineUsesBump ? L.z : dot(state.normal, state.scatterDir);
    if (state.scatterCos < 0.0f) {
        state.scatterType = SCATTER_INVALID;
        return;
    }
    const float q = (Pd * L.z) * INV_PI + (1.0f - Pd) * pdf;
    if (!(q > 0.0f)) {
        state.scatterType = SCATTER_INVALID;
        return;
    }
    state.scatterInvPdf = 1.0f / q;
    state.scatterType = SCATTER_REFLECT_GLOSSY;
}

}  // namespace ward
}  // namespace oxa
