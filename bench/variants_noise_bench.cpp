// Cost per call of the Ward variants with noise graphs on the null host: shade, sample and
// transfer at their defaults (every graph gated off), and with the graph switched on.
#include <memory>
#include <string>

#include "support/harness.h"
#include "testhost/NullShaderAPI.h"
#include "testhost/StateBuilder.h"
#include "variants/vexa_quor_Mtl_Ward_120b7820.h"
#include "variants/vexa_quor_Mtl_Ward_5ba0bfff.h"
#include "variants/vexa_quor_Mtl_Ward_ccb3a2e6.h"

namespace {

using oxa::Vec3f;
using oxa::Vec4f;
using oxa::bench::Method;

template <class M>
void lobes(M& m) {
    m.u_diffuseColor = Vec3f{0.5f, 0.4f, 0.3f};
    m.u_roughValue = 0.2f;
    m.u_anisotropyValue = 0.5f;
}

const oxa::MaterialShader& noiseDiffuse(bool on) {
    static auto* plain = new oxa::vexa_quor_Mtl_Ward_120b7820();
    static auto* graph = [] {
        auto* m = new oxa::vexa_quor_Mtl_Ward_120b7820();
        lobes(*m);
        m->u_diffuseMapEnable = true;
        m->_ward_diffuse_color_Noise_xform = oxa::bench::identity4();
        m->_ward_diffuse_color_Noise_type = oxa::NOISE_TYPE_FRACTAL;
        m->_ward_diffuse_color_Noise_levels = 4.0f;
        m->_ward_diffuse_color_Noise_size = 0.5f;
        m->_ward_diffuse_color_Noise_thresholdHigh = 1.0f;
        m->_ward_diffuse_color_Noise_color1 = Vec4f{0.8f, 0.3f, 0.1f, 1.0f};
        m->_ward_diffuse_color_Noise_color2 = Vec4f{0.1f, 0.3f, 0.8f, 1.0f};
        return m;
    }();
    return on ? static_cast<const oxa::MaterialShader&>(*graph) : *plain;
}

const oxa::MaterialShader& noiseNormal(bool on) {
    static auto* plain = new oxa::vexa_quor_Mtl_Ward_5ba0bfff();
    static auto* graph = [] {
        auto* m = new oxa::vexa_quor_Mtl_Ward_5ba0bfff();
        lobes(*m);
        m->u_normal0MapEnable = true;
        m->u_normal1MapEnable = true;
        m->u_normal0Amount = 0.1f;
        m->u_normal1Amount = 0.05f;
        m->_ward_normal0_map_Noise_xform = oxa::bench::identity4();
        m->_ward_normal0_map_Noise_type = oxa::NOISE_TYPE_TURBULENCE;
        m->_ward_normal0_map_Noise_levels = 3.0f;
        m->_ward_normal0_map_Noise_size = 0.25f;
        m->_ward_normal0_map_Noise_thresholdHigh = 1.0f;
        m->_ward_normal0_map_Noise_color2 = Vec4f{0.3f, 0.3f, 1.0f, 1.0f};
        return m;
    }();
    return on ? static_cast<const oxa::MaterialShader&>(*graph) : *plain;
}

const oxa::MaterialShader& noiseBitmaps(bool on) {
    static auto* plain = new oxa::vexa_quor_Mtl_Ward_ccb3a2e6();
    static auto* graph = [] {
        auto* m = new oxa::vexa_quor_Mtl_Ward_ccb3a2e6();
        const oxa::TextureSampler2D t{&oxa::bench::constantTexture2D(), 1, 0};
        lobes(*m);
        m->u_diffuseMapEnable = true;
        m->_ward_diffuse_color_Noise_xform = oxa::bench::identity4();
        m->_ward_diffuse_color_Noise_size = 0.5f;
        m->_ward_diffuse_color_Noise_thresholdHigh = 1.0f;
        m->_ward_diffuse_color_Noise_color1_UnifiedBitmap_xform = oxa::bench::identity4();
        m->_ward_diffuse_color_Noise_color1_UnifiedBitmap_texture = t;
        m->_ward_diffuse_color_Noise_color1_UnifiedBitmap_amount = 1.0f;
        m->_ward_diffuse_color_Noise_color1_UnifiedBitmap_gain = Vec3f{1, 1, 1};
        m->_ward_diffuse_color_Noise_color2_UnifiedBitmap_xform = oxa::bench::identity4();
        m->_ward_diffuse_color_Noise_color2_UnifiedBitmap_texture = t;
        m->_ward_diffuse_color_Noise_color2_UnifiedBitmap_amount = 0.5f;
        m->_ward_diffuse_color_Noise_color2_UnifiedBitmap_gain = Vec3f{1, 0.5f, 0.5f};
        return m;
    }();
    return on ? static_cast<const oxa::MaterialShader&>(*graph) : *plain;
}

void run(benchmark::State& st, const oxa::MaterialShader& m, Method method) {
    oxa::testhost::NullShaderAPI api(4);
    oxa::ShadeState s = oxa::testhost::makeState();
    oxa::testhost::setPhysicalVertexInputs(s, Vec3f{0, 1, 0}, Vec3f{1, 0, 0},
                                           oxa::Vec2f{0.25f, 0.75f});
    s.rayDir = Vec3f{0.3f, 0.1f, -0.948683f};
    s.position = Vec3f{0.3f, 0.7f, 0.2f};
    const oxa::bench::Call call{method, &m, nullptr};
    oxa::bench::runCalls(st, call, &api, s);
}

[[maybe_unused]] const bool registered = [] {
    const struct {
        const char* name;
        const oxa::MaterialShader& (*material)(bool);
    } classes[] = {
        {"120b7820", noiseDiffuse}, {"5ba0bfff", noiseNormal}, {"ccb3a2e6", noiseBitmaps}};
    const struct {
        const char* name;
        Method method;
    } methods[] = {
        {"shade", Method::Shade}, {"sample", Method::Sample}, {"transfer", Method::Transfer}};
    for (const auto& c : classes) {
        for (const auto& m : methods) {
            for (int on = 0; on < 2; ++on) {
                const std::string name = std::string("variants/noise/") + c.name + "/" + m.name +
                                         (on ? "/graph" : "/defaults");
                const oxa::MaterialShader& material = c.material(on != 0);
                const Method method = m.method;
                oxa::bench::configure(benchmark::RegisterBenchmark(
                    name.c_str(),
                    [&material, method](benchmark::State& st) { run(st, material, method); }));
            }
        }
    }
    return true;
}();

}  // namespace
