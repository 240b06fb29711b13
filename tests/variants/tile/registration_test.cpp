// The two tile variants as a host meets them: the Ward block unchanged, then the graph
// parameters in order with their kinds and zero defaults, copy, and the entry points.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/library.h"
#include "support/shader_fixture.h"
#include "testhost/RecordingManager.h"
#include "testhost/Textures.h"
#include "variants/vexa_quor_Mtl_Ward_b9aac246.h"
#include "variants/vexa_quor_Mtl_Ward_f05db29e.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {
namespace {

using test::ParamRow;
using testhost::ParamKind;
using testhost::RecordingManager;
using testhost::Registration;

// Short names for the tables below; S2 and B also pick out the special cases in the default and
// copy checks.
constexpr ParamKind B = ParamKind::Bool;
constexpr ParamKind I = ParamKind::Int;
constexpr ParamKind F = ParamKind::Float;
constexpr ParamKind V3 = ParamKind::Vec3f;
constexpr ParamKind M4 = ParamKind::Mat4f;
constexpr ParamKind S2 = ParamKind::Sampler2D;

// The name is only a suffix; addGroup puts the node's prefix in front of it.
struct Member {
    const char* name;
    ParamKind kind;
};

// clang-format off
const Member kBitmap[] = {{"xform", M4}, {"texture", S2}, {"amount", F}, {"isCube", B},
                          {"gain", V3}};
// The order of entries is the expected order of registration, so a reordered parameter fails even
// if its name and kind are right. The table has 22 entries, against 5 for a bitmap and 7 for the
// noise.
const Member kTile[] = {
    {"xform", M4}, {"verticalCount", F}, {"horizontalCount", F}, {"colorVariance", F},
    {"fadeVariance", F}, {"horizontalGap", F}, {"verticalGap", F}, {"edgeRoughness", F},
    {"randomSeed", I}, {"lineShift", F}, {"randomShift", F}, {"changeRow", F}, {"perRow", I},
    {"useColumnEdit", B}, {"useRowEdit", B}, {"changeColumn", F}, {"perColumn", I},
    {"holes", I}, {"brickHeight", F}, {"brickWidth", F}, {"repeatX", B}, {"repeatY", B}};
const Member kNoise[] = {{"xform", M4}, {"type", I}, {"size", F}, {"thresholdLow", F},
                         {"thresholdHigh", F}, {"levels", F}, {"phase", F}};
// clang-format on

// Every graph default is zero or, for the samplers, unbound.
template <std::size_t N>
void addGroup(std::vector<ParamRow>& rows, const std::string& prefix, const Member (&members)[N]) {
    // Each string sits behind its own pointer because a growing vector would otherwise move the
    // strings, and a short string's characters may move with it, leaving earlier rows with
    // dangling names.
    static std::vector<std::unique_ptr<std::string>> names;  // keeps the c_str()s alive
    for (const Member& m : members) {
        names.push_back(std::make_unique<std::string>(prefix + m.name));
        std::vector<float> zero;
        // Only a vector carries explicit zeros; the other kinds pass an empty list. The unbound
        // state of the samplers is checked separately in expectRegistration.
        if (m.kind == V3) zero = {0, 0, 0};
        rows.push_back(ParamRow{names.back()->c_str(), m.kind, zero});
    }
}

// One bitmap, the tile and its two bitmaps: 5 + 22 + 5 + 5 = 37 rows.
std::vector<ParamRow> tileRows() {
    std::vector<ParamRow> r;
    addGroup(r, "_ward_normal0_map_UnifiedBitmap_", kBitmap);
    addGroup(r, "_ward_diffuse_color_Tile_", kTile);
    addGroup(r, "_ward_diffuse_color_Tile_brickColor_UnifiedBitmap_", kBitmap);
    addGroup(r, "_ward_diffuse_color_Tile_mortarColor_UnifiedBitmap_", kBitmap);
    return r;
}

// Both tiles come before any of their bitmaps, and the noise node that mixes them comes last: 5 +
// 2 * 22 + 4 * 5 + 7 = 76 rows.
std::vector<ParamRow> noiseTilesRows() {
    std::vector<ParamRow> r;
    addGroup(r, "_ward_normal0_map_UnifiedBitmap_", kBitmap);
    addGroup(r, "_ward_diffuse_color_Noise_color1_Tile_", kTile);
    addGroup(r, "_ward_diffuse_color_Noise_color2_Tile_", kTile);
    addGroup(r, "_ward_diffuse_color_Noise_color1_Tile_brickColor_UnifiedBitmap_", kBitmap);
    addGroup(r, "_ward_diffuse_color_Noise_color1_Tile_mortarColor_UnifiedBitmap_", kBitmap);
    addGroup(r, "_ward_diffuse_color_Noise_color2_Tile_brickColor_UnifiedBitmap_", kBitmap);
    addGroup(r, "_ward_diffuse_color_Noise_color2_Tile_mortarColor_UnifiedBitmap_", kBitmap);
    addGroup(r, "_ward_diffuse_color_Noise_", kNoise);
    return r;
}

// The Ward material's 100 calls with their defaults byte for byte, then `graph`.
template <class V>
void expectRegistration(const std::vector<ParamRow>& graph, const char* last) {
    V v;
    vexa_quor_Mtl_Ward w;
    RecordingManager rv, rw;
    v.registerShader(&rv);
    w.registerShader(&rw);
    // Both sizes are asserted before the loop, which indexes the first 100 calls of each
    // recording.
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
        // Only parameter calls go on to the comparison of kind and default value.
        if (a.op != Registration::Op::Param) continue;
        EXPECT_EQ(a.kind, b.kind) << a.name;
        // The addresses point into two different objects, so the bytes behind them are compared
        // and not the pointers. This also tells -0.0 from 0.0, which a float comparison would not.
        EXPECT_EQ(std::memcmp(a.address, b.address, testhost::kindSize(a.kind)), 0) << a.name;
    }
    // Call 0 is the capabilities and calls 1 to 3 are the vertex inputs, so parameters start at
    // index 4. That leaves 96 Ward parameters, up to index 99.
    EXPECT_EQ(rv.calls[1].name, "bitangent");
    EXPECT_EQ(rv.calls[2].name, "tangent");
    EXPECT_EQ(rv.calls[3].name, "uv");
    EXPECT_EQ(rv.calls[4].name, "u_globalClippingMap");
    EXPECT_EQ(rv.calls[99].name, "u_commonTintColor");
    test::expectParameters(rv, 100, graph);
    EXPECT_EQ(rv.calls.back().name, last);
    for (std::size_t i = 100; i < rv.calls.size(); ++i) {
        if (rv.calls[i].kind != S2) continue;
        // The cast relies on the kind check above, since the recorded address is untyped.
        const auto* s = static_cast<const TextureSampler2D*>(rv.calls[i].address);
        EXPECT_EQ(s->texture, nullptr) << rv.calls[i].name;
        EXPECT_EQ(s->textureId, -1) << rv.calls[i].name;
    }
}

