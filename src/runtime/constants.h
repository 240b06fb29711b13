// Constants shared across the library, each written as the decimal the shaders were tuned with.
// They are deliberately not derived from one another (TWO_PI is not 2 * PI, and so on).
#pragma once

#include <cstdint>

namespace oxa {

constexpr float PI = 3.141593f;
constexpr float INV_PI = 0.3183099f;
constexpr float TWO_PI = 6.283185f;
constexpr float ONE_THIRD = 0.3333333f;
constexpr float LOG2_DIVISOR = 0.6931478f;
constexpr float BUMP_SCALE = 3.33f;
constexpr float TERMINATOR_START = 0.05f;
constexpr float TERMINATOR_WIDTH = 0.2f;
constexpr float REFLECTION_BEND_LIMIT = 0.05f;
constexpr float NOISE_MEAN = 0.2160714f;

// Lobe indices into reflectLobes and transmitLobes.
constexpr int DIFFUSE = 0;
constexpr int GLOSSY = 1;
constexpr int SPECULAR = 2;

// Scatter kinds written to scatterType; single bits.
constexpr int SCATTER_INVALID = 0;
constexpr int SCATTER_REFLECT_DIFFUSE = 1;
constexpr int SCATTER_REFLECT_GLOSSY = 2;
constexpr int SCATTER_REFLECT_SPECULAR = 4;
constexpr int SCATTER_TRANSMIT_DIFFUSE = 8;
constexpr int SCATTER_TRANSMIT_GLOSSY = 16;
constexpr int SCATTER_TRANSMIT_SPECULAR = 32;

// Capability bits, one per overridden shading operation.
constexpr int CAP_SHADE = 1;
constexpr int CAP_TRANSMISSION = 2;
constexpr int CAP_TRANSFER = 4;
constexpr int CAP_SAMPLE = 8;
constexpr int CAP_ILLUMINATION = 32;
constexpr int CAP_ENVIRONMENT = 64;

// Vertex-input kinds.
constexpr int VERTEX_INPUT_VEC2F = 1;
constexpr int VERTEX_INPUT_VEC3F = 2;
constexpr int VERTEX_INPUT_VEC4F = 3;

constexpr std::int32_t SHADER_API_VERSION = 2724;
constexpr int SHADER_VERSION = 1;
constexpr int SHADER_TYPE_MATERIAL = 0;
constexpr int SHADER_TYPE_LIGHT = 1;
constexpr int SHADER_TYPE_ENVIRONMENT = 2;

constexpr int LIGHT_KIND_DIFFUSE_ONLY = 1000001;

constexpr int RAY_KIND_CAMERA = 1;
constexpr int RAY_KIND_TRANSPARENCY = 4;
constexpr int RAY_KIND_INDIRECT = 32;

}  // namespace oxa
