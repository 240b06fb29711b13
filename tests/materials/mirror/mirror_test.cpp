// The mirror: its parameters and defaults, shade with its one traced ray, the specular sample,
// and the two methods that only run the clipping test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "materials/vexa_quor_Mtl_Mirror.h"
#include "support/material_checks.h"
#include "support/material_rows.h"
#include "support/request_fixture.h"
#include "support/shader_fixture.h"
#include "testhost/RecordingManager.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/Textures.h"

namespace oxa {
namespace {

using test::physicalState;
using test::unit;
using testhost::ParamKind;
using testhost::ScriptedShaderAPI;

// Mask, layout, copy and the entry points are the contract suite's, over every class.
TEST(MirrorRegistration, ParametersInTableOrderWithTheirDefaults) {
    test::expectParameterTable("vexa_quor_Mtl_Mirror",
                               test::joinedRows({test::clippingRows(),
                                                 {{"u_tintColor", ParamKind::Vec3f, {0, 0, 0}}},
                                                 test::commonTintRows()}));
}

TEST(MirrorShade, DefaultTintStillTracesWithImportanceZero) {
    vexa_quor_Mtl_Mirror m;
    ScriptedShaderAPI api;
    api.reflection = Vec4f{0.5f, 0.5f, 0.5f, 0.25f};
    ShadeState s = physicalState();
    s.position = Vec3f{1, 2, 3};
    const ShadeState before = s;
    m.shade(&api, s);
    ASSERT_EQ(api.log.size(), 1u);
    EXPECT_EQ(api.log[0].op, "traceReflection");
    EXPECT_EQ(api.log[0].args, (std::vector<float>{1, 2, 3, 0, 0, 1, 0}));
    test::expectVec(s.shadeResult, Vec4f{0, 0, 0, 1}, "shadeResult");
    EXPECT_TRUE(testhost::changedOutside(before, s, {"shadeResult"}).empty());
}

TEST(MirrorShade, FresnelFromNormalToGrazingIncidence) {
    vexa_quor_Mtl_Mirror m;
    m.u_tintColor = Vec3f{0.5f, 0.25f, 1.0f};
    ScriptedShaderAPI api;
    api.reflection = Vec4f{0.8f, 0.4f, 0.2f, 1.0f};

    // Normal incidence: F = 0.92 exactly, importance the largest channel of F * tint.
    ShadeState s = physicalState();
    m.shade(&api, s);
    const float F = 0.92f;
    test::expectVec(s.shadeResult,
                    Vec4f{(F * 0.5f) * 0.8f, (F * 0.25f) * 0.4f, (F * 1.0f) * 0.2f, 1.0f},
                    "normal incidence");
    EXPECT_EQ(api.log[0].args[6], F * 1.0f);

    // c = 0.5: F = 0.92 + 0.07999998 * 0.5^5, bit for bit.
    api.clearLog();
    s = physicalState();
    s.rayDir = Vec3f{std::sqrt(0.75f), 0.0f, -0.5f};
    m.shade(&api, s);
    const float c = -(s.rayDir.z * 1.0f);
    const float Fh = 0.92f + 0.07999998f * std::pow(1.0f - c, 5.0f);
    EXPECT_EQ(s.shadeResult.x, (Fh * 0.5f) * 0.8f);
    EXPECT_EQ(s.shadeResult.z, (Fh * 1.0f) * 0.2f);
    // The reflected ray is I - 2 (N.I) N, not renormalised.
    EXPECT_EQ(api.log[0].args[3], s.rayDir.x);
    EXPECT_EQ(api.log[0].args[5], 0.5f);

    // Towards grazing incidence the factor reaches 1.
    api.clearLog();
    s = physicalState();
    s.rayDir = Vec3f{1.0f, 0.0f, 0.0f};
    s.geometricNormal = unit(0.2f, 0.0f, 1.0f);  // keeps the reflection above the surface
    m.shade(&api, s);
    EXPECT_FLOAT_EQ(s.shadeResult.y, 0.25f * 0.4f);
}

TEST(MirrorShade, ReflectionBelowTheGeometricSurfaceIsBent) {
    vexa_quor_Mtl_Mirror m;
    m.u_tintColor = Vec3f{1, 1, 1};
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    s.rayDir = unit(0.99f, 0.0f, -0.14f);
    s.normal = unit(0.3f, 0.0f, 0.954f);
    s.geometricNormal = Vec3f{0, 0, 1};
    const ShadeState in = s;
    m.shade(&api, s);
    const std::vector<float>& a = api.log.at(0).args;
    // Lifted to cosine 0.05 with the geometric normal, a unit vector in the plane of I and N.
    EXPECT_NEAR(a[3], 0.99875f, 1e-4f);
    EXPECT_EQ(a[4], 0.0f);
    EXPECT_NEAR(a[5], 0.05f, 1e-5f);

    // sample writes the unbent mirror direction.
    ShadeState t = in;
    m.sample(&api, t);
    const float c =
        -((in.rayDir.x * in.normal.x + in.rayDir.y * in.normal.y) + in.rayDir.z * in.normal.z);
    EXPECT_EQ(t.scatterDir.x, in.rayDir.x + (2.0f * c) * in.normal.x);
    EXPECT_EQ(t.scatterDir.z, in.rayDir.z + (2.0f * c) * in.normal.z);
    EXPECT_LT(t.scatterDir.z, 0.0f);
}

TEST(MirrorShade, CommonTintKeepsAlphaOne) {
    vexa_quor_Mtl_Mirror m;
    m.u_tintColor = Vec3f{1, 1, 1};
    m.u_commonTintEnable = true;
    m.u_commonTintColor = Vec4f{0.5f, 0.25f, 2.0f, 0.0f};
    ScriptedShaderAPI api;
    api.reflection = Vec4f{1, 1, 1, 1};
    ShadeState s = physicalState();
    m.shade(&api, s);
    test::expectVec(s.shadeResult, Vec4f{0.92f * 0.5f, 0.92f * 0.25f, 0.92f * 2.0f, 1.0f},
                    "tinted");
}

TEST(MirrorSample, SpecularLobeDecidesAlone) {
    vexa_quor_Mtl_Mirror m;
    m.u_tintColor = Vec3f{0.5f, 0.25f, 0.75f};
    ScriptedShaderAPI api;
    struct Case {
        bool diffuse, glossy, specular;
    };
    const Case cases[] = {{true, true, true},
                          {false, false, true},
                          {true, false, true},
                          {true, true, false},
                          {false, false, false}};
    for (const Case& k : cases) {
        ShadeState s = physicalState();
        s.rayDir = unit(0.6f, 0.0f, -0.8f);
        s.reflectLobes[DIFFUSE] = k.diffuse;
        s.reflectLobes[GLOSSY] = k.glossy;
        s.reflectLobes[SPECULAR] = k.specular;
        for (bool& t : s.transmitLobes) t = false;
        const ShadeState before = s;
        m.sample(&api, s);
        const std::string what = std::string("specular ") + (k.specular ? "on" : "off");
        if (!k.specular) {
            EXPECT_EQ(s.scatterType, SCATTER_INVALID) << what;
            EXPECT_TRUE(testhost::changedOutside(before, s, {"scatterType"}).empty()) << what;
            continue;
        }
        const float c = -(before.rayDir.z * 1.0f + before.rayDir.x * 0.0f);
        EXPECT_EQ(s.scatterType, SCATTER_REFLECT_SPECULAR) << what;
        EXPECT_FLOAT_EQ(s.scatterCos, 0.8f) << what;
        test::expectVec(s.scatterDir,
                        Vec3f{before.rayDir.x, 0.0f, before.rayDir.z + (2.0f * c) * 1.0f}, what);
        const float r = 1.0f / s.scatterCos;
        test::expectVec(s.scatterBsdf, Vec3f{0.5f * r, 0.25f * r, 0.75f * r}, what);
        EXPECT_EQ(s.scatterInvPdf, 1.0f) << what;
        // No Fresnel factor: the host's weight is the tint.
        EXPECT_NEAR(s.scatterBsdf.y * s.scatterCos * s.scatterInvPdf, 0.25f, 1e-7f) << what;
    }
    EXPECT_TRUE(api.log.empty());
}

TEST(MirrorSample, ExactlyGrazingIsInvalid) {
    // c = -(I.N) = 0: the weight tint / c has no value; the sample is invalid and writes nothing
    // else. Just off grazing it is the mirror with a large finite value.
    vexa_quor_Mtl_Mirror m;
    ScriptedShaderAPI api;
    for (const Vec3f I : {Vec3f{1.0f, 0.0f, 0.0f}, Vec3f{-0.6f, 0.8f, 0.0f}})
        test::expectInvalidSample(m, api, I);
    ShadeState s = physicalState();
    s.rayDir = unit(1.0f, 0.0f, -1e-6f);
    m.sample(&api, s);
    EXPECT_EQ(s.scatterType, SCATTER_REFLECT_SPECULAR);
    EXPECT_TRUE(std::isfinite(s.scatterBsdf.x));
}

TEST(MirrorTransferAndTransmission, LeaveThePresetsAlone) {
    vexa_quor_Mtl_Mirror m;
    m.u_tintColor = Vec3f{1, 1, 1};
    ScriptedShaderAPI api;
    for (const Vec3f dir : {Vec3f{0, 0.6f, 0.8f}, Vec3f{0, 0, 1}, Vec3f{0, 0, -1}}) {
        ShadeState s = physicalState();
        s.scatterDir = dir;
        const ShadeState before = s;
        m.transfer(&api, s);
        m.transmission(&api, s);
        EXPECT_TRUE(testhost::changedFields(before, s).empty());
    }
    EXPECT_TRUE(api.log.empty());
}

TEST(MirrorClipping, EveryMethodStopsAtADiscardingPlane) {
    // The plane z = -1 with the point on its negative side: x·0 + y·0 + z·1 > -(-1) fails.
    vexa_quor_Mtl_Mirror m;
    m.u_tintColor = Vec3f{1, 1, 1};
    test::expectEveryMethodClipped(m);
}

}  // namespace
}  // namespace oxa
