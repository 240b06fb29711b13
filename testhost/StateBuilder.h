// ShadeState records for tests. Every output and reserved byte is poisoned, so a test sees
// exactly which bytes a method wrote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/ShadeState.h"
#include "testhost/RecordingManager.h"

namespace oxa {
namespace testhost {

constexpr std::uint8_t kPoison = 0xA5;

// A byte range of ShadeState, by field.
struct FieldRange {
    const char* name;
    std::size_t offset;
    std::size_t size;
};

// Every field of ShadeState with its range; `inputs` are the fields the host fills.
const std::vector<FieldRange>& shadeStateFields();

// How the bytes of a field read: 32-bit floats (vectors, matrices, scalars and the vertex-input
// block), 32-bit ints, or bytes (the flags and the reserved ranges).
enum class FieldType { Float, Int, Bytes };
FieldType fieldType(const std::string& name);

// A record with plausible inputs for a front-facing hit at the origin: ray (0, 0, -1) from
// (0, 0, 1), normal and geometric normal (0, 0, 1), texture point (0.25, 0.5, 0.75), indices of
// refraction 1 and 1.5, identity transform, entering, all lobes allowed, a light 2 units above
// the point, the vertex-input block zero. Every output and reserved byte holds kPoison, and
// `discarded` is false.
ShadeState makeState();

// Fills each vertex input the shader registered with a plausible value by its name: "uv"
// (0.25, 0.75), "vtxcolor" (0.8, 0.6, 0.4, 1), "tangent" (1, 0, 0), "bitangent" (0, 1, 0).
void fillVertexInputs(ShadeState& s, const RecordingManager& registrations);

// Byte ranges where `after` differs from `before`, named by field ("shadeResult+12" style
// offsets within a field).
std::vector<std::string> changedFields(const ShadeState& before, const ShadeState& after);

// Bytes changed outside the given named fields.
std::vector<std::string> changedOutside(const ShadeState& before, const ShadeState& after,
                                        const std::vector<std::string>& allowed);

// Sets the vertex inputs of the basic materials ("uv" at 0, "vtxcolor" at 8).
void setBasicVertexInputs(ShadeState& s, const Vec2f& uv, const Vec4f& vtxcolor);
// Sets the vertex inputs of the physically based materials ("bitangent" at 0, "tangent" at 12,
// "uv" at 24).
void setPhysicalVertexInputs(ShadeState& s, const Vec3f& bitangent, const Vec3f& tangent,
                             const Vec2f& uv);

}  // namespace testhost
}  // namespace oxa
