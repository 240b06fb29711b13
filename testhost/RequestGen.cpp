/*
 * Turns a stream of bytes into one complete shading call, then plays the host for it and logs what
 * the shader asks. layoutOf reads a class's registration into a ClassLayout, decodeRequest fills a
 * Request by that layout, and RequestHost takes over: applyParameters writes the values into an
 * instance, and begin must run before the shader is called. Services and lookups are logged and,
 * lights aside, answered from a hash of the request's salts and the question, so equal questions
 * in equal order get equal answers. Draw makes the values on both sides.
 */
#include "testhost/RequestGen.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "testhost/FloatBits.h"
#include "testhost/StateBuilder.h"

namespace oxa {
namespace testhost {

const char* modeName(GenMode mode) { return mode == GenMode::Tame ? "tame" : "hostile"; }

namespace {

// Draws values of either mode from a byte source. In hostile mode each value is hostile with a
// chance of `hostility` in 16, so a request mixes sound and unsound inputs.
class Draw {
public:
    Draw(ByteSource& b, GenMode mode, int hostility, bool signallingNaNs)
        : b_(b), mode_(mode), hostility_(hostility), signalling_(signallingNaNs) {}
    // Takes the mode from the request, so a host's answers are as hostile as the inputs were.
    explicit Draw(ByteSource& b, const Request& r)
        : Draw(b, r.mode, r.hostility, r.signallingNaNs) {}

    ByteSource& bytes() { return b_; }
    // In tame mode the test stops at the mode and draws nothing. In hostile mode it costs one
    // draw, and a hostility of 16 makes it true each time, since the draw is at most 15.
    bool hostileNow() { return mode_ == GenMode::Hostile && b_.nextIntIn(0, 15) < hostility_; }

    // Any float a careless host may pass; `lo`..`hi` is the tame range some of them come from.
    float hostileFloat(float lo, float hi) {
        const float f = anyFloat(lo, hi);
        if (signalling_) return f;
        const std::uint32_t u = bitsOf(f);
        // Setting the top mantissa bit makes a signalling NaN quiet and keeps the rest of its
        // payload: 0x7f800001 becomes 0x7fc00001. Other values pass unchanged.
        return isNaNBits(u) ? fromBits(u | 0x00400000u) : f;
    }

    float anyFloat(float lo, float hi) {
        // Drawn before the case is chosen, so it uses up input even for the cases that ignore it.
        const std::uint32_t sign = b_.nextBool() ? 0x80000000u : 0u;
        // Cases 0 to 11 have one chance in 16 each; the remaining four in 16 fall to the default,
        // a plain tame value.
        switch (b_.nextIntIn(0, 15)) {
            case 0:  // quiet NaN with a payload
                return fromBits(sign | 0x7fc00000u | (b_.nextU32() & 0x003fffffu));
            case 1:  // signalling NaN
                // The mask leaves the quiet bit clear, and the final 1 keeps the mantissa from
                // being zero, which would make this an infinity.
                return fromBits(sign | 0x7f800000u | ((b_.nextU32() & 0x003fffffu) | 1u));
            case 2:
                return fromBits(sign | 0x7f800000u);  // +-infinity
            case 3:
                return fromBits(sign);  // +-0
            case 4:                     // denormal
                // With a zero exponent, the low bit set keeps the result from being a plain zero.
                return fromBits(sign | ((b_.nextU32() & 0x007fffffu) | 1u));
            case 5:  // huge
                // The exponent field stops at 0xfe because 0xff would mean infinity or NaN. The
                // smallest magnitude here is 2^97, so squaring it overflows to infinity.
                return fromBits(sign | static_cast<std::uint32_t>(b_.nextIntIn(0xe0, 0xfe)) << 23 |
                                (b_.nextU32() & 0x007fffffu));
            case 6: {
                const float v[] = {std::numeric_limits<float>::max(),
                                   std::numeric_limits<float>::min(), 16777216.0f, 16777217.0f};
                return fromBits(sign | bitsOf(v[b_.nextIntIn(0, 3)]));
            }
            case 7: {  // one and its neighbours
                const std::uint32_t one = 0x3f800000u;
                // Adding or taking one from the bits steps to the next float: 0x3f7fffff lies just
                // below one and 0x3f800001 just above.
                const std::uint32_t v[] = {one, one - 1u, one + 1u};
                return fromBits(sign | v[b_.nextIntIn(0, 2)]);
            }
            case 8:
                return b_.nextFloatBits();
            case 9:
                return -b_.nextFloatIn(lo, hi);
            case 10:
                return b_.nextFloatIn(-1.0e6f, 1.0e6f);
            case 11:  // tiny but normal
                // Exponent fields 1 to 0x40 give magnitudes from 2^-126 up to just under 2^-62; a
                // field of 0 would be a denormal.
                return fromBits(sign | static_cast<std::uint32_t>(b_.nextIntIn(1, 0x40)) << 23 |
                                (b_.nextU32() & 0x007fffffu));
            default:
                return b_.nextFloatIn(lo, hi);
        }
    }

    // The usual way to draw a float: hostileNow decides for this one value, so neighbours in the
    // same vector may differ in kind.
    float value(float lo, float hi) {
        return hostileNow() ? hostileFloat(lo, hi) : b_.nextFloatIn(lo, hi);
    }

    // Draws an integer that is mostly outside lo..hi: the two extremes, small and large negatives,
    // values past the top, or any bits at all. The caller's hi must leave room for the 1000000
    // added below; the largest passed in this code, 2^30, does.
    int hostileInt(int lo, int hi) {
        switch (b_.nextIntIn(0, 7)) {
            case 0:
                return std::numeric_limits<int>::min();
            case 1:
                return std::numeric_limits<int>::max();
            case 2:
                return b_.nextIntIn(-3, -1);
            case 3:
                return -b_.nextIntIn(4, 1 << 30);
            case 4:
                return b_.nextIntIn(hi + 1, hi + 1000000);
            case 5:
                return static_cast<int>(b_.nextU32());
            default:
                // Straddles both ends: for 0..8 this gives -2..10, which catches tests that are
                // off by one.
                return b_.nextIntIn(lo - 2, hi + 2);
        }
    }

