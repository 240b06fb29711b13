// vexa_quor_Mtl_Ward_aa598cb4: sample and transfer agree on the sampled direction with both
// graphs on, the frame tilted by the normal graph and the lobes coloured by the diffuse graph.
#include <gtest/gtest.h>

#include "variants/noise_bitmaps/aa_fixture.h"

namespace oxa {
namespace {

using namespace aatest;

TEST(Aa598cb4Transfer, AgreesWithSampleUnderBothGraphs) {
    testhost::Texture2D tilt1([](const Vec2f& s) { return Vec4f{0.3f * s.x, -0.2f, 1, 1}; });
    testhost::Texture2D tilt2([](const Vec2f& s) { return Vec4f{-0.1f, 0.4f * s.y, 1, 1}; });
    testhost::Texture2D colour1 = testhost::Texture2D::constant(Vec4f{0.7f, 0.5f, 0.2f, 1});
    testhost::Texture2D colour2 = testhost::Texture2D::constant(Vec4f{0.1f, 0.2f, 0.6f, 1});
    Variant m;
    configure(m);
    m.u_transparency = false;
    m.u_imageFadeEnable = 0;
    m.u_anisoRotationValue = 0.4f;
    varianttest::gentleTilt(m);
    bothGraphs(m, 0.0f, 1.0f, tilt1, tilt2, colour1, colour2);

    Variant flat;
    flat.copy(&m);
    flat.u_normal0MapEnable = false;
    flat.u_normal1MapEnable = false;

    bool tilted = false;
    varianttest::expectTransferAgreesOffAxis(
        m, [&](testhost::ScriptedShaderAPI& api, const ShadeState& s, const ShadeState& t) {
            // The normal graph did tilt the frame: without it the same direction scatters
            // otherwise.
            ShadeState u = s;
            flat.transfer(&api, u);
            tilted = tilted || u.scatterBsdf.x != t.scatterBsdf.x;
        });
    EXPECT_TRUE(tilted);
}

}  // namespace
}  // namespace oxa
