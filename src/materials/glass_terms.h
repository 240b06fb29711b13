// Microfacet terms, reflectance and absorption shared by the solid-glass and glazing materials.
// Vectors are in the tangent frame (z along its N); a2 is the squared lobe width, which each
// caller chooses (the solid glass passes r in its light loop and r * r when sampling).
#pragma once

#include <cmath>

#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "library/clamps.h"
#include "library/frame_routines.h"
#include "runtime/constants.h"
#include "runtime/runtime.h"
#include "runtime/types.h"

namespace oxa {
namespace glass {

// A direction in the frame: each dot product clamped, then normalised.
inline Vec3f toLocal(const Frame& frame, const Vec3f& d) {
    return sl_lib_normalize(Vec3f{clampSignedNanToMinusOne(dot(d, frame[0])),
                                  clampSignedNanToMinusOne(dot(d, frame[1])),
                                  clampSignedNanToMinusOne(dot(d, frame[2]))});
}

// The direction towards the viewer in the frame, from the incident direction I.
inline Vec3f viewOf(const Frame& frame, const Vec3f& I) {
    const Vec3f l = toLocal(frame, I);
    return Vec3f{-l.x, -l.y, -l.z};
}

// Base frame of the glass materials: the vertex tangent times M (row vector), made orthogonal
// to N; B = N x T. The caller has set the count to 3.
inline void baseFrame(IShaderAPI* api, const ShadeState& state, const Vec3f& tangent,
                      const Vec3f& N, const Mat3f& M, Frame& frame) {
    const Vec3f& t = tangent;
    frame[0] = Vec3f{(t.x * M[0] + t.y * M[3]) + t.z * M[6], (t.x * M[1] + t.y * M[4]) + t.z * M[7],
                     (t.x * M[2] + t.y * M[5]) + t.z * M[8]};
    frame[2] = N;
    f_basisOrthonormalize(api, state, frame);
}

// Schlick reflectance u + (1 - u)(1 - c)^5 with c clamped to [0, 1] (not a number counts as 0),
// then limited to [0, 1], where a value not greater than 0 (or not a number) gives 0.
inline float schlick(float u, float c) {
    float cc = c > 0.0f ? c : 0.0f;
    if (cc > 1.0f) cc = 1.0f;
    const float F = u + (1.0f - u) * powf(1.0f - cc, 5.0f);
    if (!(F > 0.0f)) return 0.0f;
    return F < 1.0f ? F : 1.0f;
}

// Shadowing of one direction X against the half vector H.
inline float G1(const Vec3f& X, const Vec3f& H, float a2) {
    if (!(dot(X, H) * X.z > 0.0f)) return 0.0f;
    const float z2 = X.z * X.z;
    const float t = (1.0f - z2) / z2;
    return 2.0f / (1.0f + sqrtf(1.0f + a2 * t));
}

// Distribution of the half vector.
inline float D(const Vec3f& H, float a2) {
    if (!(H.z > 0.0f)) return 0.0f;
    const float c2 = H.z * H.z;
    const float c4 = c2 * c2;
    const float q = (1.0f - c2) / c2 + a2;
    // A width of 0 is a delta lobe, carried by the traced rays: 0 here, as for every other H.
    if (q == 0.0f && a2 == 0.0f) return 0.0f;
    return a2 / ((c4 * PI) * (q * q));
}

// Reflection half vector, turned to the side of V (zero for V in the tangent plane).
inline Vec3f reflectionHalf(const Vec3f& V, const Vec3f& L) {
    const float s = V.z < 0.0f ? -1.0f : (V.z > 0.0f ? 1.0f : 0.0f);
    const Vec3f h = sl_lib_normalize(Vec3f{V.x + L.x, V.y + L.y, V.z + L.z});
    return Vec3f{h.x * s, h.y * s, h.z * s};
}

// Refraction half vector between media n1 (side of V) and n2 (side of L).
inline Vec3f refractionHalf(const Vec3f& V, const Vec3f& L, float n1, float n2) {
    const Vec3f h =
        sl_lib_normalize(Vec3f{n2 * L.x + n1 * V.x, n2 * L.y + n1 * V.y, n2 * L.z + n1 * V.z});
    return Vec3f{-h.x, -h.y, -h.z};
}

// Reflection term fr.
inline float reflectionTerm(const Vec3f& V, const Vec3f& L, float a2) {
    const Vec3f H = reflectionHalf(V, L);
    float g = G1(V, H, a2) * G1(L, H, a2);
    if (g > 0.0f) {
        g = g * D(H, a2);
        if (g > 0.0f) g = g / (4.0f * fabsf(V.z * L.z));
    }
    return g;
}

// Transmission term ft.
OXA_ALWAYS_INLINE float transmissionTerm(const Vec3f& V, const Vec3f& L, float n1, float n2,
                                         float a2) {
    const Vec3f H = refractionHalf(V, L, n1, n2);
    float g = G1(V, H, a2) * G1(L, H, a2);
    if (g > 0.0f) {
        g = g * D(H, a2);
        if (g > 0.0f) {
            const float a = dot(H, V);
            const float b = dot(H, L);
            const float s = n1 * a + n2 * b;
            g = (g * ((fabsf(a * b) * n2) * n2)) / ((s * s) * fabsf(V.z * L.z));
        }
    }
    return g;
}

// The light loop of the glass materials: the highlights fr and ft of every light sample that may
// have a specular term, split by the reflectance F and weighted by the terminator ramp on the
// unbumped normal N, added to `directSpecular`. The list is asked for at P about `frameNormal`.
inline void addLightHighlights(IShaderAPI* api, const Frame& frame, const Vec3f& P,
                               const Vec3f& frameNormal, const Vec3f& N, const Vec3f& V, float n1,
                               float n2, float a2, float F, Vec4f& directSpecular) {
    for (const LightSample* s = api->getLightSamples(0, P, frameNormal); s != nullptr;
         s = s->next) {
        if (s->kind == LIGHT_KIND_DIFFUSE_ONLY) continue;
        const Vec3f& d = s->direction;
        const float w = terminatorRamp(dot(N, d)) * s->weight;
        // A sample of weight 0 adds nothing; skipping it keeps an unbounded highlight (the
        // straight-through direction of equal indices) from making the sum not a number.
        if (w == 0.0f) continue;
        const Vec3f L = toLocal(frame, d);
        const float fr = reflectionTerm(V, L, a2);
        const float ft = transmissionTerm(V, L, n1, n2, a2);
        const float v = w * (ft * (1.0f - F) + F * fr);
        directSpecular.x += v * s->radiance.x;
        directSpecular.y += v * s->radiance.y;
        directSpecular.z += v * s->radiance.z;
    }
}

// Absorption along a path of length d: 10^(-d * coef), channel by channel.
inline Vec3f absorption(const Vec3f& coef, float d) {
    return Vec3f{powf(10.0f, -d * coef.x), powf(10.0f, -d * coef.y), powf(10.0f, -d * coef.z)};
}

// |a - b|.
inline float distance(const Vec3f& a, const Vec3f& b) {
    const Vec3f v{a.x - b.x, a.y - b.y, a.z - b.z};
    return sqrtf(dot(v, v));
}

}  // namespace glass
}  // namespace oxa
