// vexa_quor_Mtl_Glazing: a thin glass sheet (a window pane) with a constant reflectance, a sharp
// reflection, straight unbent transmission and microfacet highlights of the lights.
#pragma once

#include "frame/clipping.h"
#include "frame/params.h"
#include "library/material_colors.h"
#include "library/physical_inputs.h"
#include "materials/glass_terms.h"

// clang-format off
#define OXA_GLAZING_PARAMS(P)                              \
    P(TextureSampler1D, u_globalClippingMap, )             \
    P(bool, u_globalClippingMapEnable, )                   \
    P(float, u_reflectance, 0.1f)                          \
    P(Vec3f, u_reflectColor, 1.0f, 1.0f, 1.0f)             \
    P(Vec3f, u_refractColor, 1.0f, 1.0f, 1.0f)             \
    P(float, u_rough, 0.0001f)                             \
    P(float, u_level, 1.0f)                                \
    P(bool, u_transmittanceMapEnable, )                    \
    P(TextureSampler2D, u_transmittanceMap, )              \
    P(Mat3f, u_transmittanceTransform, )                   \
    P(float, u_transmittanceAmount, 1.0f)                  \
    P(bool, u_commonTintEnable, )                          \
    P(Vec4f, u_commonTintColor, 1.0f, 1.0f, 1.0f, 1.0f)
// clang-format on

namespace oxa {

class vexa_quor_Mtl_Glazing final : public MaterialShader {
    OXA_SHADER_BODY(vexa_quor_Mtl_Glazing, CAP_SHADE | CAP_TRANSMISSION | CAP_TRANSFER | CAP_SAMPLE,
                    OXA_GLAZING_PARAMS, OXA_PHYSICAL_VERTEX, OXA_NO_ROWS)

    void shade(IShaderAPI* api, ShadeState& state) const override;
    void transmission(IShaderAPI* api, ShadeState& state) const override;
    void transfer(IShaderAPI* api, ShadeState& state) const override;
    void sample(IShaderAPI* api, ShadeState& state) const override;

    // `entering` is accepted and not used: both sides of the sheet look alike.
    void f_calculateColors(IShaderAPI* api, const ShadeState& state, bool entering, Vec3f N,
                           Vec3f I, Vec3f Ng, Vec3f P, const Mat4f& objectToWorld,
                           MaterialColors& out) const;

private:
    // The reflectance of the sheet, the same at every angle and not limited to [0, 1].
    float reflectance() const { return u_reflectance * u_reflectance / u_level; }
};

}  // namespace oxa
