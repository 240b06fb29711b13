// Cost per call of the tile Ward variants on the null host: shade, sample and transfer at their
// defaults (every graph gated off), and with the bitmap normal map and the wall graph on.
#include <string>

#include "support/harness.h"
#include "testhost/NullShaderAPI.h"
#include "testhost/StateBuilder.h"
#include "variants/vexa_quor_Mtl_Ward_b9aac246.h"
#include "variants/vexa_quor_Mtl_Ward_f05db29e.h"

namespace {

using oxa::Vec3f;
using oxa::Vec4f;
using oxa::bench::Method;

// Lobes, both normal slots on the bitmap node.
template <class M>
void common(M& m) {
    const oxa::TextureSampler2D t{&oxa::bench::constantTexture2D(), 1, 0};
    m.u_diffuseColor = Vec3f{0.5f, 0.4f, 0.3f};
    m.u_roughValue = 0.2f;
    m.u_anisotropyValue = 0.5f;
    m.u_normal0MapEnable = true;
    m.u_normal1MapEnable = true;
    m.u_normal0Amount = 0.1f;
    m.u_normal1Amount = 0.05f;
    m._ward_normal0_map_UnifiedBitmap_xform = oxa::bench::identity4();
    m._ward_normal0_map_UnifiedBitmap_texture = t;
    m._ward_normal0_map_UnifiedBitmap_amount = 1.0f;
    m._ward_normal0_map_UnifiedBitmap_gain = Vec3f{1, 1, 1};
    m.u_diffuseMapEnable = true;
}

#define OXA_BENCH_WALL(m, tile, count)                                         \
    do {                                                                       \
        const oxa::TextureSampler2D t{&oxa::bench::constantTexture2D(), 1, 0}; \
        (m).tile##_xform = oxa::bench::identity4();                            \
        (m).tile##_horizontalCount = (count);                                  \
        (m).tile##_verticalCount = 2.0f * (count);                             \
        (m).tile##_horizontalGap = 0.02f;                                      \
        (m).tile##_verticalGap = 0.02f;                                        \
        (m).tile##_colorVariance = 0.2f;                                       \
        (m).tile##_fadeVariance = 0.3f;                                        \
        (m).tile##_brickColor_UnifiedBitmap_xform = oxa::bench::identity4();   \
        (m).tile##_brickColor_UnifiedBitmap_texture = t;                       \
        (m).tile##_brickColor_UnifiedBitmap_amount = 1.0f;                     \
        (m).tile##_brickColor_UnifiedBitmap_gain = Vec3f{1, 1, 1};             \
        (m).tile##_mortarColor_UnifiedBitmap_xform = oxa::bench::identity4();  \
        (m).tile##_mortarColor_UnifiedBitmap_texture = t;                      \
        (m).tile##_mortarColor_UnifiedBitmap_amount = 0.5f;                    \
        (m).tile##_mortarColor_UnifiedBitmap_gain = Vec3f{1, 1, 1};            \
    } while (false)

const oxa::MaterialShader& tile(bool on) {
    static auto* plain = new oxa::vexa_quor_Mtl_Ward_f05db29e();
    static auto* graph = [] {
        auto* m = new oxa::vexa_quor_Mtl_Ward_f05db29e();
        common(*m);
        OXA_BENCH_WALL(*m, _ward_diffuse_color_Tile, 4.0f);
        return m;
    }();
    return on ? static_cast<const oxa::MaterialShader&>(*graph) : *plain;
}

const oxa::MaterialShader& noiseTiles(bool on) {
    static auto* plain = new oxa::vexa_quor_Mtl_Ward_b9aac246();
    static auto* graph = [] {
        auto* m = new oxa::vexa_quor_Mtl_Ward_b9aac246();
        common(*m);
        OXA_BENCH_WALL(*m, _ward_diffuse_color_Noise_color1_Tile, 4.0f);
        OXA_BENCH_WALL(*m, _ward_diffuse_color_Noise_color2_Tile, 6.0f);
        m->_ward_diffuse_color_Noise_xform = oxa::bench::identity4();
        m->_ward_diffuse_color_Noise_type = oxa::NOISE_TYPE_FRACTAL;
        m->_ward_diffuse_color_Noise_levels = 3.0f;
        m->_ward_diffuse_color_Noise_size = 0.5f;
        m->_ward_diffuse_color_Noise_thresholdHigh = 1.0f;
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
    } classes[] = {{"f05db29e", tile}, {"b9aac246", noiseTiles}};
    const struct {
        const char* name;
        Method method;
    } methods[] = {
        {"shade", Method::Shade}, {"sample", Method::Sample}, {"transfer", Method::Transfer}};
    for (const auto& c : classes) {
        for (const auto& m : methods) {
            for (int on = 0; on < 2; ++on) {
                const std::string name = std::string("variants/tile/") + c.name + "/" + m.name +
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
