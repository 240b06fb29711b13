// The contract every class of the class list keeps with its host, checked through dlopen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>
#include <set>

#include "support/alloc_counter.h"
#include "support/library.h"
#include "testhost/Contracts.h"
#include "testhost/Loader.h"
#include "testhost/Methods.h"
#include "testhost/NullShaderAPI.h"
#include "testhost/RecordingManager.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/StateBuilder.h"
#include "testhost/Textures.h"

namespace oxa {
namespace testhost {
// Names the parameter in test listings.
void PrintTo(const ClassEntry& e, std::ostream* os) { *os << e.name; }
}  // namespace testhost

namespace test {
namespace {

using testhost::ClassContract;
using testhost::ClassEntry;
using testhost::contractOf;
using testhost::MethodOutputs;
using testhost::ParamKind;
using testhost::RecordingManager;
using testhost::Registration;
using testhost::ShaderKind;
using testhost::ShaderPtr;
using testhost::VertexPlace;

using Method = testhost::ShadingMethod;

// The shading methods a host may call on a shader of the kind, in slot order.
const std::vector<Method>& methodsOf(ShaderKind kind) { return testhost::shadingMethods(kind); }

// A method without a row in the contract gets an empty list, so the caller then accepts no changed
// field at all from it.
std::vector<std::string> allowedFor(const ClassContract& c, const std::string& method) {
    for (const MethodOutputs& m : c.outputs)
        if (m.method == method) return m.fields;
    return {};
}

// A shader instance from the library with its registrations.
struct Instance {
    // The addresses recorded in manager point into this shader object, so they can be used only
    // while it is alive.
    ShaderPtr shader;
    RecordingManager manager;
};

// A class the library cannot create comes back with a null shader and no recorded calls. The tests
// therefore assert i.shader before they touch the registrations.
Instance load(const ClassEntry& entry) {
    Instance i{library().create(entry.name), {}};
    if (i.shader) i.shader->registerShader(&i.manager);
    return i;
}

// Host-side textures for the configurations below; never released, shared by all tests.
testhost::ConstantTexture1D g_tex1(Vec4f{0.5f, 0.5f, 0.5f, 1.0f});
testhost::ConstantTexture2D g_tex2(Vec4f{0.5f, 0.4f, 0.3f, 1.0f});
testhost::ConstantTextureCube g_texCube(Vec4f{0.6f, 0.7f, 0.8f, 1.0f});

// Every flag on and every sampler bound to a constant texture: the heaviest setting a host can
// reach without choosing values.
void switchEverythingOn(const RecordingManager& m) {
    // The writes go straight through the addresses the shader registered, so the instance sees
    // them without a further call. Only the texture pointer of a sampler is set; its id stays as
    // it was.
    for (const Registration& r : m.params()) {
        switch (r.kind) {
            case ParamKind::Bool:
                *static_cast<bool*>(r.address) = true;
                break;
            case ParamKind::Sampler1D:
                static_cast<TextureSampler1D*>(r.address)->texture = &g_tex1;
                break;
            case ParamKind::Sampler2D:
                static_cast<TextureSampler2D*>(r.address)->texture = &g_tex2;
                break;
            case ParamKind::SamplerCube:
                static_cast<TextureSamplerCube*>(r.address)->texture = &g_texCube;
                break;
            // Numbers, vectors and matrices keep their defaults, so this setting differs from a
            // fresh instance only in flags and textures.
            default:
                break;
        }
    }
}

// The shared texture object the copy test binds to samplers of the kind; null for other kinds.
void* sharedTextureOf(ParamKind kind) {
    // Null doubles as the answer "not a sampler", which lets the copy test use the result directly
    // as its condition.
    switch (kind) {
        case ParamKind::Sampler1D:
            return &g_tex1;
        case ParamKind::Sampler2D:
            return &g_tex2;
        case ParamKind::SamplerCube:
            return &g_texCube;
        default:
            return nullptr;
    }
}

// The bytes of every registered field, in registration order.
std::vector<std::vector<unsigned char>> fieldBytes(const RecordingManager& m) {
    // The bytes are copied out, so a snapshot stays fixed when the shader changes later. Padding
    // between fields is left out because only registered ranges are read.
    std::vector<std::vector<unsigned char>> out;
    for (const Registration& r : m.params()) {
        const auto* b = static_cast<const unsigned char*>(r.address);
        out.emplace_back(b, b + testhost::kindSize(r.kind));
    }
    return out;
}

// The parameter is one entry of the class list, so each test below runs once per listed class.
class Contract : public ::testing::TestWithParam<ClassEntry> {};

TEST_P(Contract, HasARow) {
    ASSERT_NE(contractOf(GetParam().name), nullptr)
        << "add a row for " << GetParam().name << " to testhost/Contracts.cpp";
}

TEST_P(Contract, EntryPointsVersionAndType) {
    const ClassEntry& e = GetParam();
    EXPECT_EQ(library().apiVersion(e.name), 2724);
    ShaderPtr s = library().create(e.name);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getVersion(), 1);
    // Materials report 0, lights 1, and whatever other kind the entry has must report 2.
    const int type = e.kind == ShaderKind::Material ? 0 : e.kind == ShaderKind::Light ? 1 : 2;
    EXPECT_EQ(s->getType(), type);
}

// The expected call list is one capabilities call, then the parameters, with the vertex inputs as
// one block either right after the capabilities or at the very end. With 9 parameters and 3 inputs
// that makes 13 calls, and the block starts at call 1 or at call 10.
TEST_P(Contract, RegistrationSequenceAndFlatLayout) {
    const ClassContract* c = contractOf(GetParam().name);
    ASSERT_NE(c, nullptr);
    Instance i = load(GetParam());
    ASSERT_TRUE(i.shader);
    const std::vector<Registration>& calls = i.manager.calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].op, Registration::Op::Capabilities);
    EXPECT_EQ(calls[0].mask, c->mask);

