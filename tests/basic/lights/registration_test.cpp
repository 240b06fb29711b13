// Registration of the basic lights and the background: every parameter in table order with its
// kind and the default a new instance holds. Mask, layout, copy and the entry points are the
// contract suite's, over every class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic/lights/fixture.h"

namespace oxa {
namespace test {
namespace lights {
namespace {

using namespace kinds;

// The attenuation block the point and spot lights end with.
const std::vector<ParamRow> kAttenuationRows = {
    {"decayStartDistance", F, {1}}, {"nearAttenuationOn", B, {0}}, {"nearAttenuationStart", F, {1}},
    {"nearAttenuationEnd", F, {1}}, {"farAttenuationOn", B, {0}},  {"farAttenuationStart", F, {1}},
    {"unitMultiplier", F, {1}}};

TEST(Registration, EveryParameterInOrderWithItsDefault) {
    expectParameterTables({
        {"AmbientLight", {{"color", V3, {1, 1, 1}}}},
        {"SimplePointLight", {{"color", V3, {1, 1, 1}}}},
        {"DirectionalLight", {{"color", V3, {0.5f, 0.1f, 1}}, {"castShadows", B, {1}}}},
        {"DiffuseIBL", {{"gain", V3, {1, 1, 1}}, {"transform", M4, {}}, {"diffuseMap", SC, {}}}},
        {"PointLight", joinedRows({{{"color", V3, {1, 0.5f, 0.1f}},
                                    {"attenuationFactors", V3, {1, 0, 0}},
                                    {"castShadows", B, {1}},
                                    {"farAttenuationEnd", F, {10000}}},
                                   kAttenuationRows})},
        {"SpotLight", joinedRows({{{"color", V3, {0.1f, 1, 0.5f}},
                                   {"farAttenuationEnd", F, {10000}},
                                   {"attenuationFactors", V3, {1, 0, 0}},
                                   {"castShadows", B, {1}},
                                   {"cosPenumbra", F, {0.9f}},
                                   {"cosUmbra", F, {0.95f}}},
                                  kAttenuationRows})},
        // The tone-mapping and camera group and the cube matrix have no default: zero.
        {"SimpleBackground",
         {{"u_tm_enabled", B, {}},
          {"u_tm_type", I, {}},
          {"u_tm_exposure", F, {}},
          {"u_tm_whiteColor", V3, {}},
          {"u_tm_vignetting", F, {}},
          {"u_tm_crushBlacks", F, {}},
          {"u_tm_burnHighlightsInv", F, {}},
          {"u_tm_saturation", F, {}},
          {"u_tm_gamma", F, {}},
          {"u_cam_imagePlaneWidth", F, {}},
          {"u_cam_imagePlaneHeight", F, {}},
          {"u_cam_focalDistance", F, {}},
          {"u_hasLightRepresentation", B, {0}},
          {"useBackgroundImage", B, {0}},
          {"backgroundColor", V3, {0.7f, 0.7f, 0.7f}},
          {"backgroundImage", S2, {}},
          {"backgroundCubeImage", SC, {}},
          {"useBackgroundCubeImage", B, {0}},
          {"cubeMatrix", M3, {}}}},
    });
}

}  // namespace
}  // namespace lights
}  // namespace test
}  // namespace oxa
