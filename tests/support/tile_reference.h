// The tile node's brick mask and identifier formed step by step in float in their stated order
// from the host's answers, for the tests of the tile node and of the variants that hold it. A
// grouping other than Stated rounds one expression the way a tidied rewrite would.
#pragma once

#include <vector>

#include "support/float_order.h"

namespace oxa {
namespace test {

enum class TileGrouping {
    Stated,
    ReadTimes17,      // (17·u)/W in place of u/(W/17)
    CellTimesCols,    // u'·cols in place of u'/W
    ShiftConstant,    // (2n − 1.5) in place of ((2n − 1) − 0.5)
    JointTimesCols,   // gap·cols in place of gap/W
    FilterTimesCols,  // fw·cols in place of fw/W
    PulseSpanFw,      // (fu − a)/fw in place of (fu − a)/(g − a)
    PulseEndSplit,    // 1 − (g + fw) in place of (1 − g) − fw
    IdSeedHalf,       // … + (s + 0.5) in place of (… + s) + 0.5
    IdFactorLast,     // ((1 + row)·(c + cols))·(1 − e)
};

struct TileCase {
    float u, v;
    float changeColumn, changeRow, edgeRoughness, horizontalCount, horizontalGap, lineShift;
    float randomShift, verticalCount, verticalGap;
    int holes, perColumn, perRow, randomSeed;
    bool useColumnEdit, useRowEdit;
    std::vector<float> noise;  // getNoise2, getNoise2, getNoise1 (row shift), getNoise1 (holes)
};

// A case with few, many or very many cells, edits, shifts and holes drawn at random.
TileCase tileCase(Rng& r);

// f_TileFactor; the identifier goes to `id`.
float tileFactor(const TileCase& k, float& id, TileGrouping g = TileGrouping::Stated);

}  // namespace test
}  // namespace oxa
