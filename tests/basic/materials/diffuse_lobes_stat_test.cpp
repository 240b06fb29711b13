// The directions the diffuse lobes of BasicMaterial and SolidEffect draw follow the density their
// outputs state: cos θ / π about the normal, times the chance that the diffuse lobe is chosen
// (passing through and the mirror count as draws without a diffuse direction).
#include <gtest/gtest.h>

#include <ostream>

#include "basic/materials/diffuse_lobes.h"
#include "support/chi2.h"

namespace oxa {
namespace test {
namespace basicmat {
namespace {

using testhost::ScriptedShaderAPI;

struct Setting {
    const char* className;
    float opacity, blend;
    double diffuseChance;  // of the lobe choice, from the opacity and the blend
};

void PrintTo(const Setting& s, std::ostream* os) {
    *os << s.className << " opacity " << s.opacity << " blend " << s.blend;
}

class DiffuseLobeDensity : public ::testing::TestWithParam<Setting> {};

TEST_P(DiffuseLobeDensity, DirectionsFitTheCosineDensity) {
    const Setting& setting = GetParam();
    Material m(setting.className);
    m.number("opacity") = setting.opacity;
    if (std::string(setting.className) == "BasicMaterial") {
        m.number("reflection_blend") = setting.blend;
    }
    const LocalFrame frame = frameAbout(kTiltedNormal);
    ScriptedShaderAPI api;
    const long attempts = 100000;
    std::vector<Vec3f> directions;
    double worstDensity = 0.0;
    for (long i = 0; i < attempts; ++i) {
        ShadeState s = hit();
        s.normal = kTiltedNormal;
        m->sample(&api, s);
        api.clearLog();
        if (s.discarded || s.scatterType != SCATTER_REFLECT_DIFFUSE) continue;
        directions.push_back(toLocal(frame, s.scatterDir));
        // The density the outputs imply for a Lambertian value: cos θ over the cosine factor
        // times the inverse density sample reports.
        const double cosTheta = cosineTo(kTiltedNormal, s.scatterDir);
        const double implied = cosTheta / (wide(s.scatterCos) * wide(s.scatterInvPdf));
        worstDensity = std::max(worstDensity, std::fabs(implied - cosineDensity(cosTheta)));
    }
    EXPECT_LT(worstDensity, 1e-5);

    Chi2Options options;
    options.cosMin = 0.0;
    const double chance = setting.diffuseChance;
    const Chi2Result r = chi2Directions(
        directions, attempts,
        [chance](double cosTheta, double) { return chance * cosineDensity(cosTheta); }, options);
    EXPECT_GT(r.pValue, 1e-3) << r.summary;
}

std::string nameOf(const ::testing::TestParamInfo<Setting>& info) {
    return std::string(info.param.className) + "_" + std::to_string(info.index);
}

// BasicMaterial: through with 1 - 0.8, the mirror with 0.25 of the rest, the diffuse lobe with
// 0.8 * 0.75. SolidEffect: through with 1 - 0.5.
INSTANTIATE_TEST_SUITE_P(Materials, DiffuseLobeDensity,
                         ::testing::Values(Setting{"BasicMaterial", 1.0f, 0.0f, 1.0},
                                           Setting{"BasicMaterial", 0.8f, 0.25f, 0.6},
                                           Setting{"SolidEffect", 1.0f, 0.0f, 1.0},
                                           Setting{"SolidEffect", 0.5f, 0.0f, 0.5}),
                         nameOf);

}  // namespace
}  // namespace basicmat
}  // namespace test
}  // namespace oxa
