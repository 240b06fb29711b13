// The first three Ward variants as a host meets them: the Ward block, then the graph
// parameters with their kinds, zero defaults and flat layout, copy, and the entry points.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/library.h"
#include "support/shader_fixture.h"
#include "testhost/RecordingManager.h"
#include "testhost/Textures.h"
#include "variants/variant_fixture.h"
#include "variants/vexa_quor_Mtl_Ward_120b7820.h"
#include "variants/vexa_quor_Mtl_Ward_5ba0bfff.h"
#include "variants/vexa_quor_Mtl_Ward_ccb3a2e6.h"

namespace oxa {
namespace {

using test::ParamRow;
using testhost::ParamKind;
using testhost::RecordingManager;
using testhost::Registration;

// The variants are registered with a recording manager, and the recorded calls are compared with
// those of the Ward material and with tables of the graph parameters. The first 100 calls must
// match the Ward's, and the graph fields follow without gaps other than alignment. The same record
// supplies field addresses, which the copy test uses to fill and compare fields without naming
// them. The last test loads the variants by name through the library and checks version, type and
// parameter count. Call indices are fixed numbers, so a change to the Ward block means updating 4,
// 10, 99, 100 and the totals.
constexpr ParamKind B = ParamKind::Bool;
constexpr ParamKind I = ParamKind::Int;
constexpr ParamKind F = ParamKind::Float;
constexpr ParamKind V3 = ParamKind::Vec3f;
constexpr ParamKind V4 = ParamKind::Vec4f;
constexpr ParamKind M4 = ParamKind::Mat4f;
constexpr ParamKind S2 = ParamKind::Sampler2D;

// A Noise node whose two colours are parameters: every field starts at zero.
std::vector<ParamRow> noiseRows(const std::string& input) {
    // Shared by all calls and only ever grows. Use the returned rows before calling noiseRows
    // again, as growth may move the strings they point to.
    static std::vector<std::string> names;  // keeps the c_str()s alive
    // Paired by index with kinds below and listed in registration order, so a new field needs an
    // entry in both arrays and a new count in the loops.
    const char* fields[] = {"xform",        "type",          "color1", "color2", "size",
                            "thresholdLow", "thresholdHigh", "levels", "phase"};
    const ParamKind kinds[] = {M4, I, V4, V4, F, F, F, F, F};
    std::vector<ParamRow> rows;
    for (int i = 0; i < 9; ++i) {
        names.push_back("_ward_" + input + "_Noise_" + fields[i]);
        rows.push_back(ParamRow{nullptr, kinds[i], {}});
    }
    // The pointers are taken only after all nine names are stored, since an earlier push could
    // still move the strings. Counting back from the end finds this call's names: on a second call
    // the size is 18 and the rows use entries 9 to 17.
    for (int i = 0; i < 9; ++i) rows[i].name = names[names.size() - 9 + i].c_str();
    return rows;
}

// clang-format off
const std::vector<ParamRow> kNoiseBitmapsRows = {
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

// Parameters 7 to 25 of every variant: the Ward material's normal-map and diffuse rows, whose
// roles the graphs take over or keep.
// clang-format off
const std::vector<ParamRow> kWardMapRows = {
    {"u_normal0MapEnable", B, {}},
    {"u_normal0Map", S2, {}},
    {"u_normal0AmountMapEnable", B, {}},
    {"u_normal0AmountMap", S2, {}},
    {"u_normal0AmountTransform", ParamKind::Mat3f, {}},
    {"u_normal0Amount", F, {}},
    {"u_normal0Transform", ParamKind::Mat3f, {}},
    {"u_normal1MapEnable", B, {}},
    {"u_normal1Map", S2, {}},
    {"u_normal1Amount", F, {}},
    {"u_normal1Transform", ParamKind::Mat3f, {}},
    {"u_normal1AsShadingNormal", B, {}},
    {"u_diffuseMapEnable", B, {}},
    {"u_diffuseMap", S2, {}},
    {"u_diffuseColor", V3, {0, 0, 0}},
    {"u_diffuseTransform", ParamKind::Mat3f, {}},
    {"u_diffuseAmount", F, {1}},
    {"u_imageFadeEnable", I, {}},
    {"u_imageFade", F, {1}},
};
// clang-format on

std::size_t sizeOf(ParamKind k) {
    switch (k) {
        case ParamKind::Bool:
            return 1;
        case ParamKind::Vec3f:
            return 12;
        case ParamKind::Vec4f:
            return 16;
        case ParamKind::Mat4f:
            return 64;
        case ParamKind::Sampler2D:
            return 16;
        default:
            return 4;
    }
}

// Vectors and matrices are aligned like their floats, to 4 bytes and not 16. The sampler needs 8
// because it holds a texture pointer.
std::size_t alignOf(ParamKind k) {
    if (k == ParamKind::Bool) return 1;
    if (k == ParamKind::Sampler2D) return 8;
    return 4;
}

// Registration of a variant: the Ward material's calls exactly, then `graph` from call 100 on,
// laid out flat after the Ward block at natural alignment.
template <class V>
void expectRegistration(const std::vector<ParamRow>& graph) {
    V v;
    vexa_quor_Mtl_Ward w;
    RecordingManager rv, rw;
    v.registerShader(&rv);
    w.registerShader(&rw);
    // These two must be fatal, because the code below indexes both lists up to call 99 and the
    // graph rows after it.
    ASSERT_EQ(rw.calls.size(), 100u);
    ASSERT_EQ(rv.calls.size(), 100u + graph.size());
    EXPECT_EQ(rv.calls[0].op, Registration::Op::Capabilities);
    EXPECT_EQ(rv.calls[0].mask, 15);
    for (std::size_t i = 0; i < 100; ++i) {
        const Registration& a = rv.calls[i];
        const Registration& b = rw.calls[i];
        EXPECT_EQ(a.op, b.op) << i;
        EXPECT_EQ(a.name, b.name) << i;
        EXPECT_EQ(a.vertexKind, b.vertexKind) << i;
        EXPECT_EQ(a.vertexOffset, b.vertexOffset) << i;
        // The remaining fields describe a parameter, so they are compared for parameter calls
        // alone.
        if (a.op != Registration::Op::Param) continue;
        EXPECT_EQ(a.kind, b.kind) << a.name;
        // The variant does not derive from the Ward class, so equal offsets have to be checked
        // here and do not follow from inheritance.
        EXPECT_EQ(a.offset, b.offset) << a.name;
        // The Ward defaults, byte for byte.
        EXPECT_EQ(std::memcmp(a.address, b.address, testhost::kindSize(a.kind)), 0) << a.name;
    }
    // Parameters start at call 4, so call 10 is the seventh, and the 19 rows end at call 28.
    test::expectParameters(rv, 10, kWardMapRows);
    EXPECT_EQ(rv.calls[4].name, "u_globalClippingMap");
    EXPECT_EQ(rv.calls[99].name, "u_commonTintColor");
    test::expectParameters(rv, 100, graph);
    // Flat after u_commonTintColor, the last Ward field.
    std::size_t at = static_cast<std::size_t>(rv.calls[99].offset) + 16;
    for (std::size_t i = 0; i < graph.size(); ++i) {
        const std::size_t a = alignOf(graph[i].kind);
        // Rounds up to the next multiple of the alignment. After a Bool that ends at 173, a Vec3f
        // moves to (173 + 3) / 4 * 4 = 176, while an offset that is already aligned stays put.
        at = (at + a - 1) / a * a;
        EXPECT_EQ(rv.calls[100 + i].offset, static_cast<std::ptrdiff_t>(at)) << graph[i].name;
        at += sizeOf(graph[i].kind);
    }
}

TEST(VariantRegistration, NoiseDiffuse) {
    // The table is built and fully used within this one statement, as noiseRows requires.
    expectRegistration<vexa_quor_Mtl_Ward_120b7820>(noiseRows("diffuse_color"));
}

TEST(VariantRegistration, NoiseNormal) {
    expectRegistration<vexa_quor_Mtl_Ward_5ba0bfff>(noiseRows("normal0_map"));
}

TEST(VariantRegistration, NoiseOverBitmaps) {
    expectRegistration<vexa_quor_Mtl_Ward_ccb3a2e6>(kNoiseBitmapsRows);
}

// Fills every registered field past the Ward block with a pattern (samplers with a texture),
// copies, and compares field by field.
template <class V>
void expectCopy() {
    testhost::Texture2D texture = testhost::Texture2D::constant(Vec4f{1, 0, 0, 1});
    V source;
    RecordingManager rs;
    // Registration is used here as a way to reach the fields: each recorded address points into
    // source, so writing through it sets the real member.
    source.registerShader(&rs);
    // Two fields of the Ward block get values by name, because the loop below starts after that
    // block and the rest of it keeps its defaults.
    source.u_diffuseColor = Vec3f{0.1f, 0.2f, 0.3f};
    source.u_diffuseMap = texture.sampler(7);
    // The index doubles as the fill byte and the texture id, so neighbouring fields differ and a
    // copy that mixes up two of them is noticed. The values also differ from the zero defaults,
    // which exposes a field that was not copied.
    for (std::size_t i = 100; i < rs.calls.size(); ++i) {
        const Registration& r = rs.calls[i];
        if (r.kind == ParamKind::Sampler2D) {
            *static_cast<TextureSampler2D*>(r.address) = texture.sampler(static_cast<int>(i));
        } else if (r.kind == ParamKind::Bool) {
            *static_cast<bool*>(r.address) = true;
        } else {
            std::memset(r.address, static_cast<int>(i), testhost::kindSize(r.kind));
        }
    }
    V target;
    RecordingManager rt;
    // The addresses recorded here refer to target's own fields, so they remain usable after the
    // copy below.
    target.registerShader(&rt);
    target.copy(&source);
    // The first four calls register no parameter and so have no field to compare.
    for (std::size_t i = 4; i < rs.calls.size(); ++i) {
        const Registration& r = rs.calls[i];
        EXPECT_EQ(std::memcmp(r.address, rt.calls[i].address, testhost::kindSize(r.kind)), 0)
            << r.name;
    }
    // The same address is expected, so the copy refers to the one texture and does not duplicate
    // it. The texture must therefore outlive both materials.
    EXPECT_EQ(target.u_diffuseMap.texture, &texture);
}

TEST(VariantRegistration, CopyTakesEveryFieldAndSharesTextures) {
    expectCopy<vexa_quor_Mtl_Ward_120b7820>();
    expectCopy<vexa_quor_Mtl_Ward_5ba0bfff>();
    expectCopy<vexa_quor_Mtl_Ward_ccb3a2e6>();
    // Repeats the check by name on the last sampler of the bitmap graph, independent of the
    // recorded addresses, and covers the texture id too.
    vexa_quor_Mtl_Ward_ccb3a2e6 a;
    testhost::Texture2D t = testhost::Texture2D::constant(Vec4f{1, 0, 0, 1});
    a._ward_diffuse_color_Noise_color2_UnifiedBitmap_texture = t.sampler(9);
    vexa_quor_Mtl_Ward_ccb3a2e6 b;
    b.copy(&a);
    EXPECT_EQ(b._ward_diffuse_color_Noise_color2_UnifiedBitmap_texture.texture, &t);
    EXPECT_EQ(b._ward_diffuse_color_Noise_color2_UnifiedBitmap_texture.textureId, 9);
}

TEST(VariantRegistration, EntryPointsOfTheLibrary) {
    for (const char* name : {"vexa_quor_Mtl_Ward_120b7820", "vexa_quor_Mtl_Ward_5ba0bfff",
                             "vexa_quor_Mtl_Ward_ccb3a2e6"}) {
        test::LoadedShader s(name);
        // Fatal, because the checks below go through the loaded material.
        ASSERT_TRUE(s.loaded()) << name;
        EXPECT_EQ(test::library().apiVersion(name), 2724) << name;
        EXPECT_EQ(s.material()->getVersion(), 1) << name;
        EXPECT_EQ(s.material()->getType(), 0) << name;
        const bool bitmaps = std::string(name).find("ccb3a2e6") != std::string::npos;
        // The Ward block accounts for 96 parameters, calls 4 to 99. The bitmap graph adds 17 to
        // make 113, and a node with plain colours adds 9 to make 105.
        EXPECT_EQ(s.manager.params().size(), bitmaps ? 113u : 105u) << name;
    }
}

// Checked at compile time: a variant is a material in its own right. Its Ward fields are its own
// members, which is why the tests above compare the two blocks call by call.
static_assert(std::is_base_of<MaterialShader, vexa_quor_Mtl_Ward_120b7820>::value, "base");
static_assert(!std::is_base_of<vexa_quor_Mtl_Ward, vexa_quor_Mtl_Ward_5ba0bfff>::value,
              "not a Ward subclass");

}  // namespace
}  // namespace oxa
