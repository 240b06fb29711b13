// The local lights' shared routines on their own: the cube faces and the three image
// coordinates, and the shadow-colour blend with its rows chosen by the mean weight.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "lights/light_pipeline.h"
#include "lights/local/fixture.h"

namespace oxa {
namespace test {
namespace locallights {
namespace {

using local_light::lightCubeFace;
using local_light::projectorUv;
using local_light::shadowColorBlend;
using local_light::shadowCubeUv;
using local_light::shadowPerspectiveUv;

TEST(LightPipeline, CubeFaces) {
    const struct {
        const char* what;
        Vec3f v;
        Vec3f abc;
    } cases[] = {
        {"+x", {2.0f, 1.0f, -1.0f}, {-1.0f, 1.0f, -2.0f}},
        {"-x", {-2.0f, 1.0f, 0.5f}, {-0.5f, 1.0f, -2.0f}},
        {"+y", {0.5f, 3.0f, -1.0f}, {0.5f, -1.0f, -3.0f}},
        {"-y", {0.5f, -3.0f, -1.0f}, {0.5f, 1.0f, -3.0f}},
        {"+z", {0.5f, -1.0f, 4.0f}, {-0.5f, -1.0f, -4.0f}},
        {"-z", {0.5f, -1.0f, -4.0f}, {0.5f, -1.0f, -4.0f}},
        // Ties go to the later axis.
        {"|x| = |y| picks y", {1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, -1.0f}},
        {"|x| = |y| picks -y", {-1.0f, -1.0f, 0.5f}, {-1.0f, -0.5f, -1.0f}},
        {"|x| = |z| picks z", {1.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, -1.0f}},
        {"|y| = |z| picks -z", {0.0f, -1.0f, -1.0f}, {0.0f, -1.0f, -1.0f}},
        {"all equal picks z", {-1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, -1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectBits(lightCubeFace(c.v), c.abc, "face");
    }
}

// With {a, b, c} the face triple, the projector column fits u = 0.5 * a / c + 0.5 and v = 0.5 * b
// / c + 0.5. The corner {0.5, 0.5, 0.5} ties to +z with the triple {-0.5, 0.5, -0.5}, so a / c = 1
// gives u = 1 and b / c = -1 gives v = 0.
TEST(LightPipeline, ImageCoordinatesAtTheNamedDirections) {
    const struct {
        const char* what;
        Vec3f v;
        Vec2f projector;
        // One minus the projector's pair on both axes, so the rows at {0.5, 0.5} cannot tell the
        // two functions apart; the off-centre rows do.
        Vec2f mirrored;
    } cases[] = {
        {"(0, 0, -1)", {0.0f, 0.0f, -1.0f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {"(1, 1, 0)", {1.0f, 1.0f, 0.0f}, {0.0f, 0.5f}, {1.0f, 0.5f}},
        {"(0, 1, 1)", {0.0f, 1.0f, 1.0f}, {0.5f, 0.0f}, {0.5f, 1.0f}},
        {"face centre +x", {1.0f, 0.0f, 0.0f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {"a corner of +z", {0.5f, 0.5f, 0.5f}, {1.0f, 0.0f}, {0.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2f p = projectorUv(c.v);
        const Vec2f m = shadowCubeUv(c.v);
        expectBits(p.x, c.projector.x, "projector u");
        expectBits(p.y, c.projector.y, "projector v");
        expectBits(m.x, c.mirrored.x, "mirrored u");
        expectBits(m.y, c.mirrored.y, "mirrored v");
    }
    const Vec2f centre = shadowPerspectiveUv(Vec3f{0.0f, 0.0f, -1.0f});
    expectBits(centre.x, 0.5f, "perspective u");
    expectBits(centre.y, 0.5f, "perspective v");
    // The edge of the perspective's field at z = 1, and the same edge through negative z.
    const double t = std::tan(0.5);
    // t is the tangent of half a radian, so the field spans one radian. Dividing by len makes the
    // direction unit length and leaves x / z = t, which lands on u = 0. Rounding to float moves
    // that ratio a little, hence the tolerances below.
    const double len = std::sqrt(t * t + 1.0);
    const Vec3f edge{static_cast<float>(t / len), 0.0f, static_cast<float>(1.0 / len)};
    const Vec2f e = shadowPerspectiveUv(edge);
    EXPECT_NEAR(e.x, 0.0f, 1e-6f);
    EXPECT_NEAR(e.y, 0.5f, 1e-6f);
    // Negating the whole direction keeps x / z and y / z, so the image point must stay the same.
    const Vec2f back = shadowPerspectiveUv(Vec3f{-edge.x, -0.0f, -edge.z});
    EXPECT_NEAR(back.x, 0.0f, 1e-6f);
    EXPECT_NEAR(back.y, 0.5f, 1e-6f);
    // The edge's x is reused as y, so y / z = t reaches v = 0 while u stays centred.
    const Vec2f top = shadowPerspectiveUv(Vec3f{0.0f, edge.x, edge.z});
    EXPECT_NEAR(top.x, 0.5f, 1e-6f);
    EXPECT_NEAR(top.y, 0.0f, 1e-6f);
}

// The mirrored cube coordinate flips both axes of the projector's on every face, and each
// face's coordinate lies in [0, 1].
TEST(LightPipeline, MirroredCubeFlipsTheProjector) {
    for (int i = 0; i < 200; ++i) {
        const float a = 0.61803f * static_cast<float>(i);
        // Even steps of z from 0.995 to -0.995. The half step keeps both poles out, so r stays
        // above zero and the angle always matters.
        const float z = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / 200.0f;
        const float r = std::sqrt(1.0f - z * z);
        const Vec3f v{r * std::cos(a), r * std::sin(a), z};
        const Vec2f p = projectorUv(v);
        const Vec2f m = shadowCubeUv(v);
        EXPECT_NEAR(m.x, 1.0f - p.x, 1e-6f) << i;
        EXPECT_NEAR(m.y, 1.0f - p.y, 1e-6f) << i;
        // The bounds are inclusive and have no tolerance; a coordinate that is not a number fails
        // them too.
        EXPECT_TRUE(p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f) << i;
    }
}

// The rows of the blend, each expected value typed from its row of the table.
TEST(LightPipeline, ShadowColourBlendRows) {
    // Mean weight below 0 or not a number, from 0 to 1 inclusive, and above 1. The row is typed in
    // each case instead of computed here, so a wrong choice of row shows up as a wrong colour.
    enum Row { Below, Between, Above };
    const Vec3f E{0.3f, 0.6f, 0.9f};
    const Vec3f S{0.2f, 0.4f, 0.1f};
    const struct {
        const char* what;
        Vec3f T;
        float density;
        Row row;
    } cases[] = {
        {"nothing blocks", {1, 1, 1}, 1.0f, Between},
        {"full block, density 1: mean 0.999", {0, 0, 0}, 1.0f, Between},
        {"full block, density 2", {0, 0, 0}, 2.0f, Above},
        {"full block, density 1.002", {0, 0, 0}, 1.002f, Above},
        // The mean is the sum times 0.333, not a third: 3.0015 x 0.333 = 0.9995 keeps the
        // middle row where a third of the sum (1.0005) would go above.
        {"full block, density 1.0005: mean 0.9995", {0, 0, 0}, 1.0005f, Between},
        {"full block, density -1", {0, 0, 0}, -1.0f, Below},
        {"density 0", {0.2f, 0.5f, 0.9f}, 0.0f, Between},
        {"one channel's k above 1 in the middle row", {-0.5f, 1, 1}, 1.0f, Between},
        {"the mean picks the row for every channel", {0, 0, 1}, 1.6f, Above},
        {"a transmittance that is not a number", {kNaN, 1, 1}, 1.0f, Below},
        {"partial", {0.3f, 0.8f, 0.55f}, 0.9f, Between},
    };
    for (const auto& c : cases) {
        // The flag does not enter the mean, so both settings expect the same row.
        for (bool affect : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (affect ? ", light affects" : ""));
            // The weight of the shadow colour per channel: 0 where the light passes fully, the
            // density where it is fully blocked. A transmittance of -0.5 at density 1 gives 1.5,
            // yet with two zero weights the mean is 0.4995 and the middle row holds.
            const float k[3] = {(1.0f - c.T.x) * c.density, (1.0f - c.T.y) * c.density,
                                (1.0f - c.T.z) * c.density};
            const float e[3] = {E.x, E.y, E.z};
            const float s[3] = {S.x, S.y, S.z};
            float b[3] = {kNaN, kNaN, kNaN};  // each row below sets all three
            for (int i = 0; i < 3; ++i) {
                // The comparison is bitwise, so the grouping in each row matters: an algebraically
                // equal form such as e + (e * k) * s may round differently.
                switch (c.row) {
                    case Below:
                        b[i] = affect ? e[i] * (1.0f + k[i] * s[i]) : e[i] + k[i] * s[i];
                        break;
                    case Between:
                        b[i] = affect ? e[i] * ((1.0f - k[i]) + k[i] * s[i])
                                      : e[i] * (1.0f - k[i]) + k[i] * s[i];
                        break;
                    case Above:
                        // At k = 1 this agrees with the middle row, e * s or s; above that the
                        // light's own term is gone and the shadow colour keeps growing with k.
                        b[i] = affect ? (e[i] * k[i]) * s[i] : k[i] * s[i];
                        break;
                }
            }
            // In the case that is not a number only the first channel carries it through; the
            // other two have k = 0 and must still give E.
            expectBits(shadowColorBlend(E, S, c.T, c.density, affect), Vec3f{b[0], b[1], b[2]},
                       "B");
        }
    }
    // The named results, in plain numbers.
    expectBits(shadowColorBlend(E, S, {1, 1, 1}, 1.0f, true), E, "unblocked");
    // k is 1 in each channel and the mean 0.999, so the middle row gives E * 0 + S.
    expectBits(shadowColorBlend(E, S, {0, 0, 0}, 1.0f, false), S, "blocked");
    expectBits(shadowColorBlend(E, S, {0, 0, 0}, 2.0f, false), {0.4f, 0.8f, 0.2f}, "twice S");
    expectBits(shadowColorBlend(E, S, {0.2f, 0.5f, 0.9f}, 0.0f, false), E, "density 0");
    // The weights 1.6, 1.6 and 0 have the mean 3.2 x 0.333 = 1.0656, so blue takes the last row as
    // well and gets 0 * 0.1, where the middle row would give 0.9.
    expectBits(shadowColorBlend(E, S, {0, 0, 1}, 1.6f, false).z, 0.0f, "k = 0 above: 0, not E");
}

}  // namespace
}  // namespace locallights
}  // namespace test
}  // namespace oxa
