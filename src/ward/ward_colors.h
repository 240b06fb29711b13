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

template <class M>
void f_calculateColors(const M& m, IShaderAPI* api, const ShadeState& state, bool entering,
                       Vec3f texturePoint, Vec3f normal, Vec3f rayDir, Vec3f geometricNormal,
                       Vec3f position, const Mat4f& objectToWorld, float iorIncident,
                       float iorTransmitted, MaterialColors& out) {
    const Vec3f& I = rayDir;
    const Vec3f& P = position;
    const Vec3f& Ng = geometricNormal;

    // 1. Presets, before any early return.
    presetMaterialColors(out);

    // 2. Decal: outside the square only the straight pass-through is seen.
    if (outsideDecal(m, state)) {
        out.transmissionColor = api->traceTransmission(P, I, 1.0f);
        out.transmissionColor.w = 1.0f;
        out.transmissionWeight = Vec3f{1.0f, 1.0f, 1.0f};
        return;
    }

    // 3. Cut-out (the cut-out hook); the part seen through goes to traceTransmission.
    float c = 1.0f;
    Vec4f passThroughColor{0.0f, 0.0f, 0.0f, 0.0f};
    if (m.u_cutoutMapEnable) {
        c = cutoutOpacity(m, api, state, texturePoint);
        if (!(c == 1.0f)) {
            passThroughColor = api->traceTransmission(P, I, 1.0f - c);
            if (c == 0.0f) {
                out.transmissionColor = passThroughColor;
                out.transmissionColor.w = 1.0f;
                out.transmissionWeight = Vec3f{1.0f, 1.0f, 1.0f};
                return;
            }
        }
    }

    // 4. Frames.
    Frame shadingFrame;
    Frame normal0Frame;
    shadingFrame.count = 3;
    normal0Frame.count = 3;
    f_computeShadingFrame(m, api, state, P, normal, upperLeft3x3(objectToWorld), shadingFrame,
                          normal0Frame, texturePoint);

    // 5. Bumped-normal correction of shadingFrame only.
    shadingFrame[2] = correctedBumpNormal(I, normal, shadingFrame[2]);
    f_basisOrthonormalize(api, state, shadingFrame);

    // 6 to 8.
    const Vec3f localIncident = toFrameLocal(shadingFrame, I);
    auto [ax, ay, lobeDiffuse, lobeSpecular, lobeTransmission, transmissionTint] =
        wardLobes(m, api, state, -localIncident.z, texturePoint);

    // 9 to 12.
    const Vec3f lightNormal = m.u_normal1AsShadingNormal ? shadingFrame[2] : normal0Frame[2];
    float eta = 1.0f;
    if (m.u_transparency) eta = entering ? iorIncident / m.u_ior : m.u_ior / iorTransmitted;
    bool totalInternalReflection = false;
    if (!entering && m.u_transparency) {
        const float c1 = fabsf(dot(I, lightNormal));
        const float k = (eta * eta) * (c1 * c1 - 1.0f) + 1.0f;
        // A k that is not a number (an index of 0 met head-on) is total internal reflection, as
        // at every other angle of that setting.
        totalInternalReflection = !(k > 1e-6f);
    }
    const bool specularActive = largest(lobeSpecular) > 1e-5f;

    // 13. Light loop. The ramp weighs every term; the diffuse term is not divided by pi.
    for (const LightSample* s = api->getLightSamples(0, P, lightNormal); s != nullptr;
         s = s->next) {
        const Vec3f& L = s->radiance;
        if (L.x == 0.0f && L.y == 0.0f && L.z == 0.0f) continue;
        const float f = terminatorRamp(dot(lightNormal, s->direction)) * s->weight;
        if (s->kind != LIGHT_KIND_DIFFUSE_ONLY) {
            const Vec3f localLight = toFrameLocal(shadingFrame, s->direction);
            if (localIncident.z < 0.0f && localLight.z > 0.0f && specularActive) {
                const Vec3f w = f_ward(api, state, localIncident, localLight,
                                       Vec3f{0.0f, 0.0f, 0.0f}, lobeSpecular, ax, ay);
                out.directSpecular.x = out.directSpecular.x + (w.x * f) * L.x;
                out.directSpecular.y = out.directSpecular.y + (w.y * f) * L.y;
                out.directSpecular.z = out.directSpecular.z + (w.z * f) * L.z;
            }
        }
        out.directDiffuse.x = out.directDiffuse.x + (f * lobeDiffuse.x) * L.x;
        out.directDiffuse.y = out.directDiffuse.y + (f * lobeDiffuse.y) * L.y;
        out.directDiffuse.z = out.directDiffuse.z + (f * lobeDiffuse.z) * L.z;
    }

    Vec3f translucencyColor{0.0f, 0.0f, 0.0f};
    Vec3f tw;
    if (!entering) {
        // 14. Translucency for a ray that leaves the object: no reflection is traced.
        Vec3f d2;
        Vec3f s2;
        Vec3f t2;
        f_computeWardLobeColors(m, api, state, false, false, -localIncident.z, d2, s2, t2,
                                transmissionTint, texturePoint);
        translucencyColor =
            Vec3f{d2.x * transmissionTint.x, d2.y * transmissionTint.y, d2.z * transmissionTint.z};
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
        out.directDiffuseWeight =
            Vec3f{lobeDiffuse.x + translucencyColor.x, lobeDiffuse.y + translucencyColor.y,
                  lobeDiffuse.z + translucencyColor.z};
        out.reflectionWeight = Vec3f{0.0f, 0.0f, 0.0f};
        tw = t2;
    } else {
        // 15. Reflection about the corrected normal, bent off the geometric surface.
        out.directDiffuseWeight =
            Vec3f{lobeDiffuse.x + translucencyColor.x, lobeDiffuse.y + translucencyColor.y,
                  lobeDiffuse.z + translucencyColor.z};
        if (specularActive && !m.u_reflectionHighlightOnly) {
            const Vec3f R = reflectionBend(I, shadingFrame[2], Ng);
            const Vec4f colour =
                api->traceGlossyReflection(P, R, m.u_reflectGlossyValue, largest(lobeSpecular));
            out.reflectionColor.x = lobeSpecular.x * colour.x;
            out.reflectionColor.y = lobeSpecular.y * colour.y;
            out.reflectionColor.z = lobeSpecular.z * colour.z;
        }
        out.reflectionWeight = lobeSpecular;
        tw = lobeTransmission;
    }

    // 16. Refraction (or, at total internal reflection, the mirror direction) through the host.
    if (m.u_transparency && isNonZero(tw)) {
        Vec3f D;
        if (totalInternalReflection) {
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

    // 17. Indirect diffuse light for the lit side, then for the translucent side.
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

    // 18. Self-illumination.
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

    // 19. Cut-out blend with the opacity of step 3; weights and alphas stay.
    if (m.u_cutoutMapEnable) {
        Vec4f* lit[5] = {&out.directDiffuse, &out.directSpecular, &out.indirectDiffuse,
                         &out.reflectionColor, &out.selfIllumination};
        for (Vec4f* o : lit) {
            o->x = o->x * c;
            o->y = o->y * c;
            o->z = o->z * c;
        }
        const float k = 1.0f - c;
        out.transmissionColor.x = k * passThroughColor.x + c * out.transmissionColor.x;
        out.transmissionColor.y = k * passThroughColor.y + c * out.transmissionColor.y;
        out.transmissionColor.z = k * passThroughColor.z + c * out.transmissionColor.z;
    }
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
