// The anisotropic Ward lobe plus a Lambert term, its importance sampling, and the pieces of the
// mixture samplers that draw a cosine-distributed direction instead, in frame-local coordinates
// (z along N). I points towards the surface (I.z < 0 from the side N faces), L away.
#pragma once

#include <cmath>

#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "runtime/constants.h"
#include "runtime/runtime.h"
#include "runtime/types.h"

namespace oxa {

// The Ward formulas divide by both widths: a width that is not greater than 0, or not a number
// (a zero roughness or anisotropy, an enabled but unbound or black map), is raised to the
// smallest width the material uses. Every positive width passes unchanged.
inline float positiveWidth(float a) { return a > 0.0f ? a : 1e-4f; }

namespace ward_detail {

// 4 * PI as the lobe has always been normalised: one float step above the nearest float to 4pi.
constexpr float kLobeNorm = 12.566372f;
constexpr float kGrazing = 0.0001f;

inline bool isGrazing(float x) { return x > -kGrazing && x < kGrazing; }

}  // namespace ward_detail

// Scattering function for incident I and outgoing L: diffuse*INV_PI plus the Ward lobe of
// widths alphaX (along T) and alphaY (along B), or (0, 0, 0) for degenerate or grazing geometry,
// L below the surface or I from below. Both widths must be greater than 0.
// `api` and `state` are not read.
inline Vec3f f_ward(IShaderAPI* /*api*/, const ShadeState& /*state*/, Vec3f incident, Vec3f toLight,
                    Vec3f diffuse, Vec3f specular, float alphaX, float alphaY) {
    const Vec3f& I = incident;
    const Vec3f& L = toLight;
    const Vec3f h{L.x - I.x, L.y - I.y, L.z - I.z};

    // Zero results, diffuse included; the order of the tests is kept as it has always been.
    const Vec3f zero{0.0f, 0.0f, 0.0f};
    if (!hasPositiveLength(h)) return zero;
    if (ward_detail::isGrazing(h.z)) return zero;
    if (ward_detail::isGrazing(I.z)) return zero;
    if (L.z <= 0.0f) return zero;
    if (I.z > 0.0f) return zero;

    // The ratio is independent of |h|, so h is used unnormalised.
    const float hx = h.x / alphaX;
    const float hy = h.y / alphaY;
    // Far outside the lobe expf rounds to 0; answering that directly skips the library's slow
    // underflow path (and its errno write) without changing a bit.
    const float x = -(hx * hx + hy * hy) / (h.z * h.z);
    const float E = expfUnderflowing(x);
    const float k = 1.0f / (sqrtf(-I.z * L.z) * ((alphaX * ward_detail::kLobeNorm) * alphaY));
    return Vec3f{specular.x * k * E + diffuse.x * INV_PI, specular.y * k * E + diffuse.y * INV_PI,
                 specular.z * k * E + diffuse.z * INV_PI};
}

// Draws a reflected direction from the Ward lobe with two uniform numbers in [0, 1). On
// success writes the f_ward value at the drawn direction to `value`, the direction to
// `sampledDir` and its solid-angle density (> 0) to `pdf`. On failure writes `value` (0, 0, 0)
// and `pdf` -1; `sampledDir` then holds the mirror direction when one was formed and is left
// unwritten otherwise, so callers initialise it. Both widths must be greater than 0.
// `api` and `state` are not read.
void f_ward_sample_glossy_lobe(IShaderAPI* api, const ShadeState& state, Vec3f incident,
                               Vec3f diffuse, Vec3f specular, float alphaX, float alphaY,
                               Vec2f random, Vec3f& value, Vec3f& sampledDir, float& pdf);

// The concentric mapping of the unit square onto the unit disk, pulled in by 1e-6, lifted to
// the hemisphere: a cosine-distributed local direction.
inline Vec3f concentricDiskDirection(const Vec2f& u) {
    constexpr float kQuarterPi = 0.78539824f;
    const float a = 2.0f * u.x - 1.0f;
    const float b = 2.0f * u.y - 1.0f;
    float r;
    float phi;
    if (a > -b) {
        if (a > b) {
            r = a;
            phi = kQuarterPi * (b / a);
        } else {
            r = b;
            phi = kQuarterPi * (2.0f - a / b);
        }
    } else if (b > a) {
        r = -a;
        phi = kQuarterPi * (4.0f + b / a);
    } else {
        r = -b;
        phi = b == 0.0f ? 0.0f : kQuarterPi * (6.0f - a / b);
    }
    r = r - 1e-6f;
    return Vec3f{r * cosf(phi), r * sinf(phi), sqrtf(1.0f - r * r)};
}

// Evaluates the mixture's BSDF and the Ward density for a diffuse-branch direction L. False
// when the branch fails.
inline bool diffuseBranchValue(const Vec3f& localIncident, const Vec3f& L, const Vec3f& lobeDiffuse,
                               const Vec3f& lobeSpecular, float ax, float ay, Vec3f& value,
                               float& pdf) {
    const Vec3f hv{L.x - localIncident.x, L.y - localIncident.y, L.z - localIncident.z};
    const Vec3f h = sl_lib_normalize(hv);
    if (h.x == 0.0f && h.y == 0.0f && h.z == 0.0f) return false;
    if (fabsf(h.z) < 0.0001f || fabsf(localIncident.z) < 0.0001f || L.z <= 0.0f ||
        localIncident.z > 0.0f)
        return false;
    const float ex = h.x / ax;
    const float ey = h.y / ay;
    const float e = expf(-(ex * ex + ey * ey) / (h.z * h.z));
    constexpr float kFourPi = 12.566372f;
    const float lobe = (kFourPi * ax) * ay;
    const float denom = lobe * sqrtf(-localIncident.z * L.z);
    value = Vec3f{(lobeSpecular.x * e) / denom + lobeDiffuse.x * INV_PI,
                  (lobeSpecular.y * e) / denom + lobeDiffuse.y * INV_PI,
                  (lobeSpecular.z * e) / denom + lobeDiffuse.z * INV_PI};
    pdf = e / ((lobe * -dot(localIncident, h)) * ((h.z * h.z) * h.z));
    return true;
}

}  // namespace oxa
