// SimpleBackground: the background seen by rays that leave the scene (a colour, a screen image or
// a cube image), with an optional reverse photographic tone mapping.
#pragma once

#include "frame/params.h"

namespace oxa {

// The tone-mapping and camera group and "cubeMatrix" start at zero: the host sets them before it
// enables what reads them.
// clang-format off
#define OXA_SIMPLE_BACKGROUND_PARAMS(P)                 \
    P(bool, u_tm_enabled, )                             \
    P(int, u_tm_type, )                                 \
    P(float, u_tm_exposure, )                           \
    P(Vec3f, u_tm_whiteColor, )                         \
    P(float, u_tm_vignetting, )                         \
    P(float, u_tm_crushBlacks, )                        \
    P(float, u_tm_burnHighlightsInv, )                  \
    P(float, u_tm_saturation, )                         \
    P(float, u_tm_gamma, )                              \
    P(float, u_cam_imagePlaneWidth, )                   \
    P(float, u_cam_imagePlaneHeight, )                  \
    P(float, u_cam_focalDistance, )                     \
    P(bool, u_hasLightRepresentation, false)            \
    P(bool, useBackgroundImage, false)                  \
    P(Vec3f, backgroundColor, 0.7f, 0.7f, 0.7f)         \
    P(TextureSampler2D, backgroundImage, )              \
    P(TextureSamplerCube, backgroundCubeImage, )        \
    P(bool, useBackgroundCubeImage, false)              \
    P(Mat3f, cubeMatrix, )
// clang-format on

class SimpleBackground final : public EnvironmentShader {
    OXA_SHADER_BODY(SimpleBackground, CAP_ENVIRONMENT, OXA_SIMPLE_BACKGROUND_PARAMS, OXA_NO_ROWS,
                    OXA_NO_ROWS)

    void shade(IShaderAPI* api, ShadeState& state) const override;

    // The inverse of a photographic tone mapping, on one colour at pixel `pixel` of an image of
    // `size`. Reads only the tone-mapping and camera parameters.
    Vec3f f_reversePhotographicToneMapping(IShaderAPI* api, const ShadeState& state, Vec3f color,
                                           Vec2f pixel, Vec2i size) const;
};

}  // namespace oxa
