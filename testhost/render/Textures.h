// The renderer's procedural textures. Lookups keep no state, so one texture serves every thread.
#pragma once

#include "host/ITexture.h"

namespace oxa {
namespace render {

// Two colours in squares of 1/cells of the unit square, repeating outside it.
class CheckerTexture final : public ITexture2D {
public:
    CheckerTexture(const Vec4f& a, const Vec4f& b, float cells) : a_(a), b_(b), cells_(cells) {}
    void lookup(Vec4f& out, const Vec2f& uv) override;

private:
    Vec4f a_, b_;
    float cells_;
};

// (u, v, 1 - u, 1) over the unit square, repeating: red grows with u, green with v.
class UvGradientTexture final : public ITexture2D {
public:
    void lookup(Vec4f& out, const Vec2f& uv) override;
};

// A tangent-space normal map of round bumps in a grid, encoded as 0.5 + 0.5 n.
class BumpNormalTexture final : public ITexture2D {
public:
    explicit BumpNormalTexture(float cells) : cells_(cells) {}
    void lookup(Vec4f& out, const Vec2f& uv) override;

private:
    float cells_;
};

// A daylight sky by direction (y up): horizon haze, blue zenith, a warm sun and a dark ground.
// The irradiance form is the same sky as a diffuse surface facing `direction` receives it: a
// smooth blend from ground to zenith with a broad warm side towards the sun, for image-based
// diffuse lights.
class SkyCubeTexture final : public ITextureCube {
public:
    explicit SkyCubeTexture(float brightness = 1.0f, bool irradiance = false)
        : brightness_(brightness), irradiance_(irradiance) {}
    void lookup(Vec4f& out, const Vec3f& direction) override;
    Vec3f radiance(const Vec3f& direction) const;

private:
    float brightness_;
    bool irradiance_;
};

}  // namespace render
}  // namespace oxa
