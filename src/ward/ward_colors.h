// The colours of the Ward pipeline: the ten colour outputs of a request, and the two methods built
// on them, shade (their sum) and transmission (the filter of the transmitted light).
#pragma once

#include <cmath>

#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "library/clamps.h"
#include "library/frame_routines.h"
#include "library/material_colors.h"
#include "library/physical_inputs.h"
#include "library/texture_lookup.h"
#include "library/ward_brdf.h"
#include "runtime/constants.h"
#include "runtime/runtime.h"
#include "runtime/types.h"
#include "ward/ward_curves.h"
#include "ward/ward_frame.h"
#include "ward/ward_hooks.h"
#include "ward/ward_lobes.h"

namespace oxa {
namespace ward {

// The cut-out of a request (the cut-out hook): its opacity, and the colour of the part seen
// through, traced along the ray whenever the opacity is not exactly 1.
struct Cutout {
    float opacity;
    Vec4f passThrough;
};

template <class M>
Cutout cutoutOf(const M& m, IShaderAPI* api, const ShadeState& state, const Vec3f& P,
                const Vec3f& I, const Vec3f& texturePoint) {
    Cutout cut{1.0f, Vec4f{0.0f, 0.0f, 0.0f, 0.0f}};
    if (m.u_cutoutMapEnable) {
        cut.opacity = cutoutOpacity(m, api, state, texturePoint);
        if (!(cut.opacity == 1.0f))
            cut.passThrough = api->traceTransmission(P, I, 1.0f - cut.opacity);
    }
    return cut;
}

// Both frames of the colour computation; only shadingFrame gets the bumped-normal correction.
// The counts are set here.
template <class M>
void colourFrames(const M& m, IShaderAPI* api, const ShadeState& state, const Vec3f& P,
                  const Vec3f& normal, const Vec3f& I, const Mat4f& objectToWorld,
                  const Vec3f& texturePoint, Frame& shadingFrame, Frame& normal0Frame) {
    shadingFrame.count = 3;
    normal0Frame.count = 3;
    f_computeShadingFrame(m, api, state, P, normal, upperLeft3x3(objectToWorld), shadingFrame,
                          normal0Frame, texturePoint);
    shadingFrame[2] = correctedBumpNormal(I, normal, shadingFrame[2]);
    f_basisOrthonormalize(api, state, shadingFrame);
}

// The ratio of refraction indices across the surface (1 without transparency), and whether a ray
// leaving a transparent object is totally reflected at the light normal.
struct Refraction {
    float eta;
    bool totalInternalReflection;
};

template <class M>
Refraction refractionOf(const M& m, bool entering, const Vec3f& I, const Vec3f& lightNormal,
                        float iorIncident, float iorTransmitted) {
    Refraction r{1.0f, false};
    if (m.u_transparency) r.eta = entering ? iorIncident / m.u_ior : m.u_ior / iorTransmitted;
    if (!entering && m.u_transparency) {
        const float c1 = fabsf(dot(I, lightNormal));
        const float k = (r.eta * r.eta) * (c1 * c1 - 1.0f) + 1.0f;
        // A k that is not a number (an index of 0 met head-on) is total internal reflection, as
        // at every other angle of that setting.
        r.totalInternalReflection = !(k > 1e-6f);
    }
    return r;
}

// The direct light of the lit side: the Ward lobe for every sample that may have a specular
// term, the diffuse lobe for all. The ramp weighs every term; the diffuse term is not divided by
// pi.
inline void addDirectLight(IShaderAPI* api, const ShadeState& state, const Vec3f& P,
                           const Vec3f& lightNormal, const Frame& shadingFrame,
                           const Vec3f& localIncident, const WardLobes& lobes, bool specularActive,
                           MaterialColors& out) {
    for (const LightSample* s = api->getLightSamples(0, P, lightNormal); s != nullptr;
         s = s->next) {
        const Vec3f& L = s->radiance;
        if (L.x == 0.0f && L.y == 0.0f && L.z == 0.0f) continue;
        const float f = terminatorRamp(dot(lightNormal, s->direction)) * s->weight;
        if (s->kind != LIGHT_KIND_DIFFUSE_ONLY) {
            const Vec3f localLight = toFrameLocal(shadingFrame, s->direction);
            if (localIncident.z < 0.0f && localLight.z > 0.0f && specularActive) {
                const Vec3f w = f_ward(api, state, localIncident, localLight,
                                       Vec3f{0.0f, 0.0f, 0.0f}, lobes.specular, lobes.ax, lobes.ay);
                out.directSpecular.x = out.directSpecular.x + (w.x * f) * L.x;
                out.directSpecular.y = out.directSpecular.y + (w.y * f) * L.y;
                out.directSpecular.z = out.directSpecular.z + (w.z * f) * L.z;
            }
        }
        out.directDiffuse.x = out.directDiffuse.x + (f * lobes.diffuse.x) * L.x;
        out.directDiffuse.y = out.directDiffuse.y + (f * lobes.diffuse.y) * L.y;
        out.directDiffuse.z = out.directDiffuse.z + (f * lobes.diffuse.z) * L.z;
    }
}

// A ray that leaves the object: the back side's lobe colours are read again, and their diffuse
// colour, tinted, is lit by every light sample; no reflection is traced. Returns that
// translucency colour; `transmitted` is the back side's transmission lobe.
template <class M>
Vec3f addTranslucency(const M& m, IShaderAPI* api, const ShadeState& state, const Vec3f& P,
                      const Vec3f& lightNormal, float cosIncident, const Vec3f& texturePoint,
                      Vec3f& transmitted, MaterialColors& out) {
    Vec3f d2;
    Vec3f s2;
    Vec3f tint;
    f_computeWardLobeColors(m, api, state, false, false, cosIncident, d2, s2, transmitted, tint,
                            texturePoint);
    const Vec3f translucencyColor{d2.x * tint.x, d2.y * tint.y, d2.z * tint.z};
    // No ramp; neither direction nor kind is read.
    for (const LightSample* s = api->getLightSamples(0, P, lightNormal); s != nullptr;
         s = s->next) {
        const Vec3f& L = s->radiance;
        if (L.x == 0.0f && L.y == 0.0f && L.z == 0.0f) continue;
        const float w = s->weight;
        out.directDiffuse.x = out.directDiffuse.x + (w * translucencyColor.x) * L.x;
        out.directDiffuse.y = out.directDiffuse.y + (w * translucencyColor.y) * L.y;
        out.directDiffuse.z = out.directDiffuse.z + (w * translucencyColor.z) * L.z;
    }
    out.reflectionWeight = Vec3f{0.0f, 0.0f, 0.0f};
    return translucencyColor;
}

// A ray that enters the object: the glossy reflection about the corrected normal N, bent off the
// geometric surface, unless the material shows its highlight only.
template <class M>
void addReflection(const M& m, IShaderAPI* api, const Vec3f& P, const Vec3f& I, const Vec3f& Ng,
                   const Vec3f& N, const Vec3f& lobeSpecular, bool specularActive,
                   MaterialColors& out) {
    if (specularActive && !m.u_reflectionHighlightOnly) {
        const Vec3f R = reflectionBend(I, N, Ng);
        const Vec4f colour =
            api->traceGlossyReflection(P, R, m.u_reflectGlossyValue, largest(lobeSpecular));
        out.reflectionColor.x = lobeSpecular.x * colour.x;
        out.reflectionColor.y = lobeSpecular.y * colour.y;
        out.reflectionColor.z = lobeSpecular.z * colour.z;
    }
    out.reflectionWeight = lobeSpecular;
}

// The transmitted light of weight tw: refraction about the light normal, or at total internal
// reflection the mirror direction, traced through the host.
template <class M>
void addRefraction(const M& m, IShaderAPI* api, const ShadeState& state, const Vec3f& P,
                   const Vec3f& I, const Vec3f& Ng, const Vec3f& lightNormal,
                   const Refraction& refraction, const Vec3f& tw, MaterialColors& out) {
    if (m.u_transparency && isNonZero(tw)) {
        const float eta = refraction.eta;
        Vec3f D;
        if (refraction.totalInternalReflection) {
            D = reflectionBend(I, lightNormal, Ng);
        } else {
            const float c1 = fabsf(dot(I, lightNormal));
            const float k = (eta * eta) * (c1 * c1 - 1.0f) + 1.0f;
            // No refracted direction where k is not a number, as where it is not positive.
            if (k > 1e-6f) {
                const float b = eta * c1 - sqrtf(k);
                D = Vec3f{eta * I.x + b * lightNormal.x, eta * I.y + b * lightNormal.y,
                          eta * I.z + b * lightNormal.z};
            } else {
                D = Vec3f{0.0f, 0.0f, 0.0f};
            }
        }
        if (isNonZero(D)) {
            float roughness = m.u_refractGlossyValue;
            if (m.u_refractGlossyMapEnable)
                roughness = refractGlossToRoughness(
                    f_lookupTexture2D(api, state, physical::uvOf(state), m.u_refractGlossyMap,
                                      m.u_refractGlossyTransform)
                        .x *
                    m.u_refractGlossyAmount);
            const Vec4f colour = api->traceGlossyRefraction(P, D, roughness, largest(tw));
            out.transmissionColor.x = tw.x * colour.x;
            out.transmissionColor.y = tw.y * colour.y;
            out.transmissionColor.z = tw.z * colour.z;
        }
    }
    out.transmissionWeight = tw;
}

// Indirect diffuse light for the lit side, then for the translucent side.
inline void addIndirectDiffuse(IShaderAPI* api, const Vec3f& P, const Vec3f& lightNormal,
                               const Vec3f& lobeDiffuse, const Vec3f& translucencyColor,
                               MaterialColors& out) {
    const Vec3f weights[2] = {lobeDiffuse, translucencyColor};
    for (const Vec3f& w : weights) {
        if (!isNonZero(w)) continue;
        // Ambient before indirect: the host may draw random numbers.
        const Vec3f ambient = api->getAmbientLight(P, lightNormal);
        const Vec3f indirect = api->getIndirectDiffuse(P, lightNormal, largest(w));
        const Vec3f s{ambient.x + indirect.x, ambient.y + indirect.y, ambient.z + indirect.z};
        if (isNonZero(s)) {
            const Vec3f ws{s.x * w.x, s.y * w.y, s.z * w.z};
            const Vec3f o = api->getOcclusion(P, lightNormal, largest(ws));
            out.indirectDiffuse.x = out.indirectDiffuse.x + o.x * ws.x;
            out.indirectDiffuse.y = out.indirectDiffuse.y + o.y * ws.y;
            out.indirectDiffuse.z = out.indirectDiffuse.z + o.z * ws.z;
        }
        out.indirectDiffuseWeight =
            Vec3f{out.indirectDiffuseWeight.x + w.x, out.indirectDiffuseWeight.y + w.y,
                  out.indirectDiffuseWeight.z + w.z};
    }
}

// Self-illumination: the additional colour, scaled by its clamped map when that is on.
template <class M>
void setSelfIllumination(const M& m, IShaderAPI* api, const ShadeState& state,
                         MaterialColors& out) {
    const Vec3f& add = m.u_additionalColor;
    if (m.u_additionalMapEnable) {
        const Vec3f a = f_lookupTexture2D(api, state, physical::uvOf(state), m.u_additionalMap,
                                          m.u_additionalMapTransform);
        const float k = m.u_additionalAmount;
        out.selfIllumination.x = (clampUnitNanToZero(a.x) * k) * add.x;
        out.selfIllumination.y = (clampUnitNanToZero(a.y) * k) * add.y;
        out.selfIllumination.z = (clampUnitNanToZero(a.z) * k) * add.z;
    } else {
        out.selfIllumination.x = add.x;
        out.selfIllumination.y = add.y;
        out.selfIllumination.z = add.z;
    }
}

// The lit colours scaled by the cut-out opacity, and the transmitted colour blended with the
// pass-through; weights and alphas stay.
inline void blendCutout(const Cutout& cut, MaterialColors& out) {
    const float c = cut.opacity;
    Vec4f* lit[5] = {&out.directDiffuse, &out.directSpecular, &out.indirectDiffuse,
                     &out.reflectionColor, &out.selfIllumination};
    for (Vec4f* o : lit) {
        o->x = o->x * c;
        o->y = o->y * c;
        o->z = o->z * c;
    }
    const float k = 1.0f - c;
    out.transmissionColor.x = k * cut.passThrough.x + c * out.transmissionColor.x;
    out.transmissionColor.y = k * cut.passThrough.y + c * out.transmissionColor.y;
    out.transmissionColor.z = k * cut.passThrough.z + c * out.transmissionColor.z;
}

// The ten colour outputs of one request, step by step in the order of their host calls and map
// reads.
template <class M>
void f_calculateColors(const M& m, IShaderAPI* api, const ShadeState& state, bool entering,
                       Vec3f texturePoint, Vec3f normal, Vec3f rayDir, Vec3f geometricNormal,
                       Vec3f position, const Mat4f& objectToWorld, float iorIncident,
                       float iorTransmitted, MaterialColors& out) {
    const Vec3f& I = rayDir;
    const Vec3f& P = position;
    const Vec3f& Ng = geometricNormal;

    // Presets, before any early return.
    presetMaterialColors(out);
    if (outsideDecal(m, state)) {
        passStraightThrough(api->traceTransmission(P, I, 1.0f), out);
        return;
    }
    const Cutout cut = cutoutOf(m, api, state, P, I, texturePoint);
    if (cut.opacity == 0.0f) {
        passStraightThrough(cut.passThrough, out);
        return;
    }

    Frame shadingFrame;
    Frame normal0Frame;
    colourFrames(m, api, state, P, normal, I, objectToWorld, texturePoint, shadingFrame,
                 normal0Frame);
    const Vec3f localIncident = toFrameLocal(shadingFrame, I);
    const WardLobes lobes = wardLobes(m, api, state, -localIncident.z, texturePoint);
    const Vec3f lightNormal = m.u_normal1AsShadingNormal ? shadingFrame[2] : normal0Frame[2];
    const Refraction refraction =
        refractionOf(m, entering, I, lightNormal, iorIncident, iorTransmitted);
    const bool specularActive = largest(lobes.specular) > 1e-5f;

    addDirectLight(api, state, P, lightNormal, shadingFrame, localIncident, lobes, specularActive,
                   out);
    Vec3f translucencyColor{0.0f, 0.0f, 0.0f};
    Vec3f tw;
    if (!entering) {
        translucencyColor =
            addTranslucency(m, api, state, P, lightNormal, -localIncident.z, texturePoint, tw, out);
    } else {
        addReflection(m, api, P, I, Ng, shadingFrame[2], lobes.specular, specularActive, out);
        tw = lobes.transmission;
    }
    out.directDiffuseWeight =
        Vec3f{lobes.diffuse.x + translucencyColor.x, lobes.diffuse.y + translucencyColor.y,
              lobes.diffuse.z + translucencyColor.z};
    addRefraction(m, api, state, P, I, Ng, lightNormal, refraction, tw, out);
    addIndirectDiffuse(api, P, lightNormal, lobes.diffuse, translucencyColor, out);
    setSelfIllumination(m, api, state, out);
    if (m.u_cutoutMapEnable) blendCutout(cut, out);
}

// The shading methods run once the class's clipping-plane test has passed the hit
// (OXA_WARD_MATERIAL_DEFINITIONS).
template <class M>
void shade(const M& m, IShaderAPI* api, ShadeState& state) {
    MaterialColors c;
    f_calculateColors(m, api, state, state.entering, state.texturePoint, state.normal, state.rayDir,
                      state.geometricNormal, state.position, state.objectToWorld, state.iorIncident,
                      state.iorTransmitted, c);
    writeMaterialShadeResult(c, m.u_commonTintEnable, m.u_commonTintColor, state);
}

template <class M>
void transmission(const M& m, IShaderAPI* api, ShadeState& state) {
    if (outsideDecal(m, state)) {
        state.transmissionResult = Vec3f{1.0f, 1.0f, 1.0f};
        return;
    }
    float x = 0.0f;
    if (m.u_cutoutMapEnable) {
        const float c = cutoutOpacity(m, api, state, state.texturePoint);
        x = c == 1.0f ? 0.0f : 1.0f - c;
    }
    if (m.u_transparency) {
        // With transparency the cut-out has no effect here.
        Vec3f lobeDiffuse;
        Vec3f lobeSpecular;
        Vec3f lobeTransmission;
        Vec3f transmissionTint;
        f_computeWardLobeColors(m, api, state, state.entering, true,
                                -dot(state.normal, state.rayDir), lobeDiffuse, lobeSpecular,
                                lobeTransmission, transmissionTint, state.texturePoint);
        state.transmissionResult = lobeTransmission;
    } else {
        state.transmissionResult = Vec3f{x, x, x};
    }
}

}  // namespace ward
}  // namespace oxa
