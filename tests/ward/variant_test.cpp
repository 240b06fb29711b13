// A Ward variant written the way the library's variants are: its parameter table (the Ward
// block plus its graph rows) and graph functions, nothing of the pipeline. These classes live in
// the test only.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/request_fixture.h"
#include "testhost/RecordingManager.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/Textures.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {

// clang-format off
#define CONSTANT_DIFFUSE_PARAMS(P)                      \
    OXA_WARD_PARAMS(P)                                  \
    P(Vec4f, _ward_diffuse_color_Constant_color, )
// The graph rows go after the whole Ward block, so the fields of that block keep the offsets they
// have in the plain material. A single normal row is enough for both normal slots because
// normalGraph returns it for either.
#define CONSTANT_GRAPHS_PARAMS(P)                       \
    OXA_WARD_PARAMS(P)                                  \
    P(Vec4f, _ward_normal0_map_Constant_color, )        \
    P(Vec4f, _ward_cutout_map_Constant_color, )         \
    P(Vec4f, _ward_diffuse_color_Constant_color, )
// clang-format on

// The diffuse read replaced by a constant colour.
class ConstantDiffuseWard final : public MaterialShader {
    OXA_SHADER_BODY(ConstantDiffuseWard, CAP_SHADE | CAP_TRANSMISSION | CAP_TRANSFER | CAP_SAMPLE,
                    CONSTANT_DIFFUSE_PARAMS, OXA_PHYSICAL_VERTEX, OXA_NO_ROWS)
    OXA_WARD_GRAPHS(ward::GRAPH_DIFFUSE)
    OXA_WARD_MATERIAL_METHODS
    Vec4f diffuseGraph(IShaderAPI*, const ShadeState&, const Vec3f&) const {
        // Stands for the finished read: the map, its transform and its amount have no part in the
        // value, and the colour is the same at every point.
        return _ward_diffuse_color_Constant_color;
    }
};

// All three hook points: a constant normal-map colour (both normal slots), cut-out colour and
// diffuse colour.
class ConstantGraphsWard final : public MaterialShader {
    OXA_SHADER_BODY(ConstantGraphsWard, CAP_SHADE | CAP_TRANSMISSION | CAP_TRANSFER | CAP_SAMPLE,
                    CONSTANT_GRAPHS_PARAMS, OXA_PHYSICAL_VERTEX, OXA_NO_ROWS)
    OXA_WARD_GRAPHS(ward::GRAPH_DIFFUSE | ward::GRAPH_NORMAL | ward::GRAPH_CUTOUT)
    OXA_WARD_MATERIAL_METHODS
    Vec4f diffuseGraph(IShaderAPI*, const ShadeState&, const Vec3f&) const {
        return _ward_diffuse_color_Constant_color;
    }
    // The coordinates and the other arguments are ignored, so both slots get one colour and can
    // differ only by what the caller does with it, such as applying each slot's own amount.
    Vec4f normalGraph(IShaderAPI*, const ShadeState&, const Vec2f&, const Vec3f&) const {
        return _ward_normal0_map_Constant_color;
    }
    Vec4f cutoutGraph(IShaderAPI*, const ShadeState&, const Vec3f&) const {
        return _ward_cutout_map_Constant_color;
    }
};

// These stand in namespace oxa, ahead of the unnamed namespace, because a member function can only
// be defined in a namespace that encloses its class. A further variant needs its own line here.
OXA_WARD_MATERIAL_DEFINITIONS(ConstantDiffuseWard)
OXA_WARD_MATERIAL_DEFINITIONS(ConstantGraphsWard)

