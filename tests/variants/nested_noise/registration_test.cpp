// vexa_quor_Mtl_Ward_33632204 as a host meets it: the capability mask, the vertex inputs, the
// Ward block and the two graphs with their kinds and defaults in order, copy, and the entry
// points.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/library.h"
#include "support/shader_fixture.h"
#include "support/ward_rows.h"
#include "testhost/RecordingManager.h"
#include "testhost/Textures.h"
#include "variants/vexa_quor_Mtl_Ward_33632204.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {
namespace {

using test::ParamRow;
using testhost::ParamKind;
using testhost::RecordingManager;
using testhost::Registration;
using Variant = vexa_quor_Mtl_Ward_33632204;

constexpr ParamKind B = ParamKind::Bool;
constexpr ParamKind I = ParamKind::Int;
constexpr ParamKind F = ParamKind::Float;
constexpr ParamKind V3 = ParamKind::Vec3f;
constexpr ParamKind M4 = ParamKind::Mat4f;
constexpr ParamKind S2 = ParamKind::Sampler2D;

// Positions 1 to 96: the Ward material's parameters and defaults.
const std::vector<ParamRow>& kWardRows = test::wardParameterRows();

// Positions 97 to 178: the normal-map graph, then the diffuse graph, each root first and its
// four bitmaps last; every field zero and every texture unbound.
// clang-format off
const std::vector<ParamRow> kGraphRows = {
    {"_ward_normal0_map_Noise_xform", M4, {}},
    {"_ward_normal0_map_Noise_type", I, {}},
    {"_ward_normal0_map_Noise_size", F, {}},
    {"_ward_normal0_map_Noise_thresholdLow", F, {}},
    {"_ward_normal0_map_Noise_thresholdHigh", F, {}},
    {"_ward_normal0_map_Noise_levels", F, {}},
    {"_ward_normal0_map_Noise_phase", F, {}},
    {"_ward_normal0_map_Noise_color1_Noise_xform", M4, {}},
    {"_ward_normal0_map_Noise_color1_Noise_type", I, {}},
    {"_ward_normal0_map_Noise_color1_Noise_size", F, {}},
    {"_ward_normal0_map_Noise_color1_Noise_thresholdLow", F, {}},
    {"_ward_normal0_map_Noise_color1_Noise_thresholdHigh", F, {}},
    {"_ward_normal0_map_Noise_color1_Noise_levels", F, {}},
    {"_ward_normal0_map_Noise_color1_Noise_phase", F, {}},
    {"_ward_normal0_map_Noise_color2_Noise_xform", M4, {}},
    {"_ward_normal0_map_Noise_color2_Noise_type", I, {}},
    {"_ward_normal0_map_Noise_color2_Noise_size", F, {}},
    {"_ward_normal0_map_Noise_color2_Noise_thresholdLow", F, {}},
    {"_ward_normal0_map_Noise_color2_Noise_thresholdHigh", F, {}},
    {"_ward_normal0_map_Noise_color2_Noise_levels", F, {}},
    {"_ward_normal0_map_Noise_color2_Noise_phase", F, {}},
    {"_ward_normal0_map_Noise_color1_Noise_color1_UnifiedBitmap_xform", M4, {}},
    {"_ward_normal0_map_Noise_color1_Noise_color1_UnifiedBitmap_texture", S2, {}},
    {"_ward_normal0_map_Noise_color1_Noise_color1_UnifiedBitmap_amount", F, {}},
    {"_ward_normal0_map_Noise_color1_Noise_color1_UnifiedBitmap_isCube", B, {}},
    {"_ward_normal0_map_Noise_color1_Noise_color1_UnifiedBitmap_gain", V3, {0, 0, 0}},
    {"_ward_normal0_map_Noise_color1_Noise_color2_UnifiedBitmap_xform", M4, {}},
    {"_ward_normal0_map_Noise_color1_Noise_color2_UnifiedBitmap_texture", S2, {}},
    {"_ward_normal0_map_Noise_color1_Noise_color2_UnifiedBitmap_amount", F, {}},
    {"_ward_normal0_map_Noise_color1_Noise_color2_UnifiedBitmap_isCube", B, {}},
    {"_ward_normal0_map_Noise_color1_Noise_color2_UnifiedBitmap_gain", V3, {0, 0, 0}},
    {"_ward_normal0_map_Noise_color2_Noise_color1_UnifiedBitmap_xform", M4, {}},
    {"_ward_normal0_map_Noise_color2_Noise_color1_UnifiedBitmap_texture", S2, {}},
    {"_ward_normal0_map_Noise_color2_Noise_color1_UnifiedBitmap_amount", F, {}},
    {"_ward_normal0_map_Noise_color2_Noise_color1_UnifiedBitmap_isCube", B, {}},
    {"_ward_normal0_map_Noise_color2_Noise_color1_UnifiedBitmap_gain", V3, {0, 0, 0}},
    {"_ward_normal0_map_Noise_color2_Noise_color2_UnifiedBitmap_xform", M4, {}},
    {"_ward_normal0_map_Noise_color2_Noise_color2_UnifiedBitmap_texture", S2, {}},
    {"_ward_normal0_map_Noise_color2_Noise_color2_UnifiedBitmap_amount", F, {}},
    {"_ward_normal0_map_Noise_color2_Noise_color2_UnifiedBitmap_isCube", B, {}},
    {"_ward_normal0_map_Noise_color2_Noise_color2_UnifiedBitmap_gain", V3, {0, 0, 0}},
    {"_ward_diffuse_color_Noise_xform", M4, {}},
    {"_ward_diffuse_color_Noise_type", I, {}},
    {"_ward_diffuse_color_Noise_size", F, {}},
    {"_ward_diffuse_color_Noise_thresholdLow", F, {}},
    {"_ward_diffuse_color_Noise_thresholdHigh", F, {}},
    {"_ward_diffuse_color_Noise_levels", F, {}},
    {"_ward_diffuse_color_Noise_phase", F, {}},
    {"_ward_diffuse_color_Noise_color1_Noise_xform", M4, {}},
    {"_ward_diffuse_color_Noise_color1_Noise_type", I, {}},
    {"_ward_diffuse_color_Noise_color1_Noise_size", F, {}},
    {"_ward_diffuse_color_Noise_color1_Noise_thresholdLow", F, {}},
    {"_ward_diffuse_color_Noise_color1_Noise_thresholdHigh", F, {}},
    {"_ward_diffuse_color_Noise_color1_Noise_levels", F, {}},
    {"_ward_diffuse_color_Noise_color1_Noise_phase", F, {}},
    {"_ward_diffuse_color_Noise_color2_Noise_xform", M4, {}},
    {"_ward_diffuse_color_Noise_color2_Noise_type", I, {}},
    {"_ward_diffuse_color_Noise_color2_Noise_size", F, {}},
    {"_ward_diffuse_color_Noise_color2_Noise_thresholdLow", F, {}},
    {"_ward_diffuse_color_Noise_color2_Noise_thresholdHigh", F, {}},
    {"_ward_diffuse_color_Noise_color2_Noise_levels", F, {}},
    {"_ward_diffuse_color_Noise_color2_Noise_phase", F, {}},
    {"_ward_diffuse_color_Noise_color1_Noise_color1_UnifiedBitmap_xform", M4, {}},
    {"_ward_diffuse_color_Noise_color1_Noise_color1_UnifiedBitmap_texture", S2, {}},
    {"_ward_diffuse_color_Noise_color1_Noise_color1_UnifiedBitmap_amount", F, {}},
    {"_ward_diffuse_color_Noise_color1_Noise_color1_UnifiedBitmap_isCube", B, {}},
    {"_ward_diffuse_color_Noise_color1_Noise_color1_UnifiedBitmap_gain", V3, {0, 0, 0}},
    {"_ward_diffuse_color_Noise_color1_Noise_color2_UnifiedBitmap_xform", M4, {}},
    {"_ward_diffuse_color_Noise_color1_Noise_color2_UnifiedBitmap_texture", S2, {}},
    {"_ward_diffuse_color_Noise_color1_Noise_color2_UnifiedBitmap_amount", F, {}},
    {"_ward_diffuse_color_Noise_color1_Noise_color2_UnifiedBitmap_isCube", B, {}},
    {"_ward_diffuse_color_Noise_color1_Noise_color2_UnifiedBitmap_gain", V3, {0, 0, 0}},
    {"_ward_diffuse_color_Noise_color2_Noise_color1_UnifiedBitmap_xform", M4, {}},
    {"_ward_diffuse_color_Noise_color2_Noise_color1_UnifiedBitmap_texture", S2, {}},
    {"_ward_diffuse_color_Noise_color2_Noise_color1_UnifiedBitmap_amount", F, {}},
    {"_ward_diffuse_color_Noise_color2_Noise_color1_UnifiedBitmap_isCube", B, {}},
    {"_ward_diffuse_color_Noise_color2_Noise_color1_UnifiedBitmap_gain", V3, {0, 0, 0}},
    {"_ward_diffuse_color_Noise_color2_Noise_color2_UnifiedBitmap_xform", M4, {}},
    {"_ward_diffuse_color_Noise_color2_Noise_color2_UnifiedBitmap_texture", S2, {}},
    {"_ward_diffuse_color_Noise_color2_Noise_color2_UnifiedBitmap_amount", F, {}},
    {"_ward_diffuse_color_Noise_color2_Noise_color2_UnifiedBitmap_isCube", B, {}},
    {"_ward_diffuse_color_Noise_color2_Noise_color2_UnifiedBitmap_gain", V3, {0, 0, 0}},
};
// clang-format on

TEST(NestedNoiseRegistration, CallsInOrderWithTheirDefaults) {
    // The variant is registered straight on a recording host, which logs every call in order. The
    // log keeps the address of each registered field, so the variant has to live as long as the
    // log is used.
    Variant v;
    RecordingManager r;
    v.registerShader(&r);
    // 182 calls are one for the capabilities, three for the vertex inputs and 178 for the
    // parameters. The check is an assertion because the lines below index the log up to 181, which
    // a shorter log would not hold.
    ASSERT_EQ(r.calls.size(), 182u);
    EXPECT_EQ(r.calls[0].op, Registration::Op::Capabilities);
    // 15 is binary 1111: the four lowest bits set and no other.
    EXPECT_EQ(r.calls[0].mask, 15);
    const struct {
        const char* name;
        int kind;
        // In bytes, with the inputs packed in the order listed: a Vec3f is three 4-byte floats, so
        // the second input starts at 12 and the third at 12 + 12 = 24.
        int offset;
    } inputs[] = {{"bitangent", VERTEX_INPUT_VEC3F, 0},
                  {"tangent", VERTEX_INPUT_VEC3F, 12},
                  {"uv", VERTEX_INPUT_VEC2F, 24}};
    for (int i = 0; i < 3; ++i) {
        // Call 0 is the capability mask, so input i is call 1 + i, and the inputs take calls 1 to
        // 3.
        const Registration& c = r.calls[1 + static_cast<std::size_t>(i)];
        EXPECT_EQ(c.op, Registration::Op::VertexInput) << i;
        EXPECT_EQ(c.name, inputs[i].name);
        EXPECT_EQ(c.vertexKind, inputs[i].kind) << c.name;
        EXPECT_EQ(c.vertexOffset, inputs[i].offset) << c.name;
    }
    // The row counts of the tables themselves are pinned first, since the start of the second
    // table in the log, 4 + 96 = 100, depends on the length of the first.
    ASSERT_EQ(kWardRows.size(), 96u);
    // Each graph has three noise nodes of 7 fields and four bitmaps of 5, so 21 + 20 = 41 rows,
    // and the two graphs have 82. A field added to a node kind changes this count, the 182 above
    // and the positions below.
    ASSERT_EQ(kGraphRows.size(), 82u);
    test::expectParameters(r, 4, kWardRows);
    test::expectParameters(r, 100, kGraphRows);
    // Position p is call p + 3.
    EXPECT_EQ(r.calls[100].name, "_ward_normal0_map_Noise_xform");
    // The diffuse graph starts right after the 41 rows of the normal-map graph: 100 + 41 = 141.
    EXPECT_EQ(r.calls[141].name, "_ward_diffuse_color_Noise_xform");
    // The last parameter is position 178, so call 181, the final entry of the log.
    EXPECT_EQ(r.calls[181].name,
              "_ward_diffuse_color_Noise_color2_Noise_color2_UnifiedBitmap_gain");
    // Fields in registration order, none overlapping the next.
    for (std::size_t i = 5; i < r.calls.size(); ++i)
        EXPECT_GE(r.calls[i].offset,
                  r.calls[i - 1].offset +
                      static_cast<std::ptrdiff_t>(testhost::kindSize(r.calls[i - 1].kind)))
            << r.calls[i].name;
}

// Every parameter set to a pattern (samplers to a texture with an id of their own), copied
// into a fresh instance: all 178 fields arrive byte for byte and the textures are shared.
TEST(NestedNoiseRegistration, CopyTakesEveryFieldAndSharesTextures) {
    // One texture for each sampler kind. They are declared before the two materials, so they
    // outlive the samplers that point at them.
    testhost::Texture1D clip = testhost::Texture1D::constant(Vec4f{0, 0, 0, 1});
    testhost::Texture2D texture = testhost::Texture2D::constant(Vec4f{1, 0, 0, 1});
    Variant source;
    RecordingManager rs;
    source.registerShader(&rs);
    // Parameters start at call 4, after the mask and the three vertex inputs. The same start is
    // used for the comparison below.
    for (std::size_t i = 4; i < rs.calls.size(); ++i) {
        const Registration& r = rs.calls[i];
        // The call index serves as texture id and as fill byte. It runs from 4 to 181, so it fits
        // in one byte, is never zero like a fresh graph field, and differs from field to field.
        const int id = static_cast<int>(i);
        if (r.kind == ParamKind::Sampler2D) {
            *static_cast<TextureSampler2D*>(r.address) = texture.sampler(id);
        } else if (r.kind == ParamKind::Sampler1D) {
            *static_cast<TextureSampler1D*>(r.address) = clip.sampler(id);
        } else if (r.kind == ParamKind::Bool) {
            *static_cast<bool*>(r.address) = true;
        } else {
            // Fills the whole field with one byte: the field of call 100, a matrix, becomes bytes
            // of 100 throughout. Samplers and bools are handled above because a repeated byte is
            // neither a usable pointer nor a valid bool.
            std::memset(r.address, id, testhost::kindSize(r.kind));
        }
    }
    Variant target;
    // The target is registered to learn where its own fields lie. This comes before the copy, so
    // that nothing but copy() touches the target between the two.
    RecordingManager rt;
    target.registerShader(&rt);
    // The target pulls from the source: the argument is the instance read, the receiver the one
    // written.
    target.copy(&source);
    // The loop below uses one index for both logs, so they must be equally long.
    ASSERT_EQ(rt.calls.size(), rs.calls.size());
    for (std::size_t i = 4; i < rs.calls.size(); ++i) {
        const Registration& r = rs.calls[i];
        // Bytes are compared rather than values, which suits floats filled with arbitrary
        // patterns. For a sampler the bytes include the texture pointer, so equality means the
        // same texture object and not a duplicate of it.
        EXPECT_EQ(std::memcmp(r.address, rt.calls[i].address, testhost::kindSize(r.kind)), 0)
            << r.name;
    }
    // The remaining checks read members by name instead of through recorded addresses, which ties
    // the registered storage to the fields that code using the class sees.
    EXPECT_EQ(target._ward_diffuse_color_Noise_color2_Noise_color2_UnifiedBitmap_texture.texture,
              &texture);
    // In the normal-map graph 21 noise fields and the bitmap's xform come before this texture, so
    // it is position 97 + 22 = 119. Its call is 119 + 3 = 122, which is the id it was given above.
    EXPECT_EQ(target._ward_normal0_map_Noise_color1_Noise_color1_UnifiedBitmap_texture.textureId,
              119 + 3);
    EXPECT_EQ(target.u_globalClippingMap.texture, &clip);
}

TEST(NestedNoiseRegistration, EntryPointsOfTheLibrary) {
    // The same string selects the version query and the material to load, so both checks concern
    // one entry.
    const char* name = "vexa_quor_Mtl_Ward_33632204";
    EXPECT_EQ(test::library().apiVersion(name), 2724);
    test::LoadedShader s(name);
    // The lines below go through the material pointer, so the test stops here if loading failed.
    ASSERT_TRUE(s.loaded());
    EXPECT_EQ(s.material()->getVersion(), 1);
    EXPECT_EQ(s.material()->getType(), 0);
    // params() counts parameters alone, 96 + 82 = 178. The log checked next still starts with the
    // mask and the vertex inputs, hence the same starts 4 and 100 as for an instance built
    // directly.
    EXPECT_EQ(s.manager.params().size(), 178u);
    // The instance from the library holds the defaults of the table.
    test::expectParameters(s.manager, 4, kWardRows);
    test::expectParameters(s.manager, 100, kGraphRows);
}

// Checked at compile time: the variant can be used wherever a MaterialShader is expected.
static_assert(std::is_base_of<MaterialShader, Variant>::value, "a material");
// The variant repeats the Ward parameters as members of its own rather than inheriting them, so a
// helper that sets up both materials has to be a template and cannot take a Ward reference.
static_assert(!std::is_base_of<vexa_quor_Mtl_Ward, Variant>::value, "not a Ward subclass");

}  // namespace
}  // namespace oxa
