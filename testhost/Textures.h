// Counting texture objects for tests: each records the coordinates it was read at.
#pragma once

#include <functional>
#include <vector>

#include "host/ITexture.h"

namespace oxa {
namespace testhost {

// A 1-D texture answering through a function of u.
class Texture1D final : public ITexture1D {
public:
    explicit Texture1D(std::function<Vec4f(float)> f) : f_(std::move(f)) {}
    static Texture1D constant(const Vec4f& c) {
        return Texture1D([c](float) { return c; });
    }
    void lookup(Vec4f& out, float u) override {
        reads.push_back(u);
        out = f_(u);
    }
    TextureSampler1D sampler(int id = 1) { return TextureSampler1D{this, id, 0}; }
    std::vector<float> reads;

private:
    std::function<Vec4f(float)> f_;
};

class Texture2D final : public ITexture2D {
public:
    explicit Texture2D(std::function<Vec4f(const Vec2f&)> f) : f_(std::move(f)) {}
    static Texture2D constant(const Vec4f& c) {
        return Texture2D([c](const Vec2f&) { return c; });
    }
    void lookup(Vec4f& out, const Vec2f& uv) override {
        reads.push_back(uv);
        out = f_(uv);
    }
    TextureSampler2D sampler(int id = 2) { return TextureSampler2D{this, id, 0}; }
    std::vector<Vec2f> reads;

private:
    std::function<Vec4f(const Vec2f&)> f_;
};

class TextureCube final : public ITextureCube {
public:
    explicit TextureCube(std::function<Vec4f(const Vec3f&)> f) : f_(std::move(f)) {}
    static TextureCube constant(const Vec4f& c) {
        return TextureCube([c](const Vec3f&) { return c; });
    }
    void lookup(Vec4f& out, const Vec3f& d) override {
        reads.push_back(d);
        out = f_(d);
    }
    TextureSamplerCube sampler(int id = 3) { return TextureSamplerCube{this, id, 0}; }
    std::vector<Vec3f> reads;

private:
    std::function<Vec4f(const Vec3f&)> f_;
};

// The clipping-plane table as materials read it: the plane count in the red channel at u = 0,
// plane i (from 1) at u = (i + 0.5) / (count + 1) as (a, b, c, d) of a·x + b·y + c·z + d = 0.
// The count may be any float (0.5, 2.5, 2^24, infinity); planes past the stored ones read as
// `beyond`, which by default keeps every point.
class ClipPlaneTexture final : public ITexture1D {
public:
    ClipPlaneTexture(float count, std::vector<Vec4f> planes,
                     const Vec4f& beyond = Vec4f{0.0f, 0.0f, 0.0f, 1.0f})
        : count_(count), planes_(std::move(planes)), beyond_(beyond) {}
    explicit ClipPlaneTexture(std::vector<Vec4f> planes)
        : ClipPlaneTexture(static_cast<float>(planes.size()), planes) {}
    void lookup(Vec4f& out, float u) override;
    TextureSampler1D sampler(int id = 4) { return TextureSampler1D{this, id, 0}; }
    std::vector<float> reads;
    long long lookups = 0;  // counted even when `reads` is not kept
    bool keepReads = true;

private:
    float count_;
    std::vector<Vec4f> planes_;
    Vec4f beyond_;
};

}  // namespace testhost
}  // namespace oxa
