// VertexColorEffect: the unlit basic material coloured and made transparent by the interpolated
// vertex colour.
#include "basic/VertexColorEffect.h"

#include <cmath>

namespace oxa {

namespace {

// The vertex alpha's clamp is the complement of the colour's: a value that is not a number is
// not below 0 and loses against 1, so it counts as opaque.
float clampVertexAlpha(float a) { return !(a < 0.0f) ? std::fmin(1.0f, a) : 0.0f; }

float vertexAlphaOf(const ShadeState& state) {
    return clampVertexAlpha(basic::vertexColorOf(state).w);
}

}  // namespace

bool VertexColorEffect::outsideUvClip(const ShadeState& state) const {
    return use_uv_clip && !basic::insideUvClip(basic::uvOf(state), uv_clip_transform);
}

basic::DiffuseMapRead VertexColorEffect::mapRead(const ShadeState& state) const {
    return basic::DiffuseMapRead(diffuse_map, diffuse_map_transform, basic::uvOf(state));
}

float VertexColorEffect::mapAlphaOf(basic::DiffuseMapRead& map) const {
    return use_diffuse_map && use_diffuse_map_alpha ? map.texel().w : 1.0f;
}

void VertexColorEffect::shade(IShaderAPI* api, ShadeState& state) const {
    OXA_CLIPPING_TEST(state);
    if (outsideUvClip(state) || basic::culled(cull_mode, state.entering)) {
        state.discarded = true;
        return;
    }
    const Vec4f vc = basic::vertexColorOf(state);
    Vec3f col{basic::clampPositiveToUnit(vc.x), basic::clampPositiveToUnit(vc.y),
              basic::clampPositiveToUnit(vc.z)};
    basic::DiffuseMapRead map = mapRead(state);
    if (use_diffuse_map) {
        const Vec4f& m = map.texel();
        col = basic::applyDiffuseMap(col, basic::rgbOf(m), m.w, use_decal_mode);
    }
    const float alpha = (vertexAlphaOf(state) * opacity) * mapAlphaOf(map);
    const Vec3f behind = basic::traceBehind(api, state, alpha);
    basic::writeOverBehind(state, alpha, behind, col);
}

void VertexColorEffect::transmission(IShaderAPI*, ShadeState& state) const {
    OXA_CLIPPING_TEST(state);
    // Light passes unfiltered where the texture-space clip removes the surface.
    if (outsideUvClip(state)) {
        state.transmissionResult = Vec3f{1.0f, 1.0f, 1.0f};
        return;
    }
    basic::DiffuseMapRead map = mapRead(state);
    if (use_diffuse_map) map.texel();  // read as for the colour, even when its alpha is unused
    const float alpha = (opacity * vertexAlphaOf(state)) * mapAlphaOf(map);
    state.transmissionResult = basic::filterThrough(alpha);  // grey: no tint from the colour
}

}  // namespace oxa

OXA_EXPORT_SHADER(VertexColorEffect)
