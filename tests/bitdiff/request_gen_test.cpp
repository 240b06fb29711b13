// The request generator: decoded from bytes alone, the same through a seeded stream and a fuzzer's
// buffer, tame requests sound, hostile ones reaching every kind of value they promise, and host
// answers a pure function of the request and the question.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "support/library.h"
#include "testhost/ByteSource.h"
#include "testhost/RequestGen.h"

namespace oxa {
namespace {

using testhost::ClassLayout;
using testhost::GenMode;
using testhost::ParamKind;
using testhost::PrngSource;
using testhost::Request;

// Checks how byte streams become shader requests and how a host answers from them. A class is
// loaded together with its layout, decodeRequest fills a Request from a byte source according to
// that layout, and RequestHost, after begin, answers a shader's questions from the request. The
// tests decode many requests by seed and index, compare them bit for bit, and look at their values
// in tame and hostile mode. begin has to run before the questions for a request, as it ties the
// host to that request and to the log.
struct Loaded {
    testhost::ShaderPtr shader;
    testhost::RecordingManager manager;
    ClassLayout layout;
};

Loaded load(const std::string& name) {
    Loaded l;
    l.shader = test::library().create(name);
    // A name that is not among the listed classes leaves the layout as it was default-built.
    for (const testhost::ClassEntry& e : testhost::listedClasses())
        if (e.name == name) l.layout = testhost::layoutOf(e, l.shader.get(), l.manager);
    return l;
}

bool sameRequest(const Request& a, const Request& b) {
    if (a.method != b.method || a.lightCount != b.lightCount || a.answerSalt != b.answerSalt ||
        a.values != b.values || a.samplers.size() != b.samplers.size() ||
        std::memcmp(&a.clip.count, &b.clip.count, 4) != 0 || a.clip.keepAll != b.clip.keepAll ||
        a.clip.salt != b.clip.salt)
        return false;
    for (std::size_t i = 0; i < a.samplers.size(); ++i)
        if (a.samplers[i].bound != b.samplers[i].bound || a.samplers[i].salt != b.samplers[i].salt)
            return false;
    // Bitwise for the same reason. The whole light array takes part, including entries past
    // lightCount, so the decoder must leave those the same every time too.
    return std::memcmp(&a.state, &b.state, sizeof a.state) == 0 &&
           std::memcmp(a.lights, b.lights, sizeof a.lights) == 0;
}

// Passes a stream through and keeps every byte it gave.
class Recording final : public testhost::ByteSource {
public:
    // Keeps only a reference, so the wrapped source has to outlive this object.
    explicit Recording(testhost::ByteSource& from) : from_(from) {}
    void nextBytes(void* out, std::size_t n) override {
        // The source has to fill the buffer first; only then are there bytes to copy.
        from_.nextBytes(out, n);
        const auto* p = static_cast<const unsigned char*>(out);
        bytes.insert(bytes.end(), p, p + n);
    }
    std::vector<std::uint8_t> bytes;

private:
    testhost::ByteSource& from_;
};

TEST(RequestGen, ARequestIsItsBytes) {
    const Loaded w = load("vexa_quor_Mtl_Ward_33632204");
    for (GenMode mode : {GenMode::Tame, GenMode::Hostile}) {
        for (std::uint64_t index = 0; index < 50; ++index) {
            PrngSource stream(7, index);
            Recording recorded(stream);
            Request a, b, c;
            testhost::decodeRequest(recorded, w.layout, mode, a);
            // The same seed and index start the same stream again from its first byte.
            PrngSource again(7, index);
            testhost::decodeRequest(again, w.layout, mode, b);
            EXPECT_TRUE(sameRequest(a, b)) << index;
            // A fuzzer's buffer holding the same bytes decodes to the same request.
            testhost::BufferSource buffer(recorded.bytes.data(), recorded.bytes.size());
            testhost::decodeRequest(buffer, w.layout, mode, c);
            EXPECT_TRUE(sameRequest(a, c)) << index;
            // The decoder takes exactly as many bytes from the buffer as it took from the stream;
            // a leftover would mean the two paths read differently.
            EXPECT_EQ(buffer.remaining(), 0u);
            // The neighbouring index must give another request, otherwise a run over many indices
            // would repeat itself.
            PrngSource next(7, index + 1);
            testhost::decodeRequest(next, w.layout, mode, c);
            EXPECT_FALSE(sameRequest(a, c)) << index;
        }
    }
    // A short buffer reads zeros past its end and still decodes.
    const std::uint8_t few[3] = {1, 2, 3};
    testhost::BufferSource shortBuffer(few, sizeof few);
    Request r;
    testhost::decodeRequest(shortBuffer, w.layout, GenMode::Hostile, r);
    EXPECT_EQ(r.values.size(), w.layout.valueBytes);
}

bool finiteFloats(const unsigned char* p, std::size_t n) {
    for (std::size_t i = 0; i + 4 <= n; i += 4) {
        float f;
        // Copied out because a byte buffer need not be aligned for floats. Up to three trailing
        // bytes that do not fill a float are ignored.
        std::memcpy(&f, p + i, 4);
        if (!std::isfinite(f)) return false;
    }
    return true;
}

bool unit(const Vec3f& v) {
    const double x = static_cast<double>(v.x), y = static_cast<double>(v.y),
                 z = static_cast<double>(v.z);
    // Computed in double, so the check adds almost no rounding of its own. A NaN component makes
    // the comparison false, so such a vector is not a unit vector.
    return std::fabs(std::sqrt(x * x + y * y + z * z) - 1.0) < 1e-6;
}

// Request `index` of the stream `seed` for `layout`, decoded in `mode`.
Request requestAt(const ClassLayout& layout, std::uint64_t seed, std::uint64_t index,
                  GenMode mode) {
    // A new stream for each index, so a request can be produced without decoding those before it.
    PrngSource bytes(seed, index);
    Request r;
    testhost::decodeRequest(bytes, layout, mode, r);
    return r;
}

// A parameter whose value is floats: not a sampler, a bool or an int.
bool holdsFloats(const testhost::ParamSlot& p) {
    return p.sampler < 0 && p.kind != ParamKind::Bool && p.kind != ParamKind::Int;
}

TEST(RequestGen, TameRequestsAreSound) {
    for (const char* name : {"vexa_quor_Mtl_Ward", "BasicMaterial", "vexa_quor_Lgt_Spot"}) {
        const Loaded l = load(name);
        testhost::EventLog log;
        testhost::RequestHost host(l.layout);
        for (std::uint64_t index = 0; index < 300; ++index) {
            const Request r = requestAt(l.layout, 3, index, GenMode::Tame);
            for (const testhost::ParamSlot& p : l.layout.params) {
                if (!holdsFloats(p)) continue;
                EXPECT_TRUE(finiteFloats(r.values.data() + p.valueOffset, p.size))
                    << name << " " << p.name;
            }
            const ShadeState& s = r.state;
            // Reads the first 72 bytes of the state as 18 floats. This depends on the field order
            // of ShadeState, so moving or adding fields there changes what is covered.
            EXPECT_TRUE(finiteFloats(reinterpret_cast<const unsigned char*>(&s), 72));
            EXPECT_TRUE(unit(s.normal) && unit(s.rayDir) && unit(s.scatterDir) &&
                        unit(s.lightAxis));
            EXPECT_GE(s.iorIncident, 1.0f);
            EXPECT_LE(r.lightCount, testhost::kMaxLights);
            for (int i = 0; i < r.lightCount; ++i) EXPECT_TRUE(unit(r.lights[i].direction));
            host.begin(r, log);
            for (int k = 0; k < 8; ++k) {
                const float u = host.getRandom1();
                // The range is half open: 0 is allowed and 1 is not.
                EXPECT_TRUE(u >= 0.0f && u < 1.0f) << u;
            }
            const Vec4f t = host.traceReflection(s.position, s.rayDir, 1.0f);
            EXPECT_TRUE(std::isfinite(t.x) && std::isfinite(t.w));
            const float n = host.getNoise3(s.position);
            EXPECT_TRUE(n >= -1.0f && n <= 1.0f);
        }
    }
}

TEST(RequestGen, HostileRequestsReachEveryKindOfValue) {
    const Loaded w = load("vexa_quor_Mtl_Ward");
    // Each flag is raised once any of the requests shows its kind of value and is never lowered.
    // The seed is fixed, so the outcome does not vary from run to run.
    bool quietNaNPayload = false, signallingNaN = false, plusInf = false, minusInf = false;
    bool denormal = false, minusZero = false, huge = false, negativeInt = false;
    bool sixteenLights = false, zeroDirection = false, longTable = false, nanTable = false;
    bool randomOne = false, randomOutside = false, iorNotPositive = false, everyMethod = false;
    std::vector<bool> methods(w.layout.methods.size(), false);
    testhost::EventLog log;
    testhost::RequestHost host(w.layout);
    for (std::uint64_t index = 0; index < 4000; ++index) {
        const Request r = requestAt(w.layout, 11, index, GenMode::Hostile);
        methods[static_cast<std::size_t>(r.method)] = true;
        for (const testhost::ParamSlot& p : w.layout.params) {
            if (p.kind == ParamKind::Int) {
                std::int32_t i;
                std::memcpy(&i, r.values.data() + p.valueOffset, 4);
                negativeInt = negativeInt || i < 0;
            }
            if (!holdsFloats(p)) continue;
            for (std::size_t k = 0; k < p.size; k += 4) {
                std::uint32_t u;
                std::memcpy(&u, r.values.data() + p.valueOffset + k, 4);
                // Without the sign bit, one comparison covers both signs. From 0x7f800000 up, the
                // exponent is all ones: that value is infinity and anything above it is NaN.
                const std::uint32_t mag = u & 0x7fffffffu;
                // 0x7fc00000 is the quiet NaN with an empty payload, so only larger patterns carry
                // one, such as 0x7fc00001. Below it, 0x7f800001 for example has the quiet bit
                // clear and is signalling.
                quietNaNPayload = quietNaNPayload || (mag > 0x7fc00000u);
                signallingNaN = signallingNaN || (mag > 0x7f800000u && mag < 0x7fc00000u);
                plusInf = plusInf || u == 0x7f800000u;
                minusInf = minusInf || u == 0xff800000u;
                // Nonzero but below 0x00800000, the smallest normal float.
                denormal = denormal || (mag != 0 && mag < 0x00800000u);
                // Tested by bits because -0.0f == 0.0f is true.
                minusZero = minusZero || u == 0x80000000u;
                // 0x70000000 is 2 to the power 97, about 1.6e29, so these are finite values whose
                // squares overflow.
                huge = huge || (mag >= 0x70000000u && mag < 0x7f800000u);
            }
        }
        const Vec3f& n = r.state.normal;
        zeroDirection = zeroDirection || (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f);
        iorNotPositive = iorNotPositive || r.state.iorTransmitted <= 0.0f;
        sixteenLights = sixteenLights || r.lightCount == testhost::kMaxLights;
        // 16777216 is 2 to the power 24, where floats stop holding every whole number: adding 1 to
        // it gives the same value back.
        longTable = longTable || r.clip.count >= 16777216.0f;
        nanTable = nanTable || std::isnan(r.clip.count);
        host.begin(r, log);
        const float u = host.getRandom1();
        randomOne = randomOne || u == 1.0f;
        // Written as a negation so that NaN counts as outside. An answer of exactly 1 raises this
        // flag as well as randomOne.
        randomOutside = randomOutside || !(u >= 0.0f && u < 1.0f);
    }
    everyMethod = std::all_of(methods.begin(), methods.end(), [](bool b) { return b; });
    EXPECT_TRUE(quietNaNPayload && signallingNaN && plusInf && minusInf);
    EXPECT_TRUE(denormal && minusZero && huge && negativeInt);
    EXPECT_TRUE(sixteenLights && zeroDirection && iorNotPositive);
    EXPECT_TRUE(longTable && nanTable);
    EXPECT_TRUE(randomOne && randomOutside);
    EXPECT_TRUE(everyMethod);
}

TEST(RequestGen, AnswersArePureFunctionsOfRequestAndQuestion) {
    const Loaded w = load("vexa_quor_Mtl_Ward");
    PrngSource bytes(5, 0);
    Request r;
    testhost::decodeRequest(bytes, w.layout, GenMode::Hostile, r);
    testhost::RequestHost host(w.layout);
    testhost::EventLog log;
    auto ask = [&](const Vec3f& p) {
        // Starting again for every question puts the random sequence back to its beginning;
        // otherwise b and c would depend on the calls made earlier.
        host.begin(r, log);
        const Vec4f a = host.traceGlossyReflection(p, Vec3f{0.0f, 0.0f, 1.0f}, 0.3f, 1.0f);
        const float b = host.getRandom1();
        const float c = host.getRandom1();
        // The answers are kept as bits, four words for the vector and one for each random number,
        // because a NaN answer would not compare equal to itself as a float.
        std::vector<std::uint32_t> out(6);
        std::memcpy(out.data(), &a, 16);
        std::memcpy(out.data() + 4, &b, 4);
        std::memcpy(out.data() + 5, &c, 4);
        return out;
    };
    const auto first = ask(Vec3f{1.0f, 2.0f, 3.0f});
    EXPECT_EQ(ask(Vec3f{1.0f, 2.0f, 3.0f}), first);
    // 3.0000002f is the next float after 3, so a change in the last bit of one argument already
    // makes another question.
    EXPECT_NE(ask(Vec3f{1.0f, 2.0f, 3.0000002f}), first);
    EXPECT_NE(first[4], first[5]);  // the n-th random number depends on n
    // NaNs of any sign and payload are one question; so are both zeros.
    float nanA, nanB;
    // a is a positive quiet NaN with payload 1; b is negative with the quiet bit clear, so it is
    // signalling. They differ in sign, kind and payload.
    const std::uint32_t a = 0x7fc00001u, b = 0xffa00000u;
    std::memcpy(&nanA, &a, 4);
    std::memcpy(&nanB, &b, 4);
    EXPECT_EQ(ask(Vec3f{nanA, 0.0f, 1.0f}), ask(Vec3f{nanB, -0.0f, 1.0f}));
    // Every question is logged with its arguments' bits.
    host.begin(r, log);
    host.getNoise2(Vec2f{nanA, -0.0f});
    // A count of 1 after all the earlier questions shows that begin empties the log.
    ASSERT_EQ(log.count(), 1u);
    EXPECT_EQ(log[0].op, testhost::HostOp::GetNoise2);
    // The log keeps the raw bits: the payload of the NaN and the sign of the zero survive here,
    // although both are ignored when the answer is chosen.
    EXPECT_EQ(log[0].args[0], a);
    EXPECT_EQ(log[0].args[1], 0x80000000u);
}

}  // namespace
}  // namespace oxa
