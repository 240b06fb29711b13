// Cost per call of the Ward material's shade, sample and transfer on the null host: at its
// defaults, and with the heavier paths on (transparency, translucency, a normal map, the
// cellular bump, image fade, a cut-out).
#include <memory>

#include "support/harness.h"
#include "testhost/NullShaderAPI.h"
#include "testhost/StateBuilder.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace {

using oxa::Vec3f;
using oxa::Vec4f;
using oxa::vexa_quor_Mtl_Ward;
using oxa::bench::Method;

oxa::testhost::ConstantTexture2D& texture() {
    static auto* t = new oxa::testhost::ConstantTexture2D(Vec4f{0.6f, 0.4f, 0.3f, 1.0f});
    return *t;
}

const vexa_quor_Mtl_Ward& material(bool heavy) {
    static vexa_quor_Mtl_Ward* plain = new vexa_quor_Mtl_Ward();
    static vexa_quor_Mtl_Ward* busy = [] {
        auto* m = new vexa_quor_Mtl_Ward();
        const oxa::TextureSampler2D t{&texture(), 1, 0};
        m->u_diffuseColor = Vec3f{0.5f, 0.4f, 0.3f};
        m->u_brdfCurvePower = 5.0f;
        m->u_brdf00Reflectivity = 0.04f;
        m->u_roughValue = 0.2f;
        m->u_anisotropyValue = 0.5f;
        m->u_anisoRotationValue = 0.3f;
        m->u_diffuseMapEnable = true;
        m->u_diffuseMap = t;
        m->u_imageFadeEnable = oxa::ward::IMAGE_FADE_MAP;
        m->u_imageFadeMap = t;
        m->u_normal0MapEnable = true;
        m->u_normal0Map = t;
        m->u_normal0Amount = 0.2f;
        m->u_procedureMapEnable = oxa::ward::PROCEDURE_MAP_CELLULAR;
        m->u_procedureMapAmount = 0.5f;
        m->u_transparency = true;
        m->u_transparencyValue = 0.4f;
        m->u_translucencyValue = 0.3f;
        m->u_cutoutMapEnable = true;
        m->u_cutoutMap = t;
        return m;
    }();
    return heavy ? *busy : *plain;
}

void run(benchmark::State& st, Method method, bool heavy, bool entering) {
    oxa::testhost::NullShaderAPI api(4);
    oxa::ShadeState s = oxa::testhost::makeState();
    oxa::testhost::setPhysicalVertexInputs(s, Vec3f{0, 1, 0}, Vec3f{1, 0, 0},
                                           oxa::Vec2f{0.25f, 0.75f});
    s.rayDir = Vec3f{0.3f, 0.1f, -0.948683f};
    s.position = Vec3f{0.3f, 0.7f, 0.2f};
    s.entering = entering;
    const oxa::bench::Call call{method, &material(heavy), nullptr};
    oxa::bench::runCalls(st, call, &api, s);
}

[[maybe_unused]] const bool registered = [] {
    const struct {
        const char* name;
        Method method;
    } methods[] = {
        {"shade", Method::Shade}, {"sample", Method::Sample}, {"transfer", Method::Transfer}};
    for (const auto& m : methods) {
        for (int heavy = 0; heavy < 2; ++heavy) {
            const std::string name =
                std::string("ward/") + m.name + (heavy ? "/heavy" : "/defaults");
            const Method method = m.method;
            oxa::bench::configure(benchmark::RegisterBenchmark(
                name.c_str(),
                [method, heavy](benchmark::State& st) { run(st, method, heavy != 0, true); }));
        }
    }
    // A ray leaving a transparent, translucent object: two light loops and two indirect
    // weights.
    oxa::bench::configure(benchmark::RegisterBenchmark(
        "ward/shade/heavy/leaving",
        [](benchmark::State& st) { run(st, Method::Shade, true, false); }));
    return true;
}();

}  // namespace
