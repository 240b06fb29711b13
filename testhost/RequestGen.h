// Pseudo-random shading requests decoded from a byte source: the record, every parameter value
// (written through the addresses the instance registered, as a host writes them), sampler
// bindings, the light records, the clipping-plane table and the salt of every scripted answer.
// A request is fully determined by the bytes it was decoded from; the host below answers every
// question as a pure function of the request and the question's arguments, so two builds of the
// library see the same answers as long as they ask the same questions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/IShaderAPI.h"
#include "host/ITexture.h"
#include "host/ShadeState.h"
#include "testhost/ByteSource.h"
#include "testhost/Loader.h"
#include "testhost/Methods.h"
#include "testhost/RecordingManager.h"

namespace oxa {
namespace testhost {

// Tame: finite values from each parameter's plausible range, unit directions, finite host
// answers, random numbers in [0, 1). Hostile: any float (NaN with payloads, infinities,
// denormals, huge values, zeros, negatives), out-of-range ints, degenerate directions and
// matrices, random numbers outside [0, 1), up to 16 hostile light records, any clipping-plane
// count.
enum class GenMode { Tame, Hostile };
const char* modeName(GenMode mode);

struct GenOptions {
    // Hostile floats include signalling NaNs; when false every NaN drawn is quiet (its payload
    // kept, the quiet bit set), in parameters, records and host answers alike.
    bool signallingNaNs = true;
};

constexpr int kMaxLights = 16;
constexpr std::size_t kMaxParamSize = sizeof(Mat4f);

struct ParamSlot {
    std::string name;
    ParamKind kind;
    std::ptrdiff_t offset;                    // from the instance
    std::size_t size;                         // kindSize(kind)
    std::size_t valueOffset;                  // into Request::values
    int sampler;                              // index into Request::samplers, or -1
    unsigned char defaults[kMaxParamSize]{};  // the fresh instance's value
};

struct VertexSlot {
    std::string name;
    int kind;
    int offset;
};

// What one class offers a request, read from the registration of a fresh instance.
struct ClassLayout {
    std::string name;
    ShaderKind kind = ShaderKind::Material;
    int mask = 0;
    std::vector<ParamSlot> params;  // in registration order
    std::vector<VertexSlot> vertexInputs;
    std::vector<ShadingMethod> methods;  // declared by the mask, in slot order
    std::size_t valueBytes = 0;
    int samplerCount = 0;
    int clipSampler = -1;  // the sampler index of "u_globalClippingMap", or -1
};

// Registers the fresh instance on `manager` and reads its layout from the declarations.
ClassLayout layoutOf(const ClassEntry& entry, IShaderBase* fresh, RecordingManager& manager);
// The address of each parameter of `layout` in an instance, from that instance's registration.
std::vector<void*> parameterAddresses(const ClassLayout& layout, const RecordingManager& manager);

struct SamplerBinding {
    bool bound = false;
    std::uint64_t salt = 0;
};

// The clipping-plane table bound to "u_globalClippingMap": its count (any float), and planes
// that either keep every point or are hashed from the coordinate they are read at.
struct ClipTable {
    float count = 0.0f;
    bool keepAll = false;
    std::uint64_t salt = 0;
};

struct Request {
    GenMode mode = GenMode::Tame;
    // In hostile mode, the chance in 16 that a value is drawn hostile rather than tame.
    int hostility = 0;
    bool signallingNaNs = true;  // GenOptions::signallingNaNs
    int method = 0;              // index into ClassLayout::methods
    ShadeState state;
    std::vector<unsigned char> values;  // each parameter's bytes at its valueOffset
    std::vector<SamplerBinding> samplers;
    LightSample lights[kMaxLights];
    int lightCount = 0;
    ClipTable clip;
    std::uint64_t answerSalt = 0;  // seeds every hashed host answer
};

// Decodes a whole request for the class from the bytes. Reuses `out`'s storage.
void decodeRequest(ByteSource& bytes, const ClassLayout& layout, GenMode mode, Request& out,
                   const GenOptions& options = GenOptions());

// Host operations, as logged.
enum class HostOp : std::uint8_t {
    GetLightSamples,
    GetAmbientLight,
    TraceShadow,
    TraceReflection,
    TraceTransmission,
    TraceGlossyReflection,
    TraceAnisotropicReflection,
    TraceGlossyRefraction,
    GetOcclusion,
    GetIndirectDiffuse,
    GetRandom1,
    GetRandom2,
    GetNoise1,
    GetNoise2,
    GetNoise3,
    GetNoise4,
    GetLatticeValue,
    GetCellNoise,
    Lookup1D,  // `source` is the parameter index
    Lookup2D,
    LookupCube,
    LookupClipTable,
};
const char* hostOpName(HostOp op);

// One host call or texture lookup: its arguments as bit patterns (ints as their own bits).
struct HostEvent {
    HostOp op;
    std::uint8_t argCount;
    std::uint16_t source;  // the parameter index of a texture lookup, else 0
    std::uint32_t args[15];
};

// Float comparisons looser than bit for bit, each an explicit choice of the caller.
struct Looseness {
    bool nanEqual = false;       // two NaNs are equal whatever their sign and payload
    bool zeroSignEqual = false;  // +0 equals -0
};
// Whether the 32-bit pattern is a NaN.
inline bool isNaNBits(std::uint32_t u) { return (u & 0x7fffffffu) > 0x7f800000u; }
// The two float bit patterns equal, or equal under the looseness.
inline bool floatBitsEqual(std::uint32_t a, std::uint32_t b, const Looseness& l) {
    if (a == b) return true;
    if (l.nanEqual && isNaNBits(a) && isNaNBits(b)) return true;
    return l.zeroSignEqual && (a & 0x7fffffffu) == 0 && (b & 0x7fffffffu) == 0;
}

// Whether argument i of the event is a float (the flags of getLightSamples are not).
inline bool isFloatArgument(const HostEvent& e, int i) {
    return !(i == 0 && e.op == HostOp::GetLightSamples);
}
// The events equal, or unequal only in float arguments equal under the looseness.
bool eventsEqual(const HostEvent& a, const HostEvent& b, const Looseness& l);

// The ordered record of every host call and texture lookup of one shading call. The first
// kStored events are kept whole; all of them are counted and hashed, once as they are and once
// with the float arguments that the looseness makes equal taken as one value.
class EventLog {
public:
    static constexpr std::size_t kStored = 4096;
    explicit EventLog(const Looseness& looseness = Looseness());
    void clear() {
        count_ = 0;
        hash_ = 0;
        looseHash_ = 0;
    }
    void add(HostOp op, std::uint16_t source, const float* args, int n);
    void addInt(HostOp op, std::int32_t first, const float* args, int n);
    std::size_t count() const { return count_; }
    std::size_t stored() const { return count_ < kStored ? count_ : kStored; }
    const HostEvent& operator[](std::size_t i) const { return events_[i]; }
    // Every call the same, every argument the same bit pattern.
    bool operator==(const EventLog& other) const;
    // The same but for float arguments equal under this log's looseness.
    bool equalLoosely(const EventLog& other) const;
    const Looseness& looseness() const { return looseness_; }

private:
    void push(const HostEvent& e);
    Looseness looseness_;
    std::vector<HostEvent> events_;
    std::size_t count_ = 0;
    std::uint64_t hash_ = 0;
    std::uint64_t looseHash_ = 0;
};

class RequestHost;

class HashedTexture1D final : public ITexture1D {
public:
    void lookup(Vec4f& out, float u) override;
    RequestHost* host = nullptr;
    std::uint16_t param = 0;
    int sampler = 0;
};

class HashedTexture2D final : public ITexture2D {
public:
    void lookup(Vec4f& out, const Vec2f& uv) override;
    RequestHost* host = nullptr;
    std::uint16_t param = 0;
    int sampler = 0;
};

class HashedTextureCube final : public ITextureCube {
public:
    void lookup(Vec4f& out, const Vec3f& d) override;
    RequestHost* host = nullptr;
    std::uint16_t param = 0;
    int sampler = 0;
};

class ClipTableTexture final : public ITexture1D {
public:
    void lookup(Vec4f& out, float u) override;
    RequestHost* host = nullptr;
    std::uint16_t param = 0;
};

// The host of one class: answers every service from the current request, logs every call and
// texture lookup into the current log, and owns one texture object per sampler parameter.
// Not copyable: the instances' samplers point at its textures.
class RequestHost final : public IShaderAPI {
public:
    explicit RequestHost(const ClassLayout& layout);
    RequestHost(const RequestHost&) = delete;
    RequestHost& operator=(const RequestHost&) = delete;

