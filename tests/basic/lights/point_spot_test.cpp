// PointLight and SpotLight through the library: the two distance windows, the decay, the early
// returns that write nothing, the shadow, and the spot's cone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "basic/lights/fixture.h"
#include "support/float_order.h"

namespace oxa {
namespace test {
namespace lights {
namespace {

using test::smooth;
using ::testing::Ref;
using ::testing::Return;

// Table-driven checks that run the point and spot lights through the steps they share, then the
// spot's cone by itself. A row of settings is built by chained calls, written to a freshly loaded
// light, and shaded once; the record is then compared with a snapshot taken just before. The
// strict host mock makes an unexpected shadow query fail, so rows that should write nothing also
// prove that the host was not asked. Expected colours leave the shadow result out, because the
// lights store it separately from the colour.
const char* const kClasses[] = {"PointLight", "SpotLight"};

// t·t·(t·(−2) + 3).
// One setting of the shared parameters and the distance factor it should give.
struct Settings {
    // Goes into the failure trace together with the class name, since a failing row would
    // otherwise be hard to tell from its neighbours.
    const char* what;
    float distance;
    float expected;  // the factor on "color"
    // False means an early return: no shadow query and no field of the record touched.
    bool writes = true;
    float tol = 0.0f;  // 0: within 4 ulps
    // These initial values equal the registered defaults of both lights, so a row that sets none
    // of them behaves like a new instance in everything but its colour.
    bool nearOn = false;
    float nearStart = 1.0f, nearEnd = 1.0f;
    bool farOn = false;
    float farStart = 1.0f, farEnd = 10000.0f;
    float unit = 1.0f;
    // x = 1 turns the decay off; otherwise z = 1 selects the quadratic form and anything else the
    // linear one.
    Vec3f factors{1.0f, 0.0f, 0.0f};
    float decayStart = 1.0f;

