// vexa_quor_Mtl_Ward_aa598cb4 as a host meets it: the 134 registration calls with every
// parameter's name, kind and default typed in, the flat layout of the graph fields, copy, and
// the entry points of the library.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "support/library.h"
#include "support/shader_fixture.h"
#include "support/ward_rows.h"
#include "testhost/RecordingManager.h"
#include "testhost/Textures.h"
#include "variants/vexa_quor_Mtl_Ward_aa598cb4.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {
namespace {

using test::ParamRow;
using testhost::ParamKind;
using testhost::RecordingManager;
using testhost::Registration;
using Variant = vexa_quor_Mtl_Ward_aa598cb4;

// Short names for the kind column keep each row of the table on one line. S1 appears in no graph
// row; the copy test uses it, with S2 and B, to pick how a field is filled.
constexpr ParamKind B = ParamKind::Bool;
constexpr ParamKind I = ParamKind::Int;
constexpr ParamKind F = ParamKind::Float;
constexpr ParamKind V3 = ParamKind::Vec3f;
constexpr ParamKind M4 = ParamKind::Mat4f;
constexpr ParamKind S1 = ParamKind::Sampler1D;
constexpr ParamKind S2 = ParamKind::Sampler2D;

// Positions 97 to 130, after the Ward material's 96, in registration order with their _create
// defaults (empty: zero, or unbound for a sampler).
// clang-format off
const std::vector<ParamRow> kGraphRows = {
    // 97: the normal-map graph.
    {"_ward_normal0_map_Noise_xform", M4, {}},
    {"_ward_normal0_map_Noise_type", I, {}},
    {"_ward_normal0_map_Noise_size", F, {}},
    {"_ward_normal0_map_Noise_thresholdLow", F, {}},
    {"_ward_normal0_map_Noise_thresholdHigh", F, {}},
    {"_ward_normal0_map_Noise_levels", F, {}},
    {"_ward_normal0_map_Noise_phase", F, {}},
    {"_ward_normal0_map_Noise_color1_UnifiedBitmap_xform", M4, {}},
    {"_ward_normal0_map_Noise_color1_UnifiedBitmap_texture", S2, {}},
    {"_ward_normal0_map_Noise_color1_UnifiedBitmap_amount", F, {}},
    {"_ward_normal0_map_Noise_color1_UnifiedBitmap_isCube", B, {}},
    {"_ward_normal0_map_Noise_color1_UnifiedBitmap_gain", V3, {0, 0, 0}},
    {"_ward_normal0_map_Noise_color2_UnifiedBitmap_xform", M4, {}},
    {"_ward_normal0_map_Noise_color2_UnifiedBitmap_texture", S2, {}},
    {"_ward_normal0_map_Noise_color2_UnifiedBitmap_amount", F, {}},
    {"_ward_normal0_map_Noise_color2_UnifiedBitmap_isCube", B, {}},
    {"_ward_normal0_map_Noise_color2_UnifiedBitmap_gain", V3, {0, 0, 0}},
    // 114: the diffuse-colour graph.
    {"_ward_diffuse_color_Noise_xform", M4, {}},
    {"_ward_diffuse_color_Noise_type", I, {}},
    {"_ward_diffuse_color_Noise_size", F, {}},
    {"_ward_diffuse_color_Noise_thresholdLow", F, {}},
    {"_ward_diffuse_color_Noise_thresholdHigh", F, {}},
    {"_ward_diffuse_color_Noise_levels", F, {}},
    {"_ward_diffuse_color_Noise_phase", F, {}},
    {"_ward_diffuse_color_Noise_color1_UnifiedBitmap_xform", M4, {}},
    {"_ward_diffuse_color_Noise_color1_UnifiedBitmap_texture", S2, {}},
    {"_ward_diffuse_color_Noise_color1_UnifiedBitmap_amount", F, {}},
    {"_ward_diffuse_color_Noise_color1_UnifiedBitmap_isCube", B, {}},
    {"_ward_diffuse_color_Noise_color1_UnifiedBitmap_gain", V3, {0, 0, 0}},
    {"_ward_diffuse_color_Noise_color2_UnifiedBitmap_xform", M4, {}},
    {"_ward_diffuse_color_Noise_color2_UnifiedBitmap_texture", S2, {}},
    {"_ward_diffuse_color_Noise_color2_UnifiedBitmap_amount", F, {}},
    {"_ward_diffuse_color_Noise_color2_UnifiedBitmap_isCube", B, {}},
    {"_ward_diffuse_color_Noise_color2_UnifiedBitmap_gain", V3, {0, 0, 0}},
};
// clang-format on

std::vector<ParamRow> withWardRows(const std::vector<ParamRow>& graph) {
    // Works on its own copy of the Ward rows and appends the graph rows, because the parameters
    // are compared by position. The first graph row therefore lands at index 96.
    std::vector<ParamRow> all = test::wardParameterRows();
    all.insert(all.end(), graph.begin(), graph.end());
    return all;
}

// Built at start-up from kGraphRows, so it must stay below that table: namespace-scope objects of
// one source file are initialised in the order they are defined.
const std::vector<ParamRow> kRows = withWardRows(kGraphRows);

// Checks the whole registration sequence by position: one capabilities call, three vertex inputs,
// then the parameters, so 1 + 3 + 130 = 134 calls. The two count assertions come before any
// indexing and stop the test if the sequence is too short.
TEST(Aa598cb4Registration, CapabilitiesVertexInputsThenEveryParameterWithItsDefault) {
    // 96 Ward rows plus two graphs of 17 rows each: seven for the noise node and five for each of
    // its two bitmaps.
    ASSERT_EQ(kRows.size(), 130u);
    Variant v;
    RecordingManager r;
    v.registerShader(&r);
    ASSERT_EQ(r.calls.size(), 134u);
    EXPECT_EQ(r.calls[0].op, Registration::Op::Capabilities);
    EXPECT_EQ(r.calls[0].mask, 15);
    // The offsets are bytes in a packed vertex: each three-float vector takes 12, so the tangent
    // starts at 12 and the uv at 24.
    const struct {
        const char* name;
        int kind, offset;
    } inputs[] = {{"bitangent", VERTEX_INPUT_VEC3F, 0},
                  {"tangent", VERTEX_INPUT_VEC3F, 12},
                  {"uv", VERTEX_INPUT_VEC2F, 24}};
    for (int i = 0; i < 3; ++i) {
        // Index 0 is the capabilities call, hence the shift by one.
        const Registration& c = r.calls[1 + static_cast<std::size_t>(i)];
        EXPECT_EQ(c.op, Registration::Op::VertexInput) << i;
        EXPECT_EQ(c.name, inputs[i].name);
        EXPECT_EQ(c.vertexKind, inputs[i].kind) << inputs[i].name;
        EXPECT_EQ(c.vertexOffset, inputs[i].offset) << inputs[i].name;
    }
    // Parameters start at call 4, so row k of the table belongs to call k + 4.
    test::expectParameters(r, 4, kRows);
    for (const Registration& c : r.calls) EXPECT_EQ(c.shader, &v) << c.name;
}

// Registers both classes and compares them call by call. The 100 calls are the capabilities, three
// vertex inputs and 96 parameters. Equal offsets also mean that the Ward fields sit at the same
// place in both objects.
TEST(Aa598cb4Registration, TheWardBlockIsTheWardMaterialsCallForCall) {
    Variant v;
    vexa_quor_Mtl_Ward w;
    RecordingManager rv, rw;
    v.registerShader(&rv);
    w.registerShader(&rw);
    ASSERT_EQ(rw.calls.size(), 100u);
    ASSERT_GE(rv.calls.size(), 100u);
    for (std::size_t i = 0; i < 100; ++i) {
        const Registration& a = rv.calls[i];
        const Registration& b = rw.calls[i];
        EXPECT_EQ(a.op, b.op) << i;
        EXPECT_EQ(a.name, b.name) << i;
        // The first four calls describe no field, so only parameter calls go on to the kind,
        // offset and value checks.
        if (a.op != Registration::Op::Param) continue;
        EXPECT_EQ(a.kind, b.kind) << a.name;
        EXPECT_EQ(a.offset, b.offset) << a.name;
        // Compares the default values as raw bytes read out of v and w, which must both still be
        // alive here because the addresses point into them.
        EXPECT_EQ(std::memcmp(a.address, b.address, testhost::kindSize(a.kind)), 0) << a.name;
    }
}

// The graph fields follow u_commonTintColor, each at the next offset of its natural alignment.
TEST(Aa598cb4Registration, GraphFieldsLieFlatAfterTheWardBlock) {
    // Recomputes the layout from kinds alone: each field's expected offset follows from the end of
    // the one before it, so an extra, missing or reordered member shifts what follows.
    Variant v;
    RecordingManager r;
    v.registerShader(&r);
    ASSERT_EQ(r.calls.size(), 134u);
    // Call 99 is the last Ward parameter (four leading calls plus 96, counted from zero). Adding
    // its 16 bytes gives the end of the Ward block.
    std::size_t at = static_cast<std::size_t>(r.calls[99].offset) + 16;
    for (std::size_t i = 100; i < 134; ++i) {
        const Registration& c = r.calls[i];
        const std::size_t a = testhost::kindAlignment(c.kind);
        // Rounds up to the next multiple of the alignment. With at = 101 and a = 4, (101 + 3) / 4
        // * 4 gives 104; a value already aligned stays put.
        at = (at + a - 1) / a * a;
        EXPECT_EQ(c.offset, static_cast<std::ptrdiff_t>(at)) << c.name;
        at += testhost::kindSize(c.kind);
    }
    // An upper bound rather than equality, since the compiler may pad the end of the object.
    EXPECT_LE(at, sizeof(Variant));
}

// Every registered field of the source patterned (samplers bound, with ids), then copied.
TEST(Aa598cb4Registration, CopyTakesAll130FieldsAndSharesTheTextures) {
    // Fields are reached through their registered addresses, so the test needs no list of members:
    // a newly registered parameter is covered as soon as it appears in the calls.
    testhost::Texture2D texture = testhost::Texture2D::constant(Vec4f{1, 0, 0, 1});
    testhost::Texture1D clip = testhost::Texture1D::constant(Vec4f{0, 0, 0, 1});
    Variant source;
    RecordingManager rs;
    source.registerShader(&rs);
    for (std::size_t i = 4; i < rs.calls.size(); ++i) {
        const Registration& c = rs.calls[i];
        // The call index doubles as the pattern, so neighbouring fields hold different values and
        // a copy that swapped two numbers or samplers would show.
        const int id = static_cast<int>(i);
        if (c.kind == S2) {
            *static_cast<TextureSampler2D*>(c.address) = texture.sampler(id);
        } else if (c.kind == S1) {
            *static_cast<TextureSampler1D*>(c.address) = clip.sampler(id);
        } else if (c.kind == B) {
            *static_cast<bool*>(c.address) = true;
        } else {
            // Fills every byte with the index. The highest index is 133, which fits in one byte,
            // so no two patterns coincide. Samplers and bools are set by type above because
            // arbitrary bytes would make neither a usable pointer nor a valid bool.
            std::memset(c.address, id, testhost::kindSize(c.kind));
        }
    }
    Variant target;
    RecordingManager rt;
    target.registerShader(&rt);
    // The target is registered before the copy; its recorded addresses stay good because copy
    // writes into the existing object.
    target.copy(&source);
    ASSERT_EQ(rt.calls.size(), rs.calls.size());
    for (std::size_t i = 4; i < rs.calls.size(); ++i) {
        const Registration& c = rs.calls[i];
        EXPECT_EQ(std::memcmp(c.address, rt.calls[i].address, testhost::kindSize(c.kind)), 0)
            << c.name;
    }
    // One sampler from each graph and one from the Ward block: the copies must point at the very
    // same texture object, not at a duplicate.
    for (const TextureSampler2D* s :
         {&target._ward_normal0_map_Noise_color1_UnifiedBitmap_texture,
          &target._ward_diffuse_color_Noise_color2_UnifiedBitmap_texture, &target.u_normal1Map}) {
        EXPECT_EQ(s->texture, &texture);
    }
    // A one-based row position p is call p + 3, and the id was the call index. This texture is row
    // 127, so its id is 130.
    EXPECT_EQ(target._ward_diffuse_color_Noise_color2_UnifiedBitmap_texture.textureId, 127 + 3);
    // The source is left as it was.
    EXPECT_EQ(source._ward_normal0_map_Noise_color2_UnifiedBitmap_texture.texture, &texture);
}

// Goes through the library by class name instead of constructing the class directly, and expects
// the same calls and defaults as the direct tests above.
TEST(Aa598cb4Registration, EntryPointsOfTheLibrary) {
    const char* name = "vexa_quor_Mtl_Ward_aa598cb4";
    EXPECT_EQ(test::library().apiVersion(name), 2724);
    test::LoadedShader s(name);
    ASSERT_TRUE(s.loaded());
    EXPECT_EQ(s.material()->getVersion(), 1);
    EXPECT_EQ(s.material()->getType(), 0);
    EXPECT_EQ(s.manager.calls.size(), 134u);
    // A created instance holds the typed defaults, the four graph textures unbound.
    test::expectParameters(s.manager, 4, kRows);
    EXPECT_EQ(s.sampler2D("_ward_normal0_map_Noise_color2_UnifiedBitmap_texture").textureId, -1);
    // Spot checks on the ends of the blocks, using position + 3 again: rows 97, 114 and 130 are
    // calls 100, 117 and 133.
    EXPECT_EQ(s.manager.calls[100].name, "_ward_normal0_map_Noise_xform");
    EXPECT_EQ(s.manager.calls[117].name, "_ward_diffuse_color_Noise_xform");
    EXPECT_EQ(s.manager.calls[133].name, "_ward_diffuse_color_Noise_color2_UnifiedBitmap_gain");
}

// Because the variant inherits nothing from the Ward class, a change to that class does not reach
// it by inheritance; the call-for-call test above is what holds the two blocks together.
static_assert(std::is_base_of<MaterialShader, Variant>::value, "a material");
static_assert(!std::is_base_of<vexa_quor_Mtl_Ward, Variant>::value, "not a Ward subclass");

}  // namespace
}  // namespace oxa
