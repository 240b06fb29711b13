// sample and transfer of the two diffuse lobes agree: for the direction sample draws, transfer
// gives the same value, and the weight sample reports is transfer's value over the density the
// direction was drawn with.
#include "basic/materials/diffuse_lobes.h"

#include <gtest/gtest.h>

namespace oxa {
namespace test {
namespace basicmat {
namespace {

using testhost::ScriptedShaderAPI;

class DiffuseLobe : public ::testing::TestWithParam<const char*> {};

TEST_P(DiffuseLobe, TransferAgreesWithSampleForTheSampledDirection) {
    Material m(GetParam());
    m.vec3("diffuse") = Vec3f{0.5f, 0.25f, 1.0f};
    ScriptedShaderAPI api;  // its fixed-seed generator draws the numbers
    for (int i = 0; i < 256; ++i) {
        ShadeState s = hit();
        s.normal = kTiltedNormal;
        m->sample(&api, s);
        ASSERT_EQ(s.scatterType, SCATTER_REFLECT_DIFFUSE);
        const Vec3f dir = s.scatterDir;
        const double len = std::sqrt(wide(dir.x) * wide(dir.x) + wide(dir.y) * wide(dir.y) +
                                     wide(dir.z) * wide(dir.z));
        EXPECT_NEAR(len, 1.0, 1e-6);

        ShadeState t = hit();
        t.normal = kTiltedNormal;
        t.scatterDir = dir;
        m->transfer(&api, t);
        ASSERT_FALSE(t.discarded);
        expectVec(t.scatterBsdf, s.scatterBsdf, "scatterBsdf");
        const double cosTheta = cosineTo(kTiltedNormal, dir);
        EXPECT_NEAR(wide(t.scatterCos), cosTheta, 1e-6);

        // The weight of the draw: bsdf · cos · 1/pdf, against transfer's bsdf · cos over the
        // cosine density (whichever way sample folds the cosine).
        const double pdf = cosineDensity(cosTheta);
        const double factor = wide(s.scatterCos) * wide(s.scatterInvPdf);
        const double sampled[3] = {wide(s.scatterBsdf.x) * factor, wide(s.scatterBsdf.y) * factor,
                                   wide(s.scatterBsdf.z) * factor};
        const double transferredCos = wide(t.scatterCos) / pdf;
        const double transferred[3] = {wide(t.scatterBsdf.x) * transferredCos,
                                       wide(t.scatterBsdf.y) * transferredCos,
                                       wide(t.scatterBsdf.z) * transferredCos};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(sampled[k], transferred[k], 2e-5 * transferred[k]) << "channel " << k;
    }
}

std::string nameOf(const ::testing::TestParamInfo<const char*>& info) { return info.param; }

INSTANTIATE_TEST_SUITE_P(Materials, DiffuseLobe, ::testing::Values("BasicMaterial", "SolidEffect"),
                         nameOf);

}  // namespace
}  // namespace basicmat
}  // namespace test
}  // namespace oxa
