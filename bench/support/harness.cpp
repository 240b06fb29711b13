/*
 * Turns the class list and the reference kernels into registered benchmarks and runs their timing
 * loops. An instance is made by prepare, which registers its parameters with a recording manager,
 * reads the capability mask and fills the state; the registered lambdas then refer to that
 * instance for the rest of the process. Each run builds its own host and hands a Call to runCalls,
 * which copies the state, warms up once and times. Threads share the instances, the constant
 * textures and one atomic call counter. Registration has to come before anything that reads the
 * manager, and the kernels are checked against the library before they are registered.
 */
#include "support/harness.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

#include "support/reference.h"
#include "testhost/NullShaderAPI.h"
#include "testhost/StateBuilder.h"

namespace oxa {
namespace bench {

namespace {

using testhost::ClassEntry;
using testhost::ParamKind;
using testhost::Registration;
using testhost::ShaderKind;

// Calls made by every timing loop of the process, for the instruction counts: the collected
// instructions divided by these are the instructions per call.
std::atomic<long long> g_calls{0};

// Prints the total when static objects are destroyed, after the last benchmark has added its
// share. A process that ends through std::abort prints nothing. Warm-up calls are not in the
// total, but the short trial runs the benchmark library makes to choose an iteration count are.
struct CallCountReport {
    ~CallCountReport() {
        if (std::getenv("OXA_BENCH_COUNT_CALLS") != nullptr)
            std::fprintf(stderr, "oxa-bench calls: %lld\n", g_calls.load());
    }
} g_callCountReport;

// Textures of the heavy setting, shared by every instance and thread; none keeps any record.
testhost::ConstantTexture1D& texture1D() {
    // Allocated once and never deleted, so the samplers that point here stay valid through process
    // exit, whatever order static objects are destroyed in.
    static auto* t = new testhost::ConstantTexture1D(Vec4f{0.5f, 0.5f, 0.5f, 1.0f});
    return *t;
}
testhost::ConstantTexture2D& texture2D() {
    static auto* t = new testhost::ConstantTexture2D(Vec4f{0.5f, 0.4f, 0.3f, 1.0f});
    return *t;
}
testhost::ConstantTextureCube& textureCube() {
    static auto* t = new testhost::ConstantTextureCube(Vec4f{0.6f, 0.7f, 0.8f, 1.0f});
    return *t;
}
PlaneTable1D& planeTable() {
    static auto* t = new PlaneTable1D();
    return *t;
}

// Planes (a, b, c, d) of a·x + b·y + c·z + d = 0; each keeps the origin, where the benchmark
// state's hit lies.
constexpr Vec4f kPlanes[] = {{1.0f, 0.0f, 0.0f, 1.0f},
                             {0.0f, 1.0f, 0.0f, 1.0f},
                             {-1.0f, 0.0f, 0.0f, 1.0f},
                             {0.0f, 0.0f, 1.0f, 2.0f}};
// Derived from the table, so both the count reported at u = 0 and the range test in
// PlaneTable1D::lookup follow when a plane is added.
constexpr int kPlaneCount = static_cast<int>(sizeof kPlanes / sizeof kPlanes[0]);

// Writes straight into the instance through the addresses it registered, so the cast in each case
// must match the registered kind. Numbers, colours and other kinds keep their defaults.
void switchEverythingOn(const testhost::RecordingManager& m) {
    for (const Registration& r : m.params()) {
        switch (r.kind) {
            case ParamKind::Bool:
                *static_cast<bool*>(r.address) = true;
                break;
            case ParamKind::Sampler1D:
                // The clipping map is picked out by name because its texels are read as plane
                // equations; the grey constant texture would make no sensible table. The cast
                // gives both branches the common type ITexture1D*.
                static_cast<TextureSampler1D*>(r.address)->texture =
                    r.name == "u_globalClippingMap" ? static_cast<ITexture1D*>(&planeTable())
                                                    : &texture1D();
                break;
            case ParamKind::Sampler2D:
                static_cast<TextureSampler2D*>(r.address)->texture = &texture2D();
                break;
            case ParamKind::SamplerCube:
                static_cast<TextureSamplerCube*>(r.address)->texture = &textureCube();
                break;
            default:
                break;
        }
    }
}

// Whether the method drops the benchmark's hit.
bool discards(const Prepared& p, Method m) {
    // Works on a copy of the state, so the trial leaves p.state as the timed runs need it. It goes
    // through the warm-up trampoline, which keeps these trials out of the instruction counts.
    testhost::NullShaderAPI api(4);
    ShadeState s = p.state;
    const Call call{m, p.shader.get(), nullptr};
    oxa_bench_warm_call(&call, &api, &s);
    return s.discarded;
}

// For each method that drops the hit with everything on, turns off the first bool whose
// switching off keeps it (the clipping planes stay on: they keep the point by construction).
void keepTheHit(Prepared& p) {
    // Tries one switch at a time and puts it back on if the hit is still dropped. A switch left
    // off for one method stays off for the following ones, since they share the instance. If no
    // single switch is enough, all go back on and runCalls marks the benchmark "hit discarded".
    for (Method m : overriddenMethods(p.entry.kind, p.mask)) {
        if (!discards(p, m)) continue;
        for (const Registration& r : p.manager.params()) {
            if (r.kind != ParamKind::Bool || r.name == "u_globalClippingMapEnable") continue;
            bool& on = *static_cast<bool*>(r.address);
            if (!on) continue;
            on = false;
            if (!discards(p, m)) {
                p.leftOff.push_back(r.name);
                break;
            }
            on = true;
        }
    }
}

// Two names a and b give "without a, b"; with nothing left off the label is empty, and runCalls
// then sets none.
std::string leftOffLabel(const Prepared& p) {
    std::string label;
    for (const std::string& n : p.leftOff) label += (label.empty() ? "without " : ", ") + n;
    return label;
}

// For a class Foo, its sample method at the heavy setting with 16 lights is named
// "Foo/sample/heavy/lights:16".
std::string benchName(const Prepared& p, Method m, int lights) {
    return p.entry.name + "/" + methodName(m) + "/" + settingName(p.setting) +
           "/lights:" + std::to_string(lights);
}

struct NamedKernel {
    const char* group;  // "ref" for a reference kernel, "lib" for a routine of the library
    const char* name;
    Kernel kernel;
};

const std::vector<NamedKernel>& kernels() {
    static const std::vector<NamedKernel> k{
        {"ref", "lambert", ref::lambertMethod},
        {"ref", "ward_half_vector", ref::wardHalfVectorMethod},
        {"ref", "cosine_hemisphere_sample", ref::cosineSampleMethod},
        {"ref", "ward_sample_no_trig", ref::wardSampleMethod},
        {"lib", "f_ward", ref::libraryWardMethod},
        {"lib", "f_ward_sample_glossy_lobe", ref::libraryWardSampleMethod},
    };
    return k;
}

}  // namespace

const char* methodName(Method m) {
    switch (m) {
        case Method::Shade:
            return "shade";
        case Method::Transmission:
            return "transmission";
        case Method::Transfer:
            return "transfer";
        case Method::Sample:
            return "sample";
        case Method::Illumination:
            return "illumination";
        // Shares its name with the material method; the class name in front keeps the benchmark
        // names apart.
        case Method::Environment:
            return "shade";
        case Method::Kernel:
            return "kernel";
    }
    return "?";
}

const char* settingName(Setting s) { return s == Setting::Defaults ? "defaults" : "heavy"; }

// A material with CAP_TRANSFER and CAP_SAMPLE gives Shade, Transfer, Sample. Lights and
// environments have one method each and ignore the mask. registerThreadScaling takes front() of
// the result, so every kind has to yield at least one method.
std::vector<Method> overriddenMethods(ShaderKind kind, int mask) {
    switch (kind) {
        case ShaderKind::Material: {
            // shade is pure virtual, so every material has it whatever its mask says.
            std::vector<Method> out{Method::Shade};
            if (mask & CAP_TRANSMISSION) out.push_back(Method::Transmission);
            if (mask & CAP_TRANSFER) out.push_back(Method::Transfer);
            if (mask & CAP_SAMPLE) out.push_back(Method::Sample);
            return out;
        }
        case ShaderKind::Light:
            return {Method::Illumination};
        case ShaderKind::Environment:
            return {Method::Environment};
    }
    return {};
}

// With four planes, the first is read at u = 1.5 / 5 = 0.3, which gives x = 1.5 and index 0; the
// last at u = 0.9, which gives x = 4.5 and index 3. The half step keeps x away from whole numbers,
// so rounding in u cannot select a neighbour.
void PlaneTable1D::lookup(Vec4f& out, float u) {
    if (u == 0.0f) {
        out = Vec4f{static_cast<float>(kPlaneCount), 0.0f, 0.0f, 1.0f};
        return;
    }
    // Plane i (from 1) is read at u = (i + 0.5) / (count + 1); the range test comes before the
    // conversion, so a coordinate that is not a number reads as no plane.
    const float x = u * static_cast<float>(kPlaneCount + 1);
    if (x >= 1.0f && x < static_cast<float>(kPlaneCount + 1)) {
        out = kPlanes[static_cast<int>(x) - 1];
    } else {
        out = Vec4f{0.0f, 0.0f, 0.0f, 1.0f};  // keeps every point
    }
}

const testhost::ShaderLibrary& library() {
    // Never closed: instances made from it live to the end of the process.
    static const auto* lib = new testhost::ShaderLibrary(OXA_LIBRARY_PATH);
    return *lib;
}

std::vector<ClassEntry> classes() { return testhost::listedClasses(); }

Prepared* prepare(const ClassEntry& entry, Setting setting) {
    testhost::ShaderPtr shader = library().create(entry.name);
    if (!shader) {
        // The contract suite fails for such a class; the other classes are still measured.
        std::fprintf(stderr, "warning: the library cannot create %s; not measured\n",
                     entry.name.c_str());
        return nullptr;
    }
    auto* p = new Prepared{entry, setting, std::move(shader), {}, 0, testhost::makeState(), {}};
    // Fills the manager with the parameter addresses and the capability call; the mask, the vertex
    // inputs and the heavy setting below all read from it.
    p->shader->registerShader(&p->manager);
    // The mask stays 0 if the class reports no capabilities, and a material is then measured on
    // shade alone. If it reports them more than once, the last report counts.
    for (const Registration& r : p->manager.calls)
        if (r.op == Registration::Op::Capabilities) p->mask = r.mask;
    testhost::fillVertexInputs(p->state, p->manager);
    if (setting == Setting::Heavy) {
        // The state must already be filled here, because keepTheHit makes real calls with it to
        // see which methods drop the hit.
        switchEverythingOn(p->manager);
        keepTheHit(*p);
    }
    return p;
}

// Only the normal and the transmitted index are put back between calls; anything else a method
// writes into the state carries over to the next call. A method that changes another of its own
// inputs needs that input saved and restored here too.
void runCalls(benchmark::State& st, const Call& call, IShaderAPI* api, const ShadeState& state,
              const std::string& label) {
    ShadeState s = state;
    const Vec3f normal = state.normal;
    const float ior = state.iorTransmitted;
    oxa_bench_warm_call(&call, api, &s);
    // A setting under which the method drops the hit measures only the early return: say so.
    if (s.discarded) {
        st.SetLabel(label.empty() ? "hit discarded" : label + ", hit discarded");
    } else if (!label.empty()) {
        st.SetLabel(label);
    }
    for (auto _ : st) {
        s.normal = normal;
        s.iorTransmitted = ior;
        oxa_bench_one_call(&call, api, &s);
    }
    benchmark::DoNotOptimize(s);
    st.SetItemsProcessed(st.iterations());
    // Relaxed order is enough: the threads only add to a sum, and nothing else is published
    // through it.
    g_calls.fetch_add(static_cast<long long>(st.iterations()), std::memory_order_relaxed);
}

benchmark::internal::Benchmark* configure(benchmark::internal::Benchmark* b) {
    // Read once per process. An unset variable, or text that does not begin with a number, gives 0
    // and leaves the iteration count to the benchmark library.
    static const long long fixed = [] {
        const char* v = std::getenv("OXA_BENCH_ITERATIONS");
        return v != nullptr ? std::atoll(v) : 0LL;
    }();
    if (fixed > 0) b->Iterations(static_cast<benchmark::IterationCount>(fixed));
    return b;
}

const std::vector<int>& lightCounts() {
    static const std::vector<int> counts{1, 4, 16};
    return counts;
}

void registerClassBenchmarks(ShaderKind kind) {
    for (const ClassEntry& e : classes()) {
        if (e.kind != kind) continue;
        for (Setting setting : {Setting::Defaults, Setting::Heavy}) {
            const Prepared* prepared = prepare(e, setting);
            // Leaves the setting loop: a class that cannot be created at its defaults cannot be
            // created for the heavy setting either, and a second warning would add nothing.
            if (prepared == nullptr) break;
            const Prepared& p = *prepared;
            const std::vector<int> lights =
                kind == ShaderKind::Material ? lightCounts() : std::vector<int>{4};
            for (Method m : overriddenMethods(kind, p.mask)) {
                for (int n : lights) {
                    // A material with two methods gets 2 settings x 2 methods x 3 light counts =
                    // 12 benchmarks. The lambda captures p by reference, which stays valid after
                    // the loop because it names the heap object that prepare never releases, not a
                    // local.
                    configure(benchmark::RegisterBenchmark(
                        benchName(p, m, n).c_str(), [&p, m, n](benchmark::State& st) {
                            testhost::NullShaderAPI api(n);
                            const Call call{m, p.shader.get(), nullptr};
                            runCalls(st, call, &api, p.state, leftOffLabel(p));
                        }));
                }
            }
        }
    }
}

bool registerClassesBesideReferences(ShaderKind kind) {
    registerReferenceBenchmarks();
    registerClassBenchmarks(kind);
    return true;
}

// An empty string means agreement. The callers run this while benchmarks are being registered, so
// a mismatch ends the process before any figure is printed.
void requireAgreement(const std::string& wrong) {
    if (wrong.empty()) return;
    std::fprintf(stderr, "fatal: a reference kernel disagrees with the library: %s\n",
                 wrong.c_str());
    std::abort();
}

void registerReferenceBenchmarks() {
    requireAgreement(ref::checkAgainstLibrary());
    for (const NamedKernel& k : kernels()) {
        configure(benchmark::RegisterBenchmark(
            (std::string(k.group) + "/" + k.name + "/lights:4").c_str(),
            [f = k.kernel](benchmark::State& st) {
                testhost::NullShaderAPI api(4);
                const Call call{Method::Kernel, nullptr, f};
                runCalls(st, call, &api, testhost::makeState());
            }));
    }
}

void registerThreadScaling() {
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<int> threads{1, 2, 4, 8, cores};
    // std::unique removes only neighbouring duplicates, so the sort must come first: 8 cores give
    // 1, 2, 4, 8, and 6 cores give 1, 2, 4, 6, 8.
    std::sort(threads.begin(), threads.end());
    threads.erase(std::unique(threads.begin(), threads.end()), threads.end());
    // The reference kernels first: how they scale is what this machine allows at all.
    for (const auto& k : kernels()) {
        auto* b = configure(benchmark::RegisterBenchmark(
            ("threads/" + std::string(k.group) + "/" + k.name + "/kernel").c_str(),
            [f = k.kernel](benchmark::State& st) {
                testhost::NullShaderAPI api(4);
                const Call call{Method::Kernel, nullptr, f};
                runCalls(st, call, &api, testhost::makeState());
            }));
        for (int t : threads) b->Threads(t);
        // Measures against wall-clock time, so the items per second are the combined rate of all
        // threads.
        b->UseRealTime();
    }
    for (const ClassEntry& e : classes()) {
        const Prepared* prepared = prepare(e, Setting::Defaults);
        if (prepared == nullptr) continue;
        const Prepared& p = *prepared;
        // The first method is shade for a material and the single method of a light or an
        // environment.
        const Method m = overriddenMethods(e.kind, p.mask).front();
        auto* b = configure(benchmark::RegisterBenchmark(
            ("threads/" + e.name + "/" + methodName(m)).c_str(), [&p, m](benchmark::State& st) {
                // Everything a thread writes is its own; the instance is only read.
                testhost::NullShaderAPI api(4);
                const Call call{m, p.shader.get(), nullptr};
                runCalls(st, call, &api, p.state);
            }));
        for (int t : threads) b->Threads(t);
        b->UseRealTime();
    }
}

testhost::ConstantTexture2D& constantTexture2D() {
    static auto* t = new testhost::ConstantTexture2D(Vec4f{0.6f, 0.4f, 0.3f, 1.0f});
    return *t;
}

Mat4f identity4() {
    Mat4f m;
    for (float& x : m.m) x = 0.0f;
    // The diagonal of a 4 x 4 matrix sits at every fifth element whether it is stored by rows or
    // by columns, so the result does not depend on the layout.
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    return m;
}

}  // namespace bench
}  // namespace oxa
