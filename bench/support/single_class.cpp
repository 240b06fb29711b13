/*
 * Builds the shared material hit and turns a method, shader and state into registered benchmarks.
 * addDefaultsAndSet goes through addMethod, which goes through addCall, where the host is created
 * and the timing loop started.
 */
#include "support/single_class.h"

#include "testhost/NullShaderAPI.h"
#include "testhost/StateBuilder.h"

namespace oxa {
namespace bench {

ShadeState materialHit() {
    ShadeState s = testhost::makeState();
    testhost::setPhysicalVertexInputs(s, Vec3f{0, 1, 0}, Vec3f{1, 0, 0}, Vec2f{0.25f, 0.75f});
    s.rayDir = Vec3f{0.3f, 0.1f, -0.948683f};
    s.position = Vec3f{0.3f, 0.7f, 0.2f};
    return s;
}

benchmark::internal::Benchmark* addCall(const std::string& name, const Call& call,
                                        const ShadeState& state) {
    // The lambda copies call and state, so the caller's may go out of scope before the benchmarks
    // run. The shader is held by pointer and must outlive them.
    return configure(
        benchmark::RegisterBenchmark(name.c_str(), [call, state](benchmark::State& st) {
            testhost::NullShaderAPI api(4);
            runCalls(st, call, &api, state);
        }));
}

benchmark::internal::Benchmark* addMethod(const std::string& name, const IShaderBase& shader,
                                          Method method, const ShadeState& state) {
    // The kernel pointer is null, so method must not be Method::Kernel, which dispatches through
    // it.
    return addCall(name, Call{method, &shader, nullptr}, state);
}

void addDefaultsAndSet(const std::string& prefix, const std::vector<Method>& methods,
                       const IShaderBase& plain, const IShaderBase& set, const std::string& suffix,
                       const ShadeState& state) {
    for (Method m : methods) {
        addMethod(prefix + methodName(m) + "/defaults", plain, m, state);
        addMethod(prefix + methodName(m) + suffix, set, m, state);
    }
}

const std::vector<Method>& shadeSampleTransfer() {
    static const std::vector<Method> methods{Method::Shade, Method::Sample, Method::Transfer};
    return methods;
}

}  // namespace bench
}  // namespace oxa