    // The setters below return the object itself, so a row can be built in one expression. The
    // array element is copied from that reference while the temporary is still alive.
    Settings(const char* w, float d, float e) : what(w), distance(d), expected(e) {}
    // The expected factor of such a row is not looked at, because runShared moves on before
    // comparing colours.
    Settings& nothing() {
        writes = false;
        return *this;
    }
    // The tolerance is absolute and meant for the factor; runShared adapts it to the size of each
    // colour channel.
    Settings& within(float t) {
        tol = t;
        return *this;
    }
    Settings& near(float s, float e) {
        nearOn = true;
        nearStart = s;
        nearEnd = e;
        return *this;
    }
    Settings& far(float s, float e) {
        farOn = true;
        farStart = s;
        farEnd = e;
        return *this;
    }
    // The multiplier scales the light distance, not the window ends or the decay start: 0.03 with
    // 100 is tested as 3, halfway through a 2..4 window.
    Settings& scaled(float u) {
        unit = u;
        return *this;
    }
    // With start 2 at distance 4 the linear form gives 2/4 = 0.5 and the quadratic one 0.5
    // squared, 0.25. Distances up to the start keep a factor of 1.
    Settings& decay(const Vec3f& f, float start) {
        factors = f;
        decayStart = start;
        return *this;
    }
};

// Sets every shared distance parameter, even those a row leaves alone. "castShadows" is not among
// them and stays on, which runShared relies on when it expects a shadow query.
void apply(Shader& l, const Settings& c) {
    l.flag("nearAttenuationOn") = c.nearOn;
    l.number("nearAttenuationStart") = c.nearStart;
    l.number("nearAttenuationEnd") = c.nearEnd;
    l.flag("farAttenuationOn") = c.farOn;
    l.number("farAttenuationStart") = c.farStart;
    l.number("farAttenuationEnd") = c.farEnd;
    l.number("unitMultiplier") = c.unit;
    l.vec3("attenuationFactors") = c.factors;
    l.number("decayStartDistance") = c.decayStart;
}

void expectFactor(float got, float want, float tol, const char* what) {
    // This test has to come first: a NaN compares unequal to everything, itself included, so both
    // checks below would fail on a NaN that was wanted.
    if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << what << ": " << got;
    } else if (tol > 0.0f) {
        EXPECT_NEAR(got, want, tol) << what;
    } else {
        EXPECT_FLOAT_EQ(got, want) << what;
    }
}

// Both lights run the same steps; the spot, lit along its axis, has a cone factor of 1. The
// point light must not read the spot's fields, so they hold NaN for it.
void runShared(const Settings& c) {
    // The channels differ, and one lies above 1 and one below 0, so swapped channels or a clamp
    // would show up in the result.
    const Vec3f color{0.5f, 2.0f, -1.0f};
    for (const char* cls : kClasses) {
        SCOPED_TRACE(std::string(cls) + ": " + c.what);
        Shader l(cls);
        // A failed assertion leaves only this helper, so the calling test still goes on to its
        // next row.
        ASSERT_TRUE(l.loaded());
        apply(l, c);
        l.vec3("color") = color;
        StrictApi api;
        ShadeState s = testhost::makeState();
        s.lightDistance = c.distance;
        s.rayDir = Vec3f{kNaN, kNaN, kNaN};  // never read
        if (std::string(cls) == "PointLight") {
            s.lightAxis = Vec3f{kNaN, kNaN, kNaN};
            s.lightToPoint = Vec3f{kNaN, kNaN, kNaN};
        }
        // Taken after the inputs are set, so that only what the light itself writes counts as a
        // change.
        const ShadeState before = s;
        if (c.writes) {
            // Ref matches by address, so the light must hand over the record's own fields.
            // WillOnce also demands exactly one query, and it has to be set before the light runs.
            EXPECT_CALL(api, traceShadow(Ref(s.position), Ref(s.lightPoint)))
                .WillOnce(Return(Vec3f{0.75f, 1.25f, -0.5f}));
        }
        l.light()->illumination(&api, s);
        if (!c.writes) {
            EXPECT_EQ(changed(before, s), Names{});
            continue;
        }
        EXPECT_EQ(changed(before, s), (Names{"lightColor", "lightTransmittance"}));
        // Values above 1 and below 0 must come through as the host gave them.
        expectVec(s.lightTransmittance, Vec3f{0.75f, 1.25f, -0.5f}, "lightTransmittance");
        expectFactor(s.lightColor.x, c.expected * color.x, c.tol, "lightColor.x");
        // This channel of the colour is 2, which doubles any error in the factor, so the tolerance
        // doubles as well.
        expectFactor(s.lightColor.y, c.expected * color.y, c.tol * 2.0f, "lightColor.y");
        expectFactor(s.lightColor.z, c.expected * color.z, c.tol, "lightColor.z");
    }
}

TEST(PointAndSpot, DefaultsGiveTheColourAtEveryDistance) {
    // 20000 lies beyond the default far end of 10000 and still gets the full colour, because the
    // window is switched off.
    for (float d : {0.0f, 0.001f, 1.0f, 5000.0f, 20000.0f})
        runShared(Settings("defaults", d, 1.0f));
}

// The windows' smoothstep takes t as it comes: inside each branch t already lies in [0, 1).
TEST(PointAndSpot, DistanceWindows) {
    // Near t is (d − start)/(end − start), far t is (end − d)/(end − start). For near 2..4 at 2.5,
    // t = 0.25 and the factor is 0.25·0.25·(3 − 0.5) = 0.15625. Equal ends make a hard step that
    // passes at the end itself. A factor of exactly 0 returns early, so a row sitting on the zero
    // end expects no writes.
    const Settings cases[] = {
        Settings("near 1..1 below", 0.5f, 0.0f).near(1, 1).nothing(),
        Settings("near 1..1 at 1", 1.0f, 1.0f).near(1, 1),
        Settings("near 1..1 beyond", 2.0f, 1.0f).near(1, 1),
        Settings("near 2..4 halfway", 3.0f, 0.5f).near(2, 4),
        Settings("near 2..4 quarter", 2.5f, 0.15625f).near(2, 4),
        Settings("near 2..4 at its start: a = 0", 2.0f, 0.0f).near(2, 4).nothing(),
        Settings("near 2..4 below", 1.5f, 0.0f).near(2, 4).nothing(),
        Settings("near 2..4 at its end", 4.0f, 1.0f).near(2, 4),
        Settings("far 10..20 halfway", 15.0f, 0.5f).far(10, 20),
        Settings("far 10..20 three quarters out", 17.5f, 0.15625f).far(10, 20),
        Settings("far 10..20 a quarter out", 12.5f, 0.84375f).far(10, 20),
        Settings("far 10..20 at its start", 10.0f, 1.0f).far(10, 20),
        Settings("far 10..20 at its end: a = 0", 20.0f, 0.0f).far(10, 20).nothing(),
        Settings("far 10..20 beyond", 25.0f, 0.0f).far(10, 20).nothing(),
        Settings("both windows, between them", 3.0f, 0.5f).near(2, 4).far(10, 20),
        Settings("overlapping windows multiply", 7.5f, smooth(5.5f / 8.0f) * smooth(12.5f / 15.0f))
            .near(2, 10)
            .far(5, 20)
            .within(1e-6f),
        Settings("unit multiplier 100 on 0.03", 0.03f, 0.5f).near(2, 4).scaled(100).within(1e-5f),
        Settings("unit multiplier moves the far end", 0.25f, 0.0f)
            .far(10, 20)
            .scaled(100)
            .nothing(),
        // Not a number fails every window test, so it passes with a = 1.
        Settings("distance not a number", kNaN, 1.0f).near(2, 4).far(10, 20),
        // A factor that is not a number is not 0: the light goes on and writes it.
        Settings("near start not a number", 3.0f, kNaN).near(kNaN, 4),
    };
    for (const Settings& c : cases) runShared(c);
}

TEST(PointAndSpot, Decay) {
    // The decay multiplies the window's factor: at distance 3, near 2..4 gives 0.5 and the
    // quadratic decay from 1.5 gives (1.5/3)² = 0.25, together 0.125.
    const Settings cases[] = {
        Settings("quadratic", 4.0f, 0.25f).decay({0, 0, 1}, 2),
        Settings("linear (0, 0, 0)", 4.0f, 0.5f).decay({0, 0, 0}, 2),
        Settings("linear, y is not read", 4.0f, 0.5f).decay({0, 1, 0}, 2),
        Settings("x = 1 is tested first", 4.0f, 1.0f).decay({1, 0, 1}, 2),
        Settings("at the decay start", 2.0f, 1.0f).decay({0, 0, 1}, 2),
        Settings("inside the decay start", 1.0f, 1.0f).decay({0, 0, 0}, 2),
        Settings("quadratic thirds", 3.0f, 1.0f / 9.0f).decay({0, 0, 1}, 1).within(1e-7f),
        Settings("decay after the window", 3.0f, 0.125f).near(2, 4).decay({0, 0, 1}, 1.5f),
        Settings("unit multiplier in the decay", 0.03f, 2.0f / 3.0f)
            .decay({0, 0, 0}, 2)
            .scaled(100)
            .within(1e-6f),
        // A zero distance skips the decay before the division: 0/0 or -1/0 never runs.
        Settings("zero distance, zero start", 0.0f, 1.0f).decay({0, 0, 0}, 0),
        Settings("zero distance, negative start", 0.0f, 1.0f).decay({0, 0, 1}, -1),
        // Not a number passes the windows and fails r ≥ 1, so the decay carries it.
        Settings("distance not a number decays", kNaN, kNaN).decay({0, 0, 0}, 2),
    };
    for (const Settings& c : cases) runShared(c);
}

TEST(PointAndSpot, WithoutShadowsTheTransmittanceIsOneAndTheHostIsNotAsked) {
    for (const char* cls : kClasses) {
        SCOPED_TRACE(cls);
        Shader l(cls);
        ASSERT_TRUE(l.loaded());
        // No expectation is set on the strict mock below, so a shadow query made despite the
        // switch would fail the test.
        l.flag("castShadows") = false;
        StrictApi api;
        ShadeState s = testhost::makeState();
        const ShadeState before = s;
        l.light()->illumination(&api, s);
        expectVec(s.lightTransmittance, Vec3f{1.0f, 1.0f, 1.0f}, "lightTransmittance");
        EXPECT_EQ(changed(before, s), (Names{"lightColor", "lightTransmittance"}));
    }
}

TEST(PointAndSpot, NewInstancesAreNotWhite) {
    // No parameter is set here: the colours must come from the instance's own defaults, and they
    // differ between the two lights.
    const struct {
        const char* cls;
        Vec3f color;
    } cases[] = {{"PointLight", {1.0f, 0.5f, 0.1f}}, {"SpotLight", {0.1f, 1.0f, 0.5f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        Shader l(c.cls);
        ASSERT_TRUE(l.loaded());
        StrictApi api;
        EXPECT_CALL(api, traceShadow).WillOnce(Return(Vec3f{1.0f, 1.0f, 1.0f}));
        ShadeState s = testhost::makeState();
        l.light()->illumination(&api, s);
        expectVec(s.lightColor, c.color, "lightColor");
    }
}

// The cone cosine, clamped to [0, 1], against the two cosines; t is clamped before the
// smoothstep. Outside the cone the shadow is still traced and the colour is black.
TEST(SpotLight, Cone) {
    struct Case {
        const char* what;
        Vec3f axis;
        Vec3f toPoint;
        // Both are cosines. Below the first the factor k is 0, from the second on it is 1, and
        // between them it is the smoothstep of (cosine − penumbra)/(umbra − penumbra).
        float penumbra, umbra;
        float k;
        float tol;
    };
    const Vec3f down{0.0f, 0.0f, -1.0f};
    // The light takes the plain dot product of the two vectors as the cosine. The vector built
    // here has length |c|; if the light normalised it, every positive c would count as 1.
    const auto at = [](float c) { return Vec3f{0.0f, 0.0f, -c}; };  // cosine c with `down`
    // Behind the light with a cone of −0.5..0.5, the cosine −0.5 is first clamped to 0, so t = 0.5
    // and k = 0.5; unclamped, k would be 0. The x and y row gives 0.6·0.75 + 0.8·0.5 = 0.85,
    // midway between 0.8 and 0.9, and its z of 9 drops out against an axis z of 0. With the
    // cosines swapped, 0.94 is above the umbra yet black, so the penumbra test decides first.
    const Case cases[] = {
        {"on the axis", down, at(1.0f), 0.9f, 0.95f, 1.0f, 0.0f},
        {"at the umbra", down, at(0.95f), 0.9f, 0.95f, 1.0f, 0.0f},
        {"halfway", down, at(0.925f), 0.9f, 0.95f, 0.5f, 1e-5f},
        {"at the penumbra: t = 0", down, at(0.9f), 0.9f, 0.95f, 0.0f, 0.0f},
        {"outside", down, at(0.85f), 0.9f, 0.95f, 0.0f, 0.0f},
        {"behind the light", down, at(-0.5f), 0.9f, 0.95f, 0.0f, 0.0f},
        {"behind, with a cone reaching past 90 degrees", down, at(-0.5f), -0.5f, 0.5f, 0.5f, 0.0f},
        {"a cosine above 1 counts as 1", down, at(2.0f), 0.9f, 0.95f, 1.0f, 0.0f},
        {"exact quarter", down, at(0.625f), 0.5f, 1.0f, 0.15625f, 0.0f},
        {"x and y terms of the cosine",
         {0.6f, 0.8f, 0.0f},
         {0.75f, 0.5f, 9.0f},
         0.8f,
         0.9f,
         0.5f,
         1e-5f},
        {"umbra below penumbra: hard edge, below", down, at(0.94f), 0.95f, 0.9f, 0.0f, 0.0f},
        {"umbra below penumbra: hard edge, at", down, at(0.95f), 0.95f, 0.9f, 1.0f, 0.0f},
        {"umbra below penumbra: hard edge, inside", down, at(0.99f), 0.95f, 0.9f, 1.0f, 0.0f},
        // Not a number survives the clamp and fails both tests: k = 1.
        {"cosine not a number", down, Vec3f{kNaN, 0.0f, 0.0f}, 0.9f, 0.95f, 1.0f, 0.0f},
    };
    const Vec3f color{0.5f, 2.0f, -1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shader l("SpotLight");
        ASSERT_TRUE(l.loaded());
        l.vec3("color") = color;
        // The distance parameters keep their defaults, with windows and decay off, so k alone
        // scales the colour.
        l.number("cosPenumbra") = c.penumbra;
        l.number("cosUmbra") = c.umbra;
        StrictApi api;
        ShadeState s = testhost::makeState();
        s.lightAxis = c.axis;
        s.lightToPoint = c.toPoint;
        // Expected for every row: unlike a zero distance factor, a zero k does not make the light
        // return early.
        EXPECT_CALL(api, traceShadow(Ref(s.position), Ref(s.lightPoint)))
            .WillOnce(Return(Vec3f{0.25f, 0.5f, 0.75f}));
        l.light()->illumination(&api, s);
        expectVec(s.lightTransmittance, Vec3f{0.25f, 0.5f, 0.75f}, "lightTransmittance");
        expectFactor(s.lightColor.x, c.k * color.x, c.tol, "lightColor.x");
        expectFactor(s.lightColor.y, c.k * color.y, c.tol * 2.0f, "lightColor.y");
        // For k = 0 the wanted value is −0, which the float comparison treats as equal to 0.
        expectFactor(s.lightColor.z, c.k * color.z, c.tol, "lightColor.z");
    }
}

// ((k·colour)·a): the cone and the distance factor both apply.
TEST(SpotLight, ConeTimesDistanceFactor) {
    Shader l("SpotLight");
    ASSERT_TRUE(l.loaded());
    l.vec3("color") = Vec3f{0.5f, 2.0f, -1.0f};
    // With these cosines a dot product of 0.75 gives t = (0.75 − 0.5)/0.5 = 0.5, hence k = 0.5.
    l.number("cosPenumbra") = 0.5f;
    l.number("cosUmbra") = 1.0f;
    l.flag("nearAttenuationOn") = true;
    l.number("nearAttenuationStart") = 2.0f;
    l.number("nearAttenuationEnd") = 4.0f;
    StrictApi api;
    EXPECT_CALL(api, traceShadow).WillOnce(Return(Vec3f{1.0f, 1.0f, 1.0f}));
    ShadeState s = testhost::makeState();
    s.lightDistance = 3.0f;                      // a = 0.5
    // The light axis is left as makeState sets it, and the 0.75 depends on that axis.
    s.lightToPoint = Vec3f{0.0f, 0.0f, -0.75f};  // k = 0.5
    l.light()->illumination(&api, s);
    // The two halves multiply to 0.25, so (0.5, 2, −1) becomes (0.125, 0.5, −0.25); either factor
    // alone would give twice that.
    expectVec(s.lightColor, Vec3f{0.125f, 0.5f, -0.25f}, "lightColor");
}

}  // namespace
}  // namespace lights
}  // namespace test
}  // namespace oxa
