// Cost per call of the local lights' illumination on the null host: at their defaults, and with
// the shadowed path, the shadow-colour image, the projector and (for the web light) a web image
// and a rotation matrix.
#include <string>

#include "lights/vexa_quor_Lgt_Diffuse.h"
#include "lights/vexa_quor_Lgt_PhotometricWeb.h"
#include "lights/vexa_quor_Lgt_Sphere.h"
#include "lights/vexa_quor_Lgt_Spot.h"
#include "support/harness.h"
#include "support/single_class.h"
#include "testhost/StateBuilder.h"

namespace {

using oxa::Vec3f;
using oxa::bench::Method;

// Everything the pipeline can do switched on.
template <class Light>
Light* withMaps(Light* l) {
    const oxa::TextureSampler2D t{&oxa::bench::constantTexture2D(), 1, 0};
    l->cast_shadows = true;
    l->useShadowColMap = true;
    l->shadowColMap = t;
    l->projMapOn = true;
    l->projMap = t;
    l->exponent = 1.7f;
    return l;
}

const oxa::LightShader* light(int which, bool maps) {
    static const oxa::LightShader* plain[] = {
        new oxa::vexa_quor_Lgt_Diffuse(), new oxa::vexa_quor_Lgt_Sphere(),
        new oxa::vexa_quor_Lgt_Spot(), new oxa::vexa_quor_Lgt_PhotometricWeb()};
    static const oxa::LightShader* busy[] = {
        withMaps(new oxa::vexa_quor_Lgt_Diffuse()), withMaps(new oxa::vexa_quor_Lgt_Sphere()),
        [] {
            auto* s = withMaps(new oxa::vexa_quor_Lgt_Spot());
            s->hotspot = 0.95f;  // the point lies in the band between the cones
            s->decay = 1.5f;
            return s;
        }(),
        [] {
            auto* w = withMaps(new oxa::vexa_quor_Lgt_PhotometricWeb());
            w->webMap = oxa::TextureSampler2D{&oxa::bench::constantTexture2D(), 1, 0};
            for (int k = 0; k < 16; ++k) w->webRotationMatrix[k] = (k % 5 == 0) ? 1.0f : 0.0f;
            w->web_photo_type = 2;
            w->web_horizon_span = oxa::Vec2f{0.3f, 0.0f};
            return w;
        }()};
    return maps ? busy[which] : plain[which];
}

[[maybe_unused]] const bool registered = [] {
    oxa::ShadeState s = oxa::testhost::makeState();
    s.lightAxis = Vec3f{0.0f, 0.0f, -1.0f};
    s.lightToPoint = Vec3f{0.3f, -0.2f, -0.932738f};
    s.lightDistance = 2.5f;
    const char* const names[] = {"area", "sphere", "spot", "web"};
    for (int which = 0; which < 4; ++which) {
        for (int maps = 0; maps < 2; ++maps) {
            const std::string name = std::string("locallights/") + names[which] + "/illumination" +
                                     (maps ? "/maps" : "/defaults");
            oxa::bench::addMethod(name, *light(which, maps != 0), Method::Illumination, s);
        }
    }
    return true;
}();

}  // namespace