    // Where the vertex inputs stand, and what they are.
    const std::size_t nv = c->vertexInputs.size();
    // This has to stop the test on a mismatch: the position of the vertex block below is worked
    // out from the total. Without vertex inputs the block is empty and no call counts as one.
    ASSERT_EQ(calls.size(), 1 + static_cast<std::size_t>(c->parameterCount) + nv);
    const std::size_t firstVertex =
        c->vertexPlace == VertexPlace::AfterCapabilities ? 1 : calls.size() - nv;
    // A class with three inputs has uv behind two 12-byte vectors, at 24. With fewer inputs uv
    // starts at 0, and a vertex colour follows its two floats at 8.
    const bool physical = nv == 3;
    for (std::size_t k = 0; k < calls.size(); ++k) {
        const Registration& r = calls[k];
        // The capabilities call is held to this too; the loop skips it only for the checks that
        // follow.
        EXPECT_EQ(r.shader, i.shader.get());
        if (k == 0) continue;
        const bool isVertex = k >= firstVertex && k < firstVertex + nv;
        ASSERT_EQ(r.op, isVertex ? Registration::Op::VertexInput : Registration::Op::Param)
            << "call " << k;
        if (!isVertex) continue;
        const std::string& name = c->vertexInputs[k - firstVertex];
        EXPECT_EQ(r.name, name);
        const int kind = name == "uv"         ? VERTEX_INPUT_VEC2F
                         : name == "vtxcolor" ? VERTEX_INPUT_VEC4F
                                              : VERTEX_INPUT_VEC3F;
        EXPECT_EQ(r.vertexKind, kind) << name;
        // The last branch, 8, serves each name not listed before it, so a new vertex input needs a
        // branch of its own here and in the kind above.
        const int offset = name == "bitangent" ? 0
                           : name == "tangent" ? 12
                           : name == "uv"      ? (physical ? 24 : 0)
                                               : 8;
        EXPECT_EQ(r.vertexOffset, offset) << name;
    }

    // The instance is its vtable pointer, then the fields in registration order at natural
    // alignment, nothing between them.
    std::size_t expected = sizeof(void*);
    std::set<std::string> names;
    for (const Registration& r : i.manager.params()) {
        const std::size_t a = testhost::kindAlignment(r.kind);
        // Rounds up to the next multiple of the alignment: after a bool that ends at 17, a field
        // aligned to 8 is expected at (17 + 7) / 8 * 8 = 24.
        expected = (expected + a - 1) / a * a;
        EXPECT_EQ(static_cast<std::size_t>(r.offset), expected) << r.name;
        // Continues from the offset that was reported, not from the expected one, so a single
        // misplaced field does not make all later ones fail as well.
        expected = static_cast<std::size_t>(r.offset) + testhost::kindSize(r.kind);
        EXPECT_FALSE(r.name.empty());
        EXPECT_TRUE(names.insert(r.name).second) << "duplicate parameter " << r.name;
    }
    // Each material must offer the clipping pair under these exact names and kinds, since the
    // discard test looks both up by name.
    if (GetParam().kind == ShaderKind::Material) {
        const Registration* map = i.manager.find("u_globalClippingMap");
        const Registration* enable = i.manager.find("u_globalClippingMapEnable");
        ASSERT_NE(map, nullptr);
        ASSERT_NE(enable, nullptr);
        EXPECT_EQ(map->kind, ParamKind::Sampler1D);
        EXPECT_EQ(enable->kind, ParamKind::Bool);
    }

