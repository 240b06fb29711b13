// PhongReflective: a lit basic material, diffuse and Blinn-Phong light plus a sharp traced
// reflection, each tinted by its own colour.
#include "basic/PhongReflective.h"

namespace oxa {

void PhongReflective::shade(IShaderAPI* api, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    const Vec3f& N = state.normal;
    const Vec3f& I = state.rayDir;

    // No cosine, no ramp and no skipping of dark samples: the host's weight is the whole
    // geometric factor.
    Vec3f D{0.0f, 0.0f, 0.0f};
    Vec3f S{0.0f, 0.0f, 0.0f};
    for (const LightSample* s = api->getLightSamples(0, state.position, N); s != nullptr;
         s = s->next) {
        const float h = basic::blinnHighlight(s->direction, I, N, shininess);
        S.x = S.x + h * s->radiance.x;
        S.y = S.y + h * s->radiance.y;
        S.z = S.z + h * s->radiance.z;
        D.x = D.x + s->radiance.x * s->weight;
        D.y = D.y + s->radiance.y * s->weight;
        D.z = D.z + s->radiance.z * s->weight;
    }

    // Traced on every call, even when "reflection" is black.
    const Vec3f R = basic::mirrorDirection(I, N);
    const Vec4f T = api->traceReflection(state.position, R, 1.0f);

    // The alpha stays as the host preset it.
    state.shadeResult.x = T.x * reflection.x + (D.x * diffuse.x + S.x * specular.x);
    state.shadeResult.y = T.y * reflection.y + (D.y * diffuse.y + S.y * specular.y);
    state.shadeResult.z = T.z * reflection.z + (D.z * diffuse.z + S.z * specular.z);
}

// Only the clipping test: the filter stays as the host preset it.
void PhongReflective::transmission(IShaderAPI*, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
}

}  // namespace oxa

OXA_EXPORT_SHADER(PhongReflective)
