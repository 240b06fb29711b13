// Sample and transfer of the variants agree on the sampled direction with a graph active: a
// tilted noise frame, a noise diffuse colour and a bitmap-noise diffuse colour.
#include <gtest/gtest.h>

#include "variants/variant_fixture.h"
#include "variants/vexa_quor_Mtl_Ward_120b7820.h"
#include "variants/vexa_quor_Mtl_Ward_5ba0bfff.h"
#include "variants/vexa_quor_Mtl_Ward_ccb3a2e6.h"

namespace oxa {
namespace {

using namespace varianttest;

template <class M>
void lobes(M& m) {
    sampleLobes(m);
    // Assigned after the shared settings so that this rotation stands whatever sampleLobes sets.
    m.u_anisoRotationValue = 0.4f;
}

TEST(VariantTransfer, AgreesWithSampleUnderATiltedNoiseFrame) {
    vexa_quor_Mtl_Ward_5ba0bfff m;
    lobes(m);
    gentleTilt(m);
    OXA_TEST_UNIT_NOISE(m, _ward_normal0_map_Noise);
    // The two colours differ, so the tilt follows the noise value: red runs from 0.3 to -0.1 and
    // green from -0.2 to 0.4, and an even blend gives (0.1, 0.1).
    m._ward_normal0_map_Noise_color1 = Vec4f{0.3f, -0.2f, 1, 1};
    m._ward_normal0_map_Noise_color2 = Vec4f{-0.1f, 0.4f, 1, 1};
    expectTransferAgreesOffAxis(m);
}

TEST(VariantTransfer, AgreesWithSampleUnderANoiseDiffuseColour) {
    vexa_quor_Mtl_Ward_120b7820 m;
    lobes(m);
    m.u_diffuseMapEnable = true;
    OXA_TEST_UNIT_NOISE(m, _ward_diffuse_color_Noise);
    // Both ends are non-black, so the diffuse lobe keeps a share at every blend; halfway the
    // colour is (0.45, 0.25, 0.4).
    m._ward_diffuse_color_Noise_color1 = Vec4f{0.8f, 0.2f, 0.1f, 1};
    m._ward_diffuse_color_Noise_color2 = Vec4f{0.1f, 0.3f, 0.7f, 1};
    expectTransferAgreesOffAxis(m);
}

TEST(VariantTransfer, AgreesWithSampleUnderABitmapNoiseDiffuseColour) {
    // Constant texels make the leaf colours independent of the uv, leaving the noise weight alone
    // to vary the blend.
    testhost::Texture2D a = testhost::Texture2D::constant(Vec4f{0.7f, 0.5f, 0.2f, 1});
    testhost::Texture2D b = testhost::Texture2D::constant(Vec4f{0.1f, 0.2f, 0.6f, 1});
    vexa_quor_Mtl_Ward_ccb3a2e6 m;
    lobes(m);
    m.u_diffuseMapEnable = true;
    OXA_TEST_UNIT_NOISE(m, _ward_diffuse_color_Noise);
    // Both leaves need a texture, since unbound ones turn the diffuse colour black. The
    // parentheses around Vec3f stop the preprocessor splitting the macro argument at its commas.
    OXA_TEST_SET_BITMAP(m, _ward_diffuse_color_Noise_color1_UnifiedBitmap, a.sampler(), 1.0f,
                        (Vec3f{1, 1, 1}));
    OXA_TEST_SET_BITMAP(m, _ward_diffuse_color_Noise_color2_UnifiedBitmap, b.sampler(), 1.0f,
                        (Vec3f{1, 1, 1}));
    expectTransferAgreesOffAxis(m);
}

}  // namespace
}  // namespace oxa
