// Goodness of fit of the variants' sampled directions where a graph shapes the density: a noise
// normal tilts the frame, a diffuse graph sets the mixture's diffuse share. Frames and densities
// are computed here from the frame and lobe formulas, in double precision.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "support/chi2.h"
#include "support/ward_density.h"
#include "variants/variant_fixture.h"
#include "variants/vexa_quor_Mtl_Ward_120b7820.h"
#include "variants/vexa_quor_Mtl_Ward_5ba0bfff.h"
#include "variants/vexa_quor_Mtl_Ward_ccb3a2e6.h"

namespace oxa {
namespace {

using namespace varianttest;

constexpr double kAlphaX = 0.3;
constexpr double kAnisotropy = 0.5;
constexpr double kAlphaY = kAlphaX * kAnisotropy;

struct D3 {
    double x, y, z;
};
D3 d3(const Vec3f& v) {
    return D3{static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z)};
}
double dotD(const D3& a, const D3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 normD(const D3& a) {
    const double l = std::sqrt(dotD(a, a));
    return D3{a.x / l, a.y / l, a.z / l};
}
D3 crossD(const D3& a, const D3& b) {
    return D3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

struct LocalFrame {
    D3 T, B, N;
    D3 local(const D3& v) const { return normD(D3{dotD(v, T), dotD(v, B), dotD(v, N)}); }
};

// The request's frame: tangent (1, 0, 0) about the normal (0, 0, 1), N tilted by the texel
// (r, g) times amount x 3.33 along T and B, then T made orthogonal again and B = N x T.
LocalFrame tiltedFrame(double r, double g, double amount) {
    const D3 T{1, 0, 0}, B{0, 1, 0}, N{0, 0, 1};
    const double k = amount * 3.33;
    const D3 n = normD(D3{N.x + k * (r * T.x + g * B.x), N.y + k * (r * T.y + g * B.y),
                          N.z + k * (r * T.z + g * B.z)});
    const double tn = dotD(T, n);
    const D3 t = normD(D3{T.x - tn * n.x, T.y - tn * n.y, T.z - tn * n.z});
    return LocalFrame{t, crossD(n, t), n};
}

Vec3f f3(const D3& v) {
    return Vec3f{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// The mixture the variants sample, the cosine lobe and the Ward lobe each with half, for the
// incident direction in `frame`.
std::function<double(double, double)> mixtureIn(const LocalFrame& frame, const Vec3f& incident) {
    return test::wardMixtureDensity(f3(frame.local(d3(incident))), kAlphaX, kAlphaY, 0.5);
}

template <class M>
void lobes(M& m) {
    m.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    m.u_brdf00Reflectivity = 0.5f;
    m.u_brdf90Reflectivity = 0.5f;
    m.u_roughValue = static_cast<float>(kAlphaX);
    m.u_anisotropyValue = static_cast<float>(kAnisotropy);
    m.u_cosineUsesBump = true;
}

const Vec3f kIncident = unit(0.3f, 0.2f, -1);

// Sampled directions in `frame`; each sample's 1 / scatterInvPdf checked against `density`.
template <class M, class Density>
std::vector<Vec3f> draw(const M& m, long attempts, int expectedType, const LocalFrame& frame,
                        const Density& density) {
    testhost::ScriptedShaderAPI api;
    api.noise = [](const Vec4f&) { return 0.5f; };
    std::vector<Vec3f> dirs;
    int checked = 0;
    for (long i = 0; i < attempts; ++i) {
        ShadeState s = variantState();
        s.rayDir = kIncident;
        m.sample(&api, s);
        api.clearLog();
        if (s.scatterType == SCATTER_INVALID) continue;
        EXPECT_EQ(s.scatterType, expectedType);
        const D3 L = frame.local(d3(s.scatterDir));
        dirs.push_back(f3(L));
        if (i % 97 == 0 && L.z > 0.05) {
            const double q = density(L.z, std::atan2(L.y, L.x));
            EXPECT_NEAR(1.0 / static_cast<double>(s.scatterInvPdf), q, 2e-3 * q) << i;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
    return dirs;
}

TEST(VariantSampleStatistics, NoiseNormalTiltsTheMixtureFrame) {
    vexa_quor_Mtl_Ward_5ba0bfff m;
    lobes(m);
    m.u_normal0MapEnable = true;
    m.u_normal0Amount = 0.1f;
    m._ward_normal0_map_Noise_size = 1.0f;
    // Equal colours: the same tilt whatever the noise.
    m._ward_normal0_map_Noise_color1 = Vec4f{0.3f, -0.2f, 1.0f, 1.0f};
    m._ward_normal0_map_Noise_color2 = Vec4f{0.3f, -0.2f, 1.0f, 1.0f};
    const LocalFrame frame = tiltedFrame(static_cast<double>(0.3f), static_cast<double>(-0.2f),
                                         static_cast<double>(0.1f));
    const auto mixture = mixtureIn(frame, kIncident);
    const long n = 200000;
    const auto dirs = draw(m, n, SCATTER_REFLECT_GLOSSY, frame, mixture);
    const test::Chi2Result r = test::chi2UpperHemisphere(dirs, n, mixture);
    EXPECT_GT(r.pValue, 0.001) << r.summary;
    // The unbumped frame does not fit.
    const LocalFrame flat{D3{1, 0, 0}, D3{0, 1, 0}, D3{0, 0, 1}};
    std::vector<Vec3f> unbumped;
    for (const Vec3f& d : dirs) {
        const D3 w = d3(d);
        const D3 world{w.x * frame.T.x + w.y * frame.B.x + w.z * frame.N.x,
                       w.x * frame.T.y + w.y * frame.B.y + w.z * frame.N.y,
                       w.x * frame.T.z + w.y * frame.B.z + w.z * frame.N.z};
        unbumped.push_back(f3(flat.local(world)));
    }
    EXPECT_LT(test::chi2UpperHemisphere(unbumped, n, mixtureIn(flat, kIncident)).pValue, 1e-6);
}

TEST(VariantSampleStatistics, NoiseDiffuseColourMakesAMixture) {
    vexa_quor_Mtl_Ward_120b7820 m;
    lobes(m);
    m.u_diffuseColor = Vec3f{0, 0, 0};
    m.u_diffuseMapEnable = true;
    m._ward_diffuse_color_Noise_size = 1.0f;
    m._ward_diffuse_color_Noise_color1 = Vec4f{0.4f, 0.6f, 0.2f, 1};
    m._ward_diffuse_color_Noise_color2 = Vec4f{0.4f, 0.6f, 0.2f, 1};
    const LocalFrame flat{D3{1, 0, 0}, D3{0, 1, 0}, D3{0, 0, 1}};
    const auto mixture = mixtureIn(flat, kIncident);
    const long n = 200000;
    const auto dirs = draw(m, n, SCATTER_REFLECT_GLOSSY, flat, mixture);
    EXPECT_GT(test::chi2UpperHemisphere(dirs, n, mixture).pValue, 0.001);
}

TEST(VariantSampleStatistics, BlackBitmapGraphLeavesTheWardLobeAlone) {
    // The diffuse colour alone would make a mixture; the unbound leaves make it black.
    vexa_quor_Mtl_Ward_ccb3a2e6 m;
    lobes(m);
    m.u_diffuseMapEnable = true;
    m._ward_diffuse_color_Noise_size = 1.0f;
    const LocalFrame flat{D3{1, 0, 0}, D3{0, 1, 0}, D3{0, 0, 1}};
    const auto ward = test::wardDensity(f3(flat.local(d3(kIncident))), kAlphaX, kAlphaY);
    const long n = 200000;
    const auto dirs = draw(m, n, SCATTER_REFLECT_GLOSSY, flat, ward);
    EXPECT_GT(test::chi2UpperHemisphere(dirs, n, ward).pValue, 0.001);
}

}  // namespace
}  // namespace oxa
