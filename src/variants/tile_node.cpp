// The tile (brick) node of the texture graphs.
#include "variants/tile_node.h"

#include <cmath>

#include "library/clamps.h"

namespace oxa {

namespace {

// A variation factor from one draw read as lying in [0, 1]; never negative.
float variation(IShaderAPI* api, float tileId, float variance) {
    const float r = api->getNoise1(tileId);
    const float f = (r + r - 1.0f) * variance + 1.0f;
    return f > 0.0f ? f : 0.0f;
}

}  // namespace

Vec4f f_TileNode(IShaderAPI* api, const ShadeState& state, const Vec2f& uv, const Vec4f& brick,
                 const Vec4f& mortar, const Mat4f& xform, float brickHeight, float brickWidth,
                 float changeColumn, float changeRow, float colorVariance, float edgeRoughness,
                 float fadeVariance, int holes, float horizontalCount, float horizontalGap,
                 float lineShift, int perColumn, int perRow, int randomSeed, float randomShift,
                 bool repeatX, bool repeatY, bool useColumnEdit, bool useRowEdit,
                 float verticalCount, float verticalGap) {
    // Tile coordinate: rows 2 and 3 of the transform both enter with weight 1.
    float x = uv.x * xform[0] + uv.y * xform[4] + xform[8] + xform[12];
    float y = uv.x * xform[1] + uv.y * xform[5] + xform[9] + xform[13];

    // Range rule, x before y; 0 and 1 themselves are inside and stay as they are.
    const Vec4f outside{0.0f, 0.0f, 0.0f, 0.0f};
    if (x < 0.0f || x > 1.0f) {
        if (!repeatX) return outside;
        x = x - std::floor(x);
    }
    if (y < 0.0f || y > 1.0f) {
        if (!repeatY) return outside;
        y = y - std::floor(y);
    }

    float tileId = 0.0f;
    const float m =
        f_TileFactor(api, state, x, y, tileId, brickHeight, brickWidth, changeColumn, changeRow,
                     colorVariance, edgeRoughness, fadeVariance, holes, horizontalCount,
                     horizontalGap, lineShift, perColumn, perRow, randomSeed, randomShift, repeatX,
                     repeatY, useColumnEdit, useRowEdit, verticalCount, verticalGap);

    // The colour draw comes before the brightness draw.
    const float c = variation(api, tileId, colorVariance);
    const float f = variation(api, tileId, fadeVariance);

    const float k = 1.0f - m;
    return Vec4f{clampUnitNanToZero(((brick.x * c) * f) * m + mortar.x * k),
                 clampUnitNanToZero(((brick.y * c) * f) * m + mortar.y * k),
                 clampUnitNanToZero(((brick.z * c) * f) * m + mortar.z * k),
                 clampUnitNanToZero(((brick.w * c) * f) * m + mortar.w * k)};
}

}  // namespace oxa
