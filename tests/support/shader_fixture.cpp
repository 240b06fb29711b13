#include "support/shader_fixture.h"

#include <cstring>

namespace oxa {
namespace test {

using testhost::ParamKind;
using testhost::Registration;

namespace {

void expectDefault(const Registration& r, const ParamRow& row) {
    const auto valueAt = [&](std::size_t k) { return row.value.empty() ? 0.0f : row.value.at(k); };
    switch (row.kind) {
        case ParamKind::Bool:
            EXPECT_EQ(*static_cast<const bool*>(r.address), valueAt(0) != 0.0f) << row.name;
            break;
        case ParamKind::Int:
            EXPECT_EQ(*static_cast<const int*>(r.address), static_cast<int>(valueAt(0)))
                << row.name;
            break;
        case ParamKind::Sampler1D:
        case ParamKind::Sampler2D:
        case ParamKind::SamplerCube: {
            // The three sampler values share one layout.
            const auto* s = static_cast<const TextureSampler2D*>(r.address);
            EXPECT_EQ(s->texture, nullptr) << row.name;
            EXPECT_EQ(s->textureId, TEXTURE_ID_NONE) << row.name;
            break;
        }
        default: {
            // Floats, vectors and matrices: every component.
            const auto* f = static_cast<const float*>(r.address);
            const std::size_t n = testhost::kindSize(row.kind) / sizeof(float);
            for (std::size_t k = 0; k < n; ++k)
                EXPECT_EQ(f[k], valueAt(k)) << row.name << "[" << k << "]";
        }
    }
}

}  // namespace

void expectParameters(const testhost::RecordingManager& m, std::size_t first,
                      const std::vector<ParamRow>& rows) {
    ASSERT_GE(m.calls.size(), first + rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Registration& r = m.calls[first + i];
        const ParamRow& row = rows[i];
        ASSERT_EQ(r.op, Registration::Op::Param) << row.name;
        EXPECT_EQ(r.name, row.name);
        ASSERT_EQ(r.kind, row.kind) << row.name;
        expectDefault(r, row);
    }
}

void setDistinctValues(const testhost::RecordingManager& m) {
    float next = 0.5f;
    for (const Registration& r : m.params()) {
        switch (r.kind) {
            case ParamKind::Bool:
                *static_cast<bool*>(r.address) = true;
                break;
            case ParamKind::Int:
                *static_cast<int*>(r.address) = 7;
                break;
            case ParamKind::Sampler1D:
            case ParamKind::Sampler2D:
            case ParamKind::SamplerCube:
                break;
            default: {
                auto* f = static_cast<float*>(r.address);
                for (std::size_t k = 0; k < testhost::kindSize(r.kind) / sizeof(float); ++k)
                    f[k] = (next += 0.25f);
            }
        }
    }
}

void expectSameParameters(const testhost::RecordingManager& source,
                          const testhost::RecordingManager& copy) {
    const std::vector<Registration> a = source.params();
    const std::vector<Registration> b = copy.params();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(std::memcmp(a[i].address, b[i].address, testhost::kindSize(a[i].kind)), 0)
            << a[i].name;
    }
}

void expectVec(const Vec3f& got, const Vec3f& want, const std::string& what) {
    EXPECT_EQ(got.x, want.x) << what << ".x";
    EXPECT_EQ(got.y, want.y) << what << ".y";
    EXPECT_EQ(got.z, want.z) << what << ".z";
}

void expectVec(const Vec4f& got, const Vec4f& want, const std::string& what) {
    EXPECT_EQ(got.x, want.x) << what << ".x";
    EXPECT_EQ(got.y, want.y) << what << ".y";
    EXPECT_EQ(got.z, want.z) << what << ".z";
    EXPECT_EQ(got.w, want.w) << what << ".w";
}

void expectNear(const Vec3f& got, const Vec3f& want, float tol, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tol) << what << ".x";
    EXPECT_NEAR(got.y, want.y, tol) << what << ".y";
    EXPECT_NEAR(got.z, want.z, tol) << what << ".z";
}

}  // namespace test
}  // namespace oxa
