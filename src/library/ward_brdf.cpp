// The anisotropic Ward lobe and its importance sampling, shared by the Ward family and metal.
#include "library/ward_brdf.h"

#include <cmath>

#include "runtime/constants.h"
#include "runtime/runtime.h"

namespace oxa {

using ward_detail::isGrazing;
using ward_detail::kLobeNorm;

namespace {

// The squared sine for a squared cosine, the cosine clamped to 1 first.
inline float sineSquaredClamping(float& cos2) {
    if (cos2 > 1.0f) {
        cos2 = 1.0f;
        return 0.0f;
    }
    return 1.0f - cos2;
}

}  // namespace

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
    if (!hasPositiveLength(h)) {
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
