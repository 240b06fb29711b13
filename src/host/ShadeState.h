// The records exchanged with the host at shading time. Offsets are shared with a host built
// elsewhere and are pinned below; reserved ranges belong to the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "runtime/types.h"

namespace oxa {

// One node of the list that getLightSamples returns.
struct LightSample {
    Vec3f direction;  // unit vector towards the light
    float weight;     // the host's scalar factor, geometric terms included
    Vec3f radiance;
    // Reserved arrays carry their own byte offset in their name: this one runs from 28 to 72,
    // where `kind` starts.
    std::uint8_t reserved28[44];
    std::int32_t kind;
    // Fills bytes 76 to 80 explicitly, where the compiler would otherwise pad to align the 8-byte
    // pointer that follows.
    std::uint8_t reserved76[4];
    const LightSample* next;  // null ends the list
};

// A single record carries both inputs and results: the host passes it by reference, and the shader
// operations write their outputs into the same object. To give a reserved range a new field,
// shrink the range by the same number of bytes so that everything after it stays put.
struct ShadeState {
    Vec3f rayOrigin;
    Vec3f rayDir;
    Vec3f position;
    Vec3f normal;
    Vec3f geometricNormal;
    Vec3f texturePoint;
    // Six Vec3f of 12 bytes precede it, hence 72; its 24 bytes lead up to pixelPosition at 96.
    std::uint8_t reserved72[24];
    Vec2f pixelPosition;
    Vec2i imageSize;
    float iorIncident;
    float iorTransmitted;
    std::uint8_t reserved120[64];
    Mat4f objectToWorld;
    // objectToWorld takes 64 bytes from 184, so this range starts at 248 and ends at 320.
    std::uint8_t reserved248[72];
    std::int32_t rayKind;
    std::int32_t traceDepth;
    std::int32_t traceDepthLimit;
    std::uint8_t reserved332[4];
    bool entering;
    // `entering` is a single byte at 336; these three bring shadeResult to 340, a multiple of 4 as
    // its floats need.
    std::uint8_t reserved337[3];
    Vec4f shadeResult;
    Vec3f transmissionResult;
    Vec3f scatterDir;
    Vec3f scatterBsdf;
    float scatterCos;
    float scatterInvPdf;
    std::int32_t scatterType;
    // The two lobe arrays take three bytes each, 404 to 406 and 407 to 409, and six reserved bytes
    // then realign lightPoint at 416.
    bool reflectLobes[3];
    bool transmitLobes[3];
    std::uint8_t reserved410[6];
    // Read by writeShadow as the end point of the shadow trace, so it must be set before that
    // call.
    Vec3f lightPoint;
    Vec3f lightAxis;
    Vec3f lightToPoint;
    float lightDistance;
    Vec3f lightColor;
    Vec3f lightTransmittance;
    // globalClippingTest only ever sets this to true and never clears it, so it has to be false
    // when an operation starts.
    bool discarded;
    std::uint8_t reserved481[23];
    // Raw bytes addressed by offset through the three readers below; the block runs from 504 to
    // the end of the record at 536.
    std::uint8_t vertexInputs[32];

