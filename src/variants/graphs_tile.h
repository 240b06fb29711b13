// The tile graphs of the tile Ward variants: a tile node whose brick and mortar colours are each
// a UnifiedBitmap node. All three read the "uv" vertex input as the host supplies it, each
// bitmap through its own transform, so the bitmaps lie over the surface as a whole.
#pragma once

#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "library/graph_nodes.h"
#include "variants/tile_node.h"

// The 32 parameters of a tile node `tile` (e.g. _ward_diffuse_color_Tile) and its two inputs,
// tile first, then brick, then mortar.
// clang-format off
#define OXA_TILE_BITMAPS_PARAMS(P, tile)                                     \
    OXA_TILE_PARAMS(P, tile)                                                 \
    OXA_TILE_INPUT_PARAMS(P, tile)

#define OXA_TILE_INPUT_PARAMS(P, tile)                                       \
    OXA_UNIFIED_BITMAP_PARAMS(P, tile##_brickColor_UnifiedBitmap)            \
    OXA_UNIFIED_BITMAP_PARAMS(P, tile##_mortarColor_UnifiedBitmap)
// clang-format on

// The fields of tile node `tile` of `obj` and of its two inputs.
// clang-format off
#define OXA_TILE_BITMAPS_FIELDS(obj, tile)                                                    \
    ::oxa::variants::TileBitmapsFields{                                                       \
        OXA_TILE_FIELDS(obj, tile),                                                           \
        OXA_UNIFIED_BITMAP_FIELDS(obj, tile##_brickColor_UnifiedBitmap),                      \
        OXA_UNIFIED_BITMAP_FIELDS(obj, tile##_mortarColor_UnifiedBitmap)}
// clang-format on

namespace oxa {
namespace variants {

struct TileBitmapsFields {
    TileFields tile;
    UnifiedBitmapFields brick;
    UnifiedBitmapFields mortar;
};

// The colour of the tile node at node uv `s`. The mortar input is read before the brick input,
// and both are read even where the tile node is off its range.
inline Vec4f tileOverBitmaps(IShaderAPI* api, const ShadeState& state, const Vec2f& s,
                             const Vec3f& p, const TileBitmapsFields& graph) {
    const Vec4f mortar = unifiedBitmapNode(api, state, s, p, graph.mortar);
    const Vec4f brick = unifiedBitmapNode(api, state, s, p, graph.brick);
    return tileNode(api, state, s, brick, mortar, graph.tile);
}

}  // namespace variants
}  // namespace oxa
