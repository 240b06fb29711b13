// vexa_quor_Mtl_Metal: metal of the physically based set: a shaped Fresnel curve, an anisotropic
// Ward highlight and traced reflection, patina, flecks, brushed, broken and anodized finishes,
// perforated-sheet cut-outs and two bumps of its shading frame.
#pragma once

#include "frame/clipping.h"
#include "frame/params.h"
#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "library/material_colors.h"
#include "library/physical_inputs.h"
#include "runtime/types.h"

namespace oxa {
namespace metal {

// The finish switchers: "u_reflectSwitcher" picks the reflection colour, "u_anisoRotSwitcher"
// the lobe rotation; FINISH_ANODIZED in any of the three switchers evaluates the anodized noise.
constexpr int FINISH_REFLECT_COLOR = 1;
constexpr int FINISH_BRUSH = 2;
constexpr int FINISH_BREAK = 3;
constexpr int FINISH_ANODIZED = 4;

// "u_bumpSwitcher": the one value that applies the finish bump.
constexpr int BUMP_FINISH = 1;

}  // namespace metal
}  // namespace oxa

// clang-format off
#define OXA_METAL_PARAMS(P)                                  \
    P(TextureSampler1D, u_globalClippingMap, )               \
    P(bool, u_globalClippingMapEnable, )                     \
    P(bool, u_flecksEnable, )                                \
    P(Vec3f, u_flecksDiffuseColor, 1.0f, 1.0f, 1.0f)         \
    P(Vec3f, u_flecksSpecularColor, 1.0f, 1.0f, 1.0f)        \
    P(float, u_flecksSize, 0.5f)                             \
    P(float, u_flecksDensity, 5.5f)                          \
    P(bool, u_patternEnable, )                               \
    P(TextureSampler2D, u_patternMap, )                      \
    P(Mat3f, u_patternTransform, )                           \
    P(float, u_patternAmount, )                              \
    P(bool, u_diffuseMapEnable, )                            \
    P(TextureSampler2D, u_diffuseMap, )                      \
    P(Vec3f, u_diffuseColor, 0.0f, 0.0f, 0.0f)               \
    P(Mat3f, u_diffuseTransform, )                           \
    P(float, u_diffuseWeight, 0.5f)                          \
    P(bool, u_specularMapEnable, )                           \
    P(TextureSampler2D, u_specularMap, )                     \
    P(Vec3f, u_specularColor, 1.0f, 1.0f, 1.0f)              \
    P(Mat3f, u_specularTransform, )                          \
    P(bool, u_roughMapEnable, )                              \
    P(TextureSampler2D, u_roughMap, )                        \
    P(float, u_roughValue, )                                 \
    P(Mat3f, u_roughTransform, )                             \
    P(float, u_glossyValueU, )                               \
    P(float, u_glossyValueV, )                               \
    P(bool, u_anisotropyMapEnable, )                         \
    P(TextureSampler2D, u_anisotropyMap, )                   \
    P(float, u_anisotropyValue, )                            \
    P(Mat3f, u_anisotropyTransform, )                        \
    P(bool, u_anisoRotationMapEnable, )                      \
    P(TextureSampler2D, u_anisoRotationMap, )                \
    P(float, u_anisoRotationValue, )                         \
    P(Mat3f, u_anisoRotationTransform, )                     \
    P(float, u_brdfCurvePower, )                             \
    P(float, u_brdf00Reflectivity, )                         \
    P(float, u_brdf90Reflectivity, )                         \
    P(int, u_cutoutsSwitcher, )                              \
    P(TextureSampler2D, u_cutoutMap, )                       \
    P(Mat3f, u_cutoutTransform, )                            \
    P(float, u_cutoutsCenter, )                              \
    P(float, u_cutoutsSize, )                                \
    P(float, u_cutoutsSpace, )                               \
    P(float, u_uvScale, 1.0f)                                \
    P(float, u_otherScale, )                                 \
    P(float, u_uvDefScale, )                                 \
    P(float, u_cutoutAmount, 1.0f)                           \
    P(bool, u_cosineUsesBump, )                              \
    P(int, u_bumpSwitcher, )                                 \
    P(float, u_metalPatternScale, )                          \
    P(int, u_reflectSwitcher, )                              \
    P(int, u_anisoSwitcher, )                                \
    P(int, u_anisoRotSwitcher, )                             \
    P(Vec3f, u_anisoColor, )                                 \
    P(Vec3f, u_reflectColor, )                               \
    P(float, u_reflMapAmount, )                              \
    P(float, u_anisoMapAmount, )                             \
    P(float, u_anisorotMapAmount, )                          \
    P(bool, u_brushMapEnable, )                              \
    P(TextureSampler2D, u_brushMap, )                        \
    P(Mat3f, u_brushTransform, )                             \
    P(bool, u_breakMapEnable, )                              \
    P(TextureSampler2D, u_breakMap, )                        \
    P(Mat3f, u_breakTransform, )                             \
    P(bool, u_bumpMapColorEnable, )                          \
    P(TextureSampler2D, u_bumpMapColor, )                    \
    P(Mat3f, u_bumpMapColorTransform, )                      \
    P(Vec3f, u_noiseanodized_tiling, 1.0f, 1.0f, 1.0f)       \
    P(float, u_bumpMapAmount, 1.0f)                          \
    P(bool, u_patinaEnable, )                                \
    P(TextureSampler2D, u_patinaMap, )                       \
    P(Vec3f, u_patinaColor, )                                \
    P(float, u_patinaGlossy, )                               \
    P(float, u_patinaBrdf00Reflectivity, 1.0f)               \
    P(bool, u_reflectionHighlightOnly, )                     \
    P(float, n_patinaPercent, 0.0f)                          \
    P(bool, u_commonTintEnable, )                            \
    P(Vec4f, u_commonTintColor, 1.0f, 1.0f, 1.0f, 1.0f)
