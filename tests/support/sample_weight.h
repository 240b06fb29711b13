// The directional albedo a material's own `sample` reports: the mean path weight
// scatterBsdf * scatterCos * scatterInvPdf over a stratified grid of the direction's random pair.
#pragma once

#include <functional>

#include "host/ShadeState.h"
#include "runtime/constants.h"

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
MeanWeight meanSampleWeight(int n, const std::function<ShadeState(const Vec2f& u)>& drawAt);

}  // namespace test
}  // namespace oxa
