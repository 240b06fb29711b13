// Cost per call of the bitmap-normal and bitmap-cut-out Ward variants on the null host: shade,
// sample and transfer at their defaults (every graph gated off), and with their graphs switched
// on (both normal slots or the cut-out, and the noise-over-bitmaps diffuse colour); transmission
// for the cut-out variant, where its graph is read too.
#include <string>

#include "support/harness.h"
#include "testhost/NullShaderAPI.h"
#include "testhost/StateBuilder.h"
#include "variants/vexa_quor_Mtl_Ward_5592d496.h"
#include "variants/vexa_quor_Mtl_Ward_82261344.h"

namespace {

using oxa::Vec3f;
using oxa::Vec4f;
using oxa::bench::Method;

template <class M>
void diffuseGraph(M& m) {
    const oxa::TextureSampler2D t{&oxa::bench::constantTexture2D(), 1, 0};
    m.u_diffuseColor = Vec3f{0.5f, 0.4f, 0.3f};
    m.u_roughValue = 0.2f;
    m.u_anisotropyValue = 0.5f;
    m.u_diffuseMapEnable = true;
    m._ward_diffuse_color_Noise_xform = oxa::bench::identity4();
    m._ward_diffuse_color_Noise_size = 0.5f;
    m._ward_diffuse_color_Noise_thresholdHigh = 1.0f;
    m._ward_diffuse_color_Noise_color1_UnifiedBitmap_xform = oxa::bench::identity4();
    m._ward_diffuse_color_Noise_color1_UnifiedBitmap_texture = t;
    m._ward_diffuse_color_Noise_color1_UnifiedBitmap_amount = 1.0f;
    m._ward_diffuse_color_Noise_color1_UnifiedBitmap_gain = Vec3f{1, 1, 1};
    m._ward_diffuse_color_Noise_color2_UnifiedBitmap_xform = oxa::bench::identity4();
    m._ward_diffuse_color_Noise_color2_UnifiedBitmap_texture = t;
    m._ward_diffuse_color_Noise_color2_UnifiedBitmap_amount = 0.5f;
    m._ward_diffuse_color_Noise_color2_UnifiedBitmap_gain = Vec3f{1, 0.5f, 0.5f};
}

const oxa::MaterialShader& bitmapNormal(bool on) {
    static auto* plain = new oxa::vexa_quor_Mtl_Ward_5592d496();
    static auto* graph = [] {
        auto* m = new oxa::vexa_quor_Mtl_Ward_5592d496();
        diffuseGraph(*m);
        m->u_normal0MapEnable = true;
        m->u_normal1MapEnable = true;
        m->u_normal0Amount = 0.1f;
        m->u_normal1Amount = 0.05f;
        m->_ward_normal0_map_UnifiedBitmap_xform = oxa::bench::identity4();
        m->_ward_normal0_map_UnifiedBitmap_texture =
            oxa::TextureSampler2D{&oxa::bench::constantTexture2D(), 1, 0};
        m->_ward_normal0_map_UnifiedBitmap_amount = 1.0f;
        m->_ward_normal0_map_UnifiedBitmap_gain = Vec3f{1, 1, 1};
        return m;
    }();
    return on ? static_cast<const oxa::MaterialShader&>(*graph) : *plain;
}

const oxa::MaterialShader& bitmapCutout(bool on) {
    static auto* plain = new oxa::vexa_quor_Mtl_Ward_82261344();
    static auto* graph = [] {
        auto* m = new oxa::vexa_quor_Mtl_Ward_82261344();
        diffuseGraph(*m);
        // Red 0.6: a partly cut surface, traced through and blended.
        m->u_cutoutMapEnable = true;
        m->_ward_cutout_map_UnifiedBitmap_xform = oxa::bench::identity4();
        m->_ward_cutout_map_UnifiedBitmap_texture =
            oxa::TextureSampler2D{&oxa::bench::constantTexture2D(), 1, 0};
        m->_ward_cutout_map_UnifiedBitmap_amount = 1.0f;
        m->_ward_cutout_map_UnifiedBitmap_gain = Vec3f{1, 1, 1};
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

void add(const char* cls, const char* method, bool on, const oxa::MaterialShader& material,
         Method m) {
    const std::string name =
        std::string("variants/bitmap/") + cls + "/" + method + (on ? "/graph" : "/defaults");
    oxa::bench::configure(benchmark::RegisterBenchmark(
        name.c_str(), [&material, m](benchmark::State& st) { run(st, material, m); }));
}

[[maybe_unused]] const bool registered = [] {
    const struct {
        const char* name;
        Method method;
    } methods[] = {
        {"shade", Method::Shade}, {"sample", Method::Sample}, {"transfer", Method::Transfer}};
    for (const auto& m : methods) {
        for (int on = 0; on < 2; ++on) {
            add("5592d496", m.name, on != 0, bitmapNormal(on != 0), m.method);
            add("82261344", m.name, on != 0, bitmapCutout(on != 0), m.method);
        }
    }
    for (int on = 0; on < 2; ++on)
        add("82261344", "transmission", on != 0, bitmapCutout(on != 0), Method::Transmission);
    return true;
}();

}  // namespace
