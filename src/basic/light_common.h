// Steps the basic lights share: the shadow of a light sample, and the distance windows and decay
// of the point and spot lights.
#pragma once

#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "runtime/runtime.h"

namespace oxa {
namespace basic_light {

// The host's transmittance, stored as it comes (no clamping), or unoccluded without asking.
inline void writeShadow(IShaderAPI* api, ShadeState& state, bool castShadows) {
    if (castShadows) {
        state.lightTransmittance = api->traceShadow(state.position, state.lightPoint);
    } else {
        state.lightTransmittance = Vec3f{1.0f, 1.0f, 1.0f};
    }
}

// The near fade-in and far fade-out at scaled distance d. Returns false when the light gives
// nothing here, and the caller then writes nothing; otherwise `a` holds the window factor. The
// windows do not clamp t: their divisions only run where the denominator is positive. Written so
// that a distance that is not a number passes both windows with a = 1.
template <class Light>
bool distanceWindows(const Light& light, float d, float& a) {
    a = 1.0f;
    if (light.nearAttenuationOn) {
        if (light.nearAttenuationStart > d) return false;
        if (light.nearAttenuationEnd > d) {
            const float t = (d - light.nearAttenuationStart) /
                            (light.nearAttenuationEnd - light.nearAttenuationStart);
            a = smoothstep(t);
        }
    }
    if (light.farAttenuationOn) {
        if (d > light.farAttenuationEnd) return false;
        if (d > light.farAttenuationStart) {
            const float t = (light.farAttenuationEnd - d) /
                            (light.farAttenuationEnd - light.farAttenuationStart);
            a = a * smoothstep(t);
        }
    }
    // A factor that is not a number is not 0 and goes on.
    return !(a == 0.0f);
}

// The decay beyond "decayStartDistance", selected by "attenuationFactors": x = 1 none, else z = 1
// quadratic, else linear; y takes no part. The tests run in this order.
template <class Light>
float decayed(const Light& light, float d, float a) {
    if (light.attenuationFactors.x == 1.0f) return a;
    if (d == 0.0f) return a;
    const float r = light.decayStartDistance / d;
    if (r >= 1.0f) return a;
    if (light.attenuationFactors.z == 1.0f) return a * (r * r);
    return a * r;
}

}  // namespace basic_light
}  // namespace oxa
