// VertexColorEffect: the unlit basic material coloured and made transparent by the interpolated
// vertex colour.
#include "basic/VertexColorEffect.h"

#include <cmath>

#include "library/clamps.h"

namespace oxa {

namespace {

// The vertex alpha's clamp is the complement of the colour's: a value that is not a number
// counts as opaque.
float vertexAlphaOf(const ShadeState& state) {
    const float a = basic::vertexColorOf(state).w;
    return clampUnitNanToOne(a);
}

}  // namespace

void VertexColorEffect::shade(IShaderAPI* api, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    if (basic::cutAwayInShade(*this, state)) return;
    const Vec4f vc = basic::vertexColorOf(state);
    const Vec3f clamped{clampUnitNanToZero(vc.x), clampUnitNanToZero(vc.y),
                        clampUnitNanToZero(vc.z)};
    basic::DiffuseMapRead map = basic::diffuseMapOf(*this, state);
    const Vec3f col = basic::mapOver(*this, map, clamped);
    const float alpha = (vertexAlphaOf(state) * opacity) * basic::mapAlphaOf(*this, map);
    const Vec3f behind = basic::traceBehind(api, state, alpha);
    basic::writeOverBehind(state, alpha, behind, col);
}

void VertexColorEffect::transmission(IShaderAPI*, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    basic::writeTransmission(*this, state, [this, &state](basic::DiffuseMapRead& map) {
        return (opacity * vertexAlphaOf(state)) * basic::mapAlphaOf(*this, map);
    });
}

}  // namespace oxa

OXA_EXPORT_SHADER(VertexColorEffect)
