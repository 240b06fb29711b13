/*
 * Turns a material's draws into pass or fail checks. Grid draws are averaged into a mean weight
 * and compared with an albedo, while random draws are gathered as directions and handed to a
 * chi-square test. The number of attempts travels beside the directions, since the list alone does
 * not show how many draws were invalid.
 */
#include "support/sampling_checks.h"

#include <gtest/gtest.h>

#include <vector>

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
    const double count = static_cast<double>(n) * n;
    m.r /= count;
    m.g /= count;
    m.b /= count;
    return m;
}

// The tolerance is relative to the expected value, so a channel expected to be 0 must be exactly
// 0.
void expectAlbedo(const MeanWeight& w, double r, double g, double b) {
    EXPECT_NEAR(w.r, r, 0.01 * r);
    EXPECT_NEAR(w.g, g, 0.01 * g);
    EXPECT_NEAR(w.b, b, 0.01 * b);
    EXPECT_EQ(w.invalid, 0);
}

Chi2Result cosineFit(long attempts, const std::function<bool(Vec3f& dir)>& drawOnce) {
    std::vector<Vec3f> dirs;
    for (long i = 0; i < attempts; ++i) {
        Vec3f d;
        if (drawOnce(d)) dirs.push_back(d);
    }
    Chi2Options o;
    o.cosMin = 0.0;
    const double invPi = 1.0 / 3.14159265358979323846;
    // Passing attempts instead of dirs.size() is what makes rejected draws count as missing from
    // the density.
    return chi2Directions(
        dirs, attempts, [invPi](double c, double) { return c * invPi; }, o);
}

void expectFit(const std::vector<Vec3f>& dirs, long attempts, const Density& density) {
    const Chi2Result r = chi2UpperHemisphere(dirs, attempts, density);
    EXPECT_GT(r.pValue, 0.001) << r.summary;
}

void expectMixtureFit(const std::vector<Vec3f>& dirs, long attempts, const Density& mixture,
                      const Density& lobe) {
    expectFit(dirs, attempts, mixture);
    // Without this second test, a sample set too small to tell the mixture from the lobe would
    // still pass.
    EXPECT_LT(chi2UpperHemisphere(dirs, attempts, lobe).pValue, 1e-6);
}

}  // namespace test
}  // namespace oxa
