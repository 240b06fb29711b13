// vexa_quor_Mtl_Dielectric: solid glass, a refracting body with a Schlick reflectance,
// microfacet highlights, traced glossy reflection and refraction, and absorption inside.
#pragma once

#include "frame/clipping.h"
#include "frame/params.h"
#include "library/material_colors.h"
#include "library/physical_inputs.h"
#include "materials/glass_terms.h"

// clang-format off
#define OXA_DIELECTRIC_PARAMS(P)                           \
    P(TextureSampler1D, u_globalClippingMap, )             \
    P(bool, u_globalClippingMapEnable, )                   \
    P(bool, u_transmittanceMapEnable, )                    \
    P(TextureSampler2D, u_transmittanceMap, )              \
    P(Mat3f, u_transmittanceTransform, )                   \
    P(float, u_transmittanceAmount, 1.0f)                  \
    P(int, u_procedureMapEnable, )                         \
    P(Vec3f, u_procedureMapTiling, 1.0f, 1.0f, 1.0f)       \
    P(float, u_procedureMapAmount, )                       \
    P(bool, u_normal0MapEnable, )                          \
    P(TextureSampler2D, u_normal0Map, )                    \
    P(Mat3f, u_normal0Transform, )                         \
    P(float, u_normal0Amount, )                            \
    P(float, u_normal0UVScale, 1.0f)                       \
    P(bool, u_normal1MapEnable, )                          \
    P(TextureSampler2D, u_normal1Map, )                    \
    P(Mat3f, u_normal1Transform, )                         \
    P(float, u_normal1Amount, )                            \
    P(bool, u_roughMapEnable, )                            \
    P(TextureSampler2D, u_roughMap, )                      \
    P(float, u_roughValue, 0.0004f)                        \
    P(Mat3f, u_roughTransform, )                           \
    P(float, u_glossyValue, )                              \
    P(float, u_roughAmount, 1.0f)                          \
    P(float, u_ior, 1.52f)                                 \
    P(float, u_reflectance, 0.1f)                          \
    P(Vec3f, u_absorptionCoef, 0.0f, 0.0f, 0.0f)           \
    P(bool, u_falloffEnable, )                             \
    P(Vec3f, u_refractColor, 1.0f, 1.0f, 1.0f)             \
    P(Vec3f, u_reflectColor, 1.0f, 1.0f, 1.0f)             \
    P(bool, u_commonTintEnable, )                          \
    P(Vec4f, u_commonTintColor, 1.0f, 1.0f, 1.0f, 1.0f)
// clang-format on

namespace oxa {

class vexa_quor_Mtl_Dielectric final : public MaterialShader {
    OXA_SHADER_BODY(vexa_quor_Mtl_Dielectric,
                    CAP_SHADE | CAP_TRANSMISSION | CAP_TRANSFER | CAP_SAMPLE, OXA_DIELECTRIC_PARAMS,
                    OXA_PHYSICAL_VERTEX, OXA_NO_ROWS)

    void shade(IShaderAPI* api, ShadeState& state) const override;
    void transmission(IShaderAPI* api, ShadeState& state) const override;
    void transfer(IShaderAPI* api, ShadeState& state) const override;
    void sample(IShaderAPI* api, ShadeState& state) const override;

    // The tangent frame with the height maps and the noise bump; the caller sets the count.
    void f_computeShadingFrame(IShaderAPI* api, const ShadeState& state, Vec3f P, Vec3f N,
                               const Mat3f& M, Frame& shadingFrame) const;

    void f_calculateColors(IShaderAPI* api, const ShadeState& state, bool entering, Vec3f N,
                           Vec3f I, Vec3f Ng, Vec3f P, const Mat4f& objectToWorld,
                           float iorIncident, float iorTransmitted, Vec3f rayOrigin,
                           MaterialColors& out) const;

private:
    void heightBump(IShaderAPI* api, const ShadeState& state, const TextureSampler2D& map,
                    const Mat3f& transform, float amount, float uvScale, bool scaled,
                    Frame& frame) const;
    void noiseBump(IShaderAPI* api, const ShadeState& state, const Vec3f& P, const Mat3f& M,
                   Frame& frame) const;
    float roughness(IShaderAPI* api, const ShadeState& state) const;
    // What sample and transfer share: the frame, the view direction, the reflectance, the
    // indices on both sides and the roughness r, in this order.
    void scatterSetup(IShaderAPI* api, const ShadeState& state, Frame& frame, Vec3f& V, float& F,
                      float& n1, float& n2, float& r) const;
    // The absorption factor of a path of length d inside the glass, by u_absorptionCoef or,
    // with the transmittance map on, by the map form.
    Vec3f pathAbsorption(IShaderAPI* api, const ShadeState& state, float d) const;
};

}  // namespace oxa
