// The vertex inputs of the physically based materials (the Ward family, solid glass, glazing,
// metal and metallic paint): their offsets in the vertex-input block of ShadeState, the "uv"
// read, and the group of rows that registers them.
#pragma once

#include "host/ShadeState.h"
#include "runtime/constants.h"
#include "runtime/types.h"

namespace oxa {
namespace physical {

// Offsets of the vertex inputs in the vertex-input block of ShadeState.
constexpr int kBitangentInput = 0;
constexpr int kTangentInput = 12;
constexpr int kUvInput = 24;

// The "uv" vertex input as the host supplies it.
inline Vec2f uvOf(const ShadeState& state) { return state.vertexVec2f(kUvInput); }

}  // namespace physical
}  // namespace oxa

// The vertex-input rows of a physically based material, V(kind, name, offset).
// clang-format off
#define OXA_PHYSICAL_VERTEX(V)                                           \
    V(VERTEX_INPUT_VEC3F, "bitangent", ::oxa::physical::kBitangentInput) \
    V(VERTEX_INPUT_VEC3F, "tangent", ::oxa::physical::kTangentInput)     \
    V(VERTEX_INPUT_VEC2F, "uv", ::oxa::physical::kUvInput)
// clang-format on
