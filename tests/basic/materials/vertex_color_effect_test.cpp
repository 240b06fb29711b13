// VertexColorEffect through the library: the clamps of the vertex colour and alpha, the opacity
// blend, the cut-away tests, and the do-nothing sample and transfer.
#include <gtest/gtest.h>

#include "basic/materials/fixture.h"

namespace oxa {
namespace test {
namespace basicmat {
namespace {

using testhost::ScriptedShaderAPI;

// Checks a material that takes its base colour and part of its alpha from the vertex colour of the
// hit. The tests pass that colour in through hit(), run shade and transmission on separate states,
// and expect the two to agree on one alpha: shade blends by it with what is traced behind, and
// transmission returns what it leaves over. Further tests cover the map, the clip and cull rules,
// and sample and transfer.
const char* kClass = "VertexColorEffect";

// bg is the colour traced behind, when the surface lets light through.
TEST(VertexColorEffect, ClampsTheVertexColourAndBlendsByItsAlpha) {
    struct Case {
        const char* name;
        Vec4f vtx;
        float opacity;
        Vec3f col;
        // The clamped vertex alpha times the opacity. The clamp comes before the product, so this
        // can exceed 1.
        float alpha;
    };
    // In the first row 1.5 clamps to 1, -0.2 to 0 and the alpha 2 to 1. In the last, alpha 1 *
    // opacity 2 = 2 is kept, and red becomes 2 * 0.2 = 0.4.
    const Case cases[] = {
        {"outside the unit range", Vec4f{1.5f, -0.2f, 0.5f, 2.0f}, 1.0f, Vec3f{1, 0, 0.5f}, 1.0f},
        // A colour channel that is not a number is black; an alpha that is not a number loses
        // against 1 and is opaque.
        {"not a number", Vec4f{kNaN, 0.5f, kNaN, kNaN}, 1.0f, Vec3f{0, 0.5f, 0}, 1.0f},
        {"negative alpha", Vec4f{0.2f, 0.4f, 0.6f, -1.0f}, 1.0f, Vec3f{0.2f, 0.4f, 0.6f}, 0.0f},
        {"quarter alpha", Vec4f{0.2f, 0.4f, 0.6f, 0.25f}, 1.0f, Vec3f{0.2f, 0.4f, 0.6f}, 0.25f},
        // The opacity is not clamped: it brightens.
        {"opacity 2", Vec4f{0.2f, 0.4f, 0.6f, 1.0f}, 2.0f, Vec3f{0.2f, 0.4f, 0.6f}, 2.0f},
    };
    const Vec3f bg{0.4f, 0.3f, 0.2f};
    for (const Case& c : cases) {
        Material m(kClass);
        m.number("opacity") = c.opacity;
        ScriptedShaderAPI api;
        api.transmissionTrace = Vec4f{bg.x, bg.y, bg.z, 1.0f};
        ShadeState s = hit(Vec2f{0.25f, 0.75f}, c.vtx);
        m->shade(&api, s);
        // An alpha of 1 or more traces nothing, and the blend then runs against black, so the
        // negative weight 1 - 2 = -1 has no effect.
        const bool traces = c.alpha < 1.0f;
        const Vec3f b = traces ? bg : Vec3f{0.0f, 0.0f, 0.0f};
        const float a = c.alpha;
        expectVec(s.shadeResult,
                  Vec4f{(1.0f - a) * b.x + a * c.col.x, (1.0f - a) * b.y + a * c.col.y,
                        (1.0f - a) * b.z + a * c.col.z, 1.0f},
                  c.name);
        EXPECT_EQ(api.callsOf("traceTransmission").size(), traces ? 1u : 0u) << c.name;

        ShadeState t = hit(Vec2f{0.25f, 0.75f}, c.vtx);
        m->transmission(&api, t);
        // An opaque surface returns 0 even when 1 - a is negative, as with alpha 2.
        const float f = traces ? 1.0f - a : 0.0f;
        expectVec(t.transmissionResult, Vec3f{f, f, f}, c.name);
    }
}

TEST(VertexColorEffect, MapAlphaMultipliesTheOpacity) {
    Material m(kClass);
    const Vec4f texel{0.2f, 0.4f, 0.6f, 0.5f};
    testhost::Texture2D map = testhost::Texture2D::constant(texel);
    m.sampler2D("diffuse_map") = map.sampler();
    m.flag("use_diffuse_map") = true;
    m.flag("use_diffuse_map_alpha") = true;
    m.number("opacity") = 0.5f;
    ScriptedShaderAPI api;
    // White behind makes the share let through easy to see: red is 0.875 * 1 + 0.125 * 0.5 =
    // 0.9375.
    api.transmissionTrace = Vec4f{1.0f, 1.0f, 1.0f, 1.0f};
    const Vec4f vtx{0.8f, 0.6f, 0.4f, 0.5f};
    ShadeState s = hit(Vec2f{0.25f, 0.75f}, vtx);
    m->shade(&api, s);
    const float alpha = 0.125f;  // 0.5 * 0.5 * 0.5
    // The default mode is decal, so the texel's alpha 0.5 mixes vertex colour and texel half and
    // half: 0.5 * 0.8 + 0.5 * 0.2 = 0.5. That alpha therefore counts twice, once in the colour and
    // once in the opacity.
    const float col[3] = {0.5f * 0.8f + 0.5f * 0.2f, 0.5f * 0.6f + 0.5f * 0.4f,
                          0.5f * 0.4f + 0.5f * 0.6f};
    expectVec(s.shadeResult,
              Vec4f{(1.0f - alpha) * 1.0f + alpha * col[0], (1.0f - alpha) * 1.0f + alpha * col[1],
                    (1.0f - alpha) * 1.0f + alpha * col[2], 1.0f},
              "shadeResult");
    ShadeState t = hit(Vec2f{0.25f, 0.75f}, vtx);
    m->transmission(&api, t);
    expectVec(t.transmissionResult, Vec3f{0.875f, 0.875f, 0.875f}, "filter");
    // One read for each of the two methods.
    EXPECT_EQ(map.reads.size(), 2u);
}

TEST(VertexColorEffect, TextureSpaceClipAndFacingCull) {
    struct Case {
        Vec2f uv;
        int cull;
        // outside and culled are separate because shade discards for either, while transmission
        // reacts to outside alone.
        bool entering, outside, culled;
    };
    const Case cases[] = {
        {Vec2f{0.5f, 1.0000001f}, 0, true, true, false}, {Vec2f{1.0f, 1.0f}, 0, true, false, false},
        {Vec2f{0.5f, 0.5f}, 2, false, false, true},      {Vec2f{0.5f, 0.5f}, 2, true, false, false},
        {Vec2f{0.5f, 0.5f}, 1, true, false, true},
    };
    for (const Case& c : cases) {
        Material m(kClass);
        clipAndCull(m, c.cull);
        ScriptedShaderAPI api;
        EXPECT_EQ(runFacing(m, &MaterialShader::shade, api, c.entering, c.uv).discarded,
                  c.outside || c.culled);
        const ShadeState t = runFacing(m, &MaterialShader::transmission, api, c.entering, c.uv);
        EXPECT_FALSE(t.discarded);
        // A culled hit still blocks light: its filter is 0, the same as for a visible one, and
        // only a clipped point lets everything through.
        const float f = c.outside ? 1.0f : 0.0f;
        expectVec(t.transmissionResult, Vec3f{f, f, f}, "filter");
    }
}

TEST(VertexColorEffect, SampleAndTransferAreTheBaseDoNothings) {
    Material m(kClass);
    expectSampleAndTransferTouchNothing(m);
}

}  // namespace
}  // namespace basicmat
}  // namespace test
}  // namespace oxa
