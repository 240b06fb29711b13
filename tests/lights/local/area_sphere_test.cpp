// The area and sphere lights: the emitter cosine and its clamp, the sphere's indifference to the
// axis, and the two images read on the same cube faces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "lights/local/fixture.h"

namespace oxa {
namespace test {
namespace locallights {
namespace {

// The area light's cosine, clamped to [0, 1], scales the light; behind the emitter it is 0, and
// the shadowed path still runs.
TEST(AreaLight, EmitterCosine) {
    const struct {
        const char* what;
        Vec3f axis;
        Vec3f toPoint;
        float F;
    } cases[] = {
        {"along the axis", {0, 0, -1}, {0, 0, -1}, 1.0f},
        {"a cosine above 1 counts as 1", {0, 0, -1}, {0, 0, -1.5f}, 1.0f},
        {"x and y terms", {0.6f, 0.8f, 0.0f}, {0.5f, 0.25f, 7.0f}, (0.5f * 0.6f + 0.8f * 0.25f)},
        {"sideways", {0, 0, -1}, {1, 0, 0}, 0.0f},
        {"behind", {0, 0, -1}, {0, 0.6f, 0.8f}, 0.0f},
    };
    for (const auto& c : cases) {
        for (bool cast : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (cast ? ", shadowed" : ""));
            testhost::ScriptedShaderAPI api;
            LoadedShader l("vexa_quor_Lgt_Diffuse");
            ASSERT_TRUE(l.loaded());
            l.flag("cast_shadows") = cast;
            ShadeState s = lightState(2.0f);
            s.lightAxis = c.axis;
            s.lightToPoint = c.toPoint;
            const ShadeState before = s;
            l.light()->illumination(&api, s);
            const float q = c.F / 4.0f;
            expectBits(s.lightColor, Vec3f{q, q, q}, "lightColor");
            EXPECT_EQ(api.callsOf("traceShadow").size(), cast ? 1u : 0u);
            if (cast) {
                expectBits(s.lightTransmittance, Vec3f{1, 1, 1}, "lightTransmittance");
            } else {
                EXPECT_EQ(changed(before, s), Names{"lightColor"});
            }
        }
    }
}

TEST(SphereLight, IgnoresTheAxis) {
    testhost::ScriptedShaderAPI api;
    LoadedShader l("vexa_quor_Lgt_Sphere");
    ASSERT_TRUE(l.loaded());
    ShadeState s = lightState(0.5f);
    s.lightAxis = Vec3f{kNaN, kNaN, kNaN};
    s.lightToPoint = Vec3f{0.0f, 0.0f, 1.0f};
    l.light()->illumination(&api, s);
    expectBits(s.lightColor, Vec3f{4.0f, 4.0f, 4.0f}, "lightColor");
    expectBits(s.lightTransmittance, Vec3f{1, 1, 1}, "lightTransmittance");
}

// Both cube lights read the projector and the shadow-colour image on the same faces, with both
// image axes flipped: where one is read at (u, v) the other is read at (1 - u, 1 - v).
TEST(AreaAndSphereLights, BothImagesOnTheSameCubeFaces) {
    const Vec3f directions[] = {{0.0f, 0.0f, -1.0f},   {0.3f, -0.2f, 0.93f}, {-0.9f, 0.3f, 0.3f},
                                {0.9f, 0.3f, -0.3f},   {0.2f, 0.95f, 0.1f},  {0.1f, -0.9f, 0.3f},
                                {0.36f, 0.48f, -0.8f}, {1.0f, 1.0f, 0.0f}};
    for (const char* cls : {"vexa_quor_Lgt_Diffuse", "vexa_quor_Lgt_Sphere"}) {
        for (const Vec3f& d : directions) {
            SCOPED_TRACE(cls);
            testhost::ScriptedShaderAPI api;
            LoggedImage shadow(api, "shadowColMap", Vec4f{1, 1, 1, 1});
            LoggedImage projector(api, "projMap", Vec4f{1, 1, 1, 1});
            LoadedShader l(cls);
            ASSERT_TRUE(l.loaded());
            l.flag("cast_shadows") = true;
            showImages(l, shadow, projector);
            ShadeState s = lightState();
            s.lightAxis = d;  // the area light lit, the images read by lightToPoint alone
            s.lightToPoint = d;
            l.light()->illumination(&api, s);
            ASSERT_EQ(shadow.reads().size(), 1u);
            ASSERT_EQ(projector.reads().size(), 1u);
            const Vec2f p = projector.reads()[0];
            const Vec2f m = shadow.reads()[0];
            EXPECT_NEAR(m.x, 1.0f - p.x, 1e-6f);
            EXPECT_NEAR(m.y, 1.0f - p.y, 1e-6f);
            EXPECT_TRUE(p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f);
        }
    }
}

// The tie of x and y goes to +y: (1, 1, 0) reads the projector at (0, 0.5) and the shadow-colour
// image at (1, 0.5).
TEST(AreaAndSphereLights, ImagesAtATie) {
    testhost::ScriptedShaderAPI api;
    LoggedImage shadow(api, "shadowColMap", Vec4f{1, 1, 1, 1});
    LoggedImage projector(api, "projMap", Vec4f{1, 1, 1, 1});
    LoadedShader l("vexa_quor_Lgt_Sphere");
    ASSERT_TRUE(l.loaded());
    showImages(l, shadow, projector);
    ShadeState s = lightState();
    s.lightToPoint = Vec3f{1.0f, 1.0f, 0.0f};
    l.light()->illumination(&api, s);
    ASSERT_EQ(projector.reads().size(), 1u);
    ASSERT_EQ(shadow.reads().size(), 1u);
    expectBits(projector.reads()[0].x, 0.0f, "projector u");
    expectBits(projector.reads()[0].y, 0.5f, "projector v");
    expectBits(shadow.reads()[0].x, 1.0f, "shadow u");
    expectBits(shadow.reads()[0].y, 0.5f, "shadow v");
}

}  // namespace
}  // namespace locallights
}  // namespace test
}  // namespace oxa
