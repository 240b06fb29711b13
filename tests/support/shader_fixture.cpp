/*
 * Checks a shader's registered parameters against a written table, and compares vectors with
 * messages that name the failing component. The checks nest: a list of classes goes class by
 * class, each class is loaded afresh, and each registered parameter is then read through its
 * recorded address. A fatal failure returns from the function it occurs in, so a class that fails
 * to load does not keep the later classes from being checked.
 */
#include "support/shader_fixture.h"

#include <cstring>

namespace oxa {
namespace test {

using testhost::ParamKind;
using testhost::Registration;

namespace {

void expectDefault(const Registration& r, const ParamRow& row) {
    // An empty row stands for all zeros. A row that is not empty needs a value for every component
    // read, because at() throws past its end.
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
            // The component count comes from the kind, so one loop serves a single float, a vector
            // and a matrix, which are all read as consecutive floats.
            const std::size_t n = testhost::kindSize(row.kind) / sizeof(float);
            for (std::size_t k = 0; k < n; ++k)
                EXPECT_EQ(f[k], valueAt(k)) << row.name << "[" << k << "]";
        }
    }
}

}  // namespace

void expectParameterTable(const testhost::RecordingManager& m, const std::vector<ParamRow>& rows) {
    const std::vector<Registration> params = m.params();
    // This must be fatal, since the loop below indexes params by the row number and would run past
    // the end if fewer were registered.
    ASSERT_EQ(params.size(), rows.size()) << "parameters registered";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ParamRow& row = rows[i];
        EXPECT_EQ(params[i].name, row.name) << "parameter " << i + 1;
        // Also fatal, because expectDefault casts the address according to the row's kind and
        // would read the wrong type on a mismatch.
        ASSERT_EQ(params[i].kind, row.kind) << row.name;
        expectDefault(params[i], row);
    }
}

void expectParameterTable(const std::string& className, const std::vector<ParamRow>& rows) {
    SCOPED_TRACE(className);
    // The shader has to outlive the check, as the defaults are read from its own fields.
    LoadedShader s(className);
    ASSERT_TRUE(s.loaded());
    expectParameterTable(s.manager, rows);
}

void expectParameterTables(const std::vector<ClassTable>& tables) {
    for (const ClassTable& t : tables) expectParameterTable(t.name, t.params);
}

std::vector<ParamRow> joinedRows(std::initializer_list<std::vector<ParamRow>> parts) {
    std::vector<ParamRow> all;
    for (const std::vector<ParamRow>& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Equality is exact: 0 and -0 match, and a NaN fails even against a NaN.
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
