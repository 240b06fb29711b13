// BasicMaterial: the general-purpose simple surface (diffuse colour, map, Blinn-Phong highlights,
// ambient and indirect light, environment map, culling and opacity).
#pragma once

#include "basic/basic_material_common.h"
#include "frame/clipping.h"
#include "frame/params.h"

namespace oxa {

// clang-format off
#define OXA_BASIC_MATERIAL_PARAMS(P)                    \
    P(TextureSampler1D, u_globalClippingMap, )          \
    P(bool, u_globalClippingMapEnable, )                \
    P(Vec3f, diffuse, 1.0f, 1.0f, 1.0f)                 \
    OXA_BASIC_DIFFUSE_MAP_PARAMS(P)                     \
    P(Vec3f, diffuse_map_tint, )                        \
    P(Vec3f, specular, 1.0f, 1.0f, 1.0f)                \
    P(float, shininess, 32.0f)                          \
    P(Vec3f, emissive, )                                \
    P(Vec3f, ambient, 1.0f, 1.0f, 1.0f)                 \
    P(float, opacity, 1.0f)                             \
    P(TextureSamplerCube, environment_map, )            \
    P(bool, use_environment_map, )                      \
    P(float, reflection_blend, )                        \
    P(bool, use_uv_clip, )                              \
    P(Mat4f, uv_clip_transform, )                       \
    P(bool, use_diffuse_vertex_color, )                 \
    P(bool, use_extra_color_and_alpha, )                \
    P(Vec4f, extra_color_and_alpha, )                   \
    P(int, cull_mode, )
#define OXA_BASIC_MATERIAL_VERTEX(V)                    \
    V(VERTEX_INPUT_VEC2F, "uv", basic::kUvInput)        \
    V(VERTEX_INPUT_VEC4F, "vtxcolor", basic::kVertexColorInput)
// clang-format on

class BasicMaterial final : public MaterialShader {
    OXA_SHADER_BODY(BasicMaterial, CAP_SHADE | CAP_TRANSMISSION | CAP_TRANSFER | CAP_SAMPLE,
                    OXA_BASIC_MATERIAL_PARAMS, OXA_NO_ROWS, OXA_BASIC_MATERIAL_VERTEX)

    void shade(IShaderAPI* api, ShadeState& state) const override;
    void transmission(IShaderAPI* api, ShadeState& state) const override;
    void transfer(IShaderAPI* api, ShadeState& state) const override;
    void sample(IShaderAPI* api, ShadeState& state) const override;

private:
    enum class Lobe { Dropped, Mirror, Diffuse };

    // Colour source and map: the diffuse colour D.
    Vec3f diffuseColour(const ShadeState& state, basic::DiffuseMapRead& map) const;
    float opacityOf(const ShadeState& state, basic::DiffuseMapRead& map) const;
    // The texture-space clip and the stochastic choice of sample and transfer, from one random
    // number; a dropped hit is marked discarded.
    Lobe chooseLobe(IShaderAPI* api, ShadeState& state, basic::DiffuseMapRead& map) const;
};

}  // namespace oxa
