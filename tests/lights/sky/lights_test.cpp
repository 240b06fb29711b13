// The distant and sky lights' illumination: the shadow query first and only when shadows are
// on, stored as the host answers it; the colour after it, never folded with the shadow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lights/vexa_quor_Lgt_Direction.h"
#include "lights/vexa_quor_Lgt_Sky.h"
#include "support/shader_fixture.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/StateBuilder.h"

namespace oxa {
namespace test {
namespace {

using Names = std::vector<std::string>;

// Reduces the host's list of differing fields to bare names. Everything from the first '+' is cut
// off, and a name without one is kept whole, since substr then gets npos as its length. The order
// of the list is kept, so the expected names must be written in that order.
Names changed(const ShadeState& before, const ShadeState& after) {
    Names names;
    for (const std::string& f : testhost::changedFields(before, after)) {
        const std::string n = f.substr(0, f.find('+'));
        // Compares with the last name only, so several entries for one field collapse only when
        // they stand next to each other.
        if (names.empty() || names.back() != n) names.push_back(n);
    }
    return names;
}

// A light sample with every light field set, and an occluder the host reports part-way.
ShadeState lightState() {
    ShadeState s = testhost::makeState();
    s.position = Vec3f{0.5f, -1.0f, 2.0f};
    s.lightPoint = Vec3f{10.0f, 20.0f, 30.0f};
    s.lightAxis = Vec3f{0.0f, -1.0f, 0.0f};
    s.lightToPoint = Vec3f{0.6f, 0.0f, -0.8f};
    s.lightDistance = 37.0f;
    return s;
}

// Keeps the untouched input beside the result, so the checks can take the expected shadow
// arguments from the state the light was given.
struct LightRun {
    ShadeState before, after;
    std::vector<testhost::ApiCall> log;
};

LightRun illuminate(const LightShader& light, ShadeState s) {
    testhost::ScriptedShaderAPI api;
    // Three different values, one of them negative: a swapped, averaged or clamped channel would
    // show in lightTransmittance.
    api.shadow = Vec3f{0.25f, 0.5f, -0.75f};
    LightRun r{s, s, {}};
    light.illumination(&api, r.after);
    // The api ends with this function, so its log is copied out.
    r.log = api.log;
    return r;
}

void expectShadowQuery(const LightRun& r) {
    // A failed ASSERT leaves only this helper, before log[0] is read; the calling test goes on.
    ASSERT_EQ(r.log.size(), 1u);
    EXPECT_EQ(r.log[0].op, "traceShadow");
    const Vec3f& P = r.before.position;
    const Vec3f& L = r.before.lightPoint;
    // The query runs from the shaded point to the light point, in that order.
    EXPECT_EQ(r.log[0].args, (std::vector<float>{P.x, P.y, P.z, L.x, L.y, L.z}));
    expectVec(r.after.lightTransmittance, Vec3f{0.25f, 0.5f, -0.75f}, "lightTransmittance");
    EXPECT_EQ(changed(r.before, r.after), (Names{"lightColor", "lightTransmittance"}));
}

void expectNoShadowQuery(const LightRun& r) {
    EXPECT_TRUE(r.log.empty());
    // With shadows off, lightTransmittance must keep its incoming value; resetting it would add a
    // second name here.
    EXPECT_EQ(changed(r.before, r.after), (Names{"lightColor"}));
}

TEST(DistantLight, ColourIsIntensityTimesColourWithTheShadowStoredApart) {
    vexa_quor_Lgt_Direction light;
    light.color = Vec3f{0.3f, -0.7f, 2.5f};
    light.intensity = 1.7f;
    const LightRun r = illuminate(light, lightState());
    expectShadowQuery(r);
    expectVec(r.after.lightColor, Vec3f{1.7f * 0.3f, 1.7f * -0.7f, 1.7f * 2.5f}, "lightColor");

    light.cast_shadows = false;
    const LightRun off = illuminate(light, lightState());
    expectNoShadowQuery(off);
    // Folding the shadow into the colour would break this equality: red is 1.7 * 0.3 = 0.51, but
    // 0.1275 once multiplied by 0.25.
    expectVec(off.after.lightColor, r.after.lightColor, "lightColor without shadows");
}

TEST(DistantLight, DefaultsAndZeroOrNegativeIntensity) {
    vexa_quor_Lgt_Direction light;
    const LightRun d = illuminate(light, lightState());
    expectShadowQuery(d);
    expectVec(d.after.lightColor, Vec3f{1, 1, 1}, "defaults");
    // Zero intensity still asks for the shadow; a negative one passes through.
    light.intensity = 0.0f;
    const LightRun z = illuminate(light, lightState());
    expectShadowQuery(z);
    expectVec(z.after.lightColor, Vec3f{0, 0, 0}, "intensity 0");
    light.intensity = -2.0f;
    expectVec(illuminate(light, lightState()).after.lightColor, Vec3f{-2, -2, -2}, "negative");
}

TEST(SkyLight, ColourIsTheIntensityWithTheShadowStoredApart) {
    vexa_quor_Lgt_Sky light;
    const LightRun d = illuminate(light, lightState());
    expectShadowQuery(d);
    expectVec(d.after.lightColor, Vec3f{1, 1, 1}, "defaults");
    // A negative and a huge channel, both within float range, show that the colour isn't clamped
    // at either end.
    light.intensity = Vec3f{-0.5f, 4.0f, 1e30f};
    const LightRun r = illuminate(light, lightState());
    expectShadowQuery(r);
    expectVec(r.after.lightColor, Vec3f{-0.5f, 4.0f, 1e30f}, "intensity");
    light.cast_shadows = false;
    const LightRun off = illuminate(light, lightState());
    expectNoShadowQuery(off);
    expectVec(off.after.lightColor, Vec3f{-0.5f, 4.0f, 1e30f}, "without shadows");
}

TEST(DistantAndSkyLights, ColourDoesNotDependOnTheSampleGeometry) {
    vexa_quor_Lgt_Direction distant;
    distant.color = Vec3f{0.2f, 0.4f, 0.8f};
    distant.intensity = 3.0f;
    vexa_quor_Lgt_Sky sky;
    sky.intensity = Vec3f{0.9f, 0.8f, 0.7f};
    ShadeState moved = lightState();
    moved.position = Vec3f{-100, 5, 0};
    moved.lightPoint = Vec3f{0, 0, 0};
    moved.lightAxis = Vec3f{1, 0, 0};
    moved.lightToPoint = Vec3f{0, 0, 1};
    // A falloff by distance would show here, as 0 replaces the 37 of lightState().
    moved.lightDistance = 0.0f;
    // The casts give both pointers one type, which the braced list needs for its element type to
    // be deduced.
    for (const LightShader* l :
         {static_cast<const LightShader*>(&distant), static_cast<const LightShader*>(&sky)}) {
        expectVec(illuminate(*l, moved).after.lightColor,
                  illuminate(*l, lightState()).after.lightColor, "moved sample");
    }
}

}  // namespace
}  // namespace test
}  // namespace oxa
