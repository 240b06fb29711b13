// The Ward lobe and its sampling density in double precision, written from the lobe's definition,
// for the chi-square fits and value checks of every material that evaluates or samples it. The
// lobe without its colour is exp(-((hx/ax)^2 + (hy/ay)^2) / hz^2) / (4 pi ax ay sqrt(-Iz Lz))
// with h = L - I; a sampled direction has its half vector h = (L - I) / |L - I|
// has the density exp(-tan^2 theta_h (cos^2 phi_h / ax^2 + sin^2 phi_h / ay^2)) /
// (pi ax ay cos^3 theta_h), and the reflection about h maps it to L with the Jacobian
// 1 / (4 |I.h|). Directions are in the lobe's frame: x the tangent, y the bitangent, z the normal.
#pragma once

#include <functional>

#include "runtime/types.h"

namespace oxa {
namespace test {

// The lobe for incident I and outgoing L, without its colour.
double wardLobeValue(const Vec3f& I, const Vec3f& L, double ax, double ay);

// Per unit solid angle, of the direction L for the incident I (both unit vectors); 0 where the
// half vector lies below the surface.
double wardLobeDensity(const double I[3], const double L[3], double ax, double ay);

double wardLobeDensity(const Vec3f& I, const Vec3f& L, double ax, double ay);

// The same as a density over (cos theta, phi), as chi2Directions takes it, for the incident I.
std::function<double(double cosTheta, double phi)> wardDensity(const Vec3f& I, double ax,
                                                               double ay);

// The mixture a material samples: the cosine lobe with the share `diffuse`, the Ward lobe with
// the rest.
std::function<double(double cosTheta, double phi)> wardMixtureDensity(const Vec3f& I, double ax,
                                                                      double ay, double diffuse);

}  // namespace test
}  // namespace oxa
