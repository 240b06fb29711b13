// A basic material loaded from the library as a host loads it, with typed access to its registered
// parameters; textures that log their reads into the scripted host's call log, so one log shows
// the whole order of host calls.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "support/shader_fixture.h"
#include "testhost/RecordingManager.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/StateBuilder.h"
#include "testhost/Textures.h"

namespace oxa {
namespace test {
namespace basicmat {

using testhost::ParamKind;
using testhost::Registration;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A material with `->` reaching its methods.
class Material : public LoadedShader {
public:
    using LoadedShader::LoadedShader;
    MaterialShader* operator->() const { return material(); }
};

// A front-facing hit with the given "uv" and "vtxcolor"; every output poisoned.
inline ShadeState hit(const Vec2f& uv = Vec2f{0.25f, 0.75f},
                      const Vec4f& vtxcolor = Vec4f{0.8f, 0.6f, 0.4f, 1.0f}) {
    ShadeState s = testhost::makeState();
    testhost::setBasicVertexInputs(s, uv, vtxcolor);
    return s;
}

using Method = void (MaterialShader::*)(IShaderAPI*, ShadeState&) const;

// A method that only runs the clipping test (or is the base's empty one): on a kept hit it
// changes no byte of the record and asks nothing of the host.
inline void expectTouchesNothing(const Material& m, Method method, const char* name) {
    testhost::ScriptedShaderAPI api;
    ShadeState s = hit();
    const ShadeState before = s;
    (m.operator->()->*method)(&api, s);
    EXPECT_EQ(testhost::changedFields(before, s), std::vector<std::string>{}) << name;
    EXPECT_TRUE(api.log.empty()) << name;
}

// transfer and sample are the base's empty ones.
inline void expectSampleAndTransferTouchNothing(const Material& m) {
    expectTouchesNothing(m, &MaterialShader::transfer, "transfer");
    expectTouchesNothing(m, &MaterialShader::sample, "sample");
}

// Textures whose reads appear in the host's call log as "<tag>" with the coordinates.
inline testhost::Texture1D loggedTexture1D(testhost::ScriptedShaderAPI& api, const char* tag,
                                           std::function<Vec4f(float)> f) {
    return testhost::Texture1D([&api, tag, f](float u) {
        api.log.push_back(testhost::ApiCall{tag, {u}});
        return f(u);
    });
}

inline testhost::Texture2D loggedTexture2D(testhost::ScriptedShaderAPI& api, const char* tag,
                                           const Vec4f& value) {
    return testhost::Texture2D([&api, tag, value](const Vec2f& uv) {
        api.log.push_back(testhost::ApiCall{tag, {uv.x, uv.y}});
        return value;
    });
}

inline testhost::TextureCube loggedTextureCube(testhost::ScriptedShaderAPI& api, const char* tag,
                                               const Vec4f& value) {
    return testhost::TextureCube([&api, tag, value](const Vec3f& d) {
        api.log.push_back(testhost::ApiCall{tag, {d.x, d.y, d.z}});
        return value;
    });
}

// A clipping-plane table with one plane that keeps every point: the count at u = 0, the plane at
// u = 0.75.
inline testhost::Texture1D keepingClipTexture(testhost::ScriptedShaderAPI& api) {
    return loggedTexture1D(api, "clip", [](float u) {
        return u == 0.0f ? Vec4f{1.0f, 0.0f, 0.0f, 1.0f} : Vec4f{0.0f, 0.0f, 0.0f, 1.0f};
    });
}

inline Mat4f identity() {
    Mat4f m{};
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    return m;
}

// The texture-space clip on, with the identity transform, and the facing cull `cull`.
inline void clipAndCull(Material& m, int cull) {
    m.flag("use_uv_clip") = true;
    m.mat4("uv_clip_transform") = identity();
    m.integer("cull_mode") = cull;
}

// hit() at `uv`, from the front (entering) or from behind.
inline ShadeState facingHit(bool entering, const Vec2f& uv = Vec2f{0.25f, 0.75f}) {
    ShadeState s = hit(uv);
    s.entering = entering;
    return s;
}

// `method` of `m` on facingHit(entering, uv) with the host `api`: the record it leaves.
inline ShadeState runFacing(const Material& m, Method method, testhost::ScriptedShaderAPI& api,
                            bool entering, const Vec2f& uv) {
    ShadeState s = facingHit(entering, uv);
    (m.operator->()->*method)(&api, s);
    return s;
}

// sample of `m` on hit() with the reflection lobe `lobe` not allowed writes only the kind,
// SCATTER_INVALID.
inline void expectRefusedLobeWritesOnlyTheKind(const Material& m, testhost::ScriptedShaderAPI& api,
                                               int lobe) {
    ShadeState s = hit();
    s.reflectLobes[lobe] = false;
    const ShadeState before = s;
    m->sample(&api, s);
    EXPECT_EQ(s.scatterType, SCATTER_INVALID);
    EXPECT_EQ(testhost::changedFields(before, s), std::vector<std::string>{"scatterType+0"});
}

// sample of `m` on hit() with the normal `n`, the host drawing 0.5 first, then u.x and u.y.
inline ShadeState sampleDrawing(const Material& m, const Vec3f& n, const Vec2f& u) {
    testhost::ScriptedShaderAPI api;
    api.randoms = {0.5f, u.x, u.y};
    ShadeState s = hit();
    s.normal = n;
    m->sample(&api, s);
    return s;
}

// A kept clipping plane and a white diffuse map, its alpha used or not, both logging their reads
// on `api`, bound to `m`.
struct ClipAndWhiteMap {
    ClipAndWhiteMap(Material& m, testhost::ScriptedShaderAPI& api, bool alpha)
        : clip(keepingClipTexture(api)),
          map(loggedTexture2D(api, "diffuse_map", Vec4f{1, 1, 1, 1})) {
        m.sampler1D("u_globalClippingMap") = clip.sampler();
        m.flag("u_globalClippingMapEnable") = true;
        m.sampler2D("diffuse_map") = map.sampler();
        m.flag("use_diffuse_map") = true;
        m.flag("use_diffuse_map_alpha") = alpha;
    }
    testhost::Texture1D clip;
    testhost::Texture2D map;
};

}  // namespace basicmat
}  // namespace test
}  // namespace oxa