// clang-format on

namespace oxa {

class vexa_quor_Mtl_Metal final : public MaterialShader {
    OXA_SHADER_BODY(vexa_quor_Mtl_Metal, CAP_SHADE | CAP_TRANSMISSION | CAP_TRANSFER | CAP_SAMPLE,
                    OXA_METAL_PARAMS, OXA_NO_ROWS, OXA_PHYSICAL_VERTEX)

    void shade(IShaderAPI* api, ShadeState& state) const override;
    // The filter of the cut-outs; the metal is otherwise opaque.
    void transmission(IShaderAPI* api, ShadeState& state) const override;
    void transfer(IShaderAPI* api, ShadeState& state) const override;
    void sample(IShaderAPI* api, ShadeState& state) const override;

    // Tangent frame from the vertex "tangent" (times M, the upper-left 3 x 3 of objectToWorld)
    // and `normal`, with the pattern bump and then the finish bump. `position` is not read. The
    // caller sets the count.
    void f_computeShadingFrameNative(IShaderAPI* api, const ShadeState& state, Vec3f position,
                                     Vec3f normal, const Mat3f& M, Frame& shadingFrame) const;

    // The ten material colour outputs of one request (everything but the sum of shade).
    void f_calculateColors(IShaderAPI* api, const ShadeState& state, Vec3f texturePoint,
                           Vec3f normal, Vec3f rayDir, Vec3f geometricNormal, Vec3f position,
                           const Mat4f& objectToWorld, MaterialColors& out) const;

    // The split by the reflectivity curve. On entry lobeDiffuse.x holds the patina amount and
    // lobeSpecular the specular colour; on return both hold the lobe colours. Returns the
    // reflectivity. `api` and `state` are not read.
    float f_computeWardLobeColors(IShaderAPI* api, const ShadeState& state, Vec3f localIncident,
                                  Vec3f& lobeDiffuse, Vec3f& lobeSpecular) const;

private:
    // Share of patina at the point (the noise queries run only while the patina is on).
    float patinaAmount(IShaderAPI* api, const ShadeState& state) const;
    // Ward widths along T and B for the patina amount p.
    void lobeWidths(IShaderAPI* api, const ShadeState& state, float p, float& ax, float& ay) const;
    // "u_anisoRotationValue", or the red of its map.
    float defaultAngle(IShaderAPI* api, const ShadeState& state) const;
    // The frame of sample and transfer: no finish modes, the default angle only.
    void scatterFrame(IShaderAPI* api, const ShadeState& state, Frame& shadingFrame) const;
    // Patina, widths and lobe colours of sample and transfer: the specular colour is always
    // "u_specularColor".
    void scatterLobes(IShaderAPI* api, const ShadeState& state, const Vec3f& localIncident,
                      float& ax, float& ay, Vec3f& lobeDiffuse, Vec3f& lobeSpecular) const;
    // The scattering cosine of the local direction L whose world direction is `world`.
    float scatterCosine(const ShadeState& state, const Vec3f& L, const Vec3f& world) const;
};

}  // namespace oxa
