// vexa_quor_Mtl_Ward_33632204 with its three map flags clear is the Ward material: the same
// records and the same host calls from every method, whatever its graphs hold, and so for a
// freshly created instance.
#include <gtest/gtest.h>

#include <vector>

#include "variants/nested_noise/nested_fixture.h"

namespace oxa {
namespace {

using namespace nestedtest;

TEST(NestedNoiseGates, FlagsClearGiveTheWardMaterial) {
    Variant v;
    GraphTextures normal;
    GraphTextures diffuse;
    setGraph(v, "normal0_map", busyGraph(), normal);
    setGraph(v, "diffuse_color", busyGraph(), diffuse);
    varianttest::configure(v);
    vexa_quor_Mtl_Ward w;
    varianttest::configure(w);
    for (int n : expectSameAsWard(v, w, {0.37f, 0.53f, 0.71f})) EXPECT_EQ(n, 0);
    EXPECT_TRUE(normal.order->empty());
    EXPECT_TRUE(diffuse.order->empty());
    // Fresh instances: every graph at its zero defaults, no graph noise at all.
    const Variant fresh;
    const vexa_quor_Mtl_Ward plain;
    for (int n : expectSameAsWard(fresh, plain, {0.0f})) EXPECT_EQ(n, 0);
}

}  // namespace
}  // namespace oxa
