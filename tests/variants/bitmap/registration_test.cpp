// The bitmap-normal and bitmap-cut-out Ward variants as a host meets them: the Ward block as the
// Ward material registers it, then the 22 graph parameters typed in with their kinds and zero
// defaults, copy, and the entry points of the library.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "support/library.h"
#include "support/shader_fixture.h"
#include "testhost/RecordingManager.h"
#include "testhost/Textures.h"
#include "variants/vexa_quor_Mtl_Ward_5592d496.h"
#include "variants/vexa_quor_Mtl_Ward_82261344.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {
namespace {

using test::ParamRow;
using testhost::ParamKind;
using testhost::RecordingManager;
using testhost::Registration;

// Short names for the kinds keep each row of the tables below on one line; Mat3f is spelled out
// where it occurs.
constexpr ParamKind B = ParamKind::Bool;
constexpr ParamKind I = ParamKind::Int;
constexpr ParamKind F = ParamKind::Float;
constexpr ParamKind V3 = ParamKind::Vec3f;
constexpr ParamKind M4 = ParamKind::Mat4f;
constexpr ParamKind S2 = ParamKind::Sampler2D;

// Parameters 102 to 118 of both classes: the noise-over-bitmaps diffuse graph.
// clang-format off
const std::vector<ParamRow> kDiffuseGraphRows = {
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

// Parameters 97 to 101 of vexa_quor_Mtl_Ward_5592d496.
const std::vector<ParamRow> kNormalGraphRows = {
    {"_ward_normal0_map_UnifiedBitmap_xform", M4, {}},
    {"_ward_normal0_map_UnifiedBitmap_texture", S2, {}},
    {"_ward_normal0_map_UnifiedBitmap_amount", F, {}},
    {"_ward_normal0_map_UnifiedBitmap_isCube", B, {}},
    {"_ward_normal0_map_UnifiedBitmap_gain", V3, {0, 0, 0}},
};

// Parameters 97 to 101 of vexa_quor_Mtl_Ward_82261344.
const std::vector<ParamRow> kCutoutGraphRows = {
    {"_ward_cutout_map_UnifiedBitmap_xform", M4, {}},
    {"_ward_cutout_map_UnifiedBitmap_texture", S2, {}},
    {"_ward_cutout_map_UnifiedBitmap_amount", F, {}},
    {"_ward_cutout_map_UnifiedBitmap_isCube", B, {}},
    {"_ward_cutout_map_UnifiedBitmap_gain", V3, {0, 0, 0}},
};

// Ward rows that the graphs make unread or keep in their roles, at their call indices (the
// capability mask and three vertex inputs come first), with the Ward defaults.
const std::vector<ParamRow> kNormalMapRows = {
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
};
// clang-format on

std::vector<ParamRow> joined(const std::vector<ParamRow>& a, const std::vector<ParamRow>& b) {
    // Order matters: the rows of a come first because the result is matched against consecutive
    // calls. Five slot rows and 17 diffuse rows make the 22 that fill calls 100 to 121, so a
    // parameter numbered n in the tables above sits at call n + 3.
    std::vector<ParamRow> r = a;
    r.insert(r.end(), b.begin(), b.end());
    return r;
}

// The Ward material's 100 calls exactly (mask 15, the vertex inputs, 96 parameters with their
// kinds, offsets and default bytes), then `graph` from call 100 on.
template <class V>
void expectRegistration(const std::vector<ParamRow>& graph) {
    // Both instances stay alive to the end of the function because the recorded calls hold
    // addresses inside them, which the byte comparison below reads.
    V v;
    vexa_quor_Mtl_Ward w;
    RecordingManager rv, rw;
    v.registerShader(&rv);
    w.registerShader(&rw);
    // These are assertions rather than expectations because the fixed indices below would run past
    // the end of a shorter list. The totals are 1 mask + 3 inputs + 96 parameters = 100, and 22
    // graph parameters more make 122.
    ASSERT_EQ(rw.calls.size(), 100u);
    ASSERT_EQ(rv.calls.size(), 122u);
    EXPECT_EQ(rv.calls[0].op, Registration::Op::Capabilities);
    EXPECT_EQ(rv.calls[0].mask, 15);
    const char* inputs[] = {"bitangent", "tangent", "uv"};
    const int offsets[] = {0, 12, 24};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rv.calls[1 + i].op, Registration::Op::VertexInput);
        EXPECT_EQ(rv.calls[1 + i].name, inputs[i]);
        EXPECT_EQ(rv.calls[1 + i].vertexOffset, offsets[i]);
    }
    // The loop starts past the mask and the vertex inputs, which have no parameter kind or address
    // to compare and were checked above.
    for (std::size_t i = 4; i < 100; ++i) {
        const Registration& a = rv.calls[i];
        const Registration& b = rw.calls[i];
        EXPECT_EQ(a.op, b.op) << i;
        EXPECT_EQ(a.name, b.name) << i;
        EXPECT_EQ(a.kind, b.kind) << a.name;
        // Equal offsets mean that each Ward field lies at the same distance into both classes, so
        // a field inserted or reordered in just one of them fails here.
        EXPECT_EQ(a.offset, b.offset) << a.name;
        // Comparing raw bytes lets one check serve every kind. Neither instance has been
        // configured, so these bytes are the defaults left by construction and registration.
        EXPECT_EQ(std::memcmp(a.address, b.address, testhost::kindSize(a.kind)), 0) << a.name;
    }
    // The loop above shows only that the two classes agree with each other. These two names pin
    // the ends of the block, calls 4 and 99, to known parameters.
    EXPECT_EQ(rv.calls[4].name, "u_globalClippingMap");
    EXPECT_EQ(rv.calls[99].name, "u_commonTintColor");
    // The 17 rows cover calls 10 to 26 and check the variant against written-out values,
    // independently of the Ward instance.
    test::expectParameters(rv, 10, kNormalMapRows);
    test::expectParameters(rv, 100, graph);
    // The graph fields follow the Ward block in the instance, in registration order.
    for (std::size_t i = 100; i < rv.calls.size(); ++i)
        EXPECT_GT(rv.calls[i].offset, rv.calls[i - 1].offset) << rv.calls[i].name;
}

