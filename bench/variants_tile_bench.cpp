// Cost per call of the tile Ward variants on the null host: shade, sample and transfer at their
// defaults (every graph gated off), and with the bitmap normal map and the wall graph on.
#include "support/harness.h"
#include "support/single_class.h"
#include "variants/vexa_quor_Mtl_Ward_b9aac246.h"
#include "variants/vexa_quor_Mtl_Ward_f05db29e.h"

namespace {

using oxa::Vec3f;
using oxa::vexa_quor_Mtl_Ward_b9aac246;
using oxa::vexa_quor_Mtl_Ward_f05db29e;

// Lobes, both normal slots on the bitmap node.
template <class M>
void common(M& m) {
    oxa::bench::wardLobes(m);
    oxa::bench::bothNormalSlots(m);
    OXA_BENCH_BITMAP_NODE(m, _ward_normal0_map_UnifiedBitmap, 1.0f, (Vec3f{1, 1, 1}));
    m.u_diffuseMapEnable = true;
}

// A wall of `count` by twice `count` bricks over bitmap nodes, with narrow gaps and varied colour.
#define OXA_BENCH_WALL(m, tile, count)                                                      \
    do {                                                                                    \
        (m).tile##_xform = oxa::bench::identity4();                                         \
        (m).tile##_horizontalCount = (count);                                               \
        (m).tile##_verticalCount = 2.0f * (count);                                          \
        (m).tile##_horizontalGap = 0.02f;                                                   \
        (m).tile##_verticalGap = 0.02f;                                                     \
        (m).tile##_colorVariance = 0.2f;                                                    \
        (m).tile##_fadeVariance = 0.3f;                                                     \
        OXA_BENCH_BITMAP_NODE(m, tile##_brickColor_UnifiedBitmap, 1.0f, (Vec3f{1, 1, 1}));  \
        OXA_BENCH_BITMAP_NODE(m, tile##_mortarColor_UnifiedBitmap, 0.5f, (Vec3f{1, 1, 1})); \
    } while (false)

void tile(vexa_quor_Mtl_Ward_f05db29e& m) {
    common(m);
    OXA_BENCH_WALL(m, _ward_diffuse_color_Tile, 4.0f);
}

void noiseTiles(vexa_quor_Mtl_Ward_b9aac246& m) {
    common(m);
    OXA_BENCH_WALL(m, _ward_diffuse_color_Noise_color1_Tile, 4.0f);
    OXA_BENCH_WALL(m, _ward_diffuse_color_Noise_color2_Tile, 6.0f);
    m._ward_diffuse_color_Noise_xform = oxa::bench::identity4();
    m._ward_diffuse_color_Noise_type = oxa::NOISE_TYPE_FRACTAL;
    m._ward_diffuse_color_Noise_levels = 3.0f;
    m._ward_diffuse_color_Noise_size = 0.5f;
    m._ward_diffuse_color_Noise_thresholdHigh = 1.0f;
}

[[maybe_unused]] const bool registered = [] {
    const oxa::ShadeState s = oxa::bench::materialHit();
    oxa::bench::addDefaultsAndSetUp<vexa_quor_Mtl_Ward_f05db29e, tile>(
        "variants/tile/f05db29e/", oxa::bench::shadeSampleTransfer(), "/graph", s);
    oxa::bench::addDefaultsAndSetUp<vexa_quor_Mtl_Ward_b9aac246, noiseTiles>(
        "variants/tile/b9aac246/", oxa::bench::shadeSampleTransfer(), "/graph", s);
    return true;
}();

}  // namespace
