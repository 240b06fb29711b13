// The four local lights through the library: what each asks of the host and in which order, the
// fields it writes, and the light colour bit for bit in each light's own order of products.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "lights/local/fixture.h"

namespace oxa {
namespace test {
namespace locallights {
namespace {

// Values picked so that a different order of products rounds differently somewhere.
const Vec3f kE{0.7f, 1.3f, 0.45f};
const Vec3f kI{0.9f, 0.35f, 1.7f};
const float kG = 1.37f;
const Vec3f kShadowCol{0.21f, 0.33f, 0.11f};
const Vec3f kT{0.3f, 0.8f, 0.55f};
const float kDensity = 0.9f;
const Vec4f kProjector{0.61f, 0.83f, 0.29f, 0.5f};
const float kExponent = 1.7f;
const float kUnits = 0.77f;
const float kDistance = 2.3f;
const float kWeb = 0.43f;
const Vec3f kAxis{0.48f, -0.6f, -0.64f};
const Vec3f kToPoint{0.36f, -0.48f, -0.8f};

bool isWeb(const std::string& cls) { return cls == "vexa_quor_Lgt_PhotometricWeb"; }
bool isSpot(const std::string& cls) { return cls == "vexa_quor_Lgt_Spot"; }
bool isArea(const std::string& cls) { return cls == "vexa_quor_Lgt_Diffuse"; }

// The light's own shaping factor at kAxis, kToPoint, from its definition.
float shapingFactor(const std::string& cls) {
    const float c = (kToPoint.x * kAxis.x + kAxis.y * kToPoint.y) + kAxis.z * kToPoint.z;
    if (isArea(cls)) return c < 0.0f ? 0.0f : (c > 1.0f ? 1.0f : c);
    if (isSpot(cls)) {
        // hotspot 0.99, falloff 0.5, decay 1.5: inside the band.
        const float t = (c - 0.5f) / (0.99f - 0.5f);
        float f = ((t * t) * (t * (-2.0f) + 3.0f)) * powf(c, 1.5f);
        return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    }
    if (isWeb(cls)) return kWeb;
    return 1.0f;
}

struct Rig {
    testhost::ScriptedShaderAPI api;
    LoadedShader light;
    LoggedImage shadowMap{api, "shadowColMap", Vec4f{0.15f, 0.25f, 0.35f, 0.0f}};
    LoggedImage projector{api, "projMap", kProjector};
    LoggedImage web{api, "webMap", Vec4f{kWeb, 0.9f, 0.9f, 0.9f}};
    ShadeState state = lightState(kDistance);

