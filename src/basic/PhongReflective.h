// PhongReflective: a lit basic material, diffuse and Blinn-Phong light plus a sharp traced
// reflection, each tinted by its own colour.
#pragma once

#include "basic/basic_material_common.h"
#include "frame/clipping.h"
#include "frame/params.h"

namespace oxa {

// clang-format off
#define OXA_PHONG_REFLECTIVE_PARAMS(P)                  \
    P(Vec3f, diffuse, 1.0f, 1.0f, 1.0f)                 \
    P(Vec3f, specular, 1.0f, 1.0f, 1.0f)                \
    P(Vec3f, reflection, 1.0f, 1.0f, 1.0f)              \
    P(float, shininess, 32.0f)                          \
    P(TextureSampler1D, u_globalClippingMap, )          \
    P(bool, u_globalClippingMapEnable, )
// clang-format on

class PhongReflective final : public MaterialShader {
    OXA_SHADER_BODY(PhongReflective, CAP_SHADE | CAP_TRANSMISSION, OXA_PHONG_REFLECTIVE_PARAMS,
                    OXA_NO_ROWS, OXA_NO_ROWS)

    void shade(IShaderAPI* api, ShadeState& state) const override;
    void transmission(IShaderAPI* api, ShadeState& state) const override;
};

}  // namespace oxa
