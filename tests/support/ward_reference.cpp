/*
 * Computes the Ward value for a given pair of directions, and draws a reflected direction together
 * with its value and pdf. wardLobe and wardDraw share norm and lobeFactor, so a grouping handled
 * there affects both, while the other groupings touch just one of them. Float products and
 * quotients round according to their order, so the parentheses are part of the result and must not
 * be tidied.
 */
#include "support/ward_reference.h"

#include <cmath>

namespace oxa {
namespace test {

namespace {

constexpr float kInvPi = 0.3183099f;
constexpr float kFourPi = 12.566372f;
constexpr float kTwoPi = 6.283185f;

float norm(float ax, float ay, WardGrouping g) {
    if (g == WardGrouping::NormWidthsLast) return ax * (kFourPi * ay);
    if (g == WardGrouping::NormWidthsFirst) return (ax * ay) * kFourPi;
    return (ax * kFourPi) * ay;
}

float lobeFactor(float IzLz, float n, WardGrouping g) {
    if (g == WardGrouping::ReciprocalSplit) return (1.0f / std::sqrt(IzLz)) / n;
    return 1.0f / (std::sqrt(IzLz) * n);
}

bool grazing(float x) { return x > -0.0001f && x < 0.0001f; }

// A squared cosine above 1 is 1 with a squared sine of 0; otherwise the squared sine is 1 less
// the squared cosine.
void clampSquares(float& cos2, float& sin2) {
    // Without the clamp the squared sine could go negative, and its root in wardDraw would be NaN.
    if (cos2 > 1.0f) {
        cos2 = 1.0f;
        sin2 = 0.0f;
    } else {
        sin2 = 1.0f - cos2;
    }
}

}  // namespace

Vec3f wardLobe(const Vec3f& I, const Vec3f& L, const Vec3f& diffuse, const Vec3f& specular,
               float ax, float ay, WardGrouping g) {
    const Vec3f zero{0.0f, 0.0f, 0.0f};
    const Vec3f h{L.x - I.x, L.y - I.y, L.z - I.z};
    const float hh = (h.x * h.x + h.y * h.y) + h.z * h.z;
    // Past this test I.z is below zero and L.z above it, so the root in lobeFactor is real. A
    // rejected pair loses its diffuse term too.
    if (!(std::sqrt(hh) > 0.0f) || grazing(h.z) || grazing(I.z) || L.z <= 0.0f || I.z > 0.0f)
        return zero;
    const float hx = h.x / ax;
    const float hy = h.y / ay;
    const float sum = hx * hx + hy * hy;
    // Dividing by h.z squared cancels the length of h, which is not normalised. With h = (0.1, 0,
    // 2) and ax = 0.1 the sum is 1 and x is -0.25.
    const float x = g == WardGrouping::RatioSplit ? -((sum / h.z) / h.z) : -sum / (h.z * h.z);
    const float E = std::exp(x);
    const float k = lobeFactor(-I.z * L.z, norm(ax, ay, g), g);
    auto channel = [&](float s, float d) {
        const float lobe = g == WardGrouping::LobeTimesKE ? s * (k * E) : (s * k) * E;
        return lobe + d * kInvPi;
    };
    return Vec3f{channel(specular.x, diffuse.x), channel(specular.y, diffuse.y),
                 channel(specular.z, diffuse.z)};
}

WardDraw wardDraw(const Vec3f& I, const Vec3f& diffuse, const Vec3f& specular, float ax, float ay,
                  const Vec2f& u, const Vec3f& presetDir, WardGrouping g) {
    const Vec3f zero{0.0f, 0.0f, 0.0f};
    WardDraw out{zero, presetDir, -1.0f};
    const float phi = kTwoPi * u.x;
    const float s = std::sin(phi);
    const float c = std::cos(phi);
    // t is the tangent of the half vector's azimuth, the drawn one stretched by ay / ax: u.x =
    // 0.125 with widths 0.1 and 0.2 gives t = 2, cos2Phi 0.2 and sin2Phi 0.8.
    const float t = g == WardGrouping::SlopeSplit ? (s / c) * (ay / ax) : (s * ay) / (ax * c);
    float cos2Phi = 1.0f / (1.0f + t * t);
    float sin2Phi;
    clampSquares(cos2Phi, sin2Phi);
    float cosPhi = std::sqrt(cos2Phi);
    // Squaring loses the quadrant, so the signs are taken back from the unstretched angle.
    if (c < 0.0f) cosPhi = -cosPhi;
    float sinPhi = std::sqrt(sin2Phi);
    if (s < 0.0f) sinPhi = -sinPhi;

    // u.y must stay below 1 for a finite logarithm; e is then at most 0, which keeps cos2Theta at
    // most 1. u.y = 0 puts h on the normal.
    const float e = std::log(1.0f - u.y);
    const float d = g == WardGrouping::WidthSquaresSplit
                        ? cos2Phi / ax / ax + sin2Phi / ay / ay
                        : cos2Phi / (ax * ax) + sin2Phi / (ay * ay);
    const float de = g == WardGrouping::ExponentDivide ? e / d : (1.0f / d) * e;
    float cos2Theta = 1.0f / (1.0f - de);
    float sin2Theta;
    clampSquares(cos2Theta, sin2Theta);
    const float cosTheta = std::sqrt(cos2Theta);
    const float sinTheta = std::sqrt(sin2Theta);
    const Vec3f h{cosPhi * sinTheta, sinPhi * sinTheta, cosTheta};
    if (!(std::sqrt((h.x * h.x + h.y * h.y) + h.z * h.z) > 0.0f)) return out;

    const float ih = (I.x * h.x + I.y * h.y) + I.z * h.z;
    const Vec3f L{I.x - (2.0f * ih) * h.x, I.y - (2.0f * ih) * h.y, I.z - (2.0f * ih) * h.z};
    out.dir = L;
    // The direction is already stored here, but the value stays zero and the pdf stays -1, which
    // marks a rejected draw.
    if (L.z <= 0.0f || grazing(-ih) || grazing(I.z) || I.z > 0.0f) return out;

    const float n = norm(ax, ay, g);
    const float k = lobeFactor(-I.z * L.z, n, g);
    // For the drawn h the lobe's exponential is exp(e), which is 1 - u.y, so no exp call is
    // needed.
    const float w = 1.0f - u.y;
    auto channel = [&](float sp, float di) {
        const float lobe = g == WardGrouping::ValueWeightFirst ? (w * sp) * k : w * (sp * k);
        return lobe + di * kInvPi;
    };
    out.value = Vec3f{channel(specular.x, diffuse.x), channel(specular.y, diffuse.y),
                      channel(specular.z, diffuse.z)};
    const float denominator =
        g == WardGrouping::PdfCosineFirst ? n * ((-ih) * cos2Theta) : (n * (-ih)) * cos2Theta;
    // cosTheta times cos2Theta gives the cubed cosine of the half-vector density. The pdf covers
    // the lobe alone, not the diffuse term.
    out.pdf = w / (cosTheta * denominator);
    return out;
}

}  // namespace test
}  // namespace oxa
