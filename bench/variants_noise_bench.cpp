// Cost per call of the Ward variants with noise graphs on the null host: shade, sample and
// transfer at their defaults (every graph gated off), and with the graph switched on.
#include <vector>

#include "support/harness.h"
#include "support/single_class.h"
#include "variants/vexa_quor_Mtl_Ward_120b7820.h"
#include "variants/vexa_quor_Mtl_Ward_5ba0bfff.h"
#include "variants/vexa_quor_Mtl_Ward_ccb3a2e6.h"

namespace {

using oxa::Vec4f;
using oxa::vexa_quor_Mtl_Ward_120b7820;
using oxa::vexa_quor_Mtl_Ward_5ba0bfff;
using oxa::vexa_quor_Mtl_Ward_ccb3a2e6;

// Passed to the registration below as a template argument, so it must keep the signature
// void(Material&). Both noise colours are plain constants here, unlike in noiseBitmaps.
void noiseDiffuse(vexa_quor_Mtl_Ward_120b7820& m) {
    oxa::bench::wardLobes(m);
    // The gate for the diffuse graph: without it the noise fields below would be set but the
    // "/graph" run would not time them.
    m.u_diffuseMapEnable = true;
    m._ward_diffuse_color_Noise_xform = oxa::bench::identity4();
    m._ward_diffuse_color_Noise_type = oxa::NOISE_TYPE_FRACTAL;
    m._ward_diffuse_color_Noise_levels = 4.0f;
    m._ward_diffuse_color_Noise_size = 0.5f;
    m._ward_diffuse_color_Noise_thresholdHigh = 1.0f;
    m._ward_diffuse_color_Noise_color1 = Vec4f{0.8f, 0.3f, 0.1f, 1.0f};
    m._ward_diffuse_color_Noise_color2 = Vec4f{0.1f, 0.3f, 0.8f, 1.0f};
}

void noiseNormal(vexa_quor_Mtl_Ward_5ba0bfff& m) {
    oxa::bench::wardLobes(m);
    // Switches on both normal slots, so the one normal0 noise graph set up below serves the two of
    // them.
    oxa::bench::bothNormalSlots(m);
    m._ward_normal0_map_Noise_xform = oxa::bench::identity4();
    m._ward_normal0_map_Noise_type = oxa::NOISE_TYPE_TURBULENCE;
    m._ward_normal0_map_Noise_levels = 3.0f;
    m._ward_normal0_map_Noise_size = 0.25f;
    m._ward_normal0_map_Noise_thresholdHigh = 1.0f;
    // Only color2 is assigned; color1 keeps the value the class gives it.
    m._ward_normal0_map_Noise_color2 = Vec4f{0.3f, 0.3f, 1.0f, 1.0f};
}

void noiseBitmaps(vexa_quor_Mtl_Ward_ccb3a2e6& m) {
    oxa::bench::wardLobes(m);
    m.u_diffuseMapEnable = true;
    // Type and levels are not set after this call, whereas the aa598cb4 benchmark overrides both.
    oxa::bench::noiseOverBitmapsDiffuse(m);
}

// Initialising this constant runs the lambda, which is what registers the benchmarks; the returned
// true only gives it a value.
[[maybe_unused]] const bool registered = [] {
    // All three variants share this hit and method list, so their timings differ only by class and
    // setup.
    const oxa::ShadeState s = oxa::bench::materialHit();
    const std::vector<oxa::bench::Method>& methods = oxa::bench::shadeSampleTransfer();
    oxa::bench::addDefaultsAndSetUp<vexa_quor_Mtl_Ward_120b7820, noiseDiffuse>(
        "variants/noise/120b7820/", methods, "/graph", s);
    oxa::bench::addDefaultsAndSetUp<vexa_quor_Mtl_Ward_5ba0bfff, noiseNormal>(
        "variants/noise/5ba0bfff/", methods, "/graph", s);
    oxa::bench::addDefaultsAndSetUp<vexa_quor_Mtl_Ward_ccb3a2e6, noiseBitmaps>(
        "variants/noise/ccb3a2e6/", methods, "/graph", s);
    return true;
}();

}  // namespace
