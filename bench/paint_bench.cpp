// Cost per call of the metallic paint's shade, sample and transfer and of the mirror's shade and
// sample on the null host: at their defaults, and the paint with its heavier paths on (top coat,
// orange peel, flakes, hue shift, pearl, a base map and a diffuse part that asks for indirect
// light).
#include <memory>
#include <string>

#include "materials/vexa_quor_Mtl_MetallicPaint.h"
#include "materials/vexa_quor_Mtl_Mirror.h"
#include "support/harness.h"
#include "testhost/NullShaderAPI.h"
#include "testhost/StateBuilder.h"

namespace {

using oxa::Vec3f;
using oxa::Vec4f;
using oxa::vexa_quor_Mtl_MetallicPaint;
using oxa::vexa_quor_Mtl_Mirror;
using oxa::bench::Method;

oxa::testhost::ConstantTexture2D& texture() {
    static auto* t = new oxa::testhost::ConstantTexture2D(Vec4f{0.6f, 0.1f, 0.1f, 1.0f});
    return *t;
}

const vexa_quor_Mtl_MetallicPaint& paint(bool heavy) {
    static auto* plain = new vexa_quor_Mtl_MetallicPaint();
    static auto* busy = [] {
        auto* m = new vexa_quor_Mtl_MetallicPaint();
        m->u_topcoatEnable = true;
        m->u_finish = oxa::paint::FINISH_ORANGE_PEEL;
        m->u_flecksEnable = true;
        m->u_flecksSize = 0.05f;
        m->u_hueWeight = 0.3f;
        m->u_shiftedColor = Vec3f{0.2f, 0.1f, 0.4f};
        m->u_pearl = 1;
        m->u_baseMapEnable = true;
        m->u_baseMap = oxa::TextureSampler2D{&texture(), 1, 0};
        m->u_baseTransform = oxa::Mat3f{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
        m->u_baseCurvePower = 5.0f;
        m->u_baseRoughValue = 0.2f;
        return m;
    }();
    return heavy ? *busy : *plain;
}

const vexa_quor_Mtl_Mirror& mirror() {
    static auto* m = [] {
        auto* x = new vexa_quor_Mtl_Mirror();
        x->u_tintColor = Vec3f{0.9f, 0.9f, 0.9f};
        return x;
    }();
    return *m;
}

void run(benchmark::State& st, Method method, const oxa::IShaderBase* shader) {
    oxa::testhost::NullShaderAPI api(4);
    oxa::ShadeState s = oxa::testhost::makeState();
    oxa::testhost::setPhysicalVertexInputs(s, Vec3f{0, 1, 0}, Vec3f{1, 0, 0},
                                           oxa::Vec2f{0.25f, 0.75f});
    s.rayDir = Vec3f{0.3f, 0.1f, -0.948683f};
    s.position = Vec3f{0.3f, 0.7f, 0.2f};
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
        for (int heavy = 0; heavy < 2; ++heavy) {
            const std::string name =
                std::string("paint/") + m.name + (heavy ? "/heavy" : "/defaults");
            const Method method = m.method;
            const oxa::IShaderBase* shader = &paint(heavy != 0);
            oxa::bench::configure(benchmark::RegisterBenchmark(
                name.c_str(), [method, shader](benchmark::State& st) { run(st, method, shader); }));
        }
    }
    for (const auto& m : methods) {
        if (m.method == Method::Transfer) continue;  // the mirror's transfer only clips
        const std::string name = std::string("mirror/") + m.name + "/tinted";
        const Method method = m.method;
        oxa::bench::configure(benchmark::RegisterBenchmark(
            name.c_str(), [method](benchmark::State& st) { run(st, method, &mirror()); }));
    }
    return true;
}();

}  // namespace
