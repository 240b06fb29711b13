// Cost per call of the sun-and-sky environment's shade and of the distant and sky lights'
// illumination on the null host: at their defaults, and for the sky with the sun up (disk and
// glow in reach), below the horizon, and with the sky map on; beside them the reference
// evaluation of the published sky model for the sun-up ray.
#include <string>

#include "lights/vexa_quor_Env_Sky.h"
#include "lights/vexa_quor_Lgt_Direction.h"
#include "lights/vexa_quor_Lgt_Sky.h"
#include "support/harness.h"
#include "support/reference.h"
#include "support/single_class.h"
#include "testhost/StateBuilder.h"

namespace {

using oxa::Vec3f;
using oxa::Vec4f;
using oxa::bench::Method;

oxa::testhost::ConstantTextureCube& cube() {
    static auto* t = new oxa::testhost::ConstantTextureCube(Vec4f{0.4f, 0.5f, 0.7f, 1.0f});
    return *t;
}

enum class SkySetting { Defaults, SunUp, Ground, SkyMap };

const oxa::vexa_quor_Env_Sky& sky(SkySetting setting) {
    static const auto* made = [] {
        auto* s = new oxa::vexa_quor_Env_Sky[4];
        // The sun and turbidity the reference evaluates (the turbidity is the haze plus 2).
        s[1].adj_sun_direction = oxa::bench::ref::kSkySun;
        s[1].sun_disk_scale = 3.0f;
        s[1].haze = oxa::bench::ref::kSkyTurbidity - 2.0f;
        s[1].saturation = 0.8f;
        s[2] = s[1];
        s[3] = s[1];
        s[3].use_sky_map = true;
        s[3].sky_map = oxa::TextureSamplerCube{&cube(), 1, 0};
        return s;
    }();
    return made[static_cast<int>(setting)];
}

// Rays in the host's frame (y up): at the sun's disk, just below the horizon in the blur, and,
// with the sky map, away from the sun so that the map is read.
Vec3f rayFor(SkySetting setting) {
    switch (setting) {
        case SkySetting::Ground:
            return Vec3f{0.6f, -0.005f, 0.8f};
        case SkySetting::SkyMap:
            return Vec3f{0.6f, 0.8f, 0.0f};
        default:
            return Vec3f{0.0f, 0.8f, 0.6f};
    }
}

// The stand-in state with the setting's ray.
oxa::ShadeState stateFor(SkySetting setting) {
    oxa::ShadeState s = oxa::testhost::makeState();
    s.rayDir = rayFor(setting);
    return s;
}

[[maybe_unused]] const bool registered = [] {
    const struct {
        const char* name;
        SkySetting setting;
    } skies[] = {{"defaults", SkySetting::Defaults},
                 {"sun_up", SkySetting::SunUp},
                 {"ground", SkySetting::Ground},
                 {"sky_map", SkySetting::SkyMap}};
    for (const auto& k : skies)
        oxa::bench::addMethod(std::string("sky/shade/") + k.name, sky(k.setting),
                              Method::Environment, stateFor(k.setting));
    oxa::bench::requireAgreement(oxa::bench::ref::checkSkyAgainstLibrary());
    // The published sky model alone, for the sun-up setting's ray, called as the shade is.
    oxa::bench::addCall(
        "ref/preetham_sky/sun_up",
        oxa::bench::Call{Method::Kernel, nullptr, oxa::bench::ref::preethamSkyMethod},
        stateFor(SkySetting::SunUp));
    const oxa::ShadeState plain = oxa::testhost::makeState();
    oxa::bench::addMethod("sky/distant_light/illumination/defaults",
                          oxa::bench::atDefaults<oxa::vexa_quor_Lgt_Direction>(),
                          Method::Illumination, plain);
    oxa::bench::addMethod("sky/sky_light/illumination/defaults",
                          oxa::bench::atDefaults<oxa::vexa_quor_Lgt_Sky>(), Method::Illumination,
                          plain);
    return true;
}();

}  // namespace
