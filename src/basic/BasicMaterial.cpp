// BasicMaterial: the general-purpose simple surface (diffuse colour, map, Blinn-Phong highlights,
// ambient and indirect light, environment map, culling and opacity).
#include "basic/BasicMaterial.h"

#include "library/clamps.h"

namespace oxa {

namespace {

float channel(const Vec3f& v, int k) { return k == 0 ? v.x : k == 1 ? v.y : v.z; }

}  // namespace

Vec3f BasicMaterial::diffuseColour(const ShadeState& state, basic::DiffuseMapRead& map) const {
    Vec3f D = diffuse;
    if (use_extra_color_and_alpha) {
        D = Vec3f{extra_color_and_alpha.x, extra_color_and_alpha.y, extra_color_and_alpha.z};
    } else if (use_diffuse_vertex_color) {
        D = basic::rgbOf(basic::vertexColorOf(state));
    }
    if (use_diffuse_map) {
        // The texel is tinted before it goes over the colour.
        const Vec4f& t = map.texel();
        const Vec3f m{t.x * diffuse_map_tint.x, t.y * diffuse_map_tint.y, t.z * diffuse_map_tint.z};
        D = basic::applyDiffuseMap(D, m, t.w, use_decal_mode);
    }
    return D;
}

float BasicMaterial::opacityOf(const ShadeState& state, basic::DiffuseMapRead& map) const {
    // The vertex alpha replaces the opacity even when the colour comes from the extra colour.
    const float base = use_diffuse_vertex_color ? basic::vertexColorOf(state).w : opacity;
    const float extraAlpha = use_extra_color_and_alpha ? extra_color_and_alpha.w : 1.0f;
    return (base * basic::mapAlphaOf(*this, map)) * extraAlpha;
}

BasicMaterial::Lobe BasicMaterial::chooseLobe(IShaderAPI* api, ShadeState& state,
                                              basic::DiffuseMapRead& map) const {
    if (basic::outsideUvClip(*this, state)) {
        state.discarded = true;
        return Lobe::Dropped;
    }
    const float r = api->getRandom1();
    const float p = 1.0f - clampUnitNanToZero(opacityOf(state, map));
    if (p > r) {
        state.discarded = true;
        return Lobe::Dropped;
    }
    const float b = clampUnitNanToZero(reflection_blend);
    if (p + b * (1.0f - p) > r) return Lobe::Mirror;
    return Lobe::Diffuse;
}

void BasicMaterial::shade(IShaderAPI* api, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    if (basic::cutAwayInShade(*this, state)) return;
    const Vec3f& P = state.position;
    const Vec3f N = state.normal;  // the light query gets a copy
    const Vec3f I = state.rayDir;

    // Direct light. The ramp weights the diffuse term only; the highlight takes the radiance
    // alone.
    Vec3f diffSum{0.0f, 0.0f, 0.0f};
    Vec3f specSum{0.0f, 0.0f, 0.0f};
    for (const LightSample* s = api->getLightSamples(0, P, N); s != nullptr; s = s->next) {
        if (basic::isBlack(s->radiance)) continue;
        const float w = s->weight * terminatorRamp(dot(N, s->direction));
        const float spec = basic::blinnHighlight(s->direction, I, N, shininess);
        diffSum.x = diffSum.x + s->radiance.x * w;
        diffSum.y = diffSum.y + s->radiance.y * w;
        diffSum.z = diffSum.z + s->radiance.z * w;
        specSum.x = specSum.x + spec * s->radiance.x;
        specSum.y = specSum.y + spec * s->radiance.y;
        specSum.z = specSum.z + spec * s->radiance.z;
    }

    basic::DiffuseMapRead map = basic::diffuseMapOf(*this, state);
    const Vec3f D = diffuseColour(state, map);

    // Indirect and ambient light; the host is asked only for what can contribute, in this order.
    Vec3f ind{0.0f, 0.0f, 0.0f};
    if (!basic::isBlack(D)) ind = api->getIndirectDiffuse(P, N, 1.0f);
    Vec3f occ{1.0f, 1.0f, 1.0f};
    if (!basic::isBlack(ind) || !basic::isBlack(ambient)) occ = api->getOcclusion(P, N, 1.0f);
    const Vec3f amb = api->getAmbientLight(P, N);

    const float alpha = opacityOf(state, map);
    const Vec3f T = basic::traceBehind(api, state, alpha);

    Vec3f E{0.0f, 0.0f, 0.0f};
    if (!basic::isBlack(specular) && use_environment_map) {
        E = basic::rgbOf(lookupSampler(environment_map, basic::mirrorDirection(I, N)));
    }

    // Per channel; the grouping of every sum is part of the result.
    const float b = reflection_blend;
    float out[3];
    for (int k = 0; k < 3; ++k) {
        const float occK = channel(occ, k);
        const float diff = channel(diffSum, k) + channel(ind, k) * occK;
        const float col = (channel(ambient, k) * occK) * channel(amb, k) +
                          (diff * channel(D, k) + channel(emissive, k));
        out[k] =
            ((1.0f - b) * col + b * channel(E, k)) + channel(specular, k) * channel(specSum, k);
    }
    basic::writeOverBehind(state, alpha, T, Vec3f{out[0], out[1], out[2]});
}

void BasicMaterial::sample(IShaderAPI* api, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    basic::DiffuseMapRead map = basic::diffuseMapOf(*this, state);
    switch (chooseLobe(api, state, map)) {
        case Lobe::Dropped:
            return;
        case Lobe::Mirror:
            if (!state.reflectLobes[SPECULAR]) {
                state.scatterType = SCATTER_INVALID;
                return;
            }
            // The mirror lobe's weight of 1/π is what hosts of this material expect.
            state.scatterDir = basic::mirrorDirection(state.rayDir, state.normal);
            state.scatterBsdf = Vec3f{INV_PI, INV_PI, INV_PI};
            state.scatterCos = 1.0f;
            state.scatterInvPdf = 1.0f;
            state.scatterType = SCATTER_REFLECT_SPECULAR;
            return;
        case Lobe::Diffuse:
            break;
    }
    if (!state.reflectLobes[DIFFUSE]) {
        state.scatterType = SCATTER_INVALID;
        return;
    }
    const Vec3f D = diffuseColour(state, map);
    const basic::DiffuseDirection d = basic::cosineDirection(state.normal, api->getRandom2());
    // The cosine is folded into the inverse density (π, not π / cos θ), so the three factors
    // multiply to D.
    state.scatterDir = d.dir;
    state.scatterCos = 1.0f;
    state.scatterInvPdf = PI;
    state.scatterBsdf = Vec3f{D.x * INV_PI, D.y * INV_PI, D.z * INV_PI};
    state.scatterType = SCATTER_REFLECT_DIFFUSE;
}

void BasicMaterial::transfer(IShaderAPI* api, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    basic::DiffuseMapRead map = basic::diffuseMapOf(*this, state);
    switch (chooseLobe(api, state, map)) {
        case Lobe::Dropped:
            return;
        case Lobe::Mirror:
            state.scatterBsdf = Vec3f{0.0f, 0.0f, 0.0f};
            state.scatterCos = 0.0f;
            return;
        case Lobe::Diffuse:
            break;
    }
    const Vec3f D = diffuseColour(state, map);
    state.scatterCos = dot(state.normal, state.scatterDir);  // not clamped: may be negative
    state.scatterBsdf = Vec3f{D.x * INV_PI, D.y * INV_PI, D.z * INV_PI};
}

void BasicMaterial::transmission(IShaderAPI*, ShadeState& state) const {
    if (clippedAway(*this, state)) return;
    basic::writeTransmission(
        *this, state, [this, &state](basic::DiffuseMapRead& map) { return opacityOf(state, map); });
}

}  // namespace oxa

OXA_EXPORT_SHADER(BasicMaterial)