    int integer(int lo, int hi) { return hostileNow() ? hostileInt(lo, hi) : b_.nextIntIn(lo, hi); }

    // Picks a point in the cube and keeps it only if it falls inside the unit ball, so directions
    // do not crowd towards the cube's corners. The number of attempts is bounded, so it ends
    // whatever the bytes are.
    Vec3f unit() {
        for (int attempt = 0; attempt < 8; ++attempt) {
            // A braced list is evaluated from left to right, so x, y and z take their draws in
            // that order with any compiler. Turning this into a function call would lose that.
            const Vec3f v{b_.nextFloatIn(-1.0f, 1.0f), b_.nextFloatIn(-1.0f, 1.0f),
                          b_.nextFloatIn(-1.0f, 1.0f)};
            const float len2 = (v.x * v.x + v.y * v.y) + v.z * v.z;
            // Very short vectors are refused because scaling them up would magnify rounding; the
            // smallest length let through is about 0.1.
            if (len2 > 0.01f && len2 <= 1.0f) {
                const float k = 1.0f / std::sqrt(len2);
                return Vec3f{v.x * k, v.y * k, v.z * k};
            }
        }
        // Reached when all eight attempts miss; a fixed unit vector keeps the promise of unit
        // length.
        return Vec3f{0.0f, 0.0f, 1.0f};
    }

    Vec3f hostileDirection() {
        // Drawn first for all cases, including those that do not use it, so the case number is
        // read after the unit vector's bytes.
        const Vec3f u = unit();
        switch (b_.nextIntIn(0, 5)) {
            case 0:
                return Vec3f{0.0f, 0.0f, 0.0f};
            case 1: {  // one component not a number
                Vec3f v = u;
                const float nan = fromBits(0x7fc00000u | (b_.nextU32() & 0x003fffffu));
                const int c = b_.nextIntIn(0, 2);
                (c == 0 ? v.x : c == 1 ? v.y : v.z) = nan;
                return v;
            }
            case 2: {  // unnormalised
                const float k = hostileFloat(0.5f, 2.0f);
                return Vec3f{u.x * k, u.y * k, u.z * k};
            }
            case 3:
                return Vec3f{hostileFloat(-1.0f, 1.0f), hostileFloat(-1.0f, 1.0f),
                             hostileFloat(-1.0f, 1.0f)};
            case 4: {  // a few ulps off unit length
                // The bits run from 0x3f7ffffc to 0x3f800004, so the scale is at most four
                // representable steps from 1, and an offset of 0 leaves it exactly 1.
                const float k =
                    fromBits(0x3f800000u + static_cast<std::uint32_t>(b_.nextIntIn(-4, 4)));
                return Vec3f{u.x * k, u.y * k, u.z * k};
            }
            default:
                return u;
        }
    }

    Vec3f direction() { return hostileNow() ? hostileDirection() : unit(); }

    Vec3f point(float extent) {
        return Vec3f{value(-extent, extent), value(-extent, extent), value(-extent, extent)};
    }

    bool flag() { return b_.nextBool(); }

    // Row-major; the last row holds the translation, the last column (0, ..., 0, 1).
    void matrix(float* m, int n) {
        // One choice for the whole matrix: 0 gives all zeros, 1 the identity, and 2 to 7 an affine
        // matrix with a positive diagonal and smaller entries off it.
        const int pick = b_.nextIntIn(0, 7);
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                float v;
                if (c == n - 1) {
                    // Tame affine matrices keep this column exact, so a point's w stays 1 when it
                    // is transformed.
                    v = r == n - 1 ? 1.0f : 0.0f;
                } else if (r == n - 1) {
                    v = b_.nextFloatIn(-2.0f, 2.0f);
                } else if (r == c) {
                    v = b_.nextFloatIn(0.25f, 2.0f);
                } else {
                    v = b_.nextFloatIn(-0.5f, 0.5f);
                }
                if (pick == 0) v = 0.0f;  // the default: every entry zero
                if (pick == 1) v = r == c ? 1.0f : 0.0f;
                // Comes last so that a hostile entry can land in any matrix, the zero and identity
                // ones included. It is decided entry by entry.
                if (hostileNow()) v = hostileFloat(-2.0f, 2.0f);
                // The caller's array must hold n * n floats: 9 for n = 3, 16 for n = 4.
                m[r * n + c] = v;
            }
        }
    }

    // A host's random number. The hostile cases include both end points and step outside the unit
    // range on either side, up to 5 with 1 + 4.
    float random() {
        if (!hostileNow()) return b_.nextUnit();
        switch (b_.nextIntIn(0, 5)) {
            case 0:
                return 1.0f;
            case 1:
                return 0.0f;
            case 2:
                return fromBits(0x3f7fffffu);  // the largest float below 1
            case 3:
                return -b_.nextUnit();
            case 4:
                return 1.0f + b_.nextFloatIn(0.0f, 4.0f);
            default:
                return hostileFloat(0.0f, 1.0f);
        }
    }

private:
    // A reference, so draws advance the caller's source, which must outlive this object. Two Draws
    // over one source continue the same stream.
    ByteSource& b_;
    GenMode mode_;
    int hostility_;
    bool signalling_;
};

// The tame range of a float parameter, from its default and name.
void floatRange(const std::string& name, float d, float& lo, float& hi) {
    // Matches anywhere in the name, and comes before the default is looked at, so such a parameter
    // gets 1..2.5 whatever its default.
    if (name.find("ior") != std::string::npos || name.find("Ior") != std::string::npos) {
        lo = 1.0f;
        hi = 2.5f;
        return;
    }
    // The range reaches to twice the default on its own side: 3 gives 0..6, 0.2 gives 0..1 and -2
    // gives -4..1. A NaN default fails both comparisons and gets 0..1.
    lo = d < 0.0f ? 2.0f * d : 0.0f;
    hi = d > 0.5f ? 2.0f * d : 1.0f;
    // Doubling a default near the largest float overflows to infinity, which is no usable bound,
    // so the range falls back to 0..1.
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        lo = 0.0f;
        hi = 1.0f;
    }
}

