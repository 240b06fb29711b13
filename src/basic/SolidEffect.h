// SolidEffect: the unlit basic material, a constant colour or a map over it, made partly
// transparent by an opacity.
#pragma once

#include "basic/basic_material_common.h"
#include "frame/clipping.h"
#include "frame/params.h"

namespace oxa {

// clang-format off
#define OXA_SOLID_EFFECT_PARAMS(P)                      \
    P(TextureSampler1D, u_globalClippingMap, )          \
    P(bool, u_globalClippingMapEnable, )                \
    P(Vec3f, diffuse, 1.0f, 1.0f, 1.0f)                 \
    OXA_BASIC_DIFFUSE_MAP_PARAMS(P)                     \
    P(float, opacity, 1.0f)                             \
    P(bool, use_uv_clip, )                              \
    P(Mat4f, uv_clip_transform, )                       \
    P(int, cull_mode, )
#define OXA_SOLID_EFFECT_VERTEX(V)                      \
    V(VERTEX_INPUT_VEC2F, "uv", basic::kUvInput)
// clang-format on

class SolidEffect final : public MaterialShader {
    OXA_SHADER_BODY(SolidEffect, CAP_SHADE | CAP_TRANSMISSION | CAP_TRANSFER | CAP_SAMPLE,
                    OXA_SOLID_EFFECT_PARAMS, OXA_NO_ROWS, OXA_SOLID_EFFECT_VERTEX)

    void shade(IShaderAPI* api, ShadeState& state) const override;
    void transmission(IShaderAPI* api, ShadeState& state) const override;
    void transfer(IShaderAPI* api, ShadeState& state) const override;
    void sample(IShaderAPI* api, ShadeState& state) const override;

private:
    float opacityOf(basic::DiffuseMapRead& map) const;
    // The texture-space clip and the random drop of sample and transfer; a dropped hit is marked
    // discarded.
    bool dropped(IShaderAPI* api, ShadeState& state, basic::DiffuseMapRead& map) const;
};

}  // namespace oxa
