// Parameter tables. A class states its parameters once, as rows of an X-macro table in
// registration order:
//
//     P(Vec4f, diffuse_color, 1, 1, 1, 1)
//     P(Mat4f, uv_transform, )
//     P(TextureSampler2D, diffuse_map, )
//
// (the rows of one `#define MY_PARAMS(P)`, each line continued with a backslash),
// and its vertex inputs as rows V(kind, name, offset). OXA_SHADER_BODY expands the tables into
// the fields (flat, in row order, so the instance is its vtable pointer followed by the fields at
// natural alignment), their defaults (an empty default is zero; samplers start unbound),
// registerShader and copy. `_create` is then plain `new Class()`.
#pragma once

#include "frame/IShaderBase.h"

namespace oxa {
namespace params {

// One overload per field type, so a row never names its registration operation.
inline void reg(IShaderManager* m, IShaderBase* s, const char* n, bool* f) {
    m->registerBool(s, n, f);
}
inline void reg(IShaderManager* m, IShaderBase* s, const char* n, int* f) {
    m->registerInt(s, n, f);
}
inline void reg(IShaderManager* m, IShaderBase* s, const char* n, float* f) {
    m->registerFloat(s, n, f);
}
inline void reg(IShaderManager* m, IShaderBase* s, const char* n, Vec2f* f) {
    m->registerVec2f(s, n, f);
}
inline void reg(IShaderManager* m, IShaderBase* s, const char* n, Vec3f* f) {
    m->registerVec3f(s, n, f);
}
inline void reg(IShaderManager* m, IShaderBase* s, const char* n, Vec4f* f) {
    m->registerVec4f(s, n, f);
}
inline void reg(IShaderManager* m, IShaderBase* s, const char* n, Mat3f* f) {
    m->registerMat3f(s, n, f);
}
inline void reg(IShaderManager* m, IShaderBase* s, const char* n, Mat4f* f) {
    m->registerMat4f(s, n, f);
}
inline void reg(IShaderManager* m, IShaderBase* s, const char* n, TextureSampler1D* f) {
    m->registerSampler1D(s, n, f);
}
inline void reg(IShaderManager* m, IShaderBase* s, const char* n, TextureSampler2D* f) {
    m->registerSampler2D(s, n, f);
}
inline void reg(IShaderManager* m, IShaderBase* s, const char* n, TextureSamplerCube* f) {
    m->registerSamplerCube(s, n, f);
}

}  // namespace params
}  // namespace oxa

#define OXA_PARAM_FIELD(type, name, ...) type name{__VA_ARGS__};
#define OXA_PARAM_REGISTER(type, name, ...) ::oxa::params::reg(manager, this, #name, &name);
#define OXA_VERTEX_REGISTER(kind, name, offset) \
    manager->registerVertexInput(this, kind, name, offset);
// A table with no rows.
#define OXA_NO_ROWS(X)

// Expands inside the class body. VERTEX_FIRST or VERTEX_LAST is the vertex-input table, the
// other OXA_NO_ROWS, as the class registers its inputs before or after its parameters.
#define OXA_SHADER_BODY(Class, CAPS, PARAMS, VERTEX_FIRST, VERTEX_LAST)            \
public:                                                                            \
    static constexpr int kCapabilities = (CAPS);                                   \
    Class() = default;                                                             \
    void registerShader(::oxa::IShaderManager* manager) override {                 \
        manager->declareCapabilities(this, kCapabilities);                         \
        VERTEX_FIRST(OXA_VERTEX_REGISTER)                                          \
        PARAMS(OXA_PARAM_REGISTER)                                                 \
        VERTEX_LAST(OXA_VERTEX_REGISTER)                                           \
    }                                                                              \
    /* Copy-assignment copies every field, samplers as they are, and leaves the */ \
    /* vtable pointer alone. */                                                    \
    void copy(const ::oxa::IShaderBase* source) override {                         \
        *this = *static_cast<const Class*>(source);                                \
    }                                                                              \
    PARAMS(OXA_PARAM_FIELD)

// Entry points of a class, written once at the end of its source file at global scope.
#define OXA_EXPORT_SHADER(Class)                                                             \
    extern "C" __attribute__((visibility("default"))) int Class##_getAPIVersion() {          \
        return ::oxa::SHADER_API_VERSION;                                                    \
    }                                                                                        \
    extern "C" __attribute__((visibility("default"))) ::oxa::IShaderBase* Class##_create() { \
        return new ::oxa::Class();                                                           \
    }