void drawFloats(Draw& draw, const ParamSlot& p, float* out, int n) {
    for (int i = 0; i < n; ++i) {
        float d;
        // The defaults are raw bytes, so each component is copied out rather than read through a
        // float pointer. It gets a range of its own: a default of (0, 2, 0) gives 0..1, 0..4 and
        // 0..1.
        std::memcpy(&d, p.defaults + 4 * i, sizeof d);
        float lo, hi;
        floatRange(p.name, d, lo, hi);
        out[i] = draw.value(lo, hi);
    }
}

}  // namespace

// Registers the instance with the manager and turns the recorded rows into a layout that no longer
// refers to it. The instance must still hold its constructor's values, because the defaults are
// read from its fields. Whatever the manager had recorded before is dropped.
ClassLayout layoutOf(const ClassEntry& entry, IShaderBase* fresh, RecordingManager& manager) {
    ClassLayout l;
    l.name = entry.name;
    l.kind = entry.kind;
    manager.calls.clear();
    fresh->registerShader(&manager);
    for (const Registration& r : manager.calls) {
        switch (r.op) {
            case Registration::Op::Capabilities:
                // If a class declares its capabilities more than once, the last mask counts.
                l.mask = r.mask;
                break;
            case Registration::Op::VertexInput:
                l.vertexInputs.push_back(VertexSlot{r.name, r.vertexKind, r.vertexOffset});
                break;
            case Registration::Op::Param: {
                ParamSlot p;
                p.name = r.name;
                p.kind = r.kind;
                p.offset = r.offset;
                p.size = kindSize(r.kind);
                // Taken before valueBytes grows, so each value starts where the previous one's
                // rounded space ended.
                p.valueOffset = l.valueBytes;
                // Rounds the size up to a multiple of 8, which keeps each slot's offset divisible
                // by 8: 1 byte takes 8 and 12 bytes take 16.
                l.valueBytes += (p.size + 7) / 8 * 8;
                const bool sampler = r.kind == ParamKind::Sampler1D ||
                                     r.kind == ParamKind::Sampler2D ||
                                     r.kind == ParamKind::SamplerCube;
                // Samplers are numbered 0, 1, 2 in registration order, whichever kind they are; -1
                // marks a plain value. Other code tests this sign to tell the two apart.
                p.sampler = sampler ? l.samplerCount++ : -1;
                // Both kind and name must match before a sampler is served by the clipping table
                // instead of a hashed texture.
                if (sampler && r.kind == ParamKind::Sampler1D && r.name == "u_globalClippingMap")
                    l.clipSampler = p.sampler;
                std::memcpy(p.defaults, r.address, p.size);
                l.params.push_back(p);
                break;
            }
        }
    }
    // Must follow the loop, since the mask is known only after the capabilities row has been seen.
    l.methods = declaredMethods(l.kind, l.mask);
    return l;
}

// Finds each layout parameter's address in whatever instance this manager last recorded, which may
// differ from the one the layout was made from. Entry k belongs to layout.params[k]; a name that
// is absent or has another kind gives null, and applyParameters skips it.
std::vector<void*> parameterAddresses(const ClassLayout& layout, const RecordingManager& manager) {
    std::vector<void*> out;
    for (const ParamSlot& p : layout.params) {
        const Registration* r = manager.find(p.name);
        out.push_back(r != nullptr && r->kind == p.kind ? r->address : nullptr);
    }
    return out;
}

