// vexa_quor_Mtl_Mirror: the sharp mirror of the physically based set, a tint times a Fresnel
// factor close to 1 over one traced reflection ray.
#pragma once

#include "frame/clipping.h"
#include "frame/params.h"

// clang-format off
#define OXA_MIRROR_PARAMS(P)                      \
    P(TextureSampler1D, u_globalClippingMap, )    \
    P(bool, u_globalClippingMapEnable, )          \
    P(Vec3f, u_tintColor, 0.0f, 0.0f, 0.0f)       \
    P(bool, u_commonTintEnable, )                 \
    P(Vec4f, u_commonTintColor, 1.0f, 1.0f, 1.0f, 1.0f)
// clang-format on

namespace oxa {

class vexa_quor_Mtl_Mirror final : public MaterialShader {
    OXA_SHADER_BODY(vexa_quor_Mtl_Mirror, CAP_SHADE | CAP_TRANSMISSION | CAP_TRANSFER | CAP_SAMPLE,
                    OXA_MIRROR_PARAMS, OXA_NO_ROWS, OXA_NO_ROWS)

    void shade(IShaderAPI* api, ShadeState& state) const override;
    // Opaque, and a delta lobe has no value for a given direction: both only run the clipping
    // test and leave the host's presets.
    void transmission(IShaderAPI* api, ShadeState& state) const override;
    void transfer(IShaderAPI* api, ShadeState& state) const override;
    void sample(IShaderAPI* api, ShadeState& state) const override;
};

}  // namespace oxa
