// vexa_quor_Mtl_Glazing: a thin glass sheet (a window pane) with a constant reflectance, a sharp
// reflection, straight unbent transmission and microfacet highlights of the lights.
#include "materials/vexa_quor_Mtl_Glazing.h"

#include <cmath>

#include "library/frame_routines.h"
#include "library/texture_lookup.h"
#include "materials/glass_terms.h"
#include "runtime/runtime.h"

namespace oxa {

// Presets come first, so every colour that a later step skips keeps a defined value. One
// reflectance Fr then divides the light: the highlights and the mirror ray take Fr, the ray going
// through takes 1 - Fr.
void vexa_quor_Mtl_Glazing::f_calculateColors(IShaderAPI* api, const ShadeState& state,
                                              bool /*entering*/, Vec3f N, Vec3f I, Vec3f Ng,
                                              Vec3f P, const Mat4f& objectToWorld,
                                              MaterialColors& out) const {
    // 1. Presets, the unbumped frame, the view direction.
    presetMaterialColors(out);
    Frame frame;
    frame.count = 3;
    glass::baseFrame(api, state, state.vertexVec3f(physical::kTangentInput), N,
                     upperLeft3x3(objectToWorld), frame);
    const Vec3f V = glass::viewOf(frame, I);
    // The defaults give 0.1 * 0.1 / 1 = 0.01, so 0.99 is left for transmission in step 5.
    const float Fr = reflectance();

    // 2. Light loop, with the same index on both sides of the sheet.
    glass::addLightHighlights(api, frame, P, N, N, V, 1.0f, 1.0f, u_rough, Fr, out.directSpecular);

    // 3. Sharp reflection, alike from either side.
    const Vec3f R = reflectionBend(I, N, Ng);
    const Vec3f wR{Fr * u_reflectColor.x, Fr * u_reflectColor.y, Fr * u_reflectColor.z};
    // A zero reflectance or a black u_reflectColor makes the weight zero; no ray is spent then and
    // reflectionColor keeps its preset.
    if (isNonZero(wR)) {
        const Vec4f c = api->traceReflection(P, R, largest(wR));
        out.reflectionColor.x = wR.x * c.x;
        out.reflectionColor.y = wR.y * c.y;
        out.reflectionColor.z = wR.z * c.z;
    }
    // Set outside the test, so the weight is reported even when no ray was traced.
    out.reflectionWeight = wR;

    // 4. Transmission tint: the map form replaces u_refractColor while it is on.
    Vec3f base = u_refractColor;
    if (u_transmittanceMapEnable) {
        const Vec3f t = f_lookupTexture2D(api, state, physical::uvOf(state), u_transmittanceMap,
                                          u_transmittanceTransform);
        const Vec3f m{u_transmittanceAmount * t.x, u_transmittanceAmount * t.y,
                      u_transmittanceAmount * t.z};
        // u_level must not be 0, as it divides here and in reflectance(). The amount scales the
        // texel before the power: with amount 1 and level 2, a texel of 0.25 becomes 0.25^0.5 =
        // 0.5.
        const float e = 1.0f / u_level;
        base = Vec3f{powf(m.x, e), powf(m.y, e), powf(m.z, e)};
    }

    // 5. The ray goes on along I, unbent. out.transmissionWeight keeps its preset.
    const float kt = 1.0f - Fr;
    const Vec3f wT{kt * base.x, kt * base.y, kt * base.z};
    if (isNonZero(wT)) {
        const Vec4f c = api->traceTransmission(P, I, largest(wT));
        out.transmissionColor.x = wT.x * c.x;
        out.transmissionColor.y = wT.y * c.y;
        out.transmissionColor.z = wT.z * c.z;
    }
}

void vexa_quor_Mtl_Glazing::shade(IShaderAPI* api, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    MaterialColors c;
    f_calculateColors(api, state, state.entering, state.normal, state.rayDir, state.geometricNormal,
                      state.position, state.objectToWorld, c);
    writeMaterialShadeResult(c, u_commonTintEnable, u_commonTintColor, state);
}

// Chooses between two fixed directions, mirror or straight on, so the only random choice is which
// side to take. scatterInvPdf stays 1, and the chance of that choice is accounted for in w.
void vexa_quor_Mtl_Glazing::sample(IShaderAPI* api, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    const bool reflectAllowed =
        state.reflectLobes[DIFFUSE] || state.reflectLobes[GLOSSY] || state.reflectLobes[SPECULAR];
    const bool transmitAllowed = state.transmitLobes[DIFFUSE] || state.transmitLobes[GLOSSY] ||
                                 state.transmitLobes[SPECULAR];
    // Tested before the draw, so a request with no lobe allowed uses up no random number.
    if (!reflectAllowed && !transmitAllowed) {
        state.scatterType = SCATTER_INVALID;
        return;
    }
    const float Fr = reflectance();
    bool reflect;
    float w = 1.0f;
    if (reflectAllowed && transmitAllowed) {
        // Reflection is picked with probability Fr, which cancels the factor Fr in its weight, and
        // likewise 1 - Fr for transmission; w therefore stays 1. With Fr = 0.01, a draw of 0.005
        // reflects and 0.5 goes through.
        reflect = !(api->getRandom1() > Fr);
    } else if (reflectAllowed) {
        reflect = true;
        // With one side allowed there is no draw to carry the reflectance, so w must hold it: 0.01
        // here or 0.99 below at the defaults.
        w = Fr;
    } else {
        reflect = false;
        w = 1.0f - Fr;
    }
    state.scatterInvPdf = 1.0f;

    // No frame, no bend: bsdf * cos * invPdf is w times the colour.
    const Vec3f& I = state.rayDir;
    const Vec3f& N = state.normal;
    const float c = -dot(I, N);
    if (c == 0.0f) {
        // Exactly grazing: the weight w / c has no value, and the sheet is met edge on.
        state.scatterType = SCATTER_INVALID;
        return;
    }
    // The cosine keeps its sign: it is negative when the ray runs along N. k = w / c then has the
    // same sign, so their product is still w. With w = 1, c = 0.5 gives k = 2 and c = -0.5 gives k
    // = -2.
    state.scatterCos = c;
    const float k = w / c;
    if (reflect) {
        const float twoC = 2.0f * c;
        state.scatterDir = Vec3f{I.x + twoC * N.x, I.y + twoC * N.y, I.z + twoC * N.z};
        state.scatterBsdf = Vec3f{k * u_reflectColor.x, k * u_reflectColor.y, k * u_reflectColor.z};
        state.scatterType = SCATTER_REFLECT_SPECULAR;
    } else {
        state.scatterDir = I;
        state.scatterBsdf = Vec3f{k * u_refractColor.x, k * u_refractColor.y, k * u_refractColor.z};
        state.scatterType = SCATTER_TRANSMIT_SPECULAR;
    }
}

// Evaluates a direction chosen by the caller: the reflection and transmission terms are both
// computed in the local frame and blended by Fr and 1 - Fr.
void vexa_quor_Mtl_Glazing::transfer(IShaderAPI* api, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    Frame frame;
    frame.count = 3;
    glass::baseFrame(api, state, state.vertexVec3f(physical::kTangentInput), state.normal,
                     upperLeft3x3(state.objectToWorld), frame);
    const Vec3f V = glass::viewOf(frame, state.rayDir);
    const Vec3f L = glass::toLocal(frame, state.scatterDir);
    const float Fr = reflectance();
    const float fr = glass::reflectionTerm(V, L, u_rough);
    // Equal indices on both sides match the unbent ray of f_calculateColors.
    const float ft = glass::transmissionTerm(V, L, 1.0f, 1.0f, u_rough);
    const float v = fr * Fr + (1.0f - Fr) * ft;
    // The absolute value keeps the cosine from going negative for directions on the far side of
    // the sheet.
    state.scatterCos = fabsf(L.z);
    state.scatterBsdf = Vec3f{v, v, v};
}

// Needs no ray or lookup: the result is the unreflected share times u_refractColor, 0.99 per
// channel at the defaults.
void vexa_quor_Mtl_Glazing::transmission(IShaderAPI* /*api*/, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    const float kt = 1.0f - reflectance();
    state.transmissionResult =
        Vec3f{kt * u_refractColor.x, kt * u_refractColor.y, kt * u_refractColor.z};
}

}  // namespace oxa

OXA_EXPORT_SHADER(vexa_quor_Mtl_Glazing)
