// The scattering of the Ward pipeline: transfer (the BSDF for a given light direction) and sample
// (a direction drawn from the mixture of the diffuse and the Ward lobe, or a refraction).
#pragma once

#include <cmath>

#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "library/frame_routines.h"
#include "library/material_colors.h"
#include "library/ward_brdf.h"
#include "runtime/constants.h"
#include "runtime/runtime.h"
#include "runtime/types.h"
#include "ward/ward_frame.h"
#include "ward/ward_hooks.h"
#include "ward/ward_lobes.h"

namespace oxa {
namespace ward {

// The shading methods run once the class's clipping-plane test has passed the hit
// (OXA_WARD_MATERIAL_DEFINITIONS).
template <class M>
void transfer(const M& m, IShaderAPI* api, ShadeState& state) {
    if (outsideDecal(m, state)) {
        state.discarded = true;
        return;
    }
    Frame shadingFrame;
    Frame normal0Frame;
    requestFrames(m, api, state, shadingFrame, normal0Frame);
    const Vec3f localIncident = toFrameLocal(shadingFrame, state.rayDir);
    const Vec3f localLight = toFrameLocal(shadingFrame, state.scatterDir);
    const Vec3f zero{0.0f, 0.0f, 0.0f};
    // Below the surface (a light z that is not a number too) or against the viewer (an incident
    // z that is not a number goes on, as in sample).
    if (!(localLight.z > 0.0f) || localIncident.z >= 0.0f) {
        state.scatterCos = 0.0f;
        state.scatterBsdf = zero;
        return;
    }
    auto [ax, ay, lobeDiffuse, lobeSpecular, lobeTransmission, transmissionTint] =
        wardLobes(m, api, state, -localIncident.z, state.texturePoint);
    const float cosine = m.u_cosineUsesBump ? localLight.z : dot(state.normal, state.scatterDir);
    if (!(cosine > 0.0f)) {
        state.scatterCos = 0.0f;
        state.scatterBsdf = zero;
        return;
    }
    state.scatterCos = cosine;
    // No transmitted term: transparency enters only through the lit-side diffuse (1 - T).
    state.scatterBsdf =
        f_ward(api, state, localIncident, localLight, lobeDiffuse, lobeSpecular, ax, ay);
}

template <class M>
void sample(const M& m, IShaderAPI* api, ShadeState& state) {
    // 2. No pass-through is produced here.
    if (outsideDecal(m, state)) {
        state.discarded = true;
        return;
    }

    // 3. Frames; the bumped-normal correction is not applied here.
    Frame shadingFrame;
    Frame normal0Frame;
    requestFrames(m, api, state, shadingFrame, normal0Frame);
    const Vec3f localIncident = toFrameLocal(shadingFrame, state.rayDir);
    // Not on the front of the frame; a z that is not a number goes on.
    if (localIncident.z >= 0.0f) {
        state.scatterType = SCATTER_INVALID;
        return;
    }

    // 4. Widths and lobe colours at the incident cosine.
    auto [ax, ay, lobeDiffuse, lobeSpecular, lobeTransmission, transmissionTint] =
        wardLobes(m, api, state, -localIncident.z, state.texturePoint);

    // 5, 6. A transparent surface chooses between refraction and the opaque lobes.
    bool refract = false;
    float n1 = 1.0f;
    float n2 = 1.0f;
    Vec3f bsdf{1.0f, 1.0f, 1.0f};
    if (m.u_transparency) {
        n1 = state.entering ? state.iorIncident : m.u_ior;
        n2 = state.entering ? m.u_ior : state.iorTransmitted;
        state.iorTransmitted = n2;
        const bool reflect = state.reflectLobes[SPECULAR];
        const bool transmit = state.transmitLobes[SPECULAR];
        if (reflect && transmit) {
            state.scatterBsdf = bsdf;
            const float r = api->getRandom1();
            const float F = reflectivityCurve(m, api, state, -localIncident.z);
            refract = r > F;
        } else if (transmit) {
            const float F = reflectivityCurve(m, api, state, -localIncident.z);
            bsdf = Vec3f{1.0f - F, 1.0f - F, 1.0f - F};
            refract = true;
        }
    }

    if (refract) {
        // 7. Refraction about the unbumped normal.
        const Vec3f N = state.normal;
        const Vec3f I = state.rayDir;
        const float eta = n1 / n2;
        const float c1 = fabsf(dot(I, N));
        const float k = (eta * eta) * (c1 * c1 - 1.0f) + 1.0f;
        Vec3f D{0.0f, 0.0f, 0.0f};
        // A k that is not a number (an index of 0 met head-on) is total internal reflection, as
        // at every other angle of that setting.
        if (k > 1e-6f) {
            const float b = eta * c1 - sqrtf(k);
            D = Vec3f{eta * I.x + b * N.x, eta * I.y + b * N.y, eta * I.z + b * N.z};
        }
        state.scatterDir = D;
        state.scatterType = SCATTER_TRANSMIT_SPECULAR;
        if (D.x == 0.0f && D.y == 0.0f && D.z == 0.0f) {
            // Total internal reflection: the mirror direction, weighted by the diffuse lobe.
            const float kr = 2.0f * dot(N, I);
            state.scatterDir = Vec3f{I.x - kr * N.x, I.y - kr * N.y, I.z - kr * N.z};
            state.scatterCos = dot(N, state.scatterDir);
            bsdf = Vec3f{bsdf.x * lobeDiffuse.x, bsdf.y * lobeDiffuse.y, bsdf.z * lobeDiffuse.z};
            state.scatterType = SCATTER_REFLECT_SPECULAR;
        } else {
            bsdf = Vec3f{bsdf.x * lobeTransmission.x, bsdf.y * lobeTransmission.y,
                         bsdf.z * lobeTransmission.z};
            state.scatterCos = -dot(N, state.scatterDir);
        }
        state.scatterInvPdf = 1.0f;
        // T and the tint once more, on top of lobeTransmission (the maps are read again).
        float tl;
        float T;
        transparencyValues(m, api, state, tl, T);
        const Vec3f tint = transmissionTintOf(m, T);
        const float k2 = state.entering ? T : (1.0f - tl) * T;
        state.scatterBsdf =
            Vec3f{bsdf.x * (tint.x * k2), bsdf.y * (tint.y * k2), bsdf.z * (tint.z * k2)};
        return;
    }

    // 8. Reflection by the opaque lobes.
    Vec3f L{0.0f, 0.0f, 0.0f};
    float pdf = -1.0f;
    if (!state.reflectLobes[DIFFUSE] && !state.reflectLobes[GLOSSY]) {
        // 8.1. The Ward lobe alone, reported as specular.
        const Vec2f u = api->getRandom2();
        f_ward_sample_glossy_lobe(api, state, localIncident, lobeDiffuse, lobeSpecular, ax, ay, u,
                                  state.scatterBsdf, L, pdf);
        if (!(pdf > 0.0f) || L.z < 0.0f) {
            state.scatterType = SCATTER_INVALID;
            return;
        }
        state.scatterDir = fromFrameLocal(shadingFrame, L);
        state.scatterCos = m.u_cosineUsesBump ? L.z : dot(state.normal, state.scatterDir);
        state.scatterInvPdf = 1.0f / pdf;
        state.scatterType = SCATTER_REFLECT_SPECULAR;
        const Vec3f& v = state.scatterBsdf;
        state.scatterBsdf = Vec3f{v.x - lobeDiffuse.x * INV_PI, v.y - lobeDiffuse.y * INV_PI,
                                  v.z - lobeDiffuse.z * INV_PI};
        return;
    }

    // 8.2 to 8.4. Mixture of a cosine-distributed diffuse direction and the Ward lobe; both
    // branches give the whole BSDF and the Ward density.
    float Pd;
    if (largest(lobeDiffuse) == 0.0f) {
        Pd = 0.0f;
    } else {
        Pd = largest(lobeSpecular) == 0.0f ? 1.0f : 0.5f;
    }
    const float r = api->getRandom1();
    if (r <= Pd) {
        const Vec2f u = api->getRandom2();
        L = concentricDiskDirection(u);
        Vec3f value;
        if (diffuseBranchValue(localIncident, L, lobeDiffuse, lobeSpecular, ax, ay, value, pdf)) {
            state.scatterBsdf = value;
        } else {
            state.scatterBsdf = Vec3f{0.0f, 0.0f, 0.0f};
            pdf = -1.0f;
        }
    } else {
        const Vec2f u = api->getRandom2();
        f_ward_sample_glossy_lobe(api, state, localIncident, lobeDiffuse, lobeSpecular, ax, ay, u,
                                  state.scatterBsdf, L, pdf);
    }

    // 8.5. Both branches: the mixture density of L. Only a branch that failed (pdf -1, or not
    // a number) is invalid here; a Ward density that underflows to 0 leaves a diffuse draw to
    // the mixture density below, so a narrow lobe does not throw the diffuse energy away.
    if (L.z < 0.0f || !(pdf >= 0.0f)) {
        state.scatterType = SCATTER_INVALID;
        return;
    }
    state.scatterDir = fromFrameLocal(shadingFrame, L);
    state.scatterCos = m.u_cosineUsesBump ? L.z : dot(state.normal, state.scatterDir);
    if (state.scatterCos < 0.0f) {
        state.scatterType = SCATTER_INVALID;
        return;
    }
    const float q = (Pd * L.z) * INV_PI + (1.0f - Pd) * pdf;
    if (!(q > 0.0f)) {
        state.scatterType = SCATTER_INVALID;
        return;
    }
    state.scatterInvPdf = 1.0f / q;
    state.scatterType = SCATTER_REFLECT_GLOSSY;
}

}  // namespace ward
}  // namespace oxa
