// vexa_quor_Lgt_Direction: the distant light, a colour times an intensity with an optional traced
// shadow.
#pragma once

#include "frame/params.h"

namespace oxa {

// clang-format off
#define OXA_LGT_DIRECTION_PARAMS(P)         \
    P(Vec3f, color, 1.0f, 1.0f, 1.0f)       \
    P(float, intensity, 1.0f)               \
    P(bool, cast_shadows, true)
// clang-format on

class vexa_quor_Lgt_Direction final : public LightShader {
    OXA_SHADER_BODY(vexa_quor_Lgt_Direction, CAP_ILLUMINATION, OXA_LGT_DIRECTION_PARAMS,
                    OXA_NO_ROWS, OXA_NO_ROWS)

    void illumination(IShaderAPI* api, ShadeState& state) const override;
};

}  // namespace oxa