TEST(BitmapVariantRegistration, BitmapNormal) {
    // The slot's own bitmap node registers ahead of the diffuse graph, so its rows go first.
    expectRegistration<vexa_quor_Mtl_Ward_5592d496>(joined(kNormalGraphRows, kDiffuseGraphRows));
}

TEST(BitmapVariantRegistration, BitmapCutout) {
    expectRegistration<vexa_quor_Mtl_Ward_82261344>(joined(kCutoutGraphRows, kDiffuseGraphRows));
}

// Every field past the capability and vertex calls filled with a pattern (samplers with a
// texture), copied, and compared byte for byte; the graph textures end up shared.
template <class V>
void expectCopy() {
    // Declared before the shaders so that it outlives the samplers in them that point to it.
    testhost::Texture2D texture = testhost::Texture2D::constant(Vec4f{1, 0, 0, 1});
    V source;
    RecordingManager rs;
    source.registerShader(&rs);
    for (std::size_t i = 4; i < rs.calls.size(); ++i) {
        const Registration& r = rs.calls[i];
        // A sampler holds a pointer, so it gets a real texture instead of a byte pattern. Its id
        // is the call index, so a sampler copied into the wrong field shows up.
        if (r.kind == ParamKind::Sampler2D) {
            *static_cast<TextureSampler2D*>(r.address) = texture.sampler(static_cast<int>(i));
        } else if (r.kind == ParamKind::Bool) {
            *static_cast<bool*>(r.address) = true;
        } else if (r.kind == ParamKind::Sampler1D || r.kind == ParamKind::SamplerCube) {
            // These kinds keep their defaults in the source; the comparison below still includes
            // them.
            continue;
        } else {
            // The call index is the fill byte, so neighbouring fields differ and a mixed-up copy
            // is noticed. The highest index, 121, fits in a byte, and starting at 4 keeps each
            // pattern non-zero.
            std::memset(r.address, static_cast<int>(i), testhost::kindSize(r.kind));
        }
    }
    // Registering the target serves to learn where its fields are. The recorded addresses point
    // into the live object, so reading through them after copy gives the copied values.
    V target;
    RecordingManager rt;
    target.registerShader(&rt);
    target.copy(&source);
    for (std::size_t i = 4; i < rs.calls.size(); ++i) {
        const Registration& r = rs.calls[i];
        EXPECT_EQ(std::memcmp(r.address, rt.calls[i].address, testhost::kindSize(r.kind)), 0)
            << r.name;
    }
    // The graph samplers by call index: the slot bitmap's texture is the second graph row, 100 +
    // 1. The diffuse rows start at 105, with color1's texture 8 rows in and color2's 13 rows in,
    // giving 113 and 118.
    for (std::size_t i : {101u, 113u, 118u}) {
        const auto* s = static_cast<const TextureSampler2D*>(rt.calls[i].address);
        // The same address, not merely equal contents, shows that copy passes the texture pointer
        // on and does not clone the texture.
        EXPECT_EQ(s->texture, &texture) << rt.calls[i].name;
        EXPECT_EQ(s->textureId, static_cast<int>(i)) << rt.calls[i].name;
    }
}