    // Registering again repeats the same declarations.
    RecordingManager again;
    // Equal addresses show that the second pass declares the same fields of the same instance. The
    // size check comes first so that the loop can index both lists.
    i.shader->registerShader(&again);
    ASSERT_EQ(again.calls.size(), calls.size());
    for (std::size_t k = 0; k < calls.size(); ++k) {
        EXPECT_EQ(again.calls[k].name, calls[k].name);
        EXPECT_EQ(again.calls[k].address, calls[k].address);
    }
}

TEST_P(Contract, FreshInstanceHasUnboundSamplersAndZeroMatrices) {
    Instance i = load(GetParam());
    ASSERT_TRUE(i.shader);
    for (const Registration& r : i.manager.params()) {
        if (r.kind == ParamKind::Mat3f || r.kind == ParamKind::Mat4f) {
            const auto* f = static_cast<const float*>(r.address);
            // A Mat3f is read as 9 consecutive floats and a Mat4f as 16.
            const int n = r.kind == ParamKind::Mat3f ? 9 : 16;
            for (int k = 0; k < n; ++k) EXPECT_EQ(f[k], 0.0f) << r.name << "[" << k << "]";
        }
        if (r.kind == ParamKind::Sampler1D || r.kind == ParamKind::Sampler2D ||
            r.kind == ParamKind::SamplerCube) {
            // One cast serves the three sampler kinds, since texture and id lie at the same places
            // in each.
            const auto* s = static_cast<const TextureSampler2D*>(r.address);
            EXPECT_EQ(s->texture, nullptr) << r.name;
            EXPECT_EQ(s->textureId, TEXTURE_ID_NONE) << r.name;
        }
    }
}

// The source is filled with a recognisable pattern, copied into a second fresh instance, and then
// both are compared field by field through their own registrations.
TEST_P(Contract, CopyReproducesEveryFieldAndSharesTextures) {
    Instance a = load(GetParam());
    Instance b = load(GetParam());
    ASSERT_TRUE(a.shader && b.shader);
    // A distinct value in every byte of every field of a; every sampler gets a shared texture
    // object of its kind, with an id of its own.
    unsigned char v = 1;
    int id = 1;
    for (const Registration& r : a.manager.params()) {
        auto* bytes = static_cast<unsigned char*>(r.address);
        // The counter wraps from 255 to 0, so the pattern repeats after 256 bytes, while
        // neighbouring bytes still differ.
        for (std::size_t k = 0; k < testhost::kindSize(r.kind); ++k) bytes[k] = v++;
        // A bool may only hold 0 or 1, so the pattern byte is replaced by a real true before any
        // code reads it.
        if (r.kind == ParamKind::Bool) *static_cast<bool*>(r.address) = true;
        if (void* t = sharedTextureOf(r.kind)) {
            // The three sampler values share one layout: the texture, then its id.
            std::memcpy(r.address, &t, sizeof t);
            // Separate ids tell apart two samplers of the same kind, which share one texture
            // pointer; a copy that mixed them up would otherwise pass.
            static_cast<TextureSampler2D*>(r.address)->textureId = id++;
        }
    }
    // Must be taken after the last write to the source and before the copy, as the final check
    // compares against it.
    const std::vector<std::vector<unsigned char>> sourceBefore = fieldBytes(a.manager);
    void* vtableBefore;
    // The first word of the object is its vtable pointer. Copying fields must leave it alone, or
    // later virtual calls through b would go wrong.
    std::memcpy(&vtableBefore, static_cast<const void*>(b.shader.get()), sizeof vtableBefore);
    b.shader->copy(a.shader.get());
    void* vtableAfter;
    std::memcpy(&vtableAfter, static_cast<const void*>(b.shader.get()), sizeof vtableAfter);
    EXPECT_EQ(vtableBefore, vtableAfter);
    const std::vector<Registration> pa = a.manager.params();
    const std::vector<Registration> pb = b.manager.params();
    ASSERT_EQ(pa.size(), pb.size());
    for (std::size_t k = 0; k < pa.size(); ++k) {
        // Sampler values are copied whole but for their reserved tail.
        const std::size_t n =
            (pa[k].kind == ParamKind::Sampler1D || pa[k].kind == ParamKind::Sampler2D ||
             pa[k].kind == ParamKind::SamplerCube)
                ? 12
                : testhost::kindSize(pa[k].kind);
        // For samplers n is 12: the 8-byte pointer and the 4-byte id. Comparing bytes rather than
        // values also keeps a float whose pattern happens to be a NaN from counting as different
        // from itself.
        EXPECT_EQ(std::memcmp(pa[k].address, pb[k].address, n), 0) << pa[k].name;
        // The copy shares the source's texture objects and keeps their ids.
        if (void* t = sharedTextureOf(pa[k].kind)) {
            // Checks against the texture object itself, so a copy that changed the pointer on both
            // sides alike would still be noticed.
            void* copied = nullptr;
            std::memcpy(&copied, pb[k].address, sizeof copied);
            EXPECT_EQ(copied, t) << pa[k].name;
            EXPECT_EQ(static_cast<const TextureSampler2D*>(pb[k].address)->textureId,
                      static_cast<const TextureSampler2D*>(pa[k].address)->textureId)
                << pa[k].name;
        }
    }
    // The source is left as it was.
    EXPECT_EQ(fieldBytes(a.manager), sourceBefore);
}

