// Lattice value noise with its gradient, and the 3-D texture-coordinate generator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "library/lattice_noise.h"
#include "library/xyz_generator.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/StateBuilder.h"

namespace oxa {
namespace {

using testhost::ScriptedShaderAPI;

// Returns a reference so a test can overwrite one axis chosen at run time. Any axis other than 0
// or 1 means z.
float& component(Vec3f& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
float component(const Vec3f& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// GoogleTest builds a new fixture for each test, so the lattice function and call log start fresh.
// Within one test the log keeps growing until clearLog.
class LatticeNoise : public ::testing::Test {
protected:
    float eval(float x, float y, float z, Vec3f& g) {
        // Presets the gradient to a value the tests do not expect, so a component left unwritten
        // shows up.
        g = Vec3f{9, 9, 9};
        return f_vexa_noise_3d_grad(&api, state, x, y, z, g.x, g.y, g.z);
    }
    ScriptedShaderAPI api;
    ShadeState state = testhost::makeState();
};

TEST_F(LatticeNoise, ReadsTheTwentySevenLatticePointsZOutermost) {
    Vec3f g;
    eval(0.2f, -3.7f, 12.5f, g);
    ASSERT_EQ(api.log.size(), 27u);
    // x: 40000.2 - 0.5 -> 39999; y: 39996.3 - 0.5 -> 39995; z: 40012.5 - 0.5 -> 40012.
    int i = 0;
    // x varies fastest, so call i is 9c + 3b + a. Call 14 has c = 1, b = 1, a = 2 and must read
    // (40001, 39996, 40013).
    for (int c = 0; c < 3; ++c)
        for (int b = 0; b < 3; ++b)
            for (int a = 0; a < 3; ++a, ++i) {
                EXPECT_EQ(api.log[i].op, "getLatticeValue");
                EXPECT_EQ(api.log[i].args,
                          (std::vector<float>{39999.0f + a, 39995.0f + b, 40012.0f + c}))
                    << i;
            }
}

TEST_F(LatticeNoise, ConstantLatticeGivesTheConstantAndNoGradient) {
    // The spline weights sum to one and their derivatives to zero, so a constant survives and the
    // gradient vanishes up to rounding.
    api.lattice = [](const Vec3f&) { return 0.75f; };
    Vec3f g;
    EXPECT_NEAR(eval(1.3f, -2.6f, 0.45f, g), 0.75f, 1e-6f);
    EXPECT_NEAR(g.x, 0.0f, 1e-6f);
    EXPECT_NEAR(g.y, 0.0f, 1e-6f);
    EXPECT_NEAR(g.z, 0.0f, 1e-6f);
}

TEST_F(LatticeNoise, LinearLatticeIsReproducedWithUnitSlope) {
    // The quadratic B-spline reproduces linear data: the value is the shifted coordinate.
    struct Case {
        int axis;
        float at;
    };
    // Near 40000 floats are 1/256 apart, so these coordinates are chosen to survive the shift
    // exactly. An arbitrary fraction could move by almost 0.002, more than the 1e-3 tolerance.
    for (const Case c : {Case{0, 0.25f}, Case{1, -7.5f}, Case{2, 3.0f}}) {
        // Captures c by value because the stored function would otherwise refer to a loop variable
        // that ends with the iteration.
        api.lattice = [c](const Vec3f& p) { return component(p, c.axis) - 40000.0f; };
        Vec3f xyz{0.3f, 0.6f, 0.9f};
        component(xyz, c.axis) = c.at;
        Vec3f g;
        EXPECT_NEAR(eval(xyz.x, xyz.y, xyz.z, g), c.at, 1e-3f) << c.axis;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(component(g, k), k == c.axis ? 1.0f : 0.0f, 1e-5f);
    }
}

TEST_F(LatticeNoise, GradientIsTheDerivativeOfTheValue) {
    // Far below -39999 the mirrored coordinate is small, so float differences are accurate; the
    // derivative there is taken along the mirrored axis: d/dx = -gradX.
    const float x = -40010.25f, y = -40003.5f, z = -40020.75f, h = 0.0625f;
    // The shifted evaluations also write a gradient; sending it to unused keeps the one at the
    // centre point intact in g.
    Vec3f g, unused;
    eval(x, y, z, g);
    const float dx = (eval(x + h, y, z, unused) - eval(x - h, y, z, unused)) / (2 * h);
    const float dy = (eval(x, y + h, z, unused) - eval(x, y - h, z, unused)) / (2 * h);
    const float dz = (eval(x, y, z + h, unused) - eval(x, y, z - h, unused)) / (2 * h);
    EXPECT_NEAR(-g.x, dx, 0.02f);
    EXPECT_NEAR(-g.y, dy, 0.02f);
    EXPECT_NEAR(-g.z, dz, 0.02f);
    // Rules out a flat spot, where near-zero gradients would pass the comparisons above whatever
    // their sign.
    EXPECT_GT(std::fabs(g.x) + std::fabs(g.y) + std::fabs(g.z), 0.1f);
}

TEST_F(LatticeNoise, MirroredBelowMinusThirtyNineNineNineNine) {
    // -39999 shifts to 1; -39999.5 mirrors to 1.5, as -39998.5 shifts to it.
    Vec3f g1, g2;
    const float a = eval(-39999.5f, 2.0f, 3.0f, g1);
    // A copy, since clearLog empties the log before the second evaluation fills it.
    const std::vector<testhost::ApiCall> first = api.log;
    api.clearLog();
    const float b = eval(-39998.5f, 2.0f, 3.0f, g2);
    EXPECT_EQ(a, b);
    // The x gradient is equal, not negated: it is reported along the mirrored axis, as the
    // derivative test also relies on.
    EXPECT_EQ(g1.x, g2.x);
    ASSERT_EQ(api.log.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(api.log[i].args, first[i].args);
    EXPECT_EQ(api.log[0].args[0], 1.0f);  // t = 1.5 - 0.5

    // -39999 itself is not mirrored: shifted to 1, t = 0.5, the lattice starts at 0.
    api.clearLog();
    eval(-39999.0f, 2.0f, 3.0f, g1);
    EXPECT_EQ(api.log[0].args[0], 0.0f);
}

class XyzGenerator : public ::testing::Test {
protected:
    Vec3f gen(int mode, Vec3f at, Vec4f offset, Vec3f scale, Vec3f angles, const Mat3f& m,
              float a = 0.0f, float b = 0.0f) const {
        return f_vexa_quor_XYZGenerator(nullptr, state, mode, at, m, offset, scale, angles, a, b);
    }
    // Compares bits, so 0 and -0 count as different, which a comparison with == would miss.
    static bool same(const Vec3f& x, const Vec3f& y) { return std::memcmp(&x, &y, sizeof x) == 0; }
    ShadeState state = testhost::makeState();
    const Mat3f identity{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    const Mat3f shear{{1, 2, 0, 0, 1, 0, 3, 0, 1}};
    const Vec3f p{0.5f, -1.5f, 2.25f};
    const Vec3f one{1, 1, 1};
    const Vec3f none{0, 0, 0};
    const Vec4f zero4{0, 0, 0, 0};
};

TEST_F(XyzGenerator, NeutralSettingsReturnThePoint) {
    // Modes 1, 2 and -1 receive the shear matrix yet return p, so only mode 0 applies the matrix;
    // it therefore gets the identity here.
    EXPECT_TRUE(same(gen(1, p, zero4, one, none, shear), p));
    EXPECT_TRUE(same(gen(0, p, zero4, one, none, identity), p));
    EXPECT_TRUE(same(gen(2, p, zero4, one, none, shear), p));
    EXPECT_TRUE(same(gen(-1, p, zero4, one, none, shear), p));
}

TEST_F(XyzGenerator, ModeZeroMultipliesTheMatrixByTheColumnVector) {
    // Row 0 is (1, 2, 0): x' = x + 2y; row 2 is (3, 0, 1): z' = 3x + z.
    const Vec3f r = gen(0, p, zero4, one, none, shear);
    // For p this is (-2.5, -1.5, 3.75), exact in floats, so bits can be compared. The transposed
    // matrix would give x' = 7.25.
    EXPECT_TRUE(same(r, Vec3f{p.x + 2.0f * p.y, p.y, 3.0f * p.x + p.z}));
}

TEST_F(XyzGenerator, RotatesByMinusTheAnglesZFirst) {
    // A quarter turn, rounded to float, so its cosine is not quite zero and the checks need a
    // tolerance. Turning (1, 0, 0) by minus this angle about z gives (0, -1, 0).
    const float q = 1.5707964f;
    const auto near = [](Vec3f a, Vec3f b) {
        EXPECT_NEAR(a.x, b.x, 1e-6f);
        EXPECT_NEAR(a.y, b.y, 1e-6f);
        EXPECT_NEAR(a.z, b.z, 1e-6f);
    };
    near(gen(1, Vec3f{1, 0, 0}, zero4, one, Vec3f{0, 0, q}, identity), Vec3f{0, -1, 0});
    near(gen(1, Vec3f{0, 1, 0}, zero4, one, Vec3f{q, 0, 0}, identity), Vec3f{0, 0, -1});
    near(gen(1, Vec3f{1, 0, 0}, zero4, one, Vec3f{0, q, 0}, identity), Vec3f{0, 0, 1});

    // A general case against Rx(-ax) Ry(-ay) Rz(-az) q in double, scaled after the shift.
    const double ax = -0.6, ay = -0.6, az = 0.5;
    const Vec3f s{2.0f, 0.5f, 3.0f};
    const Vec4f off{0.25f, -1.0f, 0.5f, 7.0f};
    double v[3] = {double(p.x), double(p.y), double(p.z)};
    // Each call updates v in place, so the calls below compose in order: z, y, then x. Both old
    // components are saved first because the second formula needs the unrotated one. The y turn
    // uses the plane (2, 0), not (0, 2), which would reverse its direction.
    const auto rot = [&v](int i, int j, double a) {  // rotation by a in the (i, j) plane
        const double c = std::cos(a), sn = std::sin(a), vi = v[i], vj = v[j];
        v[i] = c * vi - sn * vj;
        v[j] = sn * vi + c * vj;
    };
    rot(0, 1, -az);
    rot(2, 0, -ay);
    rot(1, 2, -ax);
    const Vec3f r = gen(1, p, off, s, Vec3f{float(ax), float(ay), float(az)}, identity);
    // The offset is added after the rotation and before the scale; the 7 in its w has no place in
    // the expected value.
    EXPECT_NEAR(double(r.x), double(s.x) * (v[0] + double(off.x)), 1e-5);
    EXPECT_NEAR(double(r.y), double(s.y) * (v[1] + double(off.y)), 1e-5);
    EXPECT_NEAR(double(r.z), double(s.z) * (v[2] + double(off.z)), 1e-5);
}

TEST_F(XyzGenerator, OffsetIsScaledAndItsWAndTheExtrasAreIgnored) {
    // The offset 1 becomes 2 because scaling comes last; added after the scale it would stay 1.
    EXPECT_TRUE(same(gen(1, Vec3f{0, 0, 0}, Vec4f{1, 0, 0, 0}, Vec3f{2, 2, 2}, none, identity),
                     Vec3f{2, 0, 0}));
    const Vec3f angles{0.3f, -0.2f, 1.1f};
    const Vec4f off{0.5f, 0.25f, -2.0f, 0.0f};
    const Vec3f base = gen(1, p, off, Vec3f{1.5f, 2.0f, 0.5f}, angles, identity);
    // Only the offset's w and the two trailing arguments differ from base, so equal bits show that
    // these values have no effect on this input.
    EXPECT_TRUE(same(gen(1, p, Vec4f{off.x, off.y, off.z, 123.0f}, Vec3f{1.5f, 2.0f, 0.5f}, angles,
                         identity, 4.0f, -9.0f),
                     base));
}

}  // namespace
}  // namespace oxa
