// vexa_quor_Mtl_Ward_33632204: sample and transfer agree on the sampled direction when the
// frame is tilted by the nested normal graph and the diffuse colour comes from the diffuse
// graph, in the mixture and in the glossy-only request.
#include <gtest/gtest.h>

#include <algorithm>

#include "variants/nested_noise/nested_fixture.h"

namespace oxa {
namespace {

using namespace nestedtest;

TEST(NestedNoiseSample, TransferAgreesWithSampleOnTheGraphFrame) {
    Variant v;
    GraphTextures normal;
    GraphTextures diffuse;
    Graph n = busyGraph();
    // A gentle tilt keeps most sampled directions above the bumped surface.
    for (BitmapNode* b : {&n.B11, &n.B12, &n.B21, &n.B22}) b->amount = b->amount * 0.25f;
    setGraph(v, "normal0_map", n, normal);
    setGraph(v, "diffuse_color", busyGraph(), diffuse);
    v.u_normal0MapEnable = true;
    v.u_normal1MapEnable = true;
    v.u_normal0Amount = 0.3f;
    v.u_normal1Amount = 0.2f;
    v.u_normal0Transform = identity3();
    v.u_normal1Transform = identity3();
    v.u_diffuseMapEnable = true;
    varianttest::flatLobes(v);
    v.u_anisoRotationValue = 0.4f;
    for (bool glossyOnly : {false, true}) {
        testhost::ScriptedShaderAPI api;
        api.noise = hostNoise;
        int compared = 0;
        for (int i = 0; i < 400; ++i) {
            ShadeState s = varianttest::variantState();
            s.rayDir = varianttest::unit(0.3f, 0.2f, -1);
            s.reflectLobes[DIFFUSE] = !glossyOnly;
            s.reflectLobes[GLOSSY] = !glossyOnly;
            v.sample(&api, s);
            if (s.scatterType == SCATTER_INVALID) continue;
            EXPECT_EQ(s.scatterType,
                      glossyOnly ? SCATTER_REFLECT_SPECULAR : SCATTER_REFLECT_GLOSSY);
            ShadeState t = s;
            v.transfer(&api, t);
            // The glossy-only request reports the Ward lobe without the diffuse term (the
            // reflectivity is the same at every angle, so the cosine handed on is free).
            Vec3f want = t.scatterBsdf;
            if (glossyOnly) {
                Vec3f d;
                Vec3f spec;
                Vec3f trans;
                Vec3f tint;
                ward::f_computeWardLobeColors(v, &api, t, true, false, 0.5f, d, spec, trans, tint,
                                              t.texturePoint);
                want = Vec3f{want.x - d.x * INV_PI, want.y - d.y * INV_PI, want.z - d.z * INV_PI};
            }
            const float tol = 1e-4f * std::max(1.0f, s.scatterBsdf.x);
            test::expectNear(s.scatterBsdf, want, tol, "bsdf");
            EXPECT_EQ(s.scatterCos, t.scatterCos) << i;
            ++compared;
        }
        EXPECT_GT(compared, 200) << glossyOnly;
    }
}

}  // namespace
}  // namespace oxa