// Fills the whole request from the bytes. The order of draws is in effect the input format:
// adding, removing or moving one changes what the same bytes decode to from there on. An out
// object may be reused, since leftovers of an earlier request are overwritten.
void decodeRequest(ByteSource& bytes, const ClassLayout& layout, GenMode mode, Request& out,
                   const GenOptions& options) {
    // Out of 16, so the chances are one in sixteen, one in four, one in two, and certain.
    static const int kHostility[] = {1, 4, 8, 16};
    out.mode = mode;
    out.hostility = mode == GenMode::Hostile ? kHostility[bytes.nextIntIn(0, 3)] : 0;
    out.signallingNaNs = options.signallingNaNs;
    // Reads mode, hostility and signallingNaNs from out, so those three must be set before this
    // line.
    Draw draw(bytes, out);
    // An index into layout.methods, not a slot number. With no methods it is 0 and nothing is
    // drawn, so a caller must check for an empty list before using it.
    out.method = layout.methods.empty()
                     ? 0
                     : bytes.nextIntIn(0, static_cast<int>(layout.methods.size()) - 1);

    // The record: inputs drawn, every output and reserved byte poisoned.
    ShadeState& s = out.state;
    std::memset(&s, kPoison, sizeof s);
    s.position = draw.point(10.0f);
    s.normal = draw.direction();
    // Usually the same vector as the shading normal, bit for bit; one time in four it is drawn
    // apart, so the two may even point to opposite sides.
    s.geometricNormal = bytes.oneIn(4) ? draw.direction() : s.normal;
    s.rayDir = draw.direction();
    const float t = draw.value(0.01f, 20.0f);
    // Steps back from the hit point along the ray, so origin, direction and position agree:
    // position (1, 0, 0), direction (1, 0, 0) and t = 2 give origin (-1, 0, 0).
    s.rayOrigin = Vec3f{s.position.x - s.rayDir.x * t, s.position.y - s.rayDir.y * t,
                        s.position.z - s.rayDir.z * t};
    // Breaks that agreement on purpose in hostile mode.
    if (draw.hostileNow()) s.rayOrigin = draw.point(10.0f);
    s.texturePoint = draw.point(2.0f);
    s.imageSize = Vec2i{draw.integer(1, 2048), draw.integer(1, 2048)};
    s.pixelPosition = Vec2f{draw.value(0.0f, 2048.0f), draw.value(0.0f, 2048.0f)};
    // Half the requests have exactly 1 on the incident side; the others draw it like the
    // transmitted side.
    s.iorIncident = bytes.oneIn(2) ? 1.0f : draw.value(1.0f, 2.5f);
    s.iorTransmitted = draw.value(1.0f, 2.5f);
    draw.matrix(s.objectToWorld.m, 4);
    static const int kRayKinds[] = {RAY_KIND_CAMERA, RAY_KIND_TRANSPARENCY, RAY_KIND_INDIRECT};
    s.rayKind = draw.hostileNow() ? draw.hostileInt(0, 64) : kRayKinds[bytes.nextIntIn(0, 2)];
    s.traceDepthLimit = draw.integer(0, 8);
    // Drawn independently of the limit, so a tame request too can have a depth at or beyond it.
    s.traceDepth = draw.integer(0, 8);
    s.entering = draw.flag();
    for (int i = 0; i < 3; ++i) {
        s.reflectLobes[i] = draw.flag();
        s.transmitLobes[i] = draw.flag();
    }
    s.scatterDir = draw.direction();  // an input of transfer
    s.lightPoint = draw.point(10.0f);
    s.lightAxis = draw.direction();
    s.lightToPoint = draw.direction();
    s.lightDistance = draw.value(0.0f, 20.0f);
    s.discarded = false;
    // Replaces the poison here, so vertex bytes that no slot below fills read as zero.
    std::memset(s.vertexInputs, 0, sizeof s.vertexInputs);
    for (const VertexSlot& v : layout.vertexInputs) {
        // Skips a slot that starts before the block or leaves less than 8 bytes, the size of the
        // smallest input. The cast matters: against an unsigned size a negative offset would turn
        // into a huge number.
        if (v.offset < 0 || v.offset > static_cast<int>(sizeof s.vertexInputs) - 8) continue;
        unsigned char* at = s.vertexInputs + v.offset;
        const int room = static_cast<int>(sizeof s.vertexInputs) - v.offset;
        if (v.kind == VERTEX_INPUT_VEC2F) {
            const Vec2f uv{draw.value(-1.0f, 2.0f), draw.value(-1.0f, 2.0f)};
            // Copied as bytes, so the offset need not be aligned for a float. Slots that overlap
            // are written in registration order, the later one on top.
            std::memcpy(at, &uv, sizeof uv);
        } else if (v.kind == VERTEX_INPUT_VEC3F && room >= 12) {
            const Vec3f d = draw.direction();
            std::memcpy(at, &d, sizeof d);
        } else if (v.kind == VERTEX_INPUT_VEC4F && room >= 16) {
            const Vec4f c{draw.value(0.0f, 1.0f), draw.value(0.0f, 1.0f), draw.value(0.0f, 1.0f),
                          draw.value(0.0f, 1.0f)};
            std::memcpy(at, &c, sizeof c);
        }
    }

    // Parameters.
    out.values.assign(layout.valueBytes, 0);
    // One fresh binding for each sampler number, so nothing from an earlier request remains.
    out.samplers.assign(static_cast<std::size_t>(layout.samplerCount), SamplerBinding{});
    for (const ParamSlot& p : layout.params) {
        unsigned char* v = out.values.data() + p.valueOffset;
        if (p.sampler >= 0) {
            SamplerBinding& b = out.samplers[static_cast<std::size_t>(p.sampler)];
            b.bound = bytes.nextBool();
            // Drawn even for an unbound sampler, so the bytes used here do not depend on whether
            // it is bound.
            b.salt = bytes.nextU64();
            // The identifier the shading code never reads.
            const std::int32_t id = draw.hostileNow() ? static_cast<std::int32_t>(bytes.nextU32())
                                    : b.bound         ? p.sampler + 1
                                                      : TEXTURE_ID_NONE;
            // The identifier goes to bytes 8 to 11 of the value, where applyParameters reads it
            // back. The first 8 bytes stay zero; the texture pointer belongs to the host and is
            // supplied there.
            std::memcpy(v + 8, &id, sizeof id);
            continue;
        }
        if (bytes.oneIn(8)) {  // the class's default
            // Copies the bytes unchanged, so even a default outside the tame range is tried as it
            // is.
            std::memcpy(v, p.defaults, p.size);
            continue;
        }
        switch (p.kind) {
            case ParamKind::Bool: {
                const bool b = draw.flag();
                std::memcpy(v, &b, 1);
                break;
            }
            case ParamKind::Int: {
                std::int32_t d;
                std::memcpy(&d, p.defaults, sizeof d);
                // Twice the default, at least 3: a default of 5 gives 10 and 1 gives 3. Above 2^29
                // it is held at 2^30, since doubling could overflow an int.
                const int hi = d > 1 ? (d > (1 << 29) ? (1 << 30) : 2 * d) : 3;
                const std::int32_t i = draw.integer(d < 0 ? -3 : 0, hi);
                std::memcpy(v, &i, sizeof i);
                break;
            }
            case ParamKind::Float:
            case ParamKind::Vec2f:
            case ParamKind::Vec3f:
            case ParamKind::Vec4f: {
                float f[4];
                // The component count follows from the size, 4 bytes each, and must not exceed the
                // four floats of f.
                const int n = static_cast<int>(p.size / 4);
                drawFloats(draw, p, f, n);
                std::memcpy(v, f, p.size);
                break;
            }
            case ParamKind::Mat3f:
            case ParamKind::Mat4f: {
                float m[16];
                // The size of the copy below comes from the kind too: 3 by 3 floats or 4 by 4.
                const int n = p.kind == ParamKind::Mat3f ? 3 : 4;
                draw.matrix(m, n);
                std::memcpy(v, m, p.size);
                break;
            }
            default:
                break;
        }
    }

    // Light records.
    out.lightCount = mode == GenMode::Tame && !bytes.oneIn(8) ? bytes.nextIntIn(0, 4)
                                                              : bytes.nextIntIn(0, kMaxLights);
    // Runs over the full array, not just lightCount, so records left by an earlier request are
    // cleared.
    for (int i = 0; i < kMaxLights; ++i) {
        LightSample& l = out.lights[i];
        // Also sets next to null; a request holds no links between lights, and RequestHost::begin
        // makes them in its own copy.
        std::memset(&l, 0, sizeof l);
        // Lights past the count draw nothing, so fewer lights also use fewer bytes.
        if (i >= out.lightCount) continue;
        l.direction = draw.direction();
        l.weight = draw.value(0.0f, 2.0f);
        l.radiance = Vec3f{draw.value(0.0f, 2.0f), draw.value(0.0f, 2.0f), draw.value(0.0f, 2.0f)};
        l.kind = draw.hostileNow() ? draw.hostileInt(0, 1)
                 : bytes.oneIn(4)  ? LIGHT_KIND_DIFFUSE_ONLY
                                   : 0;
    }

    // The clipping-plane table.
    ClipTable& c = out.clip;
    if (draw.hostileNow()) {
        // Counts from 2^24 on, and an infinite one (whose every plane reads back the count row
        // at u = 0), can make the test a loop of 2^24 lookups: rare, so a run stays fast.
        const float kLong[] = {
            std::numeric_limits<float>::infinity(), 16777216.0f, 16777218.0f, 33554432.0f, 1.0e30f,
            std::numeric_limits<float>::max()};
        // Every entry is evaluated before one is picked, so the draws inside are consumed on each
        // pass, in the order written.
        const float kShort[] = {0.0f,
                                fromBits(0x7fc00000u | (bytes.nextU32() & 0x003fffffu)),
                                fromBits(0xffc00000u | (bytes.nextU32() & 0x003fffffu)),
                                -std::numeric_limits<float>::infinity(),
                                -1.0f,
                                0.5f,
                                2.5f,
                                fromBits(1u),
                                static_cast<float>(bytes.nextIntIn(1, 16)),
                                bytes.nextFloatIn(-4.0f, 64.0f)};
        // One time in 256 the long table is used; otherwise one of the ten short entries is.
        c.count = bytes.oneIn(256) ? kLong[bytes.nextIntIn(0, 5)] : kShort[bytes.nextIntIn(0, 9)];
    } else {
        c.count = static_cast<float>(bytes.nextIntIn(0, 6));
    }
    // Planes that keep every point only for short tables: a long one is a loop of its length.
    c.keepAll = bytes.nextBool() && c.count <= 64.0f;
    // Lookups use only the low 32 bits of this salt. On the line above, a NaN count compares false
    // and so cannot keep all points.
    c.salt = bytes.nextU64();

    out.answerSalt = bytes.nextU64();
}

