// The renderer's shading services: one Tracer per thread implements every IShaderAPI operation
// on a Scene, and carries the two integrators that drive the materials.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/IShaderAPI.h"
#include "testhost/render/Noise.h"
#include "testhost/render/Scene.h"

namespace oxa {
namespace render {

enum class Integrator {
    Shade,  // the colour the materials' `shade` computes, with the host's traced services
    Path,   // a path tracer over `sample` and `transfer`
};

class Tracer final : public IShaderAPI {
public:
    Tracer(const Scene& scene, std::uint64_t seed);

    // The colour of one camera ray through raster position (x, y).
    Vec3f pixel(Integrator integrator, float x, float y, int width, int height);
    Random& random() { return random_; }

    const LightSample* getLightSamples(int flags, const Vec3f& P, const Vec3f& N) override;
    Vec3f getAmbientLight(const Vec3f& P, const Vec3f& N) override;
    Vec3f traceShadow(const Vec3f& P, const Vec3f& lightPoint) override;
    Vec4f traceReflection(const Vec3f& P, const Vec3f& dir, float importance) override;
    Vec4f traceTransmission(const Vec3f& P, const Vec3f& dir, float importance) override;
    Vec4f traceGlossyReflection(const Vec3f& P, const Vec3f& dir, float roughness,
                                float importance) override;
    Vec4f traceAnisotropicReflection(const Vec3f& P, const Vec3f& dir, const Vec3f& U,
                                     const Vec3f& V, float roughnessU, float roughnessV,
                                     float importance) override;
    Vec4f traceGlossyRefraction(const Vec3f& P, const Vec3f& dir, float roughness,
                                float importance) override;
    Vec3f getOcclusion(const Vec3f& P, const Vec3f& N, float importance) override;
    Vec3f getIndirectDiffuse(const Vec3f& P, const Vec3f& N, float importance) override;
    float getRandom1() override { return random_.uniform(); }
    Vec2f getRandom2() override {
        const float a = random_.uniform();
        return Vec2f{a, random_.uniform()};
    }
    float getNoise1(float x) override { return valueNoise1(x); }
    float getNoise2(const Vec2f& p) override { return valueNoise2(p); }
    float getNoise3(const Vec3f& p) override { return valueNoise3(p); }
    float getNoise4(const Vec4f& p) override { return valueNoise4(p); }
    float getLatticeValue(const Vec3f& p) override { return latticeValue(p); }
    Vec3f getCellNoise(const Vec3f& p) override { return cellVector(p); }

private:
    static constexpr int kMaxDepth = 8;
    static constexpr int kMaxPassThrough = 16;

    // The request record of a surface hit, inputs filled and outputs preset.
    ShadeState surfaceState(const Hit& hit, const Vec3f& origin, const Vec3f& dir,
                            int rayKind) const;
    // What a ray sees: the nearest surface's `shade` (through discarded hits), else the
    // environment. Beyond the depth limit, black.
    Vec4f radiance(const Vec3f& origin, const Vec3f& dir, int rayKind, int depth);
    Vec4f environment(const Vec3f& dir, int rayKind, int depth);
    Vec4f shadeHit(const Hit& hit, const Vec3f& origin, const Vec3f& dir, int rayKind, bool& gone);
    Vec3f shadeHostSurface(const Hit& hit, const Vec3f& dir, const Vec3f& N, int rayKind);
    Vec3f pathTrace(Vec3f origin, Vec3f dir);
    Vec3f nextEvent(const ShadeState& state, const MaterialShader& m);
    // A direction about `dir` spread by `roughness`; stays on the side `dir` is on.
    Vec3f spread(const Vec3f& dir, float roughnessU, float roughnessV, const Vec3f& U,
                 const Vec3f& V);
    Vec3f cosineDirection(const Vec3f& N);
    void fillSample(const SceneLight& light, const Vec3f& P, const Vec3f& N, LightSample& out);

    const Scene& scene_;
    Random random_;
    int depth_ = 0;  // depth of the request being shaded
    // The request being shaded was reached by a diffuse or glossy bounce: ambient light is not
    // given there, since the bounce traces what ambient light stands in for.
    bool indirect_ = false;
    Vec2f pixel_{0.0f, 0.0f};
    Vec2i imageSize_{1, 1};
    // One list per depth: a material traced from inside a light loop must not overwrite the
    // list its caller is still reading.
    std::array<std::vector<LightSample>, kMaxDepth + 2> samples_;
};

}  // namespace render
}  // namespace oxa
