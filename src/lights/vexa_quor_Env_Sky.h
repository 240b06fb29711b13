// vexa_quor_Env_Sky: the sun-and-sky environment: a daylight sky with the sun's disk and glow, a
// ground below a movable, blurred horizon, colour adjustments and an optional sky map.
#pragma once

#include "frame/params.h"

namespace oxa {

// "adj_sun_direction" has no default: the host sets the sun before it shades.
// clang-format off
#define OXA_ENV_SKY_PARAMS(P)                                                      \
    P(Vec4f, ground_color, 0.2f, 0.2f, 0.2f, 1.0f)                                 \
    P(float, haze, 0.0f)                                                           \
    P(float, horizon_height, 0.0f)                                                 \
    P(float, saturation, 1.0f)                                                     \
    P(float, horizon_blur, 0.1f)                                                   \
    P(bool, y_is_up, true)                                                         \
    P(bool, backgroundOn, true)                                                    \
    P(float, multiplier, 1.0f)                                                     \
    P(Vec4f, rgb_unit_conversion, 0.000666667f, 0.000666667f, 0.000666667f, 1.0f)  \
    P(float, sun_disk_scale, 1.0f)                                                 \
    P(float, sun_disk_intensity, 1.0f)                                             \
    P(float, sun_glow_intensity, 1.0f)                                             \
    P(float, redblueshift, 0.0f)                                                   \
    P(Vec4f, night_color, 0.2f, 0.2f, 0.2f, 1.0f)                                  \
    P(Vec4f, sun_color, 1.0f, 1.0f, 1.0f, 1.0f)                                    \
    P(float, sun_region, 0.9989191f)                                               \
    P(float, horizon_region, 0.008726646f)                                         \
    P(Vec3f, adj_sun_direction, )                                                  \
    P(float, ground_factor, 1.0f)                                                  \
    P(bool, use_sky_map, false)                                                    \
    P(TextureSamplerCube, sky_map, )                                               \
    P(bool, u_hasLightRepresentation, true)
// clang-format on

class vexa_quor_Env_Sky final : public EnvironmentShader {
    OXA_SHADER_BODY(vexa_quor_Env_Sky, CAP_ENVIRONMENT, OXA_ENV_SKY_PARAMS, OXA_NO_ROWS,
                    OXA_NO_ROWS)

    void shade(IShaderAPI* api, ShadeState& state) const override;

    // The clear-sky colour seen along V for the sun S and turbidity T, in the sky's frame; reads
    // no parameter and neither the host nor the record.
    Vec4f f_compute_sky_color(IShaderAPI* api, const ShadeState& state, Vec3f S, Vec3f V,
                              float T) const;
};

}  // namespace oxa
