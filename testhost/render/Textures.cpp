/*
 * Computes texture colours from formulas instead of stored images. The three repeating patterns
 * reduce their coordinates with wrap, which also turns coordinates that are not finite into 0. The
 * sky works from a direction instead: lookup screens out directions without a length and passes
 * the rest to radiance, which other code can also call directly.
 */
#include "testhost/render/Textures.h"

#include <cmath>

#include "testhost/render/Vec.h"

namespace oxa {
namespace render {

namespace {

// Subtracting the floor repeats towards negative values as well: -0.25 becomes 0.75, not 0.25.
float wrap(float x) {
    const float f = x - std::floor(x);
    return std::isfinite(f) ? f : 0.0f;
}

}  // namespace

void CheckerTexture::lookup(Vec4f& out, const Vec2f& uv) {
    // One period of wrap covers two squares, hence the factor of a half. With 8 cells, (0.1, 0.2)
    // scales to 0.4 and 0.8, which fall in different halves and give a_; (0.1, 0.1) gives b_.
    const bool odd = (wrap(uv.x * cells_ * 0.5f) < 0.5f) != (wrap(uv.y * cells_ * 0.5f) < 0.5f);
    out = odd ? a_ : b_;
}

void UvGradientTexture::lookup(Vec4f& out, const Vec2f& uv) {
    const float u = wrap(uv.x);
    const float v = wrap(uv.y);
    out = Vec4f{u, v, 1.0f - u, 1.0f};
}

void WebTexture::lookup(Vec4f& out, const Vec2f& uv) {
    const float pi = 3.14159265f;
    const float across = std::fmax(0.0f, 1.0f - uv.x / spread_);
    const float round = 0.5f + 0.5f * std::cos(2.0f * pi * static_cast<float>(lobes_) * uv.y);
    // Between petals, where round is 0, a tenth of the beam remains. An infinite angle makes the
    // cosine not a number, and the test turns that into black.
    const float f = std::isfinite(across * round) ? across * (0.1f + 0.9f * round * round) : 0.0f;
    out = Vec4f{f, f, f, 1.0f};
}

void BumpNormalTexture::lookup(Vec4f& out, const Vec2f& uv) {
    // Each cell holds a spherical cap of radius 0.4; the normal tilts towards its rim.
    const float x = (wrap(uv.x * cells_) - 0.5f) / 0.4f;
    const float y = (wrap(uv.y * cells_) - 0.5f) / 0.4f;
    const float r2 = x * x + y * y;
    Vec3f n{0.0f, 0.0f, 1.0f};
    // The vector has unit length by construction. At the rim, r2 = 1, z has fallen to 0.6; outside
    // the cap the normal points straight up again.
    if (r2 < 1.0f) n = normalized(Vec3f{x * 0.8f, y * 0.8f, std::sqrt(1.0f - r2 * 0.64f)});
    out = Vec4f{n.x, n.y, n.z, 1.0f};
}

Vec3f SkyCubeTexture::radiance(const Vec3f& direction) const {
    const Vec3f d = normalized(direction);
    const Vec3f sun = normalized(Vec3f{-0.5f, 0.6f, 0.6f});
    Vec3f c;
    if (irradiance_) {
        const float t = 0.5f + 0.5f * d.y;
        const float s = std::fmax(0.0f, dot3(d, sun));
        c = Vec3f{0.3f, 0.18f, 0.08f} * (1.0f - t) + Vec3f{0.12f, 0.3f, 0.85f} * t;
        c += Vec3f{1.0f, 0.85f, 0.6f} * (0.35f * s * s);
    } else if (d.y < 0.0f) {
        // Ground seen from the sky dome: a dim warm grey, darker straight down.
        const float t = std::fmin(1.0f, -d.y * 4.0f);
        c = Vec3f{0.35f, 0.32f, 0.28f} * (1.0f - 0.5f * t);
    } else {
        // The square root brings the blue in quickly above the horizon: at a height of 0.25 the
        // blend is already half way.
        const float t = std::sqrt(d.y);
        c = Vec3f{0.85f, 0.9f, 1.0f} * (1.0f - t) + Vec3f{0.25f, 0.45f, 0.9f} * t;
        const float s = std::fmax(0.0f, dot3(d, sun));
        // The high power makes a small bright sun and the low one a wide faint glow; looking
        // straight at the sun they add up to 6.3.
        c += Vec3f{1.0f, 0.8f, 0.55f} * (std::pow(s, 64.0f) * 6.0f + std::pow(s, 8.0f) * 0.3f);
    }
    return c * brightness_;
}

void SkyCubeTexture::lookup(Vec4f& out, const Vec3f& direction) {
    // The negated comparison also catches a length that is not a number.
    if (!(length(direction) > 0.0f)) {
        out = Vec4f{0.0f, 0.0f, 0.0f, 1.0f};
        return;
    }
    out = rgba(radiance(direction));
}

}  // namespace render
}  // namespace oxa
