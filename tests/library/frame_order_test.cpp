// The texture lookup, the tangent-frame routines and the 3-D texture-coordinate generator give
// the bits of their stated order of operations, at inputs found by a small search where each
// plausible regrouping rounds differently.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "library/frame_routines.h"
#include "library/texture_lookup.h"
#include "library/xyz_generator.h"
#include "support/float_order.h"
#include "support/request_fixture.h"
#include "testhost/StateBuilder.h"
#include "testhost/Textures.h"

namespace oxa {
namespace {

using namespace test;

// ---- f_lookupTexture2D -----------------------------------------------------------------------

TEST(LookupTexture2DOrder, RowVectorTimesTransformAddsTheTranslationLast) {
    struct Case {
        Vec2f uv;
        Mat3f m;
    };
    // x and y come from m[0], m[3], m[6] and m[1], m[4], m[7], so uv is a row vector and the third
    // row is the translation.
    auto stated = [](const Case& c) {
        return Vec2f{(c.uv.x * c.m[0] + c.uv.y * c.m[3]) + c.m[6],
                     (c.uv.x * c.m[1] + c.uv.y * c.m[4]) + c.m[7]};
    };
    // The same sum with the translation joined to the v term first. With a u term of 1, a v term
    // of 1e8 and a translation of -1e8, the stated order absorbs the 1 and gives 0, while this one
    // gives 1.
    auto fromTheRight = [](const Case& c) {
        return Vec2f{c.uv.x * c.m[0] + (c.uv.y * c.m[3] + c.m[6]),
                     c.uv.x * c.m[1] + (c.uv.y * c.m[4] + c.m[7])};
    };
    const std::vector<Case> cases = coverInputs(
        2,
        [](Rng& r) {
            return Case{Vec2f{r.uniform(-2, 2), r.uniform(-2, 2)}, r.matrix<Mat3f>(-2.0f, 2.0f)};
        },
        [&](const Case& c, int i) {
            const Vec2f a = stated(c);
            const Vec2f b = fromTheRight(c);
            // Condition 0 asks for a difference in x and condition 1 for one in y, so neither
            // component goes unchecked because only the other one rounds differently.
            return i == 0 ? !sameBits(a.x, b.x) : !sameBits(a.y, b.y);
        });
    // With no cases the loop below would compare nothing and the test would pass.
    ASSERT_FALSE(cases.empty());
    // The texel is the coordinate it was read at.
    testhost::Texture2D echo([](const Vec2f& st) { return Vec4f{st.x, st.y, 0.5f, 0.25f}; });
    const ShadeState state = testhost::makeState();
    for (const Case& c : cases) {
        const Vec3f got = f_lookupTexture2D(nullptr, state, c.uv, echo.sampler(), c.m);
        const Vec2f want = stated(c);
        // The echo texture turns the read coordinate into red and green, so the first two
        // components show its exact bits; 0.5 is its constant blue, and alpha has no place in the
        // result.
        EXPECT_SAME_BITS(got, (Vec3f{want.x, want.y, 0.5f}));
    }
}

// ---- f_basisToWorld --------------------------------------------------------------------------

struct FrameCase {
    Vec3f T, B, N, local;
};

// The three axes are drawn independently, so they are in general neither unit length nor
// perpendicular. Braces evaluate left to right, which fixes the order of the draws; reordering
// them changes the inputs for each test that uses this.
FrameCase frameCase(Rng& r) {
    return FrameCase{r.vec3(-1.5f, 1.5f), r.vec3(-1.5f, 1.5f), r.vec3(-1.5f, 1.5f),
                     r.vec3(-2.0f, 2.0f)};
}

TEST(BasisToWorldOrder, TheNormalTermIsAddedToTheSumOfTheOtherTwo) {
    auto stated = [](const FrameCase& c, int i) {
        const float x = c.local.x, y = c.local.y, z = c.local.z;
        // Swapping the two operands of one float addition keeps the result, so what matters here
        // is the bracket: B and T are summed before N joins.
        return z * component(c.N, i) + (y * component(c.B, i) + x * component(c.T, i));
    };
    // For terms T = 1, B = 1e8 and N = -1e8 this gives 1, while the stated order loses the 1 in
    // the first sum and gives 0.
    auto tLast = [](const FrameCase& c, int i) {
        const float x = c.local.x, y = c.local.y, z = c.local.z;
        return x * component(c.T, i) + (y * component(c.B, i) + z * component(c.N, i));
    };
    const std::vector<FrameCase> cases = coverInputs(3, frameCase, [&](const FrameCase& c, int i) {
        return !sameBits(stated(c, i), tLast(c, i));
    });
    ASSERT_FALSE(cases.empty());
    const ShadeState state = testhost::makeState();
    for (const FrameCase& c : cases) {
        EXPECT_SAME_BITS(f_basisToWorld(nullptr, state, frameOf(c.T, c.B, c.N), c.local),
                         (Vec3f{stated(c, 0), stated(c, 1), stated(c, 2)}));
    }
}

// ---- f_basisOrthonormalize -------------------------------------------------------------------

enum class Ortho { Stated, DotFromZ, Divide };

// Only DotFromZ changes the sum; Divide uses the stated dot product, so each alternative differs
// from the stated form in one respect.
float dotAs(const Vec3f& a, const Vec3f& b, Ortho g) {
    if (g == Ortho::DotFromZ) return a.x * b.x + (a.y * b.y + a.z * b.z);
    return (a.x * b.x + a.y * b.y) + a.z * b.z;
}

Vec3f unitAs(const Vec3f& v, Ortho g) {
    const float l = std::sqrt(dotAs(v, v, g));
    // Written as a negation so that a NaN length also returns the vector as it is, and a zero
    // vector is never divided by its length.
    if (!(l > 0.0f)) return v;
    if (g == Ortho::Divide) return Vec3f{v.x / l, v.y / l, v.z / l};
    // Multiplying by the reciprocal rounds twice, once for r and once for the product, where a
    // division rounds once; that is the difference Divide looks for.
    const float r = 1.0f / l;
    return Vec3f{v.x * r, v.y * r, v.z * r};
}

// N is used as given, without dividing by its squared length. For T = (1, 0, 1) and N = (0, 0, 2),
// d is 2 and T becomes (1, 0, -3) before normalising. B is the cross product of N with the
// finished T, so T must come first, and the incoming B is never read.
void orthonormalizeAs(const FrameCase& c, Ortho g, Vec3f& T, Vec3f& B) {
    const Vec3f& N = c.N;
    const float d = dotAs(c.T, N, g);
    T = unitAs(Vec3f{c.T.x - d * N.x, c.T.y - d * N.y, c.T.z - d * N.z}, g);
    B = unitAs(Vec3f{N.y * T.z - N.z * T.y, N.z * T.x - N.x * T.z, N.x * T.y - N.y * T.x}, g);
}

TEST(BasisOrthonormalizeOrder, ProjectionAndNormalisationsArePinned) {
    const Ortho groupings[] = {Ortho::DotFromZ, Ortho::Divide};
    // Conditions: each grouping, in each component of T and of B.
    const std::vector<FrameCase> cases = coverInputs(12, frameCase, [&](const FrameCase& c, int i) {
        Vec3f Ts, Bs, To, Bo;
        orthonormalizeAs(c, Ortho::Stated, Ts, Bs);
        orthonormalizeAs(c, groupings[i / 6], To, Bo);
        // Index i splits into grouping, vector and component: i = 10 gives grouping 1 (Divide), 10
        // % 6 = 4 and so B, and component 1, which is y.
        const int k = i % 3;
        return i % 6 < 3 ? !sameBits(component(Ts, k), component(To, k))
                         : !sameBits(component(Bs, k), component(Bo, k));
    });
    ASSERT_FALSE(cases.empty());
    const ShadeState state = testhost::makeState();
    for (const FrameCase& c : cases) {
        // The routine works in place on f, so the expected vectors are computed from the untouched
        // case c.
        Frame f = frameOf(c.T, c.B, c.N);
        f_basisOrthonormalize(nullptr, state, f);
        Vec3f T, B;
        orthonormalizeAs(c, Ortho::Stated, T, B);
        EXPECT_SAME_BITS(f[0], T);
        EXPECT_SAME_BITS(f[1], B);
        EXPECT_SAME_BITS(f[2], c.N);
    }
}

// ---- f_anisoRotateFrame ----------------------------------------------------------------------

TEST(AnisoRotateOrder, TheMapAngleIsRedTimesAmountAndBothVectorsComeFromTheOldOnes) {
    // A fixed seed gives one repeatable frame; this test checks the angle and the inputs of the
    // rotation, and searches for no regrouping.
    const FrameCase c = [] {
        Rng r(7);
        return frameCase(r);
    }();
    const float red = 0.8125f;
    const float amount = 1.3f;
    testhost::Texture2D map = testhost::Texture2D::constant(Vec4f{red, 0.5f, 0.5f, 1.0f});
    Mat3f identity{};
    identity[0] = identity[4] = identity[8] = 1.0f;
    ShadeState state = test::physicalState();
    Frame f = frameOf(c.T, c.B, c.N);
    // The angle argument 5.0 must be ignored because the map is enabled; the expected angle is
    // 0.8125 * 1.3, about 1.056. Green and blue differ from red, so reading another channel would
    // show.
    f_anisoRotateFrame(nullptr, state, f, 5.0f, true, map.sampler(), identity, amount);
    const float a = red * amount;
    const float co = std::cos(a);
    const float si = std::sin(a);
    // Both results are built from the original T and B. At a quarter turn T becomes B and B
    // becomes -T; feeding the new T into the second formula would give -B instead. The zero N term
    // stays because adding it can change the sign of a zero sum.
    auto rotated = [&](float x, float y, int i) {
        return 0.0f * component(c.N, i) + (y * component(c.B, i) + x * component(c.T, i));
    };
    EXPECT_SAME_BITS(f[0], (Vec3f{rotated(co, si, 0), rotated(co, si, 1), rotated(co, si, 2)}));
    EXPECT_SAME_BITS(f[1], (Vec3f{rotated(-si, co, 0), rotated(-si, co, 1), rotated(-si, co, 2)}));
    EXPECT_SAME_BITS(f[2], c.N);
}

// ---- f_vexa_quor_XYZGenerator ----------------------------------------------------------------

enum class Xyz { Stated, TransformFromTheRight, RowFromTheRight, RotateThePoint };

struct XyzCase {
    Vec3f point, scale, angles;
    Vec4f offset;
    Mat3f transform;
};

// Computes the expected point for one grouping. Mode 0 first multiplies by the transform, here
// with the point as a column vector (m[0], m[1], m[2] make x), unlike the row-vector form of the
// texture lookup; other modes start from the point itself.
Vec3f xyzAs(const XyzCase& k, int mode, Xyz g) {
    const Mat3f& m = k.transform;
    const Vec3f p = k.point;
    Vec3f q = p;
    if (mode == 0) {
        q = g == Xyz::TransformFromTheRight ? Vec3f{p.x * m[0] + (m[1] * p.y + m[2] * p.z),
                                                    m[3] * p.x + (m[4] * p.y + m[5] * p.z),
                                                    m[6] * p.x + (m[7] * p.y + m[8] * p.z)}
                                            : Vec3f{(p.x * m[0] + m[1] * p.y) + m[2] * p.z,
                                                    (m[3] * p.x + m[4] * p.y) + m[5] * p.z,
                                                    (m[6] * p.x + m[7] * p.y) + m[8] * p.z};
    }
    // Algebraically equal to the matrix path below, but each rotation rounds on the point instead
    // of on the matrix columns.
    if (g == Xyz::RotateThePoint) {
        // Rz(-z), then Ry(-y), then Rx(-x) applied to the point, then shift and scale.
        const float cz = std::cos(k.angles.z), sz = std::sin(k.angles.z);
        const Vec3f a{cz * q.x + sz * q.y, -sz * q.x + cz * q.y, q.z};
        const float cy = std::cos(k.angles.y), sy = std::sin(k.angles.y);
        const Vec3f b{cy * a.x - sy * a.z, a.y, sy * a.x + cy * a.z};
        const float cx = std::cos(k.angles.x), sx = std::sin(k.angles.x);
        const Vec3f c{b.x, cx * b.y + sx * b.z, -sx * b.y + cx * b.z};
        return Vec3f{k.scale.x * (c.x + k.offset.x), k.scale.y * (c.y + k.offset.y),
                     k.scale.z * (c.z + k.offset.z)};
    }
    const float sx = k.scale.x, sy = k.scale.y, sz = k.scale.z;
    // Each row is scaled with its offset already multiplied in: scale 2, offset 0.5 and coordinate
    // 3 give 2 * 3 + 1 = 7 when all angles are 0. The zeros are products with the scale, so a
    // negative scale makes them negative zeros.
    float M[3][4] = {{sx, 0.0f * sx, 0.0f * sx, k.offset.x * sx},
                     {0.0f * sy, sy, 0.0f * sy, k.offset.y * sy},
                     {0.0f * sz, 0.0f * sz, sz, k.offset.z * sz}};
    // Combines columns a and b in each row, reading both old values before writing either. Column
    // 3 is not touched, so the offset is never rotated.
    auto turn = [&M](int a, int b, float angle, bool yPair) {
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        for (auto& row : M) {
            const float ca = row[a];
            const float cb = row[b];
            if (yPair) {  // columns 0 and 2 become (c·col0 + s·col2, c·col2 − s·col0)
                row[a] = c * ca + s * cb;
                row[b] = c * cb - s * ca;
            } else {
                row[a] = c * ca - s * cb;
                row[b] = s * ca + c * cb;
            }
        }
    };
    // The turns multiply from the right, so the last one, z, acts on the point first. Changing
    // their order gives a different rotation.
    turn(1, 2, k.angles.x, false);
    turn(0, 2, k.angles.y, true);
    turn(0, 1, k.angles.z, false);
    Vec3f r;
    float* out[3] = {&r.x, &r.y, &r.z};
    // The stated form adds the offset last; RowFromTheRight adds it to the z term first.
    for (int i = 0; i < 3; ++i) {
        *out[i] = g == Xyz::RowFromTheRight
                      ? q.x * M[i][0] + (q.y * M[i][1] + (q.z * M[i][2] + M[i][3]))
                      : ((q.x * M[i][0] + q.y * M[i][1]) + q.z * M[i][2]) + M[i][3];
    }
    return r;
}

TEST(XyzGeneratorOrder, MatrixRotationsAndRowsArePinned) {
    struct Condition {
        int mode;
        Xyz g;
    };
    // The order must match the i / 3 lookup below: i = 7 picks RotateThePoint and component y. The
    // last two use mode 1, which keeps the transform out of the comparison.
    const Condition conditions[] = {
        {0, Xyz::TransformFromTheRight}, {1, Xyz::RowFromTheRight}, {1, Xyz::RotateThePoint}};
    // One condition per grouping and component.
    const std::vector<XyzCase> cases = coverInputs(
        9,
        [](Rng& r) {
            // The scale stays at 0.2 or above, so no row collapses to zero. The offset's fourth
            // component is fixed because xyzAs does not read it.
            return XyzCase{r.vec3(-3, 3), r.vec3(0.2f, 3.0f), r.vec3(-1.5f, 1.5f),
                           Vec4f{r.uniform(-1, 1), r.uniform(-1, 1), r.uniform(-1, 1), 0.5f},
                           r.matrix<Mat3f>(-2.0f, 2.0f)};
        },
        [&](const XyzCase& k, int i) {
            const Condition& c = conditions[i / 3];
            return !sameBits(component(xyzAs(k, c.mode, Xyz::Stated), i % 3),
                             component(xyzAs(k, c.mode, c.g), i % 3));
        });
    ASSERT_FALSE(cases.empty());
    const ShadeState state = testhost::makeState();
    for (const XyzCase& k : cases) {
        // Each case runs in both modes, whichever mode its condition was searched in.
        for (int mode : {0, 1}) {
            EXPECT_SAME_BITS(f_vexa_quor_XYZGenerator(nullptr, state, mode, k.point, k.transform,
                                                      k.offset, k.scale, k.angles, 0.0f, 0.0f),
                             xyzAs(k, mode, Xyz::Stated))
                << "mode " << mode;
        }
    }
}

}  // namespace
}  // namespace oxa
