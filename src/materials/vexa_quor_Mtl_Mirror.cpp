// vexa_quor_Mtl_Mirror: the sharp mirror of the physically based set, a tint times a Fresnel
// factor close to 1 over one traced reflection ray.
#include "materials/vexa_quor_Mtl_Mirror.h"

#include <algorithm>
#include <cmath>

#include "runtime/runtime.h"

namespace oxa {

void vexa_quor_Mtl_Mirror::shade(IShaderAPI* api, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    const Vec3f& I = state.rayDir;
    const Vec3f& N = state.normal;

    // Schlick-style factor from 0.92 at normal incidence to 1 at grazing incidence.
    const float c = std::min(std::max(-dot(I, N), 0.0f), 1.0f);
    const float F = 0.92f + (1.0f - 0.92f) * powf(1.0f - c, 5.0f);

    const Vec3f R = reflectionBend(I, N, state.geometricNormal);
    const Vec3f w{F * u_tintColor.x, F * u_tintColor.y, F * u_tintColor.z};
    // Traced on every call, also with a zero weight: the host may count on the ray.
    const Vec4f Tr = api->traceReflection(state.position, R, std::max(w.x, std::max(w.y, w.z)));

    Vec3f rgb{w.x * Tr.x, w.y * Tr.y, w.z * Tr.z};
    if (u_commonTintEnable) {
        rgb = Vec3f{rgb.x * u_commonTintColor.x, rgb.y * u_commonTintColor.y,
                    rgb.z * u_commonTintColor.z};
    }
    state.shadeResult = Vec4f{rgb.x, rgb.y, rgb.z, 1.0f};
}

void vexa_quor_Mtl_Mirror::transmission(IShaderAPI* /*api*/, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
}

void vexa_quor_Mtl_Mirror::transfer(IShaderAPI* /*api*/, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
}

void vexa_quor_Mtl_Mirror::sample(IShaderAPI* /*api*/, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    if (!state.reflectLobes[SPECULAR]) {
        state.scatterType = SCATTER_INVALID;
        return;
    }
    const Vec3f& I = state.rayDir;
    const Vec3f& N = state.normal;
    const float c = -dot(I, N);
    if (c == 0.0f) {
        // Exactly grazing: the weight tint / c has no value.
        state.scatterType = SCATTER_INVALID;
        return;
    }
    state.scatterCos = c;
    // Neither bent towards the geometric normal nor normalised, unlike the ray shade traces.
    const float twoC = 2.0f * c;
    state.scatterDir = Vec3f{I.x + twoC * N.x, I.y + twoC * N.y, I.z + twoC * N.z};
    // No Fresnel factor here: bsdf * cos * invPdf is the tint.
    const float r = 1.0f / c;
    state.scatterBsdf = Vec3f{u_tintColor.x * r, u_tintColor.y * r, u_tintColor.z * r};
    state.scatterInvPdf = 1.0f;
    state.scatterType = SCATTER_REFLECT_SPECULAR;
}

}  // namespace oxa

OXA_EXPORT_SHADER(vexa_quor_Mtl_Mirror)
