// SpotLight: the point light's windows and decay, times a smooth cone between two cosines.
#pragma once

#include "frame/params.h"

namespace oxa {

// clang-format off
#define OXA_SPOT_LIGHT_PARAMS(P)                    \
    P(Vec3f, color, 0.1f, 1.0f, 0.5f)               \
    P(float, farAttenuationEnd, 10000.0f)           \
    P(Vec3f, attenuationFactors, 1.0f, 0.0f, 0.0f)  \
    P(bool, castShadows, true)                      \
    P(float, cosPenumbra, 0.9f)                     \
    P(float, cosUmbra, 0.95f)                       \
    P(float, decayStartDistance, 1.0f)              \
    P(bool, nearAttenuationOn, false)               \
    P(float, nearAttenuationStart, 1.0f)            \
    P(float, nearAttenuationEnd, 1.0f)              \
    P(bool, farAttenuationOn, false)                \
    P(float, farAttenuationStart, 1.0f)             \
    P(float, unitMultiplier, 1.0f)
// clang-format on

class SpotLight final : public LightShader {
    // Illumination is the one capability declared, matching the single override. The cone bounds
    // are cosines, so the inner one, "cosUmbra", is the larger.
    OXA_SHADER_BODY(SpotLight, CAP_ILLUMINATION, OXA_SPOT_LIGHT_PARAMS, OXA_NO_ROWS, OXA_NO_ROWS)

    void illumination(IShaderAPI* api, ShadeState& state) const override;

private:
    // A plain dot product serves as the cosine, so "lightToPoint" and "lightAxis" must be unit
    // length. With the default bounds a cosine of 0.925 gives t = 0.025 / 0.05 = 0.5 before the
    // smoothstep.
    float coneFactor(const ShadeState& state) const;
};

}  // namespace oxa
