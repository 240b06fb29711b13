// Cost per call of the nested-noise Ward variant on the null host: shade, sample and transfer
// at its defaults (every graph gated off), and with both normal slots and the diffuse colour
// on its graphs (seven nodes each, a graph per slot and per lobe-colour call).
#include "support/harness.h"
#include "support/single_class.h"
#include "variants/vexa_quor_Mtl_Ward_33632204.h"

namespace {

using oxa::Vec3f;
using oxa::vexa_quor_Mtl_Ward_33632204;

// Regular root, fractal color1 and turbulent color2 nodes over four bound bitmaps.
#define VAR33_GRAPH(m, input)                                                           \
    do {                                                                                \
        (m).input##_Noise_xform = oxa::bench::identity4();                              \
        (m).input##_Noise_size = 0.5f;                                                  \
        (m).input##_Noise_thresholdHigh = 1.0f;                                         \
        (m).input##_Noise_color1_Noise_xform = oxa::bench::identity4();                 \
        (m).input##_Noise_color1_Noise_type = oxa::NOISE_TYPE_FRACTAL;                  \
        (m).input##_Noise_color1_Noise_levels = 3.0f;                                   \
        (m).input##_Noise_color1_Noise_size = 0.25f;                                    \
        (m).input##_Noise_color1_Noise_thresholdHigh = 1.0f;                            \
        (m).input##_Noise_color2_Noise_xform = oxa::bench::identity4();                 \
        (m).input##_Noise_color2_Noise_type = oxa::NOISE_TYPE_TURBULENCE;               \
        (m).input##_Noise_color2_Noise_levels = 2.0f;                                   \
        (m).input##_Noise_color2_Noise_size = 1.0f;                                     \
        (m).input##_Noise_color2_Noise_thresholdHigh = 1.0f;                            \
        OXA_BENCH_BITMAP_NODE(m, input##_Noise_color1_Noise_color1_UnifiedBitmap, 1.0f, \
                              (Vec3f{1, 1, 1}));                                        \
        OXA_BENCH_BITMAP_NODE(m, input##_Noise_color1_Noise_color2_UnifiedBitmap, 0.5f, \
                              (Vec3f{1, 0.5f, 0.5f}));                                  \
        OXA_BENCH_BITMAP_NODE(m, input##_Noise_color2_Noise_color1_UnifiedBitmap, 0.8f, \
                              (Vec3f{0.5f, 1, 0.5f}));                                  \
        OXA_BENCH_BITMAP_NODE(m, input##_Noise_color2_Noise_color2_UnifiedBitmap, 1.0f, \
                              (Vec3f{0.5f, 0.5f, 1}));                                  \
    } while (false)

void graphs(vexa_quor_Mtl_Ward_33632204& m) {
    oxa::bench::wardLobes(m);
    oxa::bench::bothNormalSlots(m);
    m.u_diffuseMapEnable = true;
    VAR33_GRAPH(m, _ward_normal0_map);
    VAR33_GRAPH(m, _ward_diffuse_color);
}

[[maybe_unused]] const bool registered = [] {
    oxa::bench::addDefaultsAndSetUp<vexa_quor_Mtl_Ward_33632204, graphs>(
        "variants/nested_noise/33632204/", oxa::bench::shadeSampleTransfer(), "/graphs",
        oxa::bench::materialHit());
    return true;
}();

}  // namespace
