// SimplePointLight: a constant colour with the shadow traced on every call.
#pragma once

#include "frame/params.h"

namespace oxa {

// clang-format off
#define OXA_SIMPLE_POINT_LIGHT_PARAMS(P)    \
    P(Vec3f, color, 1.0f, 1.0f, 1.0f)
// clang-format on

class SimplePointLight final : public LightShader {
    OXA_SHADER_BODY(SimplePointLight, CAP_ILLUMINATION, OXA_SIMPLE_POINT_LIGHT_PARAMS, OXA_NO_ROWS,
                    OXA_NO_ROWS)

    void illumination(IShaderAPI* api, ShadeState& state) const override;
};

}  // namespace oxa
