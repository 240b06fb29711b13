// Checks of a material's methods that hold alike for several classes: a sample that cannot be
// made, and a hit that a clipping plane removes.
#pragma once

#include <gtest/gtest.h>

#include "support/request_fixture.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/StateBuilder.h"
#include "testhost/Textures.h"

namespace oxa {
namespace test {

// Expects `m.sample` of stateAlong(incident) to report SCATTER_INVALID and to write nothing
// else.
template <class Material>
void expectInvalidSample(const Material& m, testhost::ScriptedShaderAPI& api,
                         const Vec3f& incident) {
    ShadeState s = stateAlong(incident);
    const ShadeState before = s;
    m.sample(&api, s);
    EXPECT_EQ(s.scatterType, SCATTER_INVALID);
    EXPECT_TRUE(testhost::changedOutside(before, s, {"scatterType"}).empty());
}

// With the clipping plane z = -1 enabled on `m` (physicalState()'s hit at the origin is on its
// removing side: 0 > 1 fails), each of shade, sample, transfer and transmission discards, writes
// nothing else and asks the host nothing.
template <class Material>
void expectEveryMethodClipped(Material m) {
    testhost::ClipPlaneTexture planes({Vec4f{0, 0, 1, -1}});
    m.u_globalClippingMap = planes.sampler();
    m.u_globalClippingMapEnable = true;
    testhost::ScriptedShaderAPI api;
    using Method = void (Material::*)(IShaderAPI*, ShadeState&) const;
    for (Method f :
         {&Material::shade, &Material::sample, &Material::transfer, &Material::transmission}) {
        ShadeState s = physicalState();
        const ShadeState before = s;
        (m.*f)(&api, s);
        EXPECT_TRUE(s.discarded);
        EXPECT_TRUE(testhost::changedOutside(before, s, {"discarded"}).empty());
    }
    EXPECT_TRUE(api.log.empty());
}

}  // namespace test
}  // namespace oxa
