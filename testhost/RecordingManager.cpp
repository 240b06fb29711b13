/*
 * Acts as the registration side of a host: a shader registers itself, and each declaration becomes
 * one Registration appended to calls, in the order made. The typed register functions pass through
 * param with the matching ParamKind; capabilities and vertex inputs fill their own rows. params,
 * find and checkedField read the list back, while kindSize and kindAlignment tell how a field of a
 * kind lies in memory. Recorded addresses point at the shader's own fields, so they are usable
 * only while it lives.
 */
#include "testhost/RecordingManager.h"

#include <cstdio>
#include <cstdlib>

#include "host/ShadeState.h"

namespace oxa {
namespace testhost {

const char* kindName(ParamKind kind) {
    switch (kind) {
        case ParamKind::Bool:
            return "bool";
        case ParamKind::Int:
            return "int";
        case ParamKind::Float:
            return "float";
        case ParamKind::Vec2f:
            return "Vec2f";
        case ParamKind::Vec3f:
            return "Vec3f";
        case ParamKind::Vec4f:
            return "Vec4f";
        case ParamKind::Mat3f:
            return "Mat3f";
        case ParamKind::Mat4f:
            return "Mat4f";
        case ParamKind::Sampler1D:
            return "TextureSampler1D";
        case ParamKind::Sampler2D:
            return "TextureSampler2D";
        case ParamKind::SamplerCube:
            return "TextureSamplerCube";
    }
    return "?";
}

// The number of bytes copied when a field's value is read or written, so it must agree with the
// type that the kind's register function takes.
std::size_t kindSize(ParamKind kind) {
    switch (kind) {
        case ParamKind::Bool:
            return 1;
        case ParamKind::Int:
            return 4;
        case ParamKind::Float:
            return 4;
        case ParamKind::Vec2f:
            return sizeof(Vec2f);
        case ParamKind::Vec3f:
            return sizeof(Vec3f);
        case ParamKind::Vec4f:
            return sizeof(Vec4f);
        case ParamKind::Mat3f:
            return sizeof(Mat3f);
        case ParamKind::Mat4f:
            return sizeof(Mat4f);
        case ParamKind::Sampler1D:
        case ParamKind::Sampler2D:
        case ParamKind::SamplerCube:
            // One size serves the three sampler kinds, so their structs must stay equally large.
            return sizeof(TextureSampler2D);
    }
    return 0;
}

std::size_t kindAlignment(ParamKind kind) {
    switch (kind) {
        case ParamKind::Bool:
            return 1;
        case ParamKind::Sampler1D:
        case ParamKind::Sampler2D:
        case ParamKind::SamplerCube:
            // A sampler holds a texture pointer, hence the alignment of a 64-bit pointer.
            return 8;
        default:
            return 4;
    }
}

std::vector<Registration> RecordingManager::params() const {
    std::vector<Registration> out;
    for (const Registration& r : calls)
        if (r.op == Registration::Op::Param) out.push_back(r);
    return out;
}

// Returns the first parameter row of that name, so a name registered twice gives the earlier one.
// The pointer goes into calls and is no longer valid once a later registration or a clear moves or
// drops the rows.
const Registration* RecordingManager::find(const std::string& name) const {
    for (const Registration& r : calls)
        if (r.op == Registration::Op::Param && r.name == name) return &r;
    return nullptr;
}

void* RecordingManager::checkedField(const std::string& name, ParamKind kind) const {
    const Registration* r = find(name);
    // The kind must match as well as the name, since field casts the address to the caller's type
    // with no other check.
    if (r == nullptr || r->kind != kind) {
        std::fprintf(stderr, "fatal: no parameter \"%s\" of kind %s was registered\n", name.c_str(),
                     kindName(kind));
        std::abort();
    }
    return r->address;
}

void RecordingManager::declareCapabilities(IShaderBase* shader, int mask) {
    Registration r;
    r.op = Registration::Op::Capabilities;
    r.shader = shader;
    r.mask = mask;
    calls.push_back(r);
}

void RecordingManager::param(IShaderBase* shader, ParamKind kind, const char* name, void* address) {
    Registration r;
    r.op = Registration::Op::Param;
    r.shader = shader;
    r.kind = kind;
    // Copied into a string, so the caller's text need not outlive the call.
    r.name = name;
    r.address = address;
    // Does not depend on where the instance lies: a shader at 0x1000 with a field at 0x1018 gives
    // 24.
    r.offset = static_cast<const char*>(address) - reinterpret_cast<const char*>(shader);
    calls.push_back(r);
}

void RecordingManager::registerBool(IShaderBase* s, const char* n, bool* f) {
    param(s, ParamKind::Bool, n, f);
}
void RecordingManager::registerInt(IShaderBase* s, const char* n, int* f) {
    param(s, ParamKind::Int, n, f);
}
void RecordingManager::registerFloat(IShaderBase* s, const char* n, float* f) {
    param(s, ParamKind::Float, n, f);
}
void RecordingManager::registerVec2f(IShaderBase* s, const char* n, Vec2f* f) {
    param(s, ParamKind::Vec2f, n, f);
}
void RecordingManager::registerVec3f(IShaderBase* s, const char* n, Vec3f* f) {
    param(s, ParamKind::Vec3f, n, f);
}
void RecordingManager::registerVec4f(IShaderBase* s, const char* n, Vec4f* f) {
    param(s, ParamKind::Vec4f, n, f);
}
void RecordingManager::registerMat3f(IShaderBase* s, const char* n, Mat3f* f) {
    param(s, ParamKind::Mat3f, n, f);
}
void RecordingManager::registerMat4f(IShaderBase* s, const char* n, Mat4f* f) {
    param(s, ParamKind::Mat4f, n, f);
}
void RecordingManager::registerSampler1D(IShaderBase* s, const char* n, TextureSampler1D* f) {
    param(s, ParamKind::Sampler1D, n, f);
}
void RecordingManager::registerSampler2D(IShaderBase* s, const char* n, TextureSampler2D* f) {
    param(s, ParamKind::Sampler2D, n, f);
}
void RecordingManager::registerSamplerCube(IShaderBase* s, const char* n, TextureSamplerCube* f) {
    param(s, ParamKind::SamplerCube, n, f);
}

void RecordingManager::registerVertexInput(IShaderBase* shader, int kind, const char* name,
                                           int offset) {
    Registration r;
    r.op = Registration::Op::VertexInput;
    r.shader = shader;
    r.vertexKind = kind;
    r.name = name;
    // Kept as the shader gave it; unlike a parameter's offset it is not computed from an address.
    r.vertexOffset = offset;
    calls.push_back(r);
}

}  // namespace testhost
}  // namespace oxa
