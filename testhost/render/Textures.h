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

// A photometric web as an image: u the angle from the light's axis (0 along it, 1 opposite), v
// the angle round it. Red is a beam of `lobes` petals round the axis that fades out by
// u = `spread`: the light on the ground changes strongly with the angle round the light.
class WebTexture final : public ITexture2D {
public:
    WebTexture(int lobes, float spread) : lobes_(lobes), spread_(spread) {}
    void lookup(Vec4f& out, const Vec2f& uv) override;

private:
    int lobes_;
    float spread_;
};

// A tangent-space normal map of round bumps in a grid, its components signed as they are (a
// float map: the materials that read it take red and green as the tilt along the tangents).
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
