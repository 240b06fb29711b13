// Goodness of fit of the Ward lobe sampling against the lobe's own density.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "library/ward_brdf.h"
#include "support/chi2.h"
#include "support/ward_density.h"
#include "testhost/StateBuilder.h"

namespace oxa {
namespace {

// One parameter set: a label for the test name, the incoming angles in degrees and the two lobe
// widths.
struct Case {
    const char* name;
    float thetaDeg, phiDeg;  // of the direction the ray comes from
    float ax, ay;
};

class WardSamplingFit : public ::testing::TestWithParam<Case> {};

TEST_P(WardSamplingFit, SampledDirectionsFollowTheLobeDensity) {
    const Case c = GetParam();
    const double th = double(c.thetaDeg) * M_PI / 180.0, ph = double(c.phiDeg) * M_PI / 180.0;
    const double I[3] = {-std::sin(th) * std::cos(ph), -std::sin(th) * std::sin(ph), -std::cos(th)};
    const Vec3f If{static_cast<float>(I[0]), static_cast<float>(I[1]), static_cast<float>(I[2])};

    const ShadeState state = testhost::makeState();
    // The fixed seed makes each run draw the same numbers, so a pass or failure repeats.
    std::mt19937 rng(20240611u);
    // 24-bit uniforms in [0, 1), never 1.
    const auto uniform = [&rng] { return static_cast<float>(rng() >> 8) * (1.0f / 16777216.0f); };
    const long attempts = 200000;
    std::vector<Vec3f> dirs;
    dirs.reserve(static_cast<std::size_t>(attempts));
    const Vec3f kd{0.2f, 0.2f, 0.2f}, ks{0.8f, 0.8f, 0.8f};
    for (long i = 0; i < attempts; ++i) {
        const float u1 = uniform();
        const Vec2f u{u1, uniform()};
        Vec3f value{0, 0, 0}, L{0, 0, 0};
        // Starting below zero makes a call that leaves the density unwritten count as no sample.
        float pdf = -1.0f;
        f_ward_sample_glossy_lobe(nullptr, state, If, kd, ks, c.ax, c.ay, u, value, L, pdf);
        // Draws without a positive density are dropped here but still count in `attempts`, which
        // goes to the fit beside the kept directions.
        if (pdf > 0.0f) dirs.push_back(L);
    }

    test::Chi2Options o;
    o.cosMin = 0.0;
    // 30 by 36 gives 1080 bins, about 185 attempts for each on average.
    o.cosBins = 30;
    o.phiBins = 36;
    o.integrationSteps = 10;
    const auto density = test::wardDensity(If, double(c.ax), double(c.ay));
    const test::Chi2Result r = test::chi2Directions(dirs, attempts, density, o);
    EXPECT_GT(r.pValue, 1e-3) << c.name << ": " << r.summary;
    // Guards against a good p-value that rests on only a handful of cells.
    EXPECT_GT(r.cells, 20) << c.name;
}

// GoogleTest accepts only letters, digits and underscores in these names, so "oblique anisotropic"
// becomes "oblique_anisotropic". Only spaces are replaced; a label with other punctuation would
// need more.
std::string caseName(const ::testing::TestParamInfo<Case>& p) {
    std::string n = p.param.name;
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n;
}

// The widths are equal in the first case, and the larger one switches between ax and ay in the
// others.
INSTANTIATE_TEST_SUITE_P(Ward, WardSamplingFit,
                         ::testing::Values(Case{"normal", 0.0f, 0.0f, 0.25f, 0.25f},
                                           Case{"oblique anisotropic", 45.0f, 30.0f, 0.15f, 0.45f},
                                           Case{"steep anisotropic", 60.0f, 120.0f, 0.5f, 0.1f},
                                           Case{"grazing", 86.0f, 200.0f, 0.3f, 0.2f}),
                         caseName);

}  // namespace
}  // namespace oxa
