// Steps the basic materials share: texture-space clip, facing cull, diffuse map, opacity blend
// over what lies behind, mirror direction, Blinn-Phong highlight and the cosine-distributed
// diffuse direction.
#pragma once

#include <cmath>

#include "host/IShaderAPI.h"
#include "host/ITexture.h"
#include "host/ShadeState.h"
#include "runtime/runtime.h"

// clang-format off
// The diffuse-map rows of the basic materials that carry a map, in their registration order.
#define OXA_BASIC_DIFFUSE_MAP_PARAMS(P)                 \
    P(TextureSampler2D, diffuse_map, )                  \
    P(Mat4f, diffuse_map_transform, )                   \
    P(bool, use_decal_mode, true)                       \
    P(bool, use_diffuse_map, )                          \
    P(bool, use_diffuse_map_alpha, )
// clang-format on

namespace oxa {
namespace basic {

// Offsets of the vertex inputs in the vertex-input block.
constexpr int kUvInput = 0;
constexpr int kVertexColorInput = 8;

inline Vec2f uvOf(const ShadeState& s) { return s.vertexVec2f(kUvInput); }
inline Vec4f vertexColorOf(const ShadeState& s) { return s.vertexVec4f(kVertexColorInput); }

inline bool isBlack(const Vec3f& c) { return c.x == 0.0f && c.y == 0.0f && c.z == 0.0f; }
inline Vec3f rgbOf(const Vec4f& c) { return Vec3f{c.x, c.y, c.z}; }

// (u, v, 0, 1) times the clip transform must land in the unit square, bounds included. The zero
// product stays in the sum: against an infinite element it is not a number and rejects the hit.
inline bool insideUvClip(const Vec2f& uv, const Mat4f& m) {
    const float x = ((uv.x * m[0] + uv.y * m[4]) + 0.0f * m[8]) + m[12];
    const float y = ((uv.x * m[1] + uv.y * m[5]) + 0.0f * m[9]) + m[13];
    return 0.0f <= x && x <= 1.0f && 0.0f <= y && y <= 1.0f;
}

// "cull_mode" 1 drops front hits, 2 back hits; any other value keeps every hit.
inline bool culled(int cullMode, bool entering) {
    return (cullMode == 1 && entering) || (cullMode == 2 && !entering);
}

// The diffuse map, read at most once per call and only when asked for: (u, v, 1, 1) times its
// transform gives the map coordinates.
class DiffuseMapRead {
public:
    DiffuseMapRead(const TextureSampler2D& map, const Mat4f& transform, const Vec2f& uv)
        : map_(map), transform_(transform), uv_(uv) {}

