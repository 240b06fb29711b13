/*
 * Builds ShadeState records for tests and compares them byte by byte. One table of field names,
 * offsets and sizes drives the comparison, and the names in it also select how a field's bytes are
 * read. A typical run makes a poisoned record, fills its vertex inputs, keeps a copy, calls the
 * code under test and asks which fields changed.
 */
#include "testhost/StateBuilder.h"

#include <cstring>

namespace oxa {
namespace testhost {

// The field's own identifier becomes its name string, so renaming a ShadeState member also means
// updating the strings in fieldType and in callers' allowed lists.
#define OXA_FIELD(name) \
    FieldRange { #name, offsetof(ShadeState, name), sizeof(ShadeState::name) }

// Built on the first call and shared afterwards, so the returned reference stays valid. A field
// missing from this table would go unseen by the comparisons.
const std::vector<FieldRange>& shadeStateFields() {
    static const std::vector<FieldRange> fields = {
        OXA_FIELD(rayOrigin),       OXA_FIELD(rayDir),
        OXA_FIELD(position),        OXA_FIELD(normal),
        OXA_FIELD(geometricNormal), OXA_FIELD(texturePoint),
        OXA_FIELD(reserved72),      OXA_FIELD(pixelPosition),
        OXA_FIELD(imageSize),       OXA_FIELD(iorIncident),
        OXA_FIELD(iorTransmitted),  OXA_FIELD(reserved120),
        OXA_FIELD(objectToWorld),   OXA_FIELD(reserved248),
        OXA_FIELD(rayKind),         OXA_FIELD(traceDepth),
        OXA_FIELD(traceDepthLimit), OXA_FIELD(reserved332),
        OXA_FIELD(entering),        OXA_FIELD(reserved337),
        OXA_FIELD(shadeResult),     OXA_FIELD(transmissionResult),
        OXA_FIELD(scatterDir),      OXA_FIELD(scatterBsdf),
        OXA_FIELD(scatterCos),      OXA_FIELD(scatterInvPdf),
        OXA_FIELD(scatterType),     OXA_FIELD(reflectLobes),
        OXA_FIELD(transmitLobes),   OXA_FIELD(reserved410),
        OXA_FIELD(lightPoint),      OXA_FIELD(lightAxis),
        OXA_FIELD(lightToPoint),    OXA_FIELD(lightDistance),
        OXA_FIELD(lightColor),      OXA_FIELD(lightTransmittance),
        OXA_FIELD(discarded),       OXA_FIELD(reserved481),
        OXA_FIELD(vertexInputs),
    };
    return fields;
}

#undef OXA_FIELD

// Matches by name; whatever is in neither list, an unknown name included, counts as Float. A new
// int or flag field must therefore be added here.
FieldType fieldType(const std::string& name) {
    static const char* ints[] = {"imageSize", "rayKind", "traceDepth", "traceDepthLimit",
                                 "scatterType"};
    for (const char* n : ints)
        if (name == n) return FieldType::Int;
    if (name.rfind("reserved", 0) == 0 || name == "entering" || name == "reflectLobes" ||
        name == "transmitLobes" || name == "discarded")
        return FieldType::Bytes;
    return FieldType::Float;
}

ShadeState makeState() {
    ShadeState s;
    // Must come before the assignments: whatever they do not touch keeps the poison pattern.
    std::memset(&s, kPoison, sizeof s);
    s.rayOrigin = Vec3f{0.0f, 0.0f, 1.0f};
    s.rayDir = Vec3f{0.0f, 0.0f, -1.0f};
    s.position = Vec3f{0.0f, 0.0f, 0.0f};
    s.normal = Vec3f{0.0f, 0.0f, 1.0f};
    s.geometricNormal = Vec3f{0.0f, 0.0f, 1.0f};
    s.texturePoint = Vec3f{0.25f, 0.5f, 0.75f};
    s.pixelPosition = Vec2f{32.0f, 24.0f};
    s.imageSize = Vec2i{64, 48};
    s.iorIncident = 1.0f;
    s.iorTransmitted = 1.5f;
    // Indices 0, 5, 10 and 15 are the diagonal of the 4x4 matrix.
    for (int i = 0; i < 16; ++i) s.objectToWorld[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    s.rayKind = 1;
    s.traceDepth = 0;
    s.traceDepthLimit = 4;
    s.entering = true;
    for (int i = 0; i < 3; ++i) {
        s.reflectLobes[i] = true;
        s.transmitLobes[i] = true;
    }
    s.scatterDir = Vec3f{0.0f, 0.6f, 0.8f};  // an input of transfer
    // The light values must agree with each other: from (0, 0, 2) to the hit at the origin the
    // direction is (0, 0, -1) and the distance 2.
    s.lightPoint = Vec3f{0.0f, 0.0f, 2.0f};
    s.lightAxis = Vec3f{0.0f, 0.0f, -1.0f};
    s.lightToPoint = Vec3f{0.0f, 0.0f, -1.0f};
    s.lightDistance = 2.0f;
    s.discarded = false;
    std::memset(s.vertexInputs, 0, sizeof s.vertexInputs);
    return s;
}

// Writes at the offset each shader registered, which must leave room in vertexInputs for the
// value. Inputs with other names keep what they held, which is zero after makeState.
void fillVertexInputs(ShadeState& s, const RecordingManager& registrations) {
    for (const Registration& r : registrations.calls) {
        if (r.op != Registration::Op::VertexInput) continue;
        unsigned char* at = s.vertexInputs + r.vertexOffset;
        if (r.name == "uv") {
            const Vec2f v{0.25f, 0.75f};
            std::memcpy(at, &v, sizeof v);
        } else if (r.name == "vtxcolor") {
            const Vec4f v{0.8f, 0.6f, 0.4f, 1.0f};
            std::memcpy(at, &v, sizeof v);
        } else if (r.name == "tangent") {
            const Vec3f v{1.0f, 0.0f, 0.0f};
            std::memcpy(at, &v, sizeof v);
        } else if (r.name == "bitangent") {
            const Vec3f v{0.0f, 1.0f, 0.0f};
            std::memcpy(at, &v, sizeof v);
        }
    }
}

namespace {

// Compares bytes rather than float values, so 0.0 and -0.0 differ while identical NaN patterns do
// not. A null allowed list means that no change is exempt.
std::vector<std::string> diff(const ShadeState& before, const ShadeState& after,
                              const std::vector<std::string>* allowed) {
    const auto* a = reinterpret_cast<const unsigned char*>(&before);
    const auto* b = reinterpret_cast<const unsigned char*>(&after);
    std::vector<std::string> out;
    for (const FieldRange& f : shadeStateFields()) {
        // Bytes [0, free) of the field may change: the whole field, or its colour for "x.rgb".
        std::size_t free = 0;
        if (allowed != nullptr) {
            for (const std::string& n : *allowed) {
                if (n == f.name) free = f.size;
                // The size test keeps a whole-field permission from shrinking to 12 bytes when
                // both forms are listed, in either order.
                if (n == std::string(f.name) + ".rgb" && free < 12) free = 12;
            }
        }
        // Reports just the first differing byte past the free part. With "shadeResult.rgb"
        // allowed, a change at byte 12 gives "shadeResult+12", while changes in bytes 0 to 11
        // pass.
        for (std::size_t i = free; i < f.size; ++i) {
            if (a[f.offset + i] != b[f.offset + i]) {
                out.push_back(std::string(f.name) + "+" + std::to_string(i));
                break;
            }
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> changedFields(const ShadeState& before, const ShadeState& after) {
    return diff(before, after, nullptr);
}

std::vector<std::string> changedOutside(const ShadeState& before, const ShadeState& after,
                                        const std::vector<std::string>& allowed) {
    return diff(before, after, &allowed);
}

// Uses fixed offsets, unlike fillVertexInputs: uv takes bytes 0 to 7 and vtxcolor bytes 8 to 23.
// The rest of the block is unchanged.
void setBasicVertexInputs(ShadeState& s, const Vec2f& uv, const Vec4f& vtxcolor) {
    std::memcpy(s.vertexInputs + 0, &uv, sizeof uv);
    std::memcpy(s.vertexInputs + 8, &vtxcolor, sizeof vtxcolor);
}

// The three values are packed without gaps: two vectors of 12 bytes, then uv in bytes 24 to 31.
void setPhysicalVertexInputs(ShadeState& s, const Vec3f& bitangent, const Vec3f& tangent,
                             const Vec2f& uv) {
    std::memcpy(s.vertexInputs + 0, &bitangent, sizeof bitangent);
    std::memcpy(s.vertexInputs + 12, &tangent, sizeof tangent);
    std::memcpy(s.vertexInputs + 24, &uv, sizeof uv);
}

}  // namespace testhost
}  // namespace oxa
