// The Ward material as a host meets it: entry points, the registration sequence, every default
// and copy. The table below is typed from the parameter list of the material, not from its code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/library.h"
#include "support/ward_rows.h"
#include "testhost/RecordingManager.h"
#include "testhost/Textures.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {
namespace {

using testhost::ParamKind;
using testhost::Registration;

using Row = test::ParamRow;

constexpr ParamKind B = ParamKind::Bool;
constexpr ParamKind I = ParamKind::Int;
constexpr ParamKind F = ParamKind::Float;
constexpr ParamKind V3 = ParamKind::Vec3f;
constexpr ParamKind V4 = ParamKind::Vec4f;
constexpr ParamKind M3 = ParamKind::Mat3f;
constexpr ParamKind M4 = ParamKind::Mat4f;
constexpr ParamKind S1 = ParamKind::Sampler1D;
constexpr ParamKind S2 = ParamKind::Sampler2D;

const std::vector<Row>& kRows = test::wardParameterRows();

int componentCount(ParamKind k) {
    switch (k) {
        case ParamKind::Vec3f:
            return 3;
        case ParamKind::Vec4f:
            return 4;
        case ParamKind::Mat3f:
            return 9;
        case ParamKind::Mat4f:
            return 16;
        default:
            return 1;
    }
}

TEST(WardRegistration, EntryPointsOfTheLoadedLibrary) {
    EXPECT_EQ(test::library().apiVersion("vexa_quor_Mtl_Ward"), 2724);
    testhost::ShaderPtr s = test::library().create("vexa_quor_Mtl_Ward");
    ASSERT_NE(s, nullptr);
    const auto* m = dynamic_cast<MaterialShader*>(s.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getType(), SHADER_TYPE_MATERIAL);
    EXPECT_EQ(m->getVersion(), SHADER_VERSION);
}

TEST(WardRegistration, HundredCallsInTableOrder) {
    ASSERT_EQ(kRows.size(), 96u);
    testhost::ShaderPtr s = test::library().create("vexa_quor_Mtl_Ward");
    testhost::RecordingManager rec;
    s->registerShader(&rec);
    ASSERT_EQ(rec.calls.size(), 100u);

    EXPECT_EQ(rec.calls[0].op, Registration::Op::Capabilities);
    EXPECT_EQ(rec.calls[0].mask, 15);
    const struct {
        const char* name;
        int kind;
        int offset;
    } inputs[] = {{"bitangent", VERTEX_INPUT_VEC3F, 0},
                  {"tangent", VERTEX_INPUT_VEC3F, 12},
                  {"uv", VERTEX_INPUT_VEC2F, 24}};
    for (int i = 0; i < 3; ++i) {
        const Registration& r = rec.calls[1 + i];
        EXPECT_EQ(r.op, Registration::Op::VertexInput) << i;
        EXPECT_EQ(r.name, inputs[i].name);
        EXPECT_EQ(r.vertexKind, inputs[i].kind);
        EXPECT_EQ(r.vertexOffset, inputs[i].offset);
    }
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const Registration& r = rec.calls[4 + i];
        EXPECT_EQ(r.op, Registration::Op::Param) << i;
        EXPECT_EQ(r.name, kRows[i].name) << "parameter " << i + 1;
        EXPECT_EQ(r.kind, kRows[i].kind) << kRows[i].name;
    }
    EXPECT_EQ(rec.calls[4].name, "u_globalClippingMap");
    EXPECT_EQ(rec.calls[99].name, "u_commonTintColor");
}

TEST(WardRegistration, KindCountsOfTheBlock) {
    int counts[11] = {};
    for (const Row& r : kRows) ++counts[static_cast<int>(r.kind)];
    EXPECT_EQ(counts[static_cast<int>(B)], 23);
    EXPECT_EQ(counts[static_cast<int>(I)], 2);
    EXPECT_EQ(counts[static_cast<int>(F)], 30);
    EXPECT_EQ(counts[static_cast<int>(V3)], 5);
    EXPECT_EQ(counts[static_cast<int>(V4)], 1);
    EXPECT_EQ(counts[static_cast<int>(M3)], 16);
    EXPECT_EQ(counts[static_cast<int>(M4)], 1);
    EXPECT_EQ(counts[static_cast<int>(S1)], 2);
    EXPECT_EQ(counts[static_cast<int>(S2)], 16);
}

TEST(WardRegistration, EveryDefaultOfAFreshInstance) {
    testhost::ShaderPtr s = test::library().create("vexa_quor_Mtl_Ward");
    testhost::RecordingManager rec;
    s->registerShader(&rec);
    for (const Row& row : kRows) {
        const Registration* r = rec.find(row.name);
        ASSERT_NE(r, nullptr) << row.name;
        switch (row.kind) {
            case ParamKind::Bool:
                EXPECT_FALSE(*static_cast<bool*>(r->address)) << row.name;
                break;
            case ParamKind::Int:
                EXPECT_EQ(*static_cast<int*>(r->address), 0) << row.name;
                break;
            case ParamKind::Sampler1D: {
                const auto* t = static_cast<TextureSampler1D*>(r->address);
                EXPECT_EQ(t->texture, nullptr) << row.name;
                EXPECT_EQ(t->textureId, TEXTURE_ID_NONE) << row.name;
                break;
            }
            case ParamKind::Sampler2D: {
                const auto* t = static_cast<TextureSampler2D*>(r->address);
                EXPECT_EQ(t->texture, nullptr) << row.name;
                EXPECT_EQ(t->textureId, TEXTURE_ID_NONE) << row.name;
                break;
            }
            default: {
                const auto* f = static_cast<const float*>(r->address);
                const int n = componentCount(row.kind);
                for (int i = 0; i < n; ++i) {
                    const float expected = row.value.empty() ? 0.0f : row.value[i];
                    EXPECT_EQ(f[i], expected) << row.name << "[" << i << "]";
                }
            }
        }
    }
}

TEST(WardRegistration, CopyTakesEveryFieldAndSharesTextures) {
    vexa_quor_Mtl_Ward a;
    testhost::Texture2D tex = testhost::Texture2D::constant(Vec4f{1, 1, 1, 1});
    a.u_diffuseMap = tex.sampler(7);
    a.u_roughValue = 0.3f;
    a.u_decalTransform[13] = 2.0f;
    a.u_commonTintColor = Vec4f{0.1f, 0.2f, 0.3f, 0.4f};
    a.u_procedureMapEnable = 6;
    vexa_quor_Mtl_Ward b;
    b.copy(&a);
    EXPECT_EQ(b.u_diffuseMap.texture, &tex);
    EXPECT_EQ(b.u_diffuseMap.textureId, 7);
    EXPECT_EQ(b.u_roughValue, 0.3f);
    EXPECT_EQ(b.u_decalTransform[13], 2.0f);
    EXPECT_EQ(b.u_commonTintColor.w, 0.4f);
    EXPECT_EQ(b.u_procedureMapEnable, 6);
    // Every registered field, byte for byte.
    testhost::RecordingManager ra;
    testhost::RecordingManager rb;
    a.registerShader(&ra);
    b.registerShader(&rb);
    const auto pa = ra.params();
    const auto pb = rb.params();
    ASSERT_EQ(pa.size(), pb.size());
    for (std::size_t i = 0; i < pa.size(); ++i)
        EXPECT_EQ(std::memcmp(pa[i].address, pb[i].address, testhost::kindSize(pa[i].kind)), 0)
            << pa[i].name;
}

}  // namespace
}  // namespace oxa
