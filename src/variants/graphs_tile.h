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

// Declares `out`, the colour of tile node `tile` of `obj` at node uv `s`. The mortar input is
// read before the brick input, and both are read even where the tile node is off its range.
#define OXA_TILE_BITMAPS_COLOUR(out, api, state, s, p, obj, tile)                         \
    const ::oxa::Vec4f out##Mortar =                                                      \
        OXA_UNIFIED_BITMAP_NODE(api, state, s, p, obj, tile##_mortarColor_UnifiedBitmap); \
    const ::oxa::Vec4f out##Brick =                                                       \
        OXA_UNIFIED_BITMAP_NODE(api, state, s, p, obj, tile##_brickColor_UnifiedBitmap);  \
    const ::oxa::Vec4f out = OXA_TILE_NODE(api, state, s, out##Brick, out##Mortar, obj, tile)
