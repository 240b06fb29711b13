// The local lights loaded from the library as a host loads it, a scripted host whose log also
// records every image read, and the small checks the tests of this folder share.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "support/shader_fixture.h"
#include "testhost/FloatBits.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/StateBuilder.h"
#include "testhost/Textures.h"

namespace oxa {
namespace test {
namespace locallights {

using testhost::ParamKind;
using Names = std::vector<std::string>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

const char* const kLocalLights[] = {"vexa_quor_Lgt_Diffuse", "vexa_quor_Lgt_Sphere",
                                    "vexa_quor_Lgt_Spot", "vexa_quor_Lgt_PhotometricWeb"};

// Bitwise, so -0 and NaN payloads count; NaN matches any NaN.
inline void expectBits(float got, float want, const std::string& what) {
    if (want != want) {
        EXPECT_NE(got, got) << what << ": " << got;
        return;
    }
    EXPECT_EQ(testhost::bitsOf(got), testhost::bitsOf(want))
        << what << ": got " << got << ", want " << want;
}

inline void expectBits(const Vec3f& got, const Vec3f& want, const std::string& what) {
    expectBits(got.x, want.x, what + ".x");
    expectBits(got.y, want.y, what + ".y");
    expectBits(got.z, want.z, what + ".z");
}

// The fields in which `after` differs from `before`, in record order.
inline Names changed(const ShadeState& before, const ShadeState& after) {
    Names names;
    for (const std::string& f : testhost::changedFields(before, after)) {
        std::string n = f.substr(0, f.find('+'));
        if (names.empty() || names.back() != n) names.push_back(n);
    }
    return names;
}

// A 2-D image whose reads go into the scripted host's log under its own name, so the order of
// image reads and host calls can be checked together.
class LoggedImage {
public:
    LoggedImage(testhost::ScriptedShaderAPI& api, std::string name,
                std::function<Vec4f(const Vec2f&)> colour)
        : texture_([&api, name, colour](const Vec2f& uv) {
              api.log.push_back(testhost::ApiCall{name, {uv.x, uv.y}});
              return colour(uv);
          }) {}
    LoggedImage(testhost::ScriptedShaderAPI& api, std::string name, const Vec4f& c)
        : LoggedImage(api, std::move(name), [c](const Vec2f&) { return c; }) {}
    LoggedImage(const LoggedImage&) = delete;
    LoggedImage& operator=(const LoggedImage&) = delete;

    TextureSampler2D sampler() { return texture_.sampler(); }
    const std::vector<Vec2f>& reads() const { return texture_.reads; }

private:
    testhost::Texture2D texture_;
};

// The shadow-colour image and the projector image of `l` switched on, reading `shadow` and
// `projector`.
inline void showImages(LoadedShader& l, LoggedImage& shadow, LoggedImage& projector) {
    l.flag("useShadowColMap") = true;
    l.sampler2D("shadowColMap") = shadow.sampler();
    l.flag("projMapOn") = true;
    l.sampler2D("projMap") = projector.sampler();
}

// A light sample straight below the light, as makeState places it, at distance `distance`.
inline ShadeState lightState(float distance = 2.0f) {
    ShadeState s = testhost::makeState();
    s.lightDistance = distance;
    return s;
}

// illumination of `l` on `s` traces the shadow and asks nothing else of the host, yet gives no
// light: of the record only lightColor, to black, and lightTransmittance, to clear, change.
inline void expectDarkButShadowTraced(const LoadedShader& l, ShadeState s) {
    testhost::ScriptedShaderAPI api;
    const ShadeState before = s;
    l.light()->illumination(&api, s);
    EXPECT_EQ(api.ops(), Names{"traceShadow"});
    EXPECT_EQ(changed(before, s), (Names{"lightColor", "lightTransmittance"}));
    expectBits(s.lightColor, Vec3f{0, 0, 0}, "lightColor");
    expectBits(s.lightTransmittance, Vec3f{1, 1, 1}, "lightTransmittance");
}

}  // namespace locallights
}  // namespace test
}  // namespace oxa
