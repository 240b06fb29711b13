// Cost per call of the metal material's shade, sample, transfer and transmission on the null
// host: at its defaults, and finished (anodized finish turning the lobe, patina, flecks, both
// frame bumps, a perforated cut-out).
#include "materials/metal_maps.h"
#include "materials/vexa_quor_Mtl_Metal.h"
#include "support/harness.h"
#include "support/single_class.h"

namespace {

using oxa::Vec3f;
using oxa::vexa_quor_Mtl_Metal;
using oxa::bench::Method;

void finished(vexa_quor_Mtl_Metal& m) {
    m.u_diffuseColor = Vec3f{0.1f, 0.1f, 0.1f};
    m.u_brdfCurvePower = 5.0f;
    m.u_brdf00Reflectivity = 0.6f;
    m.u_brdf90Reflectivity = 1.0f;
    m.u_roughValue = 0.2f;
    m.u_anisotropyValue = 0.5f;
    m.u_glossyValueU = 0.1f;
    m.u_glossyValueV = 0.05f;
    m.u_reflectSwitcher = oxa::metal::FINISH_ANODIZED;
    m.u_anisoRotSwitcher = oxa::metal::FINISH_ANODIZED;
    m.u_reflectColor = Vec3f{0.9f, 0.8f, 0.7f};
    m.u_reflMapAmount = 1.0f;
    m.u_anisorotMapAmount = 1.0f;
    m.u_patinaEnable = true;
    m.n_patinaPercent = 0.3f;
    m.u_patinaColor = Vec3f{0.2f, 0.5f, 0.4f};
    m.u_patinaGlossy = 0.5f;
    m.u_flecksEnable = true;
    m.u_patternEnable = true;
    m.u_patternMap = oxa::TextureSampler2D{&oxa::bench::constantTexture2D(), 1, 0};
    m.u_patternAmount = 0.2f;
    m.u_bumpSwitcher = oxa::metal::BUMP_FINISH;
    m.u_cutoutsSwitcher = oxa::metal::CUTOUT_HEXAGONS;
    m.u_otherScale = 4.0f;
    m.u_uvDefScale = 1.0f;
    m.u_cutoutsCenter = 0.5f;
    m.u_cutoutsSpace = 0.2f;
    m.u_cutoutsSize = 0.8f;
}

[[maybe_unused]] const bool registered = [] {
    oxa::ShadeState s = oxa::bench::materialHit();
    s.scatterDir = Vec3f{-0.3f, 0.1f, 0.948683f};
    oxa::bench::addDefaultsAndSetUp<vexa_quor_Mtl_Metal, finished>(
        "metal/", {Method::Shade, Method::Sample, Method::Transfer, Method::Transmission},
        "/finished", s);
    return true;
}();

}  // namespace
