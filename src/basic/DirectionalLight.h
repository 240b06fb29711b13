// DirectionalLight: a constant colour with an optional traced shadow.
#pragma once

#include "frame/params.h"

namespace oxa {

// clang-format off
#define OXA_DIRECTIONAL_LIGHT_PARAMS(P)     \
    P(Vec3f, color, 0.5f, 0.1f, 1.0f)       \
    P(bool, castShadows, true)
// clang-format on

class DirectionalLight final : public LightShader {
    OXA_SHADER_BODY(DirectionalLight, CAP_ILLUMINATION, OXA_DIRECTIONAL_LIGHT_PARAMS, OXA_NO_ROWS,
                    OXA_NO_ROWS)

    void illumination(IShaderAPI* api, ShadeState& state) const override;
};

}  // namespace oxa
