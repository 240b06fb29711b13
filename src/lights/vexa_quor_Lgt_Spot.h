// vexa_quor_Lgt_Spot: the spot light, a smooth cone between two cosines times a power of the
// cone cosine, with shadow colour, a projector image and a perspective shadow-colour image.
#pragma once

#include "frame/params.h"
#include "lights/light_pipeline.h"

namespace oxa {

// clang-format off
#define OXA_LGT_SPOT_PARAMS(P)                  \
    P(Vec3f, color, 1.0f, 1.0f, 1.0f)           \
    P(float, hotspot, 0.5f)                     \
    P(float, falloff, 0.5f)                     \
    P(bool, cast_shadows, true)                 \
    P(Vec3f, integratedColor, 1.0f, 1.0f, 1.0f) \
    OXA_LOCAL_LIGHT_SHADOW_ROWS(P)              \
    P(float, decay, 1.0f)                       \
    OXA_LOCAL_LIGHT_FALLOFF_ROWS(P)
// clang-format on

class vexa_quor_Lgt_Spot final : public LightShader {
    OXA_SHADER_BODY(vexa_quor_Lgt_Spot, CAP_ILLUMINATION, OXA_LGT_SPOT_PARAMS, OXA_NO_ROWS,
                    OXA_NO_ROWS)

    void illumination(IShaderAPI* api, ShadeState& state) const override;

    // The cone factor: "hotspot" and "falloff" are cosines, compared with `cosine` directly.
    static float spotFactor(float cosine, float hotspot, float falloff, float decay);
};

}  // namespace oxa
