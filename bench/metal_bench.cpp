// Cost per call of the metal material's shade, sample, transfer and transmission on the null
// host: at its defaults, and finished (anodized finish turning the lobe, patina, flecks, both
// frame bumps, a perforated cut-out).
#include <memory>

#include "materials/metal_maps.h"
#include "materials/vexa_quor_Mtl_Metal.h"
#include "support/harness.h"
#include "testhost/NullShaderAPI.h"
#include "testhost/StateBuilder.h"

namespace {

using oxa::Vec3f;
using oxa::Vec4f;
using oxa::vexa_quor_Mtl_Metal;
using oxa::bench::Method;

oxa::testhost::ConstantTexture2D& texture() {
    static auto* t = new oxa::testhost::ConstantTexture2D(Vec4f{0.6f, 0.4f, 0.3f, 1.0f});
    return *t;
}

const vexa_quor_Mtl_Metal& material(bool heavy) {
    static vexa_quor_Mtl_Metal* plain = new vexa_quor_Mtl_Metal();
    static vexa_quor_Mtl_Metal* busy = [] {
        auto* m = new vexa_quor_Mtl_Metal();
        const oxa::TextureSampler2D t{&texture(), 1, 0};
        m->u_diffuseColor = Vec3f{0.1f, 0.1f, 0.1f};
        m->u_brdfCurvePower = 5.0f;
        m->u_brdf00Reflectivity = 0.6f;
        m->u_brdf90Reflectivity = 1.0f;
        m->u_roughValue = 0.2f;
        m->u_anisotropyValue = 0.5f;
        m->u_glossyValueU = 0.1f;
        m->u_glossyValueV = 0.05f;
        m->u_reflectSwitcher = oxa::metal::FINISH_ANODIZED;
        m->u_anisoRotSwitcher = oxa::metal::FINISH_ANODIZED;
        m->u_reflectColor = Vec3f{0.9f, 0.8f, 0.7f};
        m->u_reflMapAmount = 1.0f;
        m->u_anisorotMapAmount = 1.0f;
        m->u_patinaEnable = true;
        m->n_patinaPercent = 0.3f;
        m->u_patinaColor = Vec3f{0.2f, 0.5f, 0.4f};
        m->u_patinaGlossy = 0.5f;
        m->u_flecksEnable = true;
        m->u_patternEnable = true;
        m->u_patternMap = t;
        m->u_patternAmount = 0.2f;
        m->u_bumpSwitcher = oxa::metal::BUMP_FINISH;
        m->u_cutoutsSwitcher = oxa::metal::CUTOUT_HEXAGONS;
        m->u_otherScale = 4.0f;
        m->u_uvDefScale = 1.0f;
        m->u_cutoutsCenter = 0.5f;
        m->u_cutoutsSpace = 0.2f;
        m->u_cutoutsSize = 0.8f;
        return m;
    }();
    return heavy ? *busy : *plain;
}

void run(benchmark::State& st, Method method, bool heavy) {
    oxa::testhost::NullShaderAPI api(4);
    oxa::ShadeState s = oxa::testhost::makeState();
    oxa::testhost::setPhysicalVertexInputs(s, Vec3f{0, 1, 0}, Vec3f{1, 0, 0},
                                           oxa::Vec2f{0.25f, 0.75f});
    s.rayDir = Vec3f{0.3f, 0.1f, -0.948683f};
    s.position = Vec3f{0.3f, 0.7f, 0.2f};
    s.scatterDir = Vec3f{-0.3f, 0.1f, 0.948683f};
    const oxa::bench::Call call{method, &material(heavy), nullptr};
    oxa::bench::runCalls(st, call, &api, s);
}

[[maybe_unused]] const bool registered = [] {
    const struct {
        const char* name;
        Method method;
    } methods[] = {{"shade", Method::Shade},
                   {"sample", Method::Sample},
                   {"transfer", Method::Transfer},
                   {"transmission", Method::Transmission}};
    for (const auto& m : methods) {
        for (int heavy = 0; heavy < 2; ++heavy) {
            const std::string name =
                std::string("metal/") + m.name + (heavy ? "/finished" : "/defaults");
            const Method method = m.method;
            oxa::bench::configure(benchmark::RegisterBenchmark(
                name.c_str(),
                [method, heavy](benchmark::State& st) { run(st, method, heavy != 0); }));
        }
    }
    return true;
}();

}  // namespace
