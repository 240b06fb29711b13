// Cost per call of the solid glass and the glazing on the null host: shade, sample and transfer
// at their defaults, and the solid glass rough, bumped and absorbing on a ray that leaves it.
#include <memory>
#include <string>

#include "materials/vexa_quor_Mtl_Dielectric.h"
#include "materials/vexa_quor_Mtl_Glazing.h"
#include "support/harness.h"
#include "testhost/NullShaderAPI.h"
#include "testhost/StateBuilder.h"

namespace {

using oxa::Vec3f;
using oxa::bench::Method;

const oxa::vexa_quor_Mtl_Dielectric& dielectric(bool heavy) {
    static auto* plain = new oxa::vexa_quor_Mtl_Dielectric();
    static auto* busy = [] {
        auto* m = new oxa::vexa_quor_Mtl_Dielectric();
        m->u_roughValue = 0.2f;
        m->u_procedureMapEnable = 1;
        m->u_procedureMapAmount = 0.3f;
        m->u_falloffEnable = true;
        m->u_absorptionCoef = Vec3f{0.5f, 0.2f, 0.1f};
        return m;
    }();
    return heavy ? *busy : *plain;
}

const oxa::vexa_quor_Mtl_Glazing& glazing() {
    static auto* m = new oxa::vexa_quor_Mtl_Glazing();
    return *m;
}

void run(benchmark::State& st, const oxa::MaterialShader* shader, Method method, bool entering) {
    oxa::testhost::NullShaderAPI api(4);
    oxa::ShadeState s = oxa::testhost::makeState();
    oxa::testhost::setPhysicalVertexInputs(s, Vec3f{0, 1, 0}, Vec3f{1, 0, 0},
                                           oxa::Vec2f{0.25f, 0.75f});
    s.rayDir = Vec3f{0.3f, 0.1f, -0.948683f};
    s.position = Vec3f{0.3f, 0.7f, 0.2f};
    s.entering = entering;
    const oxa::bench::Call call{method, shader, nullptr};
    oxa::bench::runCalls(st, call, &api, s);
}

[[maybe_unused]] const bool registered = [] {
    const struct {
        const char* name;
        Method method;
    } methods[] = {
        {"shade", Method::Shade}, {"sample", Method::Sample}, {"transfer", Method::Transfer}};
    for (const auto& m : methods) {
        const Method method = m.method;
        oxa::bench::configure(benchmark::RegisterBenchmark(
            (std::string("glass/dielectric/") + m.name + "/defaults").c_str(),
            [method](benchmark::State& st) { run(st, &dielectric(false), method, true); }));
        oxa::bench::configure(benchmark::RegisterBenchmark(
            (std::string("glass/dielectric/") + m.name + "/heavy/leaving").c_str(),
            [method](benchmark::State& st) { run(st, &dielectric(true), method, false); }));
        oxa::bench::configure(benchmark::RegisterBenchmark(
            (std::string("glass/glazing/") + m.name + "/defaults").c_str(),
            [method](benchmark::State& st) { run(st, &glazing(), method, true); }));
    }
    return true;
}();

}  // namespace
