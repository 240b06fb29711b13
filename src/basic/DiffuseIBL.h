// DiffuseIBL: diffuse light read from a cube image at the transformed shading normal.
#pragma once

#include "frame/params.h"

namespace oxa {

// clang-format off
#define OXA_DIFFUSE_IBL_PARAMS(P)           \
    P(Vec3f, gain, 1.0f, 1.0f, 1.0f)        \
    P(Mat4f, transform, )                   \
    P(TextureSamplerCube, diffuseMap, )
// clang-format on

class DiffuseIBL final : public LightShader {
    OXA_SHADER_BODY(DiffuseIBL, CAP_ILLUMINATION, OXA_DIFFUSE_IBL_PARAMS, OXA_NO_ROWS, OXA_NO_ROWS)

    void illumination(IShaderAPI* api, ShadeState& state) const override;
};

}  // namespace oxa