    // Writes every parameter value of the request through the instance's addresses, samplers
    // bound to this host's textures.
    void applyParameters(const Request& request, const std::vector<void*>& addresses) const;
    // Starts a shading call: answers come from `request`, events go to `log` (cleared).
    void begin(const Request& request, EventLog& log);

    // The hashed answer stream of one question; NaN arguments all hash alike.
    PrngSource answer(HostOp op, std::uint32_t source, const float* args, int n) const;
    const Request& request() const { return *request_; }
    EventLog& log() { return *log_; }

    const LightSample* getLightSamples(int flags, const Vec3f& P, const Vec3f& N) override;
    Vec3f getAmbientLight(const Vec3f& P, const Vec3f& N) override;
    Vec3f traceShadow(const Vec3f& P, const Vec3f& lightPoint) override;
    Vec4f traceReflection(const Vec3f& P, const Vec3f& dir, float importance) override;
    Vec4f traceTransmission(const Vec3f& P, const Vec3f& dir, float importance) override;
    Vec4f traceGlossyReflection(const Vec3f& P, const Vec3f& dir, float roughness,
                                float importance) override;
    Vec4f traceAnisotropicReflection(const Vec3f& P, const Vec3f& dir, const Vec3f& U,
                                     const Vec3f& V, float roughnessU, float roughnessV,
                                     float importance) override;
    Vec4f traceGlossyRefraction(const Vec3f& P, const Vec3f& dir, float roughness,
                                float importance) override;
    Vec3f getOcclusion(const Vec3f& P, const Vec3f& N, float importance) override;
    Vec3f getIndirectDiffuse(const Vec3f& P, const Vec3f& N, float importance) override;
    float getRandom1() override;
    Vec2f getRandom2() override;
    float getNoise1(float x) override;
    float getNoise2(const Vec2f& p) override;
    float getNoise3(const Vec3f& p) override;
    float getNoise4(const Vec4f& p) override;
    float getLatticeValue(const Vec3f& latticePoint) override;
    Vec3f getCellNoise(const Vec3f& cellCentre) override;

private:
    const ClassLayout& layout_;
    const Request* request_ = nullptr;
    EventLog* log_ = nullptr;
    std::uint32_t randomDraws_ = 0;
    LightSample lights_[kMaxLights];
    std::vector<HashedTexture1D> tex1_;
    std::vector<HashedTexture2D> tex2_;
    std::vector<HashedTextureCube> texCube_;
    ClipTableTexture clip_;
};

}  // namespace testhost
}  // namespace oxa