// ---------------------------------------------------------------------------------------------

const char* hostOpName(HostOp op) {
    switch (op) {
        case HostOp::GetLightSamples:
            return "getLightSamples";
        case HostOp::GetAmbientLight:
            return "getAmbientLight";
        case HostOp::TraceShadow:
            return "traceShadow";
        case HostOp::TraceReflection:
            return "traceReflection";
        case HostOp::TraceTransmission:
            return "traceTransmission";
        case HostOp::TraceGlossyReflection:
            return "traceGlossyReflection";
        case HostOp::TraceAnisotropicReflection:
            return "traceAnisotropicReflection";
        case HostOp::TraceGlossyRefraction:
            return "traceGlossyRefraction";
        case HostOp::GetOcclusion:
            return "getOcclusion";
        case HostOp::GetIndirectDiffuse:
            return "getIndirectDiffuse";
        case HostOp::GetRandom1:
            return "getRandom1";
        case HostOp::GetRandom2:
            return "getRandom2";
        case HostOp::GetNoise1:
            return "getNoise1";
        case HostOp::GetNoise2:
            return "getNoise2";
        case HostOp::GetNoise3:
            return "getNoise3";
        case HostOp::GetNoise4:
            return "getNoise4";
        case HostOp::GetLatticeValue:
            return "getLatticeValue";
        case HostOp::GetCellNoise:
            return "getCellNoise";
        case HostOp::Lookup1D:
            return "ITexture1D::lookup";
        case HostOp::Lookup2D:
            return "ITexture2D::lookup";
        case HostOp::LookupCube:
            return "ITextureCube::lookup";
        case HostOp::LookupClipTable:
            return "clipping table lookup";
    }
    // Reached only for a value that is none of the enumerators.
    return "?";
}

// Allocates room for kStored events at once, so push has no need to allocate while a shader runs.
EventLog::EventLog(const Looseness& looseness) : looseness_(looseness), events_(kStored) {}

