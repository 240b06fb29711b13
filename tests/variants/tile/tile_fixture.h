// Shared set-up of the tile-variant tests: a brick wall's settings, its colour computed from the
// brick mask alone, textures that log the order of their reads, and the comparison of a variant
// with the Ward material over all four methods.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "frame/params.h"
#include "library/graph_nodes.h"
#include "support/shader_fixture.h"
#include "support/ward_comparison.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/StateBuilder.h"
#include "testhost/Textures.h"
#include "variants/variant_fixture.h"

namespace oxa {
namespace tiletest {

using namespace varianttest;

// The settings of one tile node that the tests vary; everything else stays zero.
struct Wall {
    Mat4f xform = identity4();
    float horizontalCount = 4.0f;
    float verticalCount = 8.0f;
    float horizontalGap = 0.02f;
    float verticalGap = 0.02f;
    float colorVariance = 0.0f;
    float fadeVariance = 0.0f;
    int randomSeed = 0;
    int holes = 0;
    bool repeatX = false;
    bool repeatY = false;
};

#define OXA_TEST_SET_WALL(obj, prefix, wall)                     \
    do {                                                         \
        (obj).prefix##_xform = (wall).xform;                     \
        (obj).prefix##_horizontalCount = (wall).horizontalCount; \
        (obj).prefix##_verticalCount = (wall).verticalCount;     \
        (obj).prefix##_horizontalGap = (wall).horizontalGap;     \
        (obj).prefix##_verticalGap = (wall).verticalGap;         \
        (obj).prefix##_colorVariance = (wall).colorVariance;     \
        (obj).prefix##_fadeVariance = (wall).fadeVariance;       \
        (obj).prefix##_randomSeed = (wall).randomSeed;           \
        (obj).prefix##_holes = (wall).holes;                     \
        (obj).prefix##_repeatX = (wall).repeatX;                 \
        (obj).prefix##_repeatY = (wall).repeatY;                 \
    } while (false)

struct Mask {
    float m;
    float tileId;
};

// The brick mask and tile id of the pattern routine at an already placed coordinate.
inline Mask maskAt(IShaderAPI* api, const Wall& w, float x, float y) {
    Mask r{0.0f, -1.0f};
    r.m = f_TileFactor(api, testhost::makeState(), x, y, r.tileId, 0.0f, 0.0f, 0.0f, 0.0f,
                       w.colorVariance, 0.0f, w.fadeVariance, w.holes, w.horizontalCount,
                       w.horizontalGap, 0.0f, 0, 0, w.randomSeed, 0.0f, w.repeatX, w.repeatY, false,
                       false, w.verticalCount, w.verticalGap);
    return r;
}

inline float clampUnit(float x) {
    if (std::isnan(x)) return 0.0f;
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

// The wall's colour at node uv s over brick colour b and mortar colour mo, the host answering
// every noise with `noise`: the coordinate, the repeat rule, the mask, the two variation
// factors and the clamped mix, as the node is documented.
inline Vec4f wallColour(const Wall& w, const Vec2f& s, const Vec4f& b, const Vec4f& mo,
                        float noise) {
    const Mat4f& x4 = w.xform;
    float x = s.x * x4[0] + s.y * x4[4] + x4[8] + x4[12];
    float y = s.x * x4[1] + s.y * x4[5] + x4[9] + x4[13];
    if (x < 0.0f || x > 1.0f) {
        if (!w.repeatX) return Vec4f{0, 0, 0, 0};
        x -= std::floor(x);
    }
    if (y < 0.0f || y > 1.0f) {
        if (!w.repeatY) return Vec4f{0, 0, 0, 0};
        y -= std::floor(y);
    }
    testhost::ScriptedShaderAPI api;
    api.noise = [noise](const Vec4f&) { return noise; };
    const Mask k = maskAt(&api, w, x, y);
    const float c = std::max(0.0f, (noise + noise - 1.0f) * w.colorVariance + 1.0f);
    const float f = std::max(0.0f, (noise + noise - 1.0f) * w.fadeVariance + 1.0f);
    const float n = 1.0f - k.m;
    return Vec4f{
        clampUnit(((b.x * c) * f) * k.m + mo.x * n), clampUnit(((b.y * c) * f) * k.m + mo.y * n),
        clampUnit(((b.z * c) * f) * k.m + mo.z * n), clampUnit(((b.w * c) * f) * k.m + mo.w * n)};
}

// Constant textures that log their names in one shared order as they are read.
struct LoggedTextures {
    std::shared_ptr<std::vector<std::string>> order = std::make_shared<std::vector<std::string>>();
    std::vector<std::unique_ptr<testhost::Texture2D>> held;
    TextureSampler2D make(const std::string& name, const Vec4f& c) {
        held.push_back(std::make_unique<testhost::Texture2D>([o = order, name, c](const Vec2f&) {
            o->push_back(name);
            return c;
        }));
        return held.back()->sampler();
    }
};

// Every method on entering and leaving hits gives the same record in both and the same host
// calls with their arguments, the graph's noise reads aside when `graphNoise`.
template <class A, class B>
void expectSameAs(const A& a, const B& b, float noise, bool graphNoise, const std::string& what) {
    test::Comparison c;
    c.request = [](bool entering) { return variantState(entering); };
    c.noise = [noise](const Vec4f&) { return noise; };
    if (graphNoise)
        c.isGraphCall = [](const testhost::ApiCall& call) {
            return call.op == "getNoise1" || call.op == "getNoise2" || call.op == "getNoise4";
        };
    c.what = what;
    test::expectSameAsWard(a, b, c);
}

}  // namespace tiletest
}  // namespace oxa
