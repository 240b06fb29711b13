// SolidEffect through the library: the unclamped opacity in every method, the map step, the
// cut-away tests, and the Lambertian sample and transfer.
#include <gtest/gtest.h>

#include <cmath>

#include "basic/materials/fixture.h"

namespace oxa {
namespace test {
namespace basicmat {
namespace {

using testhost::ScriptedShaderAPI;

// Runs one material class, loaded by name, through shade, transmission, sample and transfer, and
// compares what they write with values worked out by hand. Tests build a new Material, set
// parameters by their registered names, script the host's answers in a ScriptedShaderAPI and pass
// in a state from a helper such as hit(). Each run gets its own state, so nothing one method wrote
// reaches the next, while the host object and its log may serve several runs. The recurring
// quantity is the filter, 1 minus the effective opacity: transmission returns it, and sample and
// transfer use it as the chance of dropping a hit.
const char* kClass = "SolidEffect";

TEST(SolidEffect, DefaultInstance) {
    Material m(kClass);
    ScriptedShaderAPI api;
    ShadeState s = hit();
    m->shade(&api, s);
    expectVec(s.shadeResult, Vec4f{1.0f, 1.0f, 1.0f, 1.0f}, "shadeResult");
    EXPECT_TRUE(api.log.empty());  // nothing traced behind

    ShadeState t = hit();
    m->transmission(&api, t);
    expectVec(t.transmissionResult, Vec3f{0.0f, 0.0f, 0.0f}, "transmissionResult");

    // The first number is r, drawn for the opacity test, and the other two choose the direction.
    // With opacity 1 the drop limit is 0, and 0 < 0 is false, so even the smallest r keeps the
    // hit.
    api.randoms = {0.0f, 0.5f, 0.5f};
    ShadeState u = hit();
    m->sample(&api, u);
    EXPECT_FALSE(u.discarded);
    EXPECT_EQ(u.scatterType, SCATTER_REFLECT_DIFFUSE);
    // White diffuse divided by pi, 1 / 3.14159 = 0.3183099.
    expectVec(u.scatterBsdf, Vec3f{0.3183099f, 0.3183099f, 0.3183099f}, "scatterBsdf");
}

// The opacity is used as it is: above 1 it brightens, below 0 it lets more than all through.
TEST(SolidEffect, OpacityIsNotClamped) {
    struct Case {
        float opacity;
        bool traces;
        float filter;
        float dropsBelow;  // sample and transfer drop the hit for r below this
    };
    // Opacity 0.25 gives filter 1 - 0.25 = 0.75, and r = 0.7 is dropped while 0.8 is kept. Opacity
    // 1.5 counts as opaque, so its filter is 0 and not -0.5. Opacity -0.5 gives filter 1.5, and
    // since r stays below 1 every hit is dropped.
    const Case cases[] = {
        {0.25f, true, 0.75f, 0.75f},
        {1.5f, false, 0.0f, 0.0f},
        {-0.5f, true, 1.5f, 1.0f},
        {1.0f, false, 0.0f, 0.0f},
    };
    const Vec3f col{0.5f, 0.25f, 1.0f};
    const Vec3f bg{0.4f, 0.3f, 0.2f};
    for (const Case& c : cases) {
        Material m(kClass);
        m.vec3("diffuse") = col;
        m.number("opacity") = c.opacity;
        ScriptedShaderAPI api;
        api.transmissionTrace = Vec4f{bg.x, bg.y, bg.z, 1.0f};
        ShadeState s = hit();
        m->shade(&api, s);
        const float a = c.opacity;
        // An opaque surface asks for no trace and blends with black. At opacity 1.5 the red result
        // is therefore 1.5 * 0.5 = 0.75; with the background in the sum it would be 0.75 - 0.5 *
        // 0.4 = 0.55.
        const Vec3f b = c.traces ? bg : Vec3f{0.0f, 0.0f, 0.0f};
        expectVec(s.shadeResult,
                  Vec4f{(1.0f - a) * b.x + a * col.x, (1.0f - a) * b.y + a * col.y,
                        (1.0f - a) * b.z + a * col.z, 1.0f},
                  "shadeResult");
        // Counted before transmission uses the same host, so the number is that of shade alone.
        EXPECT_EQ(api.callsOf("traceTransmission").size(), c.traces ? 1u : 0u) << a;

        ShadeState t = hit();
        m->transmission(&api, t);
        expectVec(t.transmissionResult, Vec3f{c.filter, c.filter, c.filter}, "filter");

        // The values lie on both sides of the 0.75 limit, and 0 and 0.999 probe the ends of the
        // range.
        for (const float r : {0.0f, 0.5f, 0.7f, 0.8f, 0.999f}) {
            for (bool viaTransfer : {false, true}) {
                // Set again for every run, so that r is the first number each method draws.
                api.randoms = {r, 0.5f, 0.5f};
                ShadeState u = hit();
                if (viaTransfer) {
                    m->transfer(&api, u);
                } else {
                    m->sample(&api, u);
                }
                // The comparison is strict: r = 0 against a limit of 0 keeps the hit.
                EXPECT_EQ(u.discarded, r < c.dropsBelow) << "opacity " << a << " r " << r;
            }
        }
    }
}

// Unlike BasicMaterial, an opacity that is not a number keeps the hit: its p is not a number and
// never exceeds r.
TEST(SolidEffect, OpacityThatIsNotANumberKeepsTheHitInSample) {
    Material m(kClass);
    m.number("opacity") = kNaN;
    ScriptedShaderAPI api;
    // r = 0 is the hardest case, as a drop chance of any size above 0 would discard the hit.
    api.randoms = {0.0f, 0.5f, 0.5f};
    ShadeState s = hit();
    m->sample(&api, s);
    EXPECT_FALSE(s.discarded);
    EXPECT_EQ(s.scatterType, SCATTER_REFLECT_DIFFUSE);
    ShadeState t = hit();
    m->transmission(&api, t);
    // Transmission treats the same opacity as opaque and lets nothing through.
    expectVec(t.transmissionResult, Vec3f{0.0f, 0.0f, 0.0f}, "filter");
}

TEST(SolidEffect, MapStep) {
    struct Case {
        const char* name;
        bool map, bound, decal, alpha;
        Vec3f col;
        float filter;
    };
    const Vec3f d{0.5f, 0.25f, 1.0f};
    const Vec4f texel{0.2f, 0.4f, 0.6f, 0.5f};
    // Decal mixes by the texel's alpha, so red is 0.5 * 0.5 + 0.5 * 0.2 = 0.35, and modulate
    // multiplies, 0.5 * 0.2 = 0.1. With use_diffuse_map_alpha the opacity becomes 0.5 * 0.5 = 0.25
    // and the filter 0.75; without it the filter stays 1 - 0.5 = 0.5.
    const Case cases[] = {
        // The map's alpha only counts with the map on.
        {"alpha without the map", false, true, true, true, d, 0.5f},
        {"decal", true, true, true, false,
         Vec3f{0.5f * d.x + 0.5f * texel.x, 0.5f * d.y + 0.5f * texel.y,
               0.5f * d.z + 0.5f * texel.z},
         0.5f},
        {"decal with alpha", true, true, true, true,
         Vec3f{0.5f * d.x + 0.5f * texel.x, 0.5f * d.y + 0.5f * texel.y,
               0.5f * d.z + 0.5f * texel.z},
         0.75f},
        {"modulate", true, true, false, false, Vec3f{d.x * texel.x, d.y * texel.y, d.z * texel.z},
         0.5f},
        // Unbound: (0, 0, 0, 1) blackens in both modes and leaves the opacity.
        {"unbound decal", true, false, true, true, Vec3f{0.0f, 0.0f, 0.0f}, 0.5f},
        {"unbound modulate", true, false, false, true, Vec3f{0.0f, 0.0f, 0.0f}, 0.5f},
    };
    for (const Case& c : cases) {
        Material m(kClass);
        testhost::Texture2D map = testhost::Texture2D::constant(texel);
        m.vec3("diffuse") = d;
        m.number("opacity") = 0.5f;
        m.flag("use_diffuse_map") = c.map;
        m.flag("use_decal_mode") = c.decal;
        m.flag("use_diffuse_map_alpha") = c.alpha;
        if (c.bound) m.sampler2D("diffuse_map") = map.sampler();
        ScriptedShaderAPI api;  // nothing behind
        ShadeState s = hit();
        m->shade(&api, s);
        // The effective opacity follows from the expected filter, 1 - 0.75 = 0.25 for decal with
        // alpha. With black behind, only this share of the colour remains in the result.
        const float a = 1.0f - c.filter;
        expectVec(s.shadeResult, Vec4f{a * c.col.x, a * c.col.y, a * c.col.z, 1.0f}, c.name);
        ShadeState t = hit();
        m->transmission(&api, t);
        expectVec(t.transmissionResult, Vec3f{c.filter, c.filter, c.filter}, c.name);
        // One read by shade and one by transmission. A map that is off or unbound is not read at
        // all.
        EXPECT_EQ(map.reads.size(), c.map && c.bound ? 2u : 0u) << c.name;
    }
}

TEST(SolidEffect, MapCoordinatesAreUvOneOneTimesTheTransform) {
    Material m(kClass);
    testhost::Texture2D map = testhost::Texture2D::constant(Vec4f{1, 1, 1, 1});
    m.sampler2D("diffuse_map") = map.sampler();
    m.flag("use_diffuse_map") = true;
    // Elements 8 and 9 multiply the constant third coordinate and 12 and 13 the fourth. All of
    // them are nonzero, so a lookup that left out either would land elsewhere.
    Mat4f t{};
    t[0] = 2.0f;
    t[1] = 0.5f;
    t[4] = -1.0f;
    t[5] = 3.0f;
    t[8] = 0.1f;
    t[9] = 0.2f;
    t[12] = 0.5f;
    t[13] = 0.25f;
    m.mat4("diffuse_map_transform") = t;
    ScriptedShaderAPI api;
    const float u = 0.25f, v = 0.75f;
    ShadeState s = hit(Vec2f{u, v});
    m->shade(&api, s);
    ASSERT_EQ(map.reads.size(), 1u);
    // The brackets repeat the order of the additions, because the comparison is exact and floats
    // summed in another order may round differently. Here x is 0.5 - 0.75 + 0.1 + 0.5, about 0.35.
    EXPECT_EQ(map.reads[0].x, ((u * 2.0f + v * -1.0f) + 0.1f) + 0.5f);
    EXPECT_EQ(map.reads[0].y, ((u * 0.5f + v * 3.0f) + 0.2f) + 0.25f);
}

TEST(SolidEffect, TextureSpaceClipAndFacingCull) {
    struct Case {
        Vec2f uv;
        int cull;
        bool entering;
        // Kept apart because shade obeys both the clip and the cull, while sample and transfer
        // obey the clip alone.
        bool shadeDiscards, scatterDiscards;
    };
    // Cull 1 drops an entering hit, 2 drops one that is not entering, and 3 keeps the latter.
    // 1.0000001f is the next float above 1, so the third row is outside by the smallest possible
    // step.
    const Case cases[] = {
        {Vec2f{0.0f, 1.0f}, 0, true, false, false},  // the bounds are inside
        {Vec2f{1.0f, 0.0f}, 0, true, false, false},
        {Vec2f{1.0000001f, 0.5f}, 0, true, true, true},
        {Vec2f{0.5f, -0.25f}, 0, true, true, true},
        {Vec2f{0.5f, 0.5f}, 1, true, true, false},  // the cull is for shade only
        {Vec2f{0.5f, 0.5f}, 1, false, false, false},
        {Vec2f{0.5f, 0.5f}, 2, false, true, false},
        {Vec2f{0.5f, 0.5f}, 3, false, false, false},
    };
    for (const Case& c : cases) {
        Material m(kClass);
        clipAndCull(m, c.cull);
        ScriptedShaderAPI api;
        EXPECT_EQ(runFacing(m, &MaterialShader::shade, api, c.entering, c.uv).discarded,
                  c.shadeDiscards)
            << c.uv.x << ", " << c.uv.y << " cull " << c.cull;
        EXPECT_EQ(runFacing(m, &MaterialShader::sample, api, c.entering, c.uv).discarded,
                  c.scatterDiscards);
        EXPECT_EQ(runFacing(m, &MaterialShader::transfer, api, c.entering, c.uv).discarded,
                  c.scatterDiscards);
        const ShadeState w = runFacing(m, &MaterialShader::transmission, api, c.entering, c.uv);
        // Transmission never discards in these cases; a clipped point reports a filter of 1
        // instead, as if no surface were there.
        EXPECT_FALSE(w.discarded);
        if (c.scatterDiscards) {
            expectVec(w.transmissionResult, Vec3f{1.0f, 1.0f, 1.0f}, "filter");
        }
    }
}

TEST(SolidEffectSample, DirectionsAndFrames) {
    struct Case {
        Vec3f N;
        Vec2f u;
        Vec3f dir;
        float cos, invPdf;
    };
    const float s3 = std::sqrt(0.75f);
    const Vec3f tilted{0.36f, 0.48f, 0.8f};
    // The first number turns around N by u.x * 2 pi, and the second sets the tilt: cos = sqrt(1 -
    // u.y), sin = sqrt(u.y). For (0.25, 0.75) the turn is 90 degrees, all along B, with sin = s3
    // and cos = 0.5. The inverse density is pi / cos, 3.141593 / 0.5 = 6.283186.
    const Case cases[] = {
        {Vec3f{0, 0, 1}, Vec2f{0.0f, 0.0f}, Vec3f{0, 0, 1}, 1.0f, 3.141593f},
        {tilted, Vec2f{0.7f, 0.0f}, tilted, 1.0f, 3.141593f},  // u2 = 0 gives N
        {Vec3f{0, 0, 1}, Vec2f{0.25f, 0.75f}, Vec3f{0, s3, 0.5f}, 0.5f, 6.283186f},
        // The frame below: T = (1, 0, 0), B = (0, -1, 0).
        {Vec3f{0, 0, -1}, Vec2f{0.25f, 0.75f}, Vec3f{0, -s3, -0.5f}, 0.5f, 6.283186f},
        {Vec3f{0, 0, -1}, Vec2f{0.0f, 0.75f}, Vec3f{s3, 0, -0.5f}, 0.5f, 6.283186f},
        // The general frame: T = (0.8, 0, -0.6), B = (0, 1, 0).
        {Vec3f{0.6f, 0, 0.8f}, Vec2f{0.0f, 0.75f},
         Vec3f{0.8f * s3 + 0.6f * 0.5f, 0, -0.6f * s3 + 0.8f * 0.5f}, 0.5f, 6.283186f},
        {Vec3f{0.6f, 0, 0.8f}, Vec2f{0.25f, 0.75f}, Vec3f{0.3f, s3, 0.4f}, 0.5f, 6.283186f},
    };
    Material m(kClass);
    m.vec3("diffuse") = Vec3f{0.5f, 0.25f, 1.0f};
    for (const Case& c : cases) {
        const ShadeState s = sampleDrawing(m, c.N, c.u);
        // The direction has a tolerance because it goes through trigonometry and a change of
        // frame; the cosine and inverse density must match to the bit.
        expectNear(s.scatterDir, c.dir, 1e-6f, "scatterDir");
        EXPECT_EQ(s.scatterCos, c.cos);
        EXPECT_EQ(s.scatterInvPdf, c.invPdf);
        expectVec(s.scatterBsdf, Vec3f{0.5f * INV_PI, 0.25f * INV_PI, 1.0f * INV_PI}, "bsdf");
        EXPECT_EQ(s.scatterType, SCATTER_REFLECT_DIFFUSE);
    }
}

TEST(SolidEffectSample, DiffuseLobeNotAllowedWritesOnlyTheKind) {
    Material m(kClass);
    ScriptedShaderAPI api;
    expectRefusedLobeWritesOnlyTheKind(m, api, DIFFUSE);
    // r is drawn before the lobe is refused, and the direction numbers are not drawn after it.
    EXPECT_EQ(api.ops(), std::vector<std::string>{"getRandom1"});
}

TEST(SolidEffectSample, HostCallOrderReadsTheMapOnce) {
    for (bool alpha : {false, true}) {
        Material m(kClass);
        ScriptedShaderAPI api;
        const ClipAndWhiteMap textures(m, api, alpha);
        ShadeState s = hit();
        m->sample(&api, s);
        // The clip lookups come before the first random number, and the map is read after it. One
        // read has to serve both colour and alpha, so the sequence is the same with the alpha flag
        // on and off.
        EXPECT_EQ(api.ops(), (std::vector<std::string>{"clip", "clip", "getRandom1", "diffuse_map",
                                                       "getRandom2"}));
    }
}

TEST(SolidEffectTransfer, BelowTheSurfaceTheCosineIsNegativeAndTheValueFull) {
    Material m(kClass);
    m.vec3("diffuse") = Vec3f{0.5f, 0.25f, 1.0f};
    ScriptedShaderAPI api;
    ShadeState s = hit();
    s.normal = Vec3f{0.6f, 0.0f, 0.8f};
    s.scatterDir = Vec3f{0.0f, 0.6f, -0.8f};
    const ShadeState before = s;
    m->transfer(&api, s);
    // The cosine is N dot the direction, 0.8 * -0.8 = -0.64, and is left signed. The value beside
    // it is still diffuse / pi, so the sign is the only mark of a direction below the surface.
    EXPECT_EQ(s.scatterCos, (0.6f * 0.0f + 0.0f * 0.6f) + 0.8f * -0.8f);
    expectVec(s.scatterBsdf, Vec3f{0.5f * INV_PI, 0.25f * INV_PI, 1.0f * INV_PI}, "scatterBsdf");
    EXPECT_EQ(testhost::changedOutside(before, s, {"scatterBsdf", "scatterCos"}),
              std::vector<std::string>{});
    EXPECT_EQ(api.ops(), std::vector<std::string>{"getRandom1"});
}

}  // namespace
}  // namespace basicmat
}  // namespace test
}  // namespace oxa
