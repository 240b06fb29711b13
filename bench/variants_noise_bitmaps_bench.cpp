// Cost per call of vexa_quor_Mtl_Ward_aa598cb4 on the null host: shade, transmission, sample and
// transfer at its defaults (every graph gated off), and with both graphs on (the normal graph
// in both slots, the diffuse graph as fractal noise over two bound bitmaps).
#include "support/harness.h"
#include "support/single_class.h"
#include "variants/vexa_quor_Mtl_Ward_aa598cb4.h"

namespace {

using oxa::Vec3f;
using oxa::vexa_quor_Mtl_Ward_aa598cb4;
using oxa::bench::Method;

oxa::Mat3f identity3() {
    oxa::Mat3f m;
    for (float& x : m.m) x = 0.0f;
    m[0] = m[4] = m[8] = 1.0f;
    return m;
}

void graphs(vexa_quor_Mtl_Ward_aa598cb4& m) {
    oxa::bench::wardLobes(m);
    m.u_transparency = true;
    m.u_transparencyValue = 0.3f;

    oxa::bench::bothNormalSlots(m);
    m.u_normal0Transform = identity3();
    m.u_normal1Transform = identity3();
    m._ward_normal0_map_Noise_xform = oxa::bench::identity4();
    m._ward_normal0_map_Noise_size = 0.25f;
    m._ward_normal0_map_Noise_thresholdHigh = 1.0f;
    OXA_BENCH_BITMAP_NODE(m, _ward_normal0_map_Noise_color1_UnifiedBitmap, 1.0f, (Vec3f{1, 1, 1}));
    OXA_BENCH_BITMAP_NODE(m, _ward_normal0_map_Noise_color2_UnifiedBitmap, -1.0f, (Vec3f{1, 1, 1}));

    m.u_diffuseMapEnable = true;
    oxa::bench::noiseOverBitmapsDiffuse(m);
    m._ward_diffuse_color_Noise_type = oxa::NOISE_TYPE_FRACTAL;
    m._ward_diffuse_color_Noise_levels = 4.0f;
}

[[maybe_unused]] const bool registered = [] {
    oxa::ShadeState entering = oxa::bench::materialHit();
    entering.texturePoint = Vec3f{0.4f, -1.3f, 2.2f};
    oxa::ShadeState leaving = entering;
    entering.entering = true;
    leaving.entering = false;
    oxa::bench::addDefaultsAndSetUp<vexa_quor_Mtl_Ward_aa598cb4, graphs>(
        "variants/noise_bitmaps/aa598cb4/",
        {Method::Shade, Method::Transmission, Method::Sample, Method::Transfer}, "/graphs",
        entering);
    // A ray leaving the object: the diffuse graph runs for both lobe-colour steps.
    oxa::bench::addMethod("variants/noise_bitmaps/aa598cb4/shade/graphs/leaving",
                          oxa::bench::setUpBy<vexa_quor_Mtl_Ward_aa598cb4, graphs>(), Method::Shade,
                          leaving);
    return true;
}();

}  // namespace
