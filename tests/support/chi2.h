// A chi-square goodness-of-fit test of sampled directions against a density over solid angle.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/types.h"

namespace oxa {
namespace test {

struct Chi2Result {
    double statistic = 0.0;
    int degreesOfFreedom = 0;
    double pValue = 0.0;
    int cells = 0;        // after pooling
    std::string summary;  // the worst cells, for failure messages
};

struct Chi2Options {
    int cosBins = 10;  // over cos θ in [cosMin, cosMax]
    int phiBins = 20;  // over φ in [0, 2π)
    double cosMin = -1.0;
    double cosMax = 1.0;
    int integrationSteps = 8;  // Gauss-Legendre points per cell and axis
    double minExpected = 5.0;  // cells below this are pooled
};

// Directions are unit vectors in the local frame (z is the normal, φ measured from x towards y).
// `density(cosTheta, phi)` is the probability density per unit solid angle, and `attempts` the
// number of draws, failed ones included: the mass the density gives outside all directions (one
// minus its integral) is expected as failures, which are `attempts - directions.size()`.
Chi2Result chi2Directions(const std::vector<Vec3f>& directions, long attempts,
                          const std::function<double(double cosTheta, double phi)>& density,
                          const Chi2Options& options = Chi2Options());

// chi2Directions over the upper hemisphere, cos theta from 0 to 1, with the other options at
// their defaults.
Chi2Result chi2UpperHemisphere(const std::vector<Vec3f>& directions, long attempts,
                               const std::function<double(double cosTheta, double phi)>& density);

// The upper regularised incomplete gamma function Q(a, x): the p-value of a chi-square
// statistic x with 2a degrees of freedom.
double gammaQ(double a, double x);

}  // namespace test
}  // namespace oxa
