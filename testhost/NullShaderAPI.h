// A host whose services cost next to nothing and allocate nothing: constant answers, a prebuilt
// light-sample list, a fixed cycle of random numbers. For benchmarks and allocation checks; one
// instance per thread.
#pragma once

#include <vector>

#include "host/IShaderAPI.h"
#include "host/ITexture.h"

namespace oxa {
namespace testhost {

// Answers from constants, simple linear formulas and two members: the light list built in the
// constructor and the index of the next random number. Apart from that index no call changes the
// object, so a run repeats exactly from a fresh instance.
class NullShaderAPI final : public IShaderAPI {
public:
    // `lights` samples from above, spread over the upper hemisphere, radiance 1, weight 1.
    explicit NullShaderAPI(int lights = 4);

    const LightSample* getLightSamples(int, const Vec3f&, const Vec3f&) override {
        // The list is handed out by its first element, and callers follow next from there. No
        // lights means null.
        return samples_.empty() ? nullptr : samples_.data();
    }
    Vec3f getAmbientLight(const Vec3f&, const Vec3f&) override { return {0.1f, 0.1f, 0.1f}; }
    Vec3f traceShadow(const Vec3f&, const Vec3f&) override { return {1.0f, 1.0f, 1.0f}; }
    Vec4f traceReflection(const Vec3f&, const Vec3f&, float) override { return kTrace; }
    Vec4f traceTransmission(const Vec3f&, const Vec3f&, float) override { return kTrace; }
    Vec4f traceGlossyReflection(const Vec3f&, const Vec3f&, float, float) override {
        return kTrace;
    }
    Vec4f traceAnisotropicReflection(const Vec3f&, const Vec3f&, const Vec3f&, const Vec3f&, float,
                                     float, float) override {
        return kTrace;
    }
    Vec4f traceGlossyRefraction(const Vec3f&, const Vec3f&, float, float) override {
        return kTrace;
    }
    Vec3f getOcclusion(const Vec3f&, const Vec3f&, float) override { return {1.0f, 1.0f, 1.0f}; }
    Vec3f getIndirectDiffuse(const Vec3f&, const Vec3f&, float) override {
        return {0.2f, 0.2f, 0.2f};
    }
    float getRandom1() override { return next(); }
    Vec2f getRandom2() override {
        // Drawn in its own statement, so x takes the earlier number of the cycle and y the later:
        // a fresh instance gives 0.5 and 0.25.
        const float x = next();
        return Vec2f{x, next()};
    }
    // The noises are linear in their argument, so answers vary with it at no cost; x = 1 gives
    // 0.125 here, and large inputs are not clamped.
    float getNoise1(float x) override { return 0.25f * x - 0.125f; }
    float getNoise2(const Vec2f& p) override { return 0.125f * (p.x - p.y); }
    float getNoise3(const Vec3f& p) override { return 0.125f * (p.x - p.y + p.z); }
    float getNoise4(const Vec4f& p) override { return 0.125f * (p.x - p.y + p.z - p.w); }
    float getLatticeValue(const Vec3f& p) override { return 0.0625f * (p.x + p.y - p.z); }
    Vec3f getCellNoise(const Vec3f&) override { return {0.5f, 0.25f, 0.75f}; }

private:
    static constexpr Vec4f kTrace{0.3f, 0.3f, 0.3f, 1.0f};
    float next() {
        const float r = kRandoms[index_];
        // The mask wraps 7 back to 0, so it must stay one less than the table's length, which must
        // be a power of two.
        index_ = (index_ + 1) & 7;
        return r;
    }
    static constexpr float kRandoms[8] = {0.5f,   0.25f,  0.75f,  0.125f,
                                          0.625f, 0.375f, 0.875f, 0.0625f};
    unsigned index_ = 0;
    // The samples point at one another through next, so this vector must not grow or be copied
    // once built.
    std::vector<LightSample> samples_;
};

// Constant textures that record nothing.
class ConstantTexture1D final : public ITexture1D {
public:
    explicit ConstantTexture1D(const Vec4f& c) : c_(c) {}
    // The coordinate is ignored, so each lookup gives the value set at construction.
    void lookup(Vec4f& out, float) override { out = c_; }

private:
    Vec4f c_;
};

class ConstantTexture2D final : public ITexture2D {
public:
    explicit ConstantTexture2D(const Vec4f& c) : c_(c) {}
    void lookup(Vec4f& out, const Vec2f&) override { out = c_; }

private:
    Vec4f c_;
};

class ConstantTextureCube final : public ITextureCube {
public:
    explicit ConstantTextureCube(const Vec4f& c) : c_(c) {}
    void lookup(Vec4f& out, const Vec3f&) override { out = c_; }

private:
    Vec4f c_;
};

}  // namespace testhost
}  // namespace oxa