// Adds an event to two running hashes, one exact and one with the differences allowed by
// looseness_ removed, and stores it if there is room. Both hashes depend on the order of events.
void EventLog::push(const HostEvent& e) {
    // Packs the three fields side by side: 6 arguments and source 2 give a low word of 0x00060002,
    // below the operation in the high word.
    const std::uint64_t head = static_cast<std::uint64_t>(e.op) << 32 |
                               static_cast<std::uint64_t>(e.argCount) << 16 | e.source;
    std::uint64_t h = hashCombine(hash_, head);
    std::uint64_t l = hashCombine(looseHash_, head);
    for (int i = 0; i < e.argCount; ++i) {
        const std::uint32_t u = e.args[i];
        h = hashCombine(h, u);
        std::uint32_t c = u;
        // Integer arguments are hashed as they are; bits that happen to look like a NaN or a zero
        // must not be merged with others.
        if (isFloatArgument(e, i)) {
            // All NaNs become one pattern, and below both zeros become 0, so values that count as
            // equal feed equal bits into the loose hash.
            if (looseness_.nanEqual && isNaNBits(u)) c = 0x7fc00000u;
            if (looseness_.zeroSignEqual && (u & 0x7fffffffu) == 0) c = 0;
        }
        l = hashCombine(l, c);
    }
    hash_ = h;
    looseHash_ = l;
    // Events beyond kStored are still counted and hashed, so a difference among them can be
    // noticed though the event itself cannot be shown.
    if (count_ < kStored) events_[count_] = e;
    ++count_;
}

// Logs n float arguments as bit patterns, so NaN payloads and the sign of a zero are kept. n may
// be at most 15, the size of args.
void EventLog::add(HostOp op, std::uint16_t source, const float* args, int n) {
    HostEvent e;
    e.op = op;
    e.argCount = static_cast<std::uint8_t>(n);
    e.source = source;
    for (int i = 0; i < n; ++i) e.args[i] = bitsOf(args[i]);
    // The unused tail is set to zero because operator== compares whole events as bytes.
    for (int i = n; i < 15; ++i) e.args[i] = 0;
    push(e);
}

// Like add, but with an integer in front, stored as its own bits and not converted to float. It
// takes one place, so n may be at most 14.
void EventLog::addInt(HostOp op, std::int32_t first, const float* args, int n) {
    HostEvent e;
    e.op = op;
    e.argCount = static_cast<std::uint8_t>(n + 1);
    e.source = 0;
    e.args[0] = static_cast<std::uint32_t>(first);
    for (int i = 0; i < n; ++i) e.args[i + 1] = bitsOf(args[i]);
    for (int i = n + 1; i < 15; ++i) e.args[i] = 0;
    push(e);
}

bool EventLog::operator==(const EventLog& other) const {
    // Count and hash settle most differences cheaply, and they are the sole check on events that
    // were not stored.
    if (count_ != other.count_ || hash_ != other.hash_) return false;
    // Bytes are compared, not floats: a NaN equals itself here, and +0 differs from -0.
    return std::memcmp(events_.data(), other.events_.data(), stored() * sizeof(HostEvent)) == 0;
}

bool eventsEqual(const HostEvent& a, const HostEvent& b, const Looseness& l) {
    if (a.op != b.op || a.argCount != b.argCount || a.source != b.source) return false;
    for (int i = 0; i < a.argCount; ++i) {
        // Equal bits are accepted before any float rule, which is also the only way integer
        // arguments can match.
        if (a.args[i] == b.args[i]) continue;
        if (!(isFloatArgument(a, i) && floatBitsEqual(a.args[i], b.args[i], l))) return false;
    }
    return true;
}

