// The bottom of the Ward pipeline: the named values of its integer parameters, the map reads a
// variant's texture graphs may replace (the hooks), and the decal test every method starts with.
// A class says at compile time, with OXA_WARD_GRAPHS and a mask of the GRAPH_ values below, which
// map reads its graphs replace:
//
//   diffuse  Vec4f diffuseGraph(IShaderAPI*, const ShadeState&, const Vec3f& texturePoint) const
//            stands in for the diffuse texel (rgb already scaled by u_diffuseAmount, and alpha);
//   normal   Vec4f normalGraph(IShaderAPI*, const ShadeState&, const Vec2f& coordinate,
//                              const Vec3f& texturePoint) const
//            stands in for the u_normal0Map texel and for the u_normal1Map texel, each at the
//            coordinate of its own slot;
//   cutout   Vec4f cutoutGraph(IShaderAPI*, const ShadeState&, const Vec3f& texturePoint) const
//            whose red stands in for u_cutoutAmount times the u_cutoutMap red.
//
// Each hook is reached only inside the Ward material's gate for that input; everything around
// the read stays the Ward material's.
#pragma once

#include "host/IShaderAPI.h"
#include "host/ITexture.h"
#include "host/ShadeState.h"
#include "library/physical_inputs.h"
#include "library/texture_lookup.h"
#include "runtime/runtime.h"
#include "runtime/types.h"

namespace oxa {
namespace ward {

// "u_procedureMapEnable": the built-in bump kinds. 5 to 7 are the band-limited noise of noise
// type value - 5.
constexpr int PROCEDURE_MAP_NOISE_BUMP = 1;
constexpr int PROCEDURE_MAP_CELLULAR = 2;
constexpr int PROCEDURE_MAP_NOISE_GRADIENT = 3;
constexpr int PROCEDURE_MAP_PLAIN = 4;
constexpr int PROCEDURE_MAP_BAND_NOISE = 5;

// The map reads a class's texture graphs replace: a mask of these for OXA_WARD_GRAPHS.
constexpr int NO_GRAPHS = 0;
constexpr int GRAPH_DIFFUSE = 1 << 0;
constexpr int GRAPH_NORMAL = 1 << 1;
constexpr int GRAPH_CUTOUT = 1 << 2;

// Whether the class M supplies the graph `graph`.
template <class M>
constexpr bool hasGraph(int graph) {
    return (M::kWardGraphs & graph) != 0;
}

// "u_imageFadeEnable": the image-fade modes; values above 4 fade towards black.
constexpr int IMAGE_FADE_OFF = 0;
constexpr int IMAGE_FADE_ALPHA = 1;
constexpr int IMAGE_FADE_MAP = 2;
constexpr int IMAGE_FADE_COLOR = 3;
constexpr int IMAGE_FADE_NOISE = 4;

// The diffuse read: rgb times u_diffuseAmount, and the texel's alpha.
template <class M>
Vec4f diffuseRead(const M& m, IShaderAPI* api, const ShadeState& state, const Vec3f& texturePoint) {
    if constexpr (hasGraph<M>(GRAPH_DIFFUSE)) {
        return m.diffuseGraph(api, state, texturePoint);
    } else {
        static_cast<void>(api);
        static_cast<void>(texturePoint);
        const Vec4f c = lookupSampler(m.u_diffuseMap,
                                      mapCoordinate(physical::uvOf(state), m.u_diffuseTransform));
        return Vec4f{c.x * m.u_diffuseAmount, c.y * m.u_diffuseAmount, c.z * m.u_diffuseAmount,
                     c.w};
    }
}

// A normal-map read at the coordinate of its slot: `map` is u_normal0Map or u_normal1Map. A
// normal graph serves both slots.
template <class M>
Vec4f normalRead(const M& m, IShaderAPI* api, const ShadeState& state, const TextureSampler2D& map,
                 const Vec2f& coordinate, const Vec3f& texturePoint) {
    if constexpr (hasGraph<M>(GRAPH_NORMAL)) {
        static_cast<void>(map);
        return m.normalGraph(api, state, coordinate, texturePoint);
    } else {
        static_cast<void>(m);
        static_cast<void>(api);
        static_cast<void>(state);
        static_cast<void>(texturePoint);
        return lookupSampler(map, coordinate);
    }
}

// The cut-out opacity c (1 = opaque); values outside [0, 1] are used as they stand.
template <class M>
float cutoutOpacity(const M& m, IShaderAPI* api, const ShadeState& state,
                    const Vec3f& texturePoint) {
    if constexpr (hasGraph<M>(GRAPH_CUTOUT)) {
        return m.cutoutGraph(api, state, texturePoint).x;
    } else {
        static_cast<void>(texturePoint);
        return m.u_cutoutAmount * f_lookupTexture2D(api, state, physical::uvOf(state),
                                                    m.u_cutoutMap, m.u_cutoutTransform)
                                      .x;
    }
}

// The decal square: (u, v, 0, 1) times u_decalTransform must have x and y in [0, 1]; a
// coordinate that is not a number is outside.
template <class M>
bool outsideDecal(const M& m, const ShadeState& state) {
    if (!m.u_isDecal) return false;
    const Vec2f uv = physical::uvOf(state);
    const Vec4f p = Vec4f{uv.x, uv.y, 0.0f, 1.0f} * m.u_decalTransform;
    const bool inside = 0.0f <= p.x && p.x <= 1.0f && 0.0f <= p.y && p.y <= 1.0f;
    return !inside;
}

}  // namespace ward
}  // namespace oxa