    const Vec4f& texel() {
        if (!read_) {
            const Mat4f& m = transform_;
            const Vec2f q{((uv_.x * m[0] + uv_.y * m[4]) + m[8]) + m[12],
                          ((uv_.x * m[1] + uv_.y * m[5]) + m[9]) + m[13]};
            value_ = lookupSampler(map_, q);
            read_ = true;
        }
        return value_;
    }

private:
    const TextureSampler2D& map_;
    const Mat4f& transform_;
    Vec2f uv_;
    Vec4f value_{0.0f, 0.0f, 0.0f, 1.0f};
    bool read_ = false;
};

// The steps below take the material itself: the classes that use them name these parameters
// alike ("use_uv_clip", "uv_clip_transform", "cull_mode", "diffuse_map", "diffuse_map_transform",
// "use_decal_mode", "use_diffuse_map", "use_diffuse_map_alpha").

template <class Material>
bool outsideUvClip(const Material& m, const ShadeState& s) {
    return m.use_uv_clip && !insideUvClip(uvOf(s), m.uv_clip_transform);
}

// The cut-away tests of shade after the clipping planes; a hit they drop is marked discarded.
template <class Material>
bool cutAwayInShade(const Material& m, ShadeState& s) {
    if (outsideUvClip(m, s) || culled(m.cull_mode, s.entering)) {
        s.discarded = true;
        return true;
    }
    return false;
}

template <class Material>
DiffuseMapRead diffuseMapOf(const Material& m, const ShadeState& s) {
    return DiffuseMapRead(m.diffuse_map, m.diffuse_map_transform, uvOf(s));
}

// The factor the map's alpha puts on the opacity: 1 unless both the map and its alpha are on.
template <class Material>
float mapAlphaOf(const Material& m, DiffuseMapRead& map) {
    return m.use_diffuse_map && m.use_diffuse_map_alpha ? map.texel().w : 1.0f;
}

// The map over a colour: as a decal by the map's alpha, or multiplied in.
inline Vec3f applyDiffuseMap(const Vec3f& col, const Vec3f& map, float mapAlpha, bool decal) {
    if (decal) {
        return Vec3f{(1.0f - mapAlpha) * col.x + mapAlpha * map.x,
                     (1.0f - mapAlpha) * col.y + mapAlpha * map.y,
                     (1.0f - mapAlpha) * col.z + mapAlpha * map.z};
    }
    return Vec3f{col.x * map.x, col.y * map.y, col.z * map.z};
}

// The map step of the unlit materials: the untinted texel over the colour, when the map is on.
template <class Material>
Vec3f mapOver(const Material& m, DiffuseMapRead& map, const Vec3f& col) {
    if (!m.use_diffuse_map) return col;
    const Vec4f& t = map.texel();
    return applyDiffuseMap(col, rgbOf(t), t.w, m.use_decal_mode);
}

// What lies behind a surface of opacity alpha; traced only when the surface lets light through.
inline Vec3f traceBehind(IShaderAPI* api, const ShadeState& s, float alpha) {
    if (1.0f > alpha) return rgbOf(api->traceTransmission(s.position, s.rayDir, 1.0f));
    return Vec3f{0.0f, 0.0f, 0.0f};
}

// The surface colour blended over what lies behind by its opacity, with alpha 1. An opacity
// outside [0, 1] is not clamped here: hosts use it to brighten or to let more through.
inline void writeOverBehind(ShadeState& s, float alpha, const Vec3f& behind, const Vec3f& col) {
    s.shadeResult.x = (1.0f - alpha) * behind.x + alpha * col.x;
    s.shadeResult.y = (1.0f - alpha) * behind.y + alpha * col.y;
    s.shadeResult.z = (1.0f - alpha) * behind.z + alpha * col.z;
    s.shadeResult.w = 1.0f;
}

// The grey filter of a surface of opacity alpha for light passing through; an opacity that is not
// a number is opaque.
inline Vec3f filterThrough(float alpha) {
    const float t = 1.0f > alpha ? 1.0f - alpha : 0.0f;
    return Vec3f{t, t, t};
}

// transmission after the clipping planes: light passes unfiltered where the texture-space clip
// removes the surface (the hit still counts); elsewhere the grey filter of the opacity, which
// `opacityOf(map)` gives. The map is read when it is on, even when its alpha does not count.
template <class Material, class Opacity>
void writeTransmission(const Material& m, ShadeState& s, Opacity opacityOf) {
    if (outsideUvClip(m, s)) {
        s.transmissionResult = Vec3f{1.0f, 1.0f, 1.0f};
        return;
    }
    DiffuseMapRead map = diffuseMapOf(m, s);
    if (m.use_diffuse_map) map.texel();
    s.transmissionResult = filterThrough(opacityOf(map));
}

// I reflected about N, neither normalised nor bent.
inline Vec3f mirrorDirection(const Vec3f& I, const Vec3f& N) {
    const float d = dot(N, I);
    const float d2 = d + d;
    return Vec3f{I.x - N.x * d2, I.y - d2 * N.y, I.z - d2 * N.z};
}

// Blinn-Phong highlight of light arriving along L, seen along I. The power is taken in double
// precision and narrowed, as the hosts' own shaders do; a zero-length half vector gives none.
inline float blinnHighlight(const Vec3f& L, const Vec3f& I, const Vec3f& N, float exponent) {
    const Vec3f H = sl_lib_normalize(Vec3f{L.x - I.x, L.y - I.y, L.z - I.z});
    const float c = dot(N, H);
    if (c > 0.0f) {
        return static_cast<float>(std::pow(static_cast<double>(c), static_cast<double>(exponent)));
    }
    return 0.0f;
}

struct DiffuseDirection {
    Vec3f dir;
    float cosTheta;  // its cosine to N, taken from the sample rather than recomputed
};

// A direction distributed by cos θ about N from two uniform numbers. The tangents are built
// without a square root; near the poles a fixed pair takes over.
inline DiffuseDirection cosineDirection(const Vec3f& N, const Vec2f& u) {
    Vec3f U, V;  // U carries the sine of the azimuth, V its cosine
    if (std::fabs(N.z) > 0.99999f) {
        const float s = N.z >= 0.0f ? 1.0f : -1.0f;
        U = Vec3f{0.0f, s, 0.0f};
        V = Vec3f{1.0f, 0.0f, 0.0f};
    } else {
        const float k = 1.0f / (N.z + 1.0f);
        U = Vec3f{-N.x * (N.y * k), (-N.x * k) * (-N.x) + N.z, -N.y};
        V = Vec3f{(N.y * k) * N.y + N.z, -N.x * (N.y * k), -N.x};
    }
    const float phi = TWO_PI * u.x;
    const float rho = sqrtf(u.y);
    const float h = sqrtf(1.0f - u.y);
    const float a = rho * sinf(phi);
    const float c = rho * cosf(phi);
    // Float addition commutes, so this one form also gives the bits of the variant that adds the
    // normal's term after the tangent sum.
    return DiffuseDirection{Vec3f{N.x * h + (U.x * a + V.x * c), N.y * h + (U.y * a + V.y * c),
                                  N.z * h + (U.z * a + V.z * c)},
                            h};
}

}  // namespace basic
}  // namespace oxa