TEST(TileVariantRegistration, TileOverBitmaps) {
    const std::vector<ParamRow> rows = tileRows();
    ASSERT_EQ(rows.size(), 37u);
    expectRegistration<vexa_quor_Mtl_Ward_f05db29e>(
        rows, "_ward_diffuse_color_Tile_mortarColor_UnifiedBitmap_gain");
}

TEST(TileVariantRegistration, NoiseOverTilesRootLast) {
    const std::vector<ParamRow> rows = noiseTilesRows();
    ASSERT_EQ(rows.size(), 76u);
    expectRegistration<vexa_quor_Mtl_Ward_b9aac246>(rows, "_ward_diffuse_color_Noise_phase");
}

// Fills every registered field with a pattern (samplers with a texture), copies, and compares
// field by field.
template <class V>
void expectCopy() {
    // Declared before the materials so that it outlives the samplers pointing to it.
    testhost::Texture2D texture = testhost::Texture2D::constant(Vec4f{1, 0, 0, 1});
    V source;
    // The recording serves as a list of field addresses, so a newly registered parameter is
    // covered without touching this test.
    RecordingManager rs;
    source.registerShader(&rs);
    for (std::size_t i = 4; i < rs.calls.size(); ++i) {
        const Registration& r = rs.calls[i];
        if (r.kind == S2) {
            *static_cast<TextureSampler2D*>(r.address) = texture.sampler(static_cast<int>(i));
        } else if (r.kind == ParamKind::Sampler1D) {
            // Left at its default, but still compared after the copy.
            continue;
        } else if (r.kind == B) {
            *static_cast<bool*>(r.address) = true;
        } else {
            // Every byte becomes the call index, for example 0x64 at index 100. Indices run from 4
            // to at most 175, so the pattern is never zero and differs between fields, which
            // exposes a field that was skipped or copied from another. Booleans are set to true
            // above because such a byte is not a valid bool.
            std::memset(r.address, static_cast<int>(i), testhost::kindSize(r.kind));
        }
    }
    V target;
    RecordingManager rt;
    // Registering before the copy only records where the fields are; the comparison below reads
    // their values afterwards.
    target.registerShader(&rt);
    target.copy(&source);
    for (std::size_t i = 4; i < rs.calls.size(); ++i) {
        const Registration& r = rs.calls[i];
        EXPECT_EQ(std::memcmp(r.address, rt.calls[i].address, testhost::kindSize(r.kind)), 0)
            << r.name;
    }
    // The target must point to the very same texture object, not to a duplicate of it.
    EXPECT_EQ(target._ward_normal0_map_UnifiedBitmap_texture.texture, &texture);
}

TEST(TileVariantRegistration, CopyTakesEveryFieldAndSharesTextures) {
    expectCopy<vexa_quor_Mtl_Ward_f05db29e>();
    expectCopy<vexa_quor_Mtl_Ward_b9aac246>();
}

// Loads each variant by name through the library. The expected counts are the 96 Ward parameters
// plus the graph's rows: 96 + 37 = 133 and 96 + 76 = 172.
TEST(TileVariantRegistration, EntryPointsOfTheLibrary) {
    struct Case {
        const char* name;
        std::size_t params;
    };
    for (const Case& c :
         {Case{"vexa_quor_Mtl_Ward_f05db29e", 133}, Case{"vexa_quor_Mtl_Ward_b9aac246", 172}}) {
        test::LoadedShader s(c.name);
        // Stops the test before material() is used on a shader that failed to load.
        ASSERT_TRUE(s.loaded()) << c.name;
        EXPECT_EQ(test::library().apiVersion(c.name), 2724) << c.name;
        EXPECT_EQ(s.material()->getVersion(), 1) << c.name;
        EXPECT_EQ(s.material()->getType(), 0) << c.name;
        EXPECT_EQ(s.manager.params().size(), c.params) << c.name;
    }
}

// Checked at compile time: the variants share the general shader base, while a variant is not
// usable as a Ward object, so the comparisons above go through templates and recorded calls.
static_assert(std::is_base_of<MaterialShader, vexa_quor_Mtl_Ward_f05db29e>::value, "base");
static_assert(!std::is_base_of<vexa_quor_Mtl_Ward, vexa_quor_Mtl_Ward_b9aac246>::value,
              "not a Ward subclass");

}  // namespace
}  // namespace oxa
