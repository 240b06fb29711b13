// Kept in a file of its own so that no compiler can inline it into the timing loop: every
// benchmark pays the same call, and the instruction counts collect inside exactly this function.
#include "support/harness.h"

namespace {

inline void dispatch(const oxa::bench::Call* call, oxa::IShaderAPI* api, oxa::ShadeState* state) {
    using oxa::bench::Method;
    switch (call->method) {
        case Method::Shade:
            static_cast<const oxa::MaterialShader*>(call->shader)->shade(api, *state);
            return;
        case Method::Transmission:
            static_cast<const oxa::MaterialShader*>(call->shader)->transmission(api, *state);
            return;
        case Method::Transfer:
            static_cast<const oxa::MaterialShader*>(call->shader)->transfer(api, *state);
            return;
        case Method::Sample:
            static_cast<const oxa::MaterialShader*>(call->shader)->sample(api, *state);
            return;
        case Method::Illumination:
            static_cast<const oxa::LightShader*>(call->shader)->illumination(api, *state);
            return;
        case Method::Environment:
            static_cast<const oxa::EnvironmentShader*>(call->shader)->shade(api, *state);
            return;
        case Method::Kernel:
            call->kernel(api, *state);
            return;
    }
}

}  // namespace

extern "C" void oxa_bench_one_call(const oxa::bench::Call* call, oxa::IShaderAPI* api,
                                   oxa::ShadeState* state) {
    dispatch(call, api, state);
}

extern "C" void oxa_bench_warm_call(const oxa::bench::Call* call, oxa::IShaderAPI* api,
                                    oxa::ShadeState* state) {
    dispatch(call, api, state);
}
