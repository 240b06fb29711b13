// SolidEffect: the unlit basic material, a constant colour or a map over it, made partly
// transparent by an opacity.
#include "basic/SolidEffect.h"

namespace oxa {

// Not clamped: an opacity above 1 brightens, one below 0 lets more than everything through.
float SolidEffect::opacityOf(basic::DiffuseMapRead& map) const {
    return basic::mapAlphaOf(*this, map) * opacity;
}

bool SolidEffect::dropped(IShaderAPI* api, ShadeState& state, basic::DiffuseMapRead& map) const {
    if (basic::outsideUvClip(*this, state)) {
        state.discarded = true;
        return true;
    }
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
    if (p > r) {
        state.discarded = true;
        return true;
    }
    return false;
}

void SolidEffect::shade(IShaderAPI* api, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    if (basic::cutAwayInShade(*this, state)) return;
    basic::DiffuseMapRead map = basic::diffuseMapOf(*this, state);
    const Vec3f col = basic::mapOver(*this, map, diffuse);
    const float alpha = opacityOf(map);
    const Vec3f behind = basic::traceBehind(api, state, alpha);
    basic::writeOverBehind(state, alpha, behind, col);
}

void SolidEffect::transmission(IShaderAPI*, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    basic::writeTransmission(*this, state,
                             [this](basic::DiffuseMapRead& map) { return opacityOf(map); });
}

void SolidEffect::sample(IShaderAPI* api, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    basic::DiffuseMapRead map = basic::diffuseMapOf(*this, state);
    if (dropped(api, state, map)) return;
    if (!state.reflectLobes[DIFFUSE]) {
        state.scatterType = SCATTER_INVALID;
        return;
    }
    const Vec3f col = basic::mapOver(*this, map, diffuse);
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
    if (clippedAway(*this, state)) return;
    basic::DiffuseMapRead map = basic::diffuseMapOf(*this, state);
    if (dropped(api, state, map)) return;
    const Vec3f col = basic::mapOver(*this, map, diffuse);
    state.scatterCos = dot(state.normal, state.scatterDir);  // not clamped: may be negative
    state.scatterBsdf = Vec3f{col.x * INV_PI, col.y * INV_PI, col.z * INV_PI};
}

}  // namespace oxa

OXA_EXPORT_SHADER(SolidEffect)
