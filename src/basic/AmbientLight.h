// AmbientLight: a constant colour for every light sample, with no shadow.
#pragma once

#include "frame/params.h"

namespace oxa {

// clang-format off
#define OXA_AMBIENT_LIGHT_PARAMS(P)         \
    P(Vec3f, color, 1.0f, 1.0f, 1.0f)
// clang-format on

class AmbientLight final : public LightShader {
    OXA_SHADER_BODY(AmbientLight, CAP_ILLUMINATION, OXA_AMBIENT_LIGHT_PARAMS, OXA_NO_ROWS,
                    OXA_NO_ROWS)

    void illumination(IShaderAPI* api, ShadeState& state) const override;
};

}  // namespace oxa
