// The table mechanism on a class of this test only: fields, defaults, registration and copy all
// come from one table.
#include "frame/params.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "testhost/RecordingManager.h"

namespace oxa {
namespace {

// clang-format off
#define PROBE_PARAMS(P)                               \
    P(bool, flag, true)                               \
    P(float, amount, 0.25f)                           \
    P(bool, second_flag, )                            \
    P(TextureSampler2D, some_map, )                   \
    P(Vec3f, tint, 1.0f, 0.5f, 0.25f)                 \
    P(int, mode, 3)                                   \
    P(Mat3f, uv_transform, )                          \
    P(TextureSampler1D, u_globalClippingMap, )        \
    P(bool, u_globalClippingMapEnable, )
// The single vertex input, a two-float uv at offset 0, which is registered after all parameters.
#define PROBE_VERTEX(V) V(VERTEX_INPUT_VEC2F, "uv", 0)
// clang-format on

class ProbeMaterial final : public MaterialShader {
    // The two capability bits together make the mask 3 that the registration test expects. The
    // body below adds only shade, so transfer, sample and specularity stay the inherited ones that
    // DefaultMethods checks.
    OXA_SHADER_BODY(ProbeMaterial, CAP_SHADE | CAP_TRANSMISSION, PROBE_PARAMS, OXA_NO_ROWS,
                    PROBE_VERTEX)
    void shade(IShaderAPI*, ShadeState& s) const override { s.shadeResult.x = amount; }
};

// Measures on a live object because offsetof is only conditionally supported for classes with
// virtual functions.
template <typename C, typename F>
std::size_t offsetIn(const C& object, const F& field) {
    return static_cast<std::size_t>(reinterpret_cast<const char*>(&field) -
                                    reinterpret_cast<const char*>(&object));
}

// The first 8 bytes are the vtable pointer. Gaps come only from alignment: second_flag ends at 17,
// so some_map moves to 24 and ends at 40; uv_transform takes 36 bytes from 56 to 92, so the next
// sampler starts at 96 and the last flag at 112.
TEST(ParameterTable, FieldsAreFlatInRowOrder) {
    const ProbeMaterial m;
    EXPECT_EQ(offsetIn(m, m.flag), 8u);
    EXPECT_EQ(offsetIn(m, m.amount), 12u);
    EXPECT_EQ(offsetIn(m, m.second_flag), 16u);
    EXPECT_EQ(offsetIn(m, m.some_map), 24u);
    EXPECT_EQ(offsetIn(m, m.tint), 40u);
    EXPECT_EQ(offsetIn(m, m.mode), 52u);
    EXPECT_EQ(offsetIn(m, m.uv_transform), 56u);
    EXPECT_EQ(offsetIn(m, m.u_globalClippingMap), 96u);
    EXPECT_EQ(offsetIn(m, m.u_globalClippingMapEnable), 112u);
}

TEST(ParameterTable, DefaultsAndZeroes) {
    ProbeMaterial m;
    EXPECT_TRUE(m.flag);
    EXPECT_EQ(m.amount, 0.25f);
    // Rows with an empty default must still be initialised: false for flags, an unbound sampler
    // with id -1, and zeros for the matrix.
    EXPECT_FALSE(m.second_flag);
    EXPECT_EQ(m.some_map.texture, nullptr);
    EXPECT_EQ(m.some_map.textureId, -1);
    EXPECT_EQ(m.tint.y, 0.5f);
    EXPECT_EQ(m.mode, 3);
    for (float f : m.uv_transform.m) EXPECT_EQ(f, 0.0f);
}

TEST(ParameterTable, RegistersCapabilitiesParametersThenInputs) {
    ProbeMaterial m;
    testhost::RecordingManager rec;
    m.registerShader(&rec);
    // One capabilities call, nine parameters and one vertex input. The parameters therefore sit at
    // calls 1 to 9 and the uv input at call 10.
    ASSERT_EQ(rec.calls.size(), 11u);
    EXPECT_EQ(rec.calls[0].op, testhost::Registration::Op::Capabilities);
    EXPECT_EQ(rec.calls[0].mask, 3);
    const char* names[] = {"flag",
                           "amount",
                           "second_flag",
                           "some_map",
                           "tint",
                           "mode",
                           "uv_transform",
                           "u_globalClippingMap",
                           "u_globalClippingMapEnable"};
    const testhost::ParamKind kinds[] = {
        testhost::ParamKind::Bool,      testhost::ParamKind::Float,     testhost::ParamKind::Bool,
        testhost::ParamKind::Sampler2D, testhost::ParamKind::Vec3f,     testhost::ParamKind::Int,
        testhost::ParamKind::Mat3f,     testhost::ParamKind::Sampler1D, testhost::ParamKind::Bool};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(rec.calls[1 + k].name, names[k]);
        EXPECT_EQ(rec.calls[1 + k].kind, kinds[k]);
    }
    // The registered address is the member itself, so a value the host writes there is what shade
    // reads.
    EXPECT_EQ(rec.calls[1].address, &m.flag);
    EXPECT_EQ(rec.calls[5].address, &m.tint);
    EXPECT_EQ(rec.calls[10].op, testhost::Registration::Op::VertexInput);
    EXPECT_EQ(rec.calls[10].name, "uv");
    // Pins the numeric value of VERTEX_INPUT_VEC2F, where the table uses the name.
    EXPECT_EQ(rec.calls[10].vertexKind, 1);
    EXPECT_EQ(rec.calls[10].vertexOffset, 0);
}

TEST(ParameterTable, CopyTakesEveryFieldAndSharesTheTexture) {
    ProbeMaterial a, b;
    int textureStandIn = 0;
    a.amount = 9.0f;
    a.mode = -7;
    // No texture object lives at this address, so copy may carry the pointer over but must not
    // call through it.
    a.some_map.texture = reinterpret_cast<ITexture2D*>(&textureStandIn);
    a.some_map.textureId = 42;
    // An element from the middle of the matrix, so copying just its first entries would not pass.
    a.uv_transform[4] = 2.0f;
    a.u_globalClippingMapEnable = true;
    // The target still holds its defaults, amount 0.25 and mode 3, so the 9 and -7 found
    // afterwards can only come from the source.
    b.copy(&a);
    EXPECT_EQ(b.amount, 9.0f);
    EXPECT_EQ(b.mode, -7);
    EXPECT_EQ(b.some_map.texture, a.some_map.texture);
    EXPECT_EQ(b.some_map.textureId, 42);
    EXPECT_EQ(b.uv_transform[4], 2.0f);
    EXPECT_TRUE(b.u_globalClippingMapEnable);
    // Still its own class after the copy.
    ShadeState s{};
    // This shade ignores the host pointer, so null is enough here.
    b.shade(nullptr, s);
    EXPECT_EQ(s.shadeResult.x, 9.0f);
}

TEST(DefaultMethods, LeaveEveryByteAlone) {
    ProbeMaterial m;
    ShadeState s;
    // A non-zero fill makes a stray write of zero visible, which a cleared state would hide.
    std::memset(&s, 0x5A, sizeof s);
    const ShadeState before = s;
    // The null host also shows that the inherited methods never use it.
    m.transfer(nullptr, s);
    m.sample(nullptr, s);
    m.specularity(nullptr, s);
    EXPECT_EQ(std::memcmp(&before, &s, sizeof s), 0);
    EXPECT_EQ(m.getVersion(), 1);
    EXPECT_EQ(m.getType(), 0);
}

}  // namespace
}  // namespace oxa
