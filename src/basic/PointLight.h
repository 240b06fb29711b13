// PointLight: a point light with near and far distance windows and an optional decay.
#pragma once

#include "frame/params.h"

namespace oxa {

// clang-format off
#define OXA_POINT_LIGHT_PARAMS(P)                   \
    P(Vec3f, color, 1.0f, 0.5f, 0.1f)               \
    P(Vec3f, attenuationFactors, 1.0f, 0.0f, 0.0f)  \
    P(bool, castShadows, true)                      \
    P(float, farAttenuationEnd, 10000.0f)           \
    P(float, decayStartDistance, 1.0f)              \
    P(bool, nearAttenuationOn, false)               \
    P(float, nearAttenuationStart, 1.0f)            \
    P(float, nearAttenuationEnd, 1.0f)              \
    P(bool, farAttenuationOn, false)                \
    P(float, farAttenuationStart, 1.0f)             \
    P(float, unitMultiplier, 1.0f)
// clang-format on

class PointLight final : public LightShader {
    OXA_SHADER_BODY(PointLight, CAP_ILLUMINATION, OXA_POINT_LIGHT_PARAMS, OXA_NO_ROWS, OXA_NO_ROWS)

    void illumination(IShaderAPI* api, ShadeState& state) const override;
};

}  // namespace oxa
