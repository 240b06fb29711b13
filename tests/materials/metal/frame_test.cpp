// The metal's shading frame: the transformed tangent, the pattern bump and the finish bump.
#include <gtest/gtest.h>

#include <cmath>

#include "metal_fixture.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/Textures.h"

namespace oxa {
namespace {

using test::physicalState;

struct Built {
    Vec3f T, B, N;
};

Built frameOf(const vexa_quor_Mtl_Metal& m, const ShadeState& s, const Mat3f& M) {
    testhost::ScriptedShaderAPI api;
    Frame f;
    f.count = 3;
    m.f_computeShadingFrameNative(&api, s, s.position, s.normal, M, f);
    EXPECT_EQ(f.count, 3);
    return Built{f[0], f[1], f[2]};
}

TEST(MetalFrame, TangentTimesTheTransformThenOrthonormalised) {
    vexa_quor_Mtl_Metal m;
    ShadeState s = physicalState();
    // A scaled transform with a shear of the tangent towards N: the scale never reaches T.
    Mat3f M{};
    M[0] = 2.0f;
    M[2] = 2.0f;  // row 0: tangent x goes to (2, 0, 2)
    M[4] = 3.0f;
    M[8] = 3.0f;
    const Built f = frameOf(m, s, M);
    EXPECT_VEC3_EQ(f.T, (Vec3f{1, 0, 0}));
    EXPECT_VEC3_EQ(f.B, (Vec3f{0, 1, 0}));
    EXPECT_VEC3_EQ(f.N, s.normal);

    // A tangent along the normal degenerates the frame to T = B = 0.
    testhost::setPhysicalVertexInputs(s, Vec3f{0, 1, 0}, Vec3f{0, 0, 1}, Vec2f{0.25f, 0.75f});
    const Built d = frameOf(m, s, test::identity3());
    EXPECT_VEC3_EQ(d.T, (Vec3f{0, 0, 0}));
    EXPECT_VEC3_EQ(d.B, (Vec3f{0, 0, 0}));
}

TEST(MetalFrame, PatternBumpTiltsByTheHeightDifferences) {
    vexa_quor_Mtl_Metal m;
    m.u_patternEnable = true;
    m.u_patternAmount = 1.0f;
    ShadeState s = physicalState();
    s.normal = Vec3f{0.0f, 0.0f, 2.0f};

    // A constant map: nothing moves, but N is normalised.
    testhost::Texture2D flat = testhost::Texture2D::constant(Vec4f{0.2f, 0.3f, 0.4f, 1.0f});
    m.u_patternMap = flat.sampler();
    Built f = frameOf(m, s, test::identity3());
    EXPECT_VEC3_EQ(f.N, (Vec3f{0, 0, 1}));
    EXPECT_VEC3_EQ(f.T, (Vec3f{1, 0, 0}));
    // The default zero transform reads at (0, 0), (0.001, 0) and (0, 0.001) everywhere.
    ASSERT_EQ(flat.reads.size(), 3u);
    EXPECT_EQ(flat.reads[0].x, 0.0f);
    EXPECT_EQ(flat.reads[0].y, 0.0f);
    EXPECT_EQ(flat.reads[1].x, 0.001f);
    EXPECT_EQ(flat.reads[1].y, 0.0f);
    EXPECT_EQ(flat.reads[2].x, 0.0f);
    EXPECT_EQ(flat.reads[2].y, 0.001f);

    // Height r + g + b rising along u: du = h0 - h1 = -0.01 (not divided by the step), and
    // N = normal + 3.33 du T before normalising.
    testhost::Texture2D ramp([](const Vec2f& uv) {
        return Vec4f{5 * uv.x, 3 * uv.x, 2 * uv.x, 1};
    });
    m.u_patternMap = ramp.sampler();
    m.u_patternTransform = test::identity3();
    f = frameOf(m, s, test::identity3());
    const double du = -0.01;
    const double nx = 3.33 * du;
    const double l = std::sqrt(nx * nx + 4.0);
    EXPECT_NEAR(f.N.x, nx / l, 2e-5);
    EXPECT_NEAR(f.N.z, 2.0 / l, 1e-6);
    EXPECT_NEAR(f.T.x * f.N.x + f.T.z * f.N.z, 0.0, 1e-6);

    // No amount: the varying map moves nothing.
    m.u_patternAmount = 0.0f;
    f = frameOf(m, s, test::identity3());
    EXPECT_VEC3_EQ(f.N, (Vec3f{0, 0, 1}));
}

TEST(MetalFrame, FinishBumpAddsForwardDifferencesOfThePyramid) {
    vexa_quor_Mtl_Metal m;
    m.u_bumpSwitcher = 1;
    m.u_uvScale = 2.0f;
    m.u_patternAmount = 1.0f;
    ShadeState s = physicalState();
    // p = (0.8, 0.5): the box distance 2|f.x - 0.5| grows along x with slope 2, so du is about
    // 2 * 0.5 * 1 = 1 and N = (0, 0, 1) + T, not normalised.
    test::setPhysicalUv(s, 0.8f, 0.5f);
    Built f = frameOf(m, s, test::identity3());
    EXPECT_NEAR(f.N.x, 1.0f, 1e-3f);
    EXPECT_NEAR(f.N.y, 0.0f, 1e-6f);
    EXPECT_NEAR(f.N.z, 1.0f, 1e-6f);
    EXPECT_NEAR(std::sqrt(f.N.x * f.N.x + f.N.z * f.N.z), std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(f.T.z, -1.0f, 1e-3f);  // T - (T.N) N with the unnormalised N
    EXPECT_NEAR(f.B.y, 1.0f, 1e-6f);

    // Any other switcher value: no finish bump.
    for (int other : {0, 2, 3, -1}) {
        m.u_bumpSwitcher = other;
        f = frameOf(m, s, test::identity3());
        EXPECT_VEC3_EQ(f.N, s.normal);
    }
}

TEST(MetalFrame, PatternBumpRunsBeforeTheFinishBump) {
    vexa_quor_Mtl_Metal m;
    m.u_patternEnable = true;
    m.u_bumpSwitcher = 1;
    m.u_uvScale = 2.0f;
    m.u_patternAmount = 1.0f;
    testhost::Texture2D ramp([](const Vec2f& uv) { return Vec4f{10 * uv.x, 0, 0, 1}; });
    m.u_patternMap = ramp.sampler();
    m.u_patternTransform = test::identity3();
    ShadeState s = physicalState();
    test::setPhysicalUv(s, 0.8f, 0.5f);
    const Built f = frameOf(m, s, test::identity3());
    // The pattern bump leaves a unit N0 tilted by -0.0333 along x; the finish bump then adds
    // about 1 times the new T, which is orthogonal to N0.
    const double nx = -0.0333;
    const double l = std::sqrt(nx * nx + 1.0);
    const double n0[3] = {nx / l, 0.0, 1.0 / l};
    const double t0[3] = {1.0 / l, 0.0, -nx / l};
    EXPECT_NEAR(f.N.x, n0[0] + t0[0], 2e-3);
    EXPECT_NEAR(f.N.z, n0[2] + t0[2], 2e-3);
    EXPECT_GT(std::sqrt(f.N.x * f.N.x + f.N.z * f.N.z), 1.4);
}

}  // namespace
}  // namespace oxa
