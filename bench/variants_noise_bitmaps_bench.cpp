// Cost per call of vexa_quor_Mtl_Ward_aa598cb4 on the null host: shade, transmission, sample and
// transfer at its defaults (every graph gated off), and with both graphs on (the normal graph
// in both slots, the diffuse graph as fractal noise over two bound bitmaps).
#include <string>

#include "support/harness.h"
#include "testhost/NullShaderAPI.h"
#include "testhost/StateBuilder.h"
#include "variants/vexa_quor_Mtl_Ward_aa598cb4.h"

namespace {

using oxa::Vec3f;
using oxa::Vec4f;
using oxa::vexa_quor_Mtl_Ward_aa598cb4;
using oxa::bench::Method;

oxa::Mat3f identity3() {
    oxa::Mat3f m;
    for (float& x : m.m) x = 0.0f;
    m[0] = m[4] = m[8] = 1.0f;
    return m;
}

const vexa_quor_Mtl_Ward_aa598cb4& material(bool graphs) {
    static auto* plain = new vexa_quor_Mtl_Ward_aa598cb4();
    static auto* busy = [] {
        auto* m = new vexa_quor_Mtl_Ward_aa598cb4();
        const oxa::TextureSampler2D t{&oxa::bench::constantTexture2D(), 1, 0};
        m->u_diffuseColor = Vec3f{0.5f, 0.4f, 0.3f};
        m->u_roughValue = 0.2f;
        m->u_anisotropyValue = 0.5f;
        m->u_transparency = true;
        m->u_transparencyValue = 0.3f;

        m->u_normal0MapEnable = true;
        m->u_normal1MapEnable = true;
        m->u_normal0Amount = 0.1f;
        m->u_normal1Amount = 0.05f;
        m->u_normal0Transform = identity3();
        m->u_normal1Transform = identity3();
        m->_ward_normal0_map_Noise_xform = oxa::bench::identity4();
        m->_ward_normal0_map_Noise_size = 0.25f;
        m->_ward_normal0_map_Noise_thresholdHigh = 1.0f;
        m->_ward_normal0_map_Noise_color1_UnifiedBitmap_xform = oxa::bench::identity4();
        m->_ward_normal0_map_Noise_color1_UnifiedBitmap_texture = t;
        m->_ward_normal0_map_Noise_color1_UnifiedBitmap_amount = 1.0f;
        m->_ward_normal0_map_Noise_color1_UnifiedBitmap_gain = Vec3f{1, 1, 1};
        m->_ward_normal0_map_Noise_color2_UnifiedBitmap_xform = oxa::bench::identity4();
        m->_ward_normal0_map_Noise_color2_UnifiedBitmap_texture = t;
        m->_ward_normal0_map_Noise_color2_UnifiedBitmap_amount = -1.0f;
        m->_ward_normal0_map_Noise_color2_UnifiedBitmap_gain = Vec3f{1, 1, 1};

        m->u_diffuseMapEnable = true;
        m->_ward_diffuse_color_Noise_xform = oxa::bench::identity4();
        m->_ward_diffuse_color_Noise_type = oxa::NOISE_TYPE_FRACTAL;
        m->_ward_diffuse_color_Noise_levels = 4.0f;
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
    return graphs ? *busy : *plain;
}

void run(benchmark::State& st, Method method, bool graphs, bool entering) {
    oxa::testhost::NullShaderAPI api(4);
    oxa::ShadeState s = oxa::testhost::makeState();
    oxa::testhost::setPhysicalVertexInputs(s, Vec3f{0, 1, 0}, Vec3f{1, 0, 0},
                                           oxa::Vec2f{0.25f, 0.75f});
    s.rayDir = Vec3f{0.3f, 0.1f, -0.948683f};
    s.position = Vec3f{0.3f, 0.7f, 0.2f};
    s.texturePoint = Vec3f{0.4f, -1.3f, 2.2f};
    s.entering = entering;
    const oxa::bench::Call call{method, &material(graphs), nullptr};
    oxa::bench::runCalls(st, call, &api, s);
}

[[maybe_unused]] const bool registered = [] {
    const struct {
        const char* name;
        Method method;
    } methods[] = {{"shade", Method::Shade},
                   {"transmission", Method::Transmission},
                   {"sample", Method::Sample},
                   {"transfer", Method::Transfer}};
    for (const auto& m : methods) {
        for (int graphs = 0; graphs < 2; ++graphs) {
            const std::string name = std::string("variants/noise_bitmaps/aa598cb4/") + m.name +
                                     (graphs ? "/graphs" : "/defaults");
            const Method method = m.method;
            oxa::bench::configure(benchmark::RegisterBenchmark(
                name.c_str(),
                [method, graphs](benchmark::State& st) { run(st, method, graphs != 0, true); }));
        }
    }
    // A ray leaving the object: the diffuse graph runs for both lobe-colour steps.
    oxa::bench::configure(benchmark::RegisterBenchmark(
        "variants/noise_bitmaps/aa598cb4/shade/graphs/leaving",
        [](benchmark::State& st) { run(st, Method::Shade, true, false); }));
    return true;
}();

}  // namespace
