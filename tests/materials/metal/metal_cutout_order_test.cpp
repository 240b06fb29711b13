// The metal's cut-out patterns give the bits of their stated order of operations: the pattern
// point, the staggered circles, the circle grid, the staggered squares and the hexagons decide
// hole or metal as stated at points found by a small search next to a rim, where the plausible
// regroupings decide the other way; the opacity map gives its grey as stated; and the smooth
// edge of the lattice's lines holds its clamps just beyond both ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "materials/metal/metal_fixture.h"
#include "materials/metal_maps.h"
#include "support/float_order.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/Textures.h"

namespace oxa {
namespace {

using namespace test;

enum class Cut {
    Stated,
    PointScaledLast,  // (u·k)·scale in place of u·(k·scale)
    RowPitchFirst,    // hexagon rows: (v·scale)·((0.5k)·1.7320508)
    RadiusDivided,    // (size·0.5)/(space + size) in place of (size·k)·0.5
    SquaredTest,      // the squared distance against the squared radius
    Hypot,            // hypot(a, b) in place of sqrt(a·a + b·b)
    TopOnce,          // 1 − h in place of (1 − w) + h
    WallDivided,      // space/(space + size) in place of space·k
    WallRatioFirst,   // (space·k)·(|c1 − c2|/(|c1 − P| + |c2 − P|))
    GapFromSquares,   // (F2 − F1)/(√F2 + √F1) in place of √F2 − √F1
};

struct CutCase {
    int kind;
    Vec2f point;
    float scale, centre, space, size;
};

// Centre (i, j) of the staggered grid about the cell of P: a column whose centre has an even
// integer part sits half a cell higher.
Vec2f staggered(const Vec2f& P, int i, int j) {
    const float X = (std::floor(P.x) + 0.5f) + static_cast<float>(i);
    const bool odd = X - 2.0f * std::floor(0.5f * X) >= 1.0f;
    const float Y = (std::floor(P.y) + 0.5f) + static_cast<float>(j);
    return Vec2f{X, odd ? Y : Y + 0.5f};
}

float squared(const Vec2f& a, const Vec2f& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dy * dy + dx * dx;
}

float length(const Vec2f& a, const Vec2f& b) { return std::sqrt(squared(a, b)); }

float cutoutAs(const CutCase& c, Cut g) {
    const float k = 1.0f / (c.space + c.size);
    const float c0 = c.centre - 0.5f;
    auto scaled = [&](float x) {
        return g == Cut::PointScaledLast ? (x * k) * c.scale : x * (k * c.scale);
    };
    Vec2f P{scaled(c.point.x) - c0, scaled(c.point.y) - c0};
    if (c.kind == metal::CUTOUT_HEXAGONS) {
        const float pitch = (0.5f * k) * 1.7320508f;
        P.y = (g == Cut::RowPitchFirst ? (c.point.y * c.scale) * pitch
                                       : c.point.y * (c.scale * pitch)) -
              c0;
    }
    const float r =
        g == Cut::RadiusDivided ? (c.size * 0.5f) / (c.space + c.size) : (c.size * k) * 0.5f;
    const float w = g == Cut::WallDivided ? c.space / (c.space + c.size) : c.space * k;
    switch (c.kind) {
        case metal::CUTOUT_STAGGERED_CIRCLES: {
            float best = 1000.0f;
            for (int i = -1; i <= 1; ++i)
                for (int j = -1; j <= 1; ++j) {
                    const float q = squared(P, staggered(P, i, j));
                    if (q < best) best = q;
                }
            if (g == Cut::SquaredTest) return !(best > r * r) ? 0.0f : 1.0f;
            return !(std::sqrt(best) > r) ? 0.0f : 1.0f;
        }
        case metal::CUTOUT_CIRCLE_GRID: {
            const float a = 0.5f - (P.x - std::floor(P.x));
            const float b = 0.5f - (P.y - std::floor(P.y));
            if (g == Cut::SquaredTest) return a * a + b * b <= r * r ? 0.0f : 1.0f;
            const float d = g == Cut::Hypot ? std::hypot(a, b) : std::sqrt(a * a + b * b);
            return d <= r ? 0.0f : 1.0f;
        }
        case metal::CUTOUT_STAGGERED_SQUARES: {
            if (0.5f * P.y - std::floor(0.5f * P.y) > 0.5f) P.x = P.x - 0.5f;
            const Vec2f f{P.x - std::floor(P.x), P.y - std::floor(P.y)};
            const float h = 0.5f * w;
            const float top = g == Cut::TopOnce ? 1.0f - h : (1.0f - w) + h;
            return h < f.x && f.x < top && h < f.y && f.y < top ? 0.0f : 1.0f;
        }
        default: {  // hexagons
            float F1 = 1000.0f;
            float F2 = 1000.0f;
            Vec2f n1{0.0f, 0.0f};
            Vec2f n2{0.0f, 0.0f};
            for (int i = -1; i <= 1; ++i)
                for (int j = -1; j <= 1; ++j) {
                    const Vec2f n = staggered(P, i, j);
                    const float q = squared(P, n);
                    if (F1 > q) {
                        F2 = F1;
                        n2 = n1;
                        F1 = q;
                        n1 = n;
                    } else if (F2 > q) {
                        F2 = q;
                        n2 = n;
                    }
                }
            const float s1 = std::sqrt(F1);
            const float s2 = std::sqrt(F2);
            const float e = g == Cut::GapFromSquares ? (F2 - F1) / (s2 + s1) : s2 - s1;
            const float across = length(n1, P) + length(n2, P);
            const float thr = g == Cut::WallRatioFirst ? w * (length(n1, n2) / across)
                                                       : (w * length(n1, n2)) / across;
            return thr > e ? 1.0f : 0.0f;
        }
    }
}

// `x` moved by `steps` floats.
float nudged(float x, int steps) {
    for (; steps > 0; --steps) x = std::nextafter(x, 2.0f * std::fabs(x) + 1.0f);
    for (; steps < 0; ++steps) x = std::nextafter(x, -2.0f * std::fabs(x) - 1.0f);
    return x;
}

constexpr double kRoot3 = 1.7320508075688772;

// A candidate of `kind` whose pattern point lies on a rim, worked out in double and then moved
// a few floats either way: a point where the hole test is decided by its last bits.
CutCase rimCase(Rng& r, int kind) {
    CutCase c;
    c.kind = kind;
    c.scale = r.uniform(0.5f, 4.0f);
    c.centre = r.uniform(0.0f, 1.0f);
    c.space = r.uniform(0.05f, 0.5f);
    c.size = r.uniform(0.5f, 2.0f);
    auto wide = [](float x) { return static_cast<double>(x); };
    auto draw = [&] { return wide(r.uniform(0.0f, 1.0f)); };
    const double scale = wide(c.scale);
    const double k = 1.0 / (wide(c.space) + wide(c.size));
    const double rad = 0.5 * wide(c.size) * k;
    const double w = wide(c.space) * k;
    const double n = static_cast<double>(r.next() % 3);
    const double m = static_cast<double>(r.next() % 3);
    const double angle = 6.283185307179586 * draw();
    // The shift of a staggered column: half a cell when its centre's integer part is even.
    auto lift = [](double col) { return std::fmod(col, 2.0) == 0.0 ? 0.5 : 0.0; };
    double Px;
    double Py;
    if (kind == metal::CUTOUT_STAGGERED_CIRCLES || kind == metal::CUTOUT_CIRCLE_GRID) {
        const double lifted = kind == metal::CUTOUT_STAGGERED_CIRCLES ? lift(n) : 0.0;
        Px = n + 0.5 + rad * std::cos(angle);
        Py = m + 0.5 + lifted + rad * std::sin(angle);
    } else if (kind == metal::CUTOUT_STAGGERED_SQUARES) {
        const double h = 0.5 * w;
        const double edge = r.next() % 2 == 0 ? h : 1.0 - h;
        const double along = h + (1.0 - w) * draw();
        const bool across = r.next() % 2 == 0;
        const double fy = across ? edge : along;
        Py = m + fy;
        // Odd rows are offset by half a cell.
        Px = n + (across ? along : edge) + (std::fmod(m, 2.0) == 1.0 ? 0.5 : 0.0);
    } else {
        // On the wall's edge between a centre and one of its neighbours: the bisector moved by
        // half the wall width towards the first.
        const double ax = n + 0.5;
        const double ay = m + 0.5 + lift(n);
        const double bx = ax + static_cast<double>(r.next() % 2);
        double by = m + 0.5 + lift(bx - 0.5) + (static_cast<double>(r.next() % 3) - 1.0);
        if (bx == ax && by == ay) by = ay + 1.0;
        const double dx = ax - bx;
        const double dy = ay - by;
        const double L = std::sqrt(dx * dx + dy * dy);
        const double t = 0.2 * (draw() - 0.5);
        Px = 0.5 * (ax + bx) + 0.5 * w * dx / L - t * dy / L;
        Py = 0.5 * (ay + by) + 0.5 * w * dy / L + t * dx / L;
    }
    const double c0 = wide(c.centre) - 0.5;
    const double u = (Px + c0) / (k * scale);
    const double v = kind == metal::CUTOUT_HEXAGONS ? (Py + c0) / (scale * 0.5 * k * kRoot3)
                                                    : (Py + c0) / (k * scale);
    const int du = static_cast<int>(r.next() % 17) - 8;
    const int dv = static_cast<int>(r.next() % 17) - 8;
    c.point = Vec2f{nudged(static_cast<float>(u), du), nudged(static_cast<float>(v), dv)};
    return c;
}

float opacity(const CutCase& c) {
    ScriptedShaderAPI api;
    return f_qvMetalCutoutOpacity(&api, physicalState(), c.kind, c.point, c.scale,
                                  TextureSampler2D{}, Mat3f{}, c.centre, c.space, c.size);
}

TEST(MetalCutoutOrder, PatternsDecideTheirRimsInTheStatedOrder) {
    struct Pattern {
        int kind;
        std::vector<Cut> groupings;
    };
    const Pattern patterns[] = {
        {metal::CUTOUT_STAGGERED_CIRCLES,
         {Cut::PointScaledLast, Cut::RadiusDivided, Cut::SquaredTest}},
        {metal::CUTOUT_CIRCLE_GRID,
         {Cut::PointScaledLast, Cut::RadiusDivided, Cut::SquaredTest, Cut::Hypot}},
        {metal::CUTOUT_STAGGERED_SQUARES, {Cut::PointScaledLast, Cut::WallDivided, Cut::TopOnce}},
        {metal::CUTOUT_HEXAGONS,
         {Cut::PointScaledLast, Cut::RowPitchFirst, Cut::WallDivided, Cut::WallRatioFirst,
          Cut::GapFromSquares}},
    };
    for (const Pattern& p : patterns) {
        SCOPED_TRACE("kind " + std::to_string(p.kind));
        // Conditions: each grouping decides the other way.
        const std::vector<CutCase> cases = coverInputs(
            static_cast<int>(p.groupings.size()), [&](Rng& r) { return rimCase(r, p.kind); },
            [&](const CutCase& c, int i) {
                return !sameBits(cutoutAs(c, Cut::Stated),
                                 cutoutAs(c, p.groupings[static_cast<std::size_t>(i)]));
            });
        ASSERT_FALSE(cases.empty());
        for (const CutCase& c : cases)
            EXPECT_SAME_BITS(opacity(c), cutoutAs(c, Cut::Stated))
                << "at (" << c.point.x << ", " << c.point.y << "), scale " << c.scale << ", centre "
                << c.centre << ", space " << c.space << ", size " << c.size;
    }
}

// ---- opacity map -------------------------------------------------------------------------------

enum class Grey { Stated, FromBlue, TimesThird };

float greyAs(const Vec4f& t, Grey g) {
    if (g == Grey::FromBlue) return (t.x + (t.y + t.z)) / 3.0f;
    if (g == Grey::TimesThird) return ((t.x + t.y) + t.z) * 0.3333333f;
    return ((t.x + t.y) + t.z) / 3.0f;
}

TEST(MetalCutoutOrder, OpacityMapGreyIsASumFromRedDividedByThree) {
    const Grey groupings[] = {Grey::FromBlue, Grey::TimesThird};
    const std::vector<Vec4f> texels = test::coverSplits<1>(
        groupings,
        [](Rng& r) {
            return Vec4f{r.uniform(0.0f, 1.0f), r.uniform(0.0f, 1.0f), r.uniform(0.0f, 1.0f),
                         r.uniform(0.0f, 1.0f)};
        },
        [](const Vec4f& t, Grey g) { return greyAs(t, g); });
    ASSERT_FALSE(texels.empty());
    for (const Vec4f& t : texels) {
        testhost::Texture2D map = testhost::Texture2D::constant(t);
        ScriptedShaderAPI api;
        EXPECT_SAME_BITS(
            f_qvMetalCutoutOpacity(&api, physicalState(), metal::CUTOUT_MAP, Vec2f{0.25f, 0.75f},
                                   2.0f, map.sampler(), test::identity3(), 0.5f, 0.1f, 0.9f),
            greyAs(t, Grey::Stated));
    }
}

// ---- the lattice's smooth edge ---------------------------------------------------------------

// Coverage of the segment A to B by a line of half-width h with its smooth edge from lo to h;
// `clamped` false leaves out the two ends of the edge.
float coverage(const Vec2f& f, const Vec2f& A, const Vec2f& B, float h, float lo, bool clamped) {
    Vec2f d{B.x - A.x, B.y - A.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len > 0.0f) d = Vec2f{d.x * (1.0f / len), d.y * (1.0f / len)};
    const float t = (f.x - A.x) * d.x + (f.y - A.y) * d.y;
    const Vec2f q = t < 0.0f ? A : t > len ? B : Vec2f{A.x + t * d.x, A.y + t * d.y};
    const float e = length(f, q);
    if (clamped && e < lo) return 1.0f;
    if (clamped && e >= h) return 0.0f;
    const float c = 1.0f - smooth((e - lo) / (h - lo));
    return c == c ? c : 0.0f;
}

float latticeAs(const Vec2f& f, float h, bool clamped) {
    const float lo = h - 0.001f;
    auto on = [&](float ax, float ay, float bx, float by) {
        return coverage(f, Vec2f{ax, ay}, Vec2f{bx, by}, h, lo, clamped);
    };
    auto unite = [](float a, float b) { return (a + b) - a * b; };
    const float c1 = on(0, 0, 0, 1);
    const float c2 = on(0, 1, 1, 1);
    const float c3 = on(1, 1, 1, 2);
    const float c4 = on(1, 2, 0, 2);
    const float c5 = on(0, 0, 1, 1);
    const float c6 = on(0, 1, 1, 0);
    return unite(unite(c5, c6), unite(unite(c1, c2), unite(c3, c4)));
}

TEST(MetalCutoutOrder, LatticeEdgeIsClampedJustBeyondBothEnds) {
    // Period 1 at scale 1 and centre 0.5: the pattern point is the point, and the lines have
    // half-width h = 0.05 with the edge from 0.049. Points a quarter and half an edge width
    // inside the line and outside it, beside the left edge and beside a diagonal.
    const float space = 0.1f;
    const float size = 0.9f;
    const float h = (space * (1.0f / (space + size))) * 0.5f;
    const float s = 0.70710677f;  // across the rising diagonal from (0.3, 0.3)
    const Vec2f points[] = {
        {0.0485f, 0.5f},                           // inside the left line, half an edge short
        {0.04875f, 0.375f},                        // a quarter short
        {0.0505f, 0.5f},                           // outside it, half an edge beyond
        {0.05025f, 0.625f},                        // a quarter beyond
        {0.3f - 0.0485f * s, 0.3f + 0.0485f * s},  // inside the rising diagonal
        {0.3f - 0.0505f * s, 0.3f + 0.0505f * s},  // outside it
    };
    for (const Vec2f& f : points) {
        const float want = latticeAs(f, h, true);
        ASSERT_FALSE(sameBits(want, latticeAs(f, h, false))) << f.x << ", " << f.y;
        ScriptedShaderAPI api;
        EXPECT_SAME_BITS(
            f_qvMetalCutoutOpacity(&api, physicalState(), metal::CUTOUT_DIAGONAL_LATTICE, f, 1.0f,
                                   TextureSampler2D{}, Mat3f{}, 0.5f, space, size),
            want)
            << f.x << ", " << f.y;
    }
}

}  // namespace
}  // namespace oxa
