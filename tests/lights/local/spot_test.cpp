// The spot light: the cone factor between its two cosines with its power and clamp, the early
// exit behind the light that asks the host nothing, and the perspective shadow-colour image.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "lights/local/fixture.h"
#include "lights/vexa_quor_Lgt_Spot.h"
#include "support/float_order.h"

namespace oxa {
namespace test {
namespace locallights {
namespace {

using test::smooth;

TEST(SpotLight, SpotFactor) {
    const struct {
        const char* what;
        float cosine, hotspot, falloff, decay;
        float F;
        float tol;  // 0: bitwise
    } cases[] = {
        {"defaults: inside", 0.7f, 0.5f, 0.5f, 1.0f, 0.7f, 0.0f},
        {"defaults: at the edge", 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f},
        {"defaults: outside", 0.4f, 0.5f, 0.5f, 1.0f, 0.0f, 0.0f},
        {"band midway", 0.7f, 0.9f, 0.5f, 1.0f, 0.35f, 1e-6f},
        {"inside the inner cone", 0.95f, 0.9f, 0.5f, 1.0f, 0.95f, 0.0f},
        {"at the inner cone", 0.9f, 0.9f, 0.5f, 1.0f, 0.9f, 0.0f},
        {"at the outer cone", 0.5f, 0.9f, 0.5f, 1.0f, 0.0f, 0.0f},
        {"decay 0 inside", 0.95f, 0.9f, 0.5f, 0.0f, 1.0f, 0.0f},
        {"decay 0 in the band", 0.6f, 0.9f, 0.5f, 0.0f, smooth((0.6f - 0.5f) / (0.9f - 0.5f)),
         0.0f},
        {"decay 2 in the band", 0.8f, 0.9f, 0.5f, 2.0f,
         smooth((0.8f - 0.5f) / (0.9f - 0.5f)) * powf(0.8f, 2.0f), 0.0f},
        // The power above 1 is clamped after the smoothstep.
        {"negative decay inside", 0.95f, 0.9f, 0.5f, -2.0f, 1.0f, 0.0f},
        {"negative decay in the band, below 1", 0.55f, 0.9f, 0.5f, -2.0f,
         smooth((0.55f - 0.5f) / (0.9f - 0.5f)) * powf(0.55f, -2.0f), 0.0f},
        {"negative decay in the band, clamped", 0.85f, 0.9f, 0.5f, -2.0f, 1.0f, 0.0f},
        // hotspot at or below falloff: a hard edge at falloff.
        {"hard edge inside", 0.61f, 0.3f, 0.6f, 1.0f, 0.61f, 0.0f},
        {"hard edge outside", 0.59f, 0.3f, 0.6f, 1.0f, 0.0f, 0.0f},
        {"a cosine that is not a number", kNaN, 0.9f, 0.5f, 1.0f, 0.0f, 0.0f},
        {"a negative falloff", 0.0f, 0.5f, -0.5f, 1.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const float F = vexa_quor_Lgt_Spot::spotFactor(c.cosine, c.hotspot, c.falloff, c.decay);
        if (c.tol > 0.0f) {
            EXPECT_NEAR(F, c.F, c.tol);
        } else {
            expectBits(F, c.F, "F");
        }
    }
}

// Behind the light: black, nothing traced or read, the transmittance as the host left it.
TEST(SpotLight, BehindTheLightAsksNothing) {
    for (bool cast : {false, true}) {
        SCOPED_TRACE(cast ? "shadowed" : "unshadowed");
        testhost::ScriptedShaderAPI api;
        LoggedImage image(api, "image", Vec4f{1, 1, 1, 1});
        LoadedShader l("vexa_quor_Lgt_Spot");
        ASSERT_TRUE(l.loaded());
        l.flag("cast_shadows") = cast;
        showImages(l, image, image);
        l.number("falloff") = -0.9f;
        ShadeState s = lightState();
        s.lightToPoint = Vec3f{0.0f, 0.6f, 0.8f};  // cosine -0.8 with the axis (0, 0, -1)
        const ShadeState before = s;
        l.light()->illumination(&api, s);
        EXPECT_TRUE(api.log.empty());
        EXPECT_EQ(changed(before, s), Names{"lightColor"});
        expectBits(s.lightColor, Vec3f{0, 0, 0}, "lightColor");
    }
}

// At or outside the outer cone but not behind the light, and for a cosine that is not a number,
// the whole shadowed path runs with F = 0.
TEST(SpotLight, OutsideTheConeStillTracesTheShadow) {
    const struct {
        const char* what;
        Vec3f toPoint;
        float falloff;
    } cases[] = {
        {"cosine 0 is not behind", {0.0f, 1.0f, 0.0f}, 0.7f},
        {"below the falloff", {0.0f, 0.8f, -0.6f}, 0.7f},
        {"exactly at the falloff", {0.0f, 0.0f, -0.5f}, 0.5f},
        {"not a number", {kNaN, kNaN, kNaN}, 0.7f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedShader l("vexa_quor_Lgt_Spot");
        ASSERT_TRUE(l.loaded());
        l.number("hotspot") = 0.9f;
        l.number("falloff") = c.falloff;
        ShadeState s = lightState();
        s.lightToPoint = c.toPoint;
        expectDarkButShadowTraced(l, s);
    }
}

// The shadow-colour image is read through the perspective along lightToPoint's own z, whatever
// the axis is.
TEST(SpotLight, ShadowImageThroughThePerspectiveOfTheDirection) {
    testhost::ScriptedShaderAPI api;
    LoggedImage shadow(api, "shadowColMap", Vec4f{1, 1, 1, 1});
    LoadedShader l("vexa_quor_Lgt_Spot");
    ASSERT_TRUE(l.loaded());
    l.flag("useShadowColMap") = true;
    l.sampler2D("shadowColMap") = shadow.sampler();
    l.number("falloff") = 0.0f;
    ShadeState s = lightState();
    const Vec3f d{0.3f, -0.2f, 0.93f};
    s.lightToPoint = d;
    s.lightAxis = Vec3f{0.6f, 0.0f, 0.8f};
    l.light()->illumination(&api, s);
    ASSERT_EQ(shadow.reads().size(), 1u);
    const double f = 0.5 / std::tan(0.5);
    const double z = static_cast<double>(d.z);
    EXPECT_NEAR(shadow.reads()[0].x, -f * static_cast<double>(d.x) / z + 0.5, 1e-6);
    EXPECT_NEAR(shadow.reads()[0].y, 1.0 - (f * static_cast<double>(d.y) / z + 0.5), 1e-6);
}

}  // namespace
}  // namespace locallights
}  // namespace test
}  // namespace oxa
