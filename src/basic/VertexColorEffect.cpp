// VertexColorEffect: the unlit basic material coloured and made transparent by the interpolated
// vertex colour.
#include "basic/VertexColorEffect.h"

#include <cmath>

namespace oxa {

namespace {

// The vertex alpha's clamp is the complement of the colour's: a value that is not a number is
// not below 0 and loses against 1, so it counts as opaque.
float vertexAlphaOf(const ShadeState& state) {
    const float a = basic::vertexColorOf(state).w;
    // Comparisons rather than fmin, so a signalling NaN counts as opaque too, whatever the
    // compiler makes of fmin.
    return !(a < 0.0f) ? (a < 1.0f ? a : 1.0f) : 0.0f;
}

}  // namespace

void VertexColorEffect::shade(IShaderAPI* api, ShadeState& state) const {
    OXA_CLIPPING_TEST(state);
    if (basic::cutAwayInShade(*this, state)) return;
    const Vec4f vc = basic::vertexColorOf(state);
    const Vec3f clamped{basic::clampPositiveToUnit(vc.x), basic::clampPositiveToUnit(vc.y),
                        basic::clampPositiveToUnit(vc.z)};
    basic::DiffuseMapRead map = basic::diffuseMapOf(*this, state);
    const Vec3f col = basic::mapOver(*this, map, clamped);
    const float alpha = (vertexAlphaOf(state) * opacity) * basic::mapAlphaOf(*this, map);
    const Vec3f behind = basic::traceBehind(api, state, alpha);
    basic::writeOverBehind(state, alpha, behind, col);
}

void VertexColorEffect::transmission(IShaderAPI*, ShadeState& state) const {
    OXA_CLIPPING_TEST(state);
    basic::writeTransmission(*this, state, [this, &state](basic::DiffuseMapRead& map) {
        return (opacity * vertexAlphaOf(state)) * basic::mapAlphaOf(*this, map);
    });
}

}  // namespace oxa

OXA_EXPORT_SHADER(VertexColorEffect)