struct Configuration {
    const char* name;
    bool everythingOn;
};

const Configuration kConfigurations[] = {{"defaults", false}, {"everything on", true}};

TEST_P(Contract, MethodsWriteOnlyTheirOutputs) {
    const ClassContract* c = contractOf(GetParam().name);
    ASSERT_NE(c, nullptr);
    for (const Configuration& config : kConfigurations) {
        // A new instance per configuration keeps the flags and textures of one run out of the
        // next.
        Instance i = load(GetParam());
        ASSERT_TRUE(i.shader);
        if (config.everythingOn) switchEverythingOn(i.manager);
        for (const Method& m : methodsOf(GetParam().kind)) {
            testhost::ScriptedShaderAPI api;
            // Both first vectors have unit length, as 0.36 + 0.64 = 1.
            api.setLightSamples({{Vec3f{0.0f, 0.6f, 0.8f}, 0.8f, Vec3f{1.0f, 0.9f, 0.8f}},
                                 {Vec3f{0.6f, 0.0f, 0.8f}, 0.5f, Vec3f{0.5f, 0.5f, 0.5f}}});
            // The traces answer with non-zero colours, so a result added to a field shows up as a
            // change.
            api.reflection = api.glossyReflection = Vec4f{0.2f, 0.3f, 0.4f, 1.0f};
            api.transmissionTrace = api.glossyRefraction = Vec4f{0.4f, 0.3f, 0.2f, 1.0f};
            ShadeState s = testhost::makeState();
            // Needs the manager because the inputs are known only from the registration. It has to
            // run before the snapshot, or the filled inputs would be reported as written by the
            // method.
            testhost::fillVertexInputs(s, i.manager);
            const ShadeState before = s;
            m.call(i.shader.get(), &api, s);
            std::vector<std::string> allowed = allowedFor(*c, m.name);
            // Comparing with an empty list, rather than testing for emptiness, makes a failure
            // print the offending fields.
            EXPECT_EQ(testhost::changedOutside(before, s, allowed), std::vector<std::string>{})
                << m.name << " with " << config.name;
        }
    }
}

// A suite of its own, so that it can be instantiated with materials only; lights and other kinds
// need not have the clipping parameters.
class MaterialContract : public Contract {};

