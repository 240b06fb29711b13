// Registration of the basic lights and the background: the capability mask first, then every
// parameter in table order with its kind and the default a new instance holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic/lights/fixture.h"

namespace oxa {
namespace test {
namespace lights {
namespace {

using testhost::Registration;

struct ClassTable {
    const char* name;
    int mask;
    std::vector<ParamRow> params;
};

const std::vector<ClassTable>& tables() {
    static const std::vector<ClassTable> t = {
        {"AmbientLight", 32, {{"color", ParamKind::Vec3f, {1, 1, 1}}}},
        {"SimplePointLight", 32, {{"color", ParamKind::Vec3f, {1, 1, 1}}}},
        {"DirectionalLight",
         32,
         {{"color", ParamKind::Vec3f, {0.5f, 0.1f, 1}}, {"castShadows", ParamKind::Bool, {1}}}},
        {"DiffuseIBL",
         32,
         {{"gain", ParamKind::Vec3f, {1, 1, 1}},
          {"transform", ParamKind::Mat4f, {}},
          {"diffuseMap", ParamKind::SamplerCube, {}}}},
        {"PointLight",
         32,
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
         32,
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
         64,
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

TEST(Registration, CapabilitiesThenEveryParameterInOrderWithItsDefault) {
    for (const ClassTable& t : tables()) {
        SCOPED_TRACE(t.name);
        Shader s(t.name);
        ASSERT_TRUE(s.loaded());
        const std::vector<Registration>& calls = s.manager.calls;
        ASSERT_EQ(calls.size(), 1 + t.params.size());  // no vertex inputs
        EXPECT_EQ(calls[0].op, Registration::Op::Capabilities);
        EXPECT_EQ(calls[0].mask, t.mask);
        expectParameters(s.manager, 1, t.params);
    }
}

}  // namespace
}  // namespace lights
}  // namespace test
}  // namespace oxa
