// The chi-square harness itself: it accepts samples of a known density and rejects a wrong one.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "support/chi2.h"

namespace oxa {
namespace test {
namespace {

std::vector<Vec3f> cosineSamples(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<Vec3f> out;
    for (int i = 0; i < n; ++i) {
        const double r = std::sqrt(u(rng)), phi = 2.0 * M_PI * u(rng);
        out.push_back(Vec3f{static_cast<float>(r * std::cos(phi)),
                            static_cast<float>(r * std::sin(phi)),
                            static_cast<float>(std::sqrt(std::max(0.0, 1.0 - r * r)))});
    }
    return out;
}

TEST(Chi2Harness, GammaQMatchesKnownValues) {
    // Q(1, x) = exp(-x); chi-square with 2 dof at 5.991 has p = 0.05.
    EXPECT_NEAR(gammaQ(1.0, 2.0), std::exp(-2.0), 1e-12);
    EXPECT_NEAR(gammaQ(1.0, 5.991 / 2.0), 0.05, 1e-4);
    // 10 dof at 18.307: p = 0.05.
    EXPECT_NEAR(gammaQ(5.0, 18.307 / 2.0), 0.05, 1e-4);
}

TEST(Chi2Harness, AcceptsTheRightDensityAndRejectsAWrongOne) {
    const auto dirs = cosineSamples(50000, 7);
    Chi2Options o;
    o.cosMin = 0.0;
    const auto cosine = [](double c, double) { return c / M_PI; };
    const auto uniform = [](double, double) { return 1.0 / (2.0 * M_PI); };
    EXPECT_GT(chi2Directions(dirs, 50000, cosine, o).pValue, 0.001);
    EXPECT_LT(chi2Directions(dirs, 50000, uniform, o).pValue, 1e-6);
}

TEST(Chi2Harness, CountsFailedDrawsAgainstTheMissingMass) {
    // Half the draws fail; the density integrates to one half.
    auto dirs = cosineSamples(20000, 11);
    Chi2Options o;
    o.cosMin = 0.0;
    const auto half = [](double c, double) { return 0.5 * c / M_PI; };
    EXPECT_GT(chi2Directions(dirs, 40000, half, o).pValue, 0.001);
    EXPECT_LT(chi2Directions(dirs, 20000, half, o).pValue, 1e-6);
}

}  // namespace
}  // namespace test
}  // namespace oxa
