// Texture-graph nodes of the Ward variants: the bitmap, noise and tile node routines and their
// parameter groups. A group is a row macro taking the node's name prefix, so each field is
// pasted to its registered name ("_ward_diffuse_color_Noise_color1_UnifiedBitmap_texture") and
// lies flat in the class, where its natural alignment puts it. Host noise is read as lying in
// [0, 1] and mapped by 2n - 1.
#pragma once

#include "host/IShaderAPI.h"
#include "host/ITexture.h"
#include "host/ShadeState.h"
#include "library/noise.h"
#include "runtime/types.h"

// clang-format off
#define OXA_UNIFIED_BITMAP_PARAMS(P, prefix)   \
    P(Mat4f, prefix##_xform, )                 \
    P(TextureSampler2D, prefix##_texture, )    \
    P(float, prefix##_amount, )                \
    P(bool, prefix##_isCube, )                 \
    P(Vec3f, prefix##_gain, )

// A Noise node whose colour slots are parameters.
#define OXA_NOISE_PARAMS(P, prefix)            \
    P(Mat4f, prefix##_xform, )                 \
    P(int, prefix##_type, )                    \
    P(Vec4f, prefix##_color1, )                \
    P(Vec4f, prefix##_color2, )                \
    OXA_NOISE_PARAMS_SHAPE(P, prefix)

// A Noise node whose colour slots are fed by child nodes: no colour parameters.
#define OXA_NOISE_FED_PARAMS(P, prefix)        \
    P(Mat4f, prefix##_xform, )                 \
    P(int, prefix##_type, )                    \
    OXA_NOISE_PARAMS_SHAPE(P, prefix)

#define OXA_NOISE_PARAMS_SHAPE(P, prefix)      \
    P(float, prefix##_size, )                  \
    P(float, prefix##_thresholdLow, )          \
    P(float, prefix##_thresholdHigh, )         \
    P(float, prefix##_levels, )                \
    P(float, prefix##_phase, )

#define OXA_TILE_PARAMS(P, prefix)             \
    P(Mat4f, prefix##_xform, )                 \
    P(float, prefix##_verticalCount, )         \
    P(float, prefix##_horizontalCount, )       \
    P(float, prefix##_colorVariance, )         \
    P(float, prefix##_fadeVariance, )          \
    P(float, prefix##_horizontalGap, )         \
    P(float, prefix##_verticalGap, )           \
    P(float, prefix##_edgeRoughness, )         \
    P(int, prefix##_randomSeed, )              \
    P(float, prefix##_lineShift, )             \
    P(float, prefix##_randomShift, )           \
    P(float, prefix##_changeRow, )             \
    P(int, prefix##_perRow, )                  \
    P(bool, prefix##_useColumnEdit, )          \
    P(bool, prefix##_useRowEdit, )             \
    P(float, prefix##_changeColumn, )          \
    P(int, prefix##_perColumn, )               \
    P(int, prefix##_holes, )                   \
    P(float, prefix##_brickHeight, )           \
    P(float, prefix##_brickWidth, )            \
    P(bool, prefix##_repeatX, )                \
    P(bool, prefix##_repeatY, )
// clang-format on

// The fields of a node group as a node reads them: references into the class that holds the
// group, gathered from its pasted member names. The Noise fields are those every Noise node has;
// the colour slots of OXA_NOISE_PARAMS are passed on their own.
// clang-format off
#define OXA_UNIFIED_BITMAP_FIELDS(obj, prefix)                                                \
    ::oxa::UnifiedBitmapFields{(obj).prefix##_xform, (obj).prefix##_texture,                  \
                               (obj).prefix##_amount, (obj).prefix##_isCube,                  \
                               (obj).prefix##_gain}

#define OXA_NOISE_FIELDS(obj, prefix)                                                         \
    ::oxa::NoiseFields{(obj).prefix##_xform, (obj).prefix##_type, (obj).prefix##_size,        \
                       (obj).prefix##_thresholdLow, (obj).prefix##_thresholdHigh,             \
                       (obj).prefix##_levels, (obj).prefix##_phase}
// clang-format on

namespace oxa {

// "holes" at which every tile is a hole.
constexpr int TILE_HOLES_ALL = 100;

struct UnifiedBitmapFields {
    const Mat4f& xform;
    const TextureSampler2D& texture;
    const float& amount;
    const bool& isCube;
    const Vec3f& gain;
};

struct NoiseFields {
    const Mat4f& xform;
    const int& type;
    const float& size;
    const float& thresholdLow;
    const float& thresholdHigh;
    const float& levels;
    const float& phase;
};

// The bitmap node: the texel at the first two components of (u, v, 1, 1) times `xform`, its
// rgb times `amount` and then `gain`, its alpha as read. An unbound texture gives (0, 0, 0, 1).
// `point`, `isCube` and `state` are not read.
Vec4f f_UnifiedBitmap(IShaderAPI* api, const ShadeState& state, Vec2f uv, Vec3f point, float amount,
                      const TextureSampler2D& texture, Vec3f gain, bool isCube, const Mat4f& xform);

// The noise node: `point` placed by (point, 1) times `xform` and divided by `size`, a noise
// value by `type` (one sample, the octave sum, the absolute octave sum, or 0), hard thresholds,
// then the mix of the two colours on all four components. `uv` and `state` are not read.
Vec4f f_Noise(IShaderAPI* api, const ShadeState& state, Vec2f uv, Vec3f point, Vec4f color1,
              Vec4f color2, float levels, float phase, const Mat4f& xform, float size,
              float thresholdHigh, float thresholdLow, int type);

// The octave sum of the noise node at an already placed `point`: whole octaves while at least
// one level is left, then one more at full weight for a fractional remainder. `state` is not
// read.
float f_NoiseSum4D(IShaderAPI* api, const ShadeState& state, Vec3f point, float phase, float levels,
                   bool absolute);

// The brick mask of the tile node at the already placed (u, v): 1 on a brick, 0 in a joint or
// a hole, fractions at filtered edges. Writes the tile identifier before the hole test.
// colorVariance, fadeVariance, brickHeight, brickWidth, repeatX, repeatY and `state` are not
// read.
float f_TileFactor(IShaderAPI* api, const ShadeState& state, float u, float v, float& tileId,
                   float brickHeight, float brickWidth, float changeColumn, float changeRow,
                   float colorVariance, float edgeRoughness, float fadeVariance, int holes,
                   float horizontalCount, float horizontalGap, float lineShift, int perColumn,
                   int perRow, int randomSeed, float randomShift, bool repeatX, bool repeatY,
                   bool useColumnEdit, bool useRowEdit, float verticalCount, float verticalGap);

// The bitmap node of a group.
inline Vec4f unifiedBitmapNode(IShaderAPI* api, const ShadeState& state, const Vec2f& uv,
                               const Vec3f& point, const UnifiedBitmapFields& node) {
    return f_UnifiedBitmap(api, state, uv, point, node.amount, node.texture, node.gain, node.isCube,
                           node.xform);
}

// The noise node of a group, mixing `color1` and `color2` (its own colour fields or its
// children's colours).
inline Vec4f noiseNode(IShaderAPI* api, const ShadeState& state, const Vec2f& uv,
                       const Vec3f& point, const Vec4f& color1, const Vec4f& color2,
                       const NoiseFields& node) {
    return f_Noise(api, state, uv, point, color1, color2, node.levels, node.phase, node.xform,
                   node.size, node.thresholdHigh, node.thresholdLow, node.type);
}

}  // namespace oxa
