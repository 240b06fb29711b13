// The anisotropic Ward lobe and its importance sampling, shared by the Ward family and metal.
#include "library/ward_brdf.h"

#include <cmath>

#include "runtime/constants.h"
#include "runtime/runtime.h"

namespace oxa {

namespace {

// 4 * PI as the lobe has always been normalised: one float step above the nearest float to 4pi.
constexpr float kLobeNorm = 12.566372f;
constexpr float kGrazing = 0.0001f;

inline bool isGrazing(float x) { return x > -kGrazing && x < kGrazing; }

// The squared sine for a squared cosine, the cosine clamped to 1 first.
inline float sineSquaredClamping(float& cos2) {
    if (cos2 > 1.0f) {
        cos2 = 1.0f;
        return 0.0f;
    }
    return 1.0f - cos2;
}

}  // namespace

Vec3f f_ward(IShaderAPI* /*api*/, const ShadeState& /*state*/, Vec3f incident, Vec3f toLight,
             Vec3f diffuse, Vec3f specular, float alphaX, float alphaY) {
    const Vec3f& I = incident;
    const Vec3f& L = toLight;
    const Vec3f h{L.x - I.x, L.y - I.y, L.z - I.z};

    // Zero results, diffuse included; the order of the tests is kept as it has always been.
    const Vec3f zero{0.0f, 0.0f, 0.0f};
    if (!(sqrtf(dot(h, h)) > 0.0f)) return zero;
    if (isGrazing(h.z)) return zero;
    if (isGrazing(I.z)) return zero;
    if (L.z <= 0.0f) return zero;
    if (I.z > 0.0f) return zero;

    // The ratio is independent of |h|, so h is used unnormalised.
    const float hx = h.x / alphaX;
    const float hy = h.y / alphaY;
    // Far outside the lobe expf rounds to 0; answering that directly skips the library's slow
    // underflow path (and its errno write) without changing a bit.
    const float x = -(hx * hx + hy * hy) / (h.z * h.z);
    const float E = x < kExpfRoundsToZero ? 0.0f : expf(x);
    const float k = 1.0f / (sqrtf(-I.z * L.z) * ((alphaX * kLobeNorm) * alphaY));
    return Vec3f{specular.x * k * E + diffuse.x * INV_PI, specular.y * k * E + diffuse.y * INV_PI,
                 specular.z * k * E + diffuse.z * INV_PI};
}

void f_ward_sample_glossy_lobe(IShaderAPI* /*api*/, const ShadeState& /*state*/, Vec3f incident,
                               Vec3f diffuse, Vec3f specular, float alphaX, float alphaY,
                               Vec2f random, Vec3f& value, Vec3f& sampledDir, float& pdf) {
    const Vec3f& I = incident;
    const float u1 = random.x;
    const float u2 = random.y;

    // Azimuth of the half vector.
    const float phi = TWO_PI * u1;
    const float s = sinf(phi);
    const float c = cosf(phi);
    const float t = (s * alphaY) / (alphaX * c);
    float cos2Phi = 1.0f / (1.0f + t * t);
    const float sin2Phi = sineSquaredClamping(cos2Phi);
    float cosPhi = sqrtf(cos2Phi);
    if (c < 0.0f) cosPhi = -cosPhi;
    float sinPhi = sqrtf(sin2Phi);
    if (s < 0.0f) sinPhi = -sinPhi;

    // Elevation of the half vector; exp(-tan^2 * d) = 1 - u2 by construction.
    const float e = logf(1.0f - u2);
    const float d = cos2Phi / (alphaX * alphaX) + sin2Phi / (alphaY * alphaY);
    float cos2Theta = 1.0f / (1.0f - (1.0f / d) * e);
    const float sin2Theta = sineSquaredClamping(cos2Theta);
    const float cosTheta = sqrtf(cos2Theta);
    const float sinTheta = sqrtf(sin2Theta);

    const Vec3f h{cosPhi * sinTheta, sinPhi * sinTheta, cosTheta};
    const Vec3f zero{0.0f, 0.0f, 0.0f};
    if (!(sqrtf(dot(h, h)) > 0.0f)) {
        value = zero;
        pdf = -1.0f;
        return;
    }

    // The mirror direction is handed back before the remaining tests: callers may read it even
    // when the sample fails.
    const float iDotH = dot(I, h);
    const float twoIDotH = 2.0f * iDotH;
    const Vec3f L{I.x - twoIDotH * h.x, I.y - twoIDotH * h.y, I.z - twoIDotH * h.z};
    sampledDir = L;

    if (L.z <= 0.0f || isGrazing(-iDotH) || isGrazing(I.z) || I.z > 0.0f) {
        value = zero;
        pdf = -1.0f;
        return;
    }

    const float k = 1.0f / (sqrtf(-I.z * L.z) * ((alphaX * kLobeNorm) * alphaY));
    const float w = 1.0f - u2;
    value =
        Vec3f{w * (specular.x * k) + diffuse.x * INV_PI, w * (specular.y * k) + diffuse.y * INV_PI,
              w * (specular.z * k) + diffuse.z * INV_PI};
    pdf = w / (cosTheta * (((alphaX * kLobeNorm) * alphaY) * (-iDotH) * cos2Theta));
}

}  // namespace oxa