namespace {

using test::physicalState;
using test::unit;
using testhost::ScriptedShaderAPI;

static_assert(std::is_base_of<MaterialShader, ConstantDiffuseWard>::value, "direct base");
// 16 bytes are the four floats of one Vec4f. Equal size apart from that means the variant adds no
// other data and no padding to the Ward block.
static_assert(sizeof(ConstantDiffuseWard) == sizeof(vexa_quor_Mtl_Ward) + 16,
              "the graph field follows the Ward block");

// Settings that exercise the lit side, the highlight, transparency and the maps.
template <class M>
void configure(M& m) {
    // A template because the materials are siblings under MaterialShader, each with its own copy
    // of the u_ fields. The map enables stay at their defaults, so a test must set them itself to
    // reach a graph.
    m.u_diffuseColor = Vec3f{0.3f, 0.5f, 0.2f};
    test::flatReflectivity(m, 0.4f);
    m.u_roughValue = 0.25f;
    m.u_anisotropyValue = 0.6f;
    m.u_transparency = true;
    m.u_transparencyValue = 0.3f;
    m.u_translucencyValue = 0.5f;
    m.u_imageFadeEnable = ward::IMAGE_FADE_ALPHA;
    m.u_imageFade = 0.5f;
    // The amounts differ between the slots, so a variant that mixed up the slots would give a
    // different normal once the maps are enabled.
    m.u_normal0Amount = 0.4f;
    m.u_normal1Amount = 0.2f;
}

struct Run {
    std::vector<std::string> ops;
    ShadeState state;
};

// All four methods on one request each, with the same host answers.
template <class M>
std::vector<Run> runAll(const M& m, bool entering) {
    std::vector<Run> runs;
    // The index is also the method number in failure messages: 0 shade, 1 transmission, 2
    // transfer, 3 sample. Host and state are built anew each time, so no logged call or written
    // field carries over from one method to the next.
    for (int method = 0; method < 4; ++method) {
        ScriptedShaderAPI api;
        api.setLightSamples({testhost::LightSpec{unit(0.2f, 0.1f, 1), 1, Vec3f{1, 1, 1}}});
        api.ambientLight = Vec3f{0.1f, 0.2f, 0.3f};
        api.randoms = {0.7f, 0.3f, 0.6f, 0.2f};
        api.transmissionTrace = Vec4f{0.5f, 0.4f, 0.3f, 1};
        ShadeState s = physicalState();
        s.entering = entering;
        s.rayDir = unit(0.3f, 0.1f, -1);
        // Ray and scatter direction lie on the same side of the surface: the viewer is towards
        // (-0.3, -0.1, 1) and the scatter direction also has positive z. Both are tilted in x and
        // y, so the anisotropic lobe is not met head on.
        s.scatterDir = unit(-0.2f, 0.1f, 1);
        if (method == 0) m.shade(&api, s);
        if (method == 1) m.transmission(&api, s);
        if (method == 2) m.transfer(&api, s);
        if (method == 3) m.sample(&api, s);
        runs.push_back(Run{api.ops(), s});
    }
    return runs;
}

template <class A, class B>
void expectSameResults(const A& a, const B& b) {
    // Both values are needed because a leaving ray takes other branches, such as the second light
    // loop for translucency. With four methods that makes eight comparisons per call.
    for (bool entering : {true, false}) {
        const auto ra = runAll(a, entering);
        const auto rb = runAll(b, entering);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(ra[i].ops, rb[i].ops) << "method " << i << " entering " << entering;
            EXPECT_TRUE(testhost::changedFields(ra[i].state, rb[i].state).empty())
                << "method " << i << " entering " << entering;
        }
    }
}

TEST(WardVariant, RegistersTheWardBlockThenItsGraph) {
    ConstantDiffuseWard v;
    vexa_quor_Mtl_Ward w;
    testhost::RecordingManager rv, rw;
    v.registerShader(&rv);
    w.registerShader(&rw);
    // Has to be an ASSERT: the loop and the index 100 below read rv.calls without checking its
    // length.
    ASSERT_EQ(rv.calls.size(), 101u);
    for (std::size_t i = 0; i < rw.calls.size(); ++i) {
        EXPECT_EQ(rv.calls[i].name, rw.calls[i].name);
        EXPECT_EQ(rv.calls[i].kind, rw.calls[i].kind);
        EXPECT_EQ(rv.calls[i].offset, rw.calls[i].offset);
    }
    EXPECT_EQ(rv.calls[100].name, "_ward_diffuse_color_Constant_color");
    // 15 is 1 + 2 + 4 + 8, one bit for each of the four capabilities the class lists.
    EXPECT_EQ(rv.calls[0].mask, 15);
}

