// Checks of a material's own `sample` that do not depend on its lobes: the directional albedo it
// reports, the fit of directions that should be cosine distributed, and the fit of its draws to
// the densities it states.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "host/ShadeState.h"
#include "runtime/constants.h"
#include "support/chi2.h"
#include "support/request_fixture.h"
#include "testhost/ScriptedShaderAPI.h"

namespace oxa {
namespace test {

struct MeanWeight {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    long invalid = 0;  // samples reported SCATTER_INVALID, counted as weight 0
};

// `drawAt(u)` runs one `sample` whose direction takes the random pair u and returns its record.
// u runs over the centres of an n x n grid of [0, 1)^2.
// The mean path weight scatterBsdf * scatterCos * scatterInvPdf of `sample`.
MeanWeight meanSampleWeight(int n, const std::function<ShadeState(const Vec2f& u)>& drawAt);

// Expects the mean weight of every draw, none invalid, to be the albedo (r, g, b) within 1 %.
void expectAlbedo(const MeanWeight& w, double r, double g, double b);

// Chi-square fit of `attempts` draws to the cosine density cos(theta) / pi over the upper
// hemisphere. `drawOnce(dir)` runs one `sample` and returns false for an invalid one, or true
// with the direction in the frame's coordinates; an invalid draw counts against the fit.
Chi2Result cosineFit(long attempts, const std::function<bool(Vec3f& dir)>& drawOnce);

using Density = std::function<double(double cosTheta, double phi)>;

// Expects the directions of `attempts` draws to fit `density` over the upper hemisphere: a
// p-value above 0.001.
void expectFit(const std::vector<Vec3f>& dirs, long attempts, const Density& density);

// Expects them to fit the mixture `mixture` and, as a check that the fit can tell, not its lobe
// `lobe` alone: a p-value below 1e-6.
void expectMixtureFit(const std::vector<Vec3f>& dirs, long attempts, const Density& mixture,
                      const Density& lobe);

// The directions of `attempts` samples of `m`, each from `start`, with the random numbers from
// the host's generator. A sample reported SCATTER_INVALID is left out; every other one is
// expected to be of `expectedType`.
template <class Material>
std::vector<Vec3f> sampledDirections(const Material& m, const ShadeState& start, long attempts,
                                     int expectedType) {
    testhost::ScriptedShaderAPI api;
    std::vector<Vec3f> dirs;
    for (long i = 0; i < attempts; ++i) {
        ShadeState s = start;
        m.sample(&api, s);
        api.clearLog();
        if (s.scatterType == SCATTER_INVALID) continue;
        EXPECT_EQ(s.scatterType, expectedType);
        dirs.push_back(s.scatterDir);
    }
    return dirs;
}

// expectAlbedo of meanSampleWeight(64, ...) over samples of `m` from stateAlong(incident), the
// host handing out `lead` and then the grid's u.x and u.y.
template <class Material>
void expectSampledAlbedo(const Material& m, const Vec3f& incident, const std::vector<float>& lead,
                         double r, double g, double b) {
    testhost::ScriptedShaderAPI api;
    const MeanWeight w = meanSampleWeight(64, [&](const Vec2f& u) {
        api.randoms.assign(lead.begin(), lead.end());
        api.randoms.push_back(u.x);
        api.randoms.push_back(u.y);
        ShadeState s = stateAlong(incident);
        m.sample(&api, s);
        api.clearLog();
        return s;
    });
    expectAlbedo(w, r, g, b);
}

// cosineFit of `attempts` samples of `m` from stateAlong(incident), each started by the host
// handing out `lead` (after it, its own generator). `toFrame` takes a sampled direction to the
// frame's coordinates; by default they are the world's.
template <class Material>
Chi2Result cosinePicksFit(const Material& m, const Vec3f& incident, const std::vector<float>& lead,
                          long attempts,
                          const std::function<Vec3f(const Vec3f&)>& toFrame = nullptr) {
    testhost::ScriptedShaderAPI api;
    return cosineFit(attempts, [&](Vec3f& dir) {
        api.randoms.assign(lead.begin(), lead.end());
        ShadeState s = stateAlong(incident);
        m.sample(&api, s);
        api.clearLog();
        dir = toFrame ? toFrame(s.scatterDir) : s.scatterDir;
        return s.scatterType != SCATTER_INVALID;
    });
}

}  // namespace test
}  // namespace oxa
