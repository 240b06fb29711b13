// The procedural maps of the metal material.
#include "materials/metal_maps.h"

#include <algorithm>
#include <cmath>

#include "library/texture_lookup.h"
#include "runtime/runtime.h"

namespace oxa {

namespace {

inline Vec2f scaled(float f, const Vec2f& p) { return Vec2f{f * p.x, f * p.y}; }

// Centre (i, j) of the staggered grid around the cell of P: columns whose centre has an even
// integer part sit half a cell higher.
inline Vec2f staggeredCentre(const Vec2f& P, int i, int j) {
    const float X = (floorf(P.x) + 0.5f) + static_cast<float>(i);
    const bool odd = X - 2.0f * floorf(0.5f * X) >= 1.0f;
    float Y = (floorf(P.y) + 0.5f) + static_cast<float>(j);
    if (!odd) Y = Y + 0.5f;
    return Vec2f{X, Y};
}

inline float squaredDistance(const Vec2f& a, const Vec2f& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dy * dy + dx * dx;
}

inline float distance(const Vec2f& a, const Vec2f& b) { return sqrtf(squaredDistance(a, b)); }

// a ⊕ b, the union of two coverages.
inline float unite(float a, float b) { return (a + b) - a * b; }

// Coverage of the segment A to B by a line of half-width h with a smooth edge below it.
float segmentCoverage(const Vec2f& f, const Vec2f& A, const Vec2f& B, float h, float lo) {
    Vec2f d{B.x - A.x, B.y - A.y};
    const float len = sqrtf(d.x * d.x + d.y * d.y);
    if (len > 0.0f) {
        const float r = 1.0f / len;
        d = Vec2f{d.x * r, d.y * r};
    }
    const float t = (f.x - A.x) * d.x + (f.y - A.y) * d.y;
    Vec2f nearest;
    if (t < 0.0f) {
        nearest = A;
    } else if (t > len) {
        nearest = B;
    } else {
        nearest = Vec2f{A.x + t * d.x, A.y + t * d.y};
    }
    const float e = distance(f, nearest);
    if (e < lo) return 1.0f;
    if (e >= h) return 0.0f;
    const float c = 1.0f - smoothstep((e - lo) / (h - lo));
    // A coverage that is not a number (a lattice of zero period) counts as none: a hole, as the
    // circle patterns give at that setting.
    return c == c ? c : 0.0f;
}

}  // namespace

float f_getPerlinNoise(IShaderAPI* api, const ShadeState& /*state*/, Vec2f p) {
    // The four queries in this order; the weights and frequencies are the floats as tuned.
    float n = api->getNoise2(scaled(0.1f, p)) + 0.0f;
    n = n + 0.7f * api->getNoise2(scaled(0.3f, p));
    n = n + 0.48999998f * api->getNoise2(scaled(0.90000004f, p));
    n = n + 0.343f * api->getNoise2(scaled(2.7f, p));
    return 0.5f * sinf(n) + 0.5f;
}

float f_qvMetalCutoutOpacity(IShaderAPI* api, const ShadeState& state, int kind, Vec2f point,
                             float scale, const TextureSampler2D& map, const Mat3f& transform,
                             float centre, float space, float size) {
    using namespace metal;
    if (kind == CUTOUT_MAP) {
        // The raw point: neither scale nor the cell values apply.
        const Vec3f c = f_lookupTexture2D(api, state, point, map, transform);
        return ((c.x + c.y) + c.z) / 3.0f;
    }
    if (kind != CUTOUT_STAGGERED_CIRCLES && kind != CUTOUT_CIRCLE_GRID &&
        kind != CUTOUT_STAGGERED_SQUARES && kind != CUTOUT_DIAGONAL_LATTICE &&
        kind != CUTOUT_HEXAGONS)
        return 1.0f;

    // Pattern point in cell units (a zero period gives a non-finite k; it is not guarded).
    const float k = 1.0f / (space + size);
    const float c0 = centre - 0.5f;
    Vec2f P{point.x * (k * scale) - c0, point.y * (k * scale) - c0};
    if (kind == CUTOUT_HEXAGONS) P.y = point.y * (scale * ((0.5f * k) * 1.7320508f)) - c0;

    switch (kind) {
        case CUTOUT_STAGGERED_CIRCLES: {
            float best = 1000.0f;
            for (int i = -1; i <= 1; ++i)
                for (int j = -1; j <= 1; ++j) {
                    const float q = squaredDistance(P, staggeredCentre(P, i, j));
                    if (q < best) best = q;
                }
            // A distance or radius that is not a number counts as inside the hole.
            return !(sqrtf(best) > (size * k) * 0.5f) ? 0.0f : 1.0f;
        }
        case CUTOUT_CIRCLE_GRID: {
            const Vec2f f{P.x - floorf(P.x), P.y - floorf(P.y)};
            const float a = 0.5f - f.x;
            const float b = 0.5f - f.y;
            return sqrtf(a * a + b * b) <= (size * k) * 0.5f ? 0.0f : 1.0f;
        }
        case CUTOUT_STAGGERED_SQUARES: {
            // Every other row of cells is offset by half a cell.
            if (0.5f * P.y - floorf(0.5f * P.y) > 0.5f) P.x = P.x - 0.5f;
            const Vec2f f{P.x - floorf(P.x), P.y - floorf(P.y)};
            const float w = space * k;
            const float h = 0.5f * w;
            const float top = (1.0f - w) + h;
            const bool hole = h < f.x && f.x < top && h < f.y && f.y < top;
            return hole ? 0.0f : 1.0f;
        }
        case CUTOUT_DIAGONAL_LATTICE: {
            const Vec2f f{P.x - floorf(P.x), P.y - floorf(P.y)};
            const float h = (space * k) * 0.5f;
            const float lo = h - 0.001f;
            const float c1 = segmentCoverage(f, Vec2f{0, 0}, Vec2f{0, 1}, h, lo);
            const float c2 = segmentCoverage(f, Vec2f{0, 1}, Vec2f{1, 1}, h, lo);
            const float c3 = segmentCoverage(f, Vec2f{1, 1}, Vec2f{1, 2}, h, lo);
            const float c4 = segmentCoverage(f, Vec2f{1, 2}, Vec2f{0, 2}, h, lo);
            const float c5 = segmentCoverage(f, Vec2f{0, 0}, Vec2f{1, 1}, h, lo);
            const float c6 = segmentCoverage(f, Vec2f{0, 1}, Vec2f{1, 0}, h, lo);
            // This grouping of the unions is part of the result.
            return unite(unite(c5, c6), unite(unite(c1, c2), unite(c3, c4)));
        }
        default: {  // CUTOUT_HEXAGONS
            float F1 = 1000.0f;
            float F2 = 1000.0f;
            Vec2f n1{0.0f, 0.0f};
            Vec2f n2{0.0f, 0.0f};
            for (int i = -1; i <= 1; ++i)
                for (int j = -1; j <= 1; ++j) {
                    const Vec2f c = staggeredCentre(P, i, j);
                    const float q = squaredDistance(P, c);
                    // Ties keep the earlier candidate.
                    if (F1 > q) {
                        F2 = F1;
                        n2 = n1;
                        F1 = q;
                        n1 = c;
                    } else if (F2 > q) {
                        F2 = q;
                        n2 = c;
                    }
                }
            const float e = sqrtf(F2) - sqrtf(F1);
            const float thr =
                ((space * k) * distance(n1, n2)) / (distance(n1, P) + distance(n2, P));
            return thr > e ? 1.0f : 0.0f;
        }
    }
}

Vec3f f_qvMetalNoiseAnodized(IShaderAPI* api, const ShadeState& /*state*/, Vec3f point,
                             Vec3f tiling) {
    // The round trip through 100 is kept: it rounds the domain as the finish was tuned.
    const Vec3f q{((point.x * tiling.x) * 100.0f) * 0.01f, ((point.y * tiling.y) * 100.0f) * 0.01f,
                  ((point.z * tiling.z) * 100.0f) * 0.01f};
    float n = 0.0f;
    float f = 1.0f;
    for (int octave = 0; octave < 5; ++octave) {
        n = n + fabsf(api->getNoise4(Vec4f{q.x * f, q.y * f, q.z * f, 1.5f})) / f;
        f = 2.0f * f;
    }

    // A linear band from 0.4 to 0.45 with ends smoothed over 0.002; the odd divisors are the
    // widths as the floats they were computed to.
    float m;
    if (n < 0.39900002f) {
        m = 0.0f;
    } else if (n < 0.401f) {
        const float t = (n - 0.39900002f) / 0.0019999743f;
        m = ((n - 0.4f) * smoothstep(t)) / 0.049999982f;
    } else if (n < 0.449f) {
        m = (n - 0.4f) / 0.049999982f;
    } else if (n <= 0.45099998f) {
        const float s = smoothstep((n - 0.449f) / 0.0019999743f);
        m = ((1.0f - s) * (n - 0.4f)) / 0.049999982f + s;
    } else {
        m = 1.0f;
    }
    const float grey = (1.0f - m) * 0.501961f + m * 0.098f;
    return Vec3f{grey, grey, grey};
}

Vec4f f_vexa_quor_gradient_ramp_color(IShaderAPI* /*api*/, const ShadeState& /*state*/,
                                      int rampType, Vec2f rampPoint, int rampInterpolation,
                                      int rampKeysEnabled, float key0Position, Vec4f key0Colour,
                                      float key1Position, Vec4f key1Colour, float key2Position,
                                      Vec4f key2Colour) {
    using namespace metal;
    const float u = rampPoint.x;
    const float v = rampPoint.y;

    // 1. Position on the ramp.
    float x;
    switch (rampType) {
        case RAMP_PARABOLIC:
            x = u > 0.0f ? ((v * v) / u) * u : v;
            break;
        case RAMP_BOX:
            x = std::max(2.0f * fabsf(u - 0.5f), 2.0f * fabsf(v - 0.5f));
            break;
        case RAMP_DIAGONAL:
            x = sqrtf(((v - u) * (v - u) + (u - v) * (u - v)) + 0.0f);
            break;
        case RAMP_RATIO:
            if (v > 0.0f) {
                const float r = u / v;
                x = r <= 1.0f ? r : v / u;
            } else {
                x = 0.0f;
            }
            break;
        case RAMP_RADIAL: {
            const float a = u - 0.5f;
            const float b = v - 0.5f;
            x = 2.0f * sqrtf(a * a + b * b);
            break;
        }
        case RAMP_CENTRE_ANGLE: {
            // The point vector is not normalised: its dot product with (0, 0.5) is used as is.
            const float a = (acosf(0.5f * (u - 0.5f)) * 180.0f) / 3.141593f;
            x = v - 0.5f > 0.0f ? (360.0f - a) / 360.0f : a / 360.0f;
            break;
        }
        case RAMP_AXIS_ANGLE:
            x = ((acosf(u) * 180.0f) / 3.141593f) / 90.0f;
            break;
        case RAMP_CROSS: {
            const float m = std::min(2.0f * fabsf(u - 0.5f), 2.0f * fabsf(v - 0.5f));
            x = m <= 1.0f ? 1.0f - m : 0.0f;
            break;
        }
        default:
            x = v;
            break;
    }

    // 2. Into [0, 1] (this is also the "at most 1" of the angle shapes); a position that is
    // not a number becomes 0.
    if (x > 1.0f) x = 1.0f;
    if (!(x > 0.0f)) x = 0.0f;

    // 3. With its keys switched off the ramp is transparent black.
    if (rampKeysEnabled != 1) return Vec4f{0.0f, 0.0f, 0.0f, 0.0f};

    // 4, 5. The segment holding x. The search is bounded by the table, so keys that break the
    // ramp's rules (key 0 above x) give the first or last segment instead of reading past it.
    const float keys[4] = {key0Position, key1Position, key2Position, 17.0f};
    const Vec4f colours[4] = {key0Colour, key1Colour, key2Colour, key0Colour};
    int i = 2;
    if (keys[2] > x) {
        i = 1;
        while (i > 0 && keys[i] > x) --i;
    } else {
        while (i < 2 && x >= keys[i + 1]) ++i;
    }

    // 6. The colour of the segment: its lower key for a step ramp, else the linear blend.
    const Vec4f& lo = colours[i];
    if (rampInterpolation == RAMP_STEP) return lo;
    const Vec4f& hi = colours[i + 1];
    const float t = (x - keys[i]) / (keys[i + 1] - keys[i]);
    const float s = 1.0f - t;
    return Vec4f{s * lo.x + t * hi.x, s * lo.y + t * hi.y, s * lo.z + t * hi.z,
                 s * lo.w + t * hi.w};
}

}  // namespace oxa
