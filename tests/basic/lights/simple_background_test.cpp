// SimpleBackground through the library: which source colours a ray, in which order the tests
// run, where the images are read, and the reverse photographic tone mapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "basic/lights/fixture.h"

namespace oxa {
namespace test {
namespace lights {
namespace {

const char* kClass = "SimpleBackground";
const Vec4f kCubeTexel{0.2f, 0.4f, 0.6f, 0.3f};
const Vec4f kScreenTexel{0.9f, 0.8f, 0.7f, 0.3f};
const Vec3f kBackground{0.1f, 0.3f, 0.5f};

// A background with both images bound and switched on as asked.
struct Background {
    Shader shader{kClass};
    testhost::TextureCube cube = testhost::TextureCube::constant(kCubeTexel);
    testhost::Texture2D screen = testhost::Texture2D::constant(kScreenTexel);

    explicit Background(bool useCube = false, bool useScreen = false) {
        shader.vec3("backgroundColor") = kBackground;
        shader.samplerCube("backgroundCubeImage") = cube.sampler();
        shader.sampler2D("backgroundImage") = screen.sampler();
        shader.flag("useBackgroundCubeImage") = useCube;
        shader.flag("useBackgroundImage") = useScreen;
        Mat3f identity{};
        identity[0] = identity[4] = identity[8] = 1.0f;
        shader.mat3("cubeMatrix") = identity;
    }
    // Every tone-mapping value at its identity setting, the mapping on.
    void identityToneMapping() {
        shader.flag("u_tm_enabled") = true;
        shader.integer("u_tm_type") = 1;
        shader.number("u_tm_gamma") = 1.0f;
        shader.number("u_tm_crushBlacks") = 0.0f;
        shader.number("u_tm_saturation") = 1.0f;
        shader.number("u_tm_burnHighlightsInv") = 1.0f;
        shader.number("u_tm_vignetting") = 0.0f;
        shader.number("u_tm_exposure") = 1.0f;
        shader.vec3("u_tm_whiteColor") = Vec3f{1.0f, 1.0f, 1.0f};
    }
    Vec4f shade(ShadeState& s) {
        StrictApi api;  // the background asks nothing of the host
        const ShadeState before = s;
        shader.environment()->shade(&api, s);
        EXPECT_EQ(changed(before, s), Names{"shadeResult"});
        return s.shadeResult;
    }
    Vec4f shade(int rayKind, int depth = 0, int limit = 4) {
        ShadeState s = testhost::makeState();
        s.rayKind = rayKind;
        s.traceDepth = depth;
        s.traceDepthLimit = limit;
        return shade(s);
    }
};

const Vec4f kCubeSeen{kCubeTexel.x, kCubeTexel.y, kCubeTexel.z, 1.0f};
const Vec4f kScreenSeen{kScreenTexel.x, kScreenTexel.y, kScreenTexel.z, 1.0f};
const Vec4f kBackgroundSeen{kBackground.x, kBackground.y, kBackground.z, 1.0f};
const Vec4f kBlack{0.0f, 0.0f, 0.0f, 1.0f};

TEST(SimpleBackground, NewInstanceShowsGrey) {
    Shader b(kClass);
    ASSERT_TRUE(b.loaded());
    StrictApi api;
    ShadeState s = testhost::makeState();
    b.environment()->shade(&api, s);
    expectVec(s.shadeResult, Vec4f{0.7f, 0.7f, 0.7f, 1.0f}, "shadeResult");
}

// Which source serves a ray: the light-representation black first (before the depth test and
// without tone mapping), then the depth limit, then the cube image for every kind, then the
// screen image for camera and transparency rays, then the colour. Alpha is always 1.
TEST(SimpleBackground, SourcePrecedence) {
    struct Case {
        const char* what;
        bool lightRep, cube, screen;
        int kind, depth, limit;
        Vec4f expected;
    };
    const Case cases[] = {
        {"light representation, indirect", true, true, true, 32, 0, 4, kBlack},
        {"light representation, indirect, past the depth limit", true, true, true, 32, 9, 4,
         kBlack},
        {"light representation, camera ray", true, false, false, 1, 0, 4, kBackgroundSeen},
        {"no light representation, indirect: cube", false, true, false, 32, 0, 4, kCubeSeen},
        {"no light representation, indirect: no screen", false, false, true, 32, 0, 4,
         kBackgroundSeen},
        {"depth at the limit", false, true, true, 1, 4, 4, kBackgroundSeen},
        {"depth past the limit", false, true, true, 1, 5, 4, kBackgroundSeen},
        {"signed depth test: -5 < 0", false, true, false, 1, -5, 0, kCubeSeen},
        {"signed depth test: 0 < -1 fails", false, true, false, 1, 0, -1, kBackgroundSeen},
        {"cube before screen", false, true, true, 1, 0, 4, kCubeSeen},
        {"cube for kind 2", false, true, false, 2, 0, 4, kCubeSeen},
        {"screen, camera ray", false, false, true, 1, 0, 4, kScreenSeen},
        {"screen, transparency ray", false, false, true, 4, 0, 4, kScreenSeen},
        {"screen, kind 2", false, false, true, 2, 0, 4, kBackgroundSeen},
        {"screen, kind 0", false, false, true, 0, 0, 4, kBackgroundSeen},
        {"screen, kind 5", false, false, true, 5, 0, 4, kBackgroundSeen},
        {"no image", false, false, false, 1, 0, 4, kBackgroundSeen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Background b(c.cube, c.screen);
        b.shader.flag("u_hasLightRepresentation") = c.lightRep;
        expectVec(b.shade(c.kind, c.depth, c.limit), c.expected, "shadeResult");
    }
}

// The tone mapping enabled with its group left at zero would turn black into not-a-number; the
// light-representation black does not go through it.
TEST(SimpleBackground, LightRepresentationBlackSkipsToneMapping) {
    Background b(true, true);
    b.shader.flag("u_hasLightRepresentation") = true;
    b.shader.flag("u_tm_enabled") = true;
    b.shader.integer("u_tm_type") = 1;
    expectVec(b.shade(32), kBlack, "shadeResult");
    EXPECT_TRUE(b.cube.reads.empty());
    EXPECT_TRUE(b.screen.reads.empty());
}

TEST(SimpleBackground, UnboundImagesReadBlackNotTheColour) {
    for (const bool cube : {true, false}) {
        SCOPED_TRACE(cube ? "cube" : "screen");
        Background b(cube, !cube);
        b.shader.samplerCube("backgroundCubeImage") = TextureSamplerCube{};
        b.shader.sampler2D("backgroundImage") = TextureSampler2D{};
        expectVec(b.shade(1), kBlack, "shadeResult");
    }
}

// The matrix times the direction as a column vector: each row dotted with it, not normalised.
TEST(SimpleBackground, CubeDirectionIsTheMatrixTimesAColumn) {
    Mat3f general;
    for (int i = 0; i < 9; ++i) general[i] = static_cast<float>(i + 1);
    const Vec3f dir{0.5f, -1.0f, 2.0f};
    struct Case {
        const char* what;
        Mat3f m;
        Vec3f expected;
    };
    Mat3f identity{};
    identity[0] = identity[4] = identity[8] = 1.0f;
    const Case cases[] = {
        {"identity", identity, dir},
        {"zero", Mat3f{}, Vec3f{0.0f, 0.0f, 0.0f}},
        {"rows (1 2 3) (4 5 6) (7 8 9)", general,
         Vec3f{(1.0f * 0.5f + 2.0f * -1.0f) + 3.0f * 2.0f,
               (4.0f * 0.5f + 5.0f * -1.0f) + 6.0f * 2.0f,
               (7.0f * 0.5f + 8.0f * -1.0f) + 9.0f * 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Background b(true, false);
        b.shader.mat3("cubeMatrix") = c.m;
        ShadeState s = testhost::makeState();
        s.rayDir = dir;
        b.shade(s);
        ASSERT_EQ(b.cube.reads.size(), 1u);
        expectVec(b.cube.reads[0], c.expected, "cube direction");
    }
}

// uv = ((1/w)·x, 1 − (1/h)·y), the reciprocal times the coordinate.
TEST(SimpleBackground, ScreenUvIsTheReciprocalTimesTheCoordinate) {
    struct Case {
        Vec2f pixel;
        Vec2i size;
        Vec2f expected;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, {640, 480}, {0.0f, 1.0f}},
        {{320.0f, 240.0f}, {640, 480}, {0.5f, 0.5f}},
        {{4.5f, 2.5f}, {640, 3}, {(1.0f / 640.0f) * 4.5f, 1.0f - (1.0f / 3.0f) * 2.5f}},
    };
    // The last case tells the reciprocal form from the quotient in both coordinates.
    ASSERT_NE(cases[2].expected.x, 4.5f / 640.0f);
    ASSERT_NE(cases[2].expected.y, 1.0f - 2.5f / 3.0f);
    for (const Case& c : cases) {
        Background b(false, true);
        ShadeState s = testhost::makeState();
        s.pixelPosition = c.pixel;
        s.imageSize = c.size;
        b.shade(s);
        ASSERT_EQ(b.screen.reads.size(), 1u);
        EXPECT_EQ(b.screen.reads[0].x, c.expected.x) << c.pixel.x;
        EXPECT_EQ(b.screen.reads[0].y, c.expected.y) << c.pixel.y;
    }
}

// The tone mapping of one background colour at one pixel.
Vec3f toneMapped(Background& b, const Vec3f& color, Vec2f pixel = Vec2f{32.0f, 24.0f},
                 Vec2i size = Vec2i{64, 48}) {
    b.shader.vec3("backgroundColor") = color;
    ShadeState s = testhost::makeState();
    s.pixelPosition = pixel;
    s.imageSize = size;
    const Vec4f r = b.shade(s);
    EXPECT_EQ(r.w, 1.0f);
    return Vec3f{r.x, r.y, r.z};
}

TEST(SimpleBackground, ToneMappingIdentityAndExposure) {
    Background b;
    b.identityToneMapping();
    const Vec3f c{0.25f, 0.5f, 0.75f};
    expectNear(toneMapped(b, c), c, 1e-6f, "identity settings");
    b.shader.number("u_tm_exposure") = 2.0f;
    expectNear(toneMapped(b, c), Vec3f{0.125f, 0.25f, 0.375f}, 1e-6f, "exposure 2");
    b.shader.number("u_tm_exposure") = 1.0f;
    b.shader.vec3("u_tm_whiteColor") = Vec3f{1.0f, 2.0f, 0.5f};
    expectNear(toneMapped(b, c), Vec3f{0.25f, 0.25f, 1.5f}, 1e-6f, "white colour");
}

// Only "u_tm_type" 1 maps, and only while enabled: otherwise the colour is bit for bit the
// background colour, even with a group that would divide by zero.
TEST(SimpleBackground, ToneMappingOnlyForTypeOneWhenEnabled) {
    const Vec3f c{0.25f, 0.5f, 0.75f};
    const struct {
        bool enabled;
        int type;
    } cases[] = {{true, 0}, {true, 2}, {true, -1}, {false, 1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.enabled) + " type " + std::to_string(k.type));
        Background b;
        b.shader.flag("u_tm_enabled") = k.enabled;
        b.shader.integer("u_tm_type") = k.type;
        expectVec(toneMapped(b, c), c, "shadeResult");
    }
}

// The worked examples, each with every other value at its identity setting, to their printed
// digits.
TEST(SimpleBackground, ToneMappingExamples) {
    struct Case {
        const char* what;
        const char* param;
        float value;
        Vec3f in;
        Vec3f out;
    };
    const Case cases[] = {
        {"saturation", "u_tm_saturation", 0.5f, {1, 0, 0}, {1.7874f, -0.2126f, -0.2126f}},
        {"gamma", "u_tm_gamma", 2.2f, {0.5f, 0.5f, 0.5f}, {0.2176f, 0.2176f, 0.2176f}},
        {"crushed blacks",
         "u_tm_crushBlacks",
         0.5f,
         {0.25f, 0.25f, 0.25f},
         {0.3634f, 0.3634f, 0.3634f}},
        {"burnt highlights",
         "u_tm_burnHighlightsInv",
         2.0f,
         {0.5f, 0.5f, 0.5f},
         {0.6180f, 0.6180f, 0.6180f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Background b;
        b.identityToneMapping();
        b.shader.number(c.param) = c.value;
        expectNear(toneMapped(b, c.in), c.out, 0.5e-4f, "shadeResult");
    }
}

// Burnt highlights leave a zero channel at 0 rather than dividing by it.
TEST(SimpleBackground, BurntHighlightsKeepZeroChannels) {
    Background b;
    b.identityToneMapping();
    b.shader.number("u_tm_burnHighlightsInv") = 2.0f;
    const Vec3f r = toneMapped(b, Vec3f{0.0f, 0.5f, 0.0f});
    EXPECT_EQ(r.x, 0.0f);
    EXPECT_EQ(r.z, 0.0f);
    EXPECT_NEAR(r.y, 0.6180f, 0.5e-4f);
}

// A channel that saturation below 1 makes negative, under strong burnt highlights (a small
// "u_tm_burnHighlightsInv"): h^2 + beta is below 0 and its root is taken as 0, so the channel is
// -h rather than not a number. The other channels keep the formula.
TEST(SimpleBackground, BurntHighlightsOfANegativeChannel) {
    Background b;
    b.identityToneMapping();
    b.shader.number("u_tm_saturation") = 0.5f;
    b.shader.number("u_tm_burnHighlightsInv") = 0.2f;
    const double in[3] = {1.0, 0.1, 0.1};
    const double L = 0.2126 * in[0] + 0.7152 * in[1] + 0.0722 * in[2];
    double want[3];
    for (int i = 0; i < 3; ++i) {
        const double c = (in[i] - 0.5 * L) / 0.5;
        const double beta = c * 0.2;
        const double h = ((1 / c - 1) * 0.5) * beta;
        want[i] = std::sqrt(std::max(0.0, h * h + beta)) - h;
    }
    ASSERT_LT(want[1], 0.0);  // the case: a negative channel under the burn
    expectNear(toneMapped(b, Vec3f{1.0f, 0.1f, 0.1f}),
               Vec3f{static_cast<float>(want[0]), static_cast<float>(want[1]),
                     static_cast<float>(want[2])},
               1e-5f, "shadeResult");
}

// A 0.036 × 0.024 image plane at focal distance 0.05, exponent 4: f = 0.7095 at pixel (0, 0) of
// 640 × 480, so grey 0.5 becomes 0.7047; at the centre f = 1.
TEST(SimpleBackground, Vignetting) {
    Background b;
    b.identityToneMapping();
    b.shader.number("u_tm_vignetting") = 4.0f;
    b.shader.number("u_cam_imagePlaneWidth") = 0.036f;
    b.shader.number("u_cam_imagePlaneHeight") = 0.024f;
    b.shader.number("u_cam_focalDistance") = 0.05f;
    const Vec3f grey{0.5f, 0.5f, 0.5f};
    expectNear(toneMapped(b, grey, Vec2f{0.0f, 0.0f}, Vec2i{640, 480}),
               Vec3f{0.7047f, 0.7047f, 0.7047f}, 0.5e-4f, "corner");
    expectNear(toneMapped(b, grey, Vec2f{320.0f, 240.0f}, Vec2i{640, 480}), grey, 1e-6f, "centre");
    // Switched off by an exponent of 0 or less.
    b.shader.number("u_tm_vignetting") = -1.0f;
    expectNear(toneMapped(b, grey, Vec2f{0.0f, 0.0f}, Vec2i{640, 480}), grey, 1e-6f, "exponent -1");
}

// The mapping applies to image colours too, after the alpha is set to 1.
TEST(SimpleBackground, ToneMappingAppliesToImages) {
    Background b(true, false);
    b.identityToneMapping();
    b.shader.number("u_tm_exposure") = 2.0f;
    const Vec4f r = b.shade(1);
    EXPECT_NEAR(r.x, kCubeTexel.x / 2.0f, 1e-6f);
    EXPECT_NEAR(r.y, kCubeTexel.y / 2.0f, 1e-6f);
    EXPECT_NEAR(r.z, kCubeTexel.z / 2.0f, 1e-6f);
    EXPECT_EQ(r.w, 1.0f);
}

// Enabled with the group left at zero, the mapping divides by zero as written: the host sets the
// group before enabling it. No finite value is made up here.
TEST(SimpleBackground, ToneMappingWithItsGroupAtZeroIsNotFinite) {
    Background b;
    b.shader.flag("u_tm_enabled") = true;
    b.shader.integer("u_tm_type") = 1;
    const Vec3f r = toneMapped(b, Vec3f{0.25f, 0.5f, 0.75f});
    EXPECT_FALSE(std::isfinite(r.x));
    EXPECT_FALSE(std::isfinite(r.y));
    EXPECT_FALSE(std::isfinite(r.z));
}

}  // namespace
}  // namespace lights
}  // namespace test
}  // namespace oxa
