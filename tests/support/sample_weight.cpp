/*
 * Averages path weights over an n x n grid of cell centres; for n = 2 each coordinate takes 0.25
 * and 0.75. Sums are kept in double so that many small float terms do not lose precision.
 */
#include "support/sample_weight.h"

namespace oxa {
namespace test {

MeanWeight meanSampleWeight(int n, const std::function<ShadeState(const Vec2f& u)>& drawAt) {
    MeanWeight m;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const Vec2f u{(static_cast<float>(i) + 0.5f) / static_cast<float>(n),
                          (static_cast<float>(j) + 0.5f) / static_cast<float>(n)};
            const ShadeState s = drawAt(u);
            if (s.scatterType == SCATTER_INVALID) {
                ++m.invalid;
                continue;
            }
            const double w =
                static_cast<double>(s.scatterCos) * static_cast<double>(s.scatterInvPdf);
            m.r += static_cast<double>(s.scatterBsdf.x) * w;
            m.g += static_cast<double>(s.scatterBsdf.y) * w;
            m.b += static_cast<double>(s.scatterBsdf.z) * w;
        }
    }
    // Invalid draws stay in the divisor, which is what gives them weight 0.
    const double count = static_cast<double>(n) * n;
    m.r /= count;
    m.g /= count;
    m.b /= count;
    return m;
}

}  // namespace test
}  // namespace oxa
