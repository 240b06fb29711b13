// VertexColorEffect: the unlit basic material coloured and made transparent by the interpolated
// vertex colour.
#pragma once

#include "basic/basic_material_common.h"
#include "frame/clipping.h"
#include "frame/params.h"

namespace oxa {

// clang-format off
#define OXA_VERTEX_COLOR_EFFECT_PARAMS(P)               \
    P(TextureSampler1D, u_globalClippingMap, )          \
    P(bool, u_globalClippingMapEnable, )                \
    OXA_BASIC_DIFFUSE_MAP_PARAMS(P)                     \
    P(float, opacity, 1.0f)                             \
    P(bool, use_uv_clip, )                              \
    P(Mat4f, uv_clip_transform, )                       \
    P(int, cull_mode, )
// These offsets must match what uvOf and vertexColorOf read: the two floats of "uv" fill bytes 0
// to 7, so "vtxcolor" starts at 8.
#define OXA_VERTEX_COLOR_EFFECT_VERTEX(V)               \
    V(VERTEX_INPUT_VEC2F, "uv", basic::kUvInput)        \
    V(VERTEX_INPUT_VEC4F, "vtxcolor", basic::kVertexColorInput)
// clang-format on

class VertexColorEffect final : public MaterialShader {
    // No colour parameter is listed: the clamped vertex colour goes under the map instead.
    OXA_SHADER_BODY(VertexColorEffect, CAP_SHADE | CAP_TRANSMISSION, OXA_VERTEX_COLOR_EFFECT_PARAMS,
                    OXA_NO_ROWS, OXA_VERTEX_COLOR_EFFECT_VERTEX)

    void shade(IShaderAPI* api, ShadeState& state) const override;
    // Unlike shade, this ignores "cull_mode". Opacity 0.5, vertex alpha 0.8 and map alpha 1
    // multiply to 0.4, so 0.6 of the light passes.
    void transmission(IShaderAPI* api, ShadeState& state) const override;
};

}  // namespace oxa