TEST(BitmapVariantRegistration, CopyTakesEveryFieldAndSharesTextures) {
    expectCopy<vexa_quor_Mtl_Ward_5592d496>();
    expectCopy<vexa_quor_Mtl_Ward_82261344>();
}

TEST(BitmapVariantRegistration, FreshGraphTexturesAreUnbound) {
    for (const char* name : {"vexa_quor_Mtl_Ward_5592d496", "vexa_quor_Mtl_Ward_82261344"}) {
        test::LoadedShader s(name);
        ASSERT_TRUE(s.loaded()) << name;
        // Only the first of the two names contains 5592, so this picks the slot bitmap that the
        // loaded class has.
        const std::string input = std::string(name).find("5592") != std::string::npos
                                      ? "_ward_normal0_map_UnifiedBitmap_texture"
                                      : "_ward_cutout_map_UnifiedBitmap_texture";
        // Each element is made a std::string explicitly, since a braced list in a range-for needs
        // a single element type.
        for (const std::string& n : {input,
                                     std::string("_ward_diffuse_color_Noise_color1_UnifiedBitmap_"
                                                 "texture"),
                                     std::string("_ward_diffuse_color_Noise_color2_UnifiedBitmap_"
                                                 "texture")}) {
            // Unbound means both a null texture and an id of -1, so the two are checked
            // separately.
            EXPECT_EQ(s.sampler2D(n).texture, nullptr) << name << " " << n;
            EXPECT_EQ(s.sampler2D(n).textureId, -1) << name << " " << n;
        }
    }
}

TEST(BitmapVariantRegistration, EntryPointsOfTheLibrary) {
    for (const char* name : {"vexa_quor_Mtl_Ward_5592d496", "vexa_quor_Mtl_Ward_82261344"}) {
        test::LoadedShader s(name);
        ASSERT_TRUE(s.loaded()) << name;
        EXPECT_EQ(test::library().apiVersion(name), 2724) << name;
        EXPECT_EQ(s.material()->getVersion(), 1) << name;
        EXPECT_EQ(s.material()->getType(), 0) << name;
        // The manager's parameter list leaves out the mask and the three vertex inputs: 122 calls
        // - 4 = 96 Ward + 22 graph parameters.
        EXPECT_EQ(s.manager.params().size(), 118u) << name;
    }
}

// Checked at compile time: both variants can be used through a MaterialShader pointer.
static_assert(std::is_base_of<MaterialShader, vexa_quor_Mtl_Ward_5592d496>::value, "base");
static_assert(std::is_base_of<MaterialShader, vexa_quor_Mtl_Ward_82261344>::value, "base");
// Since the variants do not derive from the Ward class, inheritance from it cannot keep their
// shared block in step. The call-by-call comparison in expectRegistration is what holds them
// together when either one changes.
static_assert(!std::is_base_of<vexa_quor_Mtl_Ward, vexa_quor_Mtl_Ward_5592d496>::value,
              "not a Ward subclass");
static_assert(!std::is_base_of<vexa_quor_Mtl_Ward, vexa_quor_Mtl_Ward_82261344>::value,
              "not a Ward subclass");

}  // namespace
}  // namespace oxa
