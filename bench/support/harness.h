// The benchmark harness: every class of the class list, loaded through dlopen as a host loads it,
// prepared at its defaults or with everything switched on, and called through one trampoline
// that the timing loops, the reference kernels and the instruction counts all share.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/IShaderBase.h"
#include "host/ITexture.h"
#include "testhost/Loader.h"
#include "testhost/NullShaderAPI.h"
#include "testhost/RecordingManager.h"

namespace oxa {
namespace bench {

// What a call runs: one of the host-visible shading methods, or a reference kernel.
enum class Method { Shade, Transmission, Transfer, Sample, Illumination, Environment, Kernel };

const char* methodName(Method m);

// The methods a class overrides, from its capability mask, in slot order.
std::vector<Method> overriddenMethods(testhost::ShaderKind kind, int mask);

using Kernel = void (*)(IShaderAPI*, ShadeState&);

struct Call {
    Method method;
    const IShaderBase* shader;  // for the shading methods
    Kernel kernel;              // for Method::Kernel
};

// The settings every class is measured at.
enum class Setting {
    Defaults,  // as `_create` leaves it
    Heavy,     // every bool on, every sampler bound to a constant texture, clipping planes on;
               // but a switch that cuts the benchmark's hit away stays off (see Prepared)
};

const char* settingName(Setting s);

// The clipping-plane table the heavy setting binds: a few planes that all keep the shading
// point of the benchmark state, so every plane is tested and the hit is never discarded. It keeps
// no record of its reads, so threads may share it.
class PlaneTable1D final : public ITexture1D {
public:
    void lookup(Vec4f& out, float u) override;
};

// A class instance ready to be called: registered, configured, with a state whose vertex inputs
// are filled. Never released: benchmarks refer to it for the whole run.
struct Prepared {
    testhost::ClassEntry entry;
    Setting setting;
    testhost::ShaderPtr shader;
    testhost::RecordingManager manager;
    int mask = 0;
    ShadeState state;
    // The bools the heavy setting leaves off because with them on a method drops the hit (a
    // clip or cull switch), which would leave only the early return to time.
    std::vector<std::string> leftOff;
};

// The library, opened once for the process.
const testhost::ShaderLibrary& library();

// The classes of the list the build was configured with.
std::vector<testhost::ClassEntry> classes();

// A new instance of the class at the setting, or null (with a warning) when the library cannot
// create the class.
Prepared* prepare(const testhost::ClassEntry& entry, Setting setting);

// Times calls until the benchmark library is satisfied: one call per iteration, on a private copy
// of `state`, after one untimed call. The inputs a few methods write back (`normal`,
// `iorTransmitted`) are restored before each call, so every call sees the same request. The
// label is shown beside the figures; a call that drops the hit adds "hit discarded" to it.
void runCalls(benchmark::State& st, const Call& call, IShaderAPI* api, const ShadeState& state,
              const std::string& label = std::string());

// Every benchmark registers through this: with OXA_BENCH_ITERATIONS=n in the environment each
// benchmark runs exactly n iterations, so instruction counts do not depend on timing.
benchmark::internal::Benchmark* configure(benchmark::internal::Benchmark* b);

// The light-sample list lengths every material method is measured with.
const std::vector<int>& lightCounts();

// Registers "<Class>/<method>/<setting>/lights:<n>" for every class of the kind in the list, every
// method its mask says it overrides, both settings; light lists of 1, 4 and 16 samples for
// materials, 4 for the other kinds.
void registerClassBenchmarks(testhost::ShaderKind kind);

// The reference kernels, then registerClassBenchmarks(kind): all that bench_materials,
// bench_lights and bench_environments register. Returns true, for a namespace-scope initialiser.
bool registerClassesBesideReferences(testhost::ShaderKind kind);

// Stops the process when a reference kernel disagrees with the library (`wrong` is what a check
// of reference.h returned): a reference that computes something else would make every ratio to
// it meaningless, and the smoke run in CI stops here.
void requireAgreement(const std::string& wrong);

// Registers the reference kernels as "ref/<name>/lights:4", on the same null host, and the
// library's f_ward and f_ward_sample_glossy_lobe in the same form as "lib/<name>/lights:4".
void registerReferenceBenchmarks();

// Registers "threads/<Class>/<method>" for every class of the list: one shared instance at its
// defaults, its first overridden method, each thread with its own ShadeState and host, on 1, 2,
// 4, 8 threads and every core. Rates are calls per second of all threads together.
void registerThreadScaling();

// For the benchmarks of single classes: a constant 2-D texture shared by all of them, and the
// identity transform.
testhost::ConstantTexture2D& constantTexture2D();
Mat4f identity4();

}  // namespace bench
}  // namespace oxa

// The one way every timed call is made: not inlined, and the function the instruction counts
// collect inside (tools/callgrind_count.sh).
extern "C" void oxa_bench_one_call(const oxa::bench::Call* call, oxa::IShaderAPI* api,
                                   oxa::ShadeState* state);
// The same call, made once before timing so that one-time costs (lazy symbol binding, cold
// paths of the maths library) stay out of the counts.
extern "C" void oxa_bench_warm_call(const oxa::bench::Call* call, oxa::IShaderAPI* api,
                                    oxa::ShadeState* state);
