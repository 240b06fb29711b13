// Goodness of fit of the solid glass's sampled glossy directions. sample folds the density into
// the weight it writes (scatterInvPdf is 1), so the density tested is the one of its draw: the
// half-vector density D(H) H.z taken to the reflected or refracted direction, typed here from
// the microfacet distribution.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "glass_fixture.h"
#include "materials/vexa_quor_Mtl_Dielectric.h"
#include "support/chi2.h"
#include "testhost/ScriptedShaderAPI.h"

namespace oxa {
namespace {

using test::unit;

constexpr double kA2 = 0.3 * 0.3;  // r = 0.3, squared in sample
constexpr double kIor = 1.52;
double kIorCheck = kIor;  // the index the expected density assumes
const Vec3f kView = unit(0.4f, 0.2f, 1.0f);

double dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// tan^2 theta_h = a2 u / (1 - u): the distribution a2 / (pi c^4 (a2 + tan^2)^2).
double halfDensity(const double* h) {
    if (h[2] <= 0) return 0.0;
    const double c2 = h[2] * h[2];
    const double t2 = (1 - c2) / c2;
    return kA2 / (M_PI * c2 * c2 * (kA2 + t2) * (kA2 + t2)) * h[2];
}

void direction(double cosTheta, double phi, double* l) {
    const double s = std::sqrt(std::max(0.0, 1 - cosTheta * cosTheta));
    l[0] = s * std::cos(phi);
    l[1] = s * std::sin(phi);
    l[2] = cosTheta;
}

const double* view() {
    static double v[3] = {static_cast<double>(kView.x), static_cast<double>(kView.y),
                          static_cast<double>(kView.z)};
    return v;
}

double reflectedDensity(double cosTheta, double phi) {
    double l[3];
    direction(cosTheta, phi, l);
    const double* v = view();
    double h[3] = {v[0] + l[0], v[1] + l[1], v[2] + l[2]};
    const double n = std::sqrt(dot3(h, h));
    for (double& x : h) x /= n;
    const double c = dot3(v, h);
    if (c <= 0) return 0.0;
    return halfDensity(h) / (4 * c);
}

double refractedDensity(double cosTheta, double phi) {
    double l[3];
    direction(cosTheta, phi, l);
    const double* v = view();
    // The half vector of a refraction from 1 into kIor: -(v + kIor l), normalised.
    const double e = kIorCheck;
    double h[3] = {-(v[0] + e * l[0]), -(v[1] + e * l[1]), -(v[2] + e * l[2])};
    const double n = std::sqrt(dot3(h, h));
    for (double& x : h) x /= n;
    const double a = dot3(v, h);
    const double b = dot3(l, h);
    if (a < 0 || b >= 0) return 0.0;
    return halfDensity(h) * e * e * std::fabs(b) / ((a + e * b) * (a + e * b));
}

std::vector<Vec3f> draw(bool refract, long attempts) {
    vexa_quor_Mtl_Dielectric m;
    m.u_roughValue = 0.3f;
    testhost::ScriptedShaderAPI api;
    std::vector<Vec3f> dirs;
    for (long i = 0; i < attempts; ++i) {
        ShadeState s = test::physicalState();
        s.rayDir = test::neg(kView);
        glasstest::noLobes(s);
        (refract ? s.transmitLobes : s.reflectLobes)[GLOSSY] = true;
        m.sample(&api, s);
        api.clearLog();
        if (s.scatterType == SCATTER_INVALID) continue;
        EXPECT_EQ(s.scatterType, refract ? SCATTER_TRANSMIT_GLOSSY : SCATTER_REFLECT_GLOSSY);
        dirs.push_back(s.scatterDir);
    }
    return dirs;
}

TEST(DielectricSampleStatistics, ReflectedDirectionsFollowTheLobe) {
    const long n = 200000;
    const auto dirs = draw(false, n);
    test::Chi2Options o;
    o.cosMin = 0.0;
    const test::Chi2Result r = test::chi2Directions(dirs, n, reflectedDensity, o);
    EXPECT_GT(r.pValue, 0.001) << r.summary;
}

TEST(DielectricSampleStatistics, RefractedDirectionsFollowTheLobe) {
    const long n = 200000;
    const auto dirs = draw(true, n);
    // The refracted lobe is narrowed by the index: bin only the cap it lies in, the rest
    // counting with the failures.
    test::Chi2Options o;
    o.cosMin = -1.0;
    o.cosMax = -0.7;
    const test::Chi2Result r = test::chi2Directions(dirs, n, refractedDensity, o);
    EXPECT_GT(r.pValue, 0.001) << r.summary;
    // The lobe of a refraction into index 1.3 does not fit them.
    kIorCheck = 1.3;
    const double p = test::chi2Directions(dirs, n, refractedDensity, o).pValue;
    kIorCheck = kIor;
    EXPECT_LT(p, 1e-6);
}

}  // namespace
}  // namespace oxa
