// Value types shared by the shading code and the host: vectors, matrices, the fixed-capacity
// array and the texture-sampler values. Every layout here is seen by the host.
#pragma once

#include <cstddef>
#include <cstdint>

namespace oxa {

class ITexture1D;
class ITexture2D;
class ITextureCube;

struct Vec2f {
    float x, y;
};

struct Vec3f {
    float x, y, z;
};

struct Vec4f {
    float x, y, z, w;
};

struct Vec2i {
    std::int32_t x, y;
};

// Row-major: element (row r, column c) at index 3r + c.
struct Mat3f {
    float m[9];
    float& operator[](int i) { return m[i]; }
    const float& operator[](int i) const { return m[i]; }
};

// Row-major: element (row r, column c) at index 4r + c; translation in elements 12 to 14.
struct Mat4f {
    float m[16];
    float& operator[](int i) { return m[i]; }
    const float& operator[](int i) const { return m[i]; }
};

// Fixed-capacity array: a count, then room for 256 elements. Deliberately has no constructor, so
// a tangent frame declared on the stack costs nothing until its three elements are written.
template <typename T>
struct SLArray {
    std::int32_t count;
    T data[256];
    T& operator[](int i) { return data[i]; }
    const T& operator[](int i) const { return data[i]; }
};

// A tangent frame: element 0 the tangent T, 1 the bitangent B, 2 the normal N.
using Frame = SLArray<Vec3f>;

constexpr std::int32_t TEXTURE_ID_NONE = -1;

// Sampler values: a non-owning pointer to the host's texture object (null when unbound) and an
// identifier the shading code never reads. The host writes these through registered addresses.
struct TextureSampler1D {
    ITexture1D* texture = nullptr;
    std::int32_t textureId = TEXTURE_ID_NONE;
    std::int32_t reserved = 0;
};

struct TextureSampler2D {
    ITexture2D* texture = nullptr;
    std::int32_t textureId = TEXTURE_ID_NONE;
    std::int32_t reserved = 0;
};

struct TextureSamplerCube {
    ITextureCube* texture = nullptr;
    std::int32_t textureId = TEXTURE_ID_NONE;
    std::int32_t reserved = 0;
};

static_assert(sizeof(Vec2f) == 8 && alignof(Vec2f) == 4, "Vec2f layout");
static_assert(sizeof(Vec3f) == 12 && alignof(Vec3f) == 4, "Vec3f layout");
static_assert(sizeof(Vec4f) == 16 && alignof(Vec4f) == 4, "Vec4f layout");
static_assert(sizeof(Vec2i) == 8 && alignof(Vec2i) == 4, "Vec2i layout");
static_assert(sizeof(Mat3f) == 36 && alignof(Mat3f) == 4, "Mat3f layout");
static_assert(sizeof(Mat4f) == 64 && alignof(Mat4f) == 4, "Mat4f layout");
static_assert(sizeof(SLArray<Vec3f>) == 3076, "SLArray<Vec3f> layout");
static_assert(offsetof(SLArray<Vec3f>, data) == 4, "SLArray elements follow the count");
static_assert(sizeof(TextureSampler1D) == 16 && alignof(TextureSampler1D) == 8, "sampler layout");
static_assert(offsetof(TextureSampler1D, textureId) == 8, "sampler layout");
static_assert(sizeof(TextureSampler2D) == 16 && alignof(TextureSampler2D) == 8, "sampler layout");
static_assert(offsetof(TextureSampler2D, textureId) == 8, "sampler layout");
static_assert(sizeof(TextureSamplerCube) == 16 && alignof(TextureSamplerCube) == 8,
              "sampler layout");
static_assert(offsetof(TextureSamplerCube, textureId) == 8, "sampler layout");

}  // namespace oxa
