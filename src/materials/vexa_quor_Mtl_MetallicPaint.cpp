// vexa_quor_Mtl_MetallicPaint: car paint of the physically based set: a base coat with an
// angle-dependent reflectivity and a Ward highlight, hue shift, pearl, flakes, and a clear top
// coat that may carry an orange-peel bump and holds the traced glossy reflection.
#include "materials/vexa_quor_Mtl_MetallicPaint.h"

#include <algorithm>
#include <cmath>

#include "library/clamps.h"
#include "library/frame_routines.h"
#include "library/lattice_noise.h"
#include "library/material_colors.h"
#include "library/texture_lookup.h"
#include "library/ward_brdf.h"
#include "materials/flakes.h"
#include "runtime/constants.h"
#include "runtime/runtime.h"

namespace oxa {

namespace {

// The orange-peel noise: the host's noise read as lying in [-1, 1], taken to [0, 1] and eased
// into its ends. The two divisors differ in their last digits and are kept as they are.
float peelNoise(IShaderAPI* api, const Vec3f& x) {
    const float v = (api->getNoise4(Vec4f{x.x, x.y, x.z, 0.0f}) + 1.0f) * 0.5f;
    if (v < -0.03846154f) return 0.0f;
    if (v > 1.0384616f) return 1.0f;
    if (v < 0.03846154f) return v * smoothstep((v + 0.03846154f) / 0.07692308f);
    if (v >= 0.96153843f) {
        const float s = smoothstep((v - 0.96153843f) / 0.07692313f);
        return v * (1.0f - s) + s;
    }
    return v;
}

inline Vec3f offsetBy(const Vec3f& q, const Vec3f& d) {
    return Vec3f{q.x + 0.1f * d.x, q.y + 0.1f * d.y, q.z + 0.1f * d.z};
}

// Tilts the top-coat frame (still the base frame) by the finite-difference gradient of the
// peel noise. The bumped normal keeps its length.
void orangePeel(IShaderAPI* api, const ShadeState& state, const Vec3f& P, float amount,
                Frame& frame) {
    const Vec3f T = frame[0];
    const Vec3f B = frame[1];
    const Vec3f N = frame[2];
    const Vec3f q{(P.x * 0.9f) * 0.3846154f, (P.y * 0.9f) * 0.3846154f, (P.z * 0.9f) * 0.3846154f};
    // The host sees the four noise reads in this order.
    const float v0 = peelNoise(api, q);
    const float v1 = peelNoise(api, offsetBy(q, T));
    const float v2 = peelNoise(api, offsetBy(q, B));
    const float v3 = peelNoise(api, offsetBy(q, N));
    // Grey value of white less that of black: 0.99999994, not 1.
    const float contrast = (1.0f + 1.0f + 1.0f) * ONE_THIRD - (0.0f + 0.0f + 0.0f) * ONE_THIRD;
    const Vec3f g{(((v1 - v0) / 0.1f) * contrast) * amount,
                  (((v2 - v0) / 0.1f) * contrast) * amount,
                  (((v3 - v0) / 0.1f) * contrast) * amount};
    // N term first, then B, then T inside: do not reorder.
    frame[0] = T;
    frame[2] = Vec3f{N.x + (g.z * N.x + (g.y * B.x + g.x * T.x)),
                     N.y + (g.z * N.y + (g.y * B.y + g.x * T.y)),
                     N.z + (g.z * N.z + (g.y * B.z + g.x * T.z))};
    f_basisOrthonormalize(api, state, frame);
}

}  // namespace

void vexa_quor_Mtl_MetallicPaint::f_computeShadingFrame(IShaderAPI* api, const ShadeState& state,
                                                        Vec3f P, Vec3f N, const Mat3f& M,
                                                        Frame& shadingFrame,
                                                        Frame& topcoatFrame) const {
    // The tangent as a row vector times M.
    const Vec3f t = state.vertexVec3f(physical::kTangentInput);
    shadingFrame[0] =
        Vec3f{(t.x * M[0] + t.y * M[3]) + t.z * M[6], (t.x * M[1] + t.y * M[4]) + t.z * M[7],
              (t.x * M[2] + t.y * M[5]) + t.z * M[8]};
    shadingFrame[2] = N;
    f_basisOrthonormalize(api, state, shadingFrame);

    topcoatFrame[0] = shadingFrame[0];
    topcoatFrame[1] = shadingFrame[1];
    topcoatFrame[2] = shadingFrame[2];
    if (u_finish == paint::FINISH_ORANGE_PEEL)
        orangePeel(api, state, P, u_finishPeelamount, topcoatFrame);
}

float vexa_quor_Mtl_MetallicPaint::baseRoughness() const {
    // A roughness of exactly 0 would divide the Ward lobe by zero; the smallest width the Ward
    // family uses stands in for it. Every other value is used as it is.
    return u_baseRoughValue == 0.0f ? 1e-4f : u_baseRoughValue;
}

float vexa_quor_Mtl_MetallicPaint::topcoatFactor(float incidentBaseZ) const {
    if (!u_topcoatEnable) return 1.0f;
    const float x = 1.0f - clampUnitNanPasses(-incidentBaseZ);
    return 1.0f - (powf(x, 5.0f) * 0.7f + 0.3f) * u_baseHighlightSpread;
}

vexa_quor_Mtl_MetallicPaint::BaseCoat vexa_quor_Mtl_MetallicPaint::baseCoat(
    IShaderAPI* api, const ShadeState& state, float incidentBaseZ, float incidentTopZ) const {
    BaseCoat b;
    b.a = baseRoughness();
    b.T = topcoatFactor(incidentBaseZ);
    const float y = 1.0f - clampUnitNanPasses(-incidentTopZ);
    b.F = u_base00Reflectivity +
          (u_base90Reflectivity - u_base00Reflectivity) * powf(y, u_baseCurvePower);
    Vec3f Cb{u_baseColor.x, u_baseColor.y, u_baseColor.z};
    if (u_baseMapEnable)
        Cb = f_lookupTexture2D(api, state, physical::uvOf(state), u_baseMap, u_baseTransform);
    const float k = 1.0f - b.F;
    b.D = Vec3f{b.T * (Cb.x * k), b.T * (Cb.y * k), b.T * (Cb.z * k)};
    b.W = b.T * b.F;
    return b;
}

void vexa_quor_Mtl_MetallicPaint::f_calculateColors(IShaderAPI* api, const ShadeState& state,
                                                    Vec3f N, Vec3f I, Vec3f Ng, Vec3f P,
                                                    const Mat4f& O, MaterialColors& out) const {
    // 1. Presets; the transmission outputs and self-illumination keep them.
    presetMaterialColors(out);

    // 2, 3. Frames and the incident direction in each.
    Frame shadingFrame;
    Frame topcoatFrame;
    shadingFrame.count = 3;
    topcoatFrame.count = 3;
    f_computeShadingFrame(api, state, P, N, upperLeft3x3(O), shadingFrame, topcoatFrame);
    const Vec3f Ib = toFrameLocal(shadingFrame, I);
    const Vec3f Ic = toFrameLocal(topcoatFrame, I);
    const Vec3f& Nc = topcoatFrame[2];

    // 4 to 7, 9. The top-coat factor sees the unbumped frame, everything else the top coat.
    const BaseCoat b = baseCoat(api, state, Ib.z, Ic.z);
    const float a = b.a;
    const float W = b.W;
    const Vec3f& D = b.D;
    const bool highlight = W > 0.00001f;
    const Vec3f zero{0.0f, 0.0f, 0.0f};
    const Vec3f white{1.0f, 1.0f, 1.0f};
    const Vec3f Wv{W, W, W};

    // 8, 10. Light loop. The ramp uses the input normal, the highlight the top-coat frame.
    for (const LightSample* s = api->getLightSamples(0, P, Nc); s != nullptr; s = s->next) {
        Vec3f Cs = D;
        const float w = s->weight * terminatorRamp(dot(N, s->direction));
        float k = powf(w, u_baseHighlightSpread * u_baseBiasFactor);
        if (u_baseHighlightSpread > 0.6f) Cs = Vec3f{Cs.x * k, Cs.y * k, Cs.z * k};
        if (u_hueWeight > 0.0f) {
            // k keeps the facing factor for the pearl below.
            k = fabsf(dot(Nc, I)) * k;
            Cs = Vec3f{Cs.x + (u_hueWeight * u_shiftedColor.x) * k,
                       Cs.y + (u_hueWeight * u_shiftedColor.y) * k,
                       Cs.z + (u_hueWeight * u_shiftedColor.z) * k};
        }
        if (s->kind != LIGHT_KIND_DIFFUSE_ONLY) {
            Vec3f H = zero;
            const Vec3f Lc = toFrameLocal(topcoatFrame, s->direction);
            if (Ic.z < 0.0f && highlight) {
                H = f_ward(api, state, Ic, Lc, zero, Wv, a, a);
                if (u_flecksEnable && hasFlakes(u_flecksSize)) {
                    // Evaluated per light although it depends on P alone.
                    const float i = flakeIntensity(api, state, P, u_flecksSize, 2.5f);
                    const float af = 4.0f * a < 1.0f ? 4.0f * a : 1.0f;
                    const float f = f_ward(api, state, Ic, Lc, zero, white, af, af).x;
                    const float fi = f * i;
                    H = Vec3f{std::max(H.x, fi * u_flecksColor.x),
                              std::max(H.y, fi * u_flecksColor.y),
                              std::max(H.z, fi * u_flecksColor.z)};
                }
            }
            out.directSpecular.x = out.directSpecular.x + (w * H.x) * s->radiance.x;
            out.directSpecular.y = out.directSpecular.y + (w * H.y) * s->radiance.y;
            out.directSpecular.z = out.directSpecular.z + (w * H.z) * s->radiance.z;
        }
        if (u_pearl > 0) {
            const float a1 = powf(k, 3.0f);
            const float cv = dot(Vec3f{-I.x, -I.y, -I.z}, N);
            const float a2 = powf(cv, u_pearlIor + u_pearlIor);
            // The raw weight, squared, and no ramp.
            const float p = (s->weight * s->weight) * ((1.0f - a2) * (1.0f - a1));
            const float pa = u_pearlAmount * p;
            Cs = Vec3f{clampUnitNanPasses(Cs.x + pa * u_pearlColor.x),
                       clampUnitNanPasses(Cs.y + pa * u_pearlColor.y),
                       clampUnitNanPasses(Cs.z + pa * u_pearlColor.z)};
        }
        // A sample of weight 0 adds nothing; skipping it keeps a fall-off of 0 to a negative
        // power (an infinite k) from turning the sum into not-a-number.
        if (w != 0.0f) {
            out.directDiffuse.x = out.directDiffuse.x + (w * Cs.x) * s->radiance.x;
            out.directDiffuse.y = out.directDiffuse.y + (w * Cs.y) * s->radiance.y;
            out.directDiffuse.z = out.directDiffuse.z + (w * Cs.z) * s->radiance.z;
        }
    }
    out.directDiffuseWeight = D;

    // 12, 13. The top-coat reflection about the (bumped) top-coat normal.
    if (highlight) {
        const Vec3f R = reflectionBend(I, Nc, Ng);
        const Vec4f Cr = api->traceGlossyReflection(P, R, u_topcoatRoughValue, W);
        out.reflectionColor.x = W * Cr.x;
        out.reflectionColor.y = W * Cr.y;
        out.reflectionColor.z = W * Cr.z;
    }
    out.reflectionWeight = Wv;

    // 14, 15. Indirect light; ambient before indirect, as the host may draw random numbers.
    if (isNonZero(D)) {
        const Vec3f A = api->getAmbientLight(P, Nc);
        const Vec3f G = api->getIndirectDiffuse(P, Nc, largest(D));
        const Vec3f S{A.x + G.x, A.y + G.y, A.z + G.z};
        if (isNonZero(S)) {
            const Vec3f X{S.x * D.x, S.y * D.y, S.z * D.z};
            const Vec3f Oc = api->getOcclusion(P, Nc, largest(X));
            out.indirectDiffuse.x = Oc.x * X.x;
            out.indirectDiffuse.y = Oc.y * X.y;
            out.indirectDiffuse.z = Oc.z * X.z;
        }
    }
    out.indirectDiffuseWeight = D;
}

void vexa_quor_Mtl_MetallicPaint::shade(IShaderAPI* api, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    MaterialColors c;
    f_calculateColors(api, state, state.normal, state.rayDir, state.geometricNormal, state.position,
                      state.objectToWorld, c);
    writeMaterialShadeResult(c, u_commonTintEnable, u_commonTintColor, state);
}

void vexa_quor_Mtl_MetallicPaint::transmission(IShaderAPI* /*api*/, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
}

void vexa_quor_Mtl_MetallicPaint::requestFrames(IShaderAPI* api, const ShadeState& state,
                                                Frame& shadingFrame, Frame& topcoatFrame) const {
    shadingFrame.count = 3;
    topcoatFrame.count = 3;
    f_computeShadingFrame(api, state, state.position, state.normal,
                          upperLeft3x3(state.objectToWorld), shadingFrame, topcoatFrame);
}

void vexa_quor_Mtl_MetallicPaint::transfer(IShaderAPI* api, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    Frame shadingFrame;
    Frame topcoatFrame;
    requestFrames(api, state, shadingFrame, topcoatFrame);
    const Vec3f Ib = toFrameLocal(shadingFrame, state.rayDir);
    const Vec3f Ic = toFrameLocal(topcoatFrame, state.rayDir);
    const Vec3f Lc = toFrameLocal(topcoatFrame, state.scatterDir);
    // Not-a-number goes on, as the tests are written.
    if (Lc.z <= 0.0f || Ic.z >= 0.0f) {
        state.scatterCos = 0.0f;
        state.scatterBsdf = Vec3f{0.0f, 0.0f, 0.0f};
        return;
    }
    // The base lobes only: no top-coat mirror, flakes, hue shift or pearl.
    const BaseCoat b = baseCoat(api, state, Ib.z, Ic.z);
    state.scatterCos = Lc.z;
    state.scatterBsdf = f_ward(api, state, Ic, Lc, b.D, Vec3f{b.W, b.W, b.W}, b.a, b.a);
}

void vexa_quor_Mtl_MetallicPaint::sample(IShaderAPI* api, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    Frame shadingFrame;
    Frame topcoatFrame;
    requestFrames(api, state, shadingFrame, topcoatFrame);
    const Vec3f Ib = toFrameLocal(shadingFrame, state.rayDir);
    // 1. Only a ray that enters the base frame; not-a-number stops here too.
    if (!(Ib.z < 0.0f)) {
        state.scatterType = SCATTER_INVALID;
        return;
    }

    // 2 to 4. The top-coat mirror, about the unbumped frame, whether the top coat is on or not.
    const float x = 1.0f - clampUnitNanPasses(-Ib.z);
    const float Fr = powf(x, 5.0f) * 0.7f + 0.3f;
    const bool baseAllowed = state.reflectLobes[GLOSSY] || state.reflectLobes[DIFFUSE];
    const float Pm = baseAllowed ? Fr : 1.0f;
    if (api->getRandom1() <= Pm) {
        state.scatterDir = fromFrameLocal(shadingFrame, Vec3f{Ib.x, Ib.y, -Ib.z});
        state.scatterBsdf = Vec3f{Fr, Fr, Fr};
        state.scatterCos = 1.0f;
        state.scatterInvPdf = 1.0f / Pm;
        state.scatterType = SCATTER_REFLECT_SPECULAR;
        return;
    }

    // 5, 6. The base coat: a cosine pick or a Ward pick. The weight carries no 1 - Pm.
    const Vec3f Ic = toFrameLocal(topcoatFrame, state.rayDir);
    const BaseCoat b = baseCoat(api, state, Ib.z, Ic.z);
    const Vec3f Wv{b.W, b.W, b.W};
    float Pd;
    if (largest(b.D) == 0.0f) {
        Pd = 0.0f;
    } else {
        Pd = b.W == 0.0f ? 1.0f : 0.5f;
    }
    Vec3f L{0.0f, 0.0f, 0.0f};
    float pG = -1.0f;
    if (api->getRandom1() <= Pd) {
        // 7. A cosine pick whose half vector fails a Ward test fails as a whole.
        L = concentricDiskDirection(api->getRandom2());
        Vec3f value;
        if (diffuseBranchValue(Ic, L, b.D, Wv, b.a, b.a, value, pG)) {
            state.scatterBsdf = value;
        } else {
            state.scatterBsdf = Vec3f{0.0f, 0.0f, 0.0f};
            pG = -1.0f;
        }
    } else {
        // 8. A pick from the Ward lobe, with its value and density.
        f_ward_sample_glossy_lobe(api, state, Ic, b.D, Wv, b.a, b.a, api->getRandom2(),
                                  state.scatterBsdf, L, pG);
    }

    // 9. Both picks: the mixture density, in the top-coat frame. Only a failed pick (-1) is
    // invalid here; a Ward density that underflows to 0 is left to the mixture density m.
    if (L.z < 0.0f || pG < 0.0f) {
        state.scatterType = SCATTER_INVALID;
        return;
    }
    state.scatterDir = fromFrameLocal(topcoatFrame, L);
    state.scatterCos = L.z;
    const float m = (Pd * L.z) * INV_PI + (1.0f - Pd) * pG;
    if (m <= 0.0f) {
        state.scatterType = SCATTER_INVALID;
        return;
    }
    state.scatterInvPdf = 1.0f / m;
    state.scatterType = SCATTER_REFLECT_GLOSSY;
}

}  // namespace oxa

OXA_EXPORT_SHADER(vexa_quor_Mtl_MetallicPaint)
