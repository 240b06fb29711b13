// vexa_quor_Mtl_Dielectric: solid glass, a refracting body with a Schlick reflectance,
// microfacet highlights, traced glossy reflection and refraction, and absorption inside.
#include "materials/vexa_quor_Mtl_Dielectric.h"

#include <cmath>

#include "library/frame_routines.h"
#include "library/noise.h"
#include "library/texture_lookup.h"
#include "library/xyz_generator.h"
#include "materials/glass_terms.h"
#include "runtime/runtime.h"

namespace oxa {

namespace {

// r + g + b of a texel; an unbound map reads (0, 0, 0, 1).
inline float heightAt(const TextureSampler2D& map, const Vec2f& q) {
    const Vec4f c = lookupSampler(map, q);
    return (c.x + c.y) + c.z;
}

}  // namespace

// ---- Shading frame -----------------------------------------------------------------------

void vexa_quor_Mtl_Dielectric::heightBump(IShaderAPI* api, const ShadeState& state,
                                          const TextureSampler2D& map, const Mat3f& transform,
                                          float amount, float uvScale, bool scaled,
                                          Frame& frame) const {
    Vec2f q = mapCoordinate(physical::uvOf(state), transform);
    if (scaled) q = Vec2f{q.x * uvScale, q.y * uvScale};
    // Three reads in this order.
    const float h0 = heightAt(map, q);
    const float h1 = heightAt(map, Vec2f{q.x + 0.001f, q.y});
    const float h2 = heightAt(map, Vec2f{q.x, q.y + 0.001f});
    const float du = h0 - h1;
    const float dv = h0 - h2;
    Vec3f N = frame[2];
    // A difference that is not a number counts as large.
    if (!(fabsf(du) < 1e-5f) || !(fabsf(dv) < 1e-5f)) {
        const Vec3f& T = frame[0];
        const Vec3f& B = frame[1];
        const float k = BUMP_SCALE * amount;
        N = Vec3f{N.x + k * (du * T.x + dv * B.x), N.y + k * (du * T.y + dv * B.y),
                  N.z + k * (du * T.z + dv * B.z)};
    }
    frame[2] = sl_lib_normalize(N);
    f_basisOrthonormalize(api, state, frame);
}

void vexa_quor_Mtl_Dielectric::noiseBump(IShaderAPI* api, const ShadeState& state, const Vec3f& P,
                                         const Mat3f& M, Frame& frame) const {
    const Vec4f none{0.0f, 0.0f, 0.0f, 0.0f};
    // The domain: the position turned about z, y and x, then scaled by the tiling.
    const Vec3f q = f_vexa_quor_XYZGenerator(api, state, 1, P, M, none, u_procedureMapTiling,
                                             Vec3f{-0.6f, -0.6f, 0.5f}, 0.0f, 0.0f);
    // The noise bump of size 2.6 over a footprint of 0.5, black to white, with its constants
    // fixed: one over the size, two levels, band width 0.03846154 and the grey contrast folded
    // into the amount. The rounding of these constants is this material's own; do not route it
    // through the general noise bump.
    const Vec3f s{q.x * 0.3846154f, q.y * 0.3846154f, q.z * 0.3846154f};
    const auto n = [&](const Vec3f& x) {
        return f_noiseFunction(api, state, x, 2.0f, 0.03846154f, NOISE_MEAN, NOISE_TYPE_REGULAR,
                               0.0f, 0.0f, 1.0f, 0.1256065f);
    };
    const Vec3f& T = frame[0];
    const Vec3f& B = frame[1];
    const Vec3f N = frame[2];
    const float n0 = n(s);
    const float gT = (n(Vec3f{s.x + 0.1f * T.x, s.y + 0.1f * T.y, s.z + 0.1f * T.z}) - n0) / 0.1f;
    const float gB = (n(Vec3f{s.x + 0.1f * B.x, s.y + 0.1f * B.y, s.z + 0.1f * B.z}) - n0) / 0.1f;
    const float gN = (n(Vec3f{s.x + 0.1f * N.x, s.y + 0.1f * N.y, s.z + 0.1f * N.z}) - n0) / 0.1f;
    const float k = u_procedureMapAmount * (3.0f * ONE_THIRD - 0.0f);
    // N is deliberately left unnormalised here.
    frame[2] = Vec3f{N.x + k * ((gT * T.x + gB * B.x) + gN * N.x),
                     N.y + k * ((gT * T.y + gB * B.y) + gN * N.y),
                     N.z + k * ((gT * T.z + gB * B.z) + gN * N.z)};
    f_basisOrthonormalize(api, state, frame);
}

void vexa_quor_Mtl_Dielectric::f_computeShadingFrame(IShaderAPI* api, const ShadeState& state,
                                                     Vec3f P, Vec3f N, const Mat3f& M,
                                                     Frame& shadingFrame) const {
    glass::baseFrame(api, state, state.vertexVec3f(physical::kTangentInput), N, M, shadingFrame);
    if (u_normal0MapEnable) {
        heightBump(api, state, u_normal0Map, u_normal0Transform, u_normal0Amount, u_normal0UVScale,
                   true, shadingFrame);
    } else if (u_procedureMapEnable == 1) {
        noiseBump(api, state, P, M, shadingFrame);
    }
    if (u_normal1MapEnable) {
        heightBump(api, state, u_normal1Map, u_normal1Transform, u_normal1Amount, 1.0f, false,
                   shadingFrame);
    }
}

// ---- Shared values -----------------------------------------------------------------------

float vexa_quor_Mtl_Dielectric::roughness(IShaderAPI* api, const ShadeState& state) const {
    if (!u_roughMapEnable) return u_roughValue;
    return f_lookupTexture2D(api, state, physical::uvOf(state), u_roughMap, u_roughTransform).x *
           u_roughAmount;
}

Vec3f vexa_quor_Mtl_Dielectric::pathAbsorption(IShaderAPI* api, const ShadeState& state,
                                               float d) const {
    Vec3f coef = u_absorptionCoef;
    if (u_transmittanceMapEnable) {
        const Vec3f t = f_lookupTexture2D(api, state, physical::uvOf(state), u_transmittanceMap,
                                          u_transmittanceTransform);
        const Vec3f m{u_transmittanceAmount * t.x, u_transmittanceAmount * t.y,
                      u_transmittanceAmount * t.z};
        // A channel that transmits everything (m = 1) absorbs nothing, also over a zero
        // coefficient, whose quotient 0 / 0 would otherwise make the colour not a number.
        auto channel = [](float mc, float a) {
            const float l = -logf(mc);
            return l == 0.0f ? 0.0f : l / a;
        };
        coef = Vec3f{channel(m.x, u_absorptionCoef.x), channel(m.y, u_absorptionCoef.y),
                     channel(m.z, u_absorptionCoef.z)};
    }
    return glass::absorption(coef, d);
}

void vexa_quor_Mtl_Dielectric::scatterSetup(IShaderAPI* api, const ShadeState& state, Frame& frame,
                                            Vec3f& V, float& F, float& n1, float& n2,
                                            float& r) const {
    frame.count = 3;
    f_computeShadingFrame(api, state, state.position, state.normal,
                          upperLeft3x3(state.objectToWorld), frame);
    V = glass::viewOf(frame, state.rayDir);
    F = glass::schlick(u_reflectance, V.z);
    n1 = state.entering ? state.iorIncident : u_ior;
    n2 = state.entering ? u_ior : state.iorTransmitted;
    r = roughness(api, state);
}

// ---- Colour computation ------------------------------------------------------------------

void vexa_quor_Mtl_Dielectric::f_calculateColors(IShaderAPI* api, const ShadeState& state,
                                                 bool entering, Vec3f N, Vec3f I, Vec3f Ng, Vec3f P,
                                                 const Mat4f& objectToWorld, float iorIncident,
                                                 float iorTransmitted, Vec3f rayOrigin,
                                                 MaterialColors& out) const {
    // 1, 2. Presets and the frame.
    presetMaterialColors(out);
    Frame frame;
    frame.count = 3;
    f_computeShadingFrame(api, state, P, N, upperLeft3x3(objectToWorld), frame);
    const Vec3f Nf = frame[2];

    // 3, 4. View direction and reflectance.
    const Vec3f V = glass::viewOf(frame, I);
    const float F = glass::schlick(u_reflectance, V.z);

    // 5. Media; the refraction test is made in world space against the bumped normal.
    float n1;
    float n2;
    float eta;
    bool totalInternal = false;
    if (entering) {
        n1 = iorIncident;
        n2 = u_ior;
        eta = iorIncident / u_ior;
    } else {
        n1 = u_ior;
        n2 = iorTransmitted;
        eta = u_ior / iorTransmitted;
        const float c = fabsf(dot(I, Nf));
        const float k = eta * eta * (c * c - 1.0f) + 1.0f;
        // A k that is not a number (an index of 0 met head-on) is total internal reflection, as
        // at every other angle of that setting.
        totalInternal = !(k > 1e-6f);
    }

    // 6. Roughness.
    const float r = roughness(api, state);

    // 7. Light loop: the highlights of every light sample that may have a specular term.
    glass::addLightHighlights(api, frame, P, Nf, N, V, n1, n2, r, F, out.directSpecular);

    // 8. Reflection, traced for a ray entering the glass only.
    Vec3f wR{0.0f, 0.0f, 0.0f};
    float kt = 1.0f;
    if (entering) {
        wR = Vec3f{F * u_reflectColor.x, F * u_reflectColor.y, F * u_reflectColor.z};
        if (isNonZero(wR)) {
            const Vec3f R = reflectionBend(I, Nf, Ng);
            const Vec4f c = api->traceGlossyReflection(P, R, u_glossyValue, largest(wR));
            out.reflectionColor.x = wR.x * c.x;
            out.reflectionColor.y = wR.y * c.y;
            out.reflectionColor.z = wR.z * c.z;
        }
        kt = 1.0f - F;
    }
    out.reflectionWeight = wR;

    // 9. Transmission weight.
    const Vec3f wT{kt * u_refractColor.x, kt * u_refractColor.y, kt * u_refractColor.z};
    out.transmissionWeight = wT;
    if (!isNonZero(wT)) return;

    // 10. Direction: the bent mirror ray at total internal reflection, else Snell's law.
    Vec3f dir{0.0f, 0.0f, 0.0f};
    if (totalInternal) {
        dir = reflectionBend(I, Nf, Ng);
    } else {
        const float c = fabsf(dot(I, Nf));
        const float k = eta * eta * (c * c - 1.0f) + 1.0f;
        // No refracted direction where k is not a number, as where it is not positive.
        if (k > 1e-6f) {
            const float b = eta * c - sqrtf(k);
            dir = Vec3f{eta * I.x + b * Nf.x, eta * I.y + b * Nf.y, eta * I.z + b * Nf.z};
        }
    }
    if (dir.x == 0.0f && dir.y == 0.0f && dir.z == 0.0f) return;

    // 11. The traced refraction.
    const Vec4f c = api->traceGlossyRefraction(P, dir, u_glossyValue, largest(wT));
    Vec3f tc{wT.x * c.x, wT.y * c.y, wT.z * c.z};

    // 12. Absorption along the path inside the glass.
    if (!entering && u_falloffEnable) {
        const Vec3f a = pathAbsorption(api, state, glass::distance(rayOrigin, P));
        tc = Vec3f{tc.x * a.x, tc.y * a.y, tc.z * a.z};
    }

    // 13. Into the rgb of the transmitted colour; its alpha keeps the preset.
    out.transmissionColor.x = tc.x;
    out.transmissionColor.y = tc.y;
    out.transmissionColor.z = tc.z;
}

void vexa_quor_Mtl_Dielectric::shade(IShaderAPI* api, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    MaterialColors c;
    f_calculateColors(api, state, state.entering, state.normal, state.rayDir, state.geometricNormal,
                      state.position, state.objectToWorld, state.iorIncident, state.iorTransmitted,
                      state.rayOrigin, c);
    writeMaterialShadeResult(c, u_commonTintEnable, u_commonTintColor, state);
}

// ---- Sampling, transfer, transmission ----------------------------------------------------

void vexa_quor_Mtl_Dielectric::sample(IShaderAPI* api, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    // 1. Allowed lobes.
    const bool reflectAllowed =
        state.reflectLobes[SPECULAR] || state.reflectLobes[GLOSSY] || state.reflectLobes[DIFFUSE];
    const bool transmitAllowed = state.transmitLobes[SPECULAR] || state.transmitLobes[GLOSSY] ||
                                 state.transmitLobes[DIFFUSE];
    if (!reflectAllowed && !transmitAllowed) {
        state.scatterType = SCATTER_INVALID;
        return;
    }

    // 2. Frame, view, reflectance, media, roughness.
    Frame frame;
    Vec3f V;
    float F, n1, n2, r;
    scatterSetup(api, state, frame, V, F, n1, n2, r);
    const bool entering = state.entering;
    const float a2 = r * r;

    // 3. Half vector: drawn from the lobe for a rough surface hit from outside.
    Vec3f H{0.0f, 0.0f, 1.0f};
    const bool glossy = entering && !(r < 0.01f);
    if (glossy) {
        const Vec2f u = api->getRandom2();
        const float theta = atanf(sqrtf(a2 * u.x / (1.0f - u.x)));
        const float phi = TWO_PI * u.y;
        const float st = sinf(theta);
        H = Vec3f{st * cosf(phi), st * sinf(phi), cosf(theta)};
    }

    // 4. A half vector turned away from the viewer gives no sample.
    const float c = dot(V, H);
    if (c < 0.0f) {
        state.scatterType = SCATTER_INVALID;
        return;
    }

    // 5. Choice between reflection and refraction.
    bool refract;
    if (reflectAllowed && transmitAllowed) {
        state.scatterBsdf = Vec3f{1.0f, 1.0f, 1.0f};
        refract = api->getRandom1() > F;
    } else if (reflectAllowed) {
        state.scatterBsdf = Vec3f{F, F, F};
        refract = false;
    } else {
        const float t = 1.0f - F;
        state.scatterBsdf = Vec3f{t, t, t};
        refract = true;
    }

    // 6, 7. The direction in the frame.
    Vec3f L;
    if (refract) {
        const float eta = n1 / n2;
        const float k = eta * eta * (c * c - 1.0f) + 1.0f;
        // A k that is not a number (an index of 0 met head-on) is total internal reflection, as
        // at every other angle of that setting.
        if (!(k >= 0.0f)) {
            if (!reflectAllowed) {
                state.scatterType = SCATTER_INVALID;
                return;
            }
            state.scatterBsdf = Vec3f{1.0f, 1.0f, 1.0f};
            refract = false;
        } else {
            const float b = eta * c - sqrtf(k);
            L = sl_lib_normalize(
                Vec3f{b * H.x - eta * V.x, b * H.y - eta * V.y, b * H.z - eta * V.z});
        }
    }
    if (!refract) {
        const float twoC = 2.0f * c;
        L = Vec3f{twoC * H.x - V.x, twoC * H.y - V.y, twoC * H.z - V.z};
    }

    // 8, 9. The weight rides in scatterBsdf; cosine and inverse density are 1.
    state.scatterCos = 1.0f;
    state.scatterInvPdf = 1.0f;
    if (glossy) {
        float w = glass::G1(V, H, a2) * c * glass::G1(L, H, a2) / (V.z * H.z);
        if (!(w > 0.0f)) w = 0.0f;
        if (w > 4.0f) w = 4.0f;
        state.scatterBsdf =
            Vec3f{state.scatterBsdf.x * w, state.scatterBsdf.y * w, state.scatterBsdf.z * w};
        state.scatterType = refract ? SCATTER_TRANSMIT_GLOSSY : SCATTER_REFLECT_GLOSSY;
    } else {
        state.scatterType = refract ? SCATTER_TRANSMIT_SPECULAR : SCATTER_REFLECT_SPECULAR;
    }

    // 10, 11. The direction in world space, and the medium the ray goes on in.
    state.scatterDir = fromFrameLocal(frame, L);
    state.iorTransmitted = n2;

    // 12. Inside the glass every event carries the absorption of the path behind it.
    if (!entering && u_falloffEnable) {
        const Vec3f a =
            pathAbsorption(api, state, glass::distance(state.rayOrigin, state.position));
        state.scatterBsdf =
            Vec3f{state.scatterBsdf.x * a.x, state.scatterBsdf.y * a.y, state.scatterBsdf.z * a.z};
    }
}

void vexa_quor_Mtl_Dielectric::transfer(IShaderAPI* api, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    Frame frame;
    Vec3f V;
    float F, n1, n2, r;
    scatterSetup(api, state, frame, V, F, n1, n2, r);
    const Vec3f L = glass::toLocal(frame, state.scatterDir);
    const float a2 = r * r;
    const float fr = glass::reflectionTerm(V, L, a2);
    const float ft = glass::transmissionTerm(V, L, n1, n2, a2);
    // No colour, no absorption and no terminator ramp in this value.
    const float v = fr * F + ft * (1.0f - F);
    state.scatterCos = fabsf(L.z);
    state.scatterBsdf = Vec3f{v, v, v};
}

void vexa_quor_Mtl_Dielectric::transmission(IShaderAPI* /*api*/, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    // Unbumped normal, no frame, no roughness and no total internal reflection.
    const float c = -dot(state.normal, state.rayDir);
    const float kt = 1.0f - glass::schlick(u_reflectance, c);
    Vec3f t{kt * u_refractColor.x, kt * u_refractColor.y, kt * u_refractColor.z};
    if (!state.entering) {
        // The plain coefficient, whatever u_falloffEnable and the transmittance map say.
        const Vec3f a =
            glass::absorption(u_absorptionCoef, glass::distance(state.rayOrigin, state.position));
        t = Vec3f{t.x * a.x, t.y * a.y, t.z * a.z};
    }
    state.transmissionResult = t;
}

}  // namespace oxa

OXA_EXPORT_SHADER(vexa_quor_Mtl_Dielectric)