bool EventLog::equalLoosely(const EventLog& other) const {
    // The loose hashes were built with each log's own looseness, so two logs are comparable only
    // if they were made with the same one.
    if (count_ != other.count_ || looseHash_ != other.looseHash_) return false;
    for (std::size_t i = 0; i < stored(); ++i)
        if (!eventsEqual(events_[i], other.events_[i], looseness_)) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------

RequestHost::RequestHost(const ClassLayout& layout)
    : layout_(layout),
      tex1_(static_cast<std::size_t>(layout.samplerCount)),
      tex2_(static_cast<std::size_t>(layout.samplerCount)),
      texCube_(static_cast<std::size_t>(layout.samplerCount)) {
    // Wires up three texture objects for each sampler number, one of each dimension, although a
    // sampler uses one at most; this lets p.sampler index all three arrays. They keep a pointer to
    // this host, so it must stay at its address.
    for (std::size_t k = 0; k < layout.params.size(); ++k) {
        const ParamSlot& p = layout.params[k];
        if (p.sampler < 0) continue;
        const auto i = static_cast<std::size_t>(p.sampler);
        // The parameter's position in the layout, which becomes the source of a logged lookup and
        // tells which parameter was read.
        const auto param = static_cast<std::uint16_t>(k);
        tex1_[i].host = tex2_[i].host = texCube_[i].host = this;
        tex1_[i].param = tex2_[i].param = texCube_[i].param = param;
        tex1_[i].sampler = tex2_[i].sampler = texCube_[i].sampler = p.sampler;
        if (p.sampler == layout.clipSampler) {
            clip_.host = this;
            clip_.param = param;
        }
    }
}

// Writes the request's values into one shader instance. The addresses must come from
// parameterAddresses with the same layout, and the request must have been decoded with it, since
// both are indexed by its slots.
void RequestHost::applyParameters(const Request& request,
                                  const std::vector<void*>& addresses) const {
    for (std::size_t k = 0; k < layout_.params.size(); ++k) {
        const ParamSlot& p = layout_.params[k];
        void* at = addresses[k];
        // The instance has no such parameter, or has it with another kind; its field is left
        // alone.
        if (at == nullptr) continue;
        const unsigned char* v = request.values.data() + p.valueOffset;
        if (p.sampler < 0) {
            std::memcpy(at, v, p.size);
            continue;
        }
        const auto i = static_cast<std::size_t>(p.sampler);
        const bool bound = request.samplers[i].bound;
        std::int32_t id;
        std::memcpy(&id, v + 8, sizeof id);
        // Const textures: the host's objects, only the sampler value lives in the instance.
        auto* self = const_cast<RequestHost*>(this);
        switch (p.kind) {
            case ParamKind::Sampler1D: {
                ITexture1D* t = nullptr;
                // An unbound sampler keeps the null pointer but still gets its identifier, so the
                // two can disagree on purpose.
                if (bound)
                    t = p.sampler == layout_.clipSampler ? static_cast<ITexture1D*>(&self->clip_)
                                                         : &self->tex1_[i];
                *static_cast<TextureSampler1D*>(at) = TextureSampler1D{t, id, 0};
                break;
            }
            case ParamKind::Sampler2D:
                *static_cast<TextureSampler2D*>(at) =
                    TextureSampler2D{bound ? &self->tex2_[i] : nullptr, id, 0};
                break;
            case ParamKind::SamplerCube:
                *static_cast<TextureSamplerCube*>(at) =
                    TextureSamplerCube{bound ? &self->texCube_[i] : nullptr, id, 0};
                break;
            default:
                break;
        }
    }
}

// Must be called before each shading call: it resets the log and the random counter, so the same
// request gives the same answers again. The request and the log are kept by pointer and must
// outlive the call.
void RequestHost::begin(const Request& request, EventLog& log) {
    request_ = &request;
    log_ = &log;
    log.clear();
    randomDraws_ = 0;
    for (int i = 0; i < kMaxLights; ++i) {
        lights_[i] = request.lights[i];
        // Links point into this host's own array, not the request's. With three lights, 0 leads to
        // 1, 1 to 2, and 2 to null.
        lights_[i].next = i + 1 < request.lightCount ? &lights_[i + 1] : nullptr;
    }
}

// Makes a random stream out of the question itself: salt, operation, source and arguments. It
// depends on no earlier call, so asking again gives the same answer.
PrngSource RequestHost::answer(HostOp op, std::uint32_t source, const float* args, int n) const {
    std::uint64_t h =
        hashCombine(request_->answerSalt, static_cast<std::uint64_t>(op) << 32 | source);
    // Every NaN is one question, and so are both zeros: a difference in a NaN's sign or payload
    // or in a zero's sign shows in the logged argument itself, and with the comparison made
    // loose there, the answers stay the same.
    for (int i = 0; i < n; ++i) {
        const std::uint32_t u = bitsOf(args[i]);
        h = hashCombine(h, isNaNBits(u) ? 0x7fc00000u : (u & 0x7fffffffu) == 0 ? 0u : u);
    }
    return PrngSource(h);
}

namespace {

// The hashed answers, drawn in the request's mode from the question's own stream.
Vec3f colour3(PrngSource src, const Request& r, float hi = 1.0f) {
    // Works on this function's own copy of the source, taken by value, so the caller's stream does
    // not move.
    Draw d(src, r);
    // One statement for each draw fixes which component gets which number.
    const float x = d.value(0.0f, hi);
    const float y = d.value(0.0f, hi);
    return Vec3f{x, y, d.value(0.0f, hi)};
}

Vec4f colour4(PrngSource src, const Request& r) {
    Draw d(src, r);
    const float x = d.value(0.0f, 1.0f);
    const float y = d.value(0.0f, 1.0f);
    const float z = d.value(0.0f, 1.0f);
    return Vec4f{x, y, z, d.value(0.0f, 1.0f)};
}

float scalar(PrngSource src, const Request& r, float lo, float hi) {
    Draw d(src, r);
    return d.value(lo, hi);
}

// The arguments of one question, flattened in order (a vector as its components).
struct Args {
    // Exactly enough for the longest question, traceAnisotropicReflection: four vectors and three
    // floats make 15. put does not check for room.
    float v[15];
    int n = 0;
};

void put(Args& a, float x) { a.v[a.n++] = x; }
void put(Args& a, const Vec2f& p) {
    put(a, p.x);
    put(a, p.y);
}
void put(Args& a, const Vec3f& p) {
    put(a, p.x);
    put(a, p.y);
    put(a, p.z);
}
void put(Args& a, const Vec4f& p) {
    put(a, p.x);
    put(a, p.y);
    put(a, p.z);
    put(a, p.w);
}

template <class... T>
Args argsOf(const T&... xs) {
    // The fold over the comma runs from left to right, so arguments land in the order they are
    // passed: a Vec3f and a float fill v[0] to v[3].
    Args a;
    (put(a, xs), ...);
    return a;
}

// A service call: logged, then answered from its own stream.
PrngSource ask(RequestHost& host, HostOp op, const Args& a) {
    // The source is 0 because a service belongs to no parameter.
    host.log().add(op, 0, a.v, a.n);
    return host.answer(op, 0, a.v, a.n);
}

// A texture lookup: logged under its parameter, then answered from its sampler's stream.
PrngSource lookUp(RequestHost& host, HostOp op, std::uint16_t param, int sampler, const Args& a) {
    host.log().add(op, param, a.v, a.n);
    // The log names the parameter, but the answer depends on the sampler's salt: two samplers with
    // different salts in their low 32 bits start from different streams at the same point.
    const std::uint64_t salt = host.request().samplers[static_cast<std::size_t>(sampler)].salt;
    return host.answer(op, static_cast<std::uint32_t>(salt), a.v, a.n);
}

}  // namespace

const LightSample* RequestHost::getLightSamples(int flags, const Vec3f& P, const Vec3f& N) {
    // Position and normal are logged but do not affect the answer, which is the list prepared by
    // begin.
    const Args a = argsOf(P, N);
    log_->addInt(HostOp::GetLightSamples, flags, a.v, a.n);
    return request_->lightCount > 0 ? &lights_[0] : nullptr;
}

Vec3f RequestHost::getAmbientLight(const Vec3f& P, const Vec3f& N) {
    return colour3(ask(*this, HostOp::GetAmbientLight, argsOf(P, N)), *request_);
}

Vec3f RequestHost::traceShadow(const Vec3f& P, const Vec3f& lightPoint) {
    return colour3(ask(*this, HostOp::TraceShadow, argsOf(P, lightPoint)), *request_);
}

Vec4f RequestHost::traceReflection(const Vec3f& P, const Vec3f& dir, float importance) {
    return colour4(ask(*this, HostOp::TraceReflection, argsOf(P, dir, importance)), *request_);
}

Vec4f RequestHost::traceTransmission(const Vec3f& P, const Vec3f& dir, float importance) {
    return colour4(ask(*this, HostOp::TraceTransmission, argsOf(P, dir, importance)), *request_);
}

Vec4f RequestHost::traceGlossyReflection(const Vec3f& P, const Vec3f& dir, float roughness,
                                         float importance) {
    return colour4(ask(*this, HostOp::TraceGlossyReflection, argsOf(P, dir, roughness, importance)),
                   *request_);
}

Vec4f RequestHost::traceAnisotropicReflection(const Vec3f& P, const Vec3f& dir, const Vec3f& U,
                                              const Vec3f& V, float roughnessU, float roughnessV,
                                              float importance) {
    return colour4(ask(*this, HostOp::TraceAnisotropicReflection,
                       argsOf(P, dir, U, V, roughnessU, roughnessV, importance)),
                   *request_);
}

Vec4f RequestHost::traceGlossyRefraction(const Vec3f& P, const Vec3f& dir, float roughness,
                                         float importance) {
    return colour4(ask(*this, HostOp::TraceGlossyRefraction, argsOf(P, dir, roughness, importance)),
                   *request_);
}

Vec3f RequestHost::getOcclusion(const Vec3f& P, const Vec3f& N, float importance) {
    return colour3(ask(*this, HostOp::GetOcclusion, argsOf(P, N, importance)), *request_);
}

Vec3f RequestHost::getIndirectDiffuse(const Vec3f& P, const Vec3f& N, float importance) {
    return colour3(ask(*this, HostOp::GetIndirectDiffuse, argsOf(P, N, importance)), *request_);
}

// The n-th random number of a call is a function of the request and n.
float RequestHost::getRandom1() {
    log_->add(HostOp::GetRandom1, 0, nullptr, 0);
    // With no arguments to hash, the counter is what makes successive numbers differ; begin sets
    // it back to 0.
    PrngSource src = answer(HostOp::GetRandom1, randomDraws_++, nullptr, 0);
    return Draw(src, *request_).random();
}

Vec2f RequestHost::getRandom2() {
    log_->add(HostOp::GetRandom2, 0, nullptr, 0);
    // Uses the GetRandom1 stream and takes two counts, so a pair has the same values as two single
    // draws at that point. Only the logged operation tells them apart.
    PrngSource a = answer(HostOp::GetRandom1, randomDraws_++, nullptr, 0);
    PrngSource b = answer(HostOp::GetRandom1, randomDraws_++, nullptr, 0);
    const float x = Draw(a, *request_).random();
    return Vec2f{x, Draw(b, *request_).random()};
}

float RequestHost::getNoise1(float x) {
    // The noises and the lattice value are signed, drawn from -1..1 when tame, unlike the colours,
    // which start at 0.
    return scalar(ask(*this, HostOp::GetNoise1, argsOf(x)), *request_, -1.0f, 1.0f);
}

float RequestHost::getNoise2(const Vec2f& p) {
    return scalar(ask(*this, HostOp::GetNoise2, argsOf(p)), *request_, -1.0f, 1.0f);
}

float RequestHost::getNoise3(const Vec3f& p) {
    return scalar(ask(*this, HostOp::GetNoise3, argsOf(p)), *request_, -1.0f, 1.0f);
}

float RequestHost::getNoise4(const Vec4f& p) {
    return scalar(ask(*this, HostOp::GetNoise4, argsOf(p)), *request_, -1.0f, 1.0f);
}

float RequestHost::getLatticeValue(const Vec3f& latticePoint) {
    return scalar(ask(*this, HostOp::GetLatticeValue, argsOf(latticePoint)), *request_, -1.0f,
                  1.0f);
}

Vec3f RequestHost::getCellNoise(const Vec3f& cellCentre) {
    // The upper bound is the largest float below 1, so a tame cell value cannot be 1 itself.
    return colour3(ask(*this, HostOp::GetCellNoise, argsOf(cellCentre)), *request_, 0.99999994f);
}

void HashedTexture1D::lookup(Vec4f& out, float u) {
    out = colour4(lookUp(*host, HostOp::Lookup1D, param, sampler, argsOf(u)), host->request());
}

void HashedTexture2D::lookup(Vec4f& out, const Vec2f& uv) {
    out = colour4(lookUp(*host, HostOp::Lookup2D, param, sampler, argsOf(uv)), host->request());
}

void HashedTextureCube::lookup(Vec4f& out, const Vec3f& d) {
    out = colour4(lookUp(*host, HostOp::LookupCube, param, sampler, argsOf(d)), host->request());
}

// The count at u = 0; elsewhere a plane that keeps every point, or one hashed from u.
void ClipTableTexture::lookup(Vec4f& out, float u) {
    // Logged before any branch, so reading the count and reading a plane both appear.
    host->log().add(HostOp::LookupClipTable, param, &u, 1);
    const ClipTable& c = host->request().clip;
    // True for -0 as well, while a NaN coordinate goes on to the planes.
    if (u == 0.0f) {
        out = Vec4f{c.count, 0.0f, 0.0f, 1.0f};
        return;
    }
    if (c.keepAll) {
        // A zero normal makes the plane's value 1 at any finite point, so the sign is the same
        // everywhere.
        out = Vec4f{0.0f, 0.0f, 0.0f, 1.0f};
        return;
    }
    PrngSource src =
        host->answer(HostOp::LookupClipTable, static_cast<std::uint32_t>(c.salt), &u, 1);
    Draw d(src, host->request());
    // The direction is drawn first and the offset after it from the same stream, so one coordinate
    // gives one fixed plane throughout the request.
    const Vec3f n = d.direction();
    out = Vec4f{n.x, n.y, n.z, d.value(-2.0f, 2.0f)};
}

}  // namespace testhost
}  // namespace oxa
