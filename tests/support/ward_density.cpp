/*
 * Evaluates the Ward lobe and the probability density of its half-vector sampling. The array form
 * of wardLobeDensity does the work: the Vec3f form widens its input for it, and wardDensity turns
 * a polar direction into a vector for it. wardMixtureDensity blends that result with a cosine
 * density.
 */
#include "support/ward_density.h"

#include <algorithm>
#include <cmath>

namespace oxa {
namespace test {

double wardLobeDensity(const double I[3], const double L[3], double ax, double ay) {
    double h[3] = {L[0] - I[0], L[1] - I[1], L[2] - I[2]};
    const double l = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
    if (!(l > 0.0)) return 0.0;
    for (double& c : h) c /= l;
    if (h[2] <= 0.0) return 0.0;
    const double tx = h[0] / ax;
    const double ty = h[1] / ay;
    const double e = std::exp(-(tx * tx + ty * ty) / (h[2] * h[2]));
    const double ih = std::fabs(I[0] * h[0] + I[1] * h[1] + I[2] * h[2]);
    // With I = (0, 0, -1), L = (0, 0, 1) and both widths 0.5, e and ih are 1 and the result is 1 /
    // pi, about 0.318.
    return e / (M_PI * ax * ay * h[2] * h[2] * h[2]) / (4.0 * ih);
}

double wardLobeDensity(const Vec3f& I, const Vec3f& L, double ax, double ay) {
    const double i[3] = {static_cast<double>(I.x), static_cast<double>(I.y),
                         static_cast<double>(I.z)};
    const double l[3] = {static_cast<double>(L.x), static_cast<double>(L.y),
                         static_cast<double>(L.z)};
    return wardLobeDensity(i, l, ax, ay);
}

// h is left unnormalised because its length cancels in the exponent. I.z and L.z must be nonzero
// and of opposite sign for the root to be real and the quotient finite.
double wardLobeValue(const Vec3f& I, const Vec3f& L, double ax, double ay) {
    const double hx = static_cast<double>(L.x) - static_cast<double>(I.x);
    const double hy = static_cast<double>(L.y) - static_cast<double>(I.y);
    const double hz = static_cast<double>(L.z) - static_cast<double>(I.z);
    const double e = std::exp(-((hx / ax) * (hx / ax) + (hy / ay) * (hy / ay)) / (hz * hz));
    return e /
           (4.0 * M_PI * ax * ay * std::sqrt(-static_cast<double>(I.z) * static_cast<double>(L.z)));
}

std::function<double(double, double)> wardDensity(const Vec3f& I, double ax, double ay) {
    const double i[3] = {static_cast<double>(I.x), static_cast<double>(I.y),
                         static_cast<double>(I.z)};
    return [i0 = i[0], i1 = i[1], i2 = i[2], ax, ay](double cosTheta, double phi) {
        // Rounding can bring cosTheta just above 1; the max keeps the root real.
        const double s = std::sqrt(std::max(0.0, 1.0 - cosTheta * cosTheta));
        const double in[3] = {i0, i1, i2};
        const double L[3] = {s * std::cos(phi), s * std::sin(phi), cosTheta};
        return wardLobeDensity(in, L, ax, ay);
    };
}

std::function<double(double, double)> wardMixtureDensity(const Vec3f& I, double ax, double ay,
                                                         double diffuse) {
    const auto ward = wardDensity(I, ax, ay);
    return [ward, diffuse](double cosTheta, double phi) {
        // The cosine share stops at the horizon, but the Ward share can be positive below it while
        // the half vector still points up.
        const double cosine = cosTheta > 0.0 ? cosTheta / M_PI : 0.0;
        return diffuse * cosine + (1.0 - diffuse) * ward(cosTheta, phi);
    };
}

}  // namespace test
}  // namespace oxa
