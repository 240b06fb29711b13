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

struct ClassTable {
    const char* name;
    std::vector<ParamRow> params;
};

const std::vector<ClassTable>& tables() {
    static const std::vector<ClassTable> t = {
        {"AmbientLight", {{"color", ParamKind::Vec3f, {1, 1, 1}}}},
        {"SimplePointLight", {{"color", ParamKind::Vec3f, {1, 1, 1}}}},
        {"DirectionalLight",
         {{"color", ParamKind::Vec3f, {0.5f, 0.1f, 1}}, {"castShadows", ParamKind::Bool, {1}}}},
        {"DiffuseIBL",
         {{"gain", ParamKind::Vec3f, {1, 1, 1}},
          {"transform", ParamKind::Mat4f, {}},
          {"diffuseMap", ParamKind::SamplerCube, {}}}},
        {"PointLight",
         {{"color", ParamKind::Vec3f, {1, 0.5f, 0.1f}},
          {"attenuationFactors", ParamKind::Vec3f, {1, 0, 0}},
          {"castShadows", ParamKind::Bool, {1}},
          {"farAttenuationEnd", ParamKind::Float, {10000}},
          {"decayStartDistance", ParamKind::Float, {1}},
          {"nearAttenuationOn", ParamKind::Bool, {0}},
          {"nearAttenuationStart", ParamKind::Float, {1}},
          {"nearAttenuationEnd", ParamKind::Float, {1}},
          {"farAttenuationOn", ParamKind::Bool, {0}},
          {"farAttenuationStart", ParamKind::Float, {1}},
          {"unitMultiplier", ParamKind::Float, {1}}}},
        {"SpotLight",
         {{"color", ParamKind::Vec3f, {0.1f, 1, 0.5f}},
          {"farAttenuationEnd", ParamKind::Float, {10000}},
          {"attenuationFactors", ParamKind::Vec3f, {1, 0, 0}},
          {"castShadows", ParamKind::Bool, {1}},
          {"cosPenumbra", ParamKind::Float, {0.9f}},
          {"cosUmbra", ParamKind::Float, {0.95f}},
          {"decayStartDistance", ParamKind::Float, {1}},
          {"nearAttenuationOn", ParamKind::Bool, {0}},
          {"nearAttenuationStart", ParamKind::Float, {1}},
          {"nearAttenuationEnd", ParamKind::Float, {1}},
          {"farAttenuationOn", ParamKind::Bool, {0}},
          {"farAttenuationStart", ParamKind::Float, {1}},
          {"unitMultiplier", ParamKind::Float, {1}}}},
        // The tone-mapping and camera group and the cube matrix have no default: zero.
        {"SimpleBackground",
         {{"u_tm_enabled", ParamKind::Bool, {}},
          {"u_tm_type", ParamKind::Int, {}},
          {"u_tm_exposure", ParamKind::Float, {}},
          {"u_tm_whiteColor", ParamKind::Vec3f, {}},
          {"u_tm_vignetting", ParamKind::Float, {}},
          {"u_tm_crushBlacks", ParamKind::Float, {}},
          {"u_tm_burnHighlightsInv", ParamKind::Float, {}},
          {"u_tm_saturation", ParamKind::Float, {}},
          {"u_tm_gamma", ParamKind::Float, {}},
          {"u_cam_imagePlaneWidth", ParamKind::Float, {}},
          {"u_cam_imagePlaneHeight", ParamKind::Float, {}},
          {"u_cam_focalDistance", ParamKind::Float, {}},
          {"u_hasLightRepresentation", ParamKind::Bool, {0}},
          {"useBackgroundImage", ParamKind::Bool, {0}},
          {"backgroundColor", ParamKind::Vec3f, {0.7f, 0.7f, 0.7f}},
          {"backgroundImage", ParamKind::Sampler2D, {}},
          {"backgroundCubeImage", ParamKind::SamplerCube, {}},
          {"useBackgroundCubeImage", ParamKind::Bool, {0}},
          {"cubeMatrix", ParamKind::Mat3f, {}}}},
    };
    return t;
}

TEST(Registration, EveryParameterInOrderWithItsDefault) {
    for (const ClassTable& t : tables()) expectParameterTable(t.name, t.params);
}

}  // namespace
}  // namespace lights
}  // namespace test
}  // namespace oxa