    Rig(const std::string& cls, bool castShadows, bool maps) : light(cls) {
        const bool web_ = isWeb(cls);
        light.vec3(web_ ? "rgbLightColor" : "color") = kE;
        if (!web_) {
            light.vec3("integratedColor") = kI;
            light.number("intensity") = kG;
        } else {
            light.sampler2D("webMap") = web.sampler();
            Mat4f& m = light.mat4("webRotationMatrix");
            for (int k = 0; k < 16; ++k) m[k] = (k % 5 == 0) ? 1.0f : 0.0f;
        }
        if (isSpot(cls)) {
            light.number("hotspot") = 0.99f;
            light.number("falloff") = 0.5f;
            light.number("decay") = 1.5f;
        }
        light.flag("cast_shadows") = castShadows;
        light.vec3("shadowCol") = kShadowCol;
        light.number("shadowDensity") = kDensity;
        light.number("exponent") = kExponent;
        light.number("exponentUnitsMultiplier") = kUnits;
        if (maps) {
            light.flag("projMapOn") = true;
            light.sampler2D("projMap") = projector.sampler();
        }
        api.shadow = kT;
        state.lightAxis = kAxis;
        state.lightToPoint = kToPoint;
        state.position = Vec3f{0.25f, -0.5f, 0.125f};
        state.lightPoint = Vec3f{1.5f, 2.5f, -3.5f};
    }
};

TEST(LocalLights, HostCallsInOrderAndFieldsWritten) {
    for (const char* cls : kLocalLights) {
        for (bool cast : {false, true}) {
            SCOPED_TRACE(std::string(cls) + (cast ? ", shadowed" : ", unshadowed"));
            Rig r(cls, cast, true);
            ASSERT_TRUE(r.light.loaded());
            r.light.flag("useShadowColMap") = true;
            r.light.sampler2D("shadowColMap") = r.shadowMap.sampler();
            const ShadeState before = r.state;
            r.light.light()->illumination(&r.api, r.state);
            Names expected;
            if (isWeb(cls)) expected.push_back("webMap");
            if (cast) {
                expected.push_back("shadowColMap");
                expected.push_back("traceShadow");
            }
            expected.push_back("projMap");
            EXPECT_EQ(r.api.ops(), expected);
            if (cast) {
                const std::vector<testhost::ApiCall> shadows = r.api.callsOf("traceShadow");
                ASSERT_EQ(shadows.size(), 1u);
                EXPECT_EQ(shadows[0].args,
                          (std::vector<float>{0.25f, -0.5f, 0.125f, 1.5f, 2.5f, -3.5f}));
                EXPECT_EQ(changed(before, r.state), (Names{"lightColor", "lightTransmittance"}));
                expectBits(r.state.lightTransmittance, Vec3f{1.0f, 1.0f, 1.0f},
                           "lightTransmittance");
            } else {
                EXPECT_EQ(changed(before, r.state), Names{"lightColor"});
            }
        }
    }
}

// Each light's order of products, with every factor different from 1.
TEST(LocalLights, LightColourInEachLightsOrder) {
    const float d = powf(kDistance, kExponent) * kUnits;
    const float P[3] = {kProjector.x, kProjector.y, kProjector.z};
    const float E[3] = {kE.x, kE.y, kE.z};
    const float I[3] = {kI.x, kI.y, kI.z};
    const float S[3] = {kShadowCol.x, kShadowCol.y, kShadowCol.z};
    const float T[3] = {kT.x, kT.y, kT.z};
    // The blend's middle row: the mean of k is about 0.40.
    float B[3];
    for (int i = 0; i < 3; ++i) {
        const float k = (1.0f - T[i]) * kDensity;
        B[i] = E[i] * (1.0f - k) + k * S[i];
    }
    for (const char* cls : kLocalLights) {
        const std::string c = cls;
        const float F = shapingFactor(c);
        const float q = F / d;
        const float r = 1.0f / d;
        float unshadowed[3];
        float shadowed[3];
        for (int i = 0; i < 3; ++i) {
            if (isArea(c)) {
                unshadowed[i] = (q * I[i]) * P[i];
                shadowed[i] = (P[i] * (q * kG)) * B[i];
            } else if (isSpot(c)) {
                unshadowed[i] = ((P[i] * I[i]) * F) * r;
                shadowed[i] = (((P[i] * kG) * F) * r) * B[i];
            } else if (isWeb(c)) {
                unshadowed[i] = ((P[i] * E[i]) * F) * r;
                shadowed[i] = ((P[i] * F) * r) * B[i];
            } else {
                unshadowed[i] = (P[i] * I[i]) * r;
                shadowed[i] = ((P[i] * kG) * r) * B[i];
            }
        }
        for (bool cast : {false, true}) {
            SCOPED_TRACE(c + (cast ? ", shadowed" : ", unshadowed"));
            Rig rig(c, cast, true);
            ASSERT_TRUE(rig.light.loaded());
            rig.light.light()->illumination(&rig.api, rig.state);
            const float* want = cast ? shadowed : unshadowed;
            expectBits(rig.state.lightColor, Vec3f{want[0], want[1], want[2]}, "lightColor");
        }
    }
}

// At their defaults, with nothing in the way, both paths give F / d.
TEST(LocalLights, DefaultsUnblockedGiveTheFalloffOnBothPaths) {
    for (const char* cls : kLocalLights) {
        for (bool cast : {false, true}) {
            SCOPED_TRACE(std::string(cls) + (cast ? ", shadowed" : ", unshadowed"));
            testhost::ScriptedShaderAPI api;
            LoggedImage web(api, "webMap", Vec4f{0.5f, 0.0f, 0.0f, 0.0f});
            LoadedShader l(cls);
            ASSERT_TRUE(l.loaded());
            l.flag("cast_shadows") = cast;
            float F = 1.0f;
            if (isWeb(cls)) {
                l.sampler2D("webMap") = web.sampler();
                F = 0.5f;
            }
            // Straight along the axis, 3 units away: d = 9.
            ShadeState s = lightState(3.0f);
            l.light()->illumination(&api, s);
            const float want = isArea(cls) ? F / 9.0f : (F * (1.0f / 9.0f));
            expectBits(s.lightColor, Vec3f{want, want, want}, "lightColor");
            EXPECT_EQ(api.callsOf("traceShadow").size(), cast ? 1u : 0u);
        }
    }
}

// What a shadow does to the light, for every light: a full block with the default density and
// shadow colour leaves black; with "lightAffectShadowCol" the shadow colour tints the light.
TEST(LocalLights, ShadowFoldsIntoTheColour) {
    for (const char* cls : kLocalLights) {
        SCOPED_TRACE(cls);
        testhost::ScriptedShaderAPI api;
        LoggedImage web(api, "webMap", Vec4f{1.0f, 0.0f, 0.0f, 0.0f});
        LoadedShader l(cls);
        ASSERT_TRUE(l.loaded());
        l.flag("cast_shadows") = true;
        if (isWeb(cls)) l.sampler2D("webMap") = web.sampler();
        ShadeState s = lightState(1.0f);
        api.shadow = Vec3f{0.0f, 0.0f, 0.0f};
        l.light()->illumination(&api, s);
        expectBits(s.lightColor, Vec3f{0.0f, 0.0f, 0.0f}, "blocked");
        expectBits(s.lightTransmittance, Vec3f{1.0f, 1.0f, 1.0f}, "lightTransmittance");

        l.vec3("shadowCol") = Vec3f{0.5f, 0.25f, 1.0f};
        l.flag("lightAffectShadowCol") = true;
        l.vec3(isWeb(cls) ? "rgbLightColor" : "color") = Vec3f{2.0f, 4.0f, 0.5f};
        l.light()->illumination(&api, s);
        expectBits(s.lightColor, Vec3f{1.0f, 1.0f, 0.5f}, "E x S");
    }
}

// An unbound image reads black: the shadow-colour image gives S = 0, the projector P = 0 on both
// paths, while the shadow is still traced.
TEST(LocalLights, UnboundImagesReadBlack) {
    for (const char* cls : kLocalLights) {
        SCOPED_TRACE(cls);
        for (bool cast : {false, true}) {
            Rig r(cls, cast, false);
            ASSERT_TRUE(r.light.loaded());
            r.light.flag("projMapOn") = true;
            const ShadeState before = r.state;
            r.light.light()->illumination(&r.api, r.state);
            expectBits(r.state.lightColor, Vec3f{0.0f, 0.0f, 0.0f}, "projector unbound");
            EXPECT_EQ(r.api.callsOf("traceShadow").size(), cast ? 1u : 0u);
            EXPECT_EQ(changed(before, r.state).size(), cast ? 2u : 1u);
        }
        // A full block with an unbound shadow-colour image and the light tinting it: black.
        Rig r(cls, true, false);
        r.light.flag("useShadowColMap") = true;
        r.light.flag("lightAffectShadowCol") = true;
        r.light.vec3("shadowCol") = Vec3f{1.0f, 1.0f, 1.0f};  // not used with the image on
        r.light.number("shadowDensity") = 1.0f;
        r.api.shadow = Vec3f{0.0f, 0.0f, 0.0f};
        r.light.light()->illumination(&r.api, r.state);
        expectBits(r.state.lightColor, Vec3f{0.0f, 0.0f, 0.0f}, "shadow colour unbound");
    }
}

// "exponent" 0: no falloff, d = "exponentUnitsMultiplier" at every distance.
TEST(LocalLights, ExponentZeroDoesNotFallOff) {
    for (const char* cls :
         {"vexa_quor_Lgt_Diffuse", "vexa_quor_Lgt_Sphere", "vexa_quor_Lgt_Spot"}) {
        SCOPED_TRACE(cls);
        LoadedShader l(cls);
        ASSERT_TRUE(l.loaded());
        l.number("exponent") = 0.0f;
        l.number("exponentUnitsMultiplier") = 0.5f;
        l.flag("cast_shadows") = false;
        for (float distance : {0.0f, 0.25f, 7.0f, 1e6f}) {
            testhost::ScriptedShaderAPI api;
            ShadeState s = lightState(distance);
            l.light()->illumination(&api, s);
            expectBits(s.lightColor, Vec3f{2.0f, 2.0f, 2.0f}, "lightColor");
        }
    }
}

// At a falloff divisor of 0 a light gives no light: at its own point (distance 0), and at
// every distance with an "exponentUnitsMultiplier" of 0, whatever its shaping factor. A light
// whose shaping factor is 0 gives none there either, rather than 0 x infinity.
TEST(LocalLights, NoLightWhereTheFalloffDivisorIsZero) {
    for (const char* cls : kLocalLights) {
        for (bool cast : {false, true}) {
            SCOPED_TRACE(std::string(cls) + (cast ? ", shadowed" : ", unshadowed"));
            // A red light lit towards the point: the channels that are 0 stay 0.
            for (const char* at : {"its own point", "units multiplier 0"}) {
                SCOPED_TRACE(at);
                Rig r(cls, cast, true);
                ASSERT_TRUE(r.light.loaded());
                r.light.vec3(isWeb(cls) ? "rgbLightColor" : "color") = Vec3f{1.0f, 0.0f, 0.0f};
                if (!isWeb(cls)) r.light.vec3("integratedColor") = Vec3f{1.0f, 0.0f, 0.0f};
                if (std::string(at) == "its own point") {
                    r.state.lightDistance = 0.0f;
                } else {
                    r.light.number("exponentUnitsMultiplier") = 0.0f;
                }
                ASSERT_NE(shapingFactor(cls), 0.0f);
                r.light.light()->illumination(&r.api, r.state);
                expectBits(r.state.lightColor, Vec3f{0.0f, 0.0f, 0.0f}, "lightColor");
            }

            // No light in the direction of the point.
            testhost::ScriptedShaderAPI api;
            LoadedShader l(cls);
            ASSERT_TRUE(l.loaded());
            l.flag("cast_shadows") = cast;
            ShadeState s = lightState(0.0f);
            if (isArea(cls)) s.lightToPoint = Vec3f{0.0f, 0.0f, 1.0f};   // behind the emitter
            if (isSpot(cls)) s.lightToPoint = Vec3f{0.0f, 0.9f, -0.3f};  // outside the cone
            // The web light's image is unbound: F = 0.
            l.light()->illumination(&api, s);
            expectBits(s.lightColor, Vec3f{0.0f, 0.0f, 0.0f}, "lightColor");
        }
    }
}

}  // namespace
}  // namespace locallights
}  // namespace test
}  // namespace oxa
