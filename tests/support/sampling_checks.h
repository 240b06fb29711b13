// Checks of a material's own `sample` that do not depend on its lobes: the directional albedo it
// reports, and the fit of directions that should be cosine distributed.
#pragma once

#include <functional>

#include "host/ShadeState.h"
#include "runtime/constants.h"
#include "support/chi2.h"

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

}  // namespace test
}  // namespace oxa
