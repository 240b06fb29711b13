// The photometric web light: the frame about its axis, the web coordinate in its three
// orientations, the web value read first on every call, and what "intensity" does not do.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "lights/local/fixture.h"
#include "lights/vexa_quor_Lgt_PhotometricWeb.h"

namespace oxa {
namespace test {
namespace locallights {
namespace {

using Web = vexa_quor_Lgt_PhotometricWeb;

Mat4f identity() {
    Mat4f m;
    for (int k = 0; k < 16; ++k) m[k] = (k % 5 == 0) ? 1.0f : 0.0f;
    return m;
}

// Distance on the circle of v, where 0 and 1 meet.
float circular(float a, float b) {
    const float d = std::fabs(a - b);
    return std::fmin(d, 1.0f - d);
}

TEST(WebLight, FrameAboutTheAxis) {
    const Web::WebFrame up = Web::webFrame(Vec3f{0.0f, 0.0f, 1.0f});
    expectVec(up.e1, Vec3f{1, 0, 0}, "e1");
    expectVec(up.e2, Vec3f{0, 1, 0}, "e2");
    expectVec(up.e3, Vec3f{0, 0, 1}, "e3");
    const Web::WebFrame down = Web::webFrame(Vec3f{0.0f, 0.0f, -1.0f});
    expectVec(down.e1, Vec3f{-1, 0, 0}, "e1 down");
    expectVec(down.e2, Vec3f{0, -1, 0}, "e2 down");
    expectVec(down.e3, Vec3f{0, 0, -1}, "e3 down");
    // Any unit axis: an orthonormal frame whose third vector is the axis itself; e1 x e2 is the
    // axis turned into the upper half (so for a downward axis the frame is left-handed).
    const Vec3f axes[] = {
        {0.48f, -0.6f, -0.64f}, {0.36f, 0.48f, 0.8f}, {0.0f, 0.6f, -0.8f}, {-0.8f, 0.0f, 0.6f}};
    for (const Vec3f& a : axes) {
        const Web::WebFrame f = Web::webFrame(a);
        expectBits(f.e3, a, "e3");
        const auto dot3 = [](const Vec3f& p, const Vec3f& q) {
            return p.x * q.x + p.y * q.y + p.z * q.z;
        };
        EXPECT_NEAR(dot3(f.e1, f.e1), 1.0f, 1e-6f);
        EXPECT_NEAR(dot3(f.e2, f.e2), 1.0f, 1e-6f);
        EXPECT_NEAR(dot3(f.e1, f.e2), 0.0f, 1e-6f);
        EXPECT_NEAR(dot3(f.e1, a), 0.0f, 1e-6f);
        EXPECT_NEAR(dot3(f.e2, a), 0.0f, 1e-6f);
        const Vec3f cross{f.e1.y * f.e2.z - f.e1.z * f.e2.y, f.e1.z * f.e2.x - f.e1.x * f.e2.z,
                          f.e1.x * f.e2.y - f.e1.y * f.e2.x};
        const float sign = a.z < 0.0f ? -1.0f : 1.0f;
        expectNear(cross, Vec3f{sign * a.x, sign * a.y, sign * a.z}, 1e-6f, "e1 x e2");
    }
}

TEST(WebLight, CoordinateInEachOrientation) {
    const Web::WebFrame f = Web::webFrame(Vec3f{0.0f, 0.0f, 1.0f});
    const Vec3f dirs[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}};
    const struct {
        const char* what;
        int type;
        float span;
        float v[4];  // for +x, +y, -x, -y
    } cases[] = {
        {"type 1", 1, 0.0f, {0.5f, 0.75f, 0.0f, 0.25f}},
        {"type 0 is type 1", 0, 0.0f, {0.5f, 0.75f, 0.0f, 0.25f}},
        {"type 4 is type 1", 4, 0.0f, {0.5f, 0.75f, 0.0f, 0.25f}},
        {"type 1 has no span", 1, 1.0f, {0.5f, 0.75f, 0.0f, 0.25f}},
        {"type 3", 3, 0.0f, {0.0f, 0.25f, 0.5f, 0.75f}},
        {"type 3 has no span", 3, 2.0f, {0.0f, 0.25f, 0.5f, 0.75f}},
        {"type 2", 2, 0.0f, {0.0f, 0.75f, 0.5f, 0.25f}},
        // A quarter turn first, then (-x, y): +x ends at -y's place.
        {"type 2, quarter span", 2, 1.5707964f, {0.75f, 0.5f, 0.25f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 4; ++i) {
            const Vec2f uv = Web::webMapUv(dirs[i], f, identity(), c.type, c.span);
            EXPECT_NEAR(uv.x, 0.5f, 1e-6f) << i;
            EXPECT_LT(circular(uv.y, c.v[i]), 1e-6f) << i << ": " << uv.y;
            EXPECT_TRUE(uv.y >= 0.0f && uv.y <= 1.0f) << uv.y;
        }
        const Vec2f pole = Web::webMapUv(Vec3f{0, 0, 1}, f, identity(), c.type, c.span);
        EXPECT_NEAR(pole.x, 0.0f, 1e-3f);
        const Vec2f other = Web::webMapUv(Vec3f{0, 0, -1}, f, identity(), c.type, c.span);
        EXPECT_NEAR(other.x, 1.0f, 1e-3f);
    }
}

// The clamps: a local component that is not a number becomes -1, a z after the matrix that is
// not a number becomes 1, and the zero matrix reads the middle of the image.
TEST(WebLight, ClampsOfTheLocalDirection) {
    const Web::WebFrame f = Web::webFrame(Vec3f{0.0f, 0.0f, 1.0f});
    // (-1, -1, -1) normalised: u = acos(-1/sqrt 3) / pi, v = 1/8.
    const Vec2f n = Web::webMapUv(Vec3f{kNaN, kNaN, kNaN}, f, identity(), 1, 0.0f);
    EXPECT_NEAR(n.x, std::acos(-1.0 / std::sqrt(3.0)) / M_PI, 1e-6);
    EXPECT_NEAR(n.y, 0.125f, 1e-6f);

    Mat4f m = identity();
    m[2] = kNaN;  // r.z not a number
    const Vec2f z = Web::webMapUv(Vec3f{0.6f, 0.0f, 0.8f}, f, m, 1, 0.0f);
    expectBits(z.x, 0.0f, "u at a z that is not a number");

    Mat4f zero;
    for (int k = 0; k < 16; ++k) zero[k] = 0.0f;
    for (const Vec3f& d : {Vec3f{0, 0, 1}, Vec3f{0.6f, -0.8f, 0}, Vec3f{-0.36f, 0.48f, -0.8f}}) {
        const Vec2f uv = Web::webMapUv(d, f, zero, 1, 0.0f);
        EXPECT_NEAR(uv.x, 0.5f, 1e-6f);
        EXPECT_NEAR(uv.y, 0.5f, 1e-6f);
    }
}

// Type 2's turn of (y, z) can carry z past 1 by a few parts in 10^7; the coordinate stays a
// number, at the pole.
TEST(WebLight, TypeTwoKeepsTheCoordinateANumber) {
    const Web::WebFrame f = Web::webFrame(Vec3f{0.0f, 0.0f, 1.0f});
    Mat4f m = identity();
    m[9] = 2.0f;  // r = (0, 2, 1) for the direction +z
    const Vec2f uv = Web::webMapUv(Vec3f{0, 0, 1}, f, m, 2, 0.0f);
    expectBits(uv.x, 0.0f, "u");
    EXPECT_TRUE(std::isfinite(uv.y));
}

// The web value is the image's red at the coordinate, read first on every call; "intensity"
// takes no part on either path.
TEST(WebLight, WebValueReadFirstAndIntensityIgnored) {
    for (bool cast : {false, true}) {
        SCOPED_TRACE(cast ? "shadowed" : "unshadowed");
        testhost::ScriptedShaderAPI api;
        LoggedImage web(api, "webMap", [](const Vec2f& uv) {
            return Vec4f{uv.x, 7.0f, 7.0f, 7.0f};  // only red counts
        });
        LoadedShader l("vexa_quor_Lgt_PhotometricWeb");
        ASSERT_TRUE(l.loaded());
        l.sampler2D("webMap") = web.sampler();
        l.mat4("webRotationMatrix") = identity();
        l.flag("cast_shadows") = cast;
        l.number("intensity") = 5.0f;
        l.vec3("rgbLightColor") = Vec3f{0.5f, 1.0f, 2.0f};
        ShadeState s = lightState(1.0f);
        s.lightAxis = Vec3f{0.0f, 0.0f, 1.0f};
        s.lightToPoint = Vec3f{0.6f, 0.0f, 0.8f};
        l.light()->illumination(&api, s);
        ASSERT_FALSE(api.log.empty());
        EXPECT_EQ(api.log[0].op, "webMap");
        EXPECT_EQ(api.ops().size(), cast ? 2u : 1u);
        ASSERT_EQ(web.reads().size(), 1u);
        const float F = web.reads()[0].x;
        EXPECT_NEAR(F, std::acos(0.8) / M_PI, 1e-6);
        // d = 1 and P = 1, with the light's own colour on both paths.
        expectBits(s.lightColor, Vec3f{0.5f * F, 1.0f * F, 2.0f * F}, "lightColor");
    }
}

TEST(WebLight, UnboundWebGivesNoLightButTracesTheShadow) {
    LoadedShader l("vexa_quor_Lgt_PhotometricWeb");
    ASSERT_TRUE(l.loaded());
    expectDarkButShadowTraced(l, lightState());
}

}  // namespace
}  // namespace locallights
}  // namespace test
}  // namespace oxa
