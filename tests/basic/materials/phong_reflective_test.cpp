// PhongReflective through the library: the light loop without ramp or cosine, the highlight power
// in double precision, the reflection traced on every call, and the outputs it leaves to the host.
#include <gtest/gtest.h>

#include <cmath>

#include "basic/materials/fixture.h"
#include "runtime/runtime.h"

namespace oxa {
namespace test {
namespace basicmat {
namespace {

using testhost::ScriptedShaderAPI;

const char* kClass = "PhongReflective";

// The highlight of a light along L seen along I, from the steps of the light loop.
float highlight(const Vec3f& L, const Vec3f& I, const Vec3f& N, float exponent) {
    const Vec3f H = sl_lib_normalize(Vec3f{L.x - I.x, L.y - I.y, L.z - I.z});
    const float c = (H.x * N.x + H.y * N.y) + H.z * N.z;
    if (!(c > 0.0f)) return 0.0f;
    return static_cast<float>(std::pow(static_cast<double>(c), static_cast<double>(exponent)));
}

TEST(PhongReflectiveShade, ReflectionIsTracedOnEveryCallAndAlphaIsLeft) {
    for (const Vec3f reflection : {Vec3f{0.5f, 0.5f, 2.0f}, Vec3f{0.0f, 0.0f, 0.0f}}) {
        Material m(kClass);
        m.vec3("reflection") = reflection;
        ScriptedShaderAPI api;
        api.reflection = Vec4f{0.2f, 0.4f, 0.6f, 0.5f};
        ShadeState s = hit();
        s.position = Vec3f{1.0f, 2.0f, 3.0f};
        s.rayDir = Vec3f{0.6f, 0.0f, -0.8f};
        const ShadeState before = s;
        m->shade(&api, s);
        EXPECT_EQ(s.shadeResult.x, 0.2f * reflection.x);
        EXPECT_EQ(s.shadeResult.y, 0.4f * reflection.y);
        EXPECT_EQ(s.shadeResult.z, 0.6f * reflection.z);
        // The alpha keeps the host's preset.
        EXPECT_EQ(testhost::changedOutside(before, s, {"shadeResult.rgb"}),
                  std::vector<std::string>{});
        EXPECT_EQ(api.ops(), (std::vector<std::string>{"getLightSamples", "traceReflection"}));
        EXPECT_EQ(api.callsOf("getLightSamples").at(0).args,
                  (std::vector<float>{0, 1, 2, 3, 0, 0, 1}));
        // Mirrored about N, not normalised, importance 1.
        EXPECT_EQ(api.callsOf("traceReflection").at(0).args,
                  (std::vector<float>{1, 2, 3, 0.6f, 0.0f, 0.8f, 1}));
    }
}

// A light in front, one behind (its highlight cosine is negative) and one along the ray (a half
// vector of length 0): all three add their weighted radiance; only the first adds a highlight.
TEST(PhongReflectiveShade, LightLoopHasNoCosineNoRampAndNoSkip) {
    Material m(kClass);
    m.vec3("diffuse") = Vec3f{0.5f, 1.0f, 2.0f};
    m.vec3("specular") = Vec3f{0.25f, 0.5f, 1.0f};
    m.number("shininess") = 20.0f;
    ScriptedShaderAPI api;
    api.reflection = Vec4f{0.2f, 0.3f, 0.4f, 1.0f};
    const Vec3f I{0.6f, 0.0f, -0.8f};
    const Vec3f LA{0.0f, 0.6f, 0.8f}, LB{0.0f, 0.0f, -1.0f};
    const Vec3f rA{1.0f, 0.5f, 0.25f}, rB{0.5f, 0.5f, 0.5f}, rC{0.1f, 0.1f, 0.1f};
    api.setLightSamples({{LA, 0.5f, rA}, {LB, 0.25f, rB}, {I, 1.0f, rC}});
    ShadeState s = hit();
    s.rayDir = I;
    m->shade(&api, s);

    const Vec3f N = s.normal;
    const float hA = highlight(LA, I, N, 20.0f);
    ASSERT_GT(hA, 0.0f);
    ASSERT_EQ(highlight(LB, I, N, 20.0f), 0.0f);
    const float rad[3][3] = {{rA.x, rA.y, rA.z}, {rB.x, rB.y, rB.z}, {rC.x, rC.y, rC.z}};
    const float weight[3] = {0.5f, 0.25f, 1.0f};
    const float T[3] = {0.2f, 0.3f, 0.4f}, diffuse[3] = {0.5f, 1.0f, 2.0f};
    const float specular[3] = {0.25f, 0.5f, 1.0f};
    const float got[3] = {s.shadeResult.x, s.shadeResult.y, s.shadeResult.z};
    for (int k = 0; k < 3; ++k) {
        float D = 0.0f, S = 0.0f;
        S = S + hA * rad[0][k];
        for (int i = 0; i < 3; ++i) D = D + rad[i][k] * weight[i];
        EXPECT_EQ(got[k], T[k] * 1.0f + (D * diffuse[k] + S * specular[k])) << "channel " << k;
    }
}

// Exponent 0 makes every highlight with a positive cosine 1, and still none behind.
TEST(PhongReflectiveShade, ShininessZeroGivesTheFullRadianceInFrontOnly) {
    Material m(kClass);
    m.number("shininess") = 0.0f;
    m.vec3("diffuse") = Vec3f{0.0f, 0.0f, 0.0f};
    m.vec3("reflection") = Vec3f{0.0f, 0.0f, 0.0f};
    ScriptedShaderAPI api;
    const Vec3f I{0.6f, 0.0f, -0.8f};
    api.setLightSamples({{Vec3f{0.0f, 0.6f, 0.8f}, 1.0f, Vec3f{1.0f, 0.5f, 0.25f}},
                         {Vec3f{0.0f, 0.0f, -1.0f}, 1.0f, Vec3f{4.0f, 4.0f, 4.0f}}});
    ShadeState s = hit();
    s.rayDir = I;
    m->shade(&api, s);
    EXPECT_EQ(s.shadeResult.x, 1.0f);
    EXPECT_EQ(s.shadeResult.y, 0.5f);
    EXPECT_EQ(s.shadeResult.z, 0.25f);
}

// The power is the double-precision one narrowed to float; a float power differs from it for a
// few of these cosines and exponents.
TEST(PhongReflectiveShade, HighlightPowerIsTakenInDoublePrecision) {
    Material m(kClass);
    m.vec3("diffuse") = Vec3f{0.0f, 0.0f, 0.0f};
    m.vec3("reflection") = Vec3f{0.0f, 0.0f, 0.0f};
    const Vec3f I{0.0f, 0.0f, -1.0f};
    for (const float exponent : {8.0f, 32.0f, 37.3f, 100.0f, 1.5f}) {
        m.number("shininess") = exponent;
        for (int i = 0; i < 400; ++i) {
            const float t = 3.0f * static_cast<float>(i) / 400.0f;  // 0 to about 172 degrees
            const Vec3f L{std::sin(t), 0.0f, std::cos(t)};
            ScriptedShaderAPI api;
            api.setLightSamples({{L, 0.0f, Vec3f{1.0f, 1.0f, 1.0f}}});
            ShadeState s = hit();
            s.rayDir = I;
            m->shade(&api, s);
            ASSERT_EQ(s.shadeResult.x, highlight(L, I, s.normal, exponent))
                << "exponent " << exponent << " angle " << t;
        }
    }
}

// transmission only runs the clipping test; transfer and sample are the base's empty ones.
TEST(PhongReflective, OtherMethodsLeaveEverythingToTheHost) {
    Material m(kClass);
    expectTouchesNothing(m, &MaterialShader::transmission, "transmission");
    expectSampleAndTransferTouchNothing(m);
}

}  // namespace
}  // namespace basicmat
}  // namespace test
}  // namespace oxa
