// The runtime routines give the bits of their stated order of operations: each case sits at an
// input, found by a small search, where the plausible regroupings round differently, and the
// expected value is formed step by step in float in the stated order. The ramp is checked
// beyond its bounds.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/runtime.h"
#include "support/float_order.h"

namespace oxa {
namespace {

using namespace test;

// ---- sl_lib_normalize and dot ----------------------------------------------------------------

enum class Norm { Stated, YZFirst, XZFirst, Divide };

// Reference form of sl_lib_normalize, also used for the last step of bendAs. Only the sum differs
// for YZFirst and XZFirst; Divide keeps the stated sum and rounds each component once instead of
// going through the reciprocal.
Vec3f normalizeAs(const Vec3f& v, Norm n) {
    const float xx = v.x * v.x;
    const float yy = v.y * v.y;
    const float zz = v.z * v.z;
    float sum = (xx + yy) + zz;
    if (n == Norm::YZFirst) sum = xx + (yy + zz);
    if (n == Norm::XZFirst) sum = (xx + zz) + yy;
    const float length = std::sqrt(sum);
    // Written as a negated test so that a NaN length takes this exit too: a zero vector and one
    // with a NaN component both come back unchanged.
    if (!(length > 0.0f)) return v;
    if (n == Norm::Divide) return Vec3f{v.x / length, v.y / length, v.z / length};
    const float r = 1.0f / length;
    return Vec3f{v.x * r, v.y * r, v.z * r};
}

TEST(RuntimeOrder, NormalizeSumsFromXAndMultipliesByOneReciprocal) {
    const Norm groupings[] = {Norm::YZFirst, Norm::XZFirst, Norm::Divide};
    // One condition per grouping and component.
    const std::vector<Vec3f> cases = test::coverInputs(
        9, [](Rng& r) { return r.vec3(-4.0f, 4.0f); },
        [&](const Vec3f& c, int i) {
            // The index packs both choices: i / 3 picks the grouping and i % 3 the component, so i
            // = 5 means XZFirst and z. The count 9 passed above is 3 groupings times 3 components
            // and has to grow with the array.
            return !sameBits(test::component(normalizeAs(c, Norm::Stated), i % 3),
                             test::component(normalizeAs(c, groupings[i / 3]), i % 3));
        });
    // With no cases the loop below would pass without checking anything.
    ASSERT_FALSE(cases.empty());
    for (const Vec3f& v : cases)
        EXPECT_SAME_BITS(sl_lib_normalize(v), normalizeAs(v, Norm::Stated));
}

TEST(RuntimeOrder, DotAddsTheZTermLast) {
    struct Pair {
        Vec3f a, b;
    };
    const auto p = searchInput(
        [](Rng& r) {
            return Pair{r.vec3(-2.0f, 2.0f), r.vec3(-2.0f, 2.0f)};
        },
        [](const Pair& c) {
            const float x = c.a.x * c.b.x;
            const float y = c.a.y * c.b.y;
            const float z = c.a.z * c.b.z;
            // Float addition commutes but does not associate, so three terms can be paired in
            // three ways. One pair of vectors has to tell the stated way from both others.
            return !sameBits((x + y) + z, x + (y + z)) && !sameBits((x + y) + z, (x + z) + y);
        });
    // ASSERT leaves the test on failure, which keeps the dereferences of p below from touching an
    // empty optional.
    ASSERT_TRUE(p.has_value());
    const float want = (p->a.x * p->b.x + p->a.y * p->b.y) + p->a.z * p->b.z;
    EXPECT_SAME_BITS(dot(p->a, p->b), want);
}

// ---- operator* -------------------------------------------------------------------------------

enum class Row { Stated, FromW, Pairs };

// Reference for component j of v * m, with m a flat array of 16: j = 1 reads elements 1, 5, 9 and
// 13. The four products are common to all groupings; only the order of the additions changes.
float columnAs(const Vec4f& v, const Mat4f& m, int j, Row g) {
    const float a = v.x * m[j];
    const float b = v.y * m[4 + j];
    const float c = v.z * m[8 + j];
    const float d = v.w * m[12 + j];
    if (g == Row::FromW) return a + (b + (c + d));
    if (g == Row::Pairs) return (a + b) + (c + d);
    return ((a + b) + c) + d;
}

TEST(RuntimeOrder, RowVectorTimesMatrixSumsEachColumnFromX) {
    struct Case {
        Vec4f v;
        Mat4f m;
    };
    const auto c = searchInput(
        [](Rng& r) {
            Case k;
            k.v = Vec4f{r.uniform(-3, 3), r.uniform(-3, 3), r.uniform(-3, 3), r.uniform(-3, 3)};
            for (float& e : k.m.m) e = r.uniform(-3, 3);
            return k;
        },
        [](const Case& k) {
            // A case counts only if all four columns tell the stated sum from both regroupings, so
            // a wrong order in a single column of the product still shows.
            for (int j = 0; j < 4; ++j) {
                const float s = columnAs(k.v, k.m, j, Row::Stated);
                if (sameBits(s, columnAs(k.v, k.m, j, Row::FromW)) ||
                    sameBits(s, columnAs(k.v, k.m, j, Row::Pairs)))
                    return false;
            }
            return true;
        });
    ASSERT_TRUE(c.has_value());
    const Vec4f got = c->v * c->m;
    // The parentheses around Vec4f{...} are needed: the preprocessor does not group by braces and
    // would split the macro argument at the commas.
    EXPECT_SAME_BITS(
        got, (Vec4f{columnAs(c->v, c->m, 0, Row::Stated), columnAs(c->v, c->m, 1, Row::Stated),
                    columnAs(c->v, c->m, 2, Row::Stated), columnAs(c->v, c->m, 3, Row::Stated)}));
}

// ---- sl_lib_log2 -----------------------------------------------------------------------------

TEST(RuntimeOrder, Log2DividesByTheDivisor) {
    const auto x = searchInput([](Rng& r) { return r.uniform(0.001f, 1000.0f); },
                               [](float c) {
                                   const float l = std::log(c);
                                   // Dividing rounds once, multiplying by the rounded reciprocal
                                   // rounds twice. Only an input where the two results differ can
                                   // show which one is used.
                                   return !sameBits(l / 0.6931478f, l * (1.0f / 0.6931478f));
                               });
    ASSERT_TRUE(x.has_value());
    EXPECT_SAME_BITS(sl_lib_log2(*x), std::log(*x) / 0.6931478f);
}

// ---- soft terminator ramp --------------------------------------------------------------------

enum class Ramp { Stated, TimesFive, SquareLast, Expanded };

// Reference ramp. A cosine of 0.15 gives d = 0.1, s = 0.5 and weight 0.25 * 2 = 0.5. NaN fails
// both comparisons on d and therefore yields 0.
float rampAs(float cosine, Ramp g) {
    const float d = cosine - 0.05f;
    if (d > 0.2f) return 1.0f;
    if (!(d > 0.0f)) return 0.0f;
    // 0.2f is not exactly one fifth, so d * 5 and d / 0.2f can differ in the last bit.
    const float s = g == Ramp::TimesFive ? d * 5.0f : d / 0.2f;
    if (g == Ramp::SquareLast) return s * (s * (3.0f - 2.0f * s));
    if (g == Ramp::Expanded) return 3.0f * (s * s) - 2.0f * ((s * s) * s);
    return (s * s) * (3.0f - 2.0f * s);
}

TEST(RuntimeOrder, TerminatorRampDividesByTheWidthAndSquaresFirst) {
    // The range stays just inside 0.05 to 0.25. Outside it every form returns the same 0 or 1, and
    // no input could separate them.
    const auto c = searchInput([](Rng& r) { return r.uniform(0.0501f, 0.2499f); },
                               [](float k) {
                                   const float s = rampAs(k, Ramp::Stated);
                                   return !sameBits(s, rampAs(k, Ramp::TimesFive)) &&
                                          !sameBits(s, rampAs(k, Ramp::SquareLast)) &&
                                          !sameBits(s, rampAs(k, Ramp::Expanded));
                               });
    ASSERT_TRUE(c.has_value());
    EXPECT_SAME_BITS(terminatorRamp(*c), rampAs(*c, Ramp::Stated));
}

TEST(RuntimeOrder, TerminatorRampBeyondItsBounds) {
    // The unclamped polynomial s·s·(3 − 2s) at these cosines is neither 0 nor 1.
    auto polynomial = [](float cosine) {
        const float s = (cosine - 0.05f) / 0.2f;
        return (s * s) * (3.0f - 2.0f * s);
    };
    struct Case {
        float cosine, weight;
    };
    for (const Case c : {Case{0.3f, 1.0f}, Case{0.26f, 1.0f}, Case{0.9f, 1.0f}, Case{0.04f, 0.0f},
                         Case{0.0f, 0.0f}, Case{-0.2f, 0.0f}}) {
        // Makes sure the case can detect a missing clamp. At 0.3, s = 1.25 and the polynomial
        // gives 1.5625 * 0.5 = 0.78125 rather than 1; at 0, s = -0.25 gives 0.21875 rather than 0.
        ASSERT_FALSE(sameBits(polynomial(c.cosine), c.weight)) << c.cosine;
        EXPECT_SAME_BITS(terminatorRamp(c.cosine), c.weight) << c.cosine;
    }
}

// ---- reflection bend -------------------------------------------------------------------------

enum class Bend { Stated, QaFromTheRight, QaCrossProductFirst, QcLiteral, SSplit };

// Steps 3 to 9 of the bend (the caller has made sure that step 2 does not keep R).
Vec3f bendAs(const Vec3f& I, const Vec3f& N, const Vec3f& Ng, Bend g) {
    // A local dot product in the stated order, so the expected value does not depend on the
    // runtime's own dot.
    auto d3 = [](const Vec3f& p, const Vec3f& q) { return (p.x * q.x + p.y * q.y) + p.z * q.z; };
    const float a = d3(Ng, I);
    const float b = d3(Ng, N);
    const float c = d3(I, N);
    const float cross = ((c * a) * (-2.0f)) * b;
    float qa = (b * b + a * a) + cross;
    if (g == Bend::QaFromTheRight) qa = b * b + (a * a + cross);
    if (g == Bend::QaCrossProductFirst) qa = (b * b + a * a) + (c * (a * b)) * (-2.0f);
    const float qb = (2.0f * (c * a - b)) * 0.05f;
    // The product rounds to the float just above 0.0025f, which is the difference QcLiteral
    // probes. Folding it into the literal changes the result.
    const float Q = 0.05f * 0.05f;
    const float qc = (g == Bend::QcLiteral ? 0.0025f : Q) - a * a;
    const float D = qb * qb + (qa * (-4.0f)) * qc;
    // A negative D makes q NaN, which spreads through t into every component. Nothing here handles
    // that; the search below discards such inputs.
    const float q = std::sqrt(D);
    const float t1 = (-q - qb) / (qa + qa);
    const float t2 = (q - qb) / (qa + qa);
    // The larger root gives the bent direction the greater share of N.
    const float t = t1 > t2 ? t1 : t2;
    const float s = g == Bend::SSplit ? 0.05f / a - (b * t) / a : (0.05f - b * t) / a;
    const Vec3f R{t * N.x + s * I.x, t * N.y + s * I.y, t * N.z + s * I.z};
    return normalizeAs(R, Norm::Stated);
}

TEST(RuntimeOrder, ReflectionBendFormsItsQuadraticInTheStatedOrder) {
    struct Case {
        Vec3f I, N, Ng;
    };
    const auto k = searchInput(
        [](Rng& r) {
            // A grazing incident ray and a tilted normal, so the plain reflection dips below the
            // geometric surface and the quadratic has real roots.
            const Vec3f I = sl_lib_normalize(
                Vec3f{r.uniform(0.6f, 1.0f), r.uniform(-0.3f, 0.3f), r.uniform(-0.3f, -0.05f)});
            const Vec3f N = sl_lib_normalize(
                Vec3f{r.uniform(0.1f, 0.5f), r.uniform(-0.2f, 0.2f), r.uniform(0.8f, 1.0f)});
            const Vec3f Ng =
                sl_lib_normalize(Vec3f{r.uniform(-0.1f, 0.1f), r.uniform(-0.1f, 0.1f), 1.0f});
            return Case{I, N, Ng};
        },
        [](const Case& c) {
            const float kk = 2.0f * dot(c.I, c.N);
            const Vec3f R{c.I.x - kk * c.N.x, c.I.y - kk * c.N.y, c.I.z - kk * c.N.z};
            // Keeps only rays whose plain reflection falls short of the 0.05 limit, the
            // precondition of bendAs.
            if (!(dot(R, c.Ng) < 0.05f)) return false;
            const Vec3f s = bendAs(c.I, c.N, c.Ng, Bend::Stated);
            // Checking x is enough: a NaN root reaches all three components, and normalizeAs hands
            // a NaN vector back as it is.
            if (!std::isfinite(s.x)) return false;
            for (Bend g :
                 {Bend::QaFromTheRight, Bend::QaCrossProductFirst, Bend::QcLiteral, Bend::SSplit})
                if (sameBits(s, bendAs(c.I, c.N, c.Ng, g))) return false;
            return true;
        });
    ASSERT_TRUE(k.has_value());
    EXPECT_SAME_BITS(reflectionBend(k->I, k->N, k->Ng), bendAs(k->I, k->N, k->Ng, Bend::Stated));
}

}  // namespace
}  // namespace oxa
