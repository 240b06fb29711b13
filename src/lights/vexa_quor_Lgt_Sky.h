// vexa_quor_Lgt_Sky: the sky light, one RGB intensity with an optional traced shadow.
#pragma once

#include "frame/params.h"

namespace oxa {

// clang-format off
#define OXA_LGT_SKY_PARAMS(P)               \
    P(Vec3f, intensity, 1.0f, 1.0f, 1.0f)   \
    P(bool, cast_shadows, true)
// clang-format on

class vexa_quor_Lgt_Sky final : public LightShader {
    OXA_SHADER_BODY(vexa_quor_Lgt_Sky, CAP_ILLUMINATION, OXA_LGT_SKY_PARAMS, OXA_NO_ROWS,
                    OXA_NO_ROWS)

    void illumination(IShaderAPI* api, ShadeState& state) const override;
};

}  // namespace oxa
