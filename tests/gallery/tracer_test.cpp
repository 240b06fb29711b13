// The stand-in renderer's own promises to the shaders: normals that face the ray, `entering` and
// the indices of refraction by side, discarded hits passed through, light samples that carry the
// cosine, shadow rays filtered by the occluder's `transmission`, random numbers below 1, and
// smooth deterministic noise.
#include "testhost/render/Tracer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frame/IShaderBase.h"
#include "testhost/RecordingManager.h"
#include "testhost/render/Noise.h"

namespace oxa {
namespace {

using render::Integrator;
using render::Scene;
using render::Tracer;

float dot3(const Vec3f& a, const Vec3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A material that records what the host gives it. Single-threaded use only.
class Probe final : public MaterialShader {
public:
    bool discardEntering = false;
    bool discardAll = false;
    Vec3f filter{0.5f, 0.5f, 0.5f};
    mutable std::vector<ShadeState> seen;
    mutable std::vector<LightSample> lights;

    void registerShader(IShaderManager* m) override {
        m->declareCapabilities(this, CAP_SHADE | CAP_TRANSMISSION);
        m->registerVertexInput(this, VERTEX_INPUT_VEC2F, "uv", 4);
    }
    void copy(const IShaderBase*) override {}
    void shade(IShaderAPI* api, ShadeState& s) const override {
        seen.push_back(s);
        if (discardEntering && s.entering) {
            s.discarded = true;
            return;
        }
        for (const LightSample* l = api->getLightSamples(0, s.position, s.normal); l != nullptr;
             l = l->next)
            lights.push_back(*l);
        s.shadeResult = Vec4f{1.0f, 1.0f, 1.0f, 1.0f};
    }
    void transmission(IShaderAPI*, ShadeState& s) const override {
        if (discardAll)
            s.discarded = true;
        else
            s.transmissionResult = filter;
    }
};

struct ProbeScene {
    Probe probe;
    testhost::RecordingManager reg;
    Scene scene;
    ProbeScene() {
        probe.registerShader(&reg);
        scene.sphere = render::materialSlot(&probe, reg);
        scene.sphere.ior = 1.5f;
    }
};

TEST(Tracer, NormalsFaceTheRayAndTheIndicesSwapWhenTheRayLeaves) {
    ProbeScene p;
    p.probe.discardEntering = true;  // the camera ray passes the front and meets the back inside
    Tracer tracer(p.scene, 1);
    tracer.pixel(Integrator::Shade, 32.0f, 24.0f, 64, 48);
    ASSERT_EQ(p.probe.seen.size(), 2u);
    const ShadeState& front = p.probe.seen[0];
    const ShadeState& back = p.probe.seen[1];
    for (const ShadeState* s : {&front, &back}) {
        EXPECT_LT(dot3(s->rayDir, s->normal), 0.0f);
        EXPECT_LT(dot3(s->rayDir, s->geometricNormal), 0.0f);
        EXPECT_NEAR(std::sqrt(dot3(s->normal, s->normal)), 1.0f, 1e-5f);
        EXPECT_FALSE(s->discarded);
    }
    EXPECT_TRUE(front.entering);
    EXPECT_FALSE(back.entering);
    EXPECT_EQ(front.iorIncident, 1.0f);
    EXPECT_EQ(front.iorTransmitted, 1.5f);
    EXPECT_EQ(back.iorIncident, 1.5f);
    EXPECT_EQ(back.iorTransmitted, 1.0f);
    // The back hit's normal points into the sphere, towards the ray.
    const Vec3f c = p.scene.sphereCentre;
    const Vec3f out{back.position.x - c.x, back.position.y - c.y, back.position.z - c.z};
    EXPECT_LT(dot3(back.normal, out), 0.0f);
    // "uv" lies where the class registered it, inside the unit square.
    const Vec2f uv = front.vertexVec2f(4);
    EXPECT_TRUE(uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f);
    EXPECT_EQ(front.rayKind, RAY_KIND_CAMERA);
}

TEST(Tracer, LightSamplesCarryTheCosineInTheirWeight) {
    ProbeScene p;
    render::SceneLight light;
    light.position = Vec3f{0.0f, 3.0f, 6.0f};
    light.color = Vec3f{2.0f, 1.0f, 0.5f};
    p.scene.lights.push_back(light);
    Tracer tracer(p.scene, 1);
    tracer.pixel(Integrator::Shade, 32.0f, 24.0f, 64, 48);
    ASSERT_EQ(p.probe.seen.size(), 1u);
    ASSERT_EQ(p.probe.lights.size(), 1u);
    const ShadeState& s = p.probe.seen[0];
    const LightSample& l = p.probe.lights[0];
    const Vec3f to{light.position.x - s.position.x, light.position.y - s.position.y,
                   light.position.z - s.position.z};
    const float d = std::sqrt(dot3(to, to));
    EXPECT_NEAR(l.direction.x, to.x / d, 1e-5f);
    EXPECT_NEAR(l.direction.y, to.y / d, 1e-5f);
    EXPECT_NEAR(l.direction.z, to.z / d, 1e-5f);
    EXPECT_NEAR(l.weight, dot3(s.normal, l.direction), 1e-5f);
    EXPECT_GT(l.weight, 0.5f);
    // Unshadowed: the host light's colour times a clear transmittance.
    EXPECT_EQ(l.radiance.x, 2.0f);
    EXPECT_EQ(l.radiance.y, 1.0f);
    EXPECT_EQ(l.radiance.z, 0.5f);
    EXPECT_EQ(l.next, nullptr);
}

TEST(Tracer, ShadowRaysAreFilteredByTheOccludersTransmission) {
    ProbeScene p;
    Tracer tracer(p.scene, 1);
    // Through the sphere: in and out, two filters of 0.5.
    const Vec3f t = tracer.traceShadow(Vec3f{0.0f, 1.0f, -3.0f}, Vec3f{0.0f, 1.0f, 3.0f});
    EXPECT_FLOAT_EQ(t.x, 0.25f);
    EXPECT_FLOAT_EQ(t.z, 0.25f);
    // Beside it: clear.
    const Vec3f clear = tracer.traceShadow(Vec3f{2.0f, 1.0f, -3.0f}, Vec3f{2.0f, 1.0f, 3.0f});
    EXPECT_EQ(clear.y, 1.0f);
    // The host's ground is opaque.
    const Vec3f ground = tracer.traceShadow(Vec3f{5.0f, -1.0f, 5.0f}, Vec3f{5.0f, 1.0f, 5.0f});
    EXPECT_EQ(ground.x, 0.0f);
    // A hit the occluder discards lets the light through unfiltered.
    p.probe.discardAll = true;
    EXPECT_EQ(tracer.traceShadow(Vec3f{0.0f, 1.0f, -3.0f}, Vec3f{0.0f, 1.0f, 3.0f}).x, 1.0f);
}

TEST(Tracer, RandomNumbersLieInTheHalfOpenUnitInterval) {
    render::Random r(12345);
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 1000000; ++i) {
        const float u = r.uniform();
        lo = std::fmin(lo, u);
        hi = std::fmax(hi, u);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LT(hi, 1.0f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_LT(lo, 0.001f);
}

TEST(Tracer, NoiseIsDeterministicBoundedAndContinuous) {
    for (float x = -3.0f; x < 3.0f; x += 0.173f) {
        const Vec3f p{x, 0.5f * x + 0.1f, 2.0f - x};
        const float v = render::valueNoise3(p);
        EXPECT_EQ(v, render::valueNoise3(p));
        EXPECT_LE(std::fabs(v), 1.0f);
        // Across the lattice planes too, a small step makes a small change.
        const Vec3f q{p.x + 1e-4f, p.y + 1e-4f, p.z + 1e-4f};
        EXPECT_NEAR(render::valueNoise3(q), v, 1e-2f);
        EXPECT_NEAR(render::valueNoise1(std::floor(x) + 1e-5f),
                    render::valueNoise1(std::floor(x) - 1e-5f), 1e-3f);
        const Vec4f p4{x, x, -x, 0.25f};
        EXPECT_LE(std::fabs(render::valueNoise4(p4)), 1.0f);
    }
    // Lattice values and cell vectors depend only on the cell.
    EXPECT_EQ(render::latticeValue(Vec3f{2.0f, -1.0f, 3.0f}),
              render::latticeValue(Vec3f{2.2f, -1.3f, 3.1f}));
    const Vec3f a = render::cellVector(Vec3f{0.1f, 0.2f, 0.3f});
    const Vec3f b = render::cellVector(Vec3f{0.9f, 0.8f, 0.7f});
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.z, b.z);
}

}  // namespace
}  // namespace oxa
