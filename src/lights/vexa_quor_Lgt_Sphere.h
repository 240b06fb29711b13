// vexa_quor_Lgt_Sphere: the sphere light, the same in every direction, with shadow colour,
// projector and shadow-colour images on a cube about the light.
#pragma once

#include "frame/params.h"
#include "lights/light_pipeline.h"

namespace oxa {

// clang-format off
#define OXA_LGT_SPHERE_PARAMS(P) OXA_AREA_SPHERE_LIGHT_PARAMS(P, true)
// clang-format on

class vexa_quor_Lgt_Sphere final : public LightShader {
    OXA_SHADER_BODY(vexa_quor_Lgt_Sphere, CAP_ILLUMINATION, OXA_LGT_SPHERE_PARAMS, OXA_NO_ROWS,
                    OXA_NO_ROWS)

    void illumination(IShaderAPI* api, ShadeState& state) const override;
};

}  // namespace oxa