TEST_P(MaterialContract, DiscardedHitWritesNothingElse) {
    Instance i = load(GetParam());
    ASSERT_TRUE(i.shader);
    // The plane value is 0 * x + 0 * y + 0 * z - 1 = -1 at every point, and only a value above
    // zero keeps a hit.
    testhost::ClipPlaneTexture planes({Vec4f{0.0f, 0.0f, 0.0f, -1.0f}});  // removes everything
    i.manager.field<TextureSampler1D>("u_globalClippingMap", ParamKind::Sampler1D) =
        planes.sampler();
    i.manager.field<bool>("u_globalClippingMapEnable", ParamKind::Bool) = true;
    for (const Method& m : methodsOf(GetParam().kind)) {
        testhost::ScriptedShaderAPI api;
        ShadeState s = testhost::makeState();
        testhost::fillVertexInputs(s, i.manager);
        const ShadeState before = s;
        m.call(i.shader.get(), &api, s);
        // The first recorded call carries the mask the class declared. A method whose capability
        // is not in it is expected to do nothing, not even to discard.
        const bool runsTheTest = (i.manager.calls[0].mask & m.capability) != 0;
        if (runsTheTest) {
            EXPECT_TRUE(s.discarded) << m.name;
            EXPECT_EQ(testhost::changedFields(before, s), std::vector<std::string>{"discarded+0"})
                << m.name;
            // The clipping test must come before any work that involves the host.
            EXPECT_TRUE(api.log.empty()) << m.name << " called the host after discarding";
        } else {
            EXPECT_EQ(testhost::changedFields(before, s), std::vector<std::string>{}) << m.name;
        }
    }
}

TEST_P(Contract, ShadingAllocatesNothing) {
    // Planes that all keep the hit, so with everything on each of them is tested.
    testhost::ClipPlaneTexture planes({Vec4f{1.0f, 0.0f, 0.0f, 1.0f}, Vec4f{0.0f, 1.0f, 0.0f, 1.0f},
                                       Vec4f{0.0f, 0.0f, 1.0f, 2.0f}});
    // Recording each lookup would grow a vector inside the counted section and be blamed on the
    // shader.
    planes.keepReads = false;
    for (const Configuration& config : kConfigurations) {
        Instance i = load(GetParam());
        ASSERT_TRUE(i.shader);
        if (config.everythingOn) {
            switchEverythingOn(i.manager);
            // Must follow switchEverythingOn, which has just bound the plain constant texture
            // here. Classes without the parameter are skipped.
            if (const Registration* map = i.manager.find("u_globalClippingMap"))
                static_cast<TextureSampler1D*>(map->address)->texture = &planes;
        }
        // Growing sample counts would expose storage that is allocated only once there are many
        // lights.
        for (int lights : {1, 4, 16}) {
            testhost::NullShaderAPI api(lights);
            for (const Method& m : methodsOf(GetParam().kind)) {
                ShadeState s = testhost::makeState();
                testhost::fillVertexInputs(s, i.manager);
                long count;
                {
                    // The scope holds just the shading call. State set-up and the failure message
                    // below may allocate, so they stay outside, and the count is read before the
                    // counter goes away.
                    AllocationCounter counter;
                    m.call(i.shader.get(), &api, s);
                    count = counter.count();
                }
                EXPECT_EQ(count, 0)
                    << m.name << " with " << config.name << ", " << lights << " light samples";
            }
        }
    }
    if (GetParam().kind == ShaderKind::Material) {
        // Proves that the clipping path really ran at least once; otherwise zero allocations could
        // simply mean that the planes were never read.
        EXPECT_GT(planes.lookups, 0);
    }
}

// gtest uses this as part of the test name, so class names must be unique and made of letters,
// digits and underscores.
std::string nameOf(const ::testing::TestParamInfo<ClassEntry>& info) { return info.param.name; }

std::vector<ClassEntry> listedMaterials() {
    std::vector<ClassEntry> out;
    for (const ClassEntry& e : testhost::listedClasses())
        if (e.kind == ShaderKind::Material) out.push_back(e);
    return out;
}

// Without this, gtest reports a failure for a parameterized suite that ends up with no tests, as
// happens when the class list is empty.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Contract);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(MaterialContract);
INSTANTIATE_TEST_SUITE_P(Classes, Contract, ::testing::ValuesIn(testhost::listedClasses()), nameOf);
INSTANTIATE_TEST_SUITE_P(Materials, MaterialContract, ::testing::ValuesIn(listedMaterials()),
                         nameOf);

// An ordinary test, so it exists even when the list is empty, and then passes. It looks in one
// direction only: a row without a listed class is not reported.
TEST(ClassList, MatchesTheContractTable) {
    for (const ClassEntry& e : testhost::listedClasses())
        EXPECT_NE(contractOf(e.name), nullptr) << e.name;
}

}  // namespace
}  // namespace test
}  // namespace oxa
