// SolidEffect: the unlit basic material, a constant colour or a map over it, made partly
// transparent by an opacity.
#include "basic/SolidEffect.h"

namespace oxa {

bool SolidEffect::outsideUvClip(const ShadeState& state) const {
    return use_uv_clip && !basic::insideUvClip(basic::uvOf(state), uv_clip_transform);
}

basic::DiffuseMapRead SolidEffect::mapRead(const ShadeState& state) const {
    return basic::DiffuseMapRead(diffuse_map, diffuse_map_transform, basic::uvOf(state));
}

Vec3f SolidEffect::colourOf(basic::DiffuseMapRead& map) const {
    if (!use_diffuse_map) return diffuse;
    const Vec4f& m = map.texel();
    return basic::applyDiffuseMap(diffuse, basic::rgbOf(m), m.w, use_decal_mode);
}

// Not clamped: an opacity above 1 brightens, one below 0 lets more than everything through.
float SolidEffect::opacityOf(basic::DiffuseMapRead& map) const {
    const float a = use_diffuse_map && use_diffuse_map_alpha ? map.texel().w : 1.0f;
    return a * opacity;
}

bool SolidEffect::passesThrough(IShaderAPI* api, basic::DiffuseMapRead& map) const {
    const float r = api->getRandom1();  // drawn whatever the opacity
    const float alpha = opacityOf(map);
    // An opacity that is not a number gives a p that is not a number, and the hit is kept.
    float p;
    if (alpha <= 0.0f) {
        p = 1.0f;
    } else if (alpha > 1.0f) {
        p = 0.0f;
    } else {
        p = 1.0f - alpha;
    }
    return p > r;
}

void SolidEffect::shade(IShaderAPI* api, ShadeState& state) const {
    OXA_CLIPPING_TEST(state);
    if (outsideUvClip(state) || basic::culled(cull_mode, state.entering)) {
        state.discarded = true;
        return;
    }
    basic::DiffuseMapRead map = mapRead(state);
    const Vec3f col = colourOf(map);
    const float alpha = opacityOf(map);
    const Vec3f behind = basic::traceBehind(api, state, alpha);
    basic::writeOverBehind(state, alpha, behind, col);
}

void SolidEffect::transmission(IShaderAPI*, ShadeState& state) const {
    OXA_CLIPPING_TEST(state);
    // Light passes unfiltered where the texture-space clip removes the surface.
    if (outsideUvClip(state)) {
        state.transmissionResult = Vec3f{1.0f, 1.0f, 1.0f};
        return;
    }
    basic::DiffuseMapRead map = mapRead(state);
    if (use_diffuse_map) map.texel();  // read as for the colour, even when its alpha is unused
    const float alpha = opacityOf(map);
    state.transmissionResult = basic::filterThrough(alpha);  // grey: no tint from the colour
}

void SolidEffect::sample(IShaderAPI* api, ShadeState& state) const {
    OXA_CLIPPING_TEST(state);
    if (outsideUvClip(state)) {
        state.discarded = true;
        return;
    }
    basic::DiffuseMapRead map = mapRead(state);
    if (passesThrough(api, map)) {
        state.discarded = true;
        return;
    }
    if (!state.reflectLobes[DIFFUSE]) {
        state.scatterType = SCATTER_INVALID;
        return;
    }
    const Vec3f col = colourOf(map);
    // A Lambertian reflector: the density is cos θ / π, so the inverse density carries the
    // cosine. The host's second number stays below 1, which keeps the cosine above 0.
    const basic::DiffuseDirection d = basic::cosineDirection(state.normal, api->getRandom2());
    state.scatterDir = d.dir;
    state.scatterCos = d.cosTheta;
    state.scatterInvPdf = PI / d.cosTheta;
    state.scatterBsdf = Vec3f{col.x * INV_PI, col.y * INV_PI, col.z * INV_PI};
    state.scatterType = SCATTER_REFLECT_DIFFUSE;
}

void SolidEffect::transfer(IShaderAPI* api, ShadeState& state) const {
    OXA_CLIPPING_TEST(state);
    if (outsideUvClip(state)) {
        state.discarded = true;
        return;
    }
    basic::DiffuseMapRead map = mapRead(state);
    if (passesThrough(api, map)) {
        state.discarded = true;
        return;
    }
    const Vec3f col = colourOf(map);
    state.scatterCos = dot(state.normal, state.scatterDir);  // not clamped: may be negative
    state.scatterBsdf = Vec3f{col.x * INV_PI, col.y * INV_PI, col.z * INV_PI};
}

}  // namespace oxa

OXA_EXPORT_SHADER(SolidEffect)
