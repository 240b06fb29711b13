// Texture-graph nodes of the Ward variants: bitmap, noise and tile.
#include "library/graph_nodes.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "library/clamps.h"

namespace oxa {

Vec4f f_UnifiedBitmap(IShaderAPI* /*api*/, const ShadeState& /*state*/, Vec2f uv, Vec3f /*point*/,
                      float amount, const TextureSampler2D& texture, Vec3f gain, bool /*isCube*/,
                      const Mat4f& xform) {
    // (u, v, 1, 1) times xform: the third and the fourth row are both added.
    const Vec2f st{((uv.x * xform[0] + uv.y * xform[4]) + xform[8]) + xform[12],
                   ((uv.x * xform[1] + uv.y * xform[5]) + xform[9]) + xform[13]};
    const Vec4f c = lookupSampler(texture, st);
    return Vec4f{(amount * c.x) * gain.x, (amount * c.y) * gain.y, (amount * c.z) * gain.z, c.w};
}

namespace {

float octave(IShaderAPI* api, const Vec3f& point, float phase, float f, bool absolute) {
    const float n = api->getNoise4(Vec4f{point.x * f, point.y * f, point.z * f, phase});
    const float d = (2.0f * n - 1.0f) / f;
    return absolute ? fabsf(d) : d;
}

}  // namespace

float f_NoiseSum4D(IShaderAPI* api, const ShadeState& /*state*/, Vec3f point, float phase,
                   float levels, bool absolute) {
    float s = 0.0f;
    float f = 1.0f;
    float L = levels;
    // Once the frequency overflows (after 128 octaves) every further octave adds exactly zero
    // for a finite noise value, so the sum stops there. That also ends the loop for counts too
    // large for L - 1 to change L, and for an infinite count.
    while (L >= 1.0f && f <= FLT_MAX) {
        s = s + octave(api, point, phase, f, absolute);
        f = 2.0f * f;
        L = L - 1.0f;
    }
    // A fractional remainder adds one more octave at full weight.
    if (L > 0.0f && f <= FLT_MAX) s = s + octave(api, point, phase, f, absolute);
    return s;
}

Vec4f f_Noise(IShaderAPI* api, const ShadeState& state, Vec2f /*uv*/, Vec3f point, Vec4f color1,
              Vec4f color2, float levels, float phase, const Mat4f& xform, float size,
              float thresholdHigh, float thresholdLow, int type) {
    const Mat4f& m = xform;
    const Vec3f p = point;
    // (point, 1) times xform; the fourth component is not needed.
    Vec3f q{p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12],
            p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
            p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
    const float r = 1.0f / size;
    q = Vec3f{r * q.x, r * q.y, r * q.z};

    float v = 0.0f;
    if (type == NOISE_TYPE_REGULAR) {
        const float n = api->getNoise4(Vec4f{q.x, q.y, q.z, phase});
        v = ((2.0f * n - 1.0f) + 1.0f) * 0.5f;
    } else if (type == NOISE_TYPE_FRACTAL) {
        v = (f_NoiseSum4D(api, state, q, phase, levels, false) + 1.0f) * 0.5f;
    } else if (type == NOISE_TYPE_TURBULENCE) {
        v = f_NoiseSum4D(api, state, q, phase, levels, true);
    }

    // Hard thresholds; a difference that is not a number is not 0.
    float t;
    if (thresholdLow > v) {
        t = 0.0f;
    } else if (v > thresholdHigh) {
        t = 1.0f;
    } else if (thresholdLow - thresholdHigh != 0.0f) {
        t = (v - thresholdLow) / (thresholdHigh - thresholdLow);
    } else {
        t = v;
    }
    const float k = 1.0f - t;
    return Vec4f{k * color1.x + t * color2.x, k * color1.y + t * color2.y,
                 k * color1.z + t * color2.z, k * color1.w + t * color2.w};
}

namespace {

// A float truncated toward zero is the integer 0. Written without the conversion, so a value
// that is not finite or out of the int range simply does not match.
bool truncatesToZero(float x) { return x > -1.0f && x < 1.0f; }

// Every n-th index counted from 1 matches; the first index only when n is 1.
bool everyNth(float index, int n) {
    const float nf = static_cast<float>(n);
    return truncatesToZero(index - nf * floorf(index / nf)) && (n == 1 || index != 1.0f);
}

// Brick share of one cell coordinate: the joint takes g at each end, with linear edges fw wide.
float tilePulse(float fraction, float g, float fw) {
    if (fw >= 1.0f) return 1.0f - 2.0f * g;
    const float a = g - fw;
    const float b = (1.0f - g) - fw;
    const float rise =
        std::max(std::max(clampUnitNanToZero((fraction - a) / (g - a)), 1.0f - g / fw), 0.0f);
    const float fall =
        std::min(2.0f * g / fw, clampUnitNanToZero((fraction - b) / ((1.0f - g) - b)));
    return std::min(1.0f, rise) - fall;
}

}  // namespace

float f_TileFactor(IShaderAPI* api, const ShadeState& /*state*/, float u, float v, float& tileId,
                   float /*brickHeight*/, float /*brickWidth*/, float changeColumn, float changeRow,
                   float /*colorVariance*/, float edgeRoughness, float /*fadeVariance*/, int holes,
                   float horizontalCount, float horizontalGap, float lineShift, int perColumn,
                   int perRow, int randomSeed, float randomShift, bool /*repeatX*/,
                   bool /*repeatY*/, bool useColumnEdit, bool useRowEdit, float verticalCount,
                   float verticalGap) {
    // 1. Cell size.
    float W = 1.0f / (horizontalGap + horizontalCount);
    float H = 1.0f / (verticalGap + verticalCount);

    // 2 to 4. Row and column edits, indexed on the unshifted coordinate. The identifier factor
    // of a column-edited cell is the row's change factor, as the graphs that carry the node
    // define it.
    const float row = floorf(v / H) + 1.0f;
    const float col = floorf(u / W) + 1.0f;
    float e = 0.0f;
    const bool rowFails = useRowEdit && !everyNth(row, perRow);
    const bool columnFails = useColumnEdit && !everyNth(col, perColumn);
    if (!rowFails && !columnFails) {
        if (useRowEdit) W = W * changeRow;
        if (useColumnEdit) {
            H = H * changeColumn;
            e = changeRow;
        }
    }

    // 5. Cells across one unit of u, the count at which the column index wraps.
    const float cols = 1.0f / W;

    // 6. Edge roughness: two noise reads, made even when the roughness is 0.
    const float rho = edgeRoughness * 0.001f;
    const float n1 = api->getNoise2(Vec2f{u / (W / 17.0f), v / (H / 17.0f)});
    const float n2 = api->getNoise2(Vec2f{v / (W / 17.0f), u / (H / 17.0f)});
    const float ur = rho * (2.0f * n1 - 1.0f) + u;
    const float vr = (2.0f * n2 - 1.0f) * rho + v;

    // 7. Filter width from the whole parts of the coordinate.
    float fw = fabsf(truncf(ur)) + fabsf(truncf(vr));
    if (!(fw > 0.0000001f)) fw = 0.0000001f;
    const float fx = fw / W;
    const float fy = fw / H;

    // 8 to 11. Cell coordinates, the random row shift and the running bond.
    float su = ur / W;
    const float sv = vr / H;
    const float rowIdx = floorf(sv);
    const float s = static_cast<float>(randomSeed);
    const float n3 = api->getNoise1((0.5f + rowIdx) + s);
    su = su + ((2.0f * n3 - 1.0f) - 0.5f) * randomShift;
    if (0.5f * sv - floorf(0.5f * sv) > 0.5f) su = su + (0.5f + lineShift);
    const float colIdx = floorf(su);

    // 12 to 15. The mask.
    const float gu = horizontalGap / W;
    const float gv = verticalGap / H;
    const float Pu = tilePulse(su - colIdx, gu, fx);
    const float Pv = tilePulse(sv - rowIdx, gv, fy);
    const float mask = Pu * Pv;

    // 16. The identifier, before the hole test.
    const float c = truncf(colIdx) == truncf(cols) ? 0.0f : colIdx;
    if (e > 0.0f && 1.0f - e != 0.0f) {
        tileId = ((1.0f + rowIdx) * ((c + cols) * (1.0f - e)) + s) + 0.5f;
    } else {
        tileId = ((1.0f + rowIdx) * (c + cols) + s) + 0.5f;
    }

    // 17. Holes.
    if (holes <= 0) return mask;
    if (holes == TILE_HOLES_ALL) return 0.0f;
    const float rn = 2.0f * api->getNoise1(tileId) - 1.0f;
    const float x = rn < 0.0f ? rn * rn : rn;
    const float p = 1.0f / (static_cast<float>(holes) + 1.0f);
    if (x > p || x / p == 1.0f) return 0.0f;
    return mask;
}

}  // namespace oxa
