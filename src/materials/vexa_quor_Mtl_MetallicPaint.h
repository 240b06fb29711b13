// vexa_quor_Mtl_MetallicPaint: car paint of the physically based set: a base coat with an
// angle-dependent reflectivity and a Ward highlight, hue shift, pearl, flakes, and a clear top
// coat that may carry an orange-peel bump and holds the traced glossy reflection.
#pragma once

#include "frame/clipping.h"
#include "frame/params.h"
#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "library/material_colors.h"
#include "library/physical_inputs.h"
#include "runtime/types.h"

namespace oxa {
namespace paint {

// "u_finish": the one value that gives the top coat its orange-peel bump.
constexpr int FINISH_ORANGE_PEEL = 1;

}  // namespace paint
}  // namespace oxa

// clang-format off
#define OXA_METALLIC_PAINT_PARAMS(P)                      \
    P(TextureSampler1D, u_globalClippingMap, )            \
    P(bool, u_globalClippingMapEnable, )                  \
    P(bool, u_topcoatEnable, )                            \
    P(int, u_pearl, )                                     \
    P(Vec4f, u_pearlColor, 0.8f, 0.12f, 0.0f, 0.0f)       \
    P(float, u_pearlIor, 0.2f)                            \
    P(float, u_pearlAmount, 0.5f)                         \
    P(int, u_finish, )                                    \
    P(float, u_finishPeelamount, 0.5f)                    \
    P(float, u_baseHighlightSpread, 0.6f)                 \
    P(bool, u_flecksEnable, )                             \
    P(Vec4f, u_flecksColor, 1.0f, 1.0f, 1.0f, 1.0f)       \
    P(bool, u_baseMapEnable, )                            \
    P(TextureSampler2D, u_baseMap, )                      \
    P(Vec4f, u_baseColor, 1.0f, 1.0f, 1.0f, 1.0f)         \
    P(Mat3f, u_baseTransform, )                           \
    P(Vec3f, u_shiftedColor, 0.0f, 0.0f, 0.0f)            \
    P(float, u_hueWeight, )                               \
    P(float, u_baseBiasFactor, )                          \
    P(float, u_baseRoughValue, 0.01f)                     \
    P(float, u_topcoatRoughValue, 0.01f)                  \
    P(float, u_baseCurvePower, )                          \
    P(float, u_base00Reflectivity, 0.1f)                  \
    P(float, u_base90Reflectivity, 1.0f)                  \
    P(float, u_flecksSize, )                              \
    P(bool, u_commonTintEnable, )                         \
    P(Vec4f, u_commonTintColor, 1.0f, 1.0f, 1.0f, 1.0f)
// clang-format on

namespace oxa {

class vexa_quor_Mtl_MetallicPaint final : public MaterialShader {
    OXA_SHADER_BODY(vexa_quor_Mtl_MetallicPaint,
                    CAP_SHADE | CAP_TRANSMISSION | CAP_TRANSFER | CAP_SAMPLE,
                    OXA_METALLIC_PAINT_PARAMS, OXA_PHYSICAL_VERTEX, OXA_NO_ROWS)

    void shade(IShaderAPI* api, ShadeState& state) const override;
    // Opaque: only the clipping test runs, the host's filter stays as preset.
    void transmission(IShaderAPI* api, ShadeState& state) const override;
    void transfer(IShaderAPI* api, ShadeState& state) const override;
    void sample(IShaderAPI* api, ShadeState& state) const override;

    // The unbumped base-coat frame and the top-coat frame (bumped by the orange peel when
    // "u_finish" asks for it). M is the upper-left 3 x 3 of objectToWorld. Both counts are set
    // by the caller.
    void f_computeShadingFrame(IShaderAPI* api, const ShadeState& state, Vec3f P, Vec3f N,
                               const Mat3f& M, Frame& shadingFrame, Frame& topcoatFrame) const;

    // The ten material colour outputs of one request.
    void f_calculateColors(IShaderAPI* api, const ShadeState& state, Vec3f N, Vec3f I, Vec3f Ng,
                           Vec3f P, const Mat4f& O, MaterialColors& out) const;

private:
    // The base-coat quantities that shade, sample and transfer share.
    struct BaseCoat {
        float a;  // Ward width of the base highlight
        float T;  // share of the light the top coat lets through
        float F;  // base reflectivity
        Vec3f D;  // diffuse colour
        float W;  // highlight colour, the same in all three channels
    };
    BaseCoat baseCoat(IShaderAPI* api, const ShadeState& state, float incidentBaseZ,
                      float incidentTopZ) const;
    // Both frames of a request, from its own fields (sample and transfer).
    void requestFrames(IShaderAPI* api, const ShadeState& state, Frame& shadingFrame,
                       Frame& topcoatFrame) const;
    float baseRoughness() const;
    float topcoatFactor(float incidentBaseZ) const;
};

}  // namespace oxa
