/*
 * Computes a tile pattern's mask and cell identifier at one point, step by step in float, as a
 * reference value for tests. The point is placed in a cell, edits may resize that cell, roughness
 * and shifts move the coordinates, and two filtered pulses multiply into the mask, which holes can
 * then clear. Each grouping swaps one expression for an algebraically equal form that may round
 * differently. Host answers are consumed in a fixed order, so moving a read changes every value
 * after it.
 */
#include "support/tile_reference.h"

#include <algorithm>
#include <cmath>

namespace oxa {
namespace test {

namespace {

// Clamps to 0..1; a NaN fails the comparison and gives 0.
float stepOf(float x) { return x > 0.0f ? std::min(1.0f, x) : 0.0f; }

// Filtered pulse that is 1 between gap and 1 - gap, with ramps of width fw. With gap 0.1 and fw
// 0.05 the rise runs from 0.05 to 0.1, so fraction 0.075 gives 0.5. From fw = 1 upwards the result
// is the pulse's mean, 1 - 2 * gap.
float pulseAs(float fraction, float gap, float fw, TileGrouping g) {
    if (fw >= 1.0f) return 1.0f - 2.0f * gap;
    const float a = gap - fw;
    const float b = g == TileGrouping::PulseEndSplit ? 1.0f - (gap + fw) : (1.0f - gap) - fw;
    const float riseSpan = g == TileGrouping::PulseSpanFw ? fw : gap - a;
    const float rise = std::max(std::max(stepOf((fraction - a) / riseSpan), 1.0f - gap / fw), 0.0f);
    const float fall = std::min(2.0f * gap / fw, stepOf((fraction - b) / ((1.0f - gap) - b)));
    return std::min(1.0f, rise) - fall;
}

// Accepts whole indices that n divides: n = 2 takes 2 and 4 but not 1 or 3, and n = 1 takes them
// all.
bool everyNth(float index, int n) {
    const float nf = static_cast<float>(n);
    const float x = index - nf * std::floor(index / nf);
    return x > -1.0f && x < 1.0f && (n == 1 || index != 1.0f);
}

}  // namespace

float tileFactor(const TileCase& k, float& id, TileGrouping g) {
    std::size_t next = 0;
    // The answers repeat once used up, so k.noise must not be empty.
    auto sample = [&]() { return k.noise[next++ % k.noise.size()]; };
    float W = 1.0f / (k.horizontalGap + k.horizontalCount);
    float H = 1.0f / (k.verticalGap + k.verticalCount);
    const float row = std::floor(k.v / H) + 1.0f;
    const float col = std::floor(k.u / W) + 1.0f;
    float e = 0.0f;
    const bool rowFails = k.useRowEdit && !everyNth(row, k.perRow);
    const bool columnFails = k.useColumnEdit && !everyNth(col, k.perColumn);
    // A failed row or column test blocks both edits, not just its own.
    if (!rowFails && !columnFails) {
        if (k.useRowEdit) W = W * k.changeRow;
        if (k.useColumnEdit) {
            H = H * k.changeColumn;
            e = k.changeRow;
        }
    }
    const float cols = 1.0f / W;
    const float rho = k.edgeRoughness * 0.001f;
    // The two roughness reads only move the answers on; their points are not part of the value.
    const float n1 = sample();
    const float n2 = sample();
    const float ur = rho * (2.0f * n1 - 1.0f) + k.u;
    const float vr = (2.0f * n2 - 1.0f) * rho + k.v;
    float fw = std::fabs(std::trunc(ur)) + std::fabs(std::trunc(vr));
    // Truncation gives 0 for coordinates inside the unit square, so this floor keeps gap / fw from
    // dividing by zero. The negated test also catches a NaN.
    if (!(fw > 0.0000001f)) fw = 0.0000001f;
    const float fx = g == TileGrouping::FilterTimesCols ? fw * cols : fw / W;
    const float fy = fw / H;
    float su = g == TileGrouping::CellTimesCols ? ur * cols : ur / W;
    const float sv = vr / H;
    const float rowIdx = std::floor(sv);
    const float s = static_cast<float>(k.randomSeed);
    const float n3 = sample();
    const float shift =
        g == TileGrouping::ShiftConstant ? 2.0f * n3 - 1.5f : (2.0f * n3 - 1.0f) - 0.5f;
    su = su + shift * k.randomShift;
    // Offsets alternate rows: sv = 1.4 halves to 0.7 and is moved, while sv = 2.4 halves to 1.2,
    // with fraction 0.2, and is not.
    if (0.5f * sv - std::floor(0.5f * sv) > 0.5f) su = su + (0.5f + k.lineShift);
    const float colIdx = std::floor(su);
    const float gu =
        g == TileGrouping::JointTimesCols ? k.horizontalGap * cols : k.horizontalGap / W;
    const float gv = k.verticalGap / H;
    const float mask = pulseAs(su - colIdx, gu, fx, g) * pulseAs(sv - rowIdx, gv, fy, g);
    // The column just past the last one wraps to 0, so with cols = 4 column 4 shares the
    // identifier of column 0.
    const float c = std::trunc(colIdx) == std::trunc(cols) ? 0.0f : colIdx;
    // With rowIdx 1, c 2, cols 4, s 3 and e 0.5 the identifier is 2 * (6 * 0.5) + 3 + 0.5 = 9.5;
    // with e = 0 it is 15.5.
    if (e > 0.0f && 1.0f - e != 0.0f) {
        id = g == TileGrouping::IdFactorLast
                 ? (((1.0f + rowIdx) * (c + cols)) * (1.0f - e) + s) + 0.5f
                 : ((1.0f + rowIdx) * ((c + cols) * (1.0f - e)) + s) + 0.5f;
    } else {
        id = g == TileGrouping::IdSeedHalf ? (1.0f + rowIdx) * (c + cols) + (s + 0.5f)
                                           : ((1.0f + rowIdx) * (c + cols) + s) + 0.5f;
    }
    if (k.holes <= 0) return mask;
    if (k.holes == 100) return 0.0f;
    // With holes = 3, p is 0.25: an answer of 0.7 gives x = 0.4 and a hole, while 0.4 gives rn =
    // -0.2, x = 0.04 and keeps the mask.
    const float rn = 2.0f * sample() - 1.0f;
    const float x = rn < 0.0f ? rn * rn : rn;
    const float p = 1.0f / (static_cast<float>(k.holes) + 1.0f);
    if (x > p || x / p == 1.0f) return 0.0f;
    return mask;
}

TileCase tileCase(Rng& r) {
    TileCase k;
    k.u = r.uniform(0.0f, 0.999f);
    k.v = r.uniform(0.0f, 0.999f);
    // Few, many or very many cells: with very many, the filter width of a coordinate inside the
    // unit square spans a sizeable part of a cell and the pulse edges have room; with many, the
    // identifier is large enough for its additions to round.
    const float counts[3][2] = {{2.0f, 50.0f}, {5000.0f, 60000.0f}, {2e5f, 2e6f}};
    const auto& range = counts[r.next() % 3];
    k.horizontalCount = r.uniform(range[0], range[1]);
    // Dividing by the count keeps the gap near 0.05 to 0.2 of a cell, however many cells there
    // are.
    k.horizontalGap = r.uniform(0.05f, 0.2f) / k.horizontalCount;
    k.verticalCount = r.uniform(range[0], range[1]);
    k.verticalGap = r.uniform(0.05f, 0.2f) / k.verticalCount;
    k.edgeRoughness = r.uniform(0.0f, 0.05f);
    k.lineShift = r.uniform(-0.5f, 0.5f);
    // A large random shift shows the rounding of its factor.
    k.randomShift = r.uniform(0.0f, 1.0f) * (r.next() % 2 == 0 ? 1.0f : 10000.0f);
    k.randomSeed = static_cast<int>(r.next() % 7);
    k.useRowEdit = r.next() % 3 == 0;
    k.useColumnEdit = r.next() % 3 == 0;
    k.perRow = 1 + static_cast<int>(r.next() % 2);
    k.perColumn = 1 + static_cast<int>(r.next() % 2);
    k.changeRow = r.uniform(0.3f, 0.9f);
    k.changeColumn = r.uniform(0.3f, 0.9f);
    k.holes = r.next() % 2 == 0 ? 0 : 3;
    // Four answers cover the longest path through tileFactor: two for roughness, one for the shift
    // and one for holes.
    for (int i = 0; i < 4; ++i) k.noise.push_back(r.uniform(0.0f, 1.0f));
    return k;
}

}  // namespace test
}  // namespace oxa
