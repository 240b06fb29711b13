// vexa_quor_Lgt_PhotometricWeb: a local light whose strength by direction is read from a
// photometric web image, with shadow colour, a projector image and a perspective shadow-colour
// image.
#include "lights/vexa_quor_Lgt_PhotometricWeb.h"

#include "library/clamps.h"

namespace oxa {

namespace {

// Its own decimal, not derived from PI.
constexpr float INV_TWO_PI = 0.1591549f;

// Turns (p, q) by theta. sinf(PI) is not 0 in single precision, so a turn by PI is not an exact
// sign change, and the terms stay in this order.
void turn(float& p, float& q, float theta) {
    const float c = cosf(theta);
    const float s = sinf(theta);
    const float p2 = p * c - q * s;
    const float q2 = s * p + c * q;
    p = p2;
    q = q2;
}

}  // namespace

vexa_quor_Lgt_PhotometricWeb::WebFrame vexa_quor_Lgt_PhotometricWeb::webFrame(const Vec3f& axis) {
    const float s = axis.z < 0.0f ? -1.0f : 1.0f;
    const Vec3f n{s * axis.x, s * axis.y, s * axis.z};
    const float alpha = 1.0f / (n.z + 1.0f);
    const float beta = (-n.x) * (n.y * alpha);
    WebFrame f;
    f.e1 = Vec3f{s * ((n.y * alpha) * n.y + n.z), s * beta, s * (-n.x)};
    f.e2 = Vec3f{s * beta, s * ((alpha * (-n.x)) * (-n.x) + n.z), s * (-n.y)};
    f.e3 = Vec3f{s * n.x, s * n.y, s * n.z};
    return f;
}

Vec2f vexa_quor_Lgt_PhotometricWeb::webMapUv(const Vec3f& D, const WebFrame& frame,
                                             const Mat4f& matrix, int type, float span) {
    // Local direction, clamped and normalised.
    const Vec3f w = sl_lib_normalize(Vec3f{clampSignedNanToMinusOne(dot(D, frame.e1)),
                                           clampSignedNanToMinusOne(dot(D, frame.e2)),
                                           clampSignedNanToMinusOne(dot(D, frame.e3))});
    // The matrix; only z is clamped, and not a number becomes 1 there.
    const Vec4f r = Vec4f{w.x, w.y, w.z, 0.0f} * matrix;
    float x = r.x;
    float y = r.y;
    float z = r.z;
    if (z < -1.0f) {
        z = -1.0f;
    } else if (!(z <= 1.0f)) {
        z = 1.0f;
    }
    // Orientation.
    if (type == 2) {
        if (span != 0.0f) turn(x, y, span);
        turn(x, y, -PI);
        turn(y, z, -PI);
        z = -z;
        // The turn of (y, z) can carry z a few parts in 10^7 of |y| past 1, where acosf gives no
        // number; inside [-1, 1] this changes nothing.
        z = clampSignedNanPasses(z);
    } else if (type == 3) {
        turn(x, y, PI);
    }
    // Angles, scaled to [0, 1].
    y = -y;
    const float u = acosf(z) * INV_PI;
    float v = atan2f(y, -x) * INV_TWO_PI;
    if (v < 0.0f) v = v + 1.0f;
    return Vec2f{u, v};
}

void vexa_quor_Lgt_PhotometricWeb::illumination(IShaderAPI* api, ShadeState& state) const {
    // The web value comes first, on every call, before the shadow test.
    const WebFrame frame = webFrame(state.lightAxis);
    const Vec2f uv =
        webMapUv(state.lightToPoint, frame, webRotationMatrix, web_photo_type, web_horizon_span.x);
    const float F = lookupSampler(webMap, uv).x;
    // One colour serves both paths and G is 1: "intensity" takes no part.
    local_light::illuminate<local_light::ShadowMapping::Perspective,
                            local_light::FalloffOrder::Reciprocal>(*this, api, state, rgbLightColor,
                                                                   rgbLightColor, 1.0f, F);
}

}  // namespace oxa

OXA_EXPORT_SHADER(vexa_quor_Lgt_PhotometricWeb)