TEST(WardVariant, WithTheGateClearItIsTheWardMaterial) {
    ConstantDiffuseWard v;
    ConstantGraphsWard g;
    vexa_quor_Mtl_Ward w;
    configure(v);
    configure(g);
    configure(w);
    // The graph colours are far from the configured diffuse and would cut most of the surface out,
    // so a graph that ran with its enable off would show in the results.
    v._ward_diffuse_color_Constant_color = Vec4f{0.9f, 0.1f, 0.1f, 0.5f};
    g._ward_diffuse_color_Constant_color = Vec4f{0.9f, 0.1f, 0.1f, 0.5f};
    g._ward_normal0_map_Constant_color = Vec4f{1, 1, 0, 1};
    g._ward_cutout_map_Constant_color = Vec4f{0.2f, 0, 0, 1};
    expectSameResults(v, w);
    expectSameResults(g, w);
}

TEST(WardVariant, ConstantDiffuseStandsInForTheDiffuseRead) {
    const Vec4f colour{0.9f, 0.6f, 0.1f, 0.5f};
    testhost::Texture2D texture = testhost::Texture2D::constant(colour);
    testhost::Texture2D other = testhost::Texture2D::constant(Vec4f{0, 1, 0, 1});
    ConstantDiffuseWard v;
    vexa_quor_Mtl_Ward w;
    configure(v);
    configure(w);
    v.u_diffuseMapEnable = true;
    v._ward_diffuse_color_Constant_color = colour;
    // The variant's own diffuse map, transform and amount are no longer read.
    v.u_diffuseMap = other.sampler();
    // The plain material keeps its default amount and transform, so the results could only agree
    // if the variant ignores these values.
    v.u_diffuseAmount = 3.0f;
    v.u_diffuseTransform[6] = 0.5f;
    w.u_diffuseMapEnable = true;
    w.u_diffuseMap = texture.sampler();
    expectSameResults(v, w);
    EXPECT_TRUE(other.reads.empty());
    // Proves that the plain material really sampled its map; otherwise two materials that both
    // skipped the diffuse read would pass as equal.
    EXPECT_FALSE(texture.reads.empty());
}

TEST(WardVariant, ConstantNormalServesBothNormalSlots) {
    const Vec4f colour{0.6f, 0.3f, 1, 1};
    testhost::Texture2D texture = testhost::Texture2D::constant(colour);
    testhost::Texture2D other = testhost::Texture2D::constant(Vec4f{0, 1, 0, 1});
    // The two low bits choose the slots: 1 enables the first, 2 the second and 3 both.
    for (int slots = 1; slots <= 3; ++slots) {
        ConstantGraphsWard g;
        vexa_quor_Mtl_Ward w;
        configure(g);
        configure(w);
        g._ward_normal0_map_Constant_color = colour;
        g.u_normal0Map = other.sampler();
        g.u_normal1Map = other.sampler();
        g.u_normal0MapEnable = w.u_normal0MapEnable = (slots & 1) != 0;
        g.u_normal1MapEnable = w.u_normal1MapEnable = (slots & 2) != 0;
        w.u_normal0Map = texture.sampler();
        w.u_normal1Map = texture.sampler();
        expectSameResults(g, w);
    }
    EXPECT_TRUE(other.reads.empty());
}

TEST(WardVariant, ConstantCutOutStandsInForTheCutOutRead) {
    testhost::Texture2D texture = testhost::Texture2D::constant(Vec4f{0.25f, 0, 0, 1});
    ConstantGraphsWard g;
    vexa_quor_Mtl_Ward w;
    configure(g);
    configure(w);
    g.u_transparency = w.u_transparency = false;
    // Only red matches the texture. Green and blue differ on purpose, so the results agree only if
    // the cut-out uses red alone.
    g._ward_cutout_map_Constant_color = Vec4f{0.25f, 0.9f, 0.9f, 1};
    g.u_cutoutMapEnable = true;
    // If it were applied, the opacity would be 0.1 * 0.25 = 0.025 and the pass-through weight
    // 0.975, against 0.75 for the plain material.
    g.u_cutoutAmount = 0.1f;  // not read by the variant
    w.u_cutoutMapEnable = true;
    w.u_cutoutMap = texture.sampler();
    expectSameResults(g, w);
}

}  // namespace
}  // namespace oxa
