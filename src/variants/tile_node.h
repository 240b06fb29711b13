// The tile (brick) node of the texture graphs: the brick pattern of f_TileFactor laid over the
// node's own coordinate, with its repeat rule and the brick-to-brick variation of colour and
// brightness, mixing a brick colour and a mortar colour.
#pragma once

#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "library/graph_nodes.h"
#include "runtime/types.h"

// The fields of an OXA_TILE_PARAMS group in `obj`, as the tile node reads them.
// clang-format off
#define OXA_TILE_FIELDS(obj, prefix)                                                          \
    ::oxa::TileFields{(obj).prefix##_xform, (obj).prefix##_brickHeight,                       \
                      (obj).prefix##_brickWidth, (obj).prefix##_changeColumn,                 \
                      (obj).prefix##_changeRow, (obj).prefix##_colorVariance,                 \
                      (obj).prefix##_edgeRoughness, (obj).prefix##_fadeVariance,              \
                      (obj).prefix##_holes, (obj).prefix##_horizontalCount,                   \
                      (obj).prefix##_horizontalGap, (obj).prefix##_lineShift,                 \
                      (obj).prefix##_perColumn, (obj).prefix##_perRow,                        \
                      (obj).prefix##_randomSeed, (obj).prefix##_randomShift,                  \
                      (obj).prefix##_repeatX, (obj).prefix##_repeatY,                         \
                      (obj).prefix##_useColumnEdit, (obj).prefix##_useRowEdit,                \
                      (obj).prefix##_verticalCount, (obj).prefix##_verticalGap}
// clang-format on

namespace oxa {

// The node colour at `uv`: the first two components of (u, v, 1, 1) times `xform` as the tile
// coordinate, (0, 0, 0, 0) with no host call off [0, 1] on an axis that does not repeat, else
// the brick colour scaled by the tile's two variation factors mixed with the mortar colour by
// the brick mask, each channel clamped to [0, 1] (a NaN channel gives 0). The pattern
// parameters follow in alphabetical order, as f_TileFactor takes them.
Vec4f f_TileNode(IShaderAPI* api, const ShadeState& state, const Vec2f& uv, const Vec4f& brick,
                 const Vec4f& mortar, const Mat4f& xform, float brickHeight, float brickWidth,
                 float changeColumn, float changeRow, float colorVariance, float edgeRoughness,
                 float fadeVariance, int holes, float horizontalCount, float horizontalGap,
                 float lineShift, int perColumn, int perRow, int randomSeed, float randomShift,
                 bool repeatX, bool repeatY, bool useColumnEdit, bool useRowEdit,
                 float verticalCount, float verticalGap);

// References to the fields of a tile node's group, in the order f_TileNode takes them.
struct TileFields {
    const Mat4f& xform;
    const float& brickHeight;
    const float& brickWidth;
    const float& changeColumn;
    const float& changeRow;
    const float& colorVariance;
    const float& edgeRoughness;
    const float& fadeVariance;
    const int& holes;
    const float& horizontalCount;
    const float& horizontalGap;
    const float& lineShift;
    const int& perColumn;
    const int& perRow;
    const int& randomSeed;
    const float& randomShift;
    const bool& repeatX;
    const bool& repeatY;
    const bool& useColumnEdit;
    const bool& useRowEdit;
    const float& verticalCount;
    const float& verticalGap;
};

// The tile node of a group; `brick` and `mortar` are the colours of its inputs, already
// evaluated (mortar first).
inline Vec4f tileNode(IShaderAPI* api, const ShadeState& state, const Vec2f& uv, const Vec4f& brick,
                      const Vec4f& mortar, const TileFields& node) {
    return f_TileNode(api, state, uv, brick, mortar, node.xform, node.brickHeight, node.brickWidth,
                      node.changeColumn, node.changeRow, node.colorVariance, node.edgeRoughness,
                      node.fadeVariance, node.holes, node.horizontalCount, node.horizontalGap,
                      node.lineShift, node.perColumn, node.perRow, node.randomSeed,
                      node.randomShift, node.repeatX, node.repeatY, node.useColumnEdit,
                      node.useRowEdit, node.verticalCount, node.verticalGap);
}

}  // namespace oxa
