// The material colour outputs shared by the physically based materials: presets, and the sum
// shade writes.
#include "library/material_colors.h"

#include <gtest/gtest.h>

#include <cstring>

#include "testhost/StateBuilder.h"

namespace oxa {
namespace {

TEST(MaterialColors, PresetsAreOpaqueBlackAndZeroWeights) {
    MaterialColors c;
    std::memset(&c, 0x7f, sizeof c);
    presetMaterialColors(c);
    for (const Vec4f* v : {&c.directDiffuse, &c.directSpecular, &c.indirectDiffuse,
                           &c.reflectionColor, &c.transmissionColor, &c.selfIllumination}) {
        EXPECT_EQ(v->x, 0.0f);
        EXPECT_EQ(v->y, 0.0f);
        EXPECT_EQ(v->z, 0.0f);
        EXPECT_EQ(v->w, 1.0f);
    }
    for (const Vec3f* v : {&c.directDiffuseWeight, &c.indirectDiffuseWeight, &c.reflectionWeight,
                           &c.transmissionWeight}) {
        EXPECT_EQ(v->x, 0.0f);
        EXPECT_EQ(v->y, 0.0f);
        EXPECT_EQ(v->z, 0.0f);
    }
}

TEST(MaterialColors, ShadeAddsTheSixColoursInOrderAndTints) {
    MaterialColors c;
    presetMaterialColors(c);
    // Large terms that cancel only when added in the order specular, diffuse, indirect,
    // reflection, transmission, self-illumination.
    c.directSpecular = Vec4f{1e8f, 1, 2, 5};
    c.directDiffuse = Vec4f{-1e8f, 1, 2, 5};
    c.indirectDiffuse = Vec4f{1, 1e8f, 0, 5};
    c.reflectionColor = Vec4f{0, -1e8f, 1e8f, 5};
    c.transmissionColor = Vec4f{0, 1, -1e8f, 5};
    c.selfIllumination = Vec4f{0.5f, 0, 1, 5};
    c.reflectionWeight = Vec3f{9, 9, 9};  // weights are not part of the sum
    ShadeState s = testhost::makeState();
    writeMaterialShadeResult(c, false, Vec4f{0, 0, 0, 0}, s);
    EXPECT_EQ(s.shadeResult.x, 1.5f);
    EXPECT_EQ(s.shadeResult.y, 1.0f);
    EXPECT_EQ(s.shadeResult.z, 1.0f);
    EXPECT_EQ(s.shadeResult.w, 1.0f);

    writeMaterialShadeResult(c, true, Vec4f{0.5f, 2, 0, 0}, s);
    EXPECT_EQ(s.shadeResult.x, 0.75f);
    EXPECT_EQ(s.shadeResult.y, 2.0f);
    EXPECT_EQ(s.shadeResult.z, 0.0f);
    EXPECT_EQ(s.shadeResult.w, 1.0f);
}

}  // namespace
}  // namespace oxa
