// The material colour outputs: the ten results that the colour routine of every physically
// based material fills (the Ward family, solid glass, glazing, metal, metallic paint), the way
// `shade` turns them into shadeResult, and the two tests the routines apply to a weight.
#pragma once

#include <algorithm>

#include "host/ShadeState.h"
#include "runtime/types.h"

namespace oxa {

// max(x, max(y, z)): the weight a routine hands to a host query.
inline float largest(const Vec3f& v) { return std::max(v.x, std::max(v.y, v.z)); }

// Some component is not equal to 0 (a component that is not a number counts).
inline bool isNonZero(const Vec3f& v) { return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f; }

// The ten outputs, which every colour routine fills through one reference to this record. Only
// the rgb of the Vec4f outputs carries colour; their alpha stays 1 unless a traced RGBA result
// is stored whole. The Vec3f weights are results for the host's tools and are not read by
// `shade`.
struct MaterialColors {
    Vec4f directDiffuse;
    Vec3f directDiffuseWeight;
    Vec4f directSpecular;
    Vec4f indirectDiffuse;
    Vec3f indirectDiffuseWeight;
    Vec4f reflectionColor;
    Vec3f reflectionWeight;
    Vec4f transmissionColor;
    Vec3f transmissionWeight;
    Vec4f selfIllumination;
};

// The presets every colour routine writes on entry, before any test that may return early, so
// that an output a routine leaves alone adds nothing but alpha.
inline void presetMaterialColors(MaterialColors& c) {
    const Vec4f black{0.0f, 0.0f, 0.0f, 1.0f};
    const Vec3f zero{0.0f, 0.0f, 0.0f};
    c.directDiffuse = black;
    c.directDiffuseWeight = zero;
    c.directSpecular = black;
    c.indirectDiffuse = black;
    c.indirectDiffuseWeight = zero;
    c.reflectionColor = black;
    c.reflectionWeight = zero;
    c.transmissionColor = black;
    c.transmissionWeight = zero;
    c.selfIllumination = black;
}

// A hit seen only through (outside a decal, or at a cut-out of opacity 0): the colour traced
// straight on, with alpha 1, at full weight. The other outputs keep their presets.
inline void passStraightThrough(const Vec4f& traced, MaterialColors& out) {
    out.transmissionColor = traced;
    out.transmissionColor.w = 1.0f;
    out.transmissionWeight = Vec3f{1.0f, 1.0f, 1.0f};
}

// The sum `shade` shows: the six colours added component by component in this order (the
// order is part of the result in float arithmetic), the rgb tinted by `tint` when
// `tintEnable` is set. The summed alpha is not used.
inline Vec3f sumMaterialColors(const MaterialColors& c, bool tintEnable, const Vec4f& tint) {
    Vec3f s;
    s.x =
        ((((c.directSpecular.x + c.directDiffuse.x) + c.indirectDiffuse.x) + c.reflectionColor.x) +
         c.transmissionColor.x) +
        c.selfIllumination.x;
    s.y =
        ((((c.directSpecular.y + c.directDiffuse.y) + c.indirectDiffuse.y) + c.reflectionColor.y) +
         c.transmissionColor.y) +
        c.selfIllumination.y;
    s.z =
        ((((c.directSpecular.z + c.directDiffuse.z) + c.indirectDiffuse.z) + c.reflectionColor.z) +
         c.transmissionColor.z) +
        c.selfIllumination.z;
    if (tintEnable) {
        s.x = s.x * tint.x;
        s.y = s.y * tint.y;
        s.z = s.z * tint.z;
    }
    return s;
}

// Writes the sum into shadeResult with alpha 1.
inline void writeMaterialShadeResult(const MaterialColors& c, bool tintEnable, const Vec4f& tint,
                                     ShadeState& state) {
    const Vec3f s = sumMaterialColors(c, tintEnable, tint);
    state.shadeResult = Vec4f{s.x, s.y, s.z, 1.0f};
}

}  // namespace oxa
