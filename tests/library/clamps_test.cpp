// The clamps of the shading code beyond both bounds, at a value that is not a number and at a
// negative zero: each keeps the bits the formulas using it depend on.
#include "library/clamps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/float_order.h"

namespace oxa {
namespace {

TEST(Clamps, BeyondBothBoundsNotANumberAndNegativeZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    using Clamp = float (*)(float);
    struct Row {
        const char* name;
        Clamp clamp;
        float lo, hi;    // the range
        float nanGives;  // NaN for "passes"
        float minusZeroGives;
    };
    const Row rows[] = {
        {"clampSignedNanPasses", clampSignedNanPasses, -1.0f, 1.0f, nan, -0.0f},
        {"clampSignedNanToMinusOne", clampSignedNanToMinusOne, -1.0f, 1.0f, -1.0f, -0.0f},
        {"clampUnitNanToZero", clampUnitNanToZero, 0.0f, 1.0f, 0.0f, 0.0f},
        {"clampUnitNanPasses", clampUnitNanPasses, 0.0f, 1.0f, nan, -0.0f},
        {"clampUnitNanToOne", clampUnitNanToOne, 0.0f, 1.0f, 1.0f, -0.0f},
    };
    for (const Row& r : rows) {
        // One step past each bound, far past it, and inside.
        EXPECT_SAME_BITS(r.clamp(std::nextafter(r.hi, 2.0f)), r.hi) << r.name;
        EXPECT_SAME_BITS(r.clamp(7.5f), r.hi) << r.name;
        EXPECT_SAME_BITS(r.clamp(std::nextafter(r.lo, -2.0f)), r.lo) << r.name;
        EXPECT_SAME_BITS(r.clamp(-7.5f), r.lo) << r.name;
        EXPECT_SAME_BITS(r.clamp(0.625f), 0.625f) << r.name;
        EXPECT_SAME_BITS(r.clamp(r.hi), r.hi) << r.name;
        EXPECT_SAME_BITS(r.clamp(-0.0f), r.minusZeroGives) << r.name;
        if (r.nanGives != r.nanGives) {
            EXPECT_TRUE(r.clamp(nan) != r.clamp(nan)) << r.name;
        } else {
            EXPECT_SAME_BITS(r.clamp(nan), r.nanGives) << r.name;
        }
    }
}

}  // namespace
}  // namespace oxa
