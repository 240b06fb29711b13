// Cost per call of the nested-noise Ward variant on the null host: shade, sample and transfer
// at its defaults (every graph gated off), and with both normal slots and the diffuse colour
// on its graphs (seven nodes each, a graph per slot and per lobe-colour call).
#include <string>

#include "support/harness.h"
#include "testhost/NullShaderAPI.h"
#include "testhost/StateBuilder.h"
#include "variants/vexa_quor_Mtl_Ward_33632204.h"

namespace {

using oxa::Vec3f;
using oxa::Vec4f;
using oxa::vexa_quor_Mtl_Ward_33632204;
using oxa::bench::Method;

// Regular root, fractal color1 and turbulent color2 nodes over four bound bitmaps.
#define VAR33_GRAPH(m, input)                                                                \
    do {                                                                                     \
        const oxa::TextureSampler2D t{&oxa::bench::constantTexture2D(), 1, 0};               \
        (m).input##_Noise_xform = oxa::bench::identity4();                                   \
        (m).input##_Noise_size = 0.5f;                                                       \
        (m).input##_Noise_thresholdHigh = 1.0f;                                              \
        (m).input##_Noise_color1_Noise_xform = oxa::bench::identity4();                      \
        (m).input##_Noise_color1_Noise_type = oxa::NOISE_TYPE_FRACTAL;                       \
        (m).input##_Noise_color1_Noise_levels = 3.0f;                                        \
        (m).input##_Noise_color1_Noise_size = 0.25f;                                         \
        (m).input##_Noise_color1_Noise_thresholdHigh = 1.0f;                                 \
        (m).input##_Noise_color2_Noise_xform = oxa::bench::identity4();                      \
        (m).input##_Noise_color2_Noise_type = oxa::NOISE_TYPE_TURBULENCE;                    \
        (m).input##_Noise_color2_Noise_levels = 2.0f;                                        \
        (m).input##_Noise_color2_Noise_size = 1.0f;                                          \
        (m).input##_Noise_color2_Noise_thresholdHigh = 1.0f;                                 \
        (m).input##_Noise_color1_Noise_color1_UnifiedBitmap_xform = oxa::bench::identity4(); \
        (m).input##_Noise_color1_Noise_color1_UnifiedBitmap_texture = t;                     \
        (m).input##_Noise_color1_Noise_color1_UnifiedBitmap_amount = 1.0f;                   \
        (m).input##_Noise_color1_Noise_color1_UnifiedBitmap_gain = Vec3f{1, 1, 1};           \
        (m).input##_Noise_color1_Noise_color2_UnifiedBitmap_xform = oxa::bench::identity4(); \
        (m).input##_Noise_color1_Noise_color2_UnifiedBitmap_texture = t;                     \
        (m).input##_Noise_color1_Noise_color2_UnifiedBitmap_amount = 0.5f;                   \
        (m).input##_Noise_color1_Noise_color2_UnifiedBitmap_gain = Vec3f{1, 0.5f, 0.5f};     \
        (m).input##_Noise_color2_Noise_color1_UnifiedBitmap_xform = oxa::bench::identity4(); \
        (m).input##_Noise_color2_Noise_color1_UnifiedBitmap_texture = t;                     \
        (m).input##_Noise_color2_Noise_color1_UnifiedBitmap_amount = 0.8f;                   \
        (m).input##_Noise_color2_Noise_color1_UnifiedBitmap_gain = Vec3f{0.5f, 1, 0.5f};     \
        (m).input##_Noise_color2_Noise_color2_UnifiedBitmap_xform = oxa::bench::identity4(); \
        (m).input##_Noise_color2_Noise_color2_UnifiedBitmap_texture = t;                     \
        (m).input##_Noise_color2_Noise_color2_UnifiedBitmap_amount = 1.0f;                   \
        (m).input##_Noise_color2_Noise_color2_UnifiedBitmap_gain = Vec3f{0.5f, 0.5f, 1};     \
    } while (false)

const vexa_quor_Mtl_Ward_33632204& material(bool on) {
    static auto* plain = new vexa_quor_Mtl_Ward_33632204();
    static auto* graph = [] {
        auto* m = new vexa_quor_Mtl_Ward_33632204();
        m->u_diffuseColor = Vec3f{0.5f, 0.4f, 0.3f};
        m->u_roughValue = 0.2f;
        m->u_anisotropyValue = 0.5f;
        m->u_normal0MapEnable = true;
        m->u_normal1MapEnable = true;
        m->u_normal0Amount = 0.1f;
        m->u_normal1Amount = 0.05f;
        m->u_diffuseMapEnable = true;
        VAR33_GRAPH(*m, _ward_normal0_map);
        VAR33_GRAPH(*m, _ward_diffuse_color);
        return m;
    }();
    return on ? *graph : *plain;
}

void run(benchmark::State& st, Method method, bool on) {
    oxa::testhost::NullShaderAPI api(4);
    oxa::ShadeState s = oxa::testhost::makeState();
    oxa::testhost::setPhysicalVertexInputs(s, Vec3f{0, 1, 0}, Vec3f{1, 0, 0},
                                           oxa::Vec2f{0.25f, 0.75f});
    s.rayDir = Vec3f{0.3f, 0.1f, -0.948683f};
    s.position = Vec3f{0.3f, 0.7f, 0.2f};
    const oxa::bench::Call call{method, &material(on), nullptr};
    oxa::bench::runCalls(st, call, &api, s);
}

[[maybe_unused]] const bool registered = [] {
    const struct {
        const char* name;
        Method method;
    } methods[] = {
        {"shade", Method::Shade}, {"sample", Method::Sample}, {"transfer", Method::Transfer}};
    for (const auto& m : methods) {
        for (int on = 0; on < 2; ++on) {
            const std::string name = std::string("variants/nested_noise/33632204/") + m.name +
                                     (on ? "/graphs" : "/defaults");
            const Method method = m.method;
            oxa::bench::configure(benchmark::RegisterBenchmark(
                name.c_str(), [method, on](benchmark::State& st) { run(st, method, on != 0); }));
        }
    }
    return true;
}();

}  // namespace