    // Vertex inputs are read by copy: the block has no declared type.
    Vec2f vertexVec2f(int offset) const {
        // memcpy works at whatever alignment the offset gives. The offset is not checked: eight
        // bytes are read from a block of 32, so it must lie between 0 and 24.
        Vec2f v;
        std::memcpy(&v, vertexInputs + offset, sizeof v);
        return v;
    }
    Vec3f vertexVec3f(int offset) const {
        Vec3f v;
        // Twelve bytes are read, so the largest offset that stays inside the block is 20.
        std::memcpy(&v, vertexInputs + offset, sizeof v);
        return v;
    }
    Vec4f vertexVec4f(int offset) const {
        Vec4f v;
        // Sixteen bytes are read, so the offset may be at most 16.
        std::memcpy(&v, vertexInputs + offset, sizeof v);
        return v;
    }
};

// These checks turn a layout change into a compile error instead of wrong values exchanged with
// the host.
static_assert(offsetof(LightSample, direction) == 0, "LightSample layout");
static_assert(offsetof(LightSample, weight) == 12, "LightSample layout");
static_assert(offsetof(LightSample, radiance) == 16, "LightSample layout");
static_assert(offsetof(LightSample, kind) == 72, "LightSample layout");
static_assert(offsetof(LightSample, next) == 80, "LightSample layout");
// 80 plus an 8-byte pointer gives 88, so a build with 4-byte pointers stops here.
static_assert(sizeof(LightSample) == 88, "LightSample layout");

// Each field that is not reserved is pinned, so when an edit shifts the layout, the first failing
// line points to where the shift begins.
static_assert(offsetof(ShadeState, rayOrigin) == 0, "ShadeState layout");
static_assert(offsetof(ShadeState, rayDir) == 12, "ShadeState layout");
static_assert(offsetof(ShadeState, position) == 24, "ShadeState layout");
static_assert(offsetof(ShadeState, normal) == 36, "ShadeState layout");
static_assert(offsetof(ShadeState, geometricNormal) == 48, "ShadeState layout");
static_assert(offsetof(ShadeState, texturePoint) == 60, "ShadeState layout");
static_assert(offsetof(ShadeState, pixelPosition) == 96, "ShadeState layout");
static_assert(offsetof(ShadeState, imageSize) == 104, "ShadeState layout");
static_assert(offsetof(ShadeState, iorIncident) == 112, "ShadeState layout");
static_assert(offsetof(ShadeState, iorTransmitted) == 116, "ShadeState layout");
static_assert(offsetof(ShadeState, objectToWorld) == 184, "ShadeState layout");
static_assert(offsetof(ShadeState, rayKind) == 320, "ShadeState layout");
static_assert(offsetof(ShadeState, traceDepth) == 324, "ShadeState layout");
static_assert(offsetof(ShadeState, traceDepthLimit) == 328, "ShadeState layout");
static_assert(offsetof(ShadeState, entering) == 336, "ShadeState layout");
static_assert(offsetof(ShadeState, shadeResult) == 340, "ShadeState layout");
static_assert(offsetof(ShadeState, transmissionResult) == 356, "ShadeState layout");
static_assert(offsetof(ShadeState, scatterDir) == 368, "ShadeState layout");
static_assert(offsetof(ShadeState, scatterBsdf) == 380, "ShadeState layout");
static_assert(offsetof(ShadeState, scatterCos) == 392, "ShadeState layout");
static_assert(offsetof(ShadeState, scatterInvPdf) == 396, "ShadeState layout");
static_assert(offsetof(ShadeState, scatterType) == 400, "ShadeState layout");
static_assert(offsetof(ShadeState, reflectLobes) == 404, "ShadeState layout");
static_assert(offsetof(ShadeState, transmitLobes) == 407, "ShadeState layout");
static_assert(offsetof(ShadeState, lightPoint) == 416, "ShadeState layout");
static_assert(offsetof(ShadeState, lightAxis) == 428, "ShadeState layout");
static_assert(offsetof(ShadeState, lightToPoint) == 440, "ShadeState layout");
static_assert(offsetof(ShadeState, lightDistance) == 452, "ShadeState layout");
static_assert(offsetof(ShadeState, lightColor) == 456, "ShadeState layout");
static_assert(offsetof(ShadeState, lightTransmittance) == 468, "ShadeState layout");
static_assert(offsetof(ShadeState, discarded) == 480, "ShadeState layout");
static_assert(offsetof(ShadeState, vertexInputs) == 504, "ShadeState layout");
// 504 + 32 = 536: the record ends with the vertex block and has no tail padding.
static_assert(sizeof(ShadeState) == 536, "ShadeState layout");

}  // namespace oxa
