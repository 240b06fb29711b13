// A scripted host for shading tests: every answer is set by the test, every call is logged with
// its arguments in order, so a test can check what a shader asked of the host and in which order.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "host/IShaderAPI.h"

namespace oxa {
namespace testhost {

struct ApiCall {
    std::string op;           // the operation's name, e.g. "traceGlossyReflection"
    std::vector<float> args;  // its arguments flattened in order (vectors as their components)
};

// One light sample for setLightSamples.
struct LightSpec {
    Vec3f direction;
    float weight;
    Vec3f radiance;
    int kind = 0;
};

class ScriptedShaderAPI final : public IShaderAPI {
public:
    ScriptedShaderAPI();

    // Answers. Each trace operation answers with its own colour.
    Vec3f ambientLight{0.0f, 0.0f, 0.0f};
    Vec3f shadow{1.0f, 1.0f, 1.0f};
    Vec4f reflection{0.0f, 0.0f, 0.0f, 1.0f};
    Vec4f transmissionTrace{0.0f, 0.0f, 0.0f, 1.0f};
    Vec4f glossyReflection{0.0f, 0.0f, 0.0f, 1.0f};
    Vec4f anisotropicReflection{0.0f, 0.0f, 0.0f, 1.0f};
    Vec4f glossyRefraction{0.0f, 0.0f, 0.0f, 1.0f};
    Vec3f occlusion{1.0f, 1.0f, 1.0f};
    Vec3f indirectDiffuse{0.0f, 0.0f, 0.0f};
    // Random numbers are taken from the queue first; once it is empty a fixed-seed generator
    // gives values in [0, 1).
    std::deque<float> randoms;
    // Noise of 1 to 4 dimensions; a point of fewer dimensions is padded with zeros. The default
    // is smooth, deterministic and in [-1, 1].
    std::function<float(const Vec4f&)> noise;
    std::function<float(const Vec3f&)> lattice;  // default: hashed, in [-1, 1]
    std::function<Vec3f(const Vec3f&)> cell;     // default: hashed, each component in [0, 1)

    void setLightSamples(const std::vector<LightSpec>& specs);
    const LightSample* lightSamples() const { return samples_.empty() ? nullptr : &samples_[0]; }

    std::vector<ApiCall> log;
    // The names of the logged operations, in order.
    std::vector<std::string> ops() const;
    // The names of the logged operations asked with an argument that is not a number.
    std::vector<std::string> opsWithNanArguments() const;
    // The logged calls of one operation.
    std::vector<ApiCall> callsOf(const std::string& op) const;
    void clearLog() { log.clear(); }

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
    float getRandom1() override;
    Vec2f getRandom2() override;
    float getNoise1(float x) override;
    float getNoise2(const Vec2f& p) override;
    float getNoise3(const Vec3f& p) override;
    float getNoise4(const Vec4f& p) override;
    float getLatticeValue(const Vec3f& latticePoint) override;
    Vec3f getCellNoise(const Vec3f& cellCentre) override;

private:
    float nextRandom();
    std::vector<LightSample> samples_;
    unsigned long long rng_ = 0x9E3779B97F4A7C15ull;
};

// Deterministic helpers the scripted and the rendering hosts share.
float hashToUnit(float x, float y, float z);  // in [0, 1)
float smoothNoise(const Vec4f& p);            // smooth, in [-1, 1]

}  // namespace testhost
}  // namespace oxa
