// vexa_quor_Lgt_PhotometricWeb: a local light whose strength by direction is read from a
// photometric web image, with shadow colour, a projector image and a perspective shadow-colour
// image.
#pragma once

#include "frame/params.h"
#include "lights/light_pipeline.h"

namespace oxa {

// clang-format off
#define OXA_LGT_PHOTOMETRIC_WEB_PARAMS(P)     \
    P(Vec3f, rgbLightColor, 1.0f, 1.0f, 1.0f) \
    P(TextureSampler2D, webMap, )             \
    P(Mat4f, webRotationMatrix, )             \
    P(bool, cast_shadows, true)               \
    OXA_LOCAL_LIGHT_SHADOW_ROWS(P)            \
    OXA_LOCAL_LIGHT_FALLOFF_ROWS(P)           \
    P(int, web_photo_type, 1)                 \
    P(Vec2f, web_horizon_span, )
// clang-format on

class vexa_quor_Lgt_PhotometricWeb final : public LightShader {
    OXA_SHADER_BODY(vexa_quor_Lgt_PhotometricWeb, CAP_ILLUMINATION, OXA_LGT_PHOTOMETRIC_WEB_PARAMS,
                    OXA_NO_ROWS, OXA_NO_ROWS)

    void illumination(IShaderAPI* api, ShadeState& state) const override;

    // An orthonormal frame whose third vector is the light's axis.
    struct WebFrame {
        Vec3f e1, e2, e3;
    };
    static WebFrame webFrame(const Vec3f& axis);

    // The web image's coordinate of direction D: vertical angle in u (0 at the axis), horizontal
    // angle in v, after the rotation matrix and the orientation of `type`; `span` is the extra
    // turn of type 2.
    static Vec2f webMapUv(const Vec3f& D, const WebFrame& frame, const Mat4f& matrix, int type,
                          float span);
};

}  // namespace oxa
